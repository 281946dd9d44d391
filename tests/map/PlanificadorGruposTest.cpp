// The open-field plan: rows, slot matching, handle order, and the check and repair of every
// slot against the ground, the height and the troops already standing there.
#include "map/PlanificadorGrupos.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "tests/map/PlanificadorPrueba.h"

namespace {

class PlanificadorGruposTest : public PlanificadorPrueba {
protected:
    void SetUp() override {
        PlanificadorPrueba::SetUp();
        NuevoTipo("LANCEROS", "INFANTERIA_LIGERA");
        NuevoTipo("ARQUEROS", "ARQUERO");
    }
};

TEST(TamanyoTest, SizeClassesAndTheSidesTheyStandFor) {
    struct Caso {
        float a, b;
        bool desordenada;
        int clase;
        float lado;
    };
    const Caso casos[] = {
        {1.0f, 1.4f, false, 0, 1.4f}, {1.5f, 0.5f, false, 1, 2.4f}, {2.4f, 2.4f, false, 1, 2.4f},
        {0.5f, 2.5f, false, 2, 3.5f}, {3.0f, 3.0f, true, 2, 4.4f},  {1.0f, 1.0f, true, 0, 1.4f},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(ClaseTamanyo(caso.a, caso.b), caso.clase) << caso.a << " " << caso.b;
        float a = caso.a;
        float b = caso.b;
        NormalizarTamanyo(&a, &b, caso.desordenada);
        EXPECT_EQ(a, caso.lado);
        EXPECT_EQ(b, caso.lado);
    }
}

TEST_F(PlanificadorGruposTest, AnEmptyGroupGetsNoPointsAndHeadingZero) {
    MapaAbierto(40);
    CTropa* tropa = NuevaTropa(propia, "LANCEROS", P(10, 10));
    Planificar({tropa, tropa}, TDestinoPlan{20.0f, 10.0f, -1});  // leaves a heading behind
    std::vector<TPuntoPlan> puntos = Planificar({}, TDestinoPlan{20.0f, 20.0f, -1});
    EXPECT_TRUE(puntos.empty());
    EXPECT_EQ(rumbo, 0.0f);
}

// Two troops of different size classes, each standing on the side of the other's slot: matching
// deals the slots by where the troops stand, unless it is switched off.
TEST_F(PlanificadorGruposTest, TwoTroopsAreAlwaysMatchedToTheNearerSlots) {
    MapaAbierto(40);
    CTropa* pequenya = NuevaTropa(propia, "LANCEROS", P(10, 23));
    CTropa* grande = NuevaTropa(propia, "ARQUEROS", P(10, 17), 3.0f);
    struct Caso {
        int32_t flags;
        float zPequenya, zGrande;
    };
    const Caso casos[] = {{0, 21.8f, 18.2f}, {OPCION_PLAN_SIN_EMPAREJAR, 18.2f, 21.8f}};
    for (const Caso& caso : casos) {
        TOpcionesPlan opciones;
        opciones.flags = caso.flags;
        std::vector<TPuntoPlan> puntos =
            Planificar({pequenya, grande}, TDestinoPlan{20.0f, 20.0f, -1}, &opciones);
        ASSERT_EQ(puntos.size(), 2u);
        EXPECT_NEAR(puntos[0].x, 20.0f, 1e-4f) << caso.flags;
        EXPECT_NEAR(puntos[0].z, caso.zPequenya, 1e-4f) << caso.flags;
        EXPECT_NEAR(puntos[1].x, 20.0f, 1e-4f) << caso.flags;
        EXPECT_NEAR(puntos[1].z, caso.zGrande, 1e-4f) << caso.flags;
        EXPECT_EQ(puntos[0].etiqueta, -1);
        EXPECT_NEAR(rumbo, 0.0f, 1e-6f);
    }
}

// Two lancer troops and an archer troop would fit one row; with a row per key the archers stand
// behind, the row of the first key in front along the heading (+x).
TEST_F(PlanificadorGruposTest, ARowPerKeyPutsEachKeyOnItsOwnRow) {
    MapaAbierto(40);
    CTropa* lanceros1 = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* arqueros = NuevaTropa(propia, "ARQUEROS", P(10, 20));
    CTropa* lanceros2 = NuevaTropa(propia, "LANCEROS", P(10, 21));
    CLista<TClaveFila> claves;
    claves.Anyadir(TClaveFila{InternarNombre("ARQUERO"), 1});
    claves.Anyadir(TClaveFila{InternarNombre("INFANTERIA_LIGERA"), 0});
    struct Caso {
        int32_t flags;
        float xLanceros, xArqueros;
    };
    const Caso casos[] = {{0, 20.0f, 20.0f}, {OPCION_PLAN_FILA_POR_CLAVE, 20.7f, 19.3f}};
    for (const Caso& caso : casos) {
        TOpcionesPlan opciones;
        opciones.flags = OPCION_PLAN_ORIENTACION | caso.flags;
        opciones.clavesFila = &claves;
        std::vector<TPuntoPlan> puntos = Planificar({lanceros1, arqueros, lanceros2},
                                                    TDestinoPlan{20.0f, 20.0f, -1}, &opciones);
        ASSERT_EQ(puntos.size(), 3u);
        EXPECT_NEAR(puntos[0].x, caso.xLanceros, 1e-4f) << caso.flags;
        EXPECT_NEAR(puntos[2].x, caso.xLanceros, 1e-4f) << caso.flags;
        EXPECT_NEAR(puntos[1].x, caso.xArqueros, 1e-4f) << caso.flags;
    }
}

// With the handle order, any order of the same troops gives each troop the same point, on
// ground where slots need repairing.
TEST_F(PlanificadorGruposTest, InHandleOrderTheListOrderDoesNotChangeThePoints) {
    Mapa({"..............................", "..............................",
          "..............................", "........##....................",
          "........##.........###........", "...................###........",
          "..............................", "..........#...................",
          "..........#.......~~~.........", "..........#.......~~~.........",
          "..................~~~.........", "..............................",
          "..............................", "..............................",
          ".............................."});
    std::vector<CTropa*> tropas = {
        NuevaTropa(propia, "LANCEROS", P(2, 2)),
        NuevaTropa(propia, "ARQUEROS", P(3, 12), 2.0f),
        NuevaTropa(propia, "LANCEROS", P(25, 2), 3.0f),
        NuevaTropa(propia, "ARQUEROS", P(27, 12)),
        NuevaTropa(propia, "LANCEROS", P(4, 8)),
        NuevaTropa(propia, "ARQUEROS", P(14, 1), 1.0f),
    };
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_POR_HANDLE;
    std::map<int32_t, std::pair<float, float>> primero;
    std::mt19937 generador(7);
    for (int vuelta = 0; vuelta < 8; vuelta++) {
        CLista<int32_t> handles;
        for (CTropa* tropa : tropas) {
            handles.Anyadir(tropa->DarHandle());
        }
        CListaPuntosPlan resultado;
        planificador.PlanificarTropas(TDestinoPlan{19.5f, 6.5f, -1}, &handles, &resultado,
                                      &opciones);
        std::vector<TPuntoPlan> puntos = Puntos(resultado);
        ASSERT_EQ(puntos.size(), tropas.size());
        for (size_t i = 0; i < tropas.size(); i++) {
            auto [it, nuevo] =
                primero.emplace(tropas[i]->DarHandle(), std::make_pair(puntos[i].x, puntos[i].z));
            EXPECT_TRUE(nuevo || (it->second.first == puntos[i].x &&
                                  it->second.second == puntos[i].z))
                << "troop " << tropas[i]->DarHandle() << " in round " << vuelta;
        }
        std::shuffle(tropas.begin(), tropas.end(), generador);
    }
}

// Ground 3 high from row 20 on: the slot there is more than the tolerance above the destination
// and goes; a wider tolerance keeps it.
TEST_F(PlanificadorGruposTest, ASlotOffInHeightIsReplacedUnlessTheToleranceAllowsIt) {
    MapaAbierto(40);
    CAlturasTerreno& alturas = mundo.DarAlturasTerreno();
    ASSERT_EQ(alturas.Init(40, 40), 0);
    for (int z = 20; z < 40; z++) {
        for (int x = 0; x < 40; x++) {
            alturas.PonerAlturaCasilla(x, z, 3.0f);
        }
    }
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 21));
    // On row 19's first half: its last half already slopes up to the raised rows.
    const TDestinoPlan destino{20.0f, 19.4f, -1};
    struct Caso {
        int32_t flags;
        float tolerancia;
        bool alto;  // some point stands on the high ground
    };
    const Caso casos[] = {{0, 0.0f, false}, {OPCION_PLAN_TOLERANCIA, 5.0f, true}};
    for (const Caso& caso : casos) {
        TOpcionesPlan opciones;
        opciones.flags = OPCION_PLAN_ORIENTACION | caso.flags;
        opciones.toleranciaAltura = caso.tolerancia;
        std::vector<TPuntoPlan> puntos = Planificar({a, b}, destino, &opciones);
        ASSERT_EQ(puntos.size(), 2u);
        bool alto = false;
        for (const TPuntoPlan& p : puntos) {
            alto = alto || mundo.DarMapa().DarAlturaSuelo(P(p.x, p.z)) > 1.5f;
        }
        EXPECT_EQ(alto, caso.alto) << caso.flags;
    }
}

