// Formation rows: the layout of their offsets and references, the spacing rule, where a row stops
// on its section, the end of a turn, soldiers put on their places, and the saved row.
#include "movement/FilaFormacion.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/Geometria.h"

#include "map/SegmentoMuralla.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::TBytesArchivo;

class FilaFormacionTest : public CTropaMovimientoPrueba {
protected:
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        tropa = Tropa(5.5f, 5.5f);
        movimiento = tropa->DarMovimiento();
    }
    void TearDown() override {
        std::remove(Ruta().c_str());
        CTropaMovimientoPrueba::TearDown();
    }
    static std::string Ruta() { return prueba::RutaTemporal("fila", "a"); }
    int Pasar(bool escribir, CFilaFormacion* fila) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(tropa);
        return prueba::Pasar(Ruta(), escribir, [&](CArchivo* archivo) {
            return fila->Serializar(archivo, &contexto);
        });
    }
    // The row's progress set so that after its next step (speed 0) it stands at x.
    static void Situar(CFilaFormacion* fila, float x) {
        fila->PonerRecorrido(x - fila->DarCorreccion());
    }

    CTropa* tropa = nullptr;
    CMovimientoTropa* movimiento = nullptr;
};

TEST_F(FilaFormacionTest, TheLayoutGivesOffsetsAndWhomEachRowKeepsItsDistanceTo) {
    // Rows 0 (at the troop), 1 and 2 behind it, laid out facing +z.
    tropa->PonerOrientacion(kPi / 2, false);
    PonerFilas(tropa, 3, 2);
    for (int f = 0; f < 3; f++) {
        EXPECT_NEAR(tropa->DarFila(f)->DarDesplazamientoFrontal(), -1.0f * f, 1e-5f) << f;
        EXPECT_NEAR(tropa->DarFila(f)->DarDesplazamientoLateral(), 0.0f, 1e-5f) << f;
    }
    EXPECT_NEAR(tropa->DarFila(2)->DarDesplazamientos()[1].z, 0.5f, 1e-5f);
    // Row 0 stands at the troop's position, which counts as behind it: it keeps level with the
    // movement's own progress, no row is ahead for the body, and each row behind keeps its
    // distance to the one ahead of it.
    EXPECT_EQ(tropa->DarFilaDelante(), -1);
    EXPECT_EQ(tropa->DarFila(0)->DarFilaReferencia(), -1);
    EXPECT_TRUE(tropa->DarFila(0)->SigueMovimiento());
    EXPECT_EQ(tropa->DarFila(1)->DarFilaReferencia(), 0);
    EXPECT_EQ(tropa->DarFila(2)->DarFilaReferencia(), 1);
    // A row of one slot has that slot as its centre.
    PonerFilas(tropa, 1, 1);
    EXPECT_FLOAT_EQ(tropa->DarFila(0)->DarCentro(nullptr).x, 5.5f);
}

TEST_F(FilaFormacionTest, TheSpacingCorrectionClimbsResetsAndFalls) {
    PonerFilas(tropa, 2, 2);
    TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(0.5f, 5.5f), P(30.5f, 5.5f));
    Anyadir(movimiento, TRAMO_RECTO, P(30.5f, 5.5f), P(30.5f, 25.5f));
    CFilaFormacion* delante = tropa->DarFila(0);
    CFilaFormacion* fila = tropa->DarFila(1);
    for (CFilaFormacion* f : {delante, fila}) {
        f->PonerNodoTramo(recto);
        f->IniciarDesdeInicio(true);
        f->PonerVelocidad(0.0f);
    }
    delante->PonerRecorrido(5.0f);
    // Row 1 sits a cell behind: its target is 5 - 1.
    struct TPaso {
        float donde;
        float correccion;
    };
    const TPaso pasos[] = {{3.98f, 0.007f},  {3.98f, 0.014f},  {4.02f, 0.0f},  {4.02f, -0.007f},
                           {4.02f, -0.014f}, {4.005f, -0.007f}, {3.995f, 0.0f}};
    for (const TPaso& paso : pasos) {
        Situar(fila, paso.donde);
        (void)fila->Actualizar();
        EXPECT_NEAR(fila->DarCorreccion(), paso.correccion, 1e-6f) << paso.donde;
    }
    // The front row (ahead of the troop, following nobody) is never corrected.
    delante->PonerReferencia(-1, false);
    Situar(delante, 1.0f);
    (void)delante->Actualizar();
    EXPECT_EQ(delante->DarCorreccion(), 0.0f);
}

