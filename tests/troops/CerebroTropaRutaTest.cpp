// A troop of the battle fixture walking mission routes through the whole world step: the nodes
// it queues, the order it walks them in by the route's mode, waits at nodes, the pause after a
// player's move, stopping and resuming, the distance limit, one-node routes, and the patrol
// banners a loaded brain plants again.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "ai/analysis/OrdenesIA.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesFijadas.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"
#include "world/ContextoSerializacion.h"

namespace {

constexpr float kZ = 20.0f;
// Far more world ticks than any walk here takes.
constexpr int kTicksMaximos = 3000;

enum : int32_t { ESPERA_NODO = 3, MARCHA = 4, TERMINADA = 6, INTERRUMPIDA = 2 };

class CerebroTropaRutaTest : public BatallaPrueba {
protected:
    CerebroTropaRutaTest() : BatallaPrueba(57) {}
    void SetUp() override {
        ASSERT_TRUE(definiciones.Listas());
        BatallaPrueba::SetUp();
        roma = Civilizacion("Roma", "Batalla", 0);
        tropa = Tropa(roma, "BATALLA_A", "BATALLA_A", 5.0f, 4, false);
        ASSERT_NE(tropa, nullptr);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        cerebro = tropa->DarCerebro();
    }
    void TearDown() override {
        BatallaPrueba::TearDown();
        std::remove(fichero.c_str());
    }
    // A route of the mode in the world's bank through nodes along z = 20 at these x, with the
    // waits given (none when shorter).
    CRuta* Ruta(int32_t modo, const std::vector<float>& xs, const std::vector<int32_t>& esperas = {}) {
        CRuta* ruta = mundo.DarRegistroRutas()->NuevaRuta();
        EXPECT_NE(ruta, nullptr);
        ruta->PonerId(++ultimoId);
        ruta->PonerModo(modo);
        EXPECT_EQ(ruta->PonerNombre(modo == RUTA_NORMAL ? "IDA" : "VUELTAS"), 0);
        for (size_t i = 0; i < xs.size(); i++) {
            TNodoRuta nodo;
            nodo.id = static_cast<int32_t>(i);
            nodo.tipo = 1;
            nodo.indice = static_cast<int32_t>(i);
            nodo.punto = CrearVector2D(xs[i], kZ);
            nodo.espera = i < esperas.size() ? esperas[i] : 0;
            EXPECT_EQ(ruta->AnyadirNodo(nodo), 0);
        }
        ruta->PonerNumNodos(static_cast<int32_t>(xs.size()));
        // As the mission's bank does once read: the lookups walk the routes it counted.
        mundo.DarRegistroRutas()->PonerNumRutasLeidas(mundo.DarRegistroRutas()->DarNumRutas());
        return ruta;
    }
    int Seguir(CRuta* ruta) {
        return cerebro->SeguirRuta(ruta, 1, -1.0f, nullptr, nullptr, nullptr, 0, nullptr);
    }
    // World steps until the condition holds; whether it did.
    template <class F>
    bool PasarHasta(F condicion) {
        for (int i = 0; i < kTicksMaximos; i++) {
            if (condicion()) {
                return true;
            }
            mundo.Actualizar();
        }
        return condicion();
    }
    bool Pendiente(float x) const {
        return tropa->DarMovimiento()->HayParadaEn(CrearVector2D(x, kZ));
    }
    // The x of the movement's pending points, leaving out the one where the troop stands.
    std::vector<float> Pendientes() const {
        const CMovimientoTropa* movimiento = tropa->DarMovimiento();
        std::vector<float> xs;
        for (int i = 0; i < movimiento->ContarTramosPendientes(); i++) {
            const TVector2D p = movimiento->DarPuntoParada(i);
            if (p.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado() > 0.01f) {
                xs.push_back(p.x);
            }
        }
        return xs;
    }
    // The walk ends with the troop at the point; the world steps until its brain, once the
    // troop is quiet, gives its next orders or ends the route.
    void Llegar(float x) {
        (void)tropa->DarControl().Parar();
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, kZ));
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        ASSERT_TRUE(PasarHasta([&] {
            return tropa->DarControl().DarNumOrdenes() != antes ||
                   cerebro->DarEstadoRuta() == TERMINADA;
        }));
    }

    CDefinicionesFijadas definiciones{"batalla"};
    CCivilizacion* roma = nullptr;
    CTropa* tropa = nullptr;
    CCerebroTropa* cerebro = nullptr;
    int32_t ultimoId = 0;
    std::string fichero = prueba::RutaTemporal("cerebro", "ruta.sav");
};

