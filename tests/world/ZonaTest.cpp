/*
 * Checks the zone shapes (rectangle, ellipse and polygon) against hand-worked expectations:
 * creation, containment, outline cells, debug drawing, random target points and the saved form.
 * Small helpers wrap the raw pointers from the factory functions in unique_ptr, so each zone is
 * freed when its test ends. Most tests are tables whose case name is printed on failure. Two
 * fixtures add shared state: one sets up a small map and a fixed random seed before each test, the
 * other owns two temporary save files and deletes them afterwards.
 */
#include "world/Zona.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/IteradorElipse.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/map/MapaAscii.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using TZonaPtr = std::unique_ptr<CZona>;

TVector2D P(float x, float z) {
    return CrearVector2D(x, z);
}

// The slanted edge is x + z = 6 and the centroid is (0 + 6 + 0) / 3 = 2 on both axes; the tests
// below rely on both.
const TVector2D kTriangulo[] = {{0.0f, 0.0f}, {6.0f, 0.0f}, {0.0f, 6.0f}};
const TVector2D kCuadrado[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};

// The corners go through in the order given, without sorting, so that a test can also build a
// reversed rectangle.
TZonaPtr Rectangulo(float x1, float z1, float x2, float z2) {
    return TZonaPtr(CrearZonaRectangulo(P(x1, z1), P(x2, z2)));
}
// ra runs along x and rb along z; either may be the longer one.
TZonaPtr Elipse(float cx, float cz, float ra, float rb) {
    return TZonaPtr(CrearZonaElipse(P(cx, cz), ra, rb));
}
TZonaPtr Triangulo() {
    return TZonaPtr(CrearZonaPoligono(3, kTriangulo));
}

// Copies the linked list in order, duplicates included, so that a whole outline can be compared
// with one EXPECT_EQ.
std::vector<TCelda> Celdas(const CLista<TCelda>& lista) {
    std::vector<TCelda> celdas;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        celdas.push_back(nodo->elemento);
    }
    return celdas;
}

// --- creation ---

TEST(ZonaTest, NewZonesAreInitialisedUnnamedAndWithoutId) {
    // The braced list holds the unique_ptrs as const elements, so the loop has to bind by
    // reference; a copy would not compile.
    for (const TZonaPtr& zona : {Rectangulo(0, 0, 1, 1), Elipse(0, 0, 1, 1), Triangulo()}) {
        ASSERT_NE(zona, nullptr);
        EXPECT_TRUE(zona->EstaInicializada());
        EXPECT_STREQ(zona->DarNombre(), "SIN_NOMBRE");
        EXPECT_EQ(zona->DarId(), -1);
    }
}

TEST(ZonaTest, APolygonNeedsACorner) {
    // The corner array is valid in both calls, so it is the count alone that makes the factory
    // return null.
    EXPECT_EQ(CrearZonaPoligono(0, kTriangulo), nullptr);
    EXPECT_EQ(CrearZonaPoligono(-3, kTriangulo), nullptr);
}

TEST(ZonaTest, ShapeCodesMakeEmptyZonesForLoadingAndOtherCodesNone) {
    // A zone made from its code alone has no geometry until a load fills it, so it must contain no
    // point, not even the origin.
    for (int32_t tipo : {ZONA_RECTANGULO, ZONA_ELIPSE, ZONA_POLIGONO}) {
        TZonaPtr zona(CrearZonaPorTipo(tipo));
        ASSERT_NE(zona, nullptr);
        EXPECT_EQ(zona->DarTipo(), tipo);
        EXPECT_FALSE(zona->EstaInicializada());
        EXPECT_FALSE(zona->Contiene(P(0, 0)));
    }
    EXPECT_EQ(CrearZonaPorTipo(3), nullptr);
    EXPECT_EQ(CrearZonaPorTipo(-1), nullptr);
}

TEST(ZonaTest, NamesAreCutToWhatASaveHolds) {
    TZonaPtr zona = Rectangulo(0, 0, 1, 1);
    // The result counts one more than the characters kept: 4 letters give 5.
    EXPECT_EQ(PonerNombre(zona.get(), "Vado"), 5);
    EXPECT_STREQ(zona->DarNombre(), "Vado");
    const std::string largo(300, 'z');
    // A name that is too long is shortened, not refused, and the result reflects the cut length
    // rather than the 300 characters passed in.
    EXPECT_EQ(PonerNombre(zona.get(), largo.c_str()), kLongitudMaximaNombreZona + 1);
    EXPECT_EQ(std::string(zona->DarNombre()), largo.substr(0, kLongitudMaximaNombreZona));
}