TEST_F(FilaFormacionTest, ARowStopsAtItsSectionsLengthOrPastItOnItsLast) {
    struct TCaso {
        bool ultimo;
        bool muralla;
        float alto;  // -1: it does not stop
    };
    for (const TCaso& caso : {TCaso{false, false, 10.0f}, TCaso{true, false, 9.0f},
                              TCaso{true, true, -1.0f}}) {
        movimiento->VaciarRuta();
        PonerFilas(tropa, 2, 2);
        TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(0.5f, 5.5f), P(10.5f, 5.5f));
        if (!caso.ultimo) {
            Anyadir(movimiento, TRAMO_RECTO, P(10.5f, 5.5f), P(10.5f, 25.5f));
        }
        CFilaFormacion* fila = tropa->DarFila(1);  // one cell behind: forward offset -1
        fila->PonerReferencia(-1, false);
        fila->PonerNodoTramo(recto);
        fila->IniciarDesdeInicio(true);
        fila->PonerVelocidad(0.5f);
        CSegmentoMuralla union_;
        fila->PonerUnionMuralla(caso.muralla ? &union_ : nullptr);
        fila->PonerRecorrido(8.8f);
        bool terminada = false;
        for (int tick = 0; tick < 6 && !terminada; tick++) {
            terminada = fila->Actualizar();
        }
        EXPECT_EQ(terminada, caso.alto >= 0.0f) << caso.ultimo << caso.muralla;
        if (terminada) {
            EXPECT_FLOAT_EQ(fila->DarRecorrido(), caso.alto);
        }
        fila->PonerUnionMuralla(nullptr);
    }
}

TEST_F(FilaFormacionTest, ATurnFinishesWhenItsRemainderIsWithinTheStep) {
    PonerFilas(tropa, 1, 2);
    TTramoRuta* giro = CMovimientoTropa::CrearTramo(TRAMO_GIRO, P(5.5f, 5.5f), P(7.5f, 7.5f));
    giro->vCentro = P(5.5f, 7.5f);
    giro->fAnguloInicio = -kPi / 2;
    giro->fAnguloFin = 0.0f;
    TNodoTramo* nodo = movimiento->DarTramos().Anyadir(giro);
    struct TCaso {
        float resto;
        bool terminada;
    };
    for (const TCaso& caso : {TCaso{0.015f, true}, TCaso{0.03f, false}}) {
        CFilaFormacion* fila = tropa->DarFila(0);
        fila->PonerNodoTramo(nodo);
        fila->PonerTerminada(false);
        fila->IniciarGiro();
        fila->PonerVelocidad(0.01f);
        fila->PonerAnguloGiro(-caso.resto);
        const TVector2D antes = fila->DarPosiciones()[0];
        EXPECT_EQ(fila->Actualizar(), caso.terminada) << caso.resto;
        const bool movida = antes.Diferencia(fila->DarPosiciones()[0]).ModuloCuadrado() > 0.0f;
        EXPECT_EQ(movida, !caso.terminada) << caso.resto;
        if (!caso.terminada) {
            EXPECT_NEAR(fila->DarAnguloGiro(), -caso.resto + 0.01f, 1e-6f);
        }
    }
}

