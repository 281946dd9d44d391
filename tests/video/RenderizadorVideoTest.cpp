// The video renderer's choice of surface format, its frame copies into 16- and 32-bit surfaces,
// and the video player on a virtual clock without a GL context (frames copied, nothing drawn).
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/media/Image.h"
#include "tests/video/MediosPrueba.h"
#include "tests/video/RelojPrueba.h"
#include "video/RenderizadorVideo.h"
#include "video/VideoPlayer.h"

namespace {

// Displays are described by capability records, so the renderer is tested without one. The calls
// follow a fixed path: Init takes the capabilities, AceptarTipoMedio agrees on a frame type,
// CrearSuperficie makes a surface for it and CopiarMuestra fills that surface. Format choice and
// mask arithmetic are also tested alone. The player tests run the whole path from a file, with a
// new virtual clock for each test and media files made once for the suite.
constexpr TFormatoPixel k565{16, 0xF800, 0x07E0, 0x001F};
constexpr TFormatoPixel k32{32, 0xFF0000, 0x00FF00, 0x0000FF};

// The flags are positional, in the order blit, four-character-code blit, stretch, YUY2, UYVY, RGB.
// A maximum size of 0 sets no limit, and the RGB format is 32-bit throughout.
TCapacidadesVideo Capacidades(bool blit, bool fourcc, bool estirar, bool yuy2, bool uyvy,
                              bool rgb, int32_t tamanoMaximo = 0) {
    TCapacidadesVideo c;
    c.blit = blit;
    c.blitFourcc = fourcc;
    c.estirar = estirar;
    c.superficieYuy2 = yuy2;
    c.superficieUyvy = uyvy;
    c.superficieRgb = rgb;
    c.tamanoMaximo = tamanoMaximo;
    c.formatoRgb = k32;
    return c;
}

TEST(RenderizadorVideoTest, TheSurfaceFormatIsTheBestTheDisplayCanTake) {
    struct Caso {
        const char* nombre;
        TCapacidadesVideo capacidades;
        int32_t formato;
    };
    // With blits, four-character-code blits and stretching all present, YUY2 is preferred to UYVY
    // and UYVY to RGB. Without stretching the answer is RGB, even when blits and RGB surfaces are
    // missing too. With stretching but no blit nothing is left, so the "no blit" row gives no
    // format while the row before it gives RGB.
    const Caso casos[] = {
        {"OpenGL", CapacidadesOpenGL(), kFormatoRgb},
        {"four-character-code blits", Capacidades(true, true, true, true, true, true), kFormatoYuy2},
        {"UYVY only", Capacidades(true, true, true, false, true, true), kFormatoUyvy},
        {"no four-character-code blits", Capacidades(true, false, true, true, true, true),
         kFormatoRgb},
        {"no stretch", Capacidades(true, true, false, true, true, true), kFormatoRgb},
        {"no stretch and no blit", Capacidades(false, false, false, false, false, false),
         kFormatoRgb},
        {"no blit", Capacidades(false, true, true, true, true, true), kFormatoNinguno},
        {"too big a video", Capacidades(true, true, true, true, true, true, 100), kFormatoNinguno},
    };
    for (const Caso& caso : casos) {
        CRenderizadorVideo renderizador;
        // The formats are probed directly, without Init. Both 320 and 240 exceed the limit of 100
        // in the last row.
        renderizador.ProbarFormatos(320, 240, &caso.capacidades);
        EXPECT_EQ(renderizador.DarFormatoSuperficie(), caso.formato) << caso.nombre;
        EXPECT_EQ(renderizador.DarEstirarHardware(), caso.capacidades.estirar) << caso.nombre;
    }
}

TEST(RenderizadorVideoTest, ShiftsAndLossesComeFromTheChannelMasks) {
    struct Caso {
        uint32_t mascara;
        uint32_t desplazamiento;
        uint32_t perdida;
    };
    // The shift is the position of the lowest set bit and the loss is 8 minus the number of set
    // bits: 0x07E0 starts at bit 5 and has six bits, giving 5 and 2. An empty mask gives shift 0
    // and loss 8, which drops the whole channel.
    const Caso casos[] = {{0xF800, 11, 3}, {0x07E0, 5, 2}, {0x001F, 0, 3},
                          {0xFF0000, 16, 0}, {0x7C00, 10, 3}, {0, 0, 8}};
    for (const Caso& caso : casos) {
        // Neither 99 is a possible result, so an output left unwritten shows up.
        uint32_t desplazamiento = 99;
        uint32_t perdida = 99;
        CRenderizadorVideo::CalcularDesplazamiento(&desplazamiento, &perdida, caso.mascara);
        EXPECT_EQ(desplazamiento, caso.desplazamiento) << std::hex << caso.mascara;
        EXPECT_EQ(perdida, caso.perdida) << std::hex << caso.mascara;
    }
}

TEST(RenderizadorVideoTest, OnlyTheSubtypeOfTheChosenFormatIsAccepted) {
    TCapacidadesVideo opengl = CapacidadesOpenGL();
    CRenderizadorVideo renderizador;
    ASSERT_EQ(renderizador.Init(&opengl), 0);
    // Each of the four refusals differs in one field from the type accepted at the end: the two
    // flags, the subtype and the bit depth. A refusal must record no accepted format and must not
    // prevent a later acceptance.
    EXPECT_FALSE(renderizador.AceptarTipoMedio(TTipoMedio{true, false, kFormatoRgb, 8, 4, 24}));
    EXPECT_FALSE(renderizador.AceptarTipoMedio(TTipoMedio{false, true, kFormatoRgb, 8, 4, 24}));
    EXPECT_FALSE(renderizador.AceptarTipoMedio(TTipoMedio{true, true, kFormatoYuy2, 8, 4, 16}));
    EXPECT_FALSE(renderizador.AceptarTipoMedio(TTipoMedio{true, true, kFormatoRgb, 8, 4, 32}));
    EXPECT_EQ(renderizador.DarFormatoAceptado(), kFormatoNinguno);
    EXPECT_TRUE(renderizador.AceptarTipoMedio(TTipoMedio{true, true, kFormatoRgb, 8, 4, 24}));
    EXPECT_EQ(renderizador.DarFormatoAceptado(), kFormatoRgb);
}

// A 2 x 2 frame as a decoder gives it: 24-bit blue, green, red, bottom row first.
plat::Image MuestraRgb() {
    plat::Image muestra;
    // The last argument asks for bottom-up storage. The loops below still count y = 0 as the top
    // row, leaving the order in memory to Row().
    plat::ResizeImage(muestra, 2, 2, plat::PixelFormat::Bgr24, true);
    const uint8_t colores[2][2][3] = {{{255, 0, 0}, {0, 255, 0}},      // top: red, green
                                      {{0, 0, 255}, {255, 255, 255}}};  // bottom: blue, white
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = muestra.Row(y) + x * 3;
            // The table is written red, green, blue and the frame holds blue first, so the indices
            // run backwards.
            p[0] = colores[y][x][2];
            p[1] = colores[y][x][1];
            p[2] = colores[y][x][0];
        }
    }
    return muestra;
}

