#include "script/MundoScriptJuego.h"

#include "troops/Civilizacion.h"
#include "world/Mundo.h"

int32_t CMundoScriptJuego::DarIdCivilizacion(const CCivilizacion* civilizacion) {
    return civilizacion ? civilizacion->DarIndice() : -1;
}

CCivilizacion* CMundoScriptJuego::BuscarCivilizacionPorId(int32_t id) {
    return mundo ? mundo->BuscarCivilizacion(id) : nullptr;
}

CCivilizacion* CMundoScriptJuego::BuscarCivilizacionPorNombre(const char* nombre) {
    return mundo ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
}
