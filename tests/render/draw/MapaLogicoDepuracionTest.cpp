// The logic map's debug view drawn through the render context on the recording device: the cells
// under the debug rectangle by mode, and the fortresses' sections, walkways and faces. The camera
// looks straight down from above: screen pixel (x, y) sees map point (x / 10, 48 - y / 10).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "render/draw/PantallaPrueba.h"
#include "structures/Estructura.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/Mundo.h"

namespace {

using plat::Primitive;
using prueba::Dibujos;
using prueba::TDibujo;

constexpr uint32_t kRejilla = 0xFFFFFFFF;
constexpr uint32_t kContorno = 0xFF000000;

bool EsIdentidad(const TMatriz4& m) {
    const TMatriz4 identidad;
    for (int i = 0; i < 16; i++) {
        if (m.m[i] != identidad.m[i]) {
            return false;
        }
    }
    return true;
}

uint32_t Color(const TDibujo& dibujo) {
    return dibujo.Vertice<TVerticeColor>(0).color;
}

// World lines of that colour, in drawing order.
std::vector<TDibujo> Lineas(uint32_t color) {
    std::vector<TDibujo> lineas;
    for (const TDibujo& d : Dibujos()) {
        if (d.tipo == Primitive::LineList && EsIdentidad(d.mundo) && Color(d) == color) {
            lineas.push_back(d);
        }
    }
    return lineas;
}

// Quads of that colour: each is drawn as two triangles.
int Cuadrilateros(uint32_t color) {
    int triangulos = 0;
    for (const TDibujo& d : Dibujos()) {
        triangulos += d.tipo == Primitive::TriangleList && Color(d) == color;
    }
    return triangulos / 2;
}

// Circles of that colour: each has one segment starting at angle 0 of its own frame.
int Circulos(uint32_t color) {
    int circulos = 0;
    for (const TDibujo& d : Dibujos()) {
        const auto inicio = d.Vertice<TVerticeColor>(0);
        circulos += d.tipo == Primitive::LineList && !EsIdentidad(d.mundo) && Color(d) == color &&
                    inicio.x > 0.0f && inicio.z == 0.0f;
    }
    return circulos;
}

class MapaLogicoDepuracionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        CVista* vista = pantalla.contexto.DarVista();
        vista->Configurar(CrearVistaPorDefecto(0.75f, true));
        vista->PonerCampoVision(16.0f);
        ASSERT_EQ(vista->MirarDesde(CrearVector3(32, 50, 24), CrearVector3(32, 0, 24),
                                    CrearVector3(0, 0, 1)),
                  0);
    }
    void Dibujar() {
        Dibujos().clear();
        mapa.DibujarDepuracion(&pantalla.contexto);
    }

    CMundo mundo;
    CMapaLogico& mapa = mundo.DarMapa();
    prueba::CPantallaPrueba pantalla;
};

// A structure that counts the times it is asked for its debug shape.
class CEstructuraDibujada : public CEstructura {
public:
    void DibujarDepuracion(IRenderContext*) const override { (*veces)++; }
    int* veces = nullptr;
};

TEST_F(MapaLogicoDepuracionTest, TheCellsUnderTheRectangleAreDrawnByMode) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"#.....", "..#...", ".~_#..", "...#..", "......"}),
              0);
    // Corners at (1.5, 1.2) and (4.9, 3.7), and one past the map's right edge.
    mapa.PonerRectanguloDepuracion(15, 443, 49, 468);
    Dibujar();
    // Columns 1-3, rows 1-2: two row lines, then three column lines from the first row.
    const std::vector<TDibujo> rejilla = Lineas(kRejilla);
    ASSERT_EQ(rejilla.size(), 2u + 3u);
    EXPECT_EQ(rejilla[0].Vertice<TVerticeColor>(0).z, 1.0f);
    EXPECT_EQ(rejilla[0].Vertice<TVerticeColor>(1).x, 4.0f);
    EXPECT_EQ(rejilla[1].Vertice<TVerticeColor>(0).x, 1.0f);
    EXPECT_EQ(rejilla[1].Vertice<TVerticeColor>(1).z, 3.0f);
    // Mode 0: the three flagged cells of the range (the water cell has no flag).
    EXPECT_EQ(Cuadrilateros(0x7FFF0000), 2);
    EXPECT_EQ(Cuadrilateros(0x7F00FF00), 1);

    mapa.CambiarModoDepuracion();
    mapa.CambiarModoDepuracion();
    Dibujar();
    // By terrain: only the water, the cell (1, 2).
    EXPECT_EQ(Cuadrilateros(0x7F0000FF), 1);
    ASSERT_EQ(Dibujos().size(), 5u + 2u);
    const TDibujo& agua = Dibujos()[5];
    EXPECT_EQ(agua.Vertice<TVerticeColor>(0).x, 1.0f);
    EXPECT_EQ(agua.Vertice<TVerticeColor>(0).z, 2.0f);
    EXPECT_EQ(agua.Vertice<TVerticeColor>(2).x, 2.0f);

    // Past the edge the hit clamps to the width: rows 0-4, columns 3-6 from x = 3.
    mapa.PonerRectanguloDepuracion(35, 431, 90, 500);
    Dibujar();
    EXPECT_EQ(Lineas(kRejilla).size(), 4u + 3u);
}

