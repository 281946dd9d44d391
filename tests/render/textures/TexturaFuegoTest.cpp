// Fire textures and the fire textures by name, on the recording device over a data root of their
// own that holds the palette.
#include "render/textures/TexturaFuego.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../tools/TexturasFxMuestra.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/RecuadroDibujo.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/GestorTexturasFuego.h"
#include "render/textures/RuidoGradiente.h"

namespace {

constexpr uint32_t kSemillaRuido = 5;
constexpr uint32_t kSemillaPuntos = 321;
constexpr uint32_t kMsTick = 66;

// Level 0 of the texture's system-memory copy as 32-bit pixels.
std::vector<uint32_t> Pixeles(CTextura& textura) {
    std::vector<uint32_t> pixeles(size_t(textura.DarAncho()) * textura.DarAlto());
    EXPECT_EQ(textura.BloquearNivelesLectura(), 0);
    // Holds one row in the texture's own format, which may take fewer bytes per pixel than the
    // 32-bit result.
    std::vector<uint8_t> fila(size_t(textura.DarAncho()) * textura.DarFormato().DarBytesPorPixel());
    for (uint32_t y = 0; y < textura.DarAlto(); y++) {
        EXPECT_EQ(textura.LeerLinea(fila.data(), y, 0), 0);
        textura.DarFormato().ConvertirA32(pixeles.data() + size_t(y) * textura.DarAncho(),
                                          fila.data(), textura.DarAncho());
    }
    EXPECT_EQ(textura.DesbloquearNivelesLectura(), 0);
    return pixeles;
}

// The columns of the source row that are cold.
std::set<int32_t> ColumnasFrias(const CTexturaFuego& fuego) {
    // A set lets overlapping cold spots merge and makes the comparison independent of order. A
    // source row that was never filled is all zeros, so it counts as cold in all its columns.
    std::set<int32_t> frias;
    for (int32_t i = 0; i < int32_t(CTexturaFuego::kAncho); i++) {
        if (fuego.DarFilaFuente()[i] == 0) {
            frias.insert(i);
        }
    }
    return frias;
}

// Starting the fire is left to each test, because Init reads the palette and some tests replace or
// remove it first. The fire is declared last and so destroyed first, while the device it was
// started on still exists.
class TexturaFuegoTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        PonerRaizDatos(carpeta.Ruta().c_str());
        carpeta.Escribir(kFicheroPaletaFuego, texturasfx::PaletaFuego());
        CRuidoGradiente::IniciarConSemilla(kSemillaRuido);
    }
    void TearDown() override { PonerRaizDatos(""); }

    int Iniciar(CTexturaFuego& fuego) {
        return fuego.Init(&dispositivo.DarRenderDevice(), dispositivo.DarSistema());
    }
    // Updates as drawn textures do: each one bound for drawing first.
    static void Pasos(CTexturaFuego& fuego, int n) {
        // Asking for the surface marks the texture as used, and the update clears that mark again,
        // so without the call in each round only the first step could take effect. The time
        // restarts at 0 with each call of Pasos; tests that call it twice therefore rely on the
        // fire counting updates, not on time moving forward.
        for (int i = 0; i < n; i++) {
            (void)fuego.DarTextura()->DarSuperficie();
            fuego.Actualizar(uint32_t(i) * kMsTick);
        }
    }

    prueba::CDispositivoGrabacion dispositivo;
    prueba::CarpetaTemporal carpeta;
    CTexturaFuego fuego;
};

