// The movement base: the per-tick state machine, the life cycle, the factory and the saved base
// record.
#include "movement/Movimiento.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using prueba::TBytesArchivo;

// Records which handlers ran and every wall it is put on.
class CMovimientoGrabador : public CMovimiento {
public:
    // Ending here, while the recorder's own part still exists, lets the PonerMuralla call made by
    // End reach the override below and the vectors it fills.
    ~CMovimientoGrabador() override { CMovimientoGrabador::End(); }
    // Lies outside the types from -1 to 7 that the factory test tries.
    int DarTipo() const override { return 9; }
    void ActualizarParado() override { handlers.push_back(0); }
    void ActualizarAvance() override { handlers.push_back(1); }
    void ActualizarGiro() override { handlers.push_back(2); }
    void ActualizarEstado3() override { handlers.push_back(3); }
    void ActualizarEstado4() override { handlers.push_back(4); }
    void PonerMuralla(CMuralla* muralla) override {
        // Recorded before the base acts, and null is recorded too, so leaving a wall shows up as
        // an entry of its own.
        murallas.push_back(muralla);
        CMovimiento::PonerMuralla(muralla);
    }
    // Writes the protected fields directly, so no handler or wall call is recorded. The five fixed
    // values reappear as bit patterns in the saved record test.
    void Fijar(int32_t estado, int32_t ticks) {
        nEstado = estado;
        nTicks = ticks;
        fOrientacionObjetivo = 0.5f;
        fVelocidadGiro = 0.1f;
        fVelocidad = 0.05f;
        vPuntoObjetivo = CrearVector2D(2.0f, 3.0f);
    }

    std::vector<int> handlers;
    std::vector<CMuralla*> murallas;
};

TEST(MovimientoTest, EachStateRunsItsHandlerAndEveryTickIsCounted) {
    struct TCaso {
        int32_t estado;
        bool pausado;
        std::vector<int> handlers;
    };
    // States 5 and -1 have no handler and must run none. The last row repeats state 1 paused,
    // where its handler must stay silent.
    const TCaso casos[] = {{0, false, {0}}, {1, false, {1}}, {2, false, {2}}, {3, false, {3}},
                           {4, false, {4}}, {5, false, {}},  {-1, false, {}}, {1, true, {}}};
    for (const TCaso& caso : casos) {
        CMovimientoGrabador movimiento;
        ASSERT_EQ(movimiento.Init(), 0);
        movimiento.PonerEstado(caso.estado);
        movimiento.PonerPausado(caso.pausado);
        movimiento.Actualizar();
        EXPECT_EQ(movimiento.handlers, caso.handlers) << caso.estado << " " << caso.pausado;
        EXPECT_EQ(movimiento.DarEstado(), caso.estado);
        // Holds for the paused row and the unknown states as well: the tick is counted whether or
        // not a handler ran.
        EXPECT_EQ(movimiento.DarTicks(), 1u);
    }
}

