// Map obstacles: containment of a point, corners, overlap, push-out and the owner's geometry.
#include "map/Obstaculo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "defs/DefUnidad.h"
#include "map/ContextoGrabador.h"
#include "structures/Estructura.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Pi/2 radians, a quarter of a full circle. It swaps a box's extents along x and z, up to float
// rounding, so pushed points and corners of turned boxes are compared with EXPECT_NEAR.
constexpr float kMedioGiro = 1.5707964f;

// A soldier whose definition gives the obstacle's surround sizes.
class CUnidadConDefinicion : public CUnidad {
public:
    // The pointer is untyped and leads into this object, so it is good only while the soldier
    // lives, and later edits to definicion show through it.
    const void* DarDefinicion() const override { return &definicion; }
    TDefUnidad definicion;
};

// mitadX and mitadZ are half sizes, measured from the centre before turning. The owner, id and
// entity table keep their constructor values, which the tests rely on as the state without an
// owner.
CObstaculo Caja(float x, float z, float radio, float mitadX, float mitadZ, float angulo) {
    CObstaculo o;
    o.tipo = OBSTACULO_CAJA;
    o.centro = CrearVector2D(x, z);
    o.radio = radio;
    o.mitadX = mitadX;
    o.mitadZ = mitadZ;
    o.angulo = angulo;
    return o;
}

// Built from a box with zero half sizes, so the radius is the only extent it has.
CObstaculo Circulo(float x, float z, float radio) {
    CObstaculo o = Caja(x, z, radio, 0.0f, 0.0f, 0.0f);
    o.tipo = OBSTACULO_CIRCULO;
    return o;
}

TEST(ObstaculoTest, ContainsPointsOfItsTurnedBoxGrownByTheMargin) {
    struct Caso {
        float angulo;
        TVector2D punto;
        float margen;
        bool dentro;
    };
    // The box has half sizes 2 and 1 around (10, 10). (12.1, 10) is 2.1 out along x: past 2, but
    // within 2.5 once the margin is added. (10, 13.4) is 3.4 out along z, past the grown 1.5.
    // After a quarter turn the long side runs along z, so an offset of (0.5, 1.9) is inside and
    // (1.9, 0.5) is not.
    const Caso casos[] = {
        {0.0f, P(11.9f, 10.5f), 0.0f, true},
        {0.0f, P(12.1f, 10.0f), 0.0f, false},  // inside the circle, outside the box
        {0.0f, P(12.1f, 10.0f), 0.5f, true},
        {0.0f, P(10.0f, 11.2f), 0.0f, false},
        {0.0f, P(10.0f, 13.4f), 0.5f, false},  // beyond the grown circle
        {kMedioGiro, P(10.5f, 11.9f), 0.0f, true},
        {kMedioGiro, P(11.9f, 10.5f), 0.0f, false},
    };
    for (const Caso& caso : casos) {
        CObstaculo caja = Caja(10, 10, 3, 2, 1, caso.angulo);
        EXPECT_EQ(caja.ContienePunto(caso.punto, caso.margen), caso.dentro)
            << caso.angulo << " (" << caso.punto.x << ", " << caso.punto.z << ") " << caso.margen;
    }
}

TEST(ObstaculoTest, ACircleContainsWhatLiesStrictlyInsideRadiusAndMargin) {
    CObstaculo circulo = Circulo(5, 5, 2);
    EXPECT_TRUE(circulo.ContienePunto(P(6.99f, 5.0f), 0.0f));
    // Exactly on the rim, distance 2 against radius 2, counts as outside. The diagonal point below
    // is 1.3 off on both axes, about 1.84 away, and so inside.
    EXPECT_FALSE(circulo.ContienePunto(P(7.0f, 5.0f), 0.0f));
    EXPECT_TRUE(circulo.ContienePunto(P(5.0f, 7.4f), 0.5f));
    EXPECT_TRUE(circulo.ContienePunto(P(6.3f, 6.3f), 0.0f));
    EXPECT_FALSE(circulo.ContienePunto(P(5.0f, 7.6f), 0.5f));
}

