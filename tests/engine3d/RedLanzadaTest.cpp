// The thrown net's sheet, its draping over soldiers, its fade in the effects list and its draw
// on the recording display.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/RedLanzada.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/PantallaPrueba.h"

namespace {

using prueba::Dibujos;
using prueba::TDibujo;

// With 11 vertices a side this is 5 * 11 + 5 = 60, row 5 and column 5 of rows and columns 0 to 10,
// the exact middle.
constexpr int32_t kCentro = 5 * kLadoRed + 5;

// Fixture over a recording display: the effects list is started on its render device and ended in
// TearDown, while the display still exists. The random seed is set again before each test, so
// every test starts from the same point of the sequence.
class RedLanzadaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        PonerSemillaAleatorioPresentacion(3);
        ASSERT_EQ(lista.Init(nullptr, nullptr, pantalla.DarRenderDevice(), nullptr), 0);
    }
    void TearDown() override { lista.End(); }

    // A net thrown from (10, 0, 10) at a troop there (a flight of no length: it has arrived),
    // heading 0, 2 x 2.
    static void Lanzar(CRedLanzada& red, const std::vector<TVector3>& soldados) {
        ASSERT_EQ(red.Init(nullptr, 10, 0, 10, 0.7f, 2.0f, 2.0f), 0);
        red.PonerObjetivo(10, 0, 10, soldados.data(), int32_t(soldados.size()), 0.0f, 2.0f, 2.0f);
    }
    // Collects the corners of the covered triangles. Neighbouring triangles share vertices, so a
    // set keeps each one once.
    static std::set<int32_t> VerticesCubiertos(const CRedLanzada& red) {
        std::set<int32_t> vertices;
        for (int32_t t = 0; t < kTriangulosRed; t++) {
            if (red.IsCubierto(t)) {
                for (int32_t i = 0; i < 3; i++) {
                    // Three indices in a row make a triangle: triangle 2 reads entries 6, 7 and 8.
                    vertices.insert(red.DarIndices()[size_t(3 * t + i)]);
                }
            }
        }
        return vertices;
    }

    prueba::CPantallaPrueba pantalla;
    CListaEfectos lista;
};

TEST_F(RedLanzadaTest, TheSheetHas196TrianglesWithOneEachAtTheCorners) {
    CRedLanzada red;
    ASSERT_EQ(red.Init(nullptr, 0, 0, 0, 0.0f, 1.0f, 1.0f), 0);
    const auto& indices = red.DarIndices();
    // The 10 x 10 cells less the 4 corner ones give 96 * 2 = 192 triangles; one more for each
    // corner makes 196, and 196 * 3 = 588.
    EXPECT_EQ(indices.size(), 588u);
    for (uint16_t i : indices) {
        ASSERT_LT(i, kVerticesRed);
    }
    // The first cell (0, 1) and the four corner triangles at the end.
    const std::vector<uint16_t> primera(indices.begin(), indices.begin() + 6);
    EXPECT_EQ(primera, (std::vector<uint16_t>{1, 12, 13, 1, 13, 2}));
    const std::vector<uint16_t> esquinas(indices.end() - 12, indices.end());
    // Each corner triangle leaves out the outermost vertex of its cell: 0, 10, 110 and 120 in
    // turn. The sheet's corners are therefore cut off, though those four vertices still count
    // among the 121.
    EXPECT_EQ(esquinas, (std::vector<uint16_t>{11, 12, 1, 9, 20, 21, 99, 111, 100, 108, 119, 109}));
    // Borders hang at -0.9 and shift by at most 0.025; the inside is a regular grid.
    EXPECT_FLOAT_EQ(red.DarVertice(0).alturaBase, -0.9f);
    EXPECT_NEAR(red.DarVertice(0).reposoX, -0.5f, 0.025f);
    EXPECT_FLOAT_EQ(red.DarVertice(kCentro).alturaBase, 0.0f);
    EXPECT_FLOAT_EQ(red.DarVertice(kCentro).reposoX, 0.0f);
    // The centre is far from every corner; a point 0.3 along from one lies in its band.
    EXPECT_FALSE(red.DarVertice(kCentro).banda);
    EXPECT_TRUE(red.DarVertice(3 * kLadoRed + 1).banda);
}

TEST_F(RedLanzadaTest, TheFirstTargetRunsOneUpdateAtOnce) {
    CRedLanzada red;
    ASSERT_EQ(red.Init(nullptr, 0, 5, 0, 0.7f, 2.0f, 3.0f), 0);
    EXPECT_EQ(red.DarConjunto(), 0);
    const TVector3 soldado = CrearVector3(10, 0, 0);
    red.PonerObjetivo(10, 0, 0, &soldado, 1, 0.0f, 2.0f, 3.0f);
    EXPECT_EQ(red.DarConjunto(), 1);
    EXPECT_NE(red.DarVertice(kCentro).altura, 0.0f);
    // Repeating the call must leave the set at 1: only the first target brings an immediate
    // update.
    red.PonerObjetivo(10, 0, 0, &soldado, 1, 0.0f, 2.0f, 3.0f);
    EXPECT_EQ(red.DarConjunto(), 1);
    // The values it started with come back for saved games.
    EXPECT_FLOAT_EQ(red.DarOrientacion(), 0.7f);
    EXPECT_FLOAT_EQ(red.DarAncho(), 2.0f);
    EXPECT_FLOAT_EQ(red.DarFondo(), 3.0f);
}

