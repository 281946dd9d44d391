/*
 * Tells water cells from land by the map's terrain, with cells off the map counted as dry.
 */
#include "world/ConsultaAgua.h"

#include "map/MapaLogico.h"

bool CConsultaAgua::EsAgua(int fila, int columna) const {
    if (!mapa->EstaInicializado() || !mapa->ContieneCasilla(columna, fila)) {
        return false;
    }
    uint8_t terreno = mapa->DarTerreno(columna, fila);
    return terreno == AGUA_PROFUNDA || terreno == ORILLA;
}