TEST(ObstaculoTest, PushesAPointOutThroughTheNearerSide) {
    CObstaculo caja = Caja(10, 10, 3, 2, 1, 0);
    TVector2D punto = P(11.5f, 10.2f);
    TVector2D pie;
    // The offset from the centre is (1.5, 0.2): 0.5 short of the x side but 0.8 short of the z
    // side, so x moves to 12 and z stays. pie receives the point with the pushed coordinate set
    // back to the box's centre line, here (10, 10.2).
    EXPECT_TRUE(caja.Expulsar(&punto, &pie, 0.0f));
    EXPECT_FLOAT_EQ(punto.x, 12.0f);
    EXPECT_FLOAT_EQ(punto.z, 10.2f);
    EXPECT_FLOAT_EQ(pie.x, 10.0f);
    EXPECT_FLOAT_EQ(pie.z, 10.2f);

    punto = P(10.5f, 9.2f);  // nearer the low z side, pushed to it grown by the margin
    // With the margin the half sizes are 2.5 and 1.5. The offset (0.5, -0.8) leaves 2.0 to the x
    // side and 0.7 to the low z side, so z becomes 10 - 1.5 = 8.5.
    EXPECT_TRUE(caja.Expulsar(&punto, &pie, 0.5f));
    EXPECT_FLOAT_EQ(punto.x, 10.5f);
    EXPECT_FLOAT_EQ(punto.z, 8.5f);
    EXPECT_FLOAT_EQ(pie.x, 10.5f);
    EXPECT_FLOAT_EQ(pie.z, 10.0f);

    punto = P(20.0f, 20.0f);
    // A point outside gives false and is left untouched. The second output may be null when the
    // caller has no use for it.
    EXPECT_FALSE(caja.Expulsar(&punto, nullptr, 0.0f));
    EXPECT_EQ(punto.x, 20.0f);
    EXPECT_EQ(punto.z, 20.0f);

    // Turned a quarter: the box's long side now runs along z.
    CObstaculo girada = Caja(10, 10, 3, 2, 1, kMedioGiro);
    punto = P(10.2f, 11.5f);
    // Along the turned long side the point is 1.5 out, 0.5 from the edge; across it there is still
    // 0.8 to go. The push therefore runs along z to 10 + 2.
    EXPECT_TRUE(girada.Expulsar(&punto, nullptr, 0.0f));
    EXPECT_NEAR(punto.x, 10.2f, 1e-5f);
    EXPECT_NEAR(punto.z, 12.0f, 1e-5f);
}

TEST(ObstaculoTest, ACircleObstaclePushesNothingOut) {
    CObstaculo circulo = Circulo(5, 5, 2);
    TVector2D punto = P(5.5f, 5.0f);
    // True reports that the point is inside, not that it moved: for a circle the caller gets its
    // point back unchanged.
    EXPECT_TRUE(circulo.Expulsar(&punto, nullptr, 0.0f));
    EXPECT_EQ(punto.x, 5.5f);
    EXPECT_EQ(punto.z, 5.0f);
}

TEST(ObstaculoTest, ScenerySeesACircleThroughTheOthersSideLines) {
    CObstaculo caja = Caja(0, 0, 3, 2, 1, 0);   // no owner
    CObstaculo circulo = Circulo(0, 0, 0.5f);  // no owner either
    // The second argument stands in for the circle's own centre. At (2.3, 0) it is 0.3 from the
    // side at x = 2, less than its radius 0.5; at (5, 0) the nearest side lines are z = 1 and z =
    // -1, a full 1 away.
    EXPECT_TRUE(circulo.SeSolapaEn(caja, P(2.3f, 0.0f)));
    EXPECT_TRUE(circulo.SeSolapaEn(caja, P(0.0f, -1.3f)));
    EXPECT_FALSE(circulo.SeSolapaEn(caja, P(5.0f, 0.0f)));
    // A circle well inside the box, away from all four side lines, does not count.
    EXPECT_FALSE(circulo.SeSolapaEn(caja, P(0.0f, 0.0f)));

    // An other obstacle whose owner field is exactly 0 is taken as a circle.
    caja.duenyo = 0;
    // The box's radius 3 now counts instead of its sides, so the limit is 3 + 0.5: 3.4 overlaps
    // and 3.6 does not. An owner of 0 is thus different from the value a fresh obstacle starts
    // with.
    EXPECT_TRUE(circulo.SeSolapaEn(caja, P(0.0f, 0.0f)));
    EXPECT_TRUE(circulo.SeSolapaEn(caja, P(3.4f, 0.0f)));
    EXPECT_FALSE(circulo.SeSolapaEn(caja, P(3.6f, 0.0f)));
}

class ObstaculoConDuenyoTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test places soldiers in a world
    // that failed to reset.
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    // A soldier at the point, turned by the angle, with surround half sizes hx and hz.
    CUnidadConDefinicion* Soldado(float x, float z, float angulo, float hx, float hz) {
        // Slots are handed out in order from a fixed array, so at most four soldiers may be
        // requested before numSoldados is set back to 0.
        CUnidadConDefinicion* unidad = &soldados[numSoldados++];
        unidad->Init(&mundo);
        unidad->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        unidad->PonerAngulo(angulo);
        unidad->definicion.radioRodeoX = hx;
        // The definition's Y size is the half size along the ground's z axis.
        unidad->definicion.radioRodeoY = hz;
        return unidad;
    }
    // The centre is a copy of the soldier's present position, while the half sizes and angle stay
    // 0. Any box shape seen in a test therefore comes from the owner, reached by its handle
    // through the entity table.
    CObstaculo DeSoldado(const CUnidad* unidad, float radio) {
        CObstaculo o = Circulo(unidad->DarPosicion2D().x, unidad->DarPosicion2D().z, radio);
        o.tipo = OBSTACULO_CAJA;
        o.duenyo = unidad->DarHandle();
        o.PonerTablaEntes(&mundo.DarTablaEntes());
        return o;
    }

    // Members are destroyed in reverse order, so the world declared first outlives the soldiers
    // that were initialised with it.
    CMundo mundo;
    CUnidadConDefinicion soldados[4];
    int numSoldados = 0;
};

TEST_F(ObstaculoConDuenyoTest, ASoldiersObstacleTakesItsPlaceSizesAndHeading) {
    CUnidadConDefinicion* unidad = Soldado(10, 10, kMedioGiro, 2, 1);
    CObstaculo o = DeSoldado(unidad, 3);
    EXPECT_TRUE(o.ContienePunto(P(10.5f, 11.9f), 0.0f));
    EXPECT_FALSE(o.ContienePunto(P(11.9f, 10.5f), 0.0f));

    // The soldier walks on: containment follows at once, the record only when brought up to date.
    unidad->PonerPosicion3D(CrearVector3(20.0f, 0.0f, 10.0f));
    // The point is (0.5, 1.9) from the soldier's new place at (20, 10), yet the record still says
    // x = 10: containment reads the owner, not the stored centre.
    EXPECT_TRUE(o.ContienePunto(P(20.5f, 11.9f), 0.0f));
    EXPECT_EQ(o.centro.x, 10.0f);
    o.ActualizarDesdeUnidad();
    EXPECT_EQ(o.centro.x, 20.0f);
    EXPECT_EQ(o.angulo, kMedioGiro);

    // Corners: the record's own centre, the soldier's sizes and heading.
    TVector2D esquinas[4];
    o.DarEsquinas(esquinas);
    // Corner 0 is the local (-2, -1). A quarter turn takes it to (1, -2), which from the centre
    // (20, 10) gives (21, 8). Corner 2 is the opposite one, (2, 1), and lands on (19, 12).
    EXPECT_NEAR(esquinas[0].x, 21.0f, 1e-5f);
    EXPECT_NEAR(esquinas[0].z, 8.0f, 1e-5f);
    EXPECT_NEAR(esquinas[2].x, 19.0f, 1e-5f);
    EXPECT_NEAR(esquinas[2].z, 12.0f, 1e-5f);
}

