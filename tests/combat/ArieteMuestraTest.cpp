// The sample ram before the sample fort's gate, from the data as the game loads it: after its
// first blow the troop's march ends at the strike point and it backs off to its run-up point for
// the next charge, instead of standing at the gate.
#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "combat/actions/AccionPuerta.h"
#include "structures/Estructura.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Far beyond what one charge and its back-off take; the bound only stops a ram that never does.
constexpr int kTicksMaximos = 3000;
// The machine counts as back at its run-up point within this (squared).
constexpr float kCercaCarrerilla2 = 1.0f;

class ArieteMuestraTest : public PruebaMisionMuestra {
protected:
    ArieteMuestraTest() : PruebaMisionMuestra("ariete_muestra", true) {}

    CTropa* BuscarTropaPorId(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }
};

TEST_F(ArieteMuestraTest, AfterItsFirstBlowTheRamBacksOffToItsRunUpPoint) {
    const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
    CEstructura* puerta = nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    ASSERT_NE(puerta, nullptr);
    CTropa* ariete = mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Romanos"), 0.0f,
                                      CrearVector3(34.0f, 0.0f, 43.0f), 1, "ARIETE",
                                      "DOTACION_ARIETE", true);
    ASSERT_NE(ariete, nullptr);
    const int32_t id = ariete->DarHandle();
    const int32_t vidaInicial = puerta->DarVida();
    ariete->DarControl().EncolarOrden(
        CControlTropa::Registro(OT_ATACAR, TVector2D{}, puerta->DarHandle()));

    bool golpeo = false;
    bool deVuelta = false;
    const bool visto = AvanzarHasta(kTicksMaximos, [&] {
        CTropa* vivo = BuscarTropaPorId(id);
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
    });
    EXPECT_TRUE(visto) << "the ramming never ended nor came back";
    EXPECT_TRUE(golpeo) << "the ram never struck";
    EXPECT_LT(puerta->DarVida(), vidaInicial) << "its blow did the gate no harm";
    EXPECT_TRUE(deVuelta) << "after its blow the ram stayed at the gate";
}

}  // namespace
