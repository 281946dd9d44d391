// The ram's charge against a gate in the siege of Alesia, played as the game mode plays it: the
// player orders the mission's ram against the town's gate, and after its first blow the troop's
// march ends at the strike point and it backs off to its run-up point for the next charge,
// instead of standing at the gate. That it strikes again and again, each blow taking the same
// toll, until the gate breaks, the siege tour plays to the end (RecorridoAsedioTest).
#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "combat/actions/AccionPuerta.h"
#include "tests/combat/PartidaMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Far beyond what one charge and its back-off take; the bound only stops a ram that never does.
constexpr int kPasosMaximos = 3000;
// The machine counts as back at its run-up point within this (squared).
constexpr float kCercaCarrerilla2 = 1.0f;

class ArieteMuestraTest : public PartidaMuestra {
protected:
    ArieteMuestraTest()
        : PartidaMuestra("ariete_muestra", "Misiones\\Romanos\\Romanos02.MSS",
                         {"Misiones/Romanos/Romanos02.MSS", "Misiones/Romanos/Romanos02.scr"}) {}
};

TEST_F(ArieteMuestraTest, AfterItsFirstBlowTheRamBacksOffToItsRunUpPoint) {
    CEstructura* puerta = Estructura("PuertaAlesia");
    ASSERT_NE(puerta, nullptr);
    const int32_t vidaInicial = puerta->DarVida();
    const int32_t id = Id("Romanos", "Ariete");
    ASSERT_NE(id, -1);
    ASSERT_TRUE(batalla_muestra::AtacarEnte(&partida, "Romanos", "Ariete", puerta->DarHandle()));

    bool golpeo = false;
    bool deVuelta = false;
    const bool visto = Jugar(
        [&] {
            const CTropa* vivo = TropaPorId(id);
            const auto* accion =
                vivo ? dynamic_cast<const CAccionPuerta*>(vivo->DarControl().DarAccion()) : nullptr;
            if (!accion) {
                // Ended, or not begun before the order runs.
                return !vivo || golpeo;
            }
            golpeo = golpeo || accion->DarPaso() == PASO_ARIETE_GOLPE;
            const CUnidad* maquina = vivo->DarUnidadEspecial(UNIDAD_MAQUINA);
            deVuelta = golpeo && maquina && accion->DarPaso() == PASO_ARIETE_CARRERILLA &&
                       DistanciaPlano2(maquina->DarPosicion2D(), accion->DarPuntoCarrerilla()) <
                           kCercaCarrerilla2;
            return deVuelta;
        },
        kPasosMaximos);
    EXPECT_TRUE(visto) << "the ramming never ended nor came back";
    EXPECT_TRUE(golpeo) << "the ram never struck";
    EXPECT_LT(puerta->DarVida(), vidaInicial) << "its blow did the gate no harm";
    EXPECT_TRUE(deVuelta) << "after its blow the ram stayed at the gate";
}

}  // namespace