TEST(MovimientoTest, EndBeforeInitDoesNothingAndInitTwiceLeavesTheWallFirst) {
    // Declared before the movement so that it is destroyed after it: the movement's destructor may
    // still have a wall to leave.
    CMuralla muralla;
    CMovimientoGrabador movimiento;
    movimiento.End();
    EXPECT_TRUE(movimiento.murallas.empty());
    ASSERT_EQ(movimiento.Init(), 0);
    EXPECT_TRUE(movimiento.murallas.empty());
    movimiento.PonerMuralla(&muralla);
    movimiento.Fijar(1, 9);
    ASSERT_EQ(movimiento.Init(), 0);
    // The first entry is the call made above; the null comes from the second Init, which takes the
    // movement off its wall before resetting state 1 and tick 9 to their starting values.
    EXPECT_EQ(movimiento.murallas, (std::vector<CMuralla*>{&muralla, nullptr}));
    EXPECT_EQ(movimiento.DarMuralla(), nullptr);
    EXPECT_EQ(movimiento.DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_EQ(movimiento.DarTicks(), 0u);
    EXPECT_TRUE(movimiento.DebeOrientar());
    // End runs once.
    movimiento.End();
    movimiento.End();
    // Two entries were there already. The first End adds the third even though no wall is held,
    // and the second End adds nothing.
    EXPECT_EQ(movimiento.murallas.size(), 3u);
}

TEST(MovimientoTest, TheFactoryMakesTheTroopMovementAndTheCritterFlightEmpty) {
    for (int32_t tipo = -1; tipo <= 7; tipo++) {
        CMovimiento* movimiento = CrearMovimiento(tipo);
        const bool hecho = tipo == TIPO_MOVIMIENTO_TROPA || tipo == TIPO_MOVIMIENTO_CRITTER;
        EXPECT_EQ(movimiento != nullptr, hecho) << tipo;
        if (movimiento) {
            EXPECT_EQ(movimiento->DarTipo(), tipo);
            EXPECT_FALSE(movimiento->EstaIniciado());
        }
        // For the types the factory refuses this deletes null, which does nothing.
        delete movimiento;
    }
    CMovimiento* tropa = CrearMovimiento(TIPO_MOVIMIENTO_TROPA);
    EXPECT_NE(dynamic_cast<CMovimientoTropa*>(tropa), nullptr);
    delete tropa;
}

// A world whose map holds wall section 7.
class MovimientoGuardadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(2, 2), CrearVector2D(10, 10));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = new CMuralla;
        // The saved record names a wall by this id, and loading looks it up in the map, so the
        // wall has to belong to a fortress listed there.
        muralla->id = 7;
        ASSERT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        contexto.PonerMundo(&mundo);
    }
    void TearDown() override { std::remove(Ruta().c_str()); }

    static std::string Ruta() { return prueba::RutaTemporal("movimiento", "base"); }
    int Pasar(bool escribir, CMovimiento* movimiento) {
        return prueba::Pasar(Ruta(), escribir, [&](CArchivo* archivo) {
            return movimiento->Serializar(archivo, &contexto);
        });
    }

    CMundo mundo;
    CMuralla* muralla = nullptr;
    CContextoSerializacion contexto;
};

TEST_F(MovimientoGuardadoTest, TheBaseRecordIsFieldByField) {
    CMovimientoGrabador movimiento;
    ASSERT_EQ(movimiento.Init(), 0);
    movimiento.Fijar(1, 5);
    ASSERT_EQ(Pasar(true, &movimiento), 0);
    TBytesArchivo esperado = {0, 1, 0};
    // Ticks come before the state, the reverse of Fijar's arguments. The other five are the float
    // bits of 0.5, 0.1, 0.05 and the target point's 2 and 3.
    for (uint32_t valor : {5u, 1u, 0x3F000000u, 0x3DCCCCCDu, 0x3D4CCCCDu, 0x40000000u,
                           0x40400000u}) {
        prueba::Anyadir32(&esperado, valor);
    }
    esperado.push_back(0);  // no wall
    EXPECT_EQ(prueba::Leer(Ruta()), esperado);
    // Three leading bytes, seven values of four bytes and the wall byte: 3 + 28 + 1 = 32.
    EXPECT_EQ(esperado.size(), 32u);

    movimiento.PonerMuralla(muralla);
    ASSERT_EQ(Pasar(true, &movimiento), 0);
    const TBytesArchivo conMuralla = prueba::Leer(Ruta());
    ASSERT_EQ(conMuralla.size(), 36u);
    // With a wall the last byte turns to 1 and the id follows in four bytes, lowest first, so the
    // record grows from 32 to 36.
    EXPECT_EQ(TBytesArchivo(conMuralla.end() - 5, conMuralla.end()),
              (TBytesArchivo{1, 7, 0, 0, 0}));

    CMovimientoGrabador cargado;
    // Loaded without a call to Init: a successful load alone leaves the movement initialised.
    ASSERT_EQ(Pasar(false, &cargado), 0);
    EXPECT_TRUE(cargado.EstaIniciado());
    EXPECT_EQ(cargado.DarMuralla(), muralla);
    EXPECT_EQ(cargado.DarTicks(), 5u);
    EXPECT_EQ(cargado.DarEstado(), 1);
    EXPECT_FLOAT_EQ(cargado.DarPuntoObjetivo().z, 3.0f);
}

TEST_F(MovimientoGuardadoTest, AWallTheMapLacksOrAMissingArchiveFailsWithOne) {
    CMovimientoGrabador movimiento;
    ASSERT_EQ(movimiento.Init(), 0);
    movimiento.PonerMuralla(muralla);
    ASSERT_EQ(Pasar(true, &movimiento), 0);
    // Renumbered after saving: the file still asks for wall 7, which the map no longer has.
    muralla->id = 8;
    CMovimientoGrabador cargado;
    EXPECT_EQ(Pasar(false, &cargado), 1);
    EXPECT_FALSE(cargado.EstaIniciado());
    EXPECT_EQ(cargado.Serializar(nullptr, &contexto), 1);
}

}  // namespace
