// The troop movement's legs into and out of a fortress: through a gate, a ladder or a member
// structure in, and out down a way from the walls or across the ground past a member structure.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/AccesoMuralla.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "tests/movement/MurallaPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "troops/Civilizacion.h"

namespace {

constexpr float kCerca = 1e-4f;

// A fortress whose north wall runs along z = 10.5: plain section W (x 2 to 14), gate section G
// (14 to 16) and plain section E (16 to 30), joined end to end. Its inside is every cell south of
// the wall. G's way through leads down to (15, 8) outside; stairs lead from E at x = 24 down to
// (24, 12.5) inside. The gate itself, a ladder up W at x = 5 and a member structure are put in
// by the tests that use them.
class MovimientoTropaFortalezaTest : public CTropaMovimientoPrueba {
protected:
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        CMapaLogico& mapa = mundo.DarMapa();
        for (int z = 11; z < 30; z++) {
            for (int x = 2; x < 30; x++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, P(2, 10), P(30, 30));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        w = prueba::SeccionMuralla(fortaleza, &mapa, 1, 2, 10, 14, 11);
        g = prueba::SeccionMuralla(fortaleza, &mapa, 2, 14, 10, 16, 11, MURALLA_PUERTA);
        e = prueba::SeccionMuralla(fortaleza, &mapa, 3, 16, 10, 30, 11);
        uw = prueba::UnionMuralla(w, P(2, 10.5f), P(14, 10.5f));
        ug = prueba::UnionMuralla(g, P(14, 10.5f), P(16, 10.5f));
        ue = prueba::UnionMuralla(e, P(16, 10.5f), P(30, 10.5f));
        prueba::JuntarUniones(uw, false, ug, true);
        prueba::JuntarUniones(ug, false, ue, true);
        pasoPuerta = prueba::AccesoMuralla(g, P(15, 10.5f), P(15, 8));
        escalera = prueba::AccesoMuralla(e, P(24, 10.5f), P(24, 12.5f));
        ASSERT_EQ(fortaleza->AnyadirSalida(escalera), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }

    void PonerPuerta() {
        puerta.PonerPosicion3D(CrearVector3(15.0f, 0.0f, 10.5f));
        puerta.PonerVida(100);
        ASSERT_EQ(fortaleza->AnyadirPuerta(&puerta), 0);
    }
    void PonerEscala() {
        auto* escala = new CEscala;
        escala->acceso = prueba::AccesoMuralla(w, P(5, 10.5f), P(5, 8), ACCESO_ESCALA);
        ASSERT_EQ(fortaleza->AnyadirEscala(escala), 0);
    }
    // A member structure at the point, seen by player 0 when asked.
    void PonerTejado(const TVector2D& punto, bool vista) {
        tejado.PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        if (vista) {
            tejado.PonerVista(0, kEstructuraVista, 100);
        }
        ASSERT_EQ(fortaleza->AnyadirTejado(&tejado), 0);
    }

    // The ground path's sections run on from the point, one after the other, to the end point.
    static void EsperarCamino(const std::vector<const TTramoRuta*>& tramos, size_t numero,
                              const TVector2D& desde, const TVector2D& hasta) {
        ASSERT_GE(tramos.size(), numero);
        ASSERT_GT(numero, 0u);
        TVector2D punto = desde;
        for (size_t i = 0; i < numero; i++) {
            const TTramoRuta& tramo = *tramos[i];
            EXPECT_TRUE(tramo.nTipo == TRAMO_RECTO || tramo.nTipo == TRAMO_GIRO) << i;
            EXPECT_NEAR(tramo.vInicio.x, punto.x, kCerca) << i;
            EXPECT_NEAR(tramo.vInicio.z, punto.z, kCerca) << i;
            punto = tramo.vFin;
        }
        EXPECT_NEAR(punto.x, hasta.x, kCerca);
        EXPECT_NEAR(punto.z, hasta.z, kCerca);
    }
    static void EsperarPaso(const TTramoRuta& paso, const TVector2D& inicio, const TVector2D& fin,
                            const CMuralla* muralla, int32_t accion, uint8_t cerrado) {
        EXPECT_EQ(paso.nTipo, TRAMO_PASO);
        EXPECT_NEAR(paso.vInicio.x, inicio.x, kCerca);
        EXPECT_NEAR(paso.vInicio.z, inicio.z, kCerca);
        EXPECT_NEAR(paso.vFin.x, fin.x, kCerca);
        EXPECT_NEAR(paso.vFin.z, fin.z, kCerca);
        EXPECT_EQ(paso.pMuralla, muralla);
        EXPECT_EQ(paso.nAccion, accion);
        EXPECT_EQ(paso.bTramoCerrado, cerrado);
    }
    // A section along a joint of the walls.
    static void EsperarUnion(const TTramoRuta& tramo, const CSegmentoMuralla* union_,
                             const TVector2D& inicio, const TVector2D& fin) {
        EXPECT_EQ(tramo.nTipo, TRAMO_RECTO);
        EXPECT_EQ(tramo.pUnion, union_);
        EXPECT_EQ(tramo.pMuralla, union_->muralla);
        EXPECT_NEAR(tramo.vInicio.x, inicio.x, kCerca);
        EXPECT_NEAR(tramo.vFin.x, fin.x, kCerca);
        EXPECT_NEAR(tramo.vFin.z, fin.z, kCerca);
    }

    CFortaleza* fortaleza = nullptr;
    CMuralla *w = nullptr, *g = nullptr, *e = nullptr;
    CSegmentoMuralla *uw = nullptr, *ug = nullptr, *ue = nullptr;
    TAccesoMuralla* pasoPuerta = nullptr;
    TAccesoMuralla* escalera = nullptr;
    CPuerta puerta;
    CEstructura tejado;
    CCivilizacion civilizacion;
};

// A troop with the wall formation enters from outside towards (x, 20) inside.
struct TCasoEntrada {
    const char* que;
    float x;
    bool conEscala;
    bool conTejado;
    TVector2D posicionTejado;
    int32_t accion;  // the passage's; -1: no passage, the path runs to the goal
    TVector2D finPaso;
};

void PrintTo(const TCasoEntrada& caso, std::ostream* salida) { *salida << caso.que; }

const TCasoEntrada kCasosEntrada[] = {
    {"through the gate: a passage standing at its foot", 15.0f, false, false, {}, 0, {15, 8}},
    {"a nearer ladder: up to a unit behind its top", 5.0f, true, false, {}, ACCESO_ESCALA,
     {5, 11.5f}},
    {"a nearer member structure: the path runs to the goal", 22.0f, false, true, {22, 11}, -1,
     {}},
    {"a nearer gate than the member structure", 15.0f, false, true, {8, 20}, 0, {15, 8}},
};

class EntradaFortalezaTest : public MovimientoTropaFortalezaTest,
                             public ::testing::WithParamInterface<TCasoEntrada> {};

TEST_P(EntradaFortalezaTest, TheNearerOfAWayInAndAMemberStructureIsTaken) {
    const TCasoEntrada& caso = GetParam();
    PonerPuerta();
    if (caso.conEscala) {
        PonerEscala();
    }
    if (caso.conTejado) {
        PonerTejado(caso.posicionTejado, true);
    }
    const TVector2D desde = P(caso.x, 2);
    const TVector2D meta = P(caso.x, 20);
    CMovimientoTropa* movimiento = TropaMuralla(desde.x, desde.z, nullptr)->DarMovimiento();
    // An approach order still walks to the very foot of the way in.
    movimiento->PonerFlags(FLAG_MOVIMIENTO_APROXIMACION);
    const auto nodos = Ruta(movimiento, {{desde, nullptr}, {meta, nullptr}});
    ASSERT_TRUE(movimiento->TramoEntrarFortaleza(nodos[0], nodos[1])) << caso.que;
    EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_TRAMO_ENCONTRADO, 0u) << caso.que;
    EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_APROXIMACION, 0u) << caso.que;
    const auto tramos = Entre(nodos[0], nodos[1]);
    if (caso.accion == -1) {
        EsperarCamino(tramos, tramos.size(), desde, meta);
        return;
    }
    ASSERT_FALSE(tramos.empty()) << caso.que;
    const TVector2D pie = P(caso.x, 8);
    EsperarCamino(tramos, tramos.size() - 1, desde, pie);
    const TTramoRuta& paso = *tramos.back();
    EsperarPaso(paso, pie, caso.finPaso, caso.accion == 0 ? g : w, caso.accion, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, EntradaFortalezaTest, ::testing::ValuesIn(kCasosEntrada),
                         [](const ::testing::TestParamInfo<TCasoEntrada>& info) {
                             return "Caso" + std::to_string(info.index);
                         });

TEST_F(MovimientoTropaFortalezaTest, AMemberStructureLeadsOntoTheWallsUpTheNearestStairs) {
    PonerTejado(P(8, 20), true);
    CMovimientoTropa* movimiento = TropaMuralla(24, 2, nullptr)->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(24, 2), nullptr}, {P(24, 10.5f), e}});
    ASSERT_TRUE(movimiento->TramoEntrarFortaleza(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_GE(tramos.size(), 2u);
    EsperarCamino(tramos, tramos.size() - 1, P(24, 2), P(24, 12.5f));
    EsperarPaso(*tramos.back(), P(24, 12.5f), P(24, 10.5f), e, 0, 0);
}

TEST_F(MovimientoTropaFortalezaTest, WithoutAWallFormationOnlyASeenMemberStructureLeadsIn) {
    PonerPuerta();
    CMovimientoTropa* movimiento = Tropa(15, 2)->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(15, 2), nullptr}, {P(15, 20), nullptr}});
    EXPECT_FALSE(movimiento->TramoEntrarFortaleza(nodos[0], nodos[1])) << "a gate alone";
    // A troop of no side knows only what some player has seen.
    PonerTejado(P(8, 20), false);
    EXPECT_FALSE(movimiento->TramoEntrarFortaleza(nodos[0], nodos[1])) << "an unseen structure";
    EXPECT_TRUE(Entre(nodos[0], nodos[1]).empty());
    tejado.PonerVista(3, kEstructuraVista, 100);
    EXPECT_TRUE(movimiento->TramoEntrarFortaleza(nodos[0], nodos[1]));
    EsperarCamino(Entre(nodos[0], nodos[1]), Entre(nodos[0], nodos[1]).size(), P(15, 2),
                  P(15, 20));
}

