/*
 * Tests a collection that loads images by path and keeps one image per exact name, using a
 * recording render device and picture files in a temporary folder. The fixture writes the files,
 * starts the device and binds the collection to it; the tests then load, look up, draw and remove
 * by path. Draws land in one shared list, which the drawing test reads back. Later cases lose and
 * recreate the device to check that the collection reloads its images, until End takes it off the
 * device's list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/ColeccionTexturas.h"
#include "render/textures/Imagen.h"
#include "render/textures/LectorImagenes.h"

namespace {

// An opaque grey picture of that size.
std::string Tga(uint16_t ancho, uint16_t alto) {
    std::string pixeles;
    for (int i = 0; i < ancho * alto; i++) {
        pixeles += std::string{char(0x80), char(0x80), char(0x80), char(0xFF)};
    }
    return prueba::Tga(2, ancho, alto, 32, 0x28, pixeles);
}

class ColeccionTexturasTest : public testing::Test {
protected:
    void SetUp() override {
        // The first two names differ only in case, so the file system must tell cases apart, or
        // the second write would replace the first. The sizes show in the tile counts: 200 x 80
        // gives 6 tiles and 32 x 32 gives one.
        carpeta.Escribir("fondo.tga", Tga(200, 80));
        carpeta.Escribir("FONDO.tga", Tga(64, 64));
        carpeta.Escribir("logo.tga", Tga(32, 32));
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        ASSERT_EQ(
            coleccion.Init(&lector, pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()),
            0);
        prueba::Dibujos().clear();
    }
    // Runs while the device is still alive. A test may already have called End, so a second call
    // has to be harmless.
    void TearDown() override { coleccion.End(); }

    std::string Ruta(const std::string& nombre) const { return carpeta.Dentro(nombre); }
    CImagen* Cargada(const std::string& nombre, bool alfa8 = true) {
        CImagen* imagen = nullptr;
        EXPECT_EQ(coleccion.Cargar(Ruta(nombre).c_str(), true, alfa8, false, &imagen), 0) << nombre;
        return imagen;
    }
    int32_t Recrear() {
        CRenderDevice& rd = *pantalla.DarRenderDevice();
        return rd.Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                          rd.DarSuperficie());
    }

    prueba::CarpetaTemporal carpeta;
    prueba::CPantallaPrueba pantalla;
    CLectorImagenes lector;
    CColeccionTexturas coleccion;
};

TEST_F(ColeccionTexturasTest, ARepeatedNameGivesTheFirstImageAndAnotherLetterCaseANewOne) {
    CImagen* fondo = Cargada("fondo.tga", true);
    ASSERT_NE(fondo, nullptr);
    EXPECT_EQ(fondo->DarNumTeselas(), 6);
    // The name alone decides: a second request with another alpha setting still gets the image
    // already held.
    EXPECT_EQ(Cargada("fondo.tga", false), fondo);
    EXPECT_EQ(fondo->DarFlagsEstado(), 0x22u);
    EXPECT_EQ(coleccion.DarNumImagenes(), 1);

    CImagen* mayusculas = Cargada("FONDO.tga");
    EXPECT_NE(mayusculas, fondo);
    EXPECT_EQ(coleccion.DarNumImagenes(), 2);
    EXPECT_EQ(coleccion.Buscar(Ruta("fondo.tga").c_str()), fondo);
}

TEST_F(ColeccionTexturasTest, AFailedLoadLeavesNoEntry) {
    CImagen* imagen = nullptr;
    EXPECT_NE(coleccion.Cargar(Ruta("falta.tga").c_str(), true, true, false, &imagen), 0);
    EXPECT_EQ(imagen, nullptr);
    EXPECT_EQ(coleccion.Cargar(nullptr, true, true, false, &imagen), 1);
    EXPECT_EQ(coleccion.Cargar("", true, true, false, &imagen), 1);
    EXPECT_EQ(coleccion.DarNumImagenes(), 0);
    EXPECT_EQ(coleccion.Buscar(Ruta("falta.tga").c_str()), nullptr);
}

TEST_F(ColeccionTexturasTest, ANameIsDrawnInWhiteAndANameNotHeldDrawsNothing) {
    Cargada("logo.tga");
    const std::function<void(const char*)> operaciones[] = {
        [this](const char* n) { coleccion.Dibujar(n, 5, 5, &pantalla.contexto); },
        [this](const char* n) { coleccion.DibujarEscalada(n, 0, 0, 64, 64, &pantalla.contexto); },
        [this](const char* n) {
            coleccion.DibujarRecortada(n, 0, 0, 4, 4, 20, 20, &pantalla.contexto);
        }};
    for (const auto& operacion : operaciones) {
        // Unknown and null names go first, on an emptied list, so the one draw found afterwards
        // can only come from the valid name. There is just one because the 32 x 32 picture is a
        // single tile.
        prueba::Dibujos().clear();
        operacion(Ruta("otro.tga").c_str());
        operacion(nullptr);
        EXPECT_TRUE(prueba::Dibujos().empty());
        operacion(Ruta("logo.tga").c_str());
        ASSERT_EQ(prueba::Dibujos().size(), 1u);
        EXPECT_EQ(prueba::Dibujos()[0].Vertice<TVerticePantalla>(0).color, 0xFFFFFFFFu);
    }
}

TEST_F(ColeccionTexturasTest, RemovingByNameOrByImageForgetsBoth) {
    Cargada("fondo.tga");
    CImagen* logo = Cargada("logo.tga");
    coleccion.Quitar(Ruta("otro.tga").c_str());
    coleccion.QuitarImagen(nullptr);
    EXPECT_EQ(coleccion.DarNumImagenes(), 2);

    coleccion.Quitar(Ruta("fondo.tga").c_str());
    EXPECT_EQ(coleccion.Buscar(Ruta("fondo.tga").c_str()), nullptr);
    // Removal by pointer must also clear the name, or Buscar would hand out an image the
    // collection no longer holds.
    coleccion.QuitarImagen(logo);
    EXPECT_EQ(coleccion.Buscar(Ruta("logo.tga").c_str()), nullptr);
    EXPECT_EQ(coleccion.DarNumImagenes(), 0);

    // A name given back can be loaded again.
    EXPECT_NE(Cargada("fondo.tga"), nullptr);
    EXPECT_EQ(coleccion.DarNumImagenes(), 1);
}

TEST_F(ColeccionTexturasTest, LossAndRestoreReloadEveryImage) {
    CImagen* fondo = Cargada("fondo.tga");
    CImagen* logo = Cargada("logo.tga");
    pantalla.DarRenderDevice()->Perder();
    EXPECT_EQ(fondo->DarNumTeselas(), 0);
    EXPECT_EQ(logo->DarNumTeselas(), 0);

    ASSERT_EQ(Recrear(), 0);
    // The image objects outlive the loss and only their tiles go, so callers can keep their
    // pointers across a restore.
    EXPECT_EQ(coleccion.Buscar(Ruta("fondo.tga").c_str()), fondo);
    EXPECT_EQ(fondo->DarNumTeselas(), 6);
    EXPECT_EQ(logo->DarNumTeselas(), 1);
    EXPECT_TRUE(fondo->DarTesela(0).textura->TieneSuperficie());
}

TEST_F(ColeccionTexturasTest, ARestoreStopsAtTheFirstImageThatFails) {
    Cargada("logo.tga");
    CImagen* fondo = Cargada("fondo.tga");
    // logo.tga was loaded first, so its missing file stops the restore before fondo.tga, still on
    // disk, gets its turn. Restoring in name order would have reached fondo.tga first. Neither
    // entry is dropped.
    std::filesystem::remove(Ruta("logo.tga"));
    pantalla.DarRenderDevice()->Perder();
    EXPECT_EQ(Recrear(), 1);
    EXPECT_EQ(fondo->DarNumTeselas(), 0);
    EXPECT_EQ(coleccion.DarNumImagenes(), 2);
}

TEST_F(ColeccionTexturasTest, AnEndedCollectionIsNoLongerToldOfLosses) {
    Cargada("logo.tga");
    coleccion.End();
    EXPECT_FALSE(coleccion.EstaCargada());
    // QuitarRecurso answers 1 because End has already taken the collection off the device's list.
    EXPECT_EQ(pantalla.DarRenderDevice()->QuitarRecurso(&coleccion), 1);
    CImagen* imagen = nullptr;
    EXPECT_EQ(coleccion.Cargar(Ruta("logo.tga").c_str(), true, true, false, &imagen), 1);
    EXPECT_EQ(coleccion.Init(&lector, nullptr, nullptr), 1);
}

}  // namespace
