/*
 * Holds the one pointer to the plugged-in key service, null until set.
 */
#include "script/TecladoScript.h"

namespace {

CTecladoScript* tecladoActual = nullptr;

}  // namespace

void PonerTecladoScript(CTecladoScript* teclado) {
    tecladoActual = teclado;
}

CTecladoScript* DarTecladoScript() {
    return tecladoActual;
}
