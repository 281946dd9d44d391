// The path manager: its ten planners, the lookups by class and by troop class, when preparing a
// path keeps the region path, and its save form.
#include <gtest/gtest.h>

#include "map/Camino.h"
#include "map/GestorCaminos.h"
#include "tests/map/CaminosPrueba.h"

namespace {

// Runs path preparation on a map of 32 by 2 cells whose lower row has deep water in cells 11 to
// 15. SetUp resets the world, draws the map and only then initialises the manager, which takes
// that map. The tests look planners up by two masks and a variant, and watch a planner's search id
// to tell a kept region path from a new search. The save test passes the manager through a scratch
// file and compares the bytes.
class GestorCaminosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {"................................",
                                   "...........~~~~~................"}),
                  0);
        ASSERT_EQ(gestor.Init(&mundo.DarMapa()), 0);
    }
    int Pasar(bool escribir, CGestorCaminos* objeto) {
        return fichero.Pasar(escribir, objeto, &contexto);
    }
    // The movement class is fixed here, so each call lands on the one planner whose search id the
    // test watches.
    bool Preparar(TVector2D inicio, TVector2D meta) {
        return gestor.PrepararCamino(&camino, inicio, meta, 0x1080C1, 0x90C, 0, -1);
    }

    CFicheroPrueba fichero{"gestor"};
    CMundo mundo;
    CGestorCaminos gestor;
    CCamino camino;
    CContextoSerializacion contexto;
};

TEST_F(GestorCaminosTest, TenPlannersOneForEachClassInTableOrder) {
    struct Caso {
        uint32_t casilla;
        uint32_t terreno;
        uint8_t variante;
    };
    const Caso tabla[kNumPlanificadores] = {
        {0x1080C1, 0x904, 0}, {0x1080C1, 0x904, 1}, {0x1080C1, 0x90C, 0}, {0x1080C1, 0x90C, 1},
        {0x1080C1, 0x944, 0}, {0x1080C1, 0x944, 1}, {0x1080C1, 0x94C, 1}, {0x1088C1, 0x94C, 1},
        {0x1080C1, 0x900, 1}, {0x1080C1, 0x900, 0},
    };
    ASSERT_EQ(gestor.DarNumPlanificadores(), kNumPlanificadores);
    CIteradorLista<CPlanificadorRegiones*> it;
    gestor.IniciarRecorrido(&it);
    for (const Caso& caso : tabla) {
        // Stops the test on a short list before an element past its end is read.
        ASSERT_FALSE(it.Terminado());
        CPlanificadorRegiones* planificador = it.DarElemento();
        EXPECT_EQ(planificador->DarClase().mascaraCasilla, caso.casilla);
        EXPECT_EQ(planificador->DarClase().mascaraTerreno, caso.terreno);
        EXPECT_EQ(planificador->DarClase().variante, caso.variante);
        EXPECT_EQ(gestor.BuscarPlanificador(caso.casilla, caso.terreno, caso.variante),
                  planificador);
        it.Siguiente();
    }
    EXPECT_TRUE(it.Terminado());
    // Near misses: these masks exist with variant 1 only, and terrain 0x900 only with cell mask
    // 0x1080C1, so the whole key has to match.
    EXPECT_EQ(gestor.BuscarPlanificador(0x1080C1, 0x94C, 0), nullptr);
    EXPECT_EQ(gestor.BuscarPlanificador(0x1088C1, 0x900, 1), nullptr);
    EXPECT_NE(gestor.BuscarPlanificador(0x1080C1, 0x90C, 0),
              gestor.BuscarPlanificador(0x1080C1, 0x90C, 1));
    EXPECT_TRUE(gestor.DarBuscador()->EstaInicializado());
}

TEST_F(GestorCaminosTest, ATroopClassFindsItsPlannerWithWallsPassable) {
    // The expected planner has cell bit 0x8000, which the troop lacks, and a terrain mask written
    // without the added MURALLA bit. The variant carries over unchanged.
    TClaseMovimiento tropa{0x1000C1, 0x90C | (1u << MURALLA), 1};
    EXPECT_EQ(gestor.DarPlanificadorTropa(tropa),
              gestor.BuscarPlanificador(0x1080C1, 0x90C, 1));
    // The plain class lookup does no such adjustment, and no planner in the table has cell mask
    // 0x1000C1.
    EXPECT_EQ(gestor.BuscarPlanificadorClase(tropa), nullptr);
    tropa.variante = 0;
    EXPECT_EQ(gestor.DarPlanificadorTropa(tropa),
              gestor.BuscarPlanificador(0x1080C1, 0x90C, 0));
}

