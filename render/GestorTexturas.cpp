/*
 * Zeroes the memory count and, at the end, both switches of one shared instance.
 */
#include "render/GestorTexturas.h"

void CGestorTexturas::ReiniciarEstadisticas() {
    memoria_ = 0;
}

void CGestorTexturas::TerminarEstadisticas() {
    memoria_ = 0;
    mipmap_ = false;
    mapmip_ = false;
}

CGestorTexturas* DarGestorTexturas() {
    static CGestorTexturas gestor;
    return &gestor;
}
