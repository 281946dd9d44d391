// The world's visibility maps: one per civilization index, linked to the civilizations, found by
// index, and the reset of all vision with the debug switches that keep everything shown.
#include <gtest/gtest.h>

#include "tests/world/MundoPrueba.h"
#include "world/MapaVisibilidad.h"

namespace {

// The world gets a 12 by 9 logic map and one terrain double, handed both to the scenario and to
// the map, so the tests can count on `terreno` what the visibility code uncovers: 108 cells at
// most.
class VisibilidadMundoTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 12, 9), 0);
        escenario.terreno = &terreno;
        escenario.cargado = "Mapa.vis";
        mundo.DarMapa().PonerTerrenoVisual(&terreno);
    }

    CTerrenoVisualPrueba terreno{12, 9};
};

TEST_F(VisibilidadMundoTest, EachCivilizationIndexGetsAMapOverTheLogicMap) {
    CCivilizacion* roma = NuevaCivilizacion(0, "Roma");
    CCivilizacion* galia = NuevaCivilizacion(1, "Galia");
    // Three maps for two civilizations: index 2 has a map of its own but nobody to link it to,
    // which is the null owner checked below.
    mundo.CrearMapasVisibilidad(true, 3);
    ASSERT_EQ(mundo.DarMapasVisibilidad().DarNumElementos(), 3);
    for (int32_t indice = 0; indice < 3; indice++) {
        CMapaVisibilidad* mapa = mundo.DarMapaVisibilidad(indice);
        ASSERT_NE(mapa, nullptr);
        EXPECT_EQ(mapa->DarIndiceCivilizacion(), indice);
        EXPECT_EQ(mapa->DarAncho(), 12);
        EXPECT_EQ(mapa->DarAlto(), 9);
        EXPECT_EQ(mapa->DarTerreno(), &terreno);
    }
    // An index past the last map or below zero yields null rather than reading outside the list.
    EXPECT_EQ(mundo.DarMapaVisibilidad(3), nullptr);
    EXPECT_EQ(mundo.DarMapaVisibilidad(-1), nullptr);
    EXPECT_EQ(roma->DarMapaVisibilidad(), mundo.DarMapaVisibilidad(0));
    EXPECT_EQ(galia->DarMapaVisibilidad(), mundo.DarMapaVisibilidad(1));
    EXPECT_EQ(mundo.DarMapaVisibilidad(0)->DarDuenyo(), roma);
    EXPECT_EQ(mundo.DarMapaVisibilidad(1)->DarDuenyo(), galia);
    EXPECT_EQ(mundo.DarMapaVisibilidad(2)->DarDuenyo(), nullptr) << "no civilization 2";
    EXPECT_EQ(terreno.ContarReveladas(), 0);

    // Made again for the next game, without linking: no owner either.
    mundo.CrearMapasVisibilidad(false, 1);
    EXPECT_EQ(mundo.DarMapasVisibilidad().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarMapaVisibilidad(0)->DarDuenyo(), nullptr);
}

TEST_F(VisibilidadMundoTest, MakingTheMapsAgainLeavesNoCivilizationOnAFreedMap) {
    struct Caso {
        const char* nombre;
        bool enlazar;
        int numero;
    };
    // Every case first links both civilizations to two maps and then makes the maps again, so a
    // pointer not renewed or cleared would still aim at the first pair.
    const Caso casos[] = {
        {"linked again", true, 2},
        {"fewer maps", true, 1},
        {"not linked", false, 2},
    };
    CCivilizacion* roma = NuevaCivilizacion(0, "Roma", true);
    CCivilizacion* galia = NuevaCivilizacion(1, "Galia");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mundo.CrearMapasVisibilidad(true, 2);
        mundo.CrearMapasVisibilidad(caso.enlazar, caso.numero);
        for (CCivilizacion* civilizacion : {roma, galia}) {
            CMapaVisibilidad* suyo = civilizacion->DarMapaVisibilidad();
            const int32_t indice = civilizacion->DarIndice();
            // A civilization has a map only if linking was asked for and its index fits: with one
            // map, Roma (0 < 1) gets the new one and Galia (1 < 1 fails) must hold null.
            const bool enlazada = caso.enlazar && indice < caso.numero;
            EXPECT_EQ(suyo, enlazada ? mundo.DarMapaVisibilidad(indice) : nullptr);
        }
        // The local civilization's new map drives the terrain, and only it.
        const CMapaVisibilidad* nuevo = mundo.DarMapaVisibilidad(0);
        ASSERT_NE(nuevo, nullptr);
        EXPECT_EQ(nuevo->ControlaTerreno(), caso.enlazar);
    }
}

TEST_F(VisibilidadMundoTest, LinkingWithoutCivilizationsUncoversTheWholeTerrain) {
    // The unlinked call comes first to show that making maps alone uncovers nothing; the 108 cells
    // come from linking with no civilization present.
    mundo.CrearMapasVisibilidad(false, 1);
    EXPECT_EQ(terreno.ContarReveladas(), 0);
    mundo.CrearMapasVisibilidad(true, 1);
    EXPECT_EQ(terreno.ContarReveladas(), 12 * 9);
    EXPECT_TRUE(terreno.cambiado);
}

TEST_F(VisibilidadMundoTest, ResettingVisionFollowsTheDebugSwitches) {
    struct Caso {
        const char* nombre;
        uint32_t depuracion;
        bool ocultar;
        uint8_t celda;
        int reveladas;
    };
    const int todas = 12 * 9;
    // `celda` and `reveladas` are what must remain after the reset. Seeing everything keeps the
    // cell's 0x05 from a hide but not from a show, and leaves the terrain alone either way; the
    // open terrain switch protects only the terrain, so the cell is still cleared.
    const Caso casos[] = {
        {"hide", 0, true, 0x00, 0},
        {"show", 0, false, 0x81, todas},
        {"hide while seeing everything", DEPURACION_ACTIVA | DEPURACION_VER_TODO, true, 0x05, 7},
        {"show while seeing everything", DEPURACION_ACTIVA | DEPURACION_VER_TODO, false, 0x81, 7},
        {"hide over the open terrain", DEPURACION_ACTIVA | DEPURACION_TERRENO_DESCUBIERTO, true,
         0x00, 7},
        {"switches need debugging on", DEPURACION_VER_TODO, true, 0x00, 0},
    };
    NuevaCivilizacion(0, "Roma");
    mundo.CrearMapasVisibilidad(true, 1);
    CMapaVisibilidad* mapa = mundo.DarMapaVisibilidad(0);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // One map serves all the cases, so each starts again from the same state. 0x05 differs
        // from both reset values, 0x00 and 0x81, and seven shown cells differ from 0 and 108, so
        // an untouched cell or terrain can be told from a reset one.
        mapa->PonerCelda(4, 4, 0x05);
        // Seven cells of the first row shown, the rest covered.
        mundo.DarMapa().MarcarVisibilidadTerreno(false);
        for (int x = 0; x < 7; x++) {
            terreno.PonerCeldaVisible(x, 0, true);
        }
        // The switches must be in place before the reset, whose outcome depends on them.
        modo.depuracion = caso.depuracion;
        mundo.ReiniciarVisibilidad(caso.ocultar, false);
        EXPECT_EQ(mapa->DarCelda(4, 4), caso.celda);
        EXPECT_EQ(terreno.ContarReveladas(), caso.reveladas);
    }
}

}  // namespace
