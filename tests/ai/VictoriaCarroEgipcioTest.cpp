// The Egyptian cart mission can be won: while the cart waits at its road's first stop, the player
// sends the cohort, the archers and the centurion across the ford to the road ahead of it and sets
// them on the cart; the cart falls before it reaches the gate, and the script marks the objective
// done and ends the mission with the player's victory. Played headless through the game's own
// order manager and recorder, as the game mode plays it.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

using batalla_muestra::AtacarEnte;
using batalla_muestra::CPartidaBatalla;
using batalla_muestra::MoverTropa;

constexpr const char* kMision = "Misiones\\Egipcios\\Egipcios01.MSS";
// Far more steps than the fight takes, and than the cart needs to reach the gate unhindered: the
// bound only stops a game that never ends.
constexpr int kPasosMaximos = 15 * 60 * 4;
// Where the road runs between the cart's stop and the gate: the Romans wait for it there.
constexpr TVector2D kPuntoCamino{45.0f, 33.0f};
// Close enough to the point for a troop to count as there.
constexpr float kLlegada = 3.0f;
constexpr std::array<const char*, 3> kTropas = {"Cohorte", "Sagitarios", "Centurion"};

bool EnCamino(CPartidaBatalla& partida, const char* tropa) {
    const CTropa* propia = partida.BuscarTropa("Romanos", tropa);
    if (!propia) {
        return false;
    }
    const TVector2D d = propia->DarPosicion2D().Diferencia(kPuntoCamino);
    return d.Modulo() <= kLlegada;
}

class VictoriaCarroEgipcio : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"carro_victoria",
                            {"Misiones/Egipcios/Egipcios01.MSS",
                             "Misiones/Egipcios/Egipcios01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(VictoriaCarroEgipcio, RomansWaitingOnTheRoadDestroyTheCartAndWin) {
    ASSERT_TRUE(raiz.Lista());
    prueba::CSalidaGrabada salida;
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    CMundo& mundo = partida.Mundo();
    while (mundo.DarTicks() < 5) {
        partida.Paso();
    }
    for (const char* tropa : kTropas) {
        ASSERT_TRUE(MoverTropa(&partida, "Romanos", tropa, kPuntoCamino)) << tropa;
    }
    const CTropa* carro = partida.BuscarTropa("Egipcios", "CarroVituallas");
    ASSERT_NE(carro, nullptr);
    const int32_t idCarro = carro->DarHandle();
    // The attack is given once the cohort stands on the road; the manager refuses it while the
    // cart is out of sight, and it is given again until one is recorded.
    const int32_t movimientos = partida.Grabador().DarNumOrdenesGrabadas();
    bool atacado = false;
    int tickLlegada = -1;
    for (int paso = 0; !partida.Finalizada() && paso < kPasosMaximos; paso++) {
        partida.Paso();
        if (atacado || !EnCamino(partida, "Cohorte")) {
            continue;
        }
        tickLlegada = tickLlegada < 0 ? mundo.DarTicks() : tickLlegada;
        for (const char* tropa : kTropas) {
            ASSERT_TRUE(AtacarEnte(&partida, "Romanos", tropa, idCarro)) << tropa;
        }
        partida.Gestor().Actualizar();
        atacado = partida.Grabador().DarNumOrdenesGrabadas() > movimientos;
    }
    ASSERT_NE(tickLlegada, -1) << "the cohort never reached the road";
    ASSERT_TRUE(atacado) << "the cart was never in sight";
    ASSERT_TRUE(partida.Finalizada()) << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(partida.Victoria());
    ASSERT_EQ(partida.Objetivos().DarNumObjetivos(), 1);
    EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    // The cart fell at its stop: it never set off, and nothing asked after it once it was gone.
    EXPECT_EQ(salida.lineas,
              std::vector<std::string>{"\"El carro del farao ha sido destruido\" "});
}

}  // namespace
