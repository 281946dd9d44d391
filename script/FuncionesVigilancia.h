#pragma once
// Built-ins that watch what the player does: each registers a one-shot watch of an event code
// with the interface's watch list, with an optional troop name and type filter, and sets the
// script's bool handle FALSE; the watch sets it TRUE when the event happens. All take a troop
// name (string* or NULL), a type name (string* or NULL) and the bool handle, and give nothing.
#include <cstdint>

class CEntornoScriptJuego;
class CValorScript;

namespace vigilancia_script {

// What a watch's type name names.
enum TFiltroVigilancia : int32_t {
    FILTRO_UNIDAD = 0,      // a unit type (BuscarDefUnidad)
    FILTRO_ESTRUCTURA = 1,  // a structure type (BuscarDefEstructura)
    FILTRO_HABILIDAD = 2,   // an ability by its interned name
};

// Registers a watch of the code; an unknown or empty type name, or a third argument that is not
// a bool handle, registers nothing.
int Registrar(CEntornoScriptJuego& entorno, CValorScript* argumentos, int cuenta, int32_t codigo,
              TFiltroVigilancia filtro);

// The built-in of one code and filter, as the registration table binds it.
template <int32_t codigo, TFiltroVigilancia filtro = FILTRO_UNIDAD>
int Vigilar(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos, int cuenta) {
    return Registrar(entorno, argumentos, cuenta, codigo, filtro);
}

}  // namespace vigilancia_script