TEST_F(MapaLogicoDepuracionTest, NoCellIsDrawnWithoutAGroundUnderTheRays) {
    ASSERT_EQ(CargarMapaAscii(&mapa, &mundo, {"#..", "..#"}), 0);
    mapa.PonerRectanguloDepuracion(0, 0, 30, 30);
    // A context without a vista has no rays.
    CRenderContext sinCamara;
    mapa.DibujarDepuracion(&sinCamara);
    // Looking along the ground, the ray through the screen's centre never meets it.
    pantalla.contexto.DarVista()->Configurar(CrearVistaPorDefecto(0.75f));
    mapa.PonerRectanguloDepuracion(320, 240, 320, 240);
    Dibujar();
    EXPECT_TRUE(Dibujos().empty());
}

TEST_F(MapaLogicoDepuracionTest, SectionsWalkwaysFacesAndAskedForStructures) {
    ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, CrearVector2D(0, 0), CrearVector2D(20, 20));
    ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    // Section 0 with one walkway line, section 1 with four.
    for (int j = 0; j < 2; j++) {
        auto* muralla = new CMuralla;
        muralla->alturaPaseo = 3.0f;
        // A square of side 2 from (4j + 2, 4j + 2), so its centre marks a frame of its own.
        const float lado = 4.0f * float(j) + 2.0f;
        const float xs[4] = {lado, lado + 2, lado + 2, lado};
        const float zs[4] = {lado, lado, lado + 2, lado + 2};
        for (int e = 0; e < 4; e++) {
            muralla->esquinas[e] = CrearVector3(xs[e], 0.0f, zs[e]);
        }
        ASSERT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        for (int i = 0; i < (j == 0 ? 1 : 4); i++) {
            auto* segmento = new CSegmentoMuralla;
            segmento->PonerExtremos(CrearVector2D(i, 2), CrearVector2D(i + 1.0f, 2));
            ASSERT_EQ(muralla->AnyadirSegmento(segmento), 0);
        }
    }
    auto* cara = new TCaraMuralla;
    ASSERT_EQ(fortaleza->AnyadirCara(cara), 0);
    int veces = 0;
    auto* estructura = new CEstructuraDibujada;
    ASSERT_EQ(estructura->Init(&mundo), 0);
    estructura->veces = &veces;
    ASSERT_GT(mapa.AnyadirEstructuraPropia(estructura), 0);

    Dibujar();
    EXPECT_EQ(Cuadrilateros(0x5522AA22), 2);
    EXPECT_EQ(Circulos(kContorno), 2);
    // Around the sections' centres, (3, 0, 3) and (7, 0, 7).
    std::vector<float> centros;
    for (const TDibujo& d : Dibujos()) {
        if (!EsIdentidad(d.mundo) && (centros.empty() || centros.back() != d.mundo.m[12])) {
            EXPECT_EQ(d.mundo.m[12], d.mundo.m[14]);
            centros.push_back(d.mundo.m[12]);
        }
    }
    EXPECT_EQ(centros, (std::vector<float>{3.0f, 7.0f}));
    // Outlines 2 x 4, the lone walkway line of section 0; lines 0 and 3 of section 1 every
    // third, lines 1 and 2 in the odd sections' colour.
    EXPECT_EQ(Lineas(kContorno).size(), 8u + 1u);
    EXPECT_EQ(Lineas(0xFFCCCC00).size(), 2u);
    EXPECT_EQ(Lineas(0xFF00CCCC).size(), 2u);
    EXPECT_EQ(Lineas(0xFF0000AA).size(), 0u);
    EXPECT_EQ(Cuadrilateros(0x55AA2222), 1);
    // The walkways run at their height.
    EXPECT_EQ(Lineas(0xFFCCCC00)[0].Vertice<TVerticeColor>(0).y, 3.0f);
    EXPECT_EQ(veces, 0);
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    for (uint32_t palabra : {1u << 3, 1u << 14, (1u << 3) | (1u << 14)}) {
        modo.depuracion = palabra;
        Dibujar();
    }
    mundo.PonerModoJuego(nullptr);
    EXPECT_EQ(veces, 1);
}

}  // namespace