// --- geometry ---

TEST(ZonaTest, ContainmentOfEachShape) {
    struct TCaso {
        const char* caso;
        TZonaPtr zona;
        TVector2D punto;
        bool dentro;
    };
    // Boundaries are exclusive: a point exactly on a rectangle's side or corner, or at an
    // ellipse's radius, is outside. The ellipse cases follow (dx/ra)² + (dz/rb)² < 1: (13.9, 10)
    // gives 0.975² = 0.95, inside, while (13.5, 11.5) gives 0.77 + 0.56 = 1.33, outside although
    // it is within the bounding box. For the triangle, 3.5 + 3.5 = 7 lies past the edge x + z = 6.
    TCaso casos[] = {
        {"rectangle inside", Rectangulo(2, 3, 6, 8), P(4, 5), true},
        {"rectangle left side", Rectangulo(2, 3, 6, 8), P(2, 5), false},
        {"rectangle top side", Rectangulo(2, 3, 6, 8), P(4, 8), false},
        {"rectangle corner", Rectangulo(2, 3, 6, 8), P(6, 8), false},
        {"rectangle outside", Rectangulo(2, 3, 6, 8), P(7, 5), false},
        {"reversed rectangle", Rectangulo(6, 8, 2, 3), P(4, 5), false},
        {"ellipse along its long radius", Elipse(10, 10, 4, 2), P(13.9f, 10), true},
        {"ellipse on its short radius", Elipse(10, 10, 4, 2), P(10, 12), false},
        {"ellipse on its long radius", Elipse(10, 10, 4, 2), P(14, 10), false},
        {"ellipse centre", Elipse(10, 10, 4, 2), P(10, 10), true},
        {"ellipse corner of its box", Elipse(10, 10, 4, 2), P(13.5f, 11.5f), false},
        {"circle", Elipse(0, 0, 1, 1), P(0.7f, 0.7f), true},
        {"polygon inside", Triangulo(), P(1, 1), true},
        {"polygon past its slanted edge", Triangulo(), P(3.5f, 3.5f), false},
        {"polygon outside", Triangulo(), P(-1, 1), false},
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(c.zona->Contiene(c.punto), c.dentro) << c.caso;
        // Both queries must agree on every point of the table, including those that lie exactly on
        // a boundary.
        EXPECT_EQ(c.zona->ContieneBorde(c.punto), c.dentro) << c.caso;
    }
}

TEST(ZonaTest, TroopsAreInsideWhereTheirReferencePointIs) {
    TZonaPtr zona = Rectangulo(0, 0, 10, 10);
    CTropa tropa;
    // The height of 7 must not matter: containment uses x and z only. The second position fails
    // because of z = 15.
    tropa.PonerPosicion3D(CrearVector3(5, 7, 5));
    EXPECT_TRUE(ContieneTropa(*zona, tropa));
    tropa.PonerPosicion3D(CrearVector3(5, 0, 15));
    EXPECT_FALSE(ContieneTropa(*zona, tropa));
}

TEST(ZonaTest, SoldiersAreCountedOverTheCivilizationsTroopsInside) {
    TZonaPtr zona = Rectangulo(0, 0, 10, 10);
    CCivilizacion civilizacion;
    // The troops stand at z = 5, so x decides: 5 and 8 are inside the zone, 20 is not. The
    // expected count is 3 + 2 = 5, leaving out the last 4 soldiers.
    const struct {
        float x;
        int soldados;
    } tropas[] = {{5, 3}, {8, 2}, {20, 4}};
    for (const auto& t : tropas) {
        auto* tropa = new CTropa;
        tropa->PonerPosicion3D(CrearVector3(t.x, 0, 5));
        for (int i = 0; i < t.soldados; i++) {
            auto* unidad = new CUnidad;
            ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
        }
        ASSERT_TRUE(civilizacion.AnyadirTropa(tropa));
    }
    EXPECT_EQ(ContarUnidadesEnZona(*zona, civilizacion), 5);
}

