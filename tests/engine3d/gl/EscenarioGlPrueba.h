#pragma once
// What the scenery's picture tests share: the sample data root, the OpenGL device with a
// 320 x 240 back buffer, the sample map's heights and its scenery, and the camera and fog
// settings they all start from. Each test opens the device, sets what it needs, then loads.
#include <gtest/gtest.h>

#include <string>

#include "../tools/EscenarioMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"
#include "world/AlturasTerreno.h"

namespace prueba {

class CEscenarioGlPrueba : public testing::Test {
protected:
    static constexpr int kAncho = 320;
    static constexpr int kAlto = 240;
    static constexpr uint32_t kColorFondo = 0xFF406080;
    static constexpr int32_t kLado = escenario_muestra::kLadoMapa;

    static void SetUpTestSuite() { IniciarVideoGl(); }

    void TearDown() override {
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        if (raizGuardada) PonerRaizDatos(raizAnterior.c_str());
    }

    // The data root set to the sample tree (the previous one comes back at the end) and the
    // device opened on an empty texture manager.
    void AbrirPantalla() {
        // Presentation's generator from where a process starts it: a test draws what it draws
        // alone, whatever ran before it in its suite's process.
        PonerSemillaAleatorioPresentacion(1);
        raizAnterior = DarRaizDatos();
        raizGuardada = true;
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        DarGestorTexturas()->Reiniciar();
    }
    void PonerFlagsMotor(uint32_t flags) {
        pantalla.display.DarParametrosMotor()->flagsMotor = flags;
    }
    // The heights read and the scenery built and loaded. A seed other than -1 seeds
    // presentation's generator once the effect pools are built, since building draws too (the
    // water rings' phases).
    void CargarEscenario(int32_t msPorTick = 66, int32_t semilla = -1) {
        ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas), 0);
        ASSERT_EQ(escenario.Init(&pantalla.display, msPorTick, false), 0);
        if (semilla != -1) PonerSemillaAleatorioPresentacion(uint32_t(semilla));
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
        terreno = escenario.DarTerrenoVisual();
    }
    // Cells of columns below `primeraVista` unseen, the rest seen.
    void Revelar(int32_t primeraVista) {
        for (int32_t z = 0; z < kLado; z++) {
            for (int32_t x = 0; x < kLado; x++) {
                terreno->PonerCeldaVisible(x, z, x >= primeraVista);
            }
        }
        terreno->MarcarCambiado();
    }
    void Mirar(const TVector3& ojo, const TVector3& punto) {
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)), 0);
    }
    // The pixel under a point; false off screen.
    bool PixelBajo(const TImagen& imagen, const TVector3& punto, uint32_t* pixel) {
        TPuntoPantalla p;
        if (!pantalla.contexto.ProyectarPunto(punto, &p) || p.x < 0 || p.y < 0 || p.x >= kAncho ||
            p.y >= kAlto) {
            return false;
        }
        *pixel = imagen.pixels[size_t(p.y) * kAncho + size_t(p.x)];
        return true;
    }
    static int32_t SumaCanales(uint32_t pixel) {
        return int32_t((pixel >> 16) & 0xFF) + int32_t((pixel >> 8) & 0xFF) + int32_t(pixel & 0xFF);
    }
    // The sum of the three channels of the pixel under a point; -1 off screen.
    int32_t Brillo(const TImagen& imagen, const TVector3& punto) {
        uint32_t pixel = 0;
        return PixelBajo(imagen, punto, &pixel) ? SumaCanales(pixel) : -1;
    }

    std::string raizAnterior;
    bool raizGuardada = false;
    CPantallaPrueba pantalla;
    CAlturasTerreno alturas;
    CEscenarioVisual escenario{&pantalla.display, &alturas};
    CTerrenoVisual* terreno = nullptr;
};

}  // namespace prueba
