/*
 * Checks the queue of a local order manager and its work at the start of a game. Orders are
 * encoded by hand into message buffers, queued, and run by Actualizar, which reports them to a
 * game mode that is also the recorder. The remaining tests cover when a replay shuts out the
 * player's orders, which civilization becomes the local one, and how the loading screen is told of
 * the start. Each game start needs a world set up by Reiniciar, which Descargar takes down again.
 */
#include "orders/GestorRedJuegoLocal.h"

#include <vector>

#include <gtest/gtest.h>

#include "orders/BufferMensaje.h"
#include "orders/Diplomacia.h"
#include "orders/IGrabadorOrdenes.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"

namespace {

// A game mode over a world that records the executed orders and the pause.
class ModoGestorPrueba : public CModoJuegoMudo, public IGrabadorOrdenes {
public:
    void PonerPausa(bool valor) override { pausa = valor; }
    bool EstaEnPausa() const override { return pausa; }
    // The mode hands itself out as the recorder, so orders run by the manager come back through
    // GrabarOrden.
    IGrabadorOrdenes* DarGrabador() override { return this; }
    bool ReproduciendoSecuencia() const override { return reproduciendo; }
    CMundo* DarMundoJuego() override { return mundo; }
    // A unit variation is kept by its count, another order by its negated type. Variar(3) leaves
    // 3, so a positive entry shows which of several like orders ran.
    void GrabarOrden(int32_t tipo, const TValoresOrden& valores, TListaSeleccion*) override {
        ordenes.push_back(tipo == ORDEN_VARIAR_UNIDADES ? valores.corto : -tipo);
    }

    CMundo* mundo = nullptr;
    bool pausa = false;
    bool reproduciendo = false;
    std::vector<int32_t> ordenes;
};

class GestorRedJuegoTest : public ::testing::Test {
protected:
    void SetUp() override {
        modo.mundo = &mundo;
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(gestor.Init(&modo), 0);
    }
    void TearDown() override { gestor.End(); }

    // An order of unit variation whose count tells it apart.
    void Variar(int32_t n) {
        auto* buffer = new CBufferMensaje;
        TListaSeleccion seleccion;
        // The header goes in before the order's body. An assertion that fails here returns from
        // the helper only, and nothing is queued.
        ASSERT_EQ(gestor.DarCodificador().EscribirCabecera(buffer), 0);
        ASSERT_EQ(gestor.DarCodificador().CodificarVariarUnidades(&n, &seleccion, buffer, true), 0);
        gestor.EncolarOrden(buffer);
    }
    void Pausa(bool pausa) {
        auto* buffer = new CBufferMensaje;
        ASSERT_EQ(gestor.DarCodificador().EscribirCabecera(buffer), 0);
        ASSERT_EQ(gestor.DarCodificador().CodificarPausa(&pausa, buffer, true), 0);
        gestor.EncolarOrden(buffer);
    }

    CMundo mundo;
    ModoGestorPrueba modo;
    CGestorRedJuegoLocal gestor;
};

TEST_F(GestorRedJuegoTest, OrdersOfAFrameRunInIssueOrderAtTheNextStep) {
    Variar(3);
    Variar(1);
    Variar(2);
    EXPECT_TRUE(modo.ordenes.empty());
    gestor.Actualizar();
    // The counts 3, 1, 2 are neither rising nor falling, so a sorted or reversed queue would show.
    // One step runs the three orders and counts as one update.
    EXPECT_EQ(modo.ordenes, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 0);
    EXPECT_EQ(gestor.DarActualizaciones(), 1);
}

TEST_F(GestorRedJuegoTest, AnUnpauseRunsWhilePaused) {
    modo.pausa = true;
    Pausa(false);
    gestor.Actualizar();
    EXPECT_FALSE(modo.pausa);
    // A recorded pause order would have left its negated type here, so the empty list shows that
    // the pause does not pass through GrabarOrden.
    EXPECT_TRUE(modo.ordenes.empty());
}

TEST_F(GestorRedJuegoTest, AReplayBlocksThePlayersOrders) {
    EXPECT_TRUE(gestor.PuedeDarOrdenes());
    // Orders are shut out only while both conditions hold: the mode is replaying and the block is
    // set. The test turns them on one after the other, then takes the replay away with the block
    // still in place.
    modo.reproduciendo = true;
    EXPECT_TRUE(gestor.PuedeDarOrdenes());
    gestor.PonerBloqueoReproduccion(true);
    EXPECT_FALSE(gestor.PuedeDarOrdenes());
    modo.reproduciendo = false;
    EXPECT_TRUE(gestor.PuedeDarOrdenes());
}

TEST_F(GestorRedJuegoTest, TheLocalCivilizationIsTheFirstHumanOrElseTheFirstNotNeutral) {
    struct Caso {
        const char* nombre;
        std::vector<bool> neutrales;
        std::vector<bool> humanas;
        int local;
    };
    // In the first case index 0 is neutral and nobody is human, so index 1 is taken. In the
    // second, index 0 is human but neutral and is passed over, and index 2 is the first human
    // left.
    const Caso casos[] = {
        {"every player a computer", {true, false, false}, {false, false, false}, 1},
        {"a neutral first", {true, false, false}, {true, false, true}, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        std::vector<CCivilizacion*> civilizaciones;
        for (size_t i = 0; i < caso.neutrales.size(); i++) {
            CCivilizacion* civilizacion = mundo.NuevaCivilizacion(("c" + std::to_string(i)).c_str());
            civilizacion->PonerNeutral(caso.neutrales[i]);
            civilizacion->PonerHumana(caso.humanas[i]);
            ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
            AnyadirJugadorDeCivilizacion(civilizacion);
            civilizaciones.push_back(civilizacion);
        }
        gestor.IniciarPartida();
        EXPECT_EQ(DarCivilizacionLocal(0), civilizaciones[caso.local]);
        // In the first case the table gives this civilization as not human, so it is the game
        // start that makes it human.
        EXPECT_TRUE(civilizaciones[caso.local]->EsHumana());
        mundo.Descargar();
    }
}

// The game start takes the loading screen from the world's load to the players' phase.
TEST_F(GestorRedJuegoTest, TheGameStartSwitchesTheLoadingScreenToThePlayers) {
    struct CPantallaContada : IPantallaCarga {
        void AvanzarPantallaCarga() override { pasos++; }
        void CambiarFaseCargaPartida() override { fases++; }
        void AvanzarJugadorCarga() override { jugadores++; }
        int pasos = 0, fases = 0, jugadores = 0;
    } pantalla;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    PonerServicioPantallaCarga(&pantalla);
    gestor.IniciarPartida();
    // The screen is a local object, so the service lets go of it before the test returns; the
    // second start then runs without one.
    PonerServicioPantallaCarga(nullptr);
    EXPECT_EQ(pantalla.fases, 1);
    EXPECT_EQ(pantalla.pasos, 0);
    gestor.IniciarPartida();  // without a screen nothing happens
    EXPECT_EQ(pantalla.fases, 1);
    mundo.Descargar();
}

}  // namespace
