// A troop placed on a wall: the walkway gathered either side of its start segment, the start
// point moved off a short end, and the rows laid across straight segments and arcs.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "tests/troops/FormacionTropaPrueba.h"

namespace {

constexpr float kCerca = 1e-4f;
constexpr float kPi = 3.14159265f;

class MurallaTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        Columnas(&muro, 3.0f);
        muro.flags = FLAG_MURALLA;
        ASSERT_TRUE(soldado->formaciones.Anyadir(&muro));
    }
    void TearDown() override {
        // Troops leave the sections they stand on before the sections go.
        FormacionTropaPrueba::TearDown();
        murallas.clear();
    }

    CMuralla* Muralla() {
        murallas.push_back(std::make_unique<CMuralla>());
        murallas.back()->id = static_cast<int32_t>(murallas.size());
        return murallas.back().get();
    }
    static CSegmentoMuralla* Recto(CMuralla* muralla, const TVector2D& a, const TVector2D& b) {
        auto* s = new CSegmentoMuralla;
        s->PonerExtremos(a, b);
        s->valores[0] = b.Diferencia(a).Modulo();
        s->muralla = muralla;
        EXPECT_EQ(muralla->AnyadirSegmento(s), 0);
        return s;
    }
    // A quarter circle about the centre from a to the point a quarter turn further.
    static CSegmentoMuralla* Arco(CMuralla* muralla, const TVector2D& centro, const TVector2D& a) {
        auto* s = new CSegmentoMuralla;
        s->tipo = 1;
        s->pivote = centro;
        const TVector2D r = a.Diferencia(centro);
        s->PonerExtremos(a, CrearVector2D(centro.x - r.z, centro.z + r.x));
        s->valores[1] = r.Modulo();
        s->valores[0] = s->valores[1] * kPi * 0.5f;
        s->muralla = muralla;
        EXPECT_EQ(muralla->AnyadirSegmento(s), 0);
        return s;
    }
    // Joins x's end (A when xEnA) to y's end, both ways.
    static void Juntar(CSegmentoMuralla* x, bool xEnA, CSegmentoMuralla* y, bool yEnA) {
        EXPECT_EQ((xEnA ? x->segmentosEnA : x->segmentosEnB).Insertar(y, -1), 0);
        EXPECT_EQ((yEnA ? y->segmentosEnA : y->segmentosEnB).Insertar(x, -1), 0);
    }
    // A troop of n soldiers in the wall formation, facing along +x.
    CTropa* TropaMuro(int32_t n, float x, float z) { return Tropa(n, &muro, x, z); }

    static void ExpectPunto(const TVector2D& p, float x, float z) {
        EXPECT_NEAR(p.x, x, kCerca);
        EXPECT_NEAR(p.z, z, kCerca);
    }

    CDefFormacion muro;
    std::vector<std::unique_ptr<CMuralla>> murallas;
};

TEST_F(MurallaTropaTest, RowsLieAcrossAStraightWalkwayRoundTheProjectedPoint) {
    struct Caso {
        TVector2D a, b, punto;
        bool porZ;  // the walkway runs along x, so a row spreads along z
    };
    const Caso casos[] = {
        {CrearVector2D(2, 5), CrearVector2D(18, 5), CrearVector2D(10, 5.3f), true},
        {CrearVector2D(5, 2), CrearVector2D(5, 18), CrearVector2D(5.3f, 10), false},
    };
    for (const Caso& c : casos) {
        CMuralla* muralla = Muralla();
        Recto(muralla, c.a, c.b);
        CTropa* tropa = TropaMuro(7, c.punto.x, c.punto.z);
        ASSERT_EQ(tropa->DarNumFilas(), 3);
        tropa->ColocarEnMuralla(c.punto, muralla);
        const TVector2D pie = c.porZ ? CrearVector2D(c.punto.x, 5) : CrearVector2D(5, c.punto.z);
        ExpectPunto(tropa->DarPosicion2D(), pie.x, pie.z);
        EXPECT_EQ(tropa->DarMovimiento()->DarMuralla(), muralla);
        for (int32_t f = 0; f < 3; f++) {
            const CFilaFormacion* fila = tropa->DarFila(f);
            const TVector2D* p = fila->DarPosiciones();
            for (int32_t i = 1; i < fila->DarNumPosiciones(); i++) {
                EXPECT_NEAR(c.porZ ? p[i].x : p[i].z, c.porZ ? p[0].x : p[0].z, kCerca)
                    << "row " << f << " lies across the walkway";
                EXPECT_NEAR(std::fabs(c.porZ ? p[i].z - p[i - 1].z : p[i].x - p[i - 1].x), 1.0f,
                            kCerca);
            }
            EXPECT_EQ(fila->DarUnionMuralla(), muralla->segmentos[0]);
        }
        // Row 0 leads towards the walkway's second end; the rows one spacing apart.
        const float a0 = c.porZ ? tropa->DarFila(0)->DarPosiciones()[0].x
                                : tropa->DarFila(0)->DarPosiciones()[0].z;
        const float a2 = c.porZ ? tropa->DarFila(2)->DarPosiciones()[0].x
                                : tropa->DarFila(2)->DarPosiciones()[0].z;
        EXPECT_NEAR(a0 - a2, 2.0f, kCerca);
    }
}