TEST_F(RedLanzadaTest, SoldiersUnderTheNetHoldUpTheTrianglesAroundThem) {
    const struct {
        const char* caso;
        std::vector<TVector3> soldados;
        bool centroCubierto;
    } casos[] = {
        {"none", {}, false},
        {"under the centre", {CrearVector3(10.01f, 0, 10.02f)}, true},
        {"far away", {CrearVector3(40, 0, 40)}, false},
    };
    for (const auto& c : casos) {
        CRedLanzada red;
        Lanzar(red, c.soldados);
        const std::set<int32_t> cubiertos = VerticesCubiertos(red);
        EXPECT_EQ(cubiertos.count(kCentro) == 1, c.centroCubierto) << c.caso;
        EXPECT_EQ(cubiertos.empty(), !c.centroCubierto) << c.caso;
        for (int32_t k = 0; k < kVerticesRed; k++) {
            const TVerticeRed& v = red.DarVertice(k);
            const int32_t r = k / kLadoRed, col = k % kLadoRed;
            // Borders are told apart first, so a border vertex keeps its full height even if a
            // covered triangle touches it.
            const bool borde = r == 0 || col == 0 || r == kLadoRed - 1 || col == kLadoRed - 1;
            // The set written is the one before the current.
            const float y = v.posiciones[0].y;
            if (borde) {
                EXPECT_FLOAT_EQ(y, v.altura) << c.caso << " " << k;
            } else if (cubiertos.count(k)) {
                EXPECT_FLOAT_EQ(y, v.altura - 0.1f) << c.caso << " " << k;
            } else {
                EXPECT_NE(y, v.altura - 0.1f) << c.caso << " " << k;
            }
        }
    }
}

TEST_F(RedLanzadaTest, OnlyTheFirstHundredSoldiersDrapeTheNet) {
    std::vector<TVector3> soldados(100, CrearVector3(40, 0, 40));
    // The 101st soldier stands where one alone covers the centre, so an uncovered net shows that
    // he was dropped.
    soldados.push_back(CrearVector3(10.01f, 0, 10.02f));
    CRedLanzada red;
    Lanzar(red, soldados);
    EXPECT_EQ(red.DarNumSoldados(), 100);
    EXPECT_TRUE(VerticesCubiertos(red).empty());
}

// Start and target coincide, so dividing the distance flown by the flight's length would give 0 /
// 0. Progress must come out as 1 and no coordinate as NaN or infinite.
TEST_F(RedLanzadaTest, AFlightOfNoLengthGivesFiniteVertices) {
    CRedLanzada red;
    Lanzar(red, {});
    EXPECT_FLOAT_EQ(red.DarProgreso(), 1.0f);
    for (int32_t k = 0; k < kVerticesRed; k++) {
        const TVector3& p = red.DarVertice(k).posiciones[0];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << k;
    }
}

TEST_F(RedLanzadaTest, HandedToTheListItFadesBySevenths) {
    // Allocated with new because the list takes ownership at EntregarEntidad and deletes the net
    // itself; the test must neither delete it nor read it after the last update.
    auto* red = new CRedLanzada(&lista);
    ASSERT_EQ(static_cast<IEntidadGraficaRed*>(red)->Init(CrearVector3(10, 0, 10), 0.0f, 2, 2), 0);
    red->Registrar();
    red->PonerTropa(CrearVector3(10, 0, 10), nullptr, 0, 0.0f, 2, 2);
    ASSERT_EQ(lista.DarNumRegistradas(), 1);
    EXPECT_EQ(red->DarAlfa(), 255u);
    lista.EntregarEntidad(red);
    for (int32_t paso = 1; paso <= 7; paso++) {
        lista.Actualizar();
        ASSERT_EQ(lista.DarNumRegistradas(), 1) << paso;
        // The product is truncated: step 1 gives 6/7 * 255 = 218.57, so 218, and step 7 gives
        // exactly 0.
        EXPECT_EQ(red->DarAlfa(), uint32_t((1.0f - float(paso) / 7.0f) * 255.0f)) << paso;
    }
    // Still readable here, since at alpha 0 the net is inactive but remains registered until the
    // next update.
    EXPECT_FALSE(red->IsActivo());
    // Deleted in the update after its alpha reached 0.
    lista.Actualizar();
    EXPECT_EQ(lista.DarNumRegistradas(), 0);
}

TEST_F(RedLanzadaTest, TheDrawIsTheInterpolatedSheetAsIndexedTriangles) {
    CRedLanzada red;
    Lanzar(red, {CrearVector3(10, 0, 10)});
    // The first target's update wrote one set of positions; this one writes the other, so that
    // both hold real values to interpolate between.
    red.Actualizar(0);
    red.Interpolar(nullptr, 0.5f);
    Dibujos().clear();
    red.Dibujar(&pantalla.contexto);
    ASSERT_EQ(Dibujos().size(), 1u);
    const TDibujo& d = Dibujos()[0];
    ASSERT_EQ(d.NumVertices(), 121u);
    EXPECT_EQ(d.indices.size(), 588u);
    const TVerticeRed& v = red.DarVertice(kCentro);
    const TVerticeTextura dibujado = d.Vertice<TVerticeTextura>(kCentro);
    EXPECT_FLOAT_EQ(dibujado.y, 0.5f * (v.posiciones[0].y + v.posiciones[1].y));
    EXPECT_EQ(dibujado.color, 0xFFFFFFFFu);
    // The texture repeats four times per unit of the troop's size (3 = 2 + 1).
    EXPECT_FLOAT_EQ(d.Vertice<TVerticeTextura>(0).u, -0.5f * 3.0f * 4.0f);
    TVector3 minimo, maximo;
    red.DarCaja(&minimo, &maximo);
    EXPECT_LE(minimo.x, dibujado.x);
    EXPECT_GE(maximo.x, dibujado.x);
    // The net lies around x = 10, so a box that also took in the origin would fail here.
    EXPECT_GT(minimo.x, 5.0f);
}

}  // namespace