TEST_F(ObstaculoConDuenyoTest, AnObstacleWhoseOwnerDiedContainsNothing) {
    CUnidadConDefinicion* unidad = Soldado(10, 10, 0, 2, 1);
    CObstaculo o = DeSoldado(unidad, 3);
    ASSERT_TRUE(o.ContienePunto(P(10.0f, 10.0f), 0.0f));
    unidad->End();
    for (TVector2D punto : {P(10.0f, 10.0f), P(11.0f, 10.5f), P(9.0f, 9.5f)}) {
        EXPECT_FALSE(o.ContienePunto(punto, 1.0f));
    }
    // With the owner gone there is nothing to copy from, so the record keeps its last centre.
    o.ActualizarDesdeUnidad();
    EXPECT_EQ(o.centro.x, 10.0f);

    CObstaculo sinTabla = Caja(10, 10, 3, 2, 1, 0);
    sinTabla.duenyo = 5;  // an owner that cannot be resolved at all
    // Without an owner this box would contain its own centre. An owner that is set but not found
    // makes it empty instead of falling back on the record's geometry.
    EXPECT_FALSE(sinTabla.ContienePunto(P(10.0f, 10.0f), 0.0f));
}

TEST_F(ObstaculoConDuenyoTest, AStructuresObstacleTakesItsCentreSurroundAndHeading) {
    TDefEstructura definicion;
    definicion.anchoRodeoX = 2.0f;  // no y size: the record's own
    CEstructura estructura;
    estructura.Init(&mundo);
    estructura.PonerCentro(P(30.0f, 30.0f));
    estructura.PonerAngulo(kMedioGiro);
    estructura.PonerDefinicion(&definicion);
    // The record disagrees with the structure in centre, x size and angle. Only its mitadZ of 1 is
    // used, because the definition gives no size for that side.
    CObstaculo o = Caja(29, 29, 4, 1, 1, 0);
    o.duenyo = estructura.DarHandle();
    o.PonerTablaEntes(&mundo.DarTablaEntes());
    // Turned a quarter around (30, 30): 1 across x, 2 along z.
    EXPECT_TRUE(o.ContienePunto(P(30.9f, 31.9f), 0.0f));
    EXPECT_FALSE(o.ContienePunto(P(31.1f, 30.0f), 0.0f));
    EXPECT_FALSE(o.ContienePunto(P(30.0f, 32.1f), 0.0f));
}

TEST_F(ObstaculoConDuenyoTest, SoldiersOverlapExactlyWhenTheirTurnedBoxesDo) {
    struct Caso {
        TVector2D otro;
        float angulo;
        float mitadX;
        float radio;
        bool solapan;
    };
    // Two upright boxes with half size 1 meet below a distance of 2. Turned by 45 degrees, a box
    // of half sizes 1 and 1 reaches 1.414 along x, so the limit is 2.414: 2.3 overlaps and 2.5
    // does not. With its 1.6 side along z the limit is 2.6. The radii of 0.01 and 10 have no say
    // in the result.
    const Caso casos[] = {
        {P(1.5f, 0.0f), 0.0f, 1.0f, 0.01f, true},          // tiny circles, overlapping boxes
        {P(2.5f, 0.0f), 0.0f, 1.0f, 10.0f, false},         // huge circles, boxes apart
        {P(2.3f, 0.0f), 0.7853982f, 1.0f, 0.01f, true},    // a turned corner reaches in
        {P(2.5f, 0.0f), 0.7853982f, 1.0f, 10.0f, false},   // and here stops short
        {P(0.0f, 2.5f), kMedioGiro, 1.6f, 10.0f, true},    // its long side turned along z
        {P(0.0f, 2.5f), 0.0f, 1.6f, 10.0f, false},         // the same box unturned
        {P(2.1f, 2.1f), 0.0f, 1.0f, 10.0f, false},
    };
    for (const Caso& caso : casos) {
        // Each case takes the first two slots again, which is why both soldiers are ended at the
        // bottom of the loop before being initialised anew.
        numSoldados = 0;
        CUnidadConDefinicion* a = Soldado(0, 0, 0, 1, 1);
        CUnidadConDefinicion* b = Soldado(caso.otro.x, caso.otro.z, caso.angulo, caso.mitadX, 1);
        CObstaculo oa = DeSoldado(a, caso.radio);
        CObstaculo ob = DeSoldado(b, caso.radio);
        EXPECT_EQ(oa.SeSolapa(ob), caso.solapan) << caso.otro.x << ", " << caso.otro.z;
        // The answer must not depend on which of the two obstacles is asked.
        EXPECT_EQ(ob.SeSolapa(oa), caso.solapan) << caso.otro.x << ", " << caso.otro.z;
        a->End();
        b->End();
    }
}