TEST_F(MovimientoTropaFortalezaTest, ThroughTheGateATroopStandsOnItTakingInItsKindThere) {
    // One of its kind already on the gate, then one that cannot join it.
    for (const char* otroTipo : {"SOLDADO", "CARRO"}) {
        SCOPED_TRACE(otroTipo);
        CTropa* otra = Tropa(15, 10.5f, 0.0f, otroTipo);
        otra->DarMovimiento()->PonerMuralla(g);
        otra->PonerCivilizacion(&civilizacion);
        for (int i = 0; i < 3; i++) {
            Soldado(otra);
        }
        CTropa* tropa = TropaMuralla(15, 8, nullptr);
        tropa->PonerCivilizacion(&civilizacion);
        for (int i = 0; i < 2; i++) {
            Soldado(tropa);
        }
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        Ruta(movimiento, {{P(15, 8), nullptr}});
        TNodoTramo* paso = Anyadir(movimiento, TRAMO_PASO, P(15, 8), P(15, 8));
        paso->elemento->pMuralla = g;
        paso->elemento->nAccion = 0;
        movimiento->PonerTramoActual(paso);
        EXPECT_TRUE(movimiento->PasarPaso());
        const bool sube = otroTipo[0] == 'S';
        EXPECT_EQ(movimiento->DarMuralla(), sube ? g : nullptr);
        // On the gate the troop stands at the section's centre.
        EXPECT_NEAR(tropa->DarPosicion2D().z, sube ? 10.5f : 8.0f, kCerca);
        EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), sube ? 5 : 2);
        EXPECT_EQ(otra->DarUnidades().DarNumElementos(), sube ? 0 : 3);
        otra->DarMovimiento()->PonerMuralla(nullptr);
        tropa->DarMovimiento()->PonerMuralla(nullptr);
    }
}