TEST_F(MurallaTropaTest, ATroopIsAtAWallPositionBetweenItsFirstAndLastRows) {
    CMuralla* muralla = Muralla();
    Recto(muralla, CrearVector2D(2, 5), CrearVector2D(18, 5));
    CTropa* tropa = TropaMuro(7, 10, 5);
    EXPECT_FALSE(tropa->EstaEnPosicionMuralla(CrearVector2D(10, 5), muralla->id)) << "not on it";
    tropa->ColocarEnMuralla(CrearVector2D(10, 5), muralla);
    ASSERT_TRUE(tropa->EstaEnMuralla());
    // The rows lie from x 11 (first) to 9 (last) on the one section.
    struct Caso {
        float x;
        int32_t id;
        bool esta;
    };
    const Caso casos[] = {{10.0f, muralla->id, true},
                          {11.0f, muralla->id, true},
                          {11.5f, muralla->id, false},
                          {8.5f, muralla->id, false},
                          {10.0f, muralla->id + 1, false}};
    for (const Caso& c : casos) {
        EXPECT_EQ(tropa->EstaEnPosicionMuralla(CrearVector2D(c.x, 5), c.id), c.esta)
            << c.x << " " << c.id;
    }
}

TEST_F(MurallaTropaTest, AShortWalkwayBehindPushesTheStartPointForward) {
    muro.amplitudF = 3.0f;
    CMuralla* muralla = Muralla();
    Recto(muralla, CrearVector2D(2, 5), CrearVector2D(18, 5));
    CTropa* tropa = TropaMuro(7, 3, 5);
    const float atras = std::fabs(tropa->DarFila(2)->DarDesplazamientos()[0].x);
    ASSERT_NEAR(atras, 3.0f, kCerca);
    tropa->ColocarEnMuralla(CrearVector2D(3, 5), muralla);
    // One unit of walkway behind the point for a last row three back: 2 short, moved 2.1.
    ExpectPunto(tropa->DarPosicion2D(), 5.1f, 5.0f);
    ExpectPunto(tropa->DarFila(2)->DarPosiciones()[1], 2.1f, 5.0f);
}

TEST_F(MurallaTropaTest, ASectionStartsOnItsFirstArcElseOnItsLongestSegment) {
    // Straight 2..8 along z = 5, a quarter circle about (8, 8) up to (11, 8), straight to z = 18.
    CMuralla* conArco = Muralla();
    CSegmentoMuralla* antes = Recto(conArco, CrearVector2D(2, 5), CrearVector2D(8, 5));
    CSegmentoMuralla* arco = Arco(conArco, CrearVector2D(8, 8), CrearVector2D(8, 5));
    CSegmentoMuralla* despues = Recto(conArco, CrearVector2D(11, 8), CrearVector2D(11, 18));
    Juntar(antes, false, arco, true);
    Juntar(arco, false, despues, true);
    CTropa* tropa = TropaMuro(3, 4, 5);
    ASSERT_EQ(tropa->DarNumFilas(), 1);
    tropa->ColocarEnMuralla(CrearVector2D(4, 5), conArco);
    const TVector2D medio = arco->RotarAlrededor(kPi / 4.0f);
    ExpectPunto(tropa->DarPosicion2D(), medio.x, medio.z);
    EXPECT_EQ(tropa->DarFila(0)->DarUnionMuralla(), arco);
    // Across an arc a row lies along its radius.
    const TVector2D* p = tropa->DarFila(0)->DarPosiciones();
    EXPECT_NEAR(p[0].Diferencia(p[2]).ProductoCruzado(medio.Diferencia(arco->pivote)), 0.0f,
                kCerca);

    CMuralla* recta = Muralla();
    CSegmentoMuralla* corto = Recto(recta, CrearVector2D(2, 12), CrearVector2D(5, 12));
    CSegmentoMuralla* largo = Recto(recta, CrearVector2D(5, 12), CrearVector2D(15, 12));
    Juntar(corto, false, largo, true);
    CTropa* otra = TropaMuro(3, 3, 12);
    otra->ColocarEnMuralla(CrearVector2D(3, 12), recta);
    ExpectPunto(otra->DarPosicion2D(), 5, 12);
    EXPECT_EQ(otra->DarFila(0)->DarUnionMuralla(), largo);
}

