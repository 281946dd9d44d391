// The village analysis on maps drawn as text: the accesses per connection class with their exit
// test, their merging, both machines' order of states, what a run leaves on the map, and the
// saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "base/Archivo.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "tests/ai/MapaTextoPrueba.h"
#include "tests/map/CaminosPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Calls of the partial machine from state 0 to the end: the set-up, four connection classes,
// four access classes, the merging, and one call each for the raised ground and the regions.
constexpr int kLlamadasParciales = 12;
// More calls than any run takes.
constexpr int kLlamadasMaximas = 1000;

class AnalisisPuebloTest : public ::testing::Test {
protected:
    void Crear(int ancho, int alto) { ASSERT_EQ(mapa.Crear(ancho, alto), 0); }
    void Iniciar(CAnalisisPueblo* analisis, CMundo* enMundo) {
        ASSERT_EQ(analisis->Init(enMundo, &enMundo->DarMapa(), &enMundo->DarAlturasTerreno()), 0);
    }
    // Runs the full machine on the village to its end; the number of calls.
    int Completo(CPueblo* pueblo) {
        Iniciar(&analisis, &mundo);
        int llamadas = 0;
        while (analisis.DarEstado() != kEstadoFinAnalisisPueblo && llamadas < kLlamadasMaximas) {
            analisis.Avanzar(pueblo);
            llamadas++;
        }
        EXPECT_EQ(analisis.DarEstado(), kEstadoFinAnalisisPueblo);
        return llamadas;
    }
    // Steps the partial machine on the position until the state is the one asked.
    int ParcialHasta(CAnalisisPueblo* enAnalisis, const TVector2D& posicion, int32_t estado) {
        int llamadas = 0;
        while (enAnalisis->DarEstado() != estado && llamadas < kLlamadasMaximas) {
            enAnalisis->AvanzarParcial(posicion);
            llamadas++;
        }
        EXPECT_EQ(enAnalisis->DarEstado(), estado);
        return llamadas;
    }
    size_t Accesos(int clase) const { return analisis.ternas[clase].size(); }

    CMundo mundo;
    prueba::CMapaTexto mapa{&mundo};
    CAnalisisPueblo analisis;
};

TEST_F(AnalisisPuebloTest, OpenGroundHasPathAccessesOnlyAndAnArea) {
    Crear(120, 120);
    CPueblo* pueblo = mapa.Pueblo(TVector2D{60.5f, 60.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    // Without forest or shore every wider class's frontier is the path class's.
    EXPECT_GT(Accesos(VARIANTE_CAMINO), 0u);
    EXPECT_EQ(Accesos(VARIANTE_BOSQUE), 0u);
    EXPECT_EQ(Accesos(VARIANTE_ORILLA), 0u);
    EXPECT_EQ(Accesos(VARIANTE_BOSQUE_ORILLA), 0u);
    for (const TTernaCasillas& terna : analisis.ternas[VARIANTE_CAMINO]) {
        // On the reach's edge, about 30 cells out.
        const int dx = terna.x3 - 60;
        const int dy = terna.y3 - 60;
        EXPECT_GT(dx * dx + dy * dy, 20 * 20) << terna.x3 << ", " << terna.y3;
        EXPECT_GT(terna.valor, 0);
    }
    const std::vector<TPuntoCasilla>& area = analisis.puntos[PUNTOS_AREA_PUEBLO];
    ASSERT_FALSE(area.empty());
    EXPECT_TRUE(std::find(area.begin(), area.end(), TPuntoCasilla{60, 60}) != area.end());
    EXPECT_TRUE(analisis.DarBosques().empty());
}

TEST_F(AnalisisPuebloTest, ARingOfRockLeavesNoFrontierAndNoAccess) {
    Crear(100, 100);
    mapa.Anillo(50, 50, 13, 2, '#');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    for (int clase = 0; clase < kNumVariantesEnlace; clase++) {
        EXPECT_EQ(Accesos(clase), 0u) << clase;
    }
    for (const TPuntoCasilla& celda : analisis.puntos[PUNTOS_AREA_PUEBLO]) {
        EXPECT_LT(std::max(std::abs(celda.x - 50), std::abs(celda.y - 50)), 12);
    }
}

// A corridor one sector wide from the village straight up to the top edge, then left along it:
// the village's reach runs out in the corridor at the cell (61, 16), and the way on leads out.
// The map's width sets how far that cell lies from the top right corner.
TEST_F(AnalisisPuebloTest, AMiddleWithinTwentyCellsOfACornerIsNeverAnAccess) {
    struct TCaso {
        int ancho;
        size_t accesos;
    };
    // 12 x 12 + 16 x 16 = 400 from the corner: it may be one; 11 x 11 + 16 x 16 = 377: never.
    // A squared distance of 399 is none of two whole numbers.
    const TCaso casos[] = {{74, 1}, {73, 0}};
    for (const TCaso& caso : casos) {
        Crear(caso.ancho, 60);
        mapa.Rectangulo(0, 0, caso.ancho - 1, 59, '#');
        mapa.Rectangulo(60, 0, 62, 38, '.');
        mapa.Rectangulo(0, 0, 62, 2, '.');
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        ParcialHasta(&parcial, TVector2D{61.5f, 37.5f}, kEstadoFinAnalisisPueblo);
        ASSERT_EQ(parcial.ternas[VARIANTE_CAMINO].size(), caso.accesos) << caso.ancho;
        if (caso.accesos > 0) {
            EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO][0].x3, 61);
            EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO][0].y3, 16);
        }
    }
}

