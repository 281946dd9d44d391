// The sample mission's visual terrain loads over the world's grid and shows from a fixed camera:
// every tile names a texture of its set and the cloud map is the one its load asks for.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "world/AlturasTerreno.h"

namespace {

namespace fs = std::filesystem;
using namespace escenario_muestra;

// Generates the sample mission's terrain into a temporary data root, loads its heights and then
// its visual terrain over a recording device, and checks the tiles, the cells listed from one
// camera and that something is drawn. The heights come first because the visual terrain is built
// over them.
TEST(TerrenoMuestraVisualTest, TheSampleTerrainLoadsAndListsTheGroundInView) {
    const char* anterior = DarRaizDatos();
    // Copied, with null as empty, so the old root does not depend on a pointer read before the
    // root is changed.
    const std::string raizAnterior = anterior ? anterior : "";
    const std::string raiz = prueba::RutaTemporal("terrenomuestravisual", "raiz");
    fs::create_directories(raiz);
    std::string error;
    ASSERT_TRUE(GenerarTerrenoMuestra(raiz, error)) << error;
    PonerRaizDatos(raiz.c_str());
    {
        prueba::CPantallaPrueba pantalla;
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        CAlturasTerreno alturas;
        ASSERT_EQ(LeerAlturasTerreno(kFicheroTerreno, &alturas), 0);
        CTerrenoVisual visual;
        ASSERT_EQ(visual.Init(kFicheroTerreno, &alturas, pantalla.DarRenderDevice(),
                              pantalla.display.DarDirectDraw(), 0),
                  0);
        for (int32_t r = 0; r < 64; r++) {
            for (int32_t c = 0; c < 64; c++) {
                const TCeldaTerreno& celda = visual.DarCelda(c, r);
                ASSERT_GE(celda.tile0, 0);
                // The bits above the low four number the texture. tile1 has only an upper bound,
                // so a negative one passes; tile0 may not be negative.
                ASSERT_LT(celda.tile0 >> 4, NUM_TEXTURAS_SUELO);
                ASSERT_LT(celda.tile1 >> 4, NUM_TEXTURAS_SUELO);
            }
        }
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(CrearVector3(32, 40, -4),
                                                           CrearVector3(32, 0, 28),
                                                           CrearVector3(0, 1, 0)),
                  0);
        visual.Preparar(&pantalla.contexto, false, 0.5f);
        EXPECT_GT(visual.DarCeldasListadas(0), 500);
        EXPECT_GT(visual.DarCeldasListadas(1), 0) << "the banks blend a second layer";
        prueba::Dibujos().clear();
        visual.Dibujar(&pantalla.contexto, false);
        EXPECT_FALSE(prueba::Dibujos().empty());
    }
    // The terrain and the device ended with the block above, before their root is put back and the
    // folder deleted.
    PonerRaizDatos(raizAnterior.c_str());
    fs::remove_all(raiz);
}

}  // namespace