template <typename Pixel>
Pixel PixelEn(const plat::Image& imagen, int x, int y) {
    Pixel valor{};
    // Copying the bytes avoids reading an integer through a byte pointer that may not be aligned
    // for it.
    std::memcpy(&valor, imagen.Row(y) + x * sizeof(Pixel), sizeof(Pixel));
    return valor;
}

// The rows come bottom first; in the surface they stand top first.
TEST(RenderizadorVideoTest, ABottomUpRgbFrameLandsUprightIn565And32BitSurfaces) {
    for (const TFormatoPixel& formato : {k565, k32}) {
        TCapacidadesVideo capacidades = CapacidadesOpenGL();
        // Only the pixel format changes between the two rounds, so the same frame is converted to
        // both depths.
        capacidades.formatoRgb = formato;
        CRenderizadorVideo renderizador;
        ASSERT_EQ(renderizador.Init(&capacidades), 0);
        TTipoMedio tipo{true, true, kFormatoRgb, 2, 2, 24};
        ASSERT_TRUE(renderizador.AceptarTipoMedio(tipo));
        ASSERT_EQ(renderizador.CrearSuperficie(tipo), 0);
        ASSERT_EQ(renderizador.CopiarMuestra(MuestraRgb()), 0);
        const plat::Image& superficie = *renderizador.DarSuperficie();
        // Each 8-bit channel loses its low bits and moves to its mask: green 255 >> 2 is 63, and
        // 63 << 5 is 0x07E0. White fills all three masks and gives 0xFFFF.
        if (formato.bits == 16) {
            EXPECT_EQ(PixelEn<uint16_t>(superficie, 0, 0), 0xF800);
            EXPECT_EQ(PixelEn<uint16_t>(superficie, 1, 0), 0x07E0);
            EXPECT_EQ(PixelEn<uint16_t>(superficie, 0, 1), 0x001F);
            EXPECT_EQ(PixelEn<uint16_t>(superficie, 1, 1), 0xFFFF);
        } else {
            // The masks cover 24 of the 32 bits, so the top byte must stay zero, for white as
            // well.
            EXPECT_EQ(PixelEn<uint32_t>(superficie, 0, 0), 0xFF0000u);
            EXPECT_EQ(PixelEn<uint32_t>(superficie, 1, 0), 0x00FF00u);
            EXPECT_EQ(PixelEn<uint32_t>(superficie, 0, 1), 0x0000FFu);
            EXPECT_EQ(PixelEn<uint32_t>(superficie, 1, 1), 0xFFFFFFu);
        }
    }
}