// The merging on accesses put in place of those state 3 found.
TEST_F(AnalisisPuebloTest, AccessesNearAndInSightMergeIntoTheEarlierOne) {
    struct TCaso {
        const char* nombre;
        int separacion;
        bool roca;
        size_t orilla;
    };
    const TCaso casos[] = {
        {"4 cells apart in sight", 4, false, 0},
        {"5 cells apart", 5, false, 1},
        {"4 cells apart, a rock between", 4, true, 1},
    };
    for (const TCaso& caso : casos) {
        Crear(100, 100);
        if (caso.roca) {
            mapa.Rectangulo(32, 28, 32, 32, '#');
        }
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        ParcialHasta(&parcial, TVector2D{50.5f, 50.5f}, ANALISIS_FUSIONAR);
        for (auto& lista : parcial.ternas) {
            lista.clear();
        }
        parcial.ternas[VARIANTE_CAMINO].push_back({30, 26, 30, 34, 30, 30, 9});
        parcial.ternas[VARIANTE_ORILLA].push_back(
            {30 + caso.separacion, 26, 30 + caso.separacion, 34, 30 + caso.separacion, 30, 9});
        parcial.AvanzarParcial(TVector2D{50.5f, 50.5f});
        EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO].size(), 1u) << caso.nombre;
        EXPECT_EQ(parcial.ternas[VARIANTE_ORILLA].size(), caso.orilla) << caso.nombre;
    }
}

TEST_F(AnalisisPuebloTest, ThePartialMachineLeavesTheFullMachinesOutputsEmpty) {
    const TVector2D posiciones[] = {{50.5f, 50.5f}, {20.0f, 70.0f}};
    Crear(100, 100);
    mapa.Rectangulo(30, 30, 40, 60, 'F');
    mapa.Rectangulo(60, 20, 90, 25, 'o');
    for (const TVector2D& posicion : posiciones) {
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        EXPECT_EQ(ParcialHasta(&parcial, posicion, ANALISIS_ALTURAS), kLlamadasParciales - 2);
        EXPECT_FALSE(parcial.DarRejilla().EstaInicializada());
        EXPECT_EQ(ParcialHasta(&parcial, posicion, kEstadoFinAnalisisPueblo), 2);
        EXPECT_TRUE(parcial.puntos[PUNTOS_MIRADORES].empty());
        EXPECT_TRUE(parcial.puntos[PUNTOS_TORRES].empty());
        EXPECT_TRUE(parcial.DarBosques().empty());
        EXPECT_EQ(parcial.valor1, 0);
        EXPECT_EQ(parcial.valor2, 0);
        EXPECT_FALSE(parcial.puntos[PUNTOS_AREA_PUEBLO].empty());
    }
}


