#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/EscritorioPrueba.h"
#include "base/ZipFixture.h"
#include "engine3d/scenery/TexturasEfecto.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "../tools/EfectosEscenarioMuestra.h"

namespace {

// The sample effect textures in a temporary folder that is the current one, as the data root is
// for the game, on a recording display.
class TexturasEfectoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(64, 48), 0);
        // The manager comes from a free function and not from the fixture, so it is reset at both
        // ends of a test to keep one test's textures out of the next.
        DarGestorTexturas()->Reiniciar();
        std::string error;
        ASSERT_TRUE(efectos_escenario::Generar(carpeta.Ruta(), error)) << error;
        anterior = std::filesystem::current_path();
        std::filesystem::current_path(carpeta.Ruta());
    }
    void TearDown() override {
        texturas.End();
        // Leave the folder before the fixture's members are destroyed: Windows refuses to delete a
        // directory that is still the current one.
        std::filesystem::current_path(anterior);
        DarGestorTexturas()->Reiniciar();
    }

    int32_t Iniciar() {
        return texturas.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    }
    void Quitar(int32_t indice) {
        std::filesystem::remove(carpeta.Dentro(std::string("FX/") +
                                               efectos_escenario::kFicheros[indice]));
    }

    prueba::CPantallaPrueba pantalla;
    prueba::CarpetaTemporal carpeta;
    std::filesystem::path anterior;
    CEscritorioPrueba escritorio;
    CTexturasEfecto texturas;
};

TEST_F(TexturasEfectoTest, TheSampleFilesLoadInIndexOrder) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    for (int32_t i = 0; i < kNumTexturasFX; i++) {
        EXPECT_NE(texturas.Dar(i), nullptr) << i;
        // The cache index of each file must equal its texture number, which holds only if the
        // files went into an empty cache in index order.
        EXPECT_EQ(texturas.DarCache().DarIndice(CTexturasEfecto::DarFichero(i)), i);
        EXPECT_EQ(std::string(CTexturasEfecto::DarFichero(i)),
                  std::string("FX\\") + efectos_escenario::kFicheros[i]);
    }
    EXPECT_EQ(texturas.Dar(-1), nullptr);
    EXPECT_EQ(texturas.Dar(kNumTexturasFX), nullptr);
}

TEST_F(TexturasEfectoTest, AMissingFileIsToldOnceAndStopsTheRest) {
    struct TCaso {
        int32_t falta;
        const char* texto;
    };
    for (const TCaso& caso : {TCaso{kTexturaFXSombra, "No encuentro el fichero FX\\SHADOW.TGA"},
                              TCaso{kTexturaFXLinea, "No encuentro el fichero FX\\LINE.TGA"},
                              TCaso{kTexturaFXSombraEstructuras,
                                    "No encuentro el fichero FX\\SHADOW_ESTRUCTURAS.TGA"}}) {
        SCOPED_TRACE(caso.texto);
        std::string error;
        // Writes the whole set again, which puts back the file the previous case removed, so
        // exactly one is absent in each case.
        ASSERT_TRUE(efectos_escenario::Generar(carpeta.Ruta(), error)) << error;
        Quitar(caso.falta);
        escritorio.cajas.clear();

        // Init runs again on the same object with no End between cases, so it must drop what the
        // previous case loaded or the checks below would count it.
        EXPECT_NE(Iniciar(), 0);
        ASSERT_EQ(escritorio.cajas.size(), 1u);
        EXPECT_EQ(escritorio.cajas[0].texto, caso.texto);
        EXPECT_EQ(escritorio.cajas[0].titulo, "ERROR");
        for (int32_t i = 0; i < kNumTexturasFX; i++) {
            // Loading stops at the first absent file: with falta = 2, textures 0 and 1 exist and
            // every index from 2 on gives null, although the later files are on disk.
            EXPECT_EQ(texturas.Dar(i) != nullptr, i < caso.falta) << i;
        }
        EXPECT_EQ(texturas.DarCache().DarNumTexturas(), caso.falta);
    }
}

}  // namespace
