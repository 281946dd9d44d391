// Animated DXT3 pictures: the frame decoder, the reader of their file and the player.
#include "render/textures/ImagenAnimadaDXT.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tools/TexturasFxMuestra.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/RecuadroDibujo.h"
#include "render/textures/BitmapAnimado.h"
#include "tests/CarpetasPrueba.h"

namespace {

using texturasfx::BloqueDXT3;

// None of the expected pixels has this value, so finding it means the pixel was not written.
constexpr uint32_t kCentinela = 0xDEADBEEF;
// Full red in 5 bits: 31 x 8 = 248, so it decodes to 0xF8 and not 0xFF.
constexpr uint16_t kRojo565 = 0xF800;
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/render/animadas/tres-frames.bma";

// Nothing is checked here, so the tests can also build sequences that break the rules.
TSecuenciaDXT Secuencia(int32_t duracion, int32_t frames, int32_t ancho, int32_t alto,
                        const std::string& bloques) {
    TSecuenciaDXT s;
    s.duracionFrame = duracion;
    s.numFrames = frames;
    s.ancho = ancho;
    s.alto = alto;
    s.datos.assign(bloques.begin(), bloques.end());
    return s;
}

// A buffer of ancho x alto pixels with rows paso pixels apart, filled with the sentinel.
struct TBuffer {
    // The pitch is in bytes while the sizes are in pixels: (8, 8, 10) allocates 80 pixels with a
    // pitch of 40. destino points into pixeles, so a copied TBuffer would still write to the
    // original's pixels.
    TBuffer(uint32_t ancho, uint32_t alto, uint32_t paso)
        : pixeles(size_t(paso) * alto, kCentinela) {
        destino = {pixeles.data(), int32_t(paso * 4), ancho, alto};
    }
    // x may run past the width up to the row's full step, which lets a test look at the padding
    // between rows.
    uint32_t En(uint32_t x, uint32_t y) const { return pixeles[size_t(y) * destino.pitch / 4 + x]; }