TEST_F(FilaFormacionTest, ASoldierNearItsPlaceAtTheEndOfAStraightIsPutOnIt) {
    PonerFilas(tropa, 1, 2);
    CUnidad* unidad = Soldado(tropa);
    CFilaFormacion* fila = tropa->DarFila(0);
    fila->DarIdsUnidades()[0] = unidad->DarHandle();
    TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(0.5f, 5.5f), P(5.5f, 5.5f));
    TTramoRuta* giro = CMovimientoTropa::CrearTramo(TRAMO_GIRO, P(5.5f, 5.5f), P(7.5f, 7.5f));
    movimiento->DarTramos().Anyadir(giro);
    // Where the first slot stands when the straight ends before the turn.
    const TVector2D puesto = P(5.5f, 5.0f);
    for (float lejos : {0.04f, 0.06f}) {
        fila->PonerNodoTramo(recto);
        fila->PonerTerminada(false);
        fila->IniciarDesdeInicio(true);
        fila->PonerRecorrido(fila->DarLongitudTramo());
        unidad->Colocar(puesto.x + lejos, puesto.z);
        ASSERT_TRUE(fila->Actualizar());
        const bool puesta = unidad->DarPosicion2D().Diferencia(puesto).ModuloCuadrado() < 1e-8f;
        EXPECT_EQ(puesta, lejos < 0.05f) << lejos;
    }
}

TEST_F(FilaFormacionTest, SaveLoadSaveGivesTheSameRow) {
    PonerFilas(tropa, 2, 3);
    TNodoTramo* recto = Anyadir(movimiento, TRAMO_RECTO, P(0.5f, 5.5f), P(10.5f, 5.5f));
    CFilaFormacion* fila = tropa->DarFila(1);
    fila->PonerNodoTramo(recto);
    fila->IniciarDesdeInicio(true);
    fila->DarIdsUnidades()[2] = 42;
    ASSERT_EQ(Pasar(true, fila), 0);
    const TBytesArchivo guardado = prueba::Leer(Ruta());
    CFilaFormacion cargada;
    ASSERT_EQ(Pasar(false, &cargada), 0);
    EXPECT_EQ(cargada.DarNodoTramo(), recto);
    EXPECT_EQ(cargada.DarNumPosiciones(), 3);
    EXPECT_EQ(cargada.DarIdsUnidades()[2], 42);
    ASSERT_EQ(Pasar(true, &cargada), 0);
    EXPECT_EQ(prueba::Leer(Ruta()), guardado);
}

TEST_F(FilaFormacionTest, SlotCountsThatDisagreeOrOverrunFailWithOneAndKeepTheRow) {
    PonerFilas(tropa, 1, 2);
    CFilaFormacion* fila = tropa->DarFila(0);
    ASSERT_EQ(Pasar(true, fila), 0);
    const TBytesArchivo bytes = prueba::Leer(Ruta());
    // The record's own count is at 10; the three arrays' counts follow the absent node and
    // joint: at 65, 85 and 105.
    struct TDanyo {
        size_t posicion;
        uint8_t valor;
    };
    for (const TDanyo& danyo : {TDanyo{65, 3}, TDanyo{85, 1}, TDanyo{105, 0xFF}, TDanyo{10, 200}}) {
        TBytesArchivo roto = bytes;
        roto[danyo.posicion] = danyo.valor;
        prueba::Escribir(Ruta(), roto);
        CFilaFormacion cargada;
        ASSERT_EQ(cargada.Init(tropa, 0, 2, 0.1f), 0);
        const TVector2D* antes = cargada.DarPosiciones();
        EXPECT_EQ(Pasar(false, &cargada), 1) << danyo.posicion;
        EXPECT_EQ(cargada.DarNumPosiciones(), 2);
        EXPECT_EQ(cargada.DarPosiciones(), antes);
    }
    for (size_t longitud = 0; longitud < bytes.size(); longitud++) {
        prueba::Escribir(Ruta(), TBytesArchivo(bytes.begin(), bytes.begin() + longitud));
        CFilaFormacion cargada;
        EXPECT_EQ(Pasar(false, &cargada), 1) << longitud;
    }
}

}  // namespace