TEST(RenderizadorVideoTest, FramesThatDoNotMatchTheSurfaceAreDroppedUntouched) {
    TCapacidadesVideo sinProfundidad = CapacidadesOpenGL();
    // A 24-bit surface can be created, but no frame copy exists for that depth, so the mismatch
    // appears only in CopiarMuestra.
    sinProfundidad.formatoRgb = TFormatoPixel{24, 0xFF0000, 0x00FF00, 0x0000FF};
    TCapacidadesVideo opengl = CapacidadesOpenGL();
    struct Caso {
        const char* nombre;
        const TCapacidadesVideo* capacidades;
        int ancho;
        plat::PixelFormat formato;
    };
    const Caso casos[] = {{"another size", &opengl, 3, plat::PixelFormat::Bgr24},
                          {"another format", &opengl, 2, plat::PixelFormat::Yuy2},
                          {"a 24-bit surface", &sinProfundidad, 2, plat::PixelFormat::Bgr24}};
    for (const Caso& caso : casos) {
        CRenderizadorVideo renderizador;
        ASSERT_EQ(renderizador.Init(caso.capacidades), 0);
        // The agreed type is the same 2 x 2 RGB in each case. The first two cases change the
        // frame, and the third keeps a matching frame but changes the surface.
        TTipoMedio tipo{true, true, kFormatoRgb, 2, 2, 24};
        ASSERT_TRUE(renderizador.AceptarTipoMedio(tipo));
        ASSERT_EQ(renderizador.CrearSuperficie(tipo), 0);
        plat::Image muestra;
        plat::ResizeImage(muestra, caso.ancho, 2, caso.formato, true);
        // The frame is filled with 0xFF and a new surface is all zero, so even one byte copied
        // before the refusal would break the count below.
        std::fill(muestra.pixels.begin(), muestra.pixels.end(), 0xFF);
        EXPECT_EQ(renderizador.CopiarMuestra(muestra), 1) << caso.nombre;
        const plat::Image& superficie = *renderizador.DarSuperficie();
        EXPECT_EQ(std::count(superficie.pixels.begin(), superficie.pixels.end(), 0),
                  static_cast<long>(superficie.pixels.size()))
            << caso.nombre;
    }
}

TEST(RenderizadorVideoTest, PackedYuvFramesAreCopiedRowByRow) {
    // UYVY is switched off and the other flags are on, which makes YUY2 the chosen format and lets
    // the type below be accepted.
    TCapacidadesVideo capacidades = Capacidades(true, true, true, true, false, true);
    CRenderizadorVideo renderizador;
    ASSERT_EQ(renderizador.Init(&capacidades), 0);
    TTipoMedio tipo{true, true, kFormatoYuy2, 4, 2, 16};
    ASSERT_TRUE(renderizador.AceptarTipoMedio(tipo));
    ASSERT_EQ(renderizador.CrearSuperficie(tipo), 0);
    plat::Image muestra;
    plat::ResizeImage(muestra, 4, 2, plat::PixelFormat::Yuy2);
    for (size_t i = 0; i < muestra.pixels.size(); ++i) {
        // Two bytes a pixel make 8 bytes a row. The numbering starts at 1, so a row that was
        // skipped, repeated or swapped cannot pass for the right one or for an untouched surface.
        muestra.pixels[i] = static_cast<uint8_t>(i + 1);
    }
    ASSERT_EQ(renderizador.CopiarMuestra(muestra), 0);
    // The whole buffers are compared, so unlike the bottom-up RGB frames these rows must keep
    // their order.
    EXPECT_EQ(renderizador.DarSuperficie()->pixels, muestra.pixels);
}

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        carpeta = new prueba::CarpetaTemporal();
        prueba::EscribirAvi(carpeta->Dentro("rojo.avi"), 2.0, 255, 0, 0);
        prueba::EscribirMp3(carpeta->Dentro("sonido.mp3"), 0.5);
    }
    static void TearDownTestSuite() { delete carpeta; }

    static prueba::CarpetaTemporal* carpeta;
    prueba::RelojVirtual reloj;
    TCapacidadesVideo opengl = CapacidadesOpenGL();
};