    std::vector<uint32_t> pixeles;
    TDestinoPixeles destino;
};

// A red level per frame, so the decoded colour tells the frame: frame f has red (f + 1) x 8.
std::string FramesNumerados(int32_t frames) {
    // One block per frame, so the frames are 4 x 4. Red has 5 bits, which limits this to 31 frames
    // before the shift drops the level.
    std::string bloques;
    for (int32_t f = 0; f < frames; f++) {
        bloques += BloqueDXT3(uint16_t((f + 1) << 11), 0, 15, 0);
    }
    return bloques;
}

// 2150 / 100 = 21, and 21 modulo 10 is frame 1. A time of -66 is taken as 4294967230, which gives
// 42949672 and so frame 2; signed arithmetic would give a different frame.
TEST(DecodificarFrameDXT3, TheFrameDueIsTheTimeOverTheDurationModuloTheCountUnsigned) {
    const TSecuenciaDXT s = Secuencia(100, 10, 4, 4, FramesNumerados(10));
    const struct {
        int32_t tiempo, frame;
    } casos[] = {{2150, 1}, {0, 0}, {999, 9}, {1000, 0}, {-66, 2}};
    for (const auto& caso : casos) {
        TBuffer b(4, 4, 4);
        EXPECT_EQ(DecodificarFrameDXT3(s, caso.tiempo, b.destino), caso.frame) << caso.tiempo;
        // The 5-bit level times 8 sits at bit 16, hence the shift by 19: frame 1 has level 2 and
        // reads 0xFF100000.
        EXPECT_EQ(b.En(3, 3), 0xFF000000u | uint32_t(caso.frame + 1) << 19) << caso.tiempo;
    }
}

// The block's length is given explicitly because it contains a zero byte, where a plain literal
// would end. Within a byte the low bits belong to the leftmost pixel: 0x8F is alpha 15 and then 8,
// and 0xE4 is indices 0, 1, 2, 3.
TEST(DecodificarFrameDXT3, FourColoursFromTheTwoEndsAndAlphaNibblesTimesSeventeen) {
    // Alpha rows: row 0 nibbles 15, 8, 0, 1, the others opaque; c0 red, c1 blue; index rows:
    // row 0 pixel k takes index k, row 1 reversed, rows 2 and 3 all 2 and all 3.
    const std::string bloque(
        "\x8F\x10\xFF\xFF\xFF\xFF\xFF\xFF"
        "\x00\xF8\x1F\x00"
        "\xE4\x1B\xAA\xFF",
        16);
    TBuffer b(4, 4, 4);
    EXPECT_EQ(DecodificarFrameDXT3(Secuencia(50, 1, 4, 4, bloque), 0, b.destino), 0);
    // Index 2 is two thirds of c0 and one third of c1, rounded down: red 2 x 248 / 3 = 165 (0xA5)
    // and blue 248 / 3 = 82 (0x52). Index 3 swaps the weights. Alpha 8 x 17 is 0x88, and a pixel
    // of alpha 0 still keeps its colour.
    const uint32_t esperados[4][4] = {
        {0xFFF80000, 0x880000F8, 0x00A50052, 0x115200A5},
        {0xFF5200A5, 0xFFA50052, 0xFF0000F8, 0xFFF80000},
        {0xFFA50052, 0xFFA50052, 0xFFA50052, 0xFFA50052},
        {0xFF5200A5, 0xFF5200A5, 0xFF5200A5, 0xFF5200A5},
    };
    for (uint32_t y = 0; y < 4; y++) {
        for (uint32_t x = 0; x < 4; x++) {
            EXPECT_EQ(b.En(x, y), esperados[y][x]) << x << ", " << y;
        }
    }
}

TEST(DecodificarFrameDXT3, BlocksFillThePictureRowByRowAndRowsArePitchApart) {
    // Four blocks of an 8 x 8 frame, each its own red level; rows 10 pixels apart.
    std::string bloques;
    for (uint16_t i = 1; i <= 4; i++) {
        bloques += BloqueDXT3(uint16_t(i << 11), 0, 15, 0);
    }
    TBuffer b(8, 8, 10);
    DecodificarFrameDXT3(Secuencia(100, 1, 8, 8, bloques), 0, b.destino);
    for (uint32_t y = 0; y < 8; y++) {
        for (uint32_t x = 0; x < 10; x++) {
            // Blocks are numbered from 1 along each row of blocks: pixel (5, 6) is in block 1 x 2
            // + 1 + 1 = 4. Columns 8 and 9 are padding and have to keep the sentinel.
            const uint32_t bloque = (y / 4) * 2 + x / 4 + 1;
            EXPECT_EQ(b.En(x, y), x < 8 ? 0xFF000000 | bloque << 19 : kCentinela) << x << ", " << y;
        }
    }
}

TEST(DecodificarFrameDXT3, PixelsBeyondASmallerDestinationAreNotWritten) {
    std::string bloques;
    for (int i = 0; i < 4; i++) {
        bloques += BloqueDXT3(kRojo565, 0, 15, 0);
    }
    // Exactly 6 x 5 pixels and a sentinel after them: anything written past shows, or trips the
    // address checker.
    std::vector<uint32_t> pixeles(6 * 5 + 1, kCentinela);
    // The 8 x 8 frame is cut inside its right-hand and lower blocks. A write to (6, 4) would land
    // on index 4 x 6 + 6 = 30, the sentinel.
    const TDestinoPixeles destino{pixeles.data(), 6 * 4, 6, 5};
    DecodificarFrameDXT3(Secuencia(100, 1, 8, 8, bloques), 0, destino);
    for (size_t i = 0; i < 30; i++) {
        EXPECT_EQ(pixeles[i], 0xFFF80000u) << i;
    }
    EXPECT_EQ(pixeles[30], kCentinela);
}

// Sequences no file or player accepts: each one field out of range.
struct TSecuenciaMala {
    const char* caso;
    TSecuenciaDXT secuencia;
};
// A 4 x 4 frame takes 16 bytes, one block. Width 6 comes with two blocks, enough to cover it, so
// the width not being a multiple of 4 is what gets it refused. The last case declares 32 bytes and
// brings 16.
std::vector<TSecuenciaMala> SecuenciasMalas() {
    const std::string bloque = BloqueDXT3(kRojo565, 0, 15, 0);
    return {
        {"duration 0", Secuencia(0, 1, 4, 4, bloque)},
        {"negative duration", Secuencia(-100, 1, 4, 4, bloque)},
        {"no frames", Secuencia(100, 0, 4, 4, bloque)},
        {"width 6", Secuencia(100, 1, 6, 4, bloque + bloque)},
        {"height 0", Secuencia(100, 1, 4, 0, bloque)},
        {"frames missing", Secuencia(100, 2, 4, 4, bloque)},
    };
}

TEST(DecodificarFrameDXT3, ASequenceOutOfRangeWritesNothing) {
    // Duration and frame count are divisors when the frame is chosen, so zeros have to be caught
    // before that. The result 0 is also the number of a real frame; it is the untouched buffer
    // that shows the refusal.
    for (const TSecuenciaMala& mala : SecuenciasMalas()) {
        TBuffer b(8, 8, 8);
        EXPECT_FALSE(SecuenciaDXTValida(mala.secuencia)) << mala.caso;
        EXPECT_EQ(DecodificarFrameDXT3(mala.secuencia, 150, b.destino), 0) << mala.caso;
        EXPECT_EQ(b.pixeles, std::vector<uint32_t>(64, kCentinela)) << mala.caso;
    }
}

class BitmapAnimadoTest : public testing::Test {
protected:
    // Relative names given to Cargar are looked up under the temporary folder.
    void SetUp() override { PonerRaizDatos(carpeta.Ruta().c_str()); }
    void TearDown() override { PonerRaizDatos(""); }

