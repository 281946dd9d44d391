#pragma once
// A game starts the generator from its first state before it makes its world (the game mode, the
// recorder and the headless player do so), with draws not frozen; a test's world starts the same
// way, whatever the tests before it in the process drew.
#include "orders/Aleatorio.h"

namespace prueba {

inline void SembrarPartida() {
    PonerAleatorioCongelado(false);
    (void)PonerSemillaAleatorio(1);
}

}  // namespace prueba