TEST_F(CerebroTropaRutaTest, EachModeGoesOnFromTheEndOfTheRouteInItsOwnWay) {
    // The troop arrives at one end, then at the other end of what was queued next.
    struct TCaso {
        int32_t modo;
        std::vector<float> trasUltimo;  // queued once quiet at node 2
        bool adelante;
        float segundaLlegada;
        std::vector<float> trasSegunda;
    } casos[] = {
        {RUTA_NORMAL, {}, true, 0.0f, {}},
        {RUTA_CICLICA, {10.0f, 15.0f}, true, 20.0f, {10.0f, 15.0f}},
        {RUTA_PING_PONG, {15.0f, 10.0f}, false, 10.0f, {15.0f, 20.0f}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.modo);
        tropa->PonerPosicion3D(CrearVector3(5.0f, 0.0f, kZ));
        ASSERT_EQ(Seguir(Ruta(c.modo, {10.0f, 15.0f, 20.0f})), 0);
        EXPECT_EQ(cerebro->DarEstadoRuta(), MARCHA);
        EXPECT_EQ(Pendientes(), (std::vector<float>{10.0f, 15.0f, 20.0f})) << "queued at once";
        Llegar(20.0f);
        if (c.modo == RUTA_NORMAL) {
            EXPECT_EQ(cerebro->DarEstadoRuta(), TERMINADA);
            continue;
        }
        EXPECT_EQ(cerebro->DarEstadoRuta(), MARCHA);
        EXPECT_EQ(Pendientes(), c.trasUltimo);
        EXPECT_EQ(cerebro->VaAdelante(), c.adelante);
        Llegar(c.segundaLlegada);
        EXPECT_EQ(Pendientes(), c.trasSegunda);
        EXPECT_TRUE(cerebro->VaAdelante());
        cerebro->AbandonarRuta();
        EXPECT_EQ(cerebro->DarEstadoRuta(), 0);
    }
}

TEST_F(CerebroTropaRutaTest, AWalkedNormalRouteEnds) {
    ASSERT_EQ(Seguir(Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f})), 0);
    EXPECT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == TERMINADA; }));
    EXPECT_EQ(cerebro->DarNodoActual(), 2);
    // Every leg walked: the troop stands at the last node.
    EXPECT_LT(tropa->DarPosicion2D().Diferencia(CrearVector2D(20.0f, kZ)).ModuloCuadrado(), 1.0f);
}

TEST_F(CerebroTropaRutaTest, ANodeWithAWaitEndsTheQueueAndTheWalkGoesOnAfterIt) {
    ASSERT_EQ(Seguir(Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f}, {0, 5})), 0);
    EXPECT_TRUE(Pendiente(15.0f));
    EXPECT_FALSE(Pendiente(20.0f));
    ASSERT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == ESPERA_NODO; }));
    ASSERT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == MARCHA; }));
    EXPECT_TRUE(Pendiente(20.0f));
    EXPECT_EQ(cerebro->DarNodoDestino(), 2);
    EXPECT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == TERMINADA; }));
}

TEST_F(CerebroTropaRutaTest, APlayersMovePausesTheRouteUntilTwentyTicksAfterTheTroopIsQuiet) {
    ASSERT_EQ(Seguir(Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f})), 0);
    for (int i = 0; i < 5; i++) {
        mundo.Actualizar();
    }
    ASSERT_TRUE(tropa->DarControl().OrdenMover(CrearVector2D(7.0f, 25.0f), -1, false, 0, 1));
    EXPECT_EQ(cerebro->DarEstadoRuta(), INTERRUMPIDA);
    ASSERT_TRUE(PasarHasta([&] { return tropa->DarControl().DarEstado() == ESTADO_QUIETO; }));
    for (int i = 0; i < 18; i++) {
        mundo.Actualizar();
    }
    EXPECT_EQ(cerebro->DarEstadoRuta(), INTERRUMPIDA);
    mundo.Actualizar();
    EXPECT_EQ(cerebro->DarEstadoRuta(), MARCHA) << "resumed on the twentieth quiet tick";
    EXPECT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == TERMINADA; }));
}

TEST_F(CerebroTropaRutaTest, DetenerHoldsTheRouteUntilReanudar) {
    ASSERT_EQ(Seguir(Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f})), 0);
    mundo.Actualizar();
    EXPECT_FALSE(cerebro->Detener());
    EXPECT_TRUE(cerebro->Detener()) << "already stopped";
    EXPECT_EQ(cerebro->DarEstadoRuta(), INTERRUMPIDA);
    for (int i = 0; i < 100; i++) {
        mundo.Actualizar();
    }
    EXPECT_EQ(cerebro->DarEstadoRuta(), INTERRUMPIDA);
    EXPECT_TRUE(cerebro->Reanudar());
    mundo.Actualizar();
    EXPECT_EQ(cerebro->DarEstadoRuta(), MARCHA);
}

TEST_F(CerebroTropaRutaTest, TheDistanceLimitStopsTheTroopOnce) {
    ASSERT_EQ(Seguir(Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f})), 0);
    cerebro->PonerLimiteDistancia(3.0f);
    EXPECT_EQ(cerebro->DarLimiteDistancia(), 3.0f);
    ASSERT_TRUE(PasarHasta([&] { return cerebro->LimiteAlcanzado(); }));
    EXPECT_TRUE(cerebro->EstaDetenido());
    EXPECT_EQ(cerebro->DarEstadoRuta(), INTERRUMPIDA);
    EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_QUIETO);
    EXPECT_TRUE(cerebro->Reanudar());
    EXPECT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == TERMINADA; }))
        << "the limit stops it only once";
}

