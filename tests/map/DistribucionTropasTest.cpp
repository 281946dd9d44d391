// The orders built on the plan: distribution to a destination, the facing order with its
// clusters, and the free points for a single troop. The orders are read back from each troop's
// order controller.
#include "map/PlanificadorGrupos.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "movement/MovimientoTropa.h"
#include "tests/map/PlanificadorPrueba.h"

namespace {

constexpr uint32_t kFueraDeGrupo = 0x1000;

class DistribucionTropasTest : public PlanificadorPrueba {
protected:
    void SetUp() override {
        PlanificadorPrueba::SetUp();
        NuevoTipo("LANCEROS", "INFANTERIA_LIGERA");
        MapaAbierto(60);
    }
    bool Distribuir(std::initializer_list<CTropa*> tropas, TDestinoPlan destino, uint32_t modo,
                    const TOpcionesPlan* opciones) {
        CListaMiembros miembros;
        Miembros(tropas, &miembros);
        planificador.PonerListaLlamador(&miembros);
        return planificador.DistribuirTropas(destino, modo, opciones);
    }
    void Orientar(std::initializer_list<CTropa*> tropas, TVector2D punto) {
        CListaMiembros miembros;
        Miembros(tropas, &miembros);
        planificador.PonerListaLlamador(&miembros);
        planificador.DistribuirOrientar(punto);
    }
    static bool EsCompanyera(const CTropa* tropa, const CTropa* otra) {
        const CVectorDinamico<TAcompanyante>& lista = tropa->DarControl().DarAcompanyantes();
        for (int i = 0; i < lista.DarNumElementos(); i++) {
            if (lista[i].id == otra->DarHandle()) {
                return true;
            }
        }
        return false;
    }
};

// Troops already on their points only turn, and are tied as companions; with mode bit 0x1 each
// is still moved, and none is tied.
TEST_F(DistribucionTropasTest, TroopsOnTheirPointsOnlyTurnUnlessTheModeMovesThem) {
    struct Caso {
        uint32_t modo;
        int32_t codigo;
        bool companyeras;
        bool movida;
    };
    const Caso casos[] = {{0, OT_ORIENTAR, true, false}, {1, OT_MOVER, false, true}};
    for (const Caso& caso : casos) {
        CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 19));
        CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 21));
        TOpcionesPlan opciones;
        opciones.flags = OPCION_PLAN_ORIENTACION;
        const TDestinoPlan destino{20.0f, 20.0f, -1};
        std::vector<TPuntoPlan> puntos = Planificar({a, b}, destino, &opciones);
        ASSERT_EQ(puntos.size(), 2u);
        Colocar(a, P(puntos[0].x, puntos[0].z));
        Colocar(b, P(puntos[1].x, puntos[1].z));
        EXPECT_EQ(Distribuir({a, b}, destino, caso.modo, &opciones), caso.movida) << caso.modo;
        EXPECT_EQ(Orden(a).codigo, caso.codigo) << caso.modo;
        EXPECT_EQ(Orden(b).codigo, caso.codigo) << caso.modo;
        EXPECT_EQ(EsCompanyera(a, b), caso.companyeras) << caso.modo;
        EXPECT_EQ(EsCompanyera(b, a), caso.companyeras) << caso.modo;
        mundo.DestruirTropa(a);
        mundo.DestruirTropa(b);
    }
}

// Each troop of a group moves to its point, takes the group's heading at the end, and stops
// guarding another troop.
TEST_F(DistribucionTropasTest, EachTroopMovesToItsPointAndTakesTheGroupHeadingAtTheEnd) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 21));
    ASSERT_NE(a->DarComportamiento(), nullptr);
    a->DarComportamiento()->PonerFlags(0x41);
    const TDestinoPlan destino{30.0f, 20.0f, -1};
    std::vector<TPuntoPlan> puntos = Planificar({a, b}, destino);
    EXPECT_TRUE(Distribuir({a, b}, destino, 0, nullptr));
    for (size_t i = 0; i < 2; i++) {
        const CTropa* tropa = i == 0 ? a : b;
        EXPECT_EQ(Orden(tropa).codigo, OT_MOVER);
        EXPECT_EQ(Orden(tropa).x, puntos[i].x);
        EXPECT_EQ(Orden(tropa).z, puntos[i].z);
        EXPECT_EQ(tropa->DarMovimiento()->DarOrientacionFinal(), planificador.DarRumbo());
    }
    EXPECT_EQ(a->DarComportamiento()->DarFlags(), 0x1u);
}

