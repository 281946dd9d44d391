// The cinematic player reading real files through the sound library's loader: the sample
// cinematic plays through both its blocks, a missing file and a file cut short end playback
// instead of leaving the game waiting.
#include "app/FuenteCinematicaAuralis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/scenery/ReproductorCinematica.h"
#include "render/draw/PantallaPrueba.h"
#include "sound/EntornoAuralis.h"
#include "../tools/CinematicaMuestra.h"

namespace {

namespace cm = cinematica_muestra;

class FuenteCinematicaAuralisTest : public prueba::EntornoAuralis {
protected:
    void SetUp() override {
        EntornoAuralis::SetUp();
        // The background reader's pauses are counted, not slept.
        prueba::ContadorSuenos::Reiniciar(false);
        ASSERT_EQ(pantalla.IniciarGrabacion(64, 48), 0);
    }
    void TearDown() override {
        reproductor.End();
        EntornoAuralis::TearDown();
    }

    void EscribirFichero(const std::vector<uint8_t>& bytes) {
        Escribir(cm::kFichero, std::string(bytes.begin(), bytes.end()));
    }
    void Tocar(const char* fichero = cm::kFichero) {
        ASSERT_EQ(reproductor.Init(fichero, pantalla.DarRenderDevice(),
                                   pantalla.display.DarDirectDraw()),
                  0);
        reproductor.Tocar();
    }
    // Ticks, then a frame; the draw calls it made.
    size_t TicksYFrame(int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            reproductor.Actualizar();
        }
        prueba::Dibujos().clear();
        reproductor.Dibujar(&pantalla.contexto);
        return prueba::Dibujos().size();
    }

    prueba::CPantallaPrueba pantalla;
    CReproductorCinematica reproductor{CrearFuenteCinematicaAuralis, nullptr, nullptr};
};

TEST_F(FuenteCinematicaAuralisTest, TheSampleCinematicPlaysThroughBothBlocks) {
    EscribirFichero(cm::BytesMuestra());
    Tocar();
    ASSERT_TRUE(reproductor.IsLista());
    EXPECT_TRUE(reproductor.EstaTocando());
    EXPECT_EQ(reproductor.DarTexturas().size(), 1u);
    ASSERT_EQ(reproductor.DarObjetos().size(), 2u);
    EXPECT_STREQ(reproductor.DarObjetos()[0].nombre.texto, "estandarte");
    EXPECT_EQ(reproductor.DarBloqueActual()->fin, cm::kMsBloque);
    TicksYFrame(0);
    // A second into the sequence the second block shows.
    TicksYFrame(cm::kMsBloque / CReproductorCinematica::kMsPorTick + 2);
    EXPECT_EQ(reproductor.DarIndiceActual(), 1);
    EXPECT_EQ(reproductor.DarBloqueActual()->inicio, cm::kMsBloque);
    EXPECT_NE(reproductor.DarEstado(), CReproductorCinematica::ESTADO_TERMINADO);
    EXPECT_TRUE(reproductor.EstaTocando());
}

TEST_F(FuenteCinematicaAuralisTest, AMissingFileEndsPlaybackAtOnceAndNothingIsDrawn) {
    Tocar("Mapas\\NoEsta.csg");
    EXPECT_FALSE(reproductor.IsLista());
    EXPECT_FALSE(reproductor.EstaTocando());
    EXPECT_EQ(reproductor.DarEstado(), CReproductorCinematica::ESTADO_TERMINADO);
    EXPECT_EQ(TicksYFrame(3), 0u);
}

TEST_F(FuenteCinematicaAuralisTest, AFileCutShortEndsPlaybackWhenTheCutBlockIsDue) {
    std::vector<uint8_t> bytes = cm::BytesMuestra();
    bytes.resize(bytes.size() - 10);
    EscribirFichero(bytes);
    Tocar();
    ASSERT_TRUE(reproductor.IsLista());
    EXPECT_EQ(TicksYFrame(cm::kMsBloque / CReproductorCinematica::kMsPorTick + 2), 0u);
    EXPECT_EQ(reproductor.DarEstado(), CReproductorCinematica::ESTADO_TERMINADO);
    EXPECT_EQ(reproductor.DarIndiceActual(), 0);
}

}  // namespace
