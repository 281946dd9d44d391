// The sample map's scenery drawn on the OpenGL device into a window of a real X display (Xvfb in
// the test run) with a fixed seed, read back from the screen where the player looks and compared
// with reference pictures checked by eye: fire and chimney smoke at the sample hut after thirty
// ticks, rain with its veil and streaks, and snow. The screen must show what the frame drew: the
// frame is presented until the screen over the window equals the back buffer's read-back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "../tools/MapaObjetosMuestra.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PresentarFotograma.h"
#include "tests/engine3d/gl/EscenarioGlPrueba.h"
#include "world/GeneradorParticulas.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/render/draw/gl/FotogramaEnPantallaX.h"

namespace {

using namespace std::chrono_literals;

// How long the screen may take to show a frame on a loaded machine before the test gives up.
constexpr auto kPlazo = 60s;
// The sample hut and the mission's chimney smoke rising from it.
constexpr float kChozaX = 51.0f;
constexpr float kChozaZ = 46.0f;
// Weather at its full amount, held for long, without lightning.
constexpr int32_t kPeriodos[4] = {300, 600, 300, 600};

class EscenarioPantallaGlTest : public prueba::CEscenarioGlPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AbrirPantalla());
        // The screen's scene is closed: every frame opens its own.
        ASSERT_EQ(pantalla.display.EndScene(), 0);
        pantalla.ventana.Show();
        PonerFlagsMotor(kMotorSinNubes);
        ASSERT_NO_FATAL_FAILURE(CargarEscenario(66, 73));
        ASSERT_EQ(escenario.CargarMapaObjetos(mapa_objetos_muestra::kFicheroMapaObjetos), 0);
        Revelar(0);
    }

    void Mirar(const TVector3& ojo, const TVector3& punto) {
        ojoCamara = ojo;
        puntoCamara = punto;
        CEscenarioGlPrueba::Mirar(ojo, punto);
    }
    // The ticks, each frame prepared (the weather moved with the camera first).
    void Jugar(uint32_t ticks) {
        for (uint32_t tick = 1; tick <= ticks; tick++) {
            escenario.Update(tick);
            Preparar();
        }
    }
    void Preparar() {
        const TVector3 direccion = CrearVector3(puntoCamara.x - ojoCamara.x,
                                                puntoCamara.y - ojoCamara.y,
                                                puntoCamara.z - ojoCamara.z);
        escenario.ActualizarLluvia(ojoCamara, direccion, 0.5f, 0.5f);
        escenario.Preparar(&pantalla.contexto, 0.5f, false);
    }
    // The prepared frame drawn into the back buffer and presented: its read-back, empty when the
    // device fails.
    prueba::TImagen Presentar() {
        return prueba::PresentarFotograma(pantalla, kColorFondo, [this](CRenderContext* contexto) {
            escenario.Render(contexto, 0);
        });
    }
    // The frame presented until the screen over the window shows it; the screen's picture.
    testing::AssertionResult EnPantalla(prueba::TImagen* vista) {
        return prueba::FotogramaEnPantallaX([this] { return Presentar(); }, vista, kPlazo);
    }
    // Full weather of a kind at once.
    void Clima(int32_t modo) {
        IEscenarioVisual& mundo = escenario;
        mundo.CrearLluvia(modo, kPeriodos, 0.0f);
        CClima* clima = escenario.DarClima();
        ASSERT_NE(clima, nullptr);
        clima->PonerEstado(
            TEstadoClima{kEstadoClimaAplicarCantidad, 1.0f, 1.0f, 1.0f, 0.0f, 100000});
    }
    // The ticks played, then the frame on the screen against the reference picture.
    void ComprobarEnPantalla(uint32_t ticks, const char* referencia) {
        Jugar(ticks);
        prueba::TImagen vista;
        ASSERT_TRUE(EnPantalla(&vista));
        EXPECT_TRUE(prueba::IgualQueReferencia(referencia, vista));
    }
    // The weather's frame over the middle of the map, the river on the left.
    void ComprobarClima(int32_t modo, uint32_t ticks, const char* referencia) {
        ASSERT_NO_FATAL_FAILURE(Clima(modo));
        ASSERT_NO_FATAL_FAILURE(Mirar(CrearVector3(32, 9, 12), CrearVector3(32, 0, 32)));
        ComprobarEnPantalla(ticks, referencia);
    }

    TVector3 ojoCamara;
    TVector3 puntoCamara;
};

TEST_F(EscenarioPantallaGlTest, FireAndChimneySmokeAtTheSampleHutAfterThirtyTicks) {
    // The chimney as the mission starts it, a fire before the hut.
    TGeneradorParticulas chimenea;
    chimenea.posicion = CrearVector3(kChozaX, 0.0f, kChozaZ);
    chimenea.tipo = GENERADOR_HUMO_CHIMENEA;
    int32_t idChimenea = -1;
    IEscenarioVisual& mundo = escenario;
    ASSERT_EQ(mundo.LanzarGeneradorParticulas(chimenea, nullptr, &idChimenea), 0);
    EXPECT_NE(idChimenea, -1);
    CListaEfectos* lista = escenario.DarListaEfectos();
    const TVector3 delante = CrearVector3(kChozaX - 1.6f, 0.0f, kChozaZ - 1.5f);
    THandleEfecto handle;
    CEfecto* fuego = lista->DarGestor()->LanzarEfecto(EFECTO_FUEGO, &handle, &delante, nullptr, 0);
    ASSERT_NE(fuego, nullptr);
    ASSERT_EQ(fuego->Configurar(lista, nullptr, nullptr), 0);
    fuego->Registrar();
    fuego->Colocar(delante);

    Mirar(CrearVector3(kChozaX + 1.5f, 3.5f, kChozaZ - 8.0f),
          CrearVector3(kChozaX - 0.5f, 2.0f, kChozaZ));
    ComprobarEnPantalla(30, "pantalla-choza-fuego-humo");
}

TEST_F(EscenarioPantallaGlTest, RainWithItsVeilAndStreaksOverTheSampleMap) {
    ComprobarClima(kClimaLluvia, 20, "pantalla-lluvia");
}

// Flakes join as they reach the top of their fall, so the snow is shown once it has filled.
TEST_F(EscenarioPantallaGlTest, SnowOverTheSampleMap) {
    ComprobarClima(kClimaNieve, 300, "pantalla-nieve");
}

}  // namespace
