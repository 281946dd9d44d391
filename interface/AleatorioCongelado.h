#pragma once
// Input handlers never advance the lock-step sequence: the game generator stays frozen while
// they run, and its earlier state comes back after.
#include "orders/Aleatorio.h"

class CAleatorioCongelado {
public:
    CAleatorioCongelado() : antes(EstaAleatorioCongelado()) { PonerAleatorioCongelado(true); }
    ~CAleatorioCongelado() { PonerAleatorioCongelado(antes); }
    CAleatorioCongelado(const CAleatorioCongelado&) = delete;
    CAleatorioCongelado& operator=(const CAleatorioCongelado&) = delete;

private:
    bool antes;
};