TEST_F(MovimientoTropaFortalezaTest, FromTheWallsATroopWalksToTheGateAndGoesDownThrough) {
    PonerPuerta();
    CMovimientoTropa* movimiento = TropaMuralla(8, 10.5f, w)->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(8, 10.5f), w}, {P(8, 2), nullptr}});
    ASSERT_TRUE(movimiento->TramoSalirFortaleza(nodos[0], nodos[1]));
    EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_TRAMO_ENCONTRADO, 0u);
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 2u);
    // On to the gate section; a gate section ends the walk along the walls.
    EsperarUnion(*tramos[0], uw, P(2, 10.5f), P(14, 10.5f));
    // The way down leaves the wall.
    EsperarPaso(*tramos[1], P(15, 10.5f), P(15, 8), nullptr, 0, 1);
}

TEST_F(MovimientoTropaFortalezaTest, FromTheWallsWithoutAWayOutATroopGoesDownTheStairsInside) {
    CMovimientoTropa* movimiento = TropaMuralla(8, 10.5f, w)->DarMovimiento();
    const auto nodos = Ruta(movimiento, {{P(8, 10.5f), w}, {P(8, 2), nullptr}});
    ASSERT_TRUE(movimiento->TramoSalirFortaleza(nodos[0], nodos[1]));
    const auto tramos = Entre(nodos[0], nodos[1]);
    ASSERT_EQ(tramos.size(), 4u);
    EsperarUnion(*tramos[0], uw, P(2, 10.5f), P(14, 10.5f));
    EsperarUnion(*tramos[1], ug, P(14, 10.5f), P(16, 10.5f));
    EsperarUnion(*tramos[2], ue, P(16, 10.5f), P(24, 10.5f));
    EsperarPaso(*tramos[3], P(24, 10.5f), P(24, 12.5f), nullptr, 0, 1);
}

TEST_F(MovimientoTropaFortalezaTest, OnTheGroundATroopLeavesOnlyPastAMemberStructure) {
    PonerPuerta();
    CMovimientoTropa* movimiento = Tropa(8, 20)->DarMovimiento();
    auto nodos = Ruta(movimiento, {{P(8, 20), nullptr}, {P(8, 2), nullptr}});
    nodos[1]->elemento->bTramoCerrado = 1;
    EXPECT_FALSE(movimiento->TramoSalirFortaleza(nodos[0], nodos[1])) << "no member structure";
    EXPECT_TRUE(Entre(nodos[0], nodos[1]).empty());

    PonerTejado(P(27, 27), false);
    ASSERT_TRUE(movimiento->TramoSalirFortaleza(nodos[0], nodos[1]));
    EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_TRAMO_ENCONTRADO, 0u);
    EXPECT_EQ(nodos[1]->elemento->bTramoCerrado, 0) << "the path reaches the goal";
    const auto tramos = Entre(nodos[0], nodos[1]);
    EsperarCamino(tramos, tramos.size(), P(8, 20), P(8, 2));
}

}  // namespace
