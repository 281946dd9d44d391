#pragma once
// Objectives come from three places: a mission script names a kind and gives its values, the
// strategies make concrete objectives themselves, and loading re-creates each objective empty
// from its type code before its record is read. Here are the kinds' names, both factories,
// the script creators and the troop-need factory.
#include <cstdint>
#include <utility>

#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/tactics/ParametrosIA.h"  // the message size callers give the creators

class CMundo;

// The kind's script name ("ConquistaPueblo2" ...), "Objetivo Desconocido" outside 0 to 24.
const char* NombreTipoObjetivo(int32_t tipo);
// The code of the kind name, compared without regard to case; -1 when unknown.
int32_t BuscarTipoObjetivo(const char* nombre);

// An empty objective of the type for loading (nothing initialised), or null outside 0 to 24.
CObjetivo* CrearObjetivoPorTipo(int32_t tipo);
// A new objective of the type, initialised on the brain by its class with what the kind takes
// when nothing more is known (a zone attack by the influence map, a reinforcement of nothing,
// the map's first fortress or bridge, a support serving nobody at (0, 0)); the kinds that run a
// tactic on a route or a point are initialised by the base alone and have no tactic made this
// way. Null outside 0 to 24 or when that initialisation fails.
CObjetivo* CrearObjetivoIniciado(int32_t tipo, CCerebroIA* cerebro);
// A new objective of the class given to its own Init; null, nothing kept, when that fails.
template <class T, class... Argumentos>
T* CrearObjetivoClase(Argumentos&&... argumentos) {
    auto* objetivo = new T;
    if (objetivo->Init(std::forward<Argumentos>(argumentos)...) != 0) {
        delete objetivo;
        return nullptr;
    }
    return objetivo;
}
// A village conquest of the village `idPueblo`, initialised on the brain's memory element of it,
// that claims the element once started; null without the element.
CObjetivoConquistaPueblo2* CrearConquistaPueblo(CCerebroIA* cerebro, int32_t idPueblo);

// The objective of the kind the first value names, made by the kind's creator from the values
// after it on the strategy's brain, marked as made by a script; neither listed, registered nor
// started. Null with the creator's message (cut to tamMensaje and terminated) on error.
CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta, char* mensaje,
                                  size_t tamMensaje);

// Whether the village conquest objective takes fleeing troops in: while it holds its village
// with a centurion.
bool AcogeHuidos(const CObjetivo* conquista);

// The objective the script value names: *esObjetivo tells whether it is an objective handle
// (a destroyed objective's handle gives null).
CObjetivo* ObjetivoDeHandle(const CValorScript& valor, bool* esObjetivo);
// The id of the live objective a wave objective's "ObjetivoAtracable" value names: 0, or 1 with
// "Error en los parametros" (no handle), "El handle no es de un objetivo" or "Error en el
// objetivo" (gone) in the message.
int IdObjetivoAtracable(const CValorScript& valor, int32_t* id, char* mensaje,
                        size_t tamMensaje);

// An empty troop need of type 0 to 3 for loading, or null.
CNecesidadTropas* CrearNecesidadPorTipo(int32_t tipo);
