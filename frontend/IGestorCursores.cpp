/*
 * Stores one cursor manager for the whole program and never deletes it.
 */
#include "frontend/IGestorCursores.h"

namespace {

IGestorCursores* servicioCursores = nullptr;

}  // namespace

void PonerServicioCursores(IGestorCursores* gestor) {
    servicioCursores = gestor;
}

IGestorCursores* DarServicioCursores() {
    return servicioCursores;
}