// A troop alone sent onto a troop standing there: its own side's or an ally's sends it to the
// first free spiral point it can reach; an enemy's does not count.
TEST_F(PlanificadorGruposTest, ALoneTroopAvoidsAFriendlyTroopOnTheDestinationButNotAnEnemy) {
    MapaAbierto(40);
    CTropa* tropa = NuevaTropa(propia, "LANCEROS", P(10, 20));
    const TDestinoPlan destino{20.5f, 20.5f, -1};
    const TVector2D espiral = planificador.DarPuntoEspiral(P(20.5f, 20.5f), 0);
    struct Caso {
        const char* nombre;
        CCivilizacion* lado;
        bool aparta;
    };
    const Caso casos[] = {
        {"own side", propia, true}, {"ally", aliada, true}, {"enemy", enemiga, false}};
    for (const Caso& caso : casos) {
        CTropa* ocupante = NuevaTropa(caso.lado, "ARQUEROS", P(20.5f, 20.5f));
        TOpcionesPlan opciones;
        std::vector<TPuntoPlan> puntos = Planificar({tropa}, destino, &opciones);
        ASSERT_EQ(puntos.size(), 1u) << caso.nombre;
        TVector2D esperado = caso.aparta ? espiral : P(20.5f, 20.5f);
        EXPECT_EQ(puntos[0].x, esperado.x) << caso.nombre;
        EXPECT_EQ(puntos[0].z, esperado.z) << caso.nombre;
        mundo.DestruirTropa(ocupante);
    }
}

