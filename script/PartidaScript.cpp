/*
 * Keeps one process-wide pointer, null until set, and never deletes it.
 */
#include "script/PartidaScript.h"

namespace {

CPartidaScript* partidaActual = nullptr;

}  // namespace

void PonerPartidaScript(CPartidaScript* partida) {
    partidaActual = partida;
}

CPartidaScript* DarPartidaScript() {
    return partidaActual;
}