TEST_F(TexturaFuegoTest, ThePaletteFileListsTheHottestColourFirstWithItsBrightnessAsAlpha) {
    // The palette is 256 entries of three bytes. Entry 0 becomes heat 255 and entry 1 heat 254, so
    // the order is reversed on loading.
    std::string paleta(768, '\0');
    paleta.replace(0, 3, "\xFF\xFF\xFF");
    paleta.replace(3, 3, "\x1E\x3C\x5A");  // (30, 60, 90)
    carpeta.Escribir(kFicheroPaletaFuego, paleta);
    ASSERT_EQ(Iniciar(fuego), 0);
    EXPECT_EQ(fuego.DarColor(255), 0xFFFFFFFFu);
    // The alpha is the mean of the three components: (30 + 60 + 90) / 3 = 60 = 0x3C.
    EXPECT_EQ(fuego.DarColor(254), 0x3C1E3C5Au);
    EXPECT_EQ(fuego.DarColor(0), 0u);
    EXPECT_EQ(fuego.DarTextura()->DarAncho(), 128u);
    EXPECT_EQ(fuego.DarTextura()->DarAlto(), 64u);
    EXPECT_EQ(fuego.DarTextura()->DarNumNiveles(), 1u);
}

TEST_F(TexturaFuegoTest, TheSamplePaletteRunsFromBlackThroughRedAndYellowToWhite) {
    ASSERT_EQ(Iniciar(fuego), 0);
    EXPECT_EQ(fuego.DarColor(0), 0x00000000u);
    // Pure red has the mean 255 / 3 = 85 = 0x55, and yellow below has 510 / 3 = 170 = 0xAA.
    EXPECT_EQ(fuego.DarColor(95), 0x55FF0000u);
    EXPECT_EQ(fuego.DarColor(191), 0xAAFFFF00u);
    EXPECT_EQ(fuego.DarColor(255), 0xFFFFFFFFu);
    // Alpha may never fall as heat rises, or a hotter pixel would be more transparent than a
    // cooler one.
    for (int calor = 1; calor < 256; calor++) {
        EXPECT_GE(fuego.DarColor(uint8_t(calor)) >> 24, fuego.DarColor(uint8_t(calor - 1)) >> 24);
    }
}

TEST_F(TexturaFuegoTest, AMissingOrShortPaletteFailsAndHoldsNoTexture) {
    for (const char* caso : {"missing", "short"}) {
        SCOPED_TRACE(caso);
        std::filesystem::remove(carpeta.Dentro(kFicheroPaletaFuego));
        if (std::string(caso) == "short") {
            // One byte less than the 768 a full palette needs.
            carpeta.Escribir(kFicheroPaletaFuego, std::string(767, '\x10'));
        }
        EXPECT_EQ(Iniciar(fuego), 1);
        EXPECT_FALSE(fuego.EstaIniciado());
        EXPECT_FALSE(fuego.DarTextura()->TieneSuperficie());
        // The count belongs to the shared texture manager, so a failed start must leave nothing
        // behind in it.
        EXPECT_EQ(DarGestorTexturas()->DarBytesTexturasVideo(), 0u);
    }
}

TEST_F(TexturaFuegoTest, ATextureNotDrawnSinceTheLastUpdateIsNotUpdated) {
    ASSERT_EQ(Iniciar(fuego), 0);
    // Twelve updates would be enough to reach the cold spots, which begin with the eleventh. That
    // none appear shows that skipped updates are not counted either.
    for (uint32_t i = 0; i < 12; i++) {
        fuego.Actualizar(i * kMsTick);
    }
    EXPECT_EQ(fuego.DarNumPuntosFrios(), 0);
    EXPECT_EQ(ColumnasFrias(fuego).size(), CTexturaFuego::kAncho);
    EXPECT_FALSE(fuego.DarTextura()->TieneCopia());

    Pasos(fuego, 1);
    EXPECT_TRUE(ColumnasFrias(fuego).empty());
    // The update takes the used mark away, so the texture has to be drawn again before the next
    // one does anything.
    EXPECT_FALSE(fuego.DarTextura()->EstaUsada());
}

