// The network step's pacing over a world and a manager modelled by their counts: E executed
// turns, Q queued packets, T the world tick, P the session's players.
#include <gtest/gtest.h>

#include "app/PasoRed.h"

namespace {

class CRondasModelo : public IRondasRed {
public:
    int32_t DarTick() const override { return tick; }
    void PasoMundo() override {
        tick++;
        pasosMundo++;
    }
    bool HayTurno(int32_t t) override { return t == ejecutados || enCola > 0; }
    bool EjecutarTurno(int32_t t) override {
        if (t == ejecutados || enCola == 0) {
            return false;
        }
        ejecutados++;
        enCola--;
        paquetes++;
        return true;
    }

    int32_t ejecutados = 0;
    int32_t enCola = 0;
    int32_t tick = 0;
    int32_t pasosMundo = 0;
    int32_t paquetes = 0;
};

TEST(PasoRed, StepsAsFarAsTheTurnsInHandAllow) {
    struct TCaso {
        int32_t jugadores, ejecutados, enCola, tick;
        int32_t pasosMundo, paquetes;
        bool resultado;
    };
    const TCaso casos[] = {
        {3, 10, 6, 11, 2, 2, true},   // 40 percent of the five turns ahead
        {1, 10, 0, 11, 1, 0, true},   // alone: one step, without a packet
        {3, 0, 0, 0, 1, 0, true},     // the first step runs no packet
        {3, 10, 0, 11, 0, 0, false},  // a client without the next packet waits
        {3, 10, 1, 11, 0, 0, false},  // one packet is kept in hand against jitter
        {3, 10, 2, 11, 1, 1, true},   // two: one step
    };
    for (const TCaso& caso : casos) {
        CRondasModelo modelo;
        modelo.ejecutados = caso.ejecutados;
        modelo.enCola = caso.enCola;
        modelo.tick = caso.tick;
        const int32_t n =
            CalcularPasosRed(caso.ejecutados, caso.enCola, caso.tick, caso.jugadores);
        int32_t pasos = 100;
        const bool resultado =
            EjecutarRondasRed(modelo, n, false, caso.jugadores > 1, &pasos);
        EXPECT_EQ(resultado, caso.resultado) << caso.jugadores << " " << caso.enCola;
        EXPECT_EQ(modelo.pasosMundo, caso.pasosMundo) << caso.jugadores << " " << caso.enCola;
        EXPECT_EQ(modelo.paquetes, caso.paquetes) << caso.jugadores << " " << caso.enCola;
        EXPECT_EQ(pasos, 100 + caso.paquetes);
    }
}

TEST(PasoRed, AHoldingClientConfirmsTheClockOnlyWhereItStands) {
    const int32_t n = CalcularPasosRed(10, 0, 11, 3);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(DebeConfirmarReloj(n, true, true, 11, 11));
    EXPECT_FALSE(DebeConfirmarReloj(n, true, true, 11, 12));
    EXPECT_FALSE(DebeConfirmarReloj(n, true, false, 11, 11));
    EXPECT_FALSE(DebeConfirmarReloj(n, false, true, 11, 11));
    EXPECT_FALSE(DebeConfirmarReloj(1, true, true, 11, 11));
}

TEST(PasoRed, APlayedSequenceStepsWithoutTurns) {
    CRondasModelo modelo;
    modelo.tick = 5;
    int32_t pasos = 0;
    EXPECT_TRUE(EjecutarRondasRed(modelo, 2, true, false, &pasos));
    EXPECT_EQ(modelo.pasosMundo, 2);
}

}  // namespace