    prueba::CarpetaTemporal carpeta;
    CBitmapAnimado bitmap;
};

TEST_F(BitmapAnimadoTest, TheFixtureHoldsThreeFramesOf8By4AsItsGeneratorWritesThem) {
    std::ifstream entrada(kFixture, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(entrada), {}};
    // Ties the stored file to its generator: a change to one without the other fails here.
    EXPECT_EQ(bytes, texturasfx::BitmapAnimadoPrueba());

    ASSERT_EQ(bitmap.Cargar(kFixture.c_str()), 0);
    EXPECT_TRUE(bitmap.EstaCargado());
    const TSecuenciaDXT& s = bitmap.DarSecuencia();
    EXPECT_EQ(s.duracionFrame, 100);
    EXPECT_EQ(bitmap.DarNumFrames(), 3);
    EXPECT_EQ(s.ancho, 8);
    EXPECT_EQ(s.alto, 4);
    // The header is four 32-bit values, 16 bytes, and the blocks follow it unchanged: 3 frames x
    // 32 bytes = 96.
    EXPECT_EQ(std::string(s.datos.begin(), s.datos.end()), bytes.substr(16));
}

TEST_F(BitmapAnimadoTest, FilesWhoseHeaderOrLengthIsNotASequencesAreRefused) {
    // Builds a header in the file's order, with any values, so that each case can spoil one field
    // or the length.
    const auto cabecera = [](int32_t duracion, int32_t frames, int32_t ancho, int32_t alto) {
        std::string bytes;
        for (int32_t v : {duracion, frames, ancho, alto}) {
            texturasfx::Poner32(bytes, uint32_t(v));
        }
        return bytes;
    };
    const std::string frame(16, '\x11');
    // The length has to match exactly, so one byte more is refused as well as one less. In the
    // last case the frame count times the sides is near 2^93, which does not fit in 64 bits.
    const struct {
        const char* caso;
        std::string bytes;
    } casos[] = {
        {"shorter than the header", cabecera(100, 1, 4, 4).substr(0, 12)},
        {"duration 0", cabecera(0, 1, 4, 4) + frame},
        {"no frames", cabecera(100, 0, 4, 4)},
        {"width 6", cabecera(100, 1, 6, 4) + frame + frame},
        {"negative height", cabecera(100, 1, 4, -4) + frame},
        {"a byte short", cabecera(100, 2, 4, 4) + frame + frame.substr(1)},
        {"a byte long", cabecera(100, 1, 4, 4) + frame + "x"},
        {"frames beyond any file", cabecera(100, 0x7FFFFFFF, 0x7FFFFFFC, 0x7FFFFFFC) + frame},
    };
    // A good file goes first, so the first refusal also shows that a failed load drops the
    // sequence held before it.
    ASSERT_EQ(bitmap.Cargar(kFixture.c_str()), 0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        carpeta.Escribir("GUI/animada.bma", caso.bytes);
        EXPECT_EQ(bitmap.Cargar("GUI\\animada.bma"), 1);
        EXPECT_FALSE(bitmap.EstaCargado());
        EXPECT_EQ(bitmap.DarNumFrames(), 0);
        EXPECT_TRUE(bitmap.DarSecuencia().datos.empty());
    }
    // A missing file and a null name give the same result as a malformed one.
    EXPECT_EQ(bitmap.Cargar("GUI\\falta.bma"), 1);
    EXPECT_EQ(bitmap.Cargar(nullptr), 1);
}

class ImagenAnimadaDXTTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(bitmap.Cargar(kFixture.c_str()), 0);
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    }

    int Iniciar(const TSecuenciaDXT* secuencia) {
        return imagen.Init(secuencia, pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    }
    // Level 0 of the texture's system-memory copy, the frame's 8 x 4 pixels.
    std::vector<uint32_t> Pixeles() {
        // Rows can be read only between the lock and the unlock. They go into 32-bit values, which
        // is why the pixel size is checked first.
        CTextura& textura = *imagen.DarTextura();
        EXPECT_EQ(textura.DarFormato().DarBitsPorPixel(), 32u);
        std::vector<uint32_t> pixeles;
        EXPECT_EQ(textura.BloquearNivelesLectura(), 0);
        for (uint32_t y = 0; y < 4; y++) {
            uint32_t fila[8];
            EXPECT_EQ(textura.LeerLinea(fila, y, 0), 0);
            pixeles.insert(pixeles.end(), fila, fila + 8);
        }
        EXPECT_EQ(textura.DesbloquearNivelesLectura(), 0);
        return pixeles;
    }
    // The fixture's frame of that 32-bit colour: opaque on the left block, alpha 136 on the right.
    static std::vector<uint32_t> Frame(uint32_t rgb) {
        std::vector<uint32_t> pixeles;
        for (int y = 0; y < 4; y++) {
            // Each row is four pixels of the left block and four of the right, whose alpha nibble
            // 8 becomes 8 x 17 = 136, or 0x88.
            pixeles.insert(pixeles.end(), 4, 0xFF000000 | rgb);
            pixeles.insert(pixeles.end(), 4, 0x88000000 | rgb);
        }
        return pixeles;
    }

    // Members are destroyed in reverse order, so the picture goes before the display and the
    // bitmap whose sequence it was given.
    CBitmapAnimado bitmap;
    prueba::CPantallaPrueba pantalla;
    CImagenAnimadaDXT imagen;
};

