// The composite types: a fire with black smoke, bursts of debris with puffs or with delayed dust,
// a burning gate whose leaves follow its opening, and a burning meadow's cells.
#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/effects/EfectoFuegoConHumoNegro.h"
#include "engine3d/effects/EfectoFuegoConHumoNegroPuerta.h"
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/EfectoHumoDestruccionConPiezas.h"
#include "engine3d/effects/EfectoHumoImpactoConPiezas.h"
#include "EfectosPrueba.h"

namespace {

using EfectosCompuestosTest = efectos_prueba::EfectosTest;

TEST_F(EfectosCompuestosTest, AFireWithBlackSmokeTintsBothPartsButTheSmokeDrawsWhite) {
    CEfectoFuegoConHumoNegro efecto;
    Crear(efecto);
    ASSERT_EQ(efecto.DarNumPartes(), 2);
    EXPECT_EQ(efecto.DarParte(0), &efecto.DarFuego());
    // The top byte is dropped on the way in, so 0xAA203040 is kept as 0x203040 by the composite
    // and by both parts.
    efecto.PonerColor(0xAA203040);
    EXPECT_EQ(efecto.DarColor(), 0x203040u);
    EXPECT_EQ(efecto.DarFuego().DarColor(), 0x203040u);
    EXPECT_EQ(efecto.DarFuego().DarDibujo().color, 0x203040u);
    EXPECT_EQ(efecto.DarHumo().DarColor(), 0x203040u);
    // The smoke stores the tint, as the line above shows, but its drawing colour stays white. Code
    // that needs the colour on screen must read DarDibujo, not DarColor.
    EXPECT_EQ(efecto.DarHumo().DarDibujo().color, 0xFFFFFFu);
    // Turned together: a rectangular smoke spawns in the turned rectangle.
    TParamsEfectoHumo humo;
    humo.rectangular = 1;
    // Init runs again on the same effect, this time with smoke parameters only; the three null
    // arguments are accepted.
    ASSERT_EQ(efecto.Init(nullptr, nullptr, nullptr, &humo), 0);
    efecto.PonerAngulo(0.5f);
    EXPECT_FLOAT_EQ(efecto.DarHumo().DarRectangulo().angulo, 0.5f);
    EXPECT_EQ(efecto.DarTipo(), 7);
}

TEST_F(EfectosCompuestosTest, BurstsQueueEachPartsNumber) {
    CEfectoHumoImpactoConPiezas impacto;
    Crear(impacto);
    impacto.Estallar();
    EXPECT_EQ(impacto.DarPiezas().DarPendientes(), 14u);
    EXPECT_EQ(impacto.DarBocanadas().DarPendientes(), 40u);
    // Estallar only queues the particles. They enter the buffers in the next update, here the very
    // first one, whose time of 0 does not hold them back.
    impacto.Actualizar(0);
    EXPECT_EQ(impacto.DarPiezas().DarBuffer(0).DarNumero(), 14);
    EXPECT_EQ(impacto.DarBocanadas().DarBuffer(0).DarNumero(), 40);

    CEfectoHumoDestruccionConPiezas destruccion;
    Crear(destruccion);
    destruccion.Estallar();
    EXPECT_EQ(destruccion.DarPiezas().DarPendientes(), 14u);
    EXPECT_EQ(destruccion.DarPolvo().DarPendientes(), 40u);
}

TEST_F(EfectosCompuestosTest, DestructionDebrisStartsTwoAboveThePointItCameFrom) {
    CEfectoHumoDestruccionConPiezas efecto;
    Crear(efecto);
    efecto.PonerPosicion(3.0f, 1.0f, 4.0f);
    // A fraction of 0 shows the start of the step. The debris has its position at 1 + 2 = 3 but is
    // still seen at 1, the given point, and rises from there; the dust is seen at 1 as well.
    efecto.Interpolar(nullptr, 0.0f);
    const TVector3 piezas = efecto.DarPiezas().DarPosicion();
    EXPECT_FLOAT_EQ(piezas.y, 3.0f);
    EXPECT_FLOAT_EQ(efecto.DarPiezas().DarPosicionInterpolada().y, 1.0f);
    EXPECT_FLOAT_EQ(efecto.DarPolvo().DarPosicionInterpolada().y, 1.0f);
    EXPECT_FLOAT_EQ(efecto.DarPosicion().x, 3.0f);
}

TEST_F(EfectosCompuestosTest, AGateOpensInTwentyFiveUpdatesAndClosesFromWhereItStands) {
    // Each update moves the gate by 1 / 25 = 0.04, so 24 updates give 0.96 and the 25th reaches
    // 1.0 and changes the state; updates beyond that, as in the case of 40, leave it there.
    // Closing starts from the present opening: ten updates give 0.4, one back gives 0.36, and
    // eleven are more than enough to reach 0.
    const struct {
        int abiertas;  // updates after Abrir
        int cerradas;  // then updates after Cerrar
        int32_t estado;
        float apertura;
    } casos[] = {
        {0, 0, PUERTA_FUEGO_CERRADA, 0.0f}, {24, 0, PUERTA_FUEGO_ABRIENDO, 0.96f},
        {25, 0, PUERTA_FUEGO_ABIERTA, 1.0f}, {40, 0, PUERTA_FUEGO_ABIERTA, 1.0f},
        {10, 1, PUERTA_FUEGO_CERRANDO, 0.36f}, {10, 11, PUERTA_FUEGO_CERRADA, 0.0f},
    };
    for (const auto& caso : casos) {
        CEfectoFuegoConHumoNegroPuerta puerta;
        Crear(puerta);
        uint32_t t = 0;
        puerta.PonerModo(caso.abiertas > 0 ? PUERTA_FUEGO_ABRIENDO : PUERTA_FUEGO_CERRADA);
        for (int i = 0; i < caso.abiertas; i++) puerta.Actualizar(t += 66);
        if (caso.cerradas > 0) {
            // Both closing cases open for ten updates first, and this check relies on it: a new
            // closing case with another number of opening updates would fail here.
            EXPECT_NEAR(puerta.DarApertura(), 0.4f, 1e-5f);
            puerta.PonerModo(PUERTA_FUEGO_CERRANDO);
        }
        // The time goes on from the opening loop, so the effect never sees its clock run
        // backwards.
        for (int i = 0; i < caso.cerradas; i++) puerta.Actualizar(t += 66);
        EXPECT_EQ(puerta.DarEstado(), caso.estado) << caso.abiertas << "/" << caso.cerradas;
        EXPECT_NEAR(puerta.DarApertura(), caso.apertura, 1e-5f);
    }
}

TEST_F(EfectosCompuestosTest, GateLeavesStandAlongXClosedAndSwingForwardOpen) {
    TParamsEfectoFuego fuego;
    fuego.fondo = 4.0f;  // halved: d = 2
    fuego.ancho = 6.0f;
    CEfectoFuegoConHumoNegroPuerta puerta;
    ASSERT_EQ(puerta.Init(nullptr, nullptr, &fuego, nullptr), 0);
    ASSERT_EQ(puerta.CrearBuffers(&gestor), 0);
    // The gate keeps the parameters as given, a depth of 4, while each leaf gets half of the depth
    // and half of the width: 2 and 3.
    EXPECT_FLOAT_EQ(puerta.DarPrimero().fondo, 4.0f);
    EXPECT_FLOAT_EQ(puerta.DarHoja(0).DarFuego().DarParametros().fondo, 2.0f);
    EXPECT_FLOAT_EQ(puerta.DarHoja(1).DarFuego().DarParametros().ancho, 3.0f);
    puerta.PonerPosicion(10.0f, 1.0f, 20.0f);
    // PonerPosicion on the gate does not reach the leaves. They stay at the origin until
    // Actualizar places them from the gate's position and opening.
    EXPECT_FLOAT_EQ(puerta.DarHoja(0).DarPosicion().x, 0.0f);  // placed by the update only
    puerta.Actualizar(0);
    // Closed, the leaves mirror each other around the gate's x of 10, at 13.6 and 6.4, and share
    // its z.
    EXPECT_NEAR(puerta.DarHoja(0).DarPosicion().x, 10.0f + 3.6f, 1e-4f);
    EXPECT_NEAR(puerta.DarHoja(1).DarPosicion().x, 10.0f - 3.6f, 1e-4f);
    EXPECT_FLOAT_EQ(puerta.DarHoja(0).DarPosicion().z, 20.0f);
    puerta.Abrir();
    // Twenty-five updates are exactly what a full opening takes. The leaves end further apart, at
    // 18.28 and 1.72, and leaf 1 has swung 3.2 forward along z while its height stays that of the
    // gate.
    for (int i = 0; i < 25; i++) puerta.Actualizar(66 * uint32_t(i + 1));
    EXPECT_NEAR(puerta.DarHoja(0).DarPosicion().x, 10.0f + 8.28f, 1e-4f);
    EXPECT_NEAR(puerta.DarHoja(1).DarPosicion().x, 10.0f - 8.28f, 1e-4f);
    EXPECT_NEAR(puerta.DarHoja(1).DarPosicion().z, 20.0f + 3.2f, 1e-4f);
    EXPECT_FLOAT_EQ(puerta.DarHoja(1).DarPosicion().y, 1.0f);
}

TEST_F(EfectosCompuestosTest, AMeadowCellIsAddedOnceAndRemovedOnlyByItsId) {
    CEfectoFuegoConHumoPradera pradera;
    Crear(pradera);
    TPuntoEfecto celda, otra, nunca;
    pradera.AgregarCelda(&celda);
    // The second call finds the cell already marked by its id in activo and adds nothing, so the
    // meadow and both its parts hold one source each.
    pradera.AgregarCelda(&celda);
    EXPECT_EQ(celda.activo, 1);
    EXPECT_EQ(pradera.DarNumCeldas(), 1);
    EXPECT_EQ(pradera.DarFuego().DarNumFocos(), 1);
    EXPECT_EQ(pradera.DarHumo().DarNumFocos(), 1);
    // This variant does not wait for an update: the burst is in the buffers as soon as the call
    // returns.
    pradera.AgregarCeldaConRafaga(&otra);
    EXPECT_EQ(otra.activo, 2);
    // The burst: five flames and five puffs from the new cell at once.
    EXPECT_EQ(pradera.DarFuego().DarBuffer(0).DarNumero(), 5);
    EXPECT_EQ(pradera.DarHumo().DarBuffer(0).DarNumero(), 5);
    // This point was never added, so no cell has its id and both cells stay.
    pradera.QuitarCelda(&nunca);
    EXPECT_EQ(pradera.DarNumCeldas(), 2);
    // Removal takes the source out of the fire too, but does not reset the id in the point. A
    // non-zero activo therefore does not prove that a cell is still in the meadow.
    pradera.QuitarCelda(&celda);
    EXPECT_EQ(pradera.DarNumCeldas(), 1);
    EXPECT_EQ(pradera.DarFuego().DarNumFocos(), 1);
    EXPECT_EQ(celda.activo, 1);  // left to its owner
    pradera.PonerLuzTerreno(true);
    EXPECT_TRUE(pradera.DarFuego().DarLuzTerreno());
    EXPECT_TRUE(pradera.DarHumo().DarLuzTerreno());
}

TEST_F(EfectosCompuestosTest, AMeadowCellsFlamesFollowItsPointAndIntensity) {
    CEfectoFuegoConHumoPradera pradera;
    Crear(pradera);
    TPuntoEfecto celda;
    celda.posicion = CrearVector3(8, 2, 9);
    celda.intensidad = 0.5f;
    pradera.AgregarCelda(&celda);
    pradera.Actualizar(0);
    // Changed between the updates, without telling the meadow. Flames born in the second update
    // must appear at the new place, so the cell is read through the pointer it was added with.
    celda.posicion = CrearVector3(30, 2, 40);
    pradera.Actualizar(66);
    const CBufferParticulas& llamas = pradera.DarFuego().DarBuffer(0);
    // Needed before the next line, which would index at -1 in an empty buffer. The last entry is
    // taken and must carry the cell's own intensity of 0.5.
    ASSERT_GT(llamas.DarNumero(), 0);
    const TParticula& p = llamas[llamas.DarNumero() - 1];
    EXPECT_NEAR(p.x, 30.0f, 0.5f);
    EXPECT_NEAR(p.z, 40.0f, 0.5f);
    EXPECT_FLOAT_EQ(p.intensidad, 0.5f);
}

}  // namespace