TEST_F(ObstaculoConDuenyoTest, ASoldiersBoxMeetsSceneryByTheSceneryCircle) {
    CUnidadConDefinicion* unidad = Soldado(0, 0, 0, 2, 1);
    CObstaculo mio = DeSoldado(unidad, 3);
    // The circle is 0.3 from the box side at x = 2, within its radius 0.5. At 2.8 the gap is 0.8
    // and they are apart, although the soldier's own radius of 3 would reach it.
    EXPECT_TRUE(mio.SeSolapa(Circulo(2.3f, 0.0f, 0.5f)));
    EXPECT_FALSE(mio.SeSolapa(Circulo(2.8f, 0.0f, 0.5f)));
    EXPECT_FALSE(mio.SeSolapa(Circulo(9.0f, 0.0f, 0.5f)));
}

class ObstaculosDelMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mapa.Init(&mundo, 30, 30), 0);
    }
    // The obstacles live on the tests' stacks: the world's index must not free them.
    void TearDown() override {
        // The test body has returned by now and its obstacles no longer exist, so entries are
        // removed by id alone.
        for (int32_t id : registrados) {
            mundo.DarTablaObstaculos().Quitar(id);
        }
    }
    // Files the obstacle in the world's table and registers it in its sector.
    void Registrar(CObstaculo* obstaculo, int32_t id) {
        obstaculo->id = id;
        // The table comes before the sector because the map finds obstacles by id through the
        // world. A failure here leaves only this helper; the test itself carries on.
        ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(id, obstaculo), 0);
        registrados.push_back(id);
        mapa.AnyadirObstaculoASector(obstaculo);
    }

    std::vector<int32_t> registrados;
    CMundo mundo;
    // Must stay below mundo, since the reference is bound to the map inside it during
    // construction.
    CMapaLogico& mapa = mundo.DarMapa();
};

TEST_F(ObstaculosDelMapaTest, TheFirstListedObstacleThatContainsThePointIsFound) {
    CObstaculo grande = Circulo(5, 5, 3);
    CObstaculo pequenyo = Circulo(6, 5, 1);
    CObstaculo vecino = Circulo(11, 5, 2.5f);  // in the next sector, reaching into this one
    Registrar(&grande, 1);
    Registrar(&pequenyo, 2);
    Registrar(&vecino, 3);
    // The point lies in both circles, 1 from the centre of grande and on that of pequenyo. The one
    // registered first wins, not the closest or smallest.
    EXPECT_EQ(mapa.BuscarObstaculoEnPunto(P(6.0f, 5.0f)), &grande);
    EXPECT_EQ(mapa.BuscarObstaculoEnPunto(P(9.0f, 5.0f)), &vecino);
    EXPECT_EQ(mapa.BuscarObstaculoEnPunto(P(5.0f, 9.5f)), nullptr);

    // Ids that the world does not know are skipped.
    ASSERT_EQ(mapa.DarSector(0, 0)->obstaculos.Insertar(-4, 0), 0);
    ASSERT_EQ(mapa.DarSector(0, 0)->obstaculos.Insertar(99, 0), 0);
    EXPECT_EQ(mapa.BuscarObstaculoEnPunto(P(6.0f, 5.0f)), &grande);

    mapa.DesregistrarObstaculo(1);
    EXPECT_EQ(mapa.BuscarObstaculoEnPunto(P(6.0f, 5.0f)), &pequenyo);
    // The id -4 is still listed in the sector, but the world cannot resolve it, so unregistering
    // it changes nothing and the count stays.
    const int antes = mapa.DarSector(0, 0)->obstaculos.DarNumElementos();
    mapa.DesregistrarObstaculo(-4);
    mapa.DesregistrarObstaculo(77);
    EXPECT_EQ(mapa.DarSector(0, 0)->obstaculos.DarNumElementos(), antes);
}