// A facing order: troops roughly facing the point re-form in rows around their centre; troops
// facing elsewhere only turn in place. Headings compare without wrap-around, so -3.1 is not
// within 0.5 of 3.1.
TEST_F(DistribucionTropasTest, AFacingOrderReformsTroopsFacingThePointAndTurnsTheOthers) {
    struct Caso {
        const char* nombre;
        float angulo;
        float haciaPunto;  // heading from the troops' centre to the point
        int32_t codigo;
    };
    const Caso casos[] = {{"already facing", 0.2f, 0.0f, OT_MOVER},
                          {"facing away", 3.0f, 0.0f, OT_ORIENTAR},
                          {"across the wrap", -3.1f, 3.1f, OT_ORIENTAR}};
    for (const Caso& caso : casos) {
        CTropa* a = NuevaTropa(propia, "LANCEROS", P(30, 29), 1.0f, caso.angulo);
        CTropa* b = NuevaTropa(propia, "LANCEROS", P(30, 31), 1.0f, caso.angulo);
        Orientar({a, b}, P(30.0f + 10.0f * std::cos(caso.haciaPunto),
                           30.0f + 10.0f * std::sin(caso.haciaPunto)));
        for (const CTropa* tropa : {a, b}) {
            EXPECT_EQ(Orden(tropa).codigo, caso.codigo) << caso.nombre;
            if (caso.codigo == OT_ORIENTAR) {
                EXPECT_NEAR(Orden(tropa).extra, caso.haciaPunto, 1e-4f) << caso.nombre;
            } else {
                EXPECT_LT(std::fabs(Orden(tropa).z - 30.0f), 1.0f) << caso.nombre;
            }
        }
        mundo.DestruirTropa(a);
        mundo.DestruirTropa(b);
    }
}

TEST_F(DistribucionTropasTest, TroopsCloserThanTenFormOneClusterThroughTheirNeighbours) {
    struct Caso {
        std::vector<float> xs;
        std::vector<int> tamanyos;
    };
    const Caso casos[] = {
        {{10, 19, 28}, {3}}, {{10, 30, 19}, {2, 1}}, {{10, 20}, {1, 1}}, {{}, {0}}};
    for (const Caso& caso : casos) {
        CListaMiembros miembros;
        std::vector<CTropa*> tropas;
        for (float x : caso.xs) {
            tropas.push_back(NuevaTropa(propia, "LANCEROS", P(x, 40)));
            miembros.Anyadir(TMiembroGrupo{tropas.back()->DarHandle(), MIEMBRO_TROPA});
        }
        CLista<CListaMiembros*> grupos;
        ASSERT_TRUE(planificador.AgruparTropas(&miembros, &grupos));
        std::vector<int> tamanyos;
        for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            tamanyos.push_back(nodo->elemento->DarNumElementos());
            delete nodo->elemento;
        }
        EXPECT_EQ(tamanyos, caso.tamanyos) << caso.xs.size();
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
    }
}

