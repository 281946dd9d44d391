// What the visual scenery tells the shell about its loading: a terrain is loading from the start of
// its load, whether the load succeeds or not, until the scenery ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace {

// The shell's side: notes each loading flag it is told.
class CShellGrabador final : public IServiciosRestauracion {
public:
    void EmpezarPantallaRestauracion(int32_t) override {}
    void AvanzarPantallaRestauracion() override {}
    void TerminarPantallaRestauracion() override {}
    void AvisarModoAplicacion() override {}
    void IndicarCargaEscenario(bool cargando) override { avisos.push_back(cargando); }

    std::vector<bool> avisos;
};

class EscenarioCargaTest : public prueba::EscenarioPrueba {
protected:
    void SetUp() override {
        prueba::EscenarioPrueba::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        InstalarServiciosRestauracion(&shell);
    }
    void TearDown() override {
        prueba::EscenarioPrueba::TearDown();
        InstalarServiciosRestauracion(nullptr);
    }

    CShellGrabador shell;
};

TEST_F(EscenarioCargaTest, ATerrainLoadIsToldAtItsStartAndTheEndClearsIt) {
    ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
    EXPECT_TRUE(shell.avisos.empty());
    ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas), 0);
    ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
    // A failed load has started all the same: the old terrain is gone.
    EXPECT_NE(escenario.CargarEscenarioVisual("Mapas\\Nada\\Nada.ter", 0), 0);
    EXPECT_EQ(shell.avisos, (std::vector<bool>{true, true}));
    escenario.End();
    EXPECT_EQ(shell.avisos, (std::vector<bool>{true, true, false}));
    // Ended, it has nothing more to tell.
    escenario.End();
    EXPECT_EQ(shell.avisos.size(), 3u);
}

}  // namespace
