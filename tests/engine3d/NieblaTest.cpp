// The fog map on the recording display: reading patches and refusing bad files, how far the
// texture drifts between frames, the seamless tile, the switch that turns it off, the patches it
// draws and its texture after a device loss.
#include "engine3d/atmosphere/Niebla.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tools/NieblaMuestra.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/effects/ListaEfectos.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/PantallaPrueba.h"

namespace {

using niebla_muestra::TParcheNieblaEscrito;

// A square of side 2 around (x, z) at height y: four vertices, two triangles.
TParcheNieblaEscrito Cuadrado(float x, float y, float z, uint32_t color) {
    TParcheNieblaEscrito parche;
    parche.vertices = {{x - 1, y, z - 1, color}, {x + 1, y, z - 1, color},
                       {x + 1, y, z + 1, color}, {x - 1, y, z + 1, color}};
    parche.indices = {0, 2, 1, 0, 3, 2};
    return parche;
}

class NieblaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        ASSERT_EQ(lista.Init(nullptr, nullptr, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw()),
                  0);
        PonerSemillaAleatorioPresentacion(7);
        ASSERT_EQ(niebla.Init(&lista), 0);
    }
    void TearDown() override {
        niebla.Reset();
        lista.End();
    }

    // Two patches in front of the default view (it looks along +z from the origin) and one
    // behind it.
    void CargarDelanteYDetras() {
        Cargar({Cuadrado(0, 0, 10, 0x80102030), Cuadrado(1, 0.5f, 12, 0x40FFFFFF),
                Cuadrado(0, 0, -10, 0xFF000000)});
    }
    void Cargar(const std::vector<TParcheNieblaEscrito>& parches) {
        const std::vector<uint8_t> bytes = niebla_muestra::EscribirFicheroNiebla(parches);
        ASSERT_EQ(niebla.CargarDeMemoria(bytes.data(), bytes.size()), 0);
    }
    // How far cell (0, 0) of the field has turned, in ticks.
    float Avance(float anguloAntes) const {
        const TCeldaNiebla& celda = niebla.DarCeldaCampo(0, 0);
        return (celda.angulo - anguloAntes) / celda.velocidad;
    }
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; i++) niebla.Actualizar(0);
    }
    std::vector<prueba::TDibujo> Dibujar() {
        prueba::Dibujos().clear();
        niebla.Dibujar(&pantalla.contexto);
        return prueba::Dibujos();
    }

    prueba::CPantallaPrueba pantalla;
    CListaEfectos lista;
    CNiebla niebla;
};

TEST_F(NieblaTest, ReadsPatchesWithTheirColoursAndBoxes) {
    CargarDelanteYDetras();
    const std::vector<TParcheNiebla>& parches = niebla.DarParches();
    ASSERT_EQ(parches.size(), 3u);
    const TVerticeNiebla& v = parches[0].vertices[2];
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 11.0f);
    EXPECT_EQ(v.color, 0x80102030u);
    EXPECT_EQ(v.rojo, 0x10);
    EXPECT_EQ(v.verde, 0x20);
    EXPECT_EQ(v.azul, 0x30);
    EXPECT_EQ(v.luz, 0);
    EXPECT_EQ(parches[0].indices, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_FLOAT_EQ(parches[1].minimo.x, 0.0f);
    EXPECT_FLOAT_EQ(parches[1].maximo.z, 13.0f);
    TVector3 minimo, maximo;
    niebla.DarCaja(&minimo, &maximo);
    EXPECT_FLOAT_EQ(minimo.x, -1.0f);
    EXPECT_FLOAT_EQ(minimo.z, -11.0f);
    EXPECT_FLOAT_EQ(maximo.x, 2.0f);
    EXPECT_FLOAT_EQ(maximo.y, 0.5f);
    EXPECT_FLOAT_EQ(maximo.z, 13.0f);
}