TEST(ZonaTest, CentreAndRadiusOfEachShape) {
    struct TCaso {
        const char* caso;
        TZonaPtr zona;
        TVector2D centro;
        float radio;
    };
    // A rectangle's radius is half its longer side, 8 / 2 = 4, not half its diagonal. An ellipse
    // gives the larger of its two radii. A polygon gives the distance from its centroid to the
    // farthest corner: from (2, 2) to (6, 0) is √(16 + 4).
    TCaso casos[] = {
        {"rectangle", Rectangulo(2, 4, 10, 6), P(6, 5), 4.0f},
        {"ellipse", Elipse(3, 5, 2, 7), P(3, 5), 7.0f},
        {"polygon", Triangulo(), P(2, 2), std::sqrt(20.0f)},
    };
    for (const TCaso& c : casos) {
        EXPECT_FLOAT_EQ(c.zona->DarCentro().x, c.centro.x) << c.caso;
        EXPECT_FLOAT_EQ(c.zona->DarCentro().z, c.centro.z) << c.caso;
        EXPECT_FLOAT_EQ(c.zona->DarRadio(), c.radio) << c.caso;
    }
}

// The return value tells whether the start point is inside, not whether an exit was found. With a
// zero direction the call returns true and still leaves the output alone, so a caller can't take
// true as proof that the point was written.
TEST(ZonaTest, TheRayFromInsideLeavesTheRectangleThroughTheSideItHeadsFor) {
    TZonaPtr zona = Rectangulo(0, 0, 10, 4);
    struct TCaso {
        const char* caso;
        TVector2D punto;
        TVector2D direccion;
        bool contiene;
        bool corta;
        TVector2D salida;
    };
    // The direction need not have unit length. On the diagonal from (5, 2), the top is reached
    // after 2 steps and the right side after 5, so the nearer hit wins and the exit is (7, 4).
    const TCaso casos[] = {
        {"east", P(5, 2), P(3, 0), true, true, P(10, 2)},
        {"west", P(5, 2), P(-1, 0), true, true, P(0, 2)},
        {"north through the top side", P(5, 2), P(0, 2), true, true, P(5, 4)},
        {"south through the bottom side", P(5, 2), P(0, -1), true, true, P(5, 0)},
        {"diagonal reaching the top first", P(5, 2), P(1, 1), true, true, P(7, 4)},
        {"no direction", P(5, 2), P(0, 0), true, false, P(0, 0)},
        {"from outside", P(15, 2), P(1, 0), false, false, P(0, 0)},
    };
    for (const TCaso& c : casos) {
        // The -99 marker lies outside the zone, so an output that was not written can be told from
        // a real exit point.
        TVector2D salida = P(-99, -99);
        EXPECT_EQ(zona->PuntoSalida(c.punto, c.direccion, &salida), c.contiene) << c.caso;
        const TVector2D esperada = c.corta ? c.salida : P(-99, -99);
        EXPECT_NEAR(salida.x, esperada.x, 1e-4f) << c.caso;
        EXPECT_NEAR(salida.z, esperada.z, 1e-4f) << c.caso;
    }
    // Ellipses and polygons give no exit point: the call returns false even from inside and the
    // output keeps its marker.
    TVector2D salida = P(-99, -99);
    EXPECT_FALSE(Elipse(0, 0, 5, 5)->PuntoSalida(P(0, 0), P(1, 0), &salida));
    EXPECT_FALSE(Triangulo()->PuntoSalida(P(1, 1), P(1, 0), &salida));
    EXPECT_EQ(salida.x, -99);
}