// Points another group has taken hold their ground: no slot stays within the troop's size of
// them, unless the occupancy test is off.
TEST_F(PlanificadorGruposTest, ReservedPointsKeepTheSlotsAway) {
    MapaAbierto(40);
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 21));
    CListaPuntosPlan reservados;
    reservados.Anyadir(TPuntoPlan{20.0f, 20.75f, -1});
    for (int32_t flags : {0, static_cast<int32_t>(OPCION_PLAN_SIN_OCUPACION)}) {
        TOpcionesPlan opciones;
        opciones.flags = OPCION_PLAN_ORIENTACION | flags;
        opciones.reservados = &reservados;
        std::vector<TPuntoPlan> puntos = Planificar({a, b}, TDestinoPlan{20.0f, 20.0f, -1},
                                                    &opciones);
        ASSERT_EQ(puntos.size(), 2u);
        bool cerca = false;
        for (const TPuntoPlan& p : puntos) {
            cerca = cerca || std::hypot(p.x - 20.0f, p.z - 20.75f) <= 1.4f;
        }
        EXPECT_EQ(cerca, flags != 0) << flags;
    }
}

// Without options or with the occupancy test off a lone troop goes to the destination itself.
TEST_F(PlanificadorGruposTest, ALoneTroopWithoutOccupancyTestGoesToTheDestination) {
    MapaAbierto(40);
    CTropa* tropa = NuevaTropa(propia, "LANCEROS", P(10, 20));
    NuevaTropa(propia, "ARQUEROS", P(20.5f, 20.5f));
    TOpcionesPlan sinOcupacion;
    sinOcupacion.flags = OPCION_PLAN_SIN_OCUPACION;
    for (const TOpcionesPlan* opciones : {static_cast<const TOpcionesPlan*>(nullptr),
                                          static_cast<const TOpcionesPlan*>(&sinOcupacion)}) {
        std::vector<TPuntoPlan> puntos = Planificar({tropa}, TDestinoPlan{20.5f, 20.5f, -1},
                                                    opciones);
        ASSERT_EQ(puntos.size(), 1u);
        EXPECT_EQ(puntos[0].x, 20.5f);
        EXPECT_EQ(puntos[0].z, 20.5f);
    }
}