// Each case spoils the bytes of a good two-patch file; the load is refused and keeps nothing.
TEST_F(NieblaTest, BadCountsAndIndicesAreRefusedAndLeaveNoPatches) {
    const std::vector<uint8_t> buena = niebla_muestra::EscribirFicheroNiebla(
        {Cuadrado(0, 0, 10, 0xFFFFFFFF), Cuadrado(0, 0, 20, 0xFFFFFFFF)});
    // Offsets: patch count 4; first patch's n 8, its m 76, its indices 80; second patch's n 92.
    const auto entero = [](std::vector<uint8_t> bytes, size_t donde, int32_t valor) {
        std::memcpy(bytes.data() + donde, &valor, sizeof valor);
        return bytes;
    };
    struct Caso {
        const char* que;
        std::vector<uint8_t> bytes;
    };
    const Caso casos[] = {
        {"no header", {}},
        {"cut in the patch count", std::vector<uint8_t>(buena.begin(), buena.begin() + 6)},
        {"negative patch count", entero(buena, 4, -1)},
        {"more patches than bytes", entero(buena, 4, 3)},
        {"negative vertex count", entero(buena, 8, -4)},
        {"more vertices than bytes", entero(buena, 8, 1000)},
        {"more indices than bytes", entero(buena, 76, 49)},
        {"negative index count", entero(buena, 76, -6)},
        {"an index past the vertices", [&] {
             std::vector<uint8_t> bytes = buena;
             bytes[80] = 4;
             return bytes;
         }()},
        {"cut in the second patch", std::vector<uint8_t>(buena.begin(), buena.end() - 1)},
    };
    for (const Caso& caso : casos) {
        ASSERT_EQ(niebla.CargarDeMemoria(buena.data(), buena.size()), 0);
        ASSERT_EQ(niebla.DarParches().size(), 2u);
        EXPECT_EQ(niebla.CargarDeMemoria(caso.bytes.data(), caso.bytes.size()), 1) << caso.que;
        EXPECT_TRUE(niebla.DarParches().empty()) << caso.que;
    }
}

TEST_F(NieblaTest, APatchTooBigForThePoolIsDroppedAndTheRestKept) {
    TParcheNieblaEscrito grande;
    grande.vertices.resize(kVerticesPoolXyzColorTex + 1);
    grande.indices = {0, 1, 2};
    Cargar({Cuadrado(0, 0, 10, 0xFFFFFFFF), grande, Cuadrado(0, 0, 20, 0xFFFFFFFF)});
    ASSERT_EQ(niebla.DarParches().size(), 2u);
    EXPECT_FLOAT_EQ(niebla.DarParches()[1].minimo.z, 19.0f);
}

TEST_F(NieblaTest, AFileThatCannotBeOpenedLeavesNoPatches) {
    CargarDelanteYDetras();
    EXPECT_EQ(niebla.Cargar("Mapas\\NoExiste\\NoExiste.nie"), 1);
    EXPECT_EQ(niebla.Cargar(nullptr), 1);
    EXPECT_TRUE(niebla.DarParches().empty());
}

TEST_F(NieblaTest, FramesAdvanceTheTextureByTheTicksAndFactorsBetweenThem) {
    CargarDelanteYDetras();
    struct Paso {
        int32_t ticks;
        float factor;
        float avance;
    };
    // From factor 0: up to 0.5 with no tick, 0.5 then two ticks then 0.25 (1 + 0.5 + 0.25), a
    // smaller factor with no tick (nothing), a larger one (the difference), one tick to 0.
    const Paso pasos[] = {{0, 0.5f, 0.5f}, {2, 0.25f, 1.75f}, {0, 0.1f, 0.0f},
                          {0, 0.4f, 0.3f}, {1, 0.0f, 0.6f}};
    for (const Paso& paso : pasos) {
        const float antes = niebla.DarCeldaCampo(0, 0).angulo;
        Ticks(paso.ticks);
        niebla.Interpolar(&pantalla.contexto, paso.factor);
        EXPECT_NEAR(Avance(antes), paso.avance, 1e-3f) << paso.ticks << " " << paso.factor;
        EXPECT_EQ(niebla.DarTicks(), 0u);
        EXPECT_TRUE(niebla.IsInterpolada());
    }
}

TEST_F(NieblaTest, AFogOutOfViewKeepsItsTextureStill) {
    Cargar({Cuadrado(0, 0, -10, 0xFFFFFFFF)});
    const float antes = niebla.DarCeldaCampo(3, 4).angulo;
    Ticks(3);
    niebla.Interpolar(&pantalla.contexto, 0.5f);
    EXPECT_FLOAT_EQ(niebla.DarCeldaCampo(3, 4).angulo, antes);
    EXPECT_FALSE(niebla.DarParches()[0].visible);
    EXPECT_TRUE(Dibujar().empty());
}

