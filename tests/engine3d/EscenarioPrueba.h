#pragma once
// What the scenery tests share: the visual scenery on a recording display over a temporary data
// root holding the effect pictures and the sample terrain. A test adds its own files in
// `GenerarDatos`, before the root is switched to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace prueba {

class EscenarioPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        DarGestorTexturas()->Reiniciar();
        std::string error;
        ASSERT_TRUE(CopiarComunes(error)) << error;
        ASSERT_TRUE(GenerarDatos(error)) << error;
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(carpeta.Ruta().c_str());
    }
    void TearDown() override {
        escenario.End();
        PonerRaizDatos(raizAnterior.c_str());
        DarGestorTexturas()->Reiniciar();
    }
    // The scenery started at the game's tick length, the presentation's draws seeded.
    void IniciarEscenario(uint32_t semilla) {
        PonerSemillaAleatorioPresentacion(semilla);
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
    }
    // The sample terrain's heights and its visual terrain.
    void CargarTerrenoMuestra() {
        ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas), 0);
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
    }
    void Mirar(const TVector3& ojo, const TVector3& punto) {
        EXPECT_EQ(pantalla.contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)), 0);
    }
    // A frame prepared half-way through the tick and drawn, its draws recorded.
    std::vector<TDibujo> DibujarFrame() {
        escenario.Preparar(&pantalla.contexto, 0.5f, false);
        Dibujos().clear();
        escenario.Render(&pantalla.contexto, 0);
        return Dibujos();
    }
    // The test's own files under the data root; false with the reason.
    virtual bool GenerarDatos(std::string& error) {
        (void)error;
        return true;
    }

private:
    // The files every test starts from, copied into its own root so that a test may change or
    // remove them. They are made once per process: making the pictures and the terrain cost more
    // than most scenery tests themselves.
    bool CopiarComunes(std::string& error) {
        static const CarpetaTemporal comunes;
        static std::string errorComunes;
        static const bool hechos = efectos_escenario::Generar(comunes.Ruta(), errorComunes) &&
                                   particulas_fx::Generar(comunes.Ruta(), errorComunes) &&
                                   escenario_muestra::GenerarTerrenoMuestra(comunes.Ruta(),
                                                                            errorComunes);
        if (!hechos) {
            error = errorComunes;
            return false;
        }
        std::error_code codigo;
        std::filesystem::copy(comunes.Ruta(), carpeta.Ruta(),
                              std::filesystem::copy_options::recursive, codigo);
        error = codigo ? "copying the common files: " + codigo.message() : "";
        return !codigo;
    }

protected:
    CPantallaPrueba pantalla;
    CarpetaTemporal carpeta;
    CEscritorioPrueba escritorio;
    std::string raizAnterior;
    CAlturasTerreno alturas;
    CEscenarioVisual escenario{&pantalla.display, &alturas};
};

}  // namespace prueba
