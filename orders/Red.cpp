#include "orders/Red.h"

namespace {
bool g_iniciada = false;
bool g_simularFallo = false;
}  // namespace

int32_t IniciarDirectPlay() {
    TerminarDirectPlay();
    if (g_simularFallo) {
        return 1;
    }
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

void RedSimularFallo(bool fallar) {
    g_simularFallo = fallar;
}
