/*
 * Keeps one program-wide watcher pointer without owning it; setting another simply replaces it.
 */
#include "ai/tactics/ObservadorTacticas.h"

namespace {

IObservadorTacticas* observadorTacticas = nullptr;

}  // namespace

void PonerObservadorTacticas(IObservadorTacticas* observador) {
    observadorTacticas = observador;
}

IObservadorTacticas* DarObservadorTacticas() {
    return observadorTacticas;
}