prueba::CarpetaTemporal* VideoPlayerTest::carpeta = nullptr;

TEST_F(VideoPlayerTest, AStartedPlayerCopiesTheFramesDueIntoItsSurface) {
    CVideoPlayer* player = CreateVideoPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->Init(&opengl, carpeta->Dentro("rojo.avi").c_str()), 0);
    EXPECT_TRUE(player->IsOk());
    // The surface exists as soon as Init succeeds. The reference is used across the later draws,
    // so drawing must fill this surface and not replace it.
    const plat::Image& superficie = *player->DarRenderizador()->DarSuperficie();
    EXPECT_EQ(superficie.width, 32);
    EXPECT_EQ(superficie.height, 24);
    EXPECT_EQ(superficie.format, plat::PixelFormat::Xrgb32);

    player->Draw(0, 0, 32, 24);
    EXPECT_EQ(PixelEn<uint32_t>(superficie, 16, 12), 0u) << "a stopped player copies nothing";
    player->Start();
    // The wait goes straight to the installed clock and moves it half a second, so the next Draw
    // has frames due without real time passing.
    DarRelojVideo().esperar(500000);
    player->Draw(0, 0, 32, 24);
    uint32_t pixel = PixelEn<uint32_t>(superficie, 16, 12);
    // Red sits in bits 16 to 23 of the 32-bit surface. The file is lossy MJPEG, so the colour is
    // checked by range and not by exact value.
    EXPECT_GT((pixel >> 16) & 0xFF, 200u);
    EXPECT_LT(pixel & 0xFFFF, 0x4040u);
    EXPECT_NEAR(player->GetCurrentPosition(), 0.5, 1e-6);
    player->Stop();
    // The clock moves on while the player is stopped, and the position must stay where Stop left
    // it.
    DarRelojVideo().esperar(500000);
    EXPECT_NEAR(player->GetCurrentPosition(), 0.5, 1e-6);
    // A stopped player can be moved too: 1.5 s lies inside the 2 s file and is read back without a
    // Start or a Draw.
    player->SetCurrentPosition(1.5);
    EXPECT_NEAR(player->GetCurrentPosition(), 1.5, 1e-6);
    DestroyVideoPlayer(player);
    DestroyVideoPlayer(nullptr);
}

TEST_F(VideoPlayerTest, VolumeStaysWithinSilentAndLoudest) {
    CVideoPlayer player;
    ASSERT_EQ(player.Init(&opengl, carpeta->Dentro("rojo.avi").c_str()), 0);
    // Both ends of the range, 0 and -10000, are valid volumes and come back unchanged.
    for (long volumen : {-2500L, 0L, -10000L}) {
        player.SetVolume(volumen);
        EXPECT_EQ(player.GetVolume(), volumen);
    }
    // Values outside are clamped to the nearer end and not ignored: 500 becomes 0, where keeping
    // the last volume would have left -10000.
    player.SetVolume(500);
    EXPECT_EQ(player.GetVolume(), 0);
    player.SetVolume(-20000);
    EXPECT_EQ(player.GetVolume(), -10000);
}

TEST_F(VideoPlayerTest, AFileWithoutAVideoTheRendererTakesFails) {
    // Stretching without blits is the combination for which the renderer finds no format, so even
    // a good video has nowhere to go.
    TCapacidadesVideo nada = Capacidades(false, false, true, false, false, false);
    // The paths are kept in named strings because the cases below store only their character
    // pointers, which a temporary string would leave dangling.
    const std::string sonido = carpeta->Dentro("sonido.mp3");
    const std::string falta = carpeta->Dentro("falta.avi");
    const std::string rojo = carpeta->Dentro("rojo.avi");
    struct Caso {
        const TCapacidadesVideo* capacidades;
        const char* nombre;
    };
    // In order: a file with sound only, a missing file, no name, no capabilities, and a good file
    // with a display that takes no format.
    const Caso casos[] = {{&opengl, sonido.c_str()}, {&opengl, falta.c_str()},
                          {&opengl, nullptr}, {nullptr, rojo.c_str()}, {&nada, rojo.c_str()}};
    for (const Caso& caso : casos) {
        CVideoPlayer player;
        EXPECT_EQ(player.Init(caso.capacidades, caso.nombre), 1);
        EXPECT_FALSE(player.IsOk());
        // After a failed Init the player can still be called: Start and Draw must get by without a
        // file or a surface, and the position stays 0.
        player.Start();
        player.Draw(0, 0, 10, 10);
        EXPECT_EQ(player.GetCurrentPosition(), 0);
    }
}

}  // namespace
