/*
 * Runs the closing screen through the menu controller, over a temporary data root where each test
 * decides which pictures exist. The pictures follow one another by steps of the controller, then
 * the trailer is asked of the shell, then the exit; a click or Escape moves on from the pictures.
 * The recording shell keeps the videos and exits asked for, which is how the tests see the result.
 * Pictures have to be written before the screen is opened, because it lists them then.
 */
#include "frontend/MenuFinalDemo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "frontend/GestorMenus.h"
#include "frontend/ShellPrueba.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "tests/CarpetasPrueba.h"

namespace fs = std::filesystem;

namespace {

// The closing screen of the fixture layout over a data root whose pictures the test chooses.
class MenuFinalDemoTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep runs that overlap out of each other's
        // folder.
        raiz = fs::path(testing::TempDir()) /
               ("final_demo_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz);
        fs::create_directories(raiz / "GUI");
        fs::copy(fs::path(VARNHOLT_FIXTURES) / "menus/GUI", raiz / "GUI",
                 fs::copy_options::recursive);
        const char* anterior = DarRaizDatos();
        // Copied, with null taken as empty, so that TearDown can put the earlier root back.
        raizAnterior = anterior != nullptr ? anterior : "";
        PonerRaizDatos(raiz.c_str());
        shell.perfil = "Jugador";
    }
    void TearDown() override {
        // The controller ends while its data root still exists; the root and the folder go
        // afterwards.
        gestor.End();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }
    void Imagenes(const std::vector<std::string>& nombres) {
        fs::create_directories(raiz / "ScreenshotsDemo");
        for (const std::string& nombre : nombres) {
            // The content is no real picture: these tests look at names, order and timing.
            std::ofstream(raiz / "ScreenshotsDemo" / nombre) << "x";
        }
    }
    // The controller, on the closing screen after its first step.
    CMenuFinalDemo* Abrir() {
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The
        // request takes effect in the Tick, so a caller gets the menu after one step has already
        // been counted.
        EXPECT_EQ(gestor.Init(nullptr, nullptr), 0);
        gestor.PedirMenu("MenuFinalDemo", MENU_FINAL_DEMO);
        gestor.Tick(0);
        return dynamic_cast<CMenuFinalDemo*>(gestor.DarMenuActual());
    }
    uint32_t ColorEstilo() {
        CGestorRecursosGUI* recursos = gestor.DarRecursos();
        CEstiloGUI* estilo = recursos->DarEstilo(CMenuFinalDemo::kEstilo);
        const uint32_t color = estilo->colorFondo;
        // The style taken from the resources has to be given back, so its colour is copied first.
        recursos->LiberarEstilo(estilo);
        return color;
    }
    void Clic() {
        static_cast<void>(gestor.DarPantallas()->BotonRaton(20, 20, 1, 1));
        static_cast<void>(gestor.DarPantallas()->BotonRaton(20, 20, 0, 1));
    }

    CShellPrueba shell;
    CGestorMenus gestor;
    fs::path raiz;
    std::string raizAnterior;
};

TEST_F(MenuFinalDemoTest, WithoutPicturesTheTrailerPlaysAtOnceAndTheNextStepQuits) {
    CMenuFinalDemo* demo = Abrir();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(shell.videos, std::vector<std::string>{"TrailerDemo.avi"});
    EXPECT_EQ(shell.salidas, 0);
    EXPECT_EQ(ColorEstilo(), 0u);
    // The trailer was asked for in the opening step; the exit waits for the next one, and the
    // video is not asked for again.
    gestor.Tick(66);
    EXPECT_EQ(shell.salidas, 1);
    EXPECT_EQ(shell.videos.size(), 1u);
}

TEST_F(MenuFinalDemoTest, EachPictureShowsSeventySevenStepsInNameOrder) {
    Imagenes({"c.tga", "B.tga", "a.tga"});
    CMenuFinalDemo* demo = Abrir();
    ASSERT_NE(demo, nullptr);
    // Order passes over case: by plain character codes "B.tga" would come first.
    EXPECT_EQ(demo->DarImagenes(),
              (std::vector<std::string>{"ScreenshotsDemo\\a.tga", "ScreenshotsDemo\\B.tga",
                                        "ScreenshotsDemo\\c.tga"}));
    ASSERT_NE(demo->DarImagenActual(), nullptr);
    const std::string primera = demo->DarImagenActual();
    for (int paso = 1; paso <= CMenuFinalDemo::kTicksImagen; paso++) {
        // The time given grows here and is 0 in the step after the loop, yet the picture still
        // changes then. Steps are what counts, not the clock.
        gestor.Tick(uint32_t(paso * 66));
        ASSERT_EQ(std::string(demo->DarImagenActual()), primera) << paso;
    }
    gestor.Tick(0);
    EXPECT_EQ(std::string(demo->DarImagenActual()), demo->DarImagenes()[1]);
    EXPECT_TRUE(shell.videos.empty());
}

TEST_F(MenuFinalDemoTest, APictureIsOpaqueFromHalfASecondToFourAndAHalf) {
    struct TCaso {
        int32_t contador;
        int32_t alfa;
    };
    // The opacity rises until step 8, stays at 255 up to 67 and falls to 0 at 75. Step 76 must
    // stay at 0 and not go below it.
    const TCaso casos[] = {{0, 0},    {3, 99},   {7, 204}, {8, 255}, {40, 255},
                           {67, 255}, {68, 237}, {74, 33}, {75, 0},  {76, 0}};
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CMenuFinalDemo::DarAlfa(caso.contador), caso.alfa) << caso.contador;
    }
    Imagenes({"a.tga"});
    ASSERT_NE(Abrir(), nullptr);
    // The opacity is the top byte of the colour: 0 on the opening step, 255 ten steps later.
    EXPECT_EQ(ColorEstilo(), 0x00FFFFFFu);
    for (int paso = 0; paso < 10; paso++) gestor.Tick(0);
    EXPECT_EQ(ColorEstilo(), 0xFFFFFFFFu);
}

TEST_F(MenuFinalDemoTest, AClickDuringThePicturesPlaysTheTrailerAndOneAfterItQuits) {
    Imagenes({"a.tga", "b.tga"});
    CMenuFinalDemo* demo = Abrir();
    ASSERT_NE(demo, nullptr);
    gestor.Tick(0);
    Clic();
    EXPECT_EQ(shell.videos, std::vector<std::string>{"TrailerDemo.avi"});
    EXPECT_TRUE(demo->TrailerVisto());
    EXPECT_EQ(demo->DarImagenActual(), nullptr);
    EXPECT_EQ(shell.salidas, 0);
    // The same click means something else once the trailer has been seen: it quits.
    Clic();
    EXPECT_EQ(shell.salidas, 1);
}

TEST_F(MenuFinalDemoTest, EscapeHandedOnByTheControllerEndsThePictures) {
    Imagenes({"a.tga"});
    CMenuFinalDemo* demo = Abrir();
    ASSERT_NE(demo, nullptr);
    // The event goes in through the controller, the way a key would reach the screen, and must
    // skip the remaining steps of the picture.
    gestor.OnComando({demo, kEventoCancelar, 0});
    EXPECT_EQ(shell.videos, std::vector<std::string>{"TrailerDemo.avi"});
}

}  // namespace