// A troop that died after the order was given is left out wherever it stands in the list,
// including after a live troop, where it would be measured against the cluster.
TEST_F(DistribucionTropasTest, ATroopThatDiedSinceTheOrderIsLeftOutOfTheClusters) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 40));
    CTropa* muerta = NuevaTropa(propia, "LANCEROS", P(12, 40));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(14, 40));
    CListaMiembros miembros;
    Miembros({a, muerta, b}, &miembros);
    mundo.DestruirTropa(muerta);
    CLista<CListaMiembros*> grupos;
    ASSERT_TRUE(planificador.AgruparTropas(&miembros, &grupos));
    ASSERT_EQ(grupos.DarNumElementos(), 1);
    EXPECT_EQ(grupos.DarCabeza()->elemento->DarNumElementos(), 2);
    delete grupos.DarCabeza()->elemento;
    planificador.PonerListaLlamador(&miembros);
    planificador.DistribuirOrientar(P(10, 59));
    EXPECT_EQ(Orden(a).codigo, OT_ORIENTAR);
    EXPECT_EQ(Orden(b).codigo, OT_ORIENTAR);
}

// Two pairs 20 apart, all facing the point: each pair re-forms around its own centre.
TEST_F(DistribucionTropasTest, ClustersFarApartReformSeparately) {
    CTropa* oeste1 = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* oeste2 = NuevaTropa(propia, "LANCEROS", P(10, 21));
    CTropa* este1 = NuevaTropa(propia, "LANCEROS", P(30, 19));
    CTropa* este2 = NuevaTropa(propia, "LANCEROS", P(30, 21));
    Orientar({oeste1, este1, oeste2, este2}, P(59, 20));
    for (const CTropa* tropa : {oeste1, oeste2}) {
        EXPECT_EQ(Orden(tropa).codigo, OT_MOVER);
        EXPECT_LT(std::fabs(Orden(tropa).x - 10.0f), 1.5f);
    }
    for (const CTropa* tropa : {este1, este2}) {
        EXPECT_EQ(Orden(tropa).codigo, OT_MOVER);
        EXPECT_LT(std::fabs(Orden(tropa).x - 30.0f), 1.5f);
    }
}

// A destination on rock: nobody moves, the group turns towards it.
TEST_F(DistribucionTropasTest, AnInvalidDestinationTurnsTheGroupTowardsIt) {
    Mapa({"..........", "..........", "......#...", "..........", ".........."});
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(2, 1));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(2, 3));
    EXPECT_FALSE(Distribuir({a, b}, TDestinoPlan{6.5f, 2.5f, -1}, 0, nullptr));
    for (const CTropa* tropa : {a, b}) {
        EXPECT_EQ(Orden(tropa).codigo, OT_ORIENTAR);
        EXPECT_NEAR(Orden(tropa).extra, std::atan2(0.5f, 4.5f), 1e-5f);
    }
}

TEST_F(DistribucionTropasTest, ATroopKeptOutOfGroupMovesIsLeftOut) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 17));
    CTropa* fuera = NuevaTropa(propia, "LANCEROS", P(10, 20));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 23));
    fuera->PonerFlags(fuera->DarFlags() | kFueraDeGrupo);
    EXPECT_TRUE(Distribuir({a, fuera, b}, TDestinoPlan{30.0f, 20.0f, -1}, 0, nullptr));
    EXPECT_EQ(fuera->DarControl().DarNumOrdenes(), 0);
    EXPECT_EQ(Orden(a).codigo, OT_MOVER);
    EXPECT_EQ(Orden(b).codigo, OT_MOVER);
    EXPECT_FALSE(EsCompanyera(a, fuera));
    EXPECT_TRUE(EsCompanyera(a, b));
}

// A point no map can hold (not a number, infinite, or far past any map) is refused at every entry
// of the planner: no plan, no move and no turn towards it.
TEST_F(DistribucionTropasTest, APointOffAnyMapIsRefusedAtEveryEntry) {
    const float infinito = std::numeric_limits<float>::infinity();
    const float puntos[][2] = {{std::nanf(""), 20.0f}, {20.0f, std::nanf("")},
                               {infinito, 20.0f},      {20.0f, -infinito},
                               {1e30f, 20.0f},         {20.0f, -1e30f}};
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 19));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(10, 21));
    for (const auto& punto : puntos) {
        SCOPED_TRACE(testing::Message() << punto[0] << ", " << punto[1]);
        const TDestinoPlan destino{punto[0], punto[1], -1};
        EXPECT_TRUE(Planificar({a, b}, destino).empty());
        EXPECT_FALSE(Distribuir({a, b}, destino, 0, nullptr));
        Orientar({a, b}, P(punto[0], punto[1]));
        EXPECT_EQ(a->DarControl().DarNumOrdenes(), 0);
        EXPECT_EQ(b->DarControl().DarNumOrdenes(), 0);
    }
}