// The corridor of the corner case on a wider map, where the full machine's reach runs out at
// (61, 10): higher ground in sight of that middle takes it.
TEST_F(AnalisisPuebloTest, AMiddleMovesToHigherGroundInSight) {
    struct TCaso {
        const char* nombre;
        float altura;
        TPuntoCasilla medio;
    };
    const TCaso casos[] = {
        {"flat", 0.0f, {61, 10}},
        {"one above, not higher", 1.0f, {61, 10}},
        {"two above", 2.0f, {62, 12}},
    };
    for (const TCaso& caso : casos) {
        Crear(100, 60);
        mapa.Rectangulo(0, 0, 99, 59, '#');
        mapa.Rectangulo(60, 0, 62, 38, '.');
        mapa.Rectangulo(0, 0, 62, 2, '.');
        mapa.Elevar(62, 12, caso.altura);
        CPueblo* pueblo = mapa.Pueblo(TVector2D{61.5f, 37.5f});
        ASSERT_NE(pueblo, nullptr);
        Completo(pueblo);
        ASSERT_EQ(Accesos(VARIANTE_CAMINO), 1u) << caso.nombre;
        EXPECT_EQ(analisis.ternas[VARIANTE_CAMINO][0].x3, caso.medio.x) << caso.nombre;
        EXPECT_EQ(analisis.ternas[VARIANTE_CAMINO][0].y3, caso.medio.y) << caso.nombre;
    }
}

// The same corridor crossed by a band of closed forest: the path and shore classes stop at it,
// the forest class reaches (61, 10) beyond it, and the widest class adds nothing the forest
// class has. A forest class's middle moves into the forest in sight of it.
TEST_F(AnalisisPuebloTest, ForestBeyondThePathClassGivesAForestAccess) {
    struct TCaso {
        const char* nombre;
        int filaBosque;
        TPuntoCasilla medio;
    };
    const TCaso casos[] = {
        {"forest far from the middle", 24, {61, 10}},
        {"forest near the middle", 12, {60, 12}},
    };
    for (const TCaso& caso : casos) {
        Crear(100, 60);
        mapa.Rectangulo(0, 0, 99, 59, '#');
        mapa.Rectangulo(60, 0, 62, 38, '.');
        mapa.Rectangulo(0, 0, 62, 2, '.');
        mapa.Rectangulo(60, caso.filaBosque, 62, caso.filaBosque + 2, 'F');
        CPueblo* pueblo = mapa.Pueblo(TVector2D{61.5f, 37.5f});
        ASSERT_NE(pueblo, nullptr);
        Completo(pueblo);
        EXPECT_EQ(Accesos(VARIANTE_CAMINO), 0u) << caso.nombre;
        EXPECT_EQ(Accesos(VARIANTE_ORILLA), 0u) << caso.nombre;
        EXPECT_EQ(Accesos(VARIANTE_BOSQUE_ORILLA), 0u) << caso.nombre;
        ASSERT_EQ(Accesos(VARIANTE_BOSQUE), 1u) << caso.nombre;
        EXPECT_EQ(analisis.ternas[VARIANTE_BOSQUE][0].x3, caso.medio.x) << caso.nombre;
        EXPECT_EQ(analisis.ternas[VARIANTE_BOSQUE][0].y3, caso.medio.y) << caso.nombre;
        // The area is what the widest class reaches: the forest's cells too.
        const std::vector<TPuntoCasilla>& area = analisis.puntos[PUNTOS_AREA_PUEBLO];
        EXPECT_TRUE(std::find(area.begin(), area.end(), TPuntoCasilla{61, caso.filaBosque + 1}) !=
                    area.end())
            << caso.nombre;
    }
}