TEST_F(ImagenAnimadaDXTTest, TheClockMovesATickAtATimeAndStartsAtAStepOfTheTimeParameter) {
    ASSERT_EQ(Iniciar(&bitmap.DarSecuencia()), 0);
    EXPECT_EQ(imagen.DarTiempo(), 0);
    imagen.Tick();
    imagen.Tick();
    EXPECT_EQ(imagen.DarTiempo(), 132);
    // A step is 15 ms, so 3 steps are 45. The call replaces the 132 ms already counted and does
    // not add to them.
    imagen.PonerTiempoEnPasos(3);
    EXPECT_EQ(imagen.DarTiempo(), 45);
    // The clock wraps round as an unsigned number would: 0x7FFFFFF0 + 66 is 0x80000032, a negative
    // time. The decoder reads the time as unsigned, so it still picks a frame.
    imagen.PonerTiempo(0x7FFFFFF0);
    imagen.Tick();
    EXPECT_EQ(imagen.DarTiempo(), int32_t(0x7FFFFFF0u + 66u));
}

TEST_F(ImagenAnimadaDXTTest, AnUpdateDecodesTheFrameDueAtTheFractionOfTheLastTick) {
    ASSERT_EQ(Iniciar(&bitmap.DarSecuencia()), 0);
    EXPECT_EQ(imagen.DarTextura()->DarAncho(), 8u);
    EXPECT_EQ(imagen.DarTextura()->DarAlto(), 4u);
    // Two ticks and half of one: 132 + 33 - 66 = 99 ms, frame 0.
    imagen.Tick();
    imagen.Tick();
    // The time shown runs from one tick behind the clock, at fraction 0, up to the clock itself,
    // at fraction 1. The offset kept is 0.5 x 66 = 33.
    imagen.Actualizar(0.5f);
    EXPECT_EQ(imagen.DarDesplazamiento(), 33);
    EXPECT_EQ(Pixeles(), Frame(0xF80000));
    // 200 - 66 = 134 ms: frame 1; 250 + 66 - 66: frame 2.
    imagen.PonerTiempo(200);
    imagen.Actualizar(0.0f);
    // Green has 6 bits, so its full value is 63 x 4 = 0xFC, where red and blue reach 0xF8.
    EXPECT_EQ(Pixeles(), Frame(0x00FC00));
    imagen.PonerTiempo(250);
    imagen.Actualizar(1.0f);
    EXPECT_EQ(Pixeles(), Frame(0x0000F8));
}