// A row laid across a wall of rock: every slot ends on ground the troop can stand on, on the
// destination's side of the rock.
TEST_F(PlanificadorGruposTest, SlotsOnBlockedGroundAreRepairedOntoReachableGround) {
    Mapa({"..........#.........", "..........#.........", "..........#.........",
          "..........#.........", "..........#.........", "..........#.........",
          "..........#.........", "..........#.........", "..........#.........",
          "..........#.........", "..........#.........", "..........#........."});
    std::vector<CTropa*> tropas = {NuevaTropa(propia, "LANCEROS", P(2, 4)),
                                   NuevaTropa(propia, "LANCEROS", P(2, 5)),
                                   NuevaTropa(propia, "LANCEROS", P(2, 6)),
                                   NuevaTropa(propia, "LANCEROS", P(2, 7))};
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_ORIENTACION;
    opciones.orientacion = 1.5707963f;  // rows across x, through the rock
    std::vector<TPuntoPlan> puntos = Planificar({tropas[0], tropas[1], tropas[2], tropas[3]},
                                                TDestinoPlan{9.5f, 6.5f, -1}, &opciones);
    ASSERT_EQ(puntos.size(), 4u);
    for (const TPuntoPlan& p : puntos) {
        EXPECT_TRUE(mundo.DarMapa().EsPuntoTransitable(P(p.x, p.z), 0, 0, false))
            << p.x << " " << p.z;
        EXPECT_LT(p.x, 10.0f) << "on the destination's side of the rock";
    }
}

// A group sent into a pocket sealed by rock, too small for its rows: no slot lands outside it,
// where nothing from the destination leads.
TEST_F(PlanificadorGruposTest, AGroupSentIntoASealedPocketKeepsEverySlotInside) {
    Mapa({"....................", "....................", "......########......",
          "......#......#......", "......#......#......", "......#......#......",
          "......#......#......", "......########......", "....................",
          "...................."});
    std::vector<CTropa*> t;
    for (int i = 0; i < 6; i++) {
        t.push_back(NuevaTropa(propia, "LANCEROS", P(2.0f + 3.0f * i, 9)));
    }
    std::vector<TPuntoPlan> puntos =
        Planificar({t[0], t[1], t[2], t[3], t[4], t[5]}, TDestinoPlan{10.5f, 5.5f, -1});
    ASSERT_EQ(puntos.size(), t.size());
    for (const TPuntoPlan& p : puntos) {
        EXPECT_TRUE(p.x > 7.0f && p.x < 13.0f && p.z > 3.0f && p.z < 7.0f)
            << p.x << " " << p.z;
    }
}