// A destination a friendly troop stands on gives way to the first free spiral point around it.
TEST_F(DistribucionTropasTest, ADestinationHeldByAFriendlyTroopMovesToAFreeSpiralPoint) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 17));
    NuevaTropa(aliada, "LANCEROS", P(30.5f, 20.5f));
    EXPECT_TRUE(Distribuir({a}, TDestinoPlan{30.5f, 20.5f, -1}, 0, nullptr));
    const TVector2D espiral = planificador.DarPuntoEspiral(P(30.5f, 20.5f), 0);
    EXPECT_EQ(Orden(a).codigo, OT_MOVER);
    EXPECT_EQ(Orden(a).x, espiral.x);
    EXPECT_EQ(Orden(a).z, espiral.z);
}

TEST_F(DistribucionTropasTest, TheControllerMoveOptionUsesTheControllersOwnMove) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10, 17));
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_ORDEN_CONTROL;
    EXPECT_FALSE(Distribuir({a}, TDestinoPlan{30.0f, 20.0f, -1}, 0, &opciones));
    EXPECT_EQ(Orden(a).codigo, OT_MOVER);
    EXPECT_EQ(Orden(a).x, 30.0f);
    EXPECT_EQ(Orden(a).z, 20.0f);
}

TEST_F(DistribucionTropasTest, AFreeSpiralPointSkipsPointsWhereATroopStands) {
    const TVector2D centro = P(20, 20);
    const TVector2D primero = planificador.DarPuntoEspiral(centro, 0);
    NuevaTropa(propia, "LANCEROS", primero);
    NuevaTropa(propia, "LANCEROS", P(5, 5));
    CLista<int32_t> vacia;
    CLista<int32_t> todas;
    for (CIteradorLista<CTropa*> it(&propia->DarTropas()); !it.Terminado(); it.Siguiente()) {
        todas.Anyadir(it.DarElemento()->DarHandle());
    }
    struct Caso {
        const CLista<int32_t>* handles;
        int n;
        bool hallado;
        TVector2D punto;
    };
    const Caso casos[] = {{&vacia, 3, true, primero},
                          {&todas, 3, true, planificador.DarPuntoEspiral(centro, 1)},
                          {&todas, 1, false, centro}};
    for (const Caso& caso : casos) {
        TVector2D punto = centro;
        EXPECT_EQ(planificador.DarPuntoEspiralLibre(&punto, caso.handles, caso.n), caso.hallado);
        EXPECT_EQ(punto.x, caso.punto.x);
        EXPECT_EQ(punto.z, caso.punto.z);
    }
}

// A free point near a troop keeps clear of its own side's troops and of where they are heading;
// enemies do not count.
TEST_F(DistribucionTropasTest, AFreePointNearATroopKeepsClearOfItsSide) {
    CTropa* tropa = NuevaTropa(propia, "LANCEROS", P(20, 20));
    EXPECT_EQ(planificador.DarPuntoLibreCercano(tropa).x, 20.0f);
    CTropa* enemigo = NuevaTropa(enemiga, "LANCEROS", P(20, 20));
    EXPECT_EQ(planificador.DarPuntoLibreCercano(tropa).x, 20.0f);
    mundo.DestruirTropa(enemigo);
    NuevaTropa(propia, "LANCEROS", P(20, 20));
    const TVector2D libre = planificador.DarPuntoLibreCercano(tropa);
    EXPECT_NEAR(libre.x, 20.0f + 1.38f * std::cos(4.0f), 1e-5f);
    EXPECT_NEAR(libre.z, 20.0f + 1.38f * std::sin(4.0f), 1e-5f);
}

}  // namespace