TEST_F(TexturaFuegoTest, TheFirstTenUpdatesHaveNoColdSpotsAndTheEleventhPicksTwo) {
    ASSERT_EQ(Iniciar(fuego), 0);
    // The eleventh update draws both columns, then both widths; later ones only new widths.
    PonerSemillaAleatorioPresentacion(kSemillaPuntos);
    // In order: the two columns, the two widths of the eleventh update, and the two widths of the
    // twelfth.
    int32_t sorteos[6];
    for (int32_t& s : sorteos) {
        s = AleatorioPresentacion();
    }
    // Scales a draw of 0 to 32767 to a column from 0 to 127, cutting off the fraction.
    const auto columna = [](int32_t s) { return int32_t(float(s) / 32767.0f * 127.0f); };
    // Gives a width from 3 to 11; a draw of 16384 gives 3 + 4 = 7.
    const auto ancho = [](int32_t s) { return 3 + int32_t(float(s) / 32767.0f * 8.0f); };
    // Seeding again makes the fire receive the six draws just recorded. The seed is set before the
    // first ten updates, so these must not draw from this generator, or the later comparisons
    // would be off.
    PonerSemillaAleatorioPresentacion(kSemillaPuntos);

    Pasos(fuego, 10);
    EXPECT_EQ(fuego.DarNumPuntosFrios(), 0);
    EXPECT_TRUE(ColumnasFrias(fuego).empty());
    for (int32_t i = 0; i < int32_t(CTexturaFuego::kAncho); i++) {
        EXPECT_GE(fuego.DarFilaFuente()[i], 200) << i;
    }

    // Builds the expected cold columns: each spot is centred on its column and wraps at the row's
    // ends. With column 1 and width 5 it covers 127, 0, 1, 2 and 3.
    const auto frias = [&](int32_t anchoA, int32_t anchoB) {
        std::set<int32_t> esperadas;
        const int32_t anchos[2] = {anchoA, anchoB};
        for (int32_t p = 0; p < 2; p++) {
            for (int32_t j = 0; j < anchos[p]; j++) {
                esperadas.insert((columna(sorteos[p]) + j - anchos[p] / 2) & 127);
            }
        }
        return esperadas;
    };
    Pasos(fuego, 1);
    ASSERT_EQ(fuego.DarNumPuntosFrios(), 2);
    EXPECT_EQ(fuego.DarColumnaPuntoFrio(0), columna(sorteos[0]));
    EXPECT_EQ(fuego.DarColumnaPuntoFrio(1), columna(sorteos[1]));
    EXPECT_EQ(fuego.DarAnchoPuntoFrio(0), ancho(sorteos[2]));
    EXPECT_EQ(ColumnasFrias(fuego), frias(ancho(sorteos[2]), ancho(sorteos[3])));

    // The twelfth update keeps the columns and takes the last two draws as new widths.
    Pasos(fuego, 1);
    EXPECT_EQ(fuego.DarColumnaPuntoFrio(0), columna(sorteos[0]));
    EXPECT_EQ(ColumnasFrias(fuego), frias(ancho(sorteos[4]), ancho(sorteos[5])));
}

TEST_F(TexturaFuegoTest, HeatRisesFromTheHiddenRowsIntoThePictureAndKeepsOffTheEdges) {
    ASSERT_EQ(Iniciar(fuego), 0);
    // True when at least one cell of the heat row is not 0.
    const auto filaCaliente = [&](uint32_t fila) {
        for (uint32_t k = 0; k < CTexturaFuego::kAncho; k++) {
            if (fuego.DarCalor(fila, k) != 0) {
                return true;
            }
        }
        return false;
    };
    Pasos(fuego, 1);
    // After a single update the heat is still confined to rows 76 and 77, below the 64 visible
    // ones.
    for (uint32_t fila = 0; fila < CTexturaFuego::kFilas; fila++) {
        EXPECT_EQ(filaCaliente(fila), fila == 76 || fila == 77) << fila;
    }
    Pasos(fuego, 40);
    // After 41 updates in all the heat has climbed as far as the lowest visible row.
    EXPECT_TRUE(filaCaliente(CTexturaFuego::kFilasVisibles - 1));
    // The first and last columns stay at 0 so that the flame does not touch the sides of the
    // picture. The last two rows are left out of this check.
    for (uint32_t fila = 0; fila < CTexturaFuego::kFilas - 2; fila++) {
        EXPECT_EQ(fuego.DarCalor(fila, 0), 0) << fila;
        EXPECT_EQ(fuego.DarCalor(fila, CTexturaFuego::kAncho - 1), 0) << fila;
    }
}