// A group sent to the corner of the map: slots and spirals are kept inside it.
TEST_F(PlanificadorGruposTest, AGroupSentToTheCornerStaysOnTheMap) {
    MapaAbierto(12);
    std::vector<CTropa*> tropas = {NuevaTropa(propia, "LANCEROS", P(6, 6), 3.0f),
                                   NuevaTropa(propia, "LANCEROS", P(7, 6), 3.0f),
                                   NuevaTropa(propia, "ARQUEROS", P(6, 7), 3.0f),
                                   NuevaTropa(propia, "ARQUEROS", P(7, 7), 3.0f)};
    for (TDestinoPlan destino : {TDestinoPlan{0.2f, 0.2f, -1}, TDestinoPlan{11.9f, 11.9f, -1}}) {
        std::vector<TPuntoPlan> puntos =
            Planificar({tropas[0], tropas[1], tropas[2], tropas[3]}, destino);
        ASSERT_EQ(puntos.size(), 4u);
        for (const TPuntoPlan& p : puntos) {
            EXPECT_TRUE(p.x >= 0.0f && p.x <= 12.0f && p.z >= 0.0f && p.z <= 12.0f)
                << p.x << " " << p.z;
        }
    }
}

TEST_F(PlanificadorGruposTest, TheGroupHeadingPointsFromTheTroopsToTheDestination) {
    MapaAbierto(40);
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 10));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 12));
    Planificar({a, b}, TDestinoPlan{10.0f, 31.0f, -1});
    EXPECT_NEAR(rumbo, std::atan2(20.0f, 0.0f), 1e-5f);
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_ORIENTACION;
    opciones.orientacion = 2.0f;
    Planificar({a, b}, TDestinoPlan{10.0f, 31.0f, -1}, &opciones);
    EXPECT_EQ(rumbo, 2.0f);
}

TEST_F(PlanificadorGruposTest, ATroopOfTheCentreKindTakesTheSlotNearestTheDestination) {
    MapaAbierto(40);
    TDefUnidad* centro = NuevoTipo("CENTURIONES", "INFANTERIA_PESADA");
    centro->flags2 |= FLAG_CENTRAR_EN_DISTRIBUCION;
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 16));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 18));
    CTropa* c = NuevaTropa(propia, "CENTURIONES", P(10, 22));
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_ORIENTACION;
    std::vector<TPuntoPlan> puntos = Planificar({a, b, c}, TDestinoPlan{20.0f, 20.0f, -1},
                                                &opciones);
    ASSERT_EQ(puntos.size(), 3u);
    EXPECT_NEAR(puntos[2].x, 20.0f, 1e-4f);
    EXPECT_NEAR(puntos[2].z, 20.0f, 1e-4f);
}

// A pair names a troop, or a soldier whose troop is meant; anything else, or a handle that no
// longer resolves, names no troop and is skipped.
TEST_F(PlanificadorGruposTest, PairsResolveToTroopsOrToTheTroopOfASoldier) {
    MapaAbierto(20);
    CTropa* tropa = NuevaTropa(enemiga, "LANCEROS", P(5, 5));
    AnyadirSoldados(tropa, 1);
    const int32_t soldado = tropa->DarUnidades().DarCabeza()->elemento->DarHandle();
    CTropa* otra = NuevaTropa(propia, "LANCEROS", P(8, 5));
    const int32_t perdido = otra->DarHandle();
    mundo.DestruirTropa(otra);
    struct Caso {
        TMiembroGrupo miembro;
        CTropa* tropa;
    };
    const Caso casos[] = {{{tropa->DarHandle(), MIEMBRO_TROPA}, tropa},
                          {{soldado, MIEMBRO_UNIDAD}, tropa},
                          {{soldado, MIEMBRO_TROPA}, nullptr},
                          {{tropa->DarHandle(), MIEMBRO_UNIDAD}, nullptr},
                          {{tropa->DarHandle(), 5}, nullptr},
                          {{perdido, MIEMBRO_TROPA}, nullptr}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(planificador.DarTropaMiembro(caso.miembro), caso.tropa)
            << caso.miembro.handle << " " << caso.miembro.tipo;
    }
    CListaMiembros miembros;
    miembros.Anyadir(TMiembroGrupo{perdido, MIEMBRO_TROPA});
    EXPECT_EQ(planificador.DarCivilizacionGrupo(&miembros), -1);
    miembros.Anyadir(TMiembroGrupo{soldado, MIEMBRO_UNIDAD});
    EXPECT_EQ(planificador.DarCivilizacionGrupo(&miembros), enemiga->DarJugador());
}

}  // namespace