TEST(ZonaTest, OutlineCellsOfEachShape) {
    CLista<TCelda> celdas;
    // A cell placed beforehand shows which shapes touch the list: the rectangle neither adds to it
    // nor clears it, while the polygon below replaces its contents.
    celdas.Anyadir(TCelda{7, 7});
    Rectangulo(0, 0, 4, 4)->DarCeldasBorde(&celdas);
    EXPECT_EQ(Celdas(celdas), (std::vector<TCelda>{{7, 7}})) << "a rectangle leaves the list";

    TZonaPtr(CrearZonaPoligono(4, kCuadrado))->DarCeldasBorde(&celdas);
    // Each edge is walked with both its ends, so shared corners appear twice: 4 edges of 3 cells
    // make 12 entries, and the last one returns to (0, 0).
    const std::vector<TCelda> cuadrado = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2},
                                          {2, 2}, {1, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 0}};
    EXPECT_EQ(Celdas(celdas), cuadrado);

    // Centre and radii are truncated to whole cells before the walk: (10.7, 20.2) becomes (10,
    // 20), and 3.9 and 2.5 become 3 and 2. The reference walker is set up with those integers.
    Elipse(10.7f, 20.2f, 3.9f, 2.5f)->DarCeldasBorde(&celdas);
    CIteradorElipse elipse;
    ASSERT_EQ(elipse.Init(TCelda{10, 20}, 3, 2), 0);
    std::vector<TCelda> esperadas;
    for (int i = 0; i + 1 < elipse.DarNumPuntos(); i++) {
        // The walker's points are offsets from the centre, hence the 10 and 20 added here.
        esperadas.push_back({10 + elipse.DarPuntos()[i].x, 20 + elipse.DarPuntos()[i].z});
    }
    EXPECT_EQ(Celdas(celdas), esperadas) << "the walker's closing cell is left out";
    elipse.End();

    // 0.5 truncates to a radius of 0. The list still holds the previous outline, so the zero count
    // also shows that it is emptied.
    Elipse(5, 5, 0.5f, 3)->DarCeldasBorde(&celdas);
    EXPECT_EQ(celdas.DarNumElementos(), 0) << "a radius below one cell has no outline";
}

TEST(ZonaTest, DebugDrawingOfEachShape) {
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.Init(8, 8), 0);
    // Raises a single corner of the square used below, so that the polygon's strokes show whether
    // terrain height is followed.
    alturas.PonerAlturaCasilla(2, 0, 3.0f);
    CContextoGrabador contexto;
    Rectangulo(0, 0, 4, 4)->Dibujar(&contexto, &alturas);
    EXPECT_TRUE(contexto.trazos.empty());

    Elipse(3, 4, 2, 5)->Dibujar(&contexto, &alturas);
    ASSERT_EQ(contexto.trazos.size(), 1u);
    EXPECT_EQ(contexto.trazos[0].puntos, 1);
    EXPECT_EQ(contexto.trazos[0].color, kColorZona);
    // This is the ellipse's first radius, not the larger 5 that DarRadio would return.
    EXPECT_FLOAT_EQ(contexto.trazos[0].b.x, 2.0f);
    EXPECT_FLOAT_EQ(contexto.trazos[0].a.y, 0.0f);

    // Drops the ellipse's stroke so that the indices below start at the polygon's first edge.
    contexto.trazos.clear();
    TZonaPtr(CrearZonaPoligono(4, kCuadrado))->Dibujar(&contexto, &alturas);
    ASSERT_EQ(contexto.Contar(2, kColorZona), 4);
    // Polygon edges are drawn 0.5 above the terrain: 0 + 0.5 at the first corner and 3 + 0.5 at
    // the raised one.
    EXPECT_FLOAT_EQ(contexto.trazos[0].a.y, 0.5f);
    EXPECT_FLOAT_EQ(contexto.trazos[0].b.y, 3.5f) << "the corner at (2, 0) stands on height 3";
    EXPECT_FLOAT_EQ(contexto.trazos[3].b.x, 0.0f) << "the last edge closes on the first corner";

    Triangulo()->Dibujar(nullptr, nullptr);  // headless: nothing to draw on
}

// --- random points ---

class PuntoAleatorioZonaTest : public ::testing::Test {
protected:
    // The map is loaded into a freshly reset world, and the troop is attached afterwards. The two
    // '#' rows block columns 8 and 9 at z 6 and 7. Seeding last gives each test the same first
    // draw, which it can replay by seeding again with the same value.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {"..........", "..........", "..........", "..........",
                                   "..........", "..........", "........##", "........##",
                                   "..........", ".........."}),
                  0);
        tropa.Init(&mundo);
        PonerSemillaAleatorio(12345);
    }

    // Declared before the troop so that it is destroyed after it; the troop is initialised with a
    // pointer to this world.
    CMundo mundo;
    CTropa tropa;
    const TClaseMovimiento movimiento{};
};

