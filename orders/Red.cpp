/*
 * Keeps one process-wide flag that starting sets and terminating clears; no session is opened
 * here.
 */
#include "orders/Red.h"

namespace {
bool g_iniciada = false;
}  // namespace

int32_t IniciarDirectPlay() {
    TerminarDirectPlay();
    g_iniciada = true;
    return 0;
}

void TerminarDirectPlay() {
    g_iniciada = false;
}

bool LanzadoPorLobby() {
    return false;
}

bool RedIniciada() {
    return g_iniciada;
}