TEST_F(NieblaTest, TheTileMeetsItsCopiesWithoutASeamAndBlendsSmoothly) {
    for (int32_t frame = 0; frame < 4; frame++) {
        niebla.AnimarTextura(37.0f);
        for (int32_t x = 0; x < kLadoTexturaNiebla; x++) {
            ASSERT_EQ(niebla.DarIntensidad(0, x), niebla.DarIntensidad(kLadoTexturaNiebla, x)) << x;
        }
        // Neighbouring texels never jump far, across the tile's edges too: a gap left unfilled
        // would. (The rings' left and bottom sides take the weights of the pixel before theirs,
        // so the blend is a little lumpy, never more than a quarter of the range.)
        constexpr int32_t lado = kLadoTexturaNiebla;
        for (int32_t y = 0; y < lado; y++) {
            for (int32_t x = 0; x < lado; x++) {
                const int32_t aqui = niebla.DarIntensidad(y, x);
                const int32_t derecha = niebla.DarIntensidad(y, (x + 1) % lado);
                const int32_t abajo = niebla.DarIntensidad((y + 1) % lado, x);
                ASSERT_LE(std::abs(aqui - derecha), 80) << y << "," << x;
                ASSERT_LE(std::abs(aqui - abajo), 80) << y << "," << x;
            }
        }
    }
    // Each field point is its own value on the lines.
    const TCeldaNiebla& celda = niebla.DarCeldaCampo(2, 5);
    EXPECT_EQ(niebla.DarIntensidad(16, 40), int32_t(celda.valor * 255.0f));
}

TEST_F(NieblaTest, TheEngineSwitchStopsCountingDriftingAndDrawing) {
    CargarDelanteYDetras();
    pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinAtmosfera;
    const float antes = niebla.DarCeldaCampo(0, 0).angulo;
    Ticks(2);
    EXPECT_EQ(niebla.DarTicks(), 0u);
    niebla.Interpolar(&pantalla.contexto, 0.5f);
    EXPECT_TRUE(niebla.IsInterpolada());
    EXPECT_FLOAT_EQ(niebla.DarCeldaCampo(0, 0).angulo, antes);
    EXPECT_TRUE(Dibujar().empty());
}

TEST_F(NieblaTest, DrawsTheVisiblePatchesInTheFileColoursWithTheTextureEveryFiftyUnits) {
    CargarDelanteYDetras();
    niebla.Interpolar(&pantalla.contexto, 0.5f);
    const std::vector<prueba::TDibujo> dibujos = Dibujar();
    ASSERT_EQ(dibujos.size(), 2u);
    const prueba::TDibujo& primero = dibujos[0];
    EXPECT_EQ(primero.formato, kFormatoXyzColorTex);
    EXPECT_EQ(primero.tipo, plat::Primitive::TriangleList);
    EXPECT_EQ(primero.indices, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    const auto v = primero.Vertice<TVerticeTextura>(2);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 11.0f);
    EXPECT_EQ(v.color, 0x80102030u);
    EXPECT_FLOAT_EQ(v.u, 0.02f);
    EXPECT_FLOAT_EQ(v.v, 0.22f);
    EXPECT_EQ(dibujos[1].Vertice<TVerticeTextura>(0).color, 0x40FFFFFFu);
    // Depth test is on again afterwards.
    EXPECT_NE(pantalla.DarRenderDevice()->DarBitsEstado() & kBitZBuffer, 0u);
}

TEST_F(NieblaTest, TheTextureIsMadeAgainAfterADeviceLoss) {
    CargarDelanteYDetras();
    CRenderDevice* dispositivo = pantalla.DarRenderDevice();
    dispositivo->Perder();
    EXPECT_FALSE(niebla.DarTextura()->TieneSuperficie());
    ASSERT_EQ(dispositivo->Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                                   dispositivo->DarSuperficie()),
              0);
    ASSERT_NE(niebla.DarTextura(), nullptr);
    EXPECT_TRUE(niebla.DarTextura()->TieneSuperficie());
    niebla.Interpolar(&pantalla.contexto, 0.5f);
    EXPECT_EQ(Dibujar().size(), 2u);
}

TEST_F(NieblaTest, InitWithoutADeviceFailsAndReleasesEverything) {
    CNiebla sinDispositivo;
    EXPECT_EQ(sinDispositivo.Init(nullptr), 1);
    EXPECT_FALSE(sinDispositivo.IsIniciada());
    EXPECT_EQ(sinDispositivo.DarTextura(), nullptr);
}

}  // namespace