TEST_F(TexturaFuegoTest, EachUpdateUploadsTheVisibleHeatThroughThePalette) {
    ASSERT_EQ(Iniciar(fuego), 0);
    Pasos(fuego, 30);
    const std::vector<uint32_t> pixeles = Pixeles(*fuego.DarTextura());
    ASSERT_EQ(pixeles.size(), size_t(128 * 64));
    size_t encendidos = 0;
    for (uint32_t fila = 0; fila < CTexturaFuego::kFilasVisibles; fila++) {
        for (uint32_t k = 0; k < CTexturaFuego::kAncho; k++) {
            // The expected pixel is worked out from the heat grid as it stands after the last
            // update, so an upload lagging one step behind would differ.
            const uint32_t esperado = fuego.DarColor(fuego.DarCalor(fila, k));
            ASSERT_EQ(pixeles[fila * 128 + k], esperado) << fila << ", " << k;
            // Counts pixels that are not fully zero; without it a picture that stayed empty would
            // pass the comparison.
            encendidos += esperado != 0;
        }
    }
    EXPECT_GT(encendidos, 0u);
}

// Uses a whole test screen instead of the bare device, because the debug view draws through a
// render context. The fire is destroyed before the screen it was started on, being declared after
// it.
class TexturaFuegoPantallaTest : public testing::Test {
protected:
    void SetUp() override {
        carpeta.Escribir(kFicheroPaletaFuego, texturasfx::PaletaFuego());
        PonerRaizDatos(carpeta.Ruta().c_str());
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    }
    void TearDown() override { PonerRaizDatos(""); }

    prueba::CarpetaTemporal carpeta;
    prueba::CPantallaPrueba pantalla;
    CTexturaFuego fuego;
};

