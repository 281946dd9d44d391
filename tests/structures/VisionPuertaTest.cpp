// What a side sees through a gate: closed as it knows it, the gate cell is seen and hides what
// lies beyond; open as it knows it, the view goes through; and a troop that stands still sees
// through as soon as its side learns the gate opened.
#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "structures/Puerta.h"
#include "tests/map/PuntoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Puts a gate at cell (16, 16) on the edge of a fortress of side 0 and places watchers whose sight
// reaches 8. The gate's real state and the state a side remembers are set separately, through
// PonerAbierta and PonerAbiertaVista. Line of sight is asked of the side directly, while the
// visibility map of a troop that does not move is brought up to date by RevisarVisionPuerta. Tests
// therefore change the gate first, then the memory, then ask for the review.
class VisionPuertaTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        TDefEstructura* porton = Definicion("PORTON", 100, 0, "porton", "PUERTA");
        porton->anchoRodeo = 2.0f;
        porton->anchoRodeoX = 1.5f;
        porton->anchoRodeoY = 1.0f;
        prueba::AnyadirModelo("porton", {{"ABRIR", 6 * kPasoAnimacionEstructura}});
        // From x = 20.5 a radius of 8 reaches x = 12.5, so cell 14 is well within range and only
        // the gate can hide it.
        CDefinicionesTropaPrueba::Unidad("VIGIA", "INFANTERIA", -1, "CUADRO")->radioVision = 8;
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(0, 0), P(16, 32));
        // Index 0 is Roma, the side whose view the tests read.
        fortaleza->duenyo = 0;
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        puerta = new CPuerta;
        ASSERT_EQ(puerta->Init(CrearVector3(16.0f, 0.0f, 16.0f), 0.0f, "PORTON", "Puerta", &mundo,
                               fortaleza),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPuerta(0, puerta), 0);
        // The map file marks the gate's cell.
        const uint32_t palabra = prueba::kPalabraSuelo | FLAG_PUERTA;
        mundo.DarMapa().PonerCasilla(16, 16, TCasillaLogica{{palabra, palabra}});
        roma = mundo.DarCivilizaciones()[0];
    }
    // Puts a single watcher into a troop and the troop into Roma. The unit joins before the troop
    // does, and the cells around it can be read as soon as the helper returns.
    CTropa* Vigia(float x, float z) {
        auto* tropa = new CTropa;
        EXPECT_EQ(tropa->Init(0.0f, "VIGIA", CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init("VIGIA", CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        EXPECT_TRUE(roma->AnyadirTropa(tropa));
        return tropa;
    }
    // In these tests 0x81 is a cell in view, 0x00 one not revealed and 0x04 one that has just
    // dropped out of view.
    uint8_t Celda(int x, int z) const { return roma->DarMapaVisibilidad()->DarCelda(x, z); }

    CPuerta* puerta = nullptr;  // owned by the map
    CCivilizacion* roma = nullptr;
};

TEST_F(VisionPuertaTest, AClosedGateIsSeenAndHidesWhatLiesBeyond) {
    CTropa* vigia = Vigia(20.5f, 16.5f);
    EXPECT_EQ(Celda(17, 16), 0x81);
    EXPECT_EQ(Celda(16, 16), 0x81) << "the gate itself";
    EXPECT_EQ(Celda(14, 16), 0x00);
    EXPECT_TRUE(vigia->VeCeldaDePuerta(puerta));
    // The line to x = 13.5 has to cross cell 16, while the next one ends inside it; a closed gate
    // stops only the first.
    EXPECT_FALSE(roma->HayLineaVision({20.5f, 16.5f}, {13.5f, 16.5f}, 0));
    EXPECT_TRUE(roma->HayLineaVision({20.5f, 16.5f}, {16.5f, 16.5f}, 0)) << "the gate cell";
}

TEST_F(VisionPuertaTest, AStillTroopSeesThroughOnceItsSideKnowsTheGateOpened) {
    CTropa* vigia = Vigia(20.5f, 16.5f);
    // About 17 from the gate with a sight of 8, so this troop does not count as one that sees it.
    CTropa* lejana = Vigia(4.5f, 4.5f);
    EXPECT_FALSE(lejana->VeCeldaDePuerta(puerta));
    puerta->PonerAbierta(true);
    EXPECT_EQ(Celda(14, 16), 0x00) << "it does not know yet";
    puerta->PonerAbiertaVista(roma->DarJugador(), true);
    // Line of sight follows the remembered state before any review of the map has been asked for.
    EXPECT_TRUE(roma->HayLineaVision({20.5f, 16.5f}, {13.5f, 16.5f}, 0));
    roma->RevisarVisionPuerta(puerta);
    EXPECT_EQ(Celda(14, 16), 0x81);
    EXPECT_EQ(Celda(17, 16), 0x81) << "its old cells withdrawn as it revealed again";

    puerta->PonerAbiertaVista(roma->DarJugador(), false);
    roma->RevisarVisionPuerta(puerta);
    EXPECT_EQ(Celda(14, 16), 0x04) << "closed again: fading";
    // Closing the gate takes away the cells beyond it, not the troop's whole view.
    EXPECT_EQ(vigia->DarCeldasVision().DarNumElementos() > 0, true);
}

TEST_F(VisionPuertaTest, ASideTheGateKeepsNoMemoryForReadsItsOwnState) {
    // The gate has no memory for this player number, so PonerAbierta alone is enough and
    // PonerAbiertaVista is not called.
    roma->PonerJugador(20);
    Vigia(20.5f, 16.5f);
    EXPECT_EQ(Celda(14, 16), 0x00);
    puerta->PonerAbierta(true);
    roma->RevisarVisionPuerta(puerta);
    EXPECT_EQ(Celda(14, 16), 0x81);
}

}  // namespace