TEST_F(PuntoAleatorioZonaTest, TheRectanglesPointLiesOnItsDiagonal) {
    TZonaPtr zona = Rectangulo(1, 1, 7, 4);
    const TVector2D punto = zona->PuntoAleatorio(tropa, movimiento);
    PonerSemillaAleatorio(12345);
    const float t = AleatorioReal(1.0f);
    EXPECT_FLOAT_EQ(punto.x, 1 + 6 * t);
    EXPECT_FLOAT_EQ(punto.z, 1 + 3 * t);
}

// The draw is an angle over a full turn, scaled by each radius, so the point satisfies the ellipse
// equation with 1 and never falls in the interior.
TEST_F(PuntoAleatorioZonaTest, TheEllipsesPointLiesOnItsOutline) {
    TZonaPtr zona = Elipse(5, 5, 3, 2);
    const TVector2D punto = zona->PuntoAleatorio(tropa, movimiento);
    const float dx = (punto.x - 5) / 3;
    const float dz = (punto.z - 5) / 2;
    EXPECT_NEAR(dx * dx + dz * dz, 1.0f, 1e-4f);
    PonerSemillaAleatorio(12345);
    const float angulo = AleatorioReal(6.283185f);
    EXPECT_FLOAT_EQ(punto.x, 5 + std::cos(angulo) * 3);
}

TEST_F(PuntoAleatorioZonaTest, AnUnreachableTargetGivesTheCentre) {
    // The whole zone lies on blocked cells. The centre comes back even though it is blocked too,
    // so a caller can't assume that the returned point is reachable.
    TZonaPtr zona = Rectangulo(8.5f, 6.5f, 9.5f, 7.5f);
    const TVector2D punto = zona->PuntoAleatorio(tropa, movimiento);
    EXPECT_FLOAT_EQ(punto.x, 9.0f);
    EXPECT_FLOAT_EQ(punto.z, 7.0f);
}

TEST_F(PuntoAleatorioZonaTest, ATroopWithoutAMapGoesToTheCentre) {
    // Init is not called on this troop, so it has no world to look a route up in.
    CTropa sinMapa;
    const TVector2D punto = Rectangulo(0, 0, 4, 2)->PuntoAleatorio(sinMapa, movimiento);
    EXPECT_FLOAT_EQ(punto.x, 2.0f);
    EXPECT_FLOAT_EQ(punto.z, 1.0f);
}

TEST_F(PuntoAleatorioZonaTest, ThePolygonsPointIsItsCentroidAndDrawsNothing) {
    // An unchanged seed proves that no number was drawn. An extra draw here would shift every
    // later result of the shared generator.
    const uint32_t semilla = DarSemillaAleatorio();
    const TVector2D punto = Triangulo()->PuntoAleatorio(tropa, movimiento);
    EXPECT_FLOAT_EQ(punto.x, 2.0f);
    EXPECT_FLOAT_EQ(punto.z, 2.0f);
    EXPECT_EQ(DarSemillaAleatorio(), semilla);
}

// --- saved form ---

class GuardadoZonaTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::remove(ruta.c_str());
        std::remove(otra.c_str());
    }

    // Runs the zone's single Serializar in either direction, chosen by escribir. Returns 0 on
    // success; a failed load gives 1.
    int Pasar(const std::string& camino, bool escribir, CZona* zona) {
        return prueba::Pasar(camino, escribir,
                             [&](CArchivo* a) { return zona->Serializar(a, &contexto); });
    }

    const std::string ruta = prueba::RutaTemporal("zona", "a.sav");
    const std::string otra = prueba::RutaTemporal("zona", "b.sav");
    CContextoSerializacion contexto;
};