// A corridor four sectors wide from the village straight up: the reach runs out across it in
// one access of five frontier cells, 15 wide, whose middle on row 10 steps back towards the
// village by (15 - 10) x 0.6 = 3 cells.
TEST_F(AnalisisPuebloTest, AWideAccessStandsBackTowardsTheVillage) {
    Crear(100, 60);
    mapa.Rectangulo(0, 0, 99, 59, '#');
    mapa.Rectangulo(57, 0, 68, 38, '.');
    mapa.Rectangulo(0, 0, 68, 2, '.');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{61.5f, 37.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    ASSERT_EQ(Accesos(VARIANTE_CAMINO), 1u);
    EXPECT_EQ(analisis.ternas[VARIANTE_CAMINO][0], (TTernaCasillas{58, 10, 67, 10, 61, 13, 15}));
}

TEST_F(AnalisisPuebloTest, AClosedForestPatchNearTheVillageIsFound) {
    Crear(100, 100);
    // Twelve blocks of 2 x 2 cells, 4 x 3 of them from (60, 40): the block of the patch's mean
    // column and row (integer means) is its second in both, the middle cell of which is (63, 43).
    mapa.Rectangulo(60, 40, 67, 45, 'F');
    // A patch of 9 blocks is too small, and one beyond 30 cells too far.
    mapa.Rectangulo(30, 30, 35, 35, 'F');
    mapa.Rectangulo(90, 90, 99, 99, 'F');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    ASSERT_EQ(analisis.DarBosques().size(), 1u);
    EXPECT_EQ(analisis.DarBosques()[0], (TPuntoCasilla{63, 43}));
}

// A village among forest, shore and hills, for the runs that must repeat themselves.
void DibujarAlrededores(prueba::CMapaTexto* mapa) {
    ASSERT_EQ(mapa->Crear(120, 120), 0);
    mapa->Rectangulo(20, 20, 45, 50, 'F');
    mapa->Rectangulo(70, 30, 110, 38, 'o');
    mapa->Rectangulo(70, 20, 110, 29, '~');
    mapa->Anillo(60, 80, 8, 2, '#');
    mapa->Rectangulo(60, 70, 62, 73, '.');
    for (int x = 75; x < 90; x++) {
        for (int y = 60; y < 75; y++) {
            mapa->Elevar(x, y, 2.5f);
        }
    }
    ASSERT_EQ(mapa->Mundo()->DarGestorCaminos().Init(&mapa->Mundo()->DarMapa()), 0);
}

// The analysis' saved bytes.
std::vector<uint8_t> Bytes(CAnalisisPueblo* analisis, CMundo* mundo, const char* nombre) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    CFicheroPrueba fichero(nombre);
    EXPECT_EQ(fichero.Pasar(true, analisis, &contexto), 0);
    return fichero.Contenido();
}

// Every region planner's saved bytes, in the path manager's order.
std::vector<std::vector<uint8_t>> BytesPlanificadores(CMundo* mundo) {
    std::vector<std::vector<uint8_t>> bytes;
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    CIteradorLista<CPlanificadorRegiones*> it;
    for (mundo->DarGestorCaminos().IniciarRecorrido(&it); !it.Terminado(); it.Siguiente()) {
        CFicheroPrueba fichero("analisis_planificador");
        EXPECT_EQ(fichero.Pasar(true, it.DarElemento(), &contexto), 0);
        bytes.push_back(fichero.Contenido());
    }
    return bytes;
}

// Where a planner's saved bytes hold visit marks: those that change when every leaf of every
// planner gets a new mark.
std::vector<std::vector<bool>> BytesMarcas(CMundo* mundo) {
    const std::vector<std::vector<uint8_t>> antes = BytesPlanificadores(mundo);
    CIteradorLista<CPlanificadorRegiones*> it;
    for (mundo->DarGestorCaminos().IniciarRecorrido(&it); !it.Terminado(); it.Siguiente()) {
        CPlanificadorRegiones* planificador = it.DarElemento();
        planificador->NuevaMarcaVisita();
        for (int y = 0; y < mundo->DarMapa().DarAlto(); y++) {
            for (int x = 0; x < mundo->DarMapa().DarAncho(); x++) {
                if (TNodoRegion* hoja = planificador->DarRegion(x, y)) {
                    planificador->Marcar(hoja);
                }
            }
        }
    }
    const std::vector<std::vector<uint8_t>> despues = BytesPlanificadores(mundo);
    std::vector<std::vector<bool>> marcas(antes.size());
    for (size_t i = 0; i < antes.size() && i < despues.size(); i++) {
        EXPECT_EQ(antes[i].size(), despues[i].size());
        for (size_t j = 0; j < antes[i].size() && j < despues[i].size(); j++) {
            marcas[i].push_back(antes[i][j] != despues[i][j]);
        }
    }
    return marcas;
}