TEST_F(GestorCaminosTest, PreparingAgainFromTheCurrentPointKeepsTheRegionPath) {
    CPlanificadorRegiones* planificador = gestor.BuscarPlanificador(0x1080C1, 0x90C, 0);
    TVector2D inicio = CrearVector2D(0.5f, 0.5f);
    TVector2D meta = CrearVector2D(30.5f, 0.5f);
    ASSERT_TRUE(Preparar(inicio, meta));
    // The id goes up by one for a new region search and stays the same while the region path is
    // kept.
    int32_t id = planificador->DarIdBusqueda();
    EXPECT_TRUE(Preparar(inicio, meta));
    EXPECT_EQ(planificador->DarIdBusqueda(), id);
    CListaPuntosCamino puntos;
    bool ok = false;
    // Handing out way points moves the path's current point, which then replaces the original
    // start as the point to prepare from.
    camino.Avanzar(&puntos, &ok, nullptr);
    ASSERT_TRUE(ok);
    TVector2D actual = camino.DarPuntoActual();
    EXPECT_TRUE(Preparar(actual, meta));
    EXPECT_EQ(planificador->DarIdBusqueda(), id);
    // From the original start, once way points were handed out, it searches again.
    EXPECT_TRUE(Preparar(inicio, meta));
    EXPECT_EQ(planificador->DarIdBusqueda(), id + 1);
    // A class without a planner leaves the path untouched.
    EXPECT_FALSE(gestor.PrepararCamino(&camino, actual, meta, 0x1080C1, 0x94C, 0, -1));
    EXPECT_TRUE(camino.EsValido());
    // So does a goal in deep water, which no region path reaches.
    EXPECT_FALSE(Preparar(inicio, CrearVector2D(12.5f, 1.5f)));
    // Unlike the missing planner above, an unreachable goal leaves the path invalid.
    EXPECT_FALSE(camino.EsValido());
}

TEST_F(GestorCaminosTest, SavedPlannersComeBackWithANewAStar) {
    contexto.PonerMundo(&mundo);
    ASSERT_EQ(Pasar(true, &gestor), 0);
    // Copied now because the second write goes to the same file.
    const std::vector<uint8_t> guardado = fichero.Contenido();
    // This manager never gets an Init call, so the world in the context is its only link to a map.
    CGestorCaminos leido;
    ASSERT_EQ(Pasar(false, &leido), 0);
    ASSERT_EQ(Pasar(true, &leido), 0);
    EXPECT_EQ(fichero.Contenido(), guardado);
    EXPECT_TRUE(leido.EstaInicializado());
    EXPECT_EQ(leido.DarNumPlanificadores(), kNumPlanificadores);
    ASSERT_NE(leido.DarBuscador(), nullptr);
    EXPECT_TRUE(leido.DarBuscador()->EstaInicializado());
    CPlanificadorRegiones* planificador = leido.BuscarPlanificador(0x1088C1, 0x94C, 1);
    ASSERT_NE(planificador, nullptr);
    EXPECT_EQ(planificador->DarNumRegiones(),
              gestor.BuscarPlanificador(0x1088C1, 0x94C, 1)->DarNumRegiones());
    // Matching counts would not show that the loaded planners work, so one has to prepare a path
    // to the lower row beyond the water.
    EXPECT_TRUE(leido.PrepararCamino(&camino, CrearVector2D(0.5f, 0.5f),
                                     CrearVector2D(30.5f, 1.5f), 0x1080C1, 0x904, 1, -1));
    gestor.End();
    EXPECT_FALSE(gestor.EstaInicializado());
    EXPECT_EQ(gestor.BuscarPlanificador(0x1080C1, 0x904, 0), nullptr);
}

}  // namespace