TEST_F(GuardadoZonaTest, EachShapeSavesLoadsAndSavesTheSameBytes) {
    for (const TZonaPtr& zona : {Rectangulo(1, 2, 3, 4), Elipse(5, 6, 4, 2), Triangulo()}) {
        PonerNombre(zona.get(), "Pradera");
        zona->PonerId(7);
        ASSERT_EQ(Pasar(ruta, true, zona.get()), 0);
        // Serializar fills an existing zone, so one of the right shape has to be created first
        // from the type code.
        TZonaPtr cargada(CrearZonaPorTipo(zona->DarTipo()));
        ASSERT_EQ(Pasar(ruta, false, cargada.get()), 0);
        EXPECT_TRUE(cargada->EstaInicializada());
        EXPECT_STREQ(cargada->DarNombre(), "Pradera");
        EXPECT_EQ(cargada->DarId(), 7);
        EXPECT_EQ(cargada->DarRadio(), zona->DarRadio());
        // The point is inside the rectangle and the triangle but outside the ellipse, so both
        // answers are compared across the round trip.
        EXPECT_EQ(cargada->Contiene(P(1.5f, 2.5f)), zona->Contiene(P(1.5f, 2.5f)));
        // Saving the loaded zone again and comparing the bytes also covers stored data that the
        // getters above don't expose.
        ASSERT_EQ(Pasar(otra, true, cargada.get()), 0);
        EXPECT_EQ(prueba::Leer(otra), prueba::Leer(ruta)) << zona->DarTipo();
    }
}

// Pins the exact layout, so a change in field order or width fails here even if saving and loading
// still agree with each other. The corner count is stored twice, and the centroid and radius are
// stored rather than left to be recomputed.
TEST_F(GuardadoZonaTest, ThePolygonBlockByHand) {
    TZonaPtr zona(CrearZonaPoligono(4, kCuadrado));
    PonerNombre(zona.get(), "Z");
    zona->PonerId(2);
    ASSERT_EQ(Pasar(ruta, true, zona.get()), 0);
    prueba::TBytesArchivo esperados = {2, 'Z', 0};
    prueba::Anyadir32(&esperados, 2);  // id
    prueba::Anyadir32(&esperados, 4);  // n
    prueba::Anyadir32(&esperados, 4);  // count
    for (const TVector2D& v : kCuadrado) {
        // Floats are compared by their exact bits, not by rounded values.
        prueba::Anyadir32(&esperados, std::bit_cast<uint32_t>(v.x));
        prueba::Anyadir32(&esperados, std::bit_cast<uint32_t>(v.z));
    }
    prueba::Anyadir32(&esperados, std::bit_cast<uint32_t>(1.0f));  // centroid
    prueba::Anyadir32(&esperados, std::bit_cast<uint32_t>(1.0f));
    // The distance from the centroid (1, 1) to any corner of the square.
    prueba::Anyadir32(&esperados, std::bit_cast<uint32_t>(std::sqrt(2.0f)));
    EXPECT_EQ(prueba::Leer(ruta), esperados);
}

TEST_F(GuardadoZonaTest, BadPolygonCountsFailTheLoad) {
    struct TCaso {
        const char* caso;
        int32_t n;
        int32_t cuenta;
        // How many corners are really written to the file, whatever the two counts claim.
        int32_t puntosGuardados;
    };
    // Both counts must be equal and positive, and the file must hold that many corners. At 8 bytes
    // a corner, 0x10000000 corners would need 2³¹ bytes, one more than a signed 32-bit size can
    // hold. The short file has 16 of the 24 corner bytes it announces.
    const TCaso casos[] = {
        {"count differs from n", 3, 2, 2},
        {"no corner", 0, 0, 0},
        {"negative count", -1, -1, 0},
        {"count beyond the file", 0x10000000, 0x10000000, 1},
        {"file cut short", 3, 3, 2},
    };
    for (const TCaso& c : casos) {
        prueba::TBytesArchivo bytes = {2, 'Z', 0};
        prueba::Anyadir32(&bytes, 0);
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(c.n));
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(c.cuenta));
        // Two 32-bit values, x and z, for each corner.
        for (int i = 0; i < 2 * c.puntosGuardados; i++) {
            prueba::Anyadir32(&bytes, 0);
        }
        prueba::Escribir(ruta, bytes);
        TZonaPtr zona(CrearZonaPorTipo(ZONA_POLIGONO));
        EXPECT_EQ(Pasar(ruta, false, zona.get()), 1) << c.caso;
        // A failed load must leave a zone that can still be queried and contains nothing.
        EXPECT_FALSE(zona->Contiene(P(0, 0))) << c.caso;
    }
}

}  // namespace