TEST_F(AnalisisPuebloTest, AFullRunLeavesTheMapAsItFoundItAndRepeatsItself) {
    DibujarAlrededores(&mapa);
    CPueblo* pueblo = mapa.Pueblo(TVector2D{60.5f, 55.5f});
    ASSERT_NE(pueblo, nullptr);
    const std::vector<uint32_t> antes = mapa.Palabras();
    const std::vector<std::vector<uint8_t>> planificadores = BytesPlanificadores(&mundo);
    ASSERT_FALSE(planificadores.empty());
    Completo(pueblo);
    EXPECT_EQ(mapa.Palabras(), antes);
    EXPECT_GT(Accesos(VARIANTE_CAMINO), 0u);
    EXPECT_FALSE(analisis.regiones.empty());
    // The planners differ at most in their visit marks.
    CMundo mundoMarcas;
    prueba::CMapaTexto mapaMarcas(&mundoMarcas);
    DibujarAlrededores(&mapaMarcas);
    const std::vector<std::vector<bool>> marcas = BytesMarcas(&mundoMarcas);
    const std::vector<std::vector<uint8_t>> despues = BytesPlanificadores(&mundo);
    ASSERT_EQ(despues.size(), planificadores.size());
    ASSERT_EQ(marcas.size(), planificadores.size());
    for (size_t i = 0; i < planificadores.size(); i++) {
        ASSERT_EQ(despues[i].size(), planificadores[i].size()) << i;
        ASSERT_EQ(marcas[i].size(), planificadores[i].size()) << i;
        for (size_t j = 0; j < planificadores[i].size(); j++) {
            if (!marcas[i][j]) {
                ASSERT_EQ(despues[i][j], planificadores[i][j]) << i << " " << j;
            }
        }
    }
    const std::vector<uint8_t> primera = Bytes(&analisis, &mundo, "analisis_primera");

    CMundo otroMundo;
    prueba::CMapaTexto otroMapa(&otroMundo);
    DibujarAlrededores(&otroMapa);
    CPueblo* otroPueblo = otroMapa.Pueblo(TVector2D{60.5f, 55.5f});
    ASSERT_NE(otroPueblo, nullptr);
    CAnalisisPueblo otro;
    Iniciar(&otro, &otroMundo);
    while (otro.DarEstado() != kEstadoFinAnalisisPueblo) {
        otro.Avanzar(otroPueblo);
    }
    EXPECT_EQ(Bytes(&otro, &otroMundo, "analisis_segunda"), primera);
}