TEST(ObstaculoTest, DebugViewDrawsTheCircleOrTheBoxInRed) {
    CContextoGrabador contexto;
    Circulo(4, 5, 2).DibujarDepuracion(&contexto);
    std::vector<CContextoGrabador::TTrazo> circulos = contexto.DeTipo(1);
    // Stops the test before indexing if nothing was recorded. A circle's stroke carries the centre
    // in a and the radius in b.x.
    ASSERT_EQ(circulos.size(), 1u);
    EXPECT_EQ(circulos[0].a.x, 4.0f);
    EXPECT_EQ(circulos[0].a.z, 5.0f);
    EXPECT_EQ(circulos[0].b.x, 2.0f);
    EXPECT_EQ(circulos[0].color, 0xFFFF0000u);

    Caja(10, 10, 3, 2, 1, 0).DibujarDepuracion(&contexto);
    std::vector<CContextoGrabador::TTrazo> lineas = contexto.DeTipo(2);
    ASSERT_EQ(lineas.size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        // Each side starts where the one before ended, the last closing on the first.
        const auto& siguiente = lineas[(i + 1) % 4];
        EXPECT_EQ(lineas[i].b.x, siguiente.a.x);
        EXPECT_EQ(lineas[i].b.z, siguiente.a.z);
        EXPECT_EQ(lineas[i].color, 0xFFFF0000u);
    }
    EXPECT_EQ(lineas[0].a.x, 8.0f);
    EXPECT_EQ(lineas[0].a.z, 9.0f);

    CObstaculo otro = Caja(0, 0, 1, 1, 1, 0);
    otro.tipo = 7;
    otro.DibujarDepuracion(&contexto);
    // One circle and four box sides: the obstacle of type 7 added nothing.
    EXPECT_EQ(contexto.trazos.size(), 5u);
    Circulo(4, 5, 2).DibujarDepuracion(nullptr);  // headless: nothing to draw into
}

TEST(ObstaculoTest, SavedRecordIsThirtySixBytesAndReadsBack) {
    const std::string ruta =
        ::testing::TempDir() + "obstaculo_" + std::to_string(getpid()) + ".sav";
    CContextoSerializacion contexto;
    // Uses the same Serializar for both directions, chosen by the flag. The context is captured by
    // reference, so the world set on it further down is seen by later calls. The archive is closed
    // before returning, so the bytes are in the file when contenido reads it.
    auto pasar = [&](CObstaculo* o, bool escribir) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        int resultado = o->Serializar(&archivo, &contexto);
        archivo.Cerrar();
        return resultado;
    };
    auto contenido = [&] {
        std::ifstream f(ruta, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                    std::istreambuf_iterator<char>());
    };
    CObstaculo original = Caja(10.5f, -3.25f, 3, 2, 1, kMedioGiro);
    original.id = 77;
    original.duenyo = 0x2001;
    ASSERT_EQ(pasar(&original, true), 0);
    const std::vector<uint8_t> escrito = contenido();
    ASSERT_EQ(escrito.size(), 36u);
    EXPECT_EQ(escrito[0], 1u);
    // The id starts at byte 28 and the owner at byte 32, low byte first: 0x2001 is stored as 01
    // 20, which puts 0x20 at byte 33.
    EXPECT_EQ(escrito[28], 77u);
    EXPECT_EQ(escrito[33], 0x20u);

    CMundo mundo;
    // Needed before reading: the loaded obstacle takes its entity table from the context's world,
    // and could not resolve its owner without one.
    contexto.PonerMundo(&mundo);
    CObstaculo leido;
    ASSERT_EQ(pasar(&leido, false), 0);
    EXPECT_EQ(leido.DarTablaEntes(), &mundo.DarTablaEntes());
    EXPECT_EQ(leido.tipo, OBSTACULO_CAJA);
    EXPECT_EQ(leido.centro.z, -3.25f);
    EXPECT_EQ(leido.angulo, kMedioGiro);
    EXPECT_EQ(leido.duenyo, 0x2001);
    // Writing the loaded obstacle again must give the same bytes, which covers the fields not
    // compared one by one above.
    ASSERT_EQ(pasar(&leido, true), 0);
    EXPECT_EQ(contenido(), escrito);
    std::remove(ruta.c_str());

    // A null archive is refused with 1, where success gives 0.
    EXPECT_EQ(original.Serializar(nullptr, &contexto), 1);
}

}  // namespace
