// The ram's charge against a gate, on the first mission's fort, from the data as the game loads
// it: after its first blow the troop's march ends at the strike point and it backs off to its
// run-up point for the next charge, instead of standing at the gate; left alone by the garrison,
// it strikes again and again, each blow taking the same toll, until the gate breaks. That mission
// fields no ram, so the test places one; the ram the siege of Alesia fields does the same against
// a defended gate through the player's orders in the siege tour (RecorridoAsedioTest).
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "combat/actions/AccionPuerta.h"
#include "structures/Estructura.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Far beyond what one charge and its back-off take; the bound only stops a ram that never does.
constexpr int kTicksMaximos = 3000;
// Far beyond the forty-odd charges the sample gate stands.
constexpr int kTicksDerribo = 12000;
// The machine counts as back at its run-up point within this (squared).
constexpr float kCercaCarrerilla2 = 1.0f;

class ArieteMuestraTest : public PruebaMisionMuestra {
protected:
    ArieteMuestraTest() : PruebaMisionMuestra("ariete_muestra", true) {}

    CEstructura* Puerta() {
        const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
        return nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    }
    // A Roman ram on the open ground before the gate, ordered against it.
    CTropa* ArieteContra(CEstructura* puerta) {
        CTropa* ariete = mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Romanos"), 0.0f,
                                          CrearVector3(34.0f, 0.0f, 43.0f), 1, "ARIETE",
                                          "DOTACION_ARIETE", true);
        if (ariete) {
            ariete->DarControl().EncolarOrden(
                CControlTropa::Registro(OT_ATACAR, TVector2D{}, puerta->DarHandle()));
        }
        return ariete;
    }
    CTropa* BuscarTropaPorId(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }
};

TEST_F(ArieteMuestraTest, AfterItsFirstBlowTheRamBacksOffToItsRunUpPoint) {
    CEstructura* puerta = Puerta();
    ASSERT_NE(puerta, nullptr);
    const int32_t vidaInicial = puerta->DarVida();
    CTropa* ariete = ArieteContra(puerta);
    ASSERT_NE(ariete, nullptr);
    const int32_t id = ariete->DarHandle();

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

TEST_F(ArieteMuestraTest, LeftAloneTheRamStrikesAgainUntilTheGateBreaks) {
    // No garrison to sally against the ram.
    CCivilizacion* galos = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_NE(galos, nullptr);
    while (galos->DarTropas().DarCabeza()) {
        mundo.DestruirTropa(galos->DarTropas().DarCabeza()->elemento);
    }
    CEstructura* puerta = Puerta();
    ASSERT_NE(puerta, nullptr);
    CTropa* ariete = ArieteContra(puerta);
    ASSERT_NE(ariete, nullptr);
    const int32_t id = ariete->DarHandle();

    std::vector<int32_t> vidas{puerta->DarVida()};  // the gate's hit points after each blow
    int vueltas = 0;                                 // back-offs to the run-up point seen
    int32_t pasoAnterior = -1;
    bool enCarrerilla = false;
    const bool derribada = AvanzarHasta(kTicksDerribo, [&] {
        CTropa* vivo = BuscarTropaPorId(id);
        const auto* accion =
            vivo ? dynamic_cast<const CAccionPuerta*>(vivo->DarControl().DarAccion()) : nullptr;
        if (puerta->DarVida() != vidas.back()) {
            vidas.push_back(puerta->DarVida());
        }
        if (accion) {
            const CUnidad* maquina = vivo->DarUnidadEspecial(UNIDAD_MAQUINA);
            const bool alli = maquina && DistanciaPlano2(maquina->DarPosicion2D(),
                                                         accion->DarPuntoCarrerilla()) <
                                             kCercaCarrerilla2;
            if (alli && !enCarrerilla && pasoAnterior != -1 && vidas.size() > 1) {
                vueltas++;
            }
            enCarrerilla = alli;
            pasoAnterior = accion->DarPaso();
        }
        return !vivo || puerta->DarVida() <= 0;
    });
    ASSERT_TRUE(derribada) << "the gate still stands after " << vidas.size() - 1 << " blows";
    ASSERT_NE(BuscarTropaPorId(id), nullptr) << "the ram was lost";
    ASSERT_GE(vidas.size(), 3u) << "it fell to fewer than two blows";
    const int32_t golpe = vidas[0] - vidas[1];
    EXPECT_GT(golpe, 0);
    // Every blow takes the same toll; the last one only what was left.
    for (size_t i = 1; i + 2 < vidas.size(); i++) {
        EXPECT_EQ(vidas[i] - vidas[i + 1], golpe) << "blow " << i + 1 << " took another toll";
    }
    EXPECT_EQ(vidas.back(), 0);
    EXPECT_LE(vidas[vidas.size() - 2], golpe);
    EXPECT_GE(vueltas, static_cast<int>(vidas.size()) - 2)
        << "it did not back off to its run-up point between its blows";
}

}  // namespace
