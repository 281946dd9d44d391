/*
 * Ties a start order to a troop by id, looked up and type-checked only when the order is given.
 */
#include "troops/OrdenInicialTropa.h"

#include "troops/Tropa.h"
#include "world/Mundo.h"

void COrdenInicialTropa::Init() {
    // End clears inicializado, so it has to run before the flag is set.
    End();
    inicializado = 1;
    idTropa = -1;
}

void COrdenInicialTropa::Aplicar(CMundo* mundo) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA) {
        AplicarATropa(static_cast<CTropa*>(ente), mundo);
    }
}