TEST_F(MurallaTropaTest, RowsGoOnAlongTheJoinedSegmentsPastACorner) {
    muro.amplitudF = 2.0f;
    CMuralla* muralla = Muralla();
    CSegmentoMuralla* primero = Recto(muralla, CrearVector2D(10, 5), CrearVector2D(12, 5));
    CSegmentoMuralla* segundo = Recto(muralla, CrearVector2D(12, 5), CrearVector2D(12, 15));
    CSegmentoMuralla* tercero = Recto(muralla, CrearVector2D(2, 5), CrearVector2D(10, 5));
    Juntar(primero, false, segundo, true);
    Juntar(tercero, false, primero, true);
    CTropa* tropa = TropaMuro(7, 11, 5);
    tropa->ColocarEnMuralla(CrearVector2D(11, 5), muralla);
    // The longest segment is the start, the point's foot its corner end; the rows two apart
    // along the walkway, the last one round the corner on the far segment.
    ExpectPunto(tropa->DarPosicion2D(), 12, 5);
    EXPECT_EQ(tropa->DarFila(0)->DarUnionMuralla(), segundo);
    ExpectPunto(tropa->DarFila(0)->DarPosiciones()[1], 12, 7);
    EXPECT_EQ(tropa->DarFila(2)->DarUnionMuralla(), tercero);
    ExpectPunto(tropa->DarFila(2)->DarPosiciones()[1], 10, 5);
}

TEST_F(MurallaTropaTest, ARowWhoseFirstSlotIsOnItsLineLaysEverySlotOnTheWalkwayPoint) {
    CMuralla* muralla = Muralla();
    CSegmentoMuralla* s = Recto(muralla, CrearVector2D(2, 5), CrearVector2D(18, 5));
    CTropa* tropa = TropaMuro(3, 10, 5);
    TVector2D* relativas = tropa->DarFila(0)->DarDesplazamientos();
    relativas[0].z = 0.0f;
    CLista<CSegmentoMuralla*> usados;
    ASSERT_TRUE(usados.Anyadir(s));
    tropa->DistribuirFilasEnMuralla(CrearVector2D(10, 5), usados, 0);
    for (int32_t i = 0; i < 3; i++) {
        ExpectPunto(tropa->DarFila(0)->DarPosiciones()[i], 10, 5);
    }
}

TEST_F(MurallaTropaTest, WithBothCentralRowsTheSameTheCentreRowIsLaidOnce) {
    CMuralla* muralla = Muralla();
    CSegmentoMuralla* s = Recto(muralla, CrearVector2D(2, 5), CrearVector2D(18, 5));
    CTropa* tropa = TropaMuro(7, 10, 5);
    ASSERT_EQ(tropa->DarNumFilas(), 3);
    // The reference point behind the last row: no lead row, so both central rows are row 0,
    // five ahead; rows 1 and 2 follow one and two behind it.
    tropa->Colocar(CrearVector2D(6, 5), false);
    tropa->EnlazarFilas();
    ASSERT_EQ(tropa->DarFilaDelante(), 2);
    CLista<CSegmentoMuralla*> usados;
    ASSERT_TRUE(usados.Anyadir(s));
    tropa->DistribuirFilasEnMuralla(CrearVector2D(10, 5), usados, 0);
    // The low side lays row 0 five ahead; the high side walks past those five the other way
    // and lays rows 1 and 2 one spacing apart from there. Laying row 0 again on the high side
    // would push rows 1 and 2 one place along.
    const float esperadas[] = {15.0f, 4.0f, 3.0f};
    for (int32_t f = 0; f < 3; f++) {
        const CFilaFormacion* fila = tropa->DarFila(f);
        EXPECT_EQ(fila->DarUnionMuralla(), s) << "row " << f << " was laid";
        for (int32_t i = 0; i < fila->DarNumPosiciones(); i++) {
            EXPECT_NEAR(fila->DarPosiciones()[i].x, esperadas[f], kCerca) << "row " << f;
        }
    }
}

TEST_F(MurallaTropaTest, NothingHappensWithoutSoldiersOrWalkway) {
    CMuralla* vacia = Muralla();
    CTropa* tropa = TropaMuro(3, 10, 5);
    tropa->ColocarEnMuralla(CrearVector2D(12, 6), vacia);
    ExpectPunto(tropa->DarPosicion2D(), 10, 5);
    CMuralla* muralla = Muralla();
    Recto(muralla, CrearVector2D(2, 5), CrearVector2D(18, 5));
    CTropa* sola = TropaMuro(0, 10, 5);
    sola->ColocarEnMuralla(CrearVector2D(12, 6), muralla);
    ExpectPunto(sola->DarPosicion2D(), 10, 5);
}

}  // namespace