TEST_F(ImagenAnimadaDXTTest, ThePictureIsDrawnAtItsOwnSizeTintedByTheColour) {
    ASSERT_EQ(Iniciar(&bitmap.DarSecuencia()), 0);
    imagen.Dibujar(&pantalla.contexto, 10, 20, 0x80FF8040);
    ASSERT_EQ(prueba::Dibujos().size(), 1u);
    const prueba::TDibujo& dibujo = prueba::Dibujos()[0];
    ASSERT_EQ(dibujo.NumVertices(), 4u);
    for (uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(dibujo.Vertice<TVerticePantalla>(i).color, 0x80FF8040u);
    }
    // Sub-pixel adjusted by half a pixel.
    EXPECT_EQ(prueba::Recuadro(dibujo), (prueba::TRecuadro{9.5f, 19.5f, 17.5f, 23.5f}));
}

TEST_F(ImagenAnimadaDXTTest, TheTextureGoesWithTheDeviceAndComesBackWithIt) {
    ASSERT_EQ(Iniciar(&bitmap.DarSecuencia()), 0);
    CRenderDevice& device = *pantalla.DarRenderDevice();
    // Init has already registered the picture with the device, so a second registration is turned
    // down with 1.
    EXPECT_EQ(device.RegistrarRecurso(&imagen), 1);
    EXPECT_EQ(imagen.DarNumTexturas(), 0);
    // Losing the device frees the surface but keeps the texture object, so DarTextura can still be
    // called.
    device.Perder();
    EXPECT_FALSE(imagen.DarTextura()->TieneSuperficie());
    imagen.Actualizar(0.0f);  // nothing to decode into
    ASSERT_EQ(device.Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                             device.DarSuperficie()),
              0);
    EXPECT_TRUE(imagen.DarTextura()->TieneSuperficie());
    // 166 - 66 = 100 ms, the first instant of frame 1. The pixels are read only after this new
    // update has written to the recreated texture.
    imagen.PonerTiempo(166);
    imagen.Actualizar(0.0f);
    EXPECT_EQ(Pixeles(), Frame(0x00FC00));

    imagen.End();
    EXPECT_FALSE(imagen.EstaIniciado());
    EXPECT_FALSE(imagen.DarTextura()->TieneSuperficie());
    // End has already taken the picture off the device's list, so there is nothing left to remove.
    EXPECT_EQ(device.QuitarRecurso(&imagen), 1);
}

TEST_F(ImagenAnimadaDXTTest, SequencesOutOfRangeAreRefused) {
    for (const TSecuenciaMala& mala : SecuenciasMalas()) {
        // A refused sequence leaves neither a surface nor a registration behind, as the call to
        // QuitarRecurso after the loop confirms.
        EXPECT_EQ(Iniciar(&mala.secuencia), 1) << mala.caso;
        EXPECT_FALSE(imagen.EstaIniciado()) << mala.caso;
        EXPECT_FALSE(imagen.DarTextura()->TieneSuperficie()) << mala.caso;
    }
    EXPECT_EQ(Iniciar(nullptr), 1);
    EXPECT_EQ(pantalla.DarRenderDevice()->QuitarRecurso(&imagen), 1);
}

TEST(ImagenAnimadaDXTSinDisplay, ATickIs66MsWhenTheDeviceHasNoTimeParameters) {
    prueba::CDispositivoGrabacion dispositivo;
    ASSERT_EQ(dispositivo.Iniciar(), 0);
    CBitmapAnimado bitmap;
    ASSERT_EQ(bitmap.Cargar(kFixture.c_str()), 0);
    CImagenAnimadaDXT imagen;
    // This device is started without a display, and the clock falls back to a tick of 66 ms and a
    // step of 15 ms.
    ASSERT_EQ(imagen.Init(&bitmap.DarSecuencia(), &dispositivo.DarRenderDevice(),
                          dispositivo.DarSistema()),
              0);
    imagen.Tick();
    EXPECT_EQ(imagen.DarTiempo(), 66);
    imagen.PonerTiempoEnPasos(2);
    EXPECT_EQ(imagen.DarTiempo(), 30);
}

}  // namespace
