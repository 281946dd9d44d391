// What troops leave and show on the sample map's ground, drawn by the scenery on the OpenGL
// device into a 320 x 240 back buffer from a fixed camera, read back and compared with reference
// pictures made by this renderer and checked by eye: corpses (one on unseen ground, not drawn),
// a route with its markers and a ground arrow, the three range ring styles, a net over soldiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/models/ObjetoGrafico.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "tests/engine3d/gl/EscenarioGlPrueba.h"
#include "world/FicheroTerreno.h"
#include "world/IEntidadGraficaRed.h"

namespace {

constexpr int32_t kMsPorTick = 66;

class TropasSueloGlTest : public prueba::CEscenarioGlPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AbrirPantalla());
        PonerFlagsMotor(kMotorSinNubes);
        ASSERT_NO_FATAL_FAILURE(CargarEscenario(kMsPorTick));
        ASSERT_NE(escenario.DarMuertos(), nullptr);
        Revelar(0);
        ASSERT_NO_FATAL_FAILURE(Mirar(CrearVector3(32, 6, 15), CrearVector3(32, 0, 22)));
    }

    TVector3 Suelo(float x, float z) const { return CrearVector3(x, alturas.DarAltura(x, z), z); }
    void Ticks(uint32_t desde, uint32_t hasta) {
        for (uint32_t tick = desde; tick < hasta; tick++) {
            escenario.Update(tick);
        }
    }
    // Starts a frame: the scenery prepared and drawn.
    void Empezar(float t = 0.0f) {
        EXPECT_EQ(pantalla.contexto.Activar(true, kColorFondo, true, 1.0f), 0);
        escenario.Preparar(&pantalla.contexto, t, false);
        escenario.Render(&pantalla.contexto, 0);
    }
    prueba::TImagen Capturar() { return prueba::CapturarOpaca(pantalla.contexto); }
};

TEST_F(TropasSueloGlTest, CorpsesLieOnSeenGroundAndABodyInItsLastPose) {
    // The east corner unseen: its corpse is not drawn.
    for (int32_t z = 20; z < 34; z++) {
        for (int32_t x = 36; x < 50; x++) {
            terreno->PonerCeldaVisible(x, z, false);
        }
    }
    Ticks(0, 2);
    const TCuaternion recto;
    TCuaternion girado;
    girado.DesdeEjeAngulo(0.8f, CrearVector3(0, 1, 0));
    const struct {
        const char* motor;
        int32_t variante;
        float x, z;
        const TCuaternion* giro;
    } planos[] = {{"lobo", 0, 29.5f, 21.0f, &recto},   {"ciervo", 0, 31.0f, 22.0f, &girado},
                  {"legionario", 2, 33.0f, 20.5f, &girado}, {"guerrero_galo", 0, 30.5f, 24.0f, &recto},
                  {"guardia_faraon", 1, 34.0f, 23.0f, &recto}, {"lobo", 0, 38.0f, 26.0f, &recto}};
    for (const auto& p : planos) {
        const TVector3 punto = Suelo(p.x, p.z);
        ASSERT_EQ(escenario.AnadirMuerto(p.motor, p.variante, p.giro, &punto, nullptr), 0);
    }
    // A soldier that has just died, at the end of its fall.
    const int32_t id = escenario.CrearObjetoGrafico(".\\OBJ\\", "legionario");
    ASSERT_GE(id, 0);
    CObjetoGrafico* cuerpo = escenario.DarObjetoGrafico(id);
    cuerpo->PonerAnimacionPorNombre("MORIR", 0, false, 1.0f);
    cuerpo->PonerFrame(cuerpo->DarNumFramesActual() - 1);
    cuerpo->PonerTransformacion(girado, Suelo(32.0f, 19.0f));
    cuerpo->PonerVisible(false);
    const TVector3 punto = Suelo(32.0f, 19.0f);
    ASSERT_EQ(escenario.AnadirMuerto("legionario", 0, &girado, &punto, cuerpo), 0);
    EXPECT_EQ(escenario.DarMuertos()->DarNumMuertos3D(), 1);
    // A second and a half later: the pictures have faded in, the body has mostly faded out.
    Ticks(2, 25);
    Empezar();
    EXPECT_TRUE(prueba::IgualQueReferencia("tropas-muertos", Capturar()));
}

TEST_F(TropasSueloGlTest, ARouteWithItsMarkersAndAGroundArrow) {
    Ticks(0, 5);
    Empezar();
    // Drawn over the ground's bumps, without the depth test.
    pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinNubes | 0x1;
    const std::vector<TVector3> ruta = {Suelo(28.0f, 19.0f), Suelo(31.0f, 22.0f),
                                        Suelo(35.0f, 21.0f)};
    escenario.DibujarRuta(&pantalla.contexto, ruta.data(), int32_t(ruta.size()), 2, false);
    escenario.DibujarLineaRuta(std::vector<TVector3>{Suelo(29.0f, 24.0f), Suelo(34.0f, 25.0f)}
                                   .data(),
                               2, false, true);
    const float celda[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    escenario.DibujarMarca(&pantalla.contexto, Suelo(31.0f, 19.0f), celda, 1.2f, 0.5f, false,
                           escenario.DarTexturaFX(kTexturaFXFlecha1));
    EXPECT_TRUE(prueba::IgualQueReferencia("tropas-ruta", Capturar()));
}

TEST_F(TropasSueloGlTest, TheThreeRingStyles) {
    EXPECT_GE(escenario.CrearAnillo(Suelo(29.0f, 21.0f), 1.5f, kAnilloMedico, true), 0);
    EXPECT_GE(escenario.CrearAnillo(Suelo(32.0f, 23.0f), 2.0f, kAnilloCenturion, true), 0);
    EXPECT_GE(escenario.CrearAnillo(Suelo(35.5f, 21.0f), 2.5f, kAnilloAlcance, true), 0);
    // The pulse at its height: phase 23 pi + 9.42 = 26 pi.
    Ticks(0, 9);
    Empezar(0.42f);
    EXPECT_TRUE(prueba::IgualQueReferencia("tropas-anillos", Capturar()));
}

TEST_F(TropasSueloGlTest, ANetOverFourSoldiers) {
    IEntidadGraficaRed* red = escenario.CrearEntidadGraficaRed();
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->Init(Suelo(32.0f, 21.0f), 0.0f, 2.0f, 2.0f), 0);
    red->Registrar();
    const std::vector<TVector3> soldados = {Suelo(31.6f, 20.6f), Suelo(32.4f, 20.6f),
                                            Suelo(31.6f, 21.4f), Suelo(32.4f, 21.4f)};
    for (uint32_t tick = 0; tick < 16; tick++) {
        red->PonerPosicionProyectil(Suelo(32.0f, 21.0f));
        red->PonerTropa(Suelo(32.0f, 21.0f), soldados.data(), 4, 0.3f, 2.0f, 2.0f);
        escenario.Update(tick);
    }
    Empezar(0.5f);
    EXPECT_TRUE(prueba::IgualQueReferencia("tropas-red", Capturar()));
}

}  // namespace