// The 128 x 64 picture is stretched to a square from 300 to 428 on both axes, and the half pixel
// taken off gives 299.5 to 427.5.
TEST_F(TexturaFuegoPantallaTest, TheDebugViewStepsOnItsOwnCounterAndDrawsA128PixelSquareAt300) {
    ASSERT_EQ(fuego.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    // Not drawn yet: the first call only draws.
    fuego.DibujarDebug(&pantalla.contexto);
    EXPECT_EQ(ColumnasFrias(fuego).size(), CTexturaFuego::kAncho);
    ASSERT_EQ(prueba::Dibujos().size(), 1u);
    // Sub-pixel adjusted by half a pixel.
    EXPECT_EQ(prueba::Recuadro(prueba::Dibujos()[0]),
              (prueba::TRecuadro{299.5f, 299.5f, 427.5f, 427.5f}));

    // The first call's draw marked the texture as used, so this one can step the fire. No time is
    // passed in, as the view keeps its own count.
    fuego.DibujarDebug(&pantalla.contexto);
    EXPECT_TRUE(ColumnasFrias(fuego).empty());
}

// Inherits the device, palette and noise seed, and starts a manager on the same device. The
// manager has to end before the base class tears down.
class GestorTexturasFuegoTest : public TexturaFuegoTest {
protected:
    void SetUp() override {
        TexturaFuegoTest::SetUp();
        ASSERT_EQ(gestor.Init(&dispositivo.DarRenderDevice(), dispositivo.DarSistema()), 0);
    }
    void TearDown() override {
        gestor.End();
        TexturaFuegoTest::TearDown();
    }

    CGestorTexturasFuego gestor;
};

TEST_F(GestorTexturasFuegoTest, OneNameSharesOneFireTextureAndAnotherSpellingMakesAnother) {
    CTextura* primera = nullptr;
    CTextura* segunda = nullptr;
    CTextura* otra = nullptr;
    ASSERT_EQ(gestor.Crear("Modelos\\antorcha_FIRE", &primera), 0);
    ASSERT_EQ(gestor.Crear("Modelos\\antorcha_FIRE", &segunda), 0);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(gestor.DarNumTexturasFuego(), 1);
    // Names are compared with case, so this spelling is a new entry.
    ASSERT_EQ(gestor.Crear("Modelos\\ANTORCHA_FIRE", &otra), 0);
    EXPECT_NE(otra, primera);
    EXPECT_EQ(gestor.DarNumTexturasFuego(), 2);
}

TEST_F(GestorTexturasFuegoTest, AFireThatCannotStartLeavesNoEntry) {
    std::filesystem::remove(carpeta.Dentro(kFicheroPaletaFuego));
    CTextura* textura = nullptr;
    EXPECT_EQ(gestor.Crear("hoguera_FIRE", &textura), 1);
    // The caller's pointer must stay null on failure, as the callers look at it as well as at the
    // returned 1.
    EXPECT_EQ(textura, nullptr);
    EXPECT_EQ(gestor.DarNumTexturasFuego(), 0);
    EXPECT_EQ(gestor.Crear(nullptr, &textura), 1);

    carpeta.Escribir(kFicheroPaletaFuego, texturasfx::PaletaFuego());
    // The same name works once the palette is back, which shows that the failed attempt was not
    // remembered.
    EXPECT_EQ(gestor.Crear("hoguera_FIRE", &textura), 0);
    EXPECT_NE(textura, nullptr);
    EXPECT_EQ(gestor.DarNumTexturasFuego(), 1);
}

TEST_F(GestorTexturasFuegoTest, AnUpdateStepsTheDrawnFireTexturesOnly) {
    CTextura* dibujada = nullptr;
    CTextura* oculta = nullptr;
    ASSERT_EQ(gestor.Crear("a_FIRE", &dibujada), 0);
    ASSERT_EQ(gestor.Crear("b_FIRE", &oculta), 0);
    (void)dibujada->DarSuperficie();
    // One call goes through both textures, but only the one whose surface was asked for is
    // stepped. Its used mark is cleared and it gains a system-memory copy, while the other keeps
    // none.
    gestor.Actualizar(kMsTick);
    EXPECT_FALSE(dibujada->EstaUsada());
    EXPECT_TRUE(dibujada->TieneCopia());
    EXPECT_FALSE(oculta->TieneCopia());
}

TEST_F(GestorTexturasFuegoTest, TheManagerIsARegisteredResourceUntilItsEnd) {
    CRenderDevice& device = dispositivo.DarRenderDevice();
    // Registering answers 1 because Init has already put the manager on the device's list.
    EXPECT_EQ(device.RegistrarRecurso(&gestor), 1);
    EXPECT_EQ(gestor.DarNumTexturas(), 0);
    CTextura* textura = nullptr;
    ASSERT_EQ(gestor.Crear("a_FIRE", &textura), 0);
    // Loss and restore leave the fire textures as they are.
    gestor.Liberar();
    EXPECT_EQ(gestor.Restaurar(device, *dispositivo.DarSistema()), 0);
    EXPECT_TRUE(textura->TieneSuperficie());

    gestor.End();
    // Removing answers 1 because End has already taken the manager off the list. TearDown calls
    // End once more, so a second End has to be harmless.
    EXPECT_EQ(device.QuitarRecurso(&gestor), 1);
    EXPECT_EQ(gestor.DarNumTexturasFuego(), 0);
    EXPECT_EQ(gestor.Crear("a_FIRE", &textura), 1);
    EXPECT_EQ(DarGestorTexturas()->DarBytesTexturasVideo(), 0u);
}

}  // namespace