TEST_F(CerebroTropaRutaTest, OneNodeRoutesNeverStepOutsideTheirNode) {
    for (int32_t modo : {RUTA_NORMAL, RUTA_CICLICA, RUTA_PING_PONG}) {
        SCOPED_TRACE(modo);
        (void)tropa->DarControl().Parar();
        tropa->PonerPosicion3D(CrearVector3(5.0f, 0.0f, kZ));
        CRuta* ruta = Ruta(modo, {10.0f}, {2});
        ASSERT_EQ(Seguir(ruta), 0);
        EXPECT_EQ(cerebro->SiguienteNodo(ruta->DarNodo(0), 1), nullptr);
        for (int i = 0; i < 300; i++) {
            mundo.Actualizar();
            ASSERT_GE(cerebro->DarNodoDestino(), 0);
            ASSERT_LE(cerebro->DarNodoDestino(), 0);
        }
        cerebro->AbandonarRuta();
    }
}

TEST_F(CerebroTropaRutaTest, TheNextNodeTurnsAtTheEndsAndMissingRoutesAreRefused) {
    CRuta* ruta = Ruta(RUTA_PING_PONG, {10.0f, 15.0f, 20.0f});
    ASSERT_EQ(Seguir(ruta), 0);
    EXPECT_EQ(cerebro->SiguienteNodo(ruta->DarNodo(2), 1), ruta->DarNodo(1));
    EXPECT_EQ(cerebro->SiguienteNodo(ruta->DarNodo(0), 0), ruta->DarNodo(1));
    EXPECT_EQ(cerebro->SiguienteNodo(ruta->DarNodo(1), 1), ruta->DarNodo(2));

    EXPECT_EQ(cerebro->SeguirRutaPorNombre("NINGUNA", 1, -1.0f, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(cerebro->SeguirRutaPorNombre(nullptr, 1, -1.0f, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(cerebro->SeguirRuta(nullptr, 1, -1.0f, nullptr, nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(cerebro->DarEstadoRuta(), 0);
    EXPECT_EQ(cerebro->SeguirRutaDesde(CrearVector2D(1.0f, 1.0f), ruta, 0, 3), 1);
    EXPECT_EQ(cerebro->DarEstadoRuta(), 0);
    EXPECT_EQ(cerebro->SeguirRutaPorNombre("VUELTAS", 1, -1.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(cerebro->DarRuta(), ruta);
}

// A troop between the route's first two nodes, facing along it, enters at the second, whose
// segment onwards comes nearest on that node: it faces on along the route there, not the
// bearing from the join point to the node, which has none.
TEST_F(CerebroTropaRutaTest, AnApproachJoiningOnItsEntryNodeFacesAlongTheRoute) {
    CRuta* ruta = Ruta(RUTA_NORMAL, {20.0f, 15.0f, 10.0f});
    (void)tropa->DarControl().Parar();
    tropa->PonerPosicion3D(CrearVector3(17.0f, 0.0f, kZ));
    tropa->PonerAngulo(3.14159265f);
    TVector2D punto;
    float rumbo = 0.0f;
    uint8_t lejos = 1;
    ASSERT_EQ(cerebro->SeguirRuta(ruta, 1, 10.0f, &punto, &rumbo, &lejos, 0, nullptr), 0);
    EXPECT_EQ(lejos, 0);
    EXPECT_LT(punto.Diferencia(CrearVector2D(15.0f, kZ)).ModuloCuadrado(), 1e-6f);
    EXPECT_NEAR(std::cos(rumbo), -1.0f, 1e-4f) << rumbo;
}

TEST_F(CerebroTropaRutaTest, NodeByNodeWalksToTheLastNodeThenToTheFinalPoint) {
    CRuta* ruta = Ruta(RUTA_NORMAL, {10.0f, 15.0f, 20.0f});
    const TVector2D final = CrearVector2D(20.0f, 25.0f);
    ASSERT_EQ(cerebro->SeguirRutaDesde(final, ruta, 0, 2), 0);
    ASSERT_TRUE(PasarHasta([&] { return cerebro->DarEstadoRuta() == TERMINADA; }));
    EXPECT_LT(tropa->DarPosicion2D().Diferencia(final).ModuloCuadrado(), 1.0f);
}

TEST_F(CerebroTropaRutaTest, ALoadedPatrolPlantsItsBannersAgain) {
    ASSERT_EQ(cerebro->AnyadirPuntoPatrulla(CrearVector2D(15.0f, kZ), -1), 2);
    auto pasar = [&](bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(tropa);
        return prueba::PasarObjeto(fichero, escribir, cerebro, &contexto);
    };
    ASSERT_EQ(pasar(true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);
    tropa->LimpiarPendones();
    ASSERT_EQ(pasar(false), 0);
    EXPECT_EQ(tropa->DarPendon()->DarPendones().DarNumElementos(), 2);
    ASSERT_EQ(pasar(true), 0);
    EXPECT_EQ(prueba::Leer(fichero), guardado);
}

}  // namespace
