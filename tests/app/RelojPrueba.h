#pragma once
// A millisecond clock the test moves by hand; a sleep moves it by its length, and is remembered.
#include <cstdint>
#include <vector>

#include "app/Temporizador.h"

class CRelojPrueba final : public CReloj {
public:
    uint32_t ticks = 0;
    std::vector<uint32_t> esperas;
    uint32_t DarTicks() override { return ticks; }
    void Dormir(uint32_t milisegundos) override {
        esperas.push_back(milisegundos);
        ticks += milisegundos;
    }
};