// Emptying a finished run leaves every output and the grid gone, back at the start with the
// references kept: the same run again gives the same analysis, and emptying a fresh one is
// harmless.
TEST_F(AnalisisPuebloTest, EmptyingAFinishedRunLetsTheSameRunStartAgain) {
    DibujarAlrededores(&mapa);
    CPueblo* pueblo = mapa.Pueblo(TVector2D{60.5f, 55.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    const std::vector<uint8_t> primera = Bytes(&analisis, &mundo, "analisis_vaciada_primera");
    ASSERT_FALSE(analisis.regiones.empty());

    analisis.Vaciar();
    EXPECT_TRUE(analisis.EstaInicializado());
    EXPECT_EQ(analisis.DarEstado(), ANALISIS_PREPARAR);
    EXPECT_FALSE(analisis.DarRejilla().EstaInicializada());
    EXPECT_TRUE(analisis.DarBosques().empty());
    EXPECT_TRUE(analisis.DarGruposTorre().empty());
    EXPECT_TRUE(analisis.regiones.empty());
    EXPECT_EQ(analisis.valor1, 0);
    EXPECT_EQ(analisis.valor2, 0);
    for (const auto& lista : analisis.ternas) {
        EXPECT_TRUE(lista.empty());
    }
    for (const auto& lista : analisis.puntos) {
        EXPECT_TRUE(lista.empty());
    }

    int llamadas = 0;
    while (analisis.DarEstado() != kEstadoFinAnalisisPueblo && llamadas < kLlamadasMaximas) {
        analisis.Avanzar(pueblo);
        llamadas++;
    }
    EXPECT_EQ(Bytes(&analisis, &mundo, "analisis_vaciada_segunda"), primera);

    CAnalisisPueblo nueva;
    Iniciar(&nueva, &mundo);
    nueva.Vaciar();
    EXPECT_TRUE(nueva.EstaInicializado());
    EXPECT_EQ(nueva.DarEstado(), ANALISIS_PREPARAR);
}

TEST_F(AnalisisPuebloTest, APartialRunSavedMidwayContinuesAsTheUnbrokenOne) {
    DibujarAlrededores(&mapa);
    const TVector2D posicion{60.5f, 55.5f};
    CAnalisisPueblo entera;
    Iniciar(&entera, &mundo);
    ParcialHasta(&entera, posicion, kEstadoFinAnalisisPueblo);

    CAnalisisPueblo partida;
    Iniciar(&partida, &mundo);
    ParcialHasta(&partida, posicion, ANALISIS_ACCESOS);
    partida.AvanzarParcial(posicion);
    partida.AvanzarParcial(posicion);
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    CFicheroPrueba fichero("analisis_partida");
    ASSERT_EQ(fichero.Pasar(true, &partida, &contexto), 0);

    CMundo otroMundo;
    prueba::CMapaTexto otroMapa(&otroMundo);
    DibujarAlrededores(&otroMapa);
    CContextoSerializacion otroContexto;
    otroContexto.PonerMundo(&otroMundo);
    CAnalisisPueblo cargada;
    ASSERT_EQ(fichero.Pasar(false, &cargada, &otroContexto), 0);
    EXPECT_TRUE(cargada.EstaInicializado());
    EXPECT_EQ(cargada.DarEstado(), ANALISIS_ACCESOS);
    ParcialHasta(&cargada, posicion, kEstadoFinAnalisisPueblo);
    for (int clase = 0; clase < kNumListasTernasPueblo; clase++) {
        EXPECT_EQ(cargada.ternas[clase], entera.ternas[clase]) << clase;
    }
    for (int lista = 0; lista < kNumListasPuntosPueblo; lista++) {
        EXPECT_EQ(cargada.puntos[lista], entera.puntos[lista]) << lista;
    }
    EXPECT_EQ(cargada.regiones.size(), entera.regiones.size());
    EXPECT_FALSE(entera.ternas[VARIANTE_CAMINO].empty());
}

// Every cut of a saved analysis fails to load and leaves it ended; so does a list count larger
// than what is left.
TEST_F(AnalisisPuebloTest, ADamagedSaveFailsAndLeavesTheAnalysisEnded) {
    DibujarAlrededores(&mapa);
    CAnalisisPueblo partida;
    Iniciar(&partida, &mundo);
    ParcialHasta(&partida, TVector2D{60.5f, 55.5f}, ANALISIS_FUSIONAR);
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    CFicheroPrueba fichero("analisis_danyada");
    ASSERT_EQ(fichero.Pasar(true, &partida, &contexto), 0);
    const std::vector<uint8_t> bytes = fichero.Contenido();
    ASSERT_GT(bytes.size(), 8u);
    for (size_t largo : {size_t{0}, size_t{4}, bytes.size() / 2, bytes.size() - 1}) {
        fichero.Escribir(bytes, largo);
        CAnalisisPueblo cargada;
        EXPECT_EQ(fichero.Pasar(false, &cargada, &contexto), 1) << largo;
        EXPECT_FALSE(cargada.EstaInicializado()) << largo;
        EXPECT_TRUE(cargada.ternas[VARIANTE_CAMINO].empty()) << largo;
    }
    // The first list's count, made huge.
    std::vector<uint8_t> grande = bytes;
    grande[0] = grande[1] = grande[2] = 0xFF;
    grande[3] = 0x7F;
    fichero.Escribir(grande, grande.size());
    CAnalisisPueblo cargada;
    EXPECT_EQ(fichero.Pasar(false, &cargada, &contexto), 1);
    EXPECT_FALSE(cargada.EstaInicializado());
}

}  // namespace
