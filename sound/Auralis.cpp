#include "sound/Auralis.h"

namespace {

bool g_iniciada = false;
bool g_nombrarThreads = false;
bool g_teclasProtegidas = false;
bool g_simularFallo = false;

}  // namespace

TError InitAuralis(const char* /*rutaDatos*/) {
    if (g_simularFallo) {
        return 1;
    }
    g_iniciada = true;
    return 0;
}

void EndAuralis() {
    g_iniciada = false;
    g_teclasProtegidas = false;
}

bool AuralisIniciada() {
    return g_iniciada;
}

void AuralisPonNombrarThreads(bool nombrar) {
    g_nombrarThreads = nombrar;
}

void ProtegeTeclasEspeciales() {
    g_teclasProtegidas = true;
}

void DesprotegeTeclasEspeciales() {
    g_teclasProtegidas = false;
}

bool TeclasEspecialesProtegidas() {
    return g_teclasProtegidas;
}

void AuralisSimularFallo(bool fallar) {
    g_simularFallo = fallar;
}
