/*
 * Tests the texture creator, which picks a pixel format the device offers, adjusts the size,
 * creates the surface and uploads pixels: whole, in part, as mip levels or as a bordered atlas.
 * The device is a recording one whose formats and caps are set before the creator is bound, since
 * binding is when the creator queries them. Texels and Descripcion read results back from the
 * surface, so they show what was stored, not what was asked for. Source images carry their own
 * coordinates in their pixels, which exposes a misplaced texel. The last fixture adds loading from
 * image files.
 */
#include "render/textures/CreadorTexturas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/Textura.h"
#include "render/textures/LectorImagenes.h"

namespace {

using plat::PixelFormat;
using plat::RecordingGfx;
namespace pf = plat::pf;

// After the flags and the FourCC code come the bits per pixel, then the red, green, blue and alpha
// masks.
const PixelFormat kA8R8G8B8{pf::Rgb | pf::AlphaPixels, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const PixelFormat kX8R8G8B8{pf::Rgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
// The layout of kX8R8G8B8 with red and blue swapped, so the two cost the same for a request
// without alpha.
const PixelFormat kX8B8G8R8{pf::Rgb, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0};
const PixelFormat kA4R4G4B4{pf::Rgb | pf::AlphaPixels, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
const PixelFormat kA1R5G5B5{pf::Rgb | pf::AlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
const PixelFormat kR5G6B5{pf::Rgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
const PixelFormat kR8G8B8{pf::Rgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0};
const PixelFormat kPaleta8{pf::Rgb | pf::PaletteIndexed8, 0, 8, 0, 0, 0, 0};
const PixelFormat kDxt{pf::FourCC, 0x33545844, 0, 0, 0, 0, 0};

// The pixel (alpha 255, red 51, green 102, blue 153) as a source stores it.
const uint8_t kPixelBgra[4] = {153, 102, 51, 255};

// A 32-bit source pixel that tells where it came from.
uint32_t Marca(uint32_t x, uint32_t y) {
    // Marca(2, 1) is 0xFF000102. Coordinates stay distinct up to 255, and the alpha byte keeps a
    // mark from being zero, so it cannot be mistaken for a cleared texel.
    return 0xFF000000 | y << 8 | x;
}

std::vector<uint32_t> Imagen(uint32_t ancho, uint32_t alto) {
    std::vector<uint32_t> pixeles;
    for (uint32_t y = 0; y < alto; y++) {
        for (uint32_t x = 0; x < ancho; x++) {
            // Rows follow each other without padding, so pixel (x, y) is at index y * ancho + x.
            pixeles.push_back(Marca(x, y));
        }
    }
    return pixeles;
}

// A level of the device texture as texels of its size (16 or 32 bits).
std::vector<uint32_t> Texels(CTextura& textura, uint32_t nivel) {
    const prueba::TNivelLeido leido = prueba::LeerNivel(textura, nivel);
    const plat::SurfaceDesc& d = leido.descripcion;
    const uint32_t bytes = d.format.bitCount / 8;
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < d.height; y++) {
        for (uint32_t x = 0; x < d.width; x++) {
            // Starts at zero because a 16-bit or 24-bit texel fills only some of its four bytes.
            uint32_t texel = 0;
            // Rows are pitch bytes apart, which may be more than the width times the texel size.
            std::memcpy(&texel, leido.bytes.data() + y * d.pitch + x * bytes, bytes);
            texels.push_back(texel);
        }
    }
    return texels;
}

plat::SurfaceDesc Descripcion(CTextura& textura) {
    plat::SurfaceDesc d;
    EXPECT_EQ(textura.DarSuperficie()->GetSurfaceDesc(d), plat::gfxerr::Ok);
    return d;
}

class CreadorTexturasTest : public testing::Test {
protected:
    // The default machine with these texture formats and quality flags, and a bound creator.
    void Iniciar(std::vector<PixelFormat> formatos, uint32_t flagsCalidad = 0) {
        // Init takes the formats from the device, so they have to be set before the creator is
        // bound.
        RecordingGfx::Config().textureFormats = std::move(formatos);
        ASSERT_EQ(entorno.Iniciar(flagsCalidad), 0);
        ASSERT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 0);
    }
    void Iniciar() { Iniciar(plat::StandardTextureFormats()); }

    prueba::CDispositivoGrabacion entorno;
    // Declared after entorno, so it is destroyed first, while the device it is bound to still
    // exists.
    CCreadorTexturas creador;
};

// A creator of its own for cases that set the device's caps before it starts.
struct TCreadorGrabado {
    // Starts the render device and binds the creator. 0, or 1.
    int Iniciar(uint32_t flagsCalidad = 0) {
        return entorno.Iniciar(flagsCalidad) != 0
                   ? 1
                   : creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema());
    }

    prueba::CDispositivoGrabacion entorno;
    CCreadorTexturas creador;
};

struct TCasoFormato {
    const char* caso;
    std::vector<PixelFormat> ofrecidos;
    bool color32, alfa8, alfa1;
    const PixelFormat* esperado;  // null: no format fits
};

// Alpha is a hard condition and colour depth a soft one. A request for 32 bits with 8-bit alpha
// settles for A4R4G4B4 when only 16-bit formats are offered, but an alpha request with only
// X8R8G8B8 and R5G6B5 on offer gets nothing. With both alpha flags set, 8-bit alpha takes
// precedence.
TEST_F(CreadorTexturasTest, TheKeptFormatNearestTheRequestWins) {
    const std::vector<PixelFormat> dieciseis = {kA4R4G4B4, kA1R5G5B5, kR5G6B5};
    const std::vector<PixelFormat> treintaYDos = {kA8R8G8B8, kX8R8G8B8};
    const TCasoFormato casos[] = {
        {"8-bit alpha in 16 bits", dieciseis, false, true, false, &kA4R4G4B4},
        {"8-bit alpha beats 1-bit", dieciseis, false, true, true, &kA4R4G4B4},
        {"1-bit alpha in 16 bits", dieciseis, false, false, true, &kA1R5G5B5},
        {"no alpha in 16 bits", dieciseis, false, false, false, &kR5G6B5},
        {"no alpha, only 32-bit formats", treintaYDos, false, false, false, &kX8R8G8B8},
        {"alpha, only 32-bit formats", treintaYDos, false, true, false, &kA8R8G8B8},
        {"32 bits wanted, 16 offered", dieciseis, true, true, false, &kA4R4G4B4},
        {"no alpha format at all", {kX8R8G8B8, kR5G6B5}, false, true, false, nullptr},
        {"1-bit alpha, no alpha format", {kX8R8G8B8, kR5G6B5}, true, false, true, nullptr},
        {"equal costs: the first listed", {kX8B8G8R8, kX8R8G8B8}, true, false, false, &kX8B8G8R8},
        {"compressed formats are no candidates", {kDxt, kR5G6B5}, false, false, false, &kR5G6B5},
    };
    ASSERT_EQ(entorno.Iniciar(), 0);
    for (const TCasoFormato& c : casos) {
        SCOPED_TRACE(c.caso);
        RecordingGfx::Config().textureFormats = c.ofrecidos;
        // The device starts once; binding the creator again replaces the formats of the previous
        // case.
        ASSERT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 0);
        const PixelFormat* elegido =
            creador.ElegirFormato(CCreadorTexturas::FormatoPedido(c.color32, c.alfa8, c.alfa1));
        CTextura textura;
        // ElegirFormato shows the choice and CrearTextura has to act on it: without a fitting
        // format it returns 1 and creates nothing.
        const int creada = creador.CrearTextura(8, 8, c.color32, c.alfa8, c.alfa1, &textura, 0, 1);
        if (c.esperado == nullptr) {
            EXPECT_EQ(elegido, nullptr);
            EXPECT_EQ(creada, 1);
            EXPECT_FALSE(textura.Existe());
        } else {
            ASSERT_NE(elegido, nullptr);
            EXPECT_EQ(*elegido, *c.esperado);
            ASSERT_EQ(creada, 0);
            EXPECT_EQ(Descripcion(textura).format, *c.esperado);
        }
    }
}

TEST_F(CreadorTexturasTest, PalettisedAndNarrowFormatsAreNotKept) {
    ASSERT_EQ(entorno.Iniciar(), 0);
    RecordingGfx::Config().textureFormats = {kPaleta8, kR5G6B5, kA4R4G4B4};
    ASSERT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 0);
    EXPECT_EQ(creador.DarNumFormatos(), 2u);

    RecordingGfx::Config().textureFormats = {kPaleta8};
    // With no format left to keep, Init fails, and a creator that was bound before no longer
    // counts as started.
    EXPECT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 1);
    EXPECT_FALSE(creador.EstaIniciado());

    RecordingGfx::Config().textureFormats = {kR5G6B5};
    // R5G6B5 alone would be enough, so the failure comes from the caps query. The format count
    // must then be 0 as well.
    RecordingGfx::Fail("GetDeviceCaps", plat::gfxerr::Generic);
    EXPECT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 1);
    EXPECT_EQ(creador.DarNumFormatos(), 0u);
}

// The size expected for a request of 100 x 60 under these device limits.
struct TCasoTamano {
    const char* caso;
    uint32_t capsTextura, maximo, minimo;
    uint32_t ancho, alto;
};

// Rounding goes up: 100 x 60 becomes 128 x 64 with powers of two, and a square takes the longer
// side, 128 x 128. A maximum of 64 brings that square down to 64 x 64. A minimum of 128, without
// rounding, raises both sides to 128.
TEST(CreadorTexturasTamano, ASizeIsRoundedAndClampedAsTheDeviceAsks) {
    const TCasoTamano casos[] = {
        {"any size", 0, 2048, 1, 100, 60},
        {"powers of two", plat::kTexCapsPow2, 2048, 1, 128, 64},
        {"square powers of two", plat::kTexCapsPow2 | plat::kTexCapsSquareOnly, 2048, 1, 128, 128},
        {"and a maximum of 64", plat::kTexCapsPow2 | plat::kTexCapsSquareOnly, 64, 1, 64, 64},
        {"a minimum of 128", 0, 2048, 128, 128, 128},
    };
    for (const TCasoTamano& c : casos) {
        SCOPED_TRACE(c.caso);
        TCreadorGrabado grabado;
        // The caps are changed before Iniciar, because the creator queries them when it is bound.
        plat::DeviceDesc& caps = prueba::CDispositivoGrabacion::Caps();
        caps.textureCaps = c.capsTextura;
        caps.maxTextureWidth = caps.maxTextureHeight = c.maximo;
        caps.minTextureWidth = caps.minTextureHeight = c.minimo;
        ASSERT_EQ(grabado.Iniciar(), 0);
        uint32_t ancho = 100, alto = 60;
        grabado.creador.DarTamanoTextura(ancho, alto);
        EXPECT_EQ(ancho, c.ancho);
        EXPECT_EQ(alto, c.alto);

        CTextura textura;
        // CrearTextura makes the same adjustment itself, so a caller can pass the raw image size.
        ASSERT_EQ(grabado.creador.CrearTextura(100, 60, false, false, false, &textura, 0, 1), 0);
        EXPECT_EQ(textura.DarAncho(), c.ancho);
        EXPECT_EQ(textura.DarAlto(), c.alto);
    }
}

// Four levels are asked for each time. Either mip filter cap is enough to get them; without one,
// or with kCalidadSinMipmap set, the texture is still created, but with a single level.
TEST(CreadorTexturasNiveles, MipLevelsNeedMipFilteringAndNoOptionAgainstThem) {
    struct {
        const char* caso;
        uint32_t filtros, flagsCalidad, niveles;
    } casos[] = {
        {"mip filtering", plat::kFilterCapsLinear | plat::kFilterCapsMipLinear, 0, 4},
        {"nearest mip filtering", plat::kFilterCapsMipNearest, 0, 4},
        {"no mip filtering", plat::kFilterCapsLinear, 0, 1},
        {"mipmapping turned off", plat::kFilterCapsMipLinear, kCalidadSinMipmap, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TCreadorGrabado grabado;
        prueba::CDispositivoGrabacion::Caps().textureFilterCaps = c.filtros;
        ASSERT_EQ(grabado.Iniciar(c.flagsCalidad), 0);
        CTextura textura;
        ASSERT_EQ(grabado.creador.CrearTextura(64, 64, false, false, false, &textura, 0, 4), 0);
        EXPECT_EQ(textura.DarNumNiveles(), c.niveles);
    }
}

// By default a texture goes to local video memory. Texture management names no memory in caps and
// sets TextureManage in caps2 instead, while an explicit request for system memory overrides it.
// kTexturaDinamica puts HintDynamic in the place of Opaque, and the stage flag ends up in
// textureStage.
TEST(CreadorTexturasMemoria, PlacementFlagsAndTextureManagementChooseTheMemory) {
    namespace caps = plat::caps;
    struct {
        const char* caso;
        uint32_t flagsCalidad, colocacion;
        uint32_t caps, caps2, etapa;
    } casos[] = {
        {"video memory", 0, 0, caps::Texture | caps::VideoMemory | caps::LocalVidMem, caps::Opaque,
         0},
        {"system memory, stage 1, dynamic", 0,
         kTexturaMemoriaSistema | kTexturaEtapa1 | kTexturaDinamica,
         caps::Texture | caps::SystemMemory, caps::HintDynamic, 1},
        {"managed", kCalidadGestionTexturas, 0, caps::Texture, caps::Opaque | caps::TextureManage,
         0},
        {"managed, but system memory asked", kCalidadGestionTexturas, kTexturaMemoriaSistema,
         caps::Texture | caps::SystemMemory, caps::Opaque, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TCreadorGrabado grabado;
        ASSERT_EQ(grabado.Iniciar(c.flagsCalidad), 0);
        CTextura textura;
        ASSERT_EQ(
            grabado.creador.CrearTextura(16, 16, false, false, false, &textura, c.colocacion, 1),
            0);
        const plat::SurfaceDesc d = Descripcion(textura);
        EXPECT_EQ(d.caps, c.caps);
        EXPECT_EQ(d.caps2, c.caps2);
        EXPECT_EQ(d.textureStage, c.etapa);
    }
}

// (alpha 255, red 51, green 102, blue 153) is (15, 3, 6, 9) in A4R4G4B4 and (6, 25, 19) in
// R5G6B5.
TEST_F(CreadorTexturasTest, SourcePixelsArePackedIntoTheChosenFormat) {
    Iniciar();
    // 0xF369 is the four 4-bit values side by side. 0x3333 is 6 << 11 | 25 << 5 | 19, that is
    // 0x3000 + 0x320 + 0x13.
    struct {
        const char* caso;
        bool color32, alfa8;
        uint32_t texel;
    } casos[] = {
        {"A4R4G4B4", false, true, 0xF369},
        {"R5G6B5", false, false, 0x3333},
        {"A8R8G8B8", true, true, 0xFF336699},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CTextura textura;
        ASSERT_EQ(creador.CrearTextura(1, 1, c.color32, c.alfa8, false, &textura, 0, 1), 0);
        ASSERT_EQ(creador.CargarPixeles(1, 1, 32, kPixelBgra, &textura), 0);
        EXPECT_EQ(Texels(textura, 0).front(), c.texel);
    }

    // The bytes are blue, green and red, so the texel is 0x302010 with its alpha byte at 0,
    // although the texture has an alpha channel.
    const uint8_t triple[3] = {0x10, 0x20, 0x30};
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(1, 1, true, true, false, &textura, 0, 1), 0);
    ASSERT_EQ(creador.CargarPixeles(1, 1, 24, triple, &textura), 0);
    EXPECT_EQ(Texels(textura, 0).front(), 0x00302010u) << "24-bit sources carry no alpha";
}

// A device may offer a 24-bit format for 32-bit colour without alpha: its texels take three
// bytes each, as the format is laid out.
TEST_F(CreadorTexturasTest, A24BitFormatReceivesThreeByteTexels) {
    Iniciar({kA8R8G8B8, kR8G8B8});
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(2, 1, true, false, false, &textura, 0, 1), 0);
    // Makes sure the 24-bit format was picked; otherwise the check below would say nothing about
    // three-byte texels.
    ASSERT_EQ(textura.DarFormato().DarBitsPorPixel(), 24u);
    const uint32_t pixeles[2] = {0xFF336699, 0x80102030};
    ASSERT_EQ(creador.CargarPixeles(2, 1, 32, pixeles, &textura), 0);
    // The alpha values 0xFF and 0x80 are dropped. The second texel starts at byte 3, so a
    // four-byte step would misplace it.
    EXPECT_EQ(Texels(textura, 0), (std::vector<uint32_t>{0x336699, 0x102030}));
}

// The device may round or clamp the size: the upload then fills what image and texture both
// cover and leaves the rest zero, without reading or writing past either.
TEST_F(CreadorTexturasTest, AnImageOfAnotherSizeFillsWhatBothCoverAndZeroesTheRest) {
    // Set before Iniciar so that the creator is bound with it; a requested width of 6 is then cut
    // to 4.
    prueba::CDispositivoGrabacion::Caps().maxTextureWidth = 4;
    Iniciar();
    struct {
        const char* caso;
        uint32_t anchoImagen, altoImagen, anchoPedido, altoPedido;
    } casos[] = {
        {"wider than the texture", 6, 3, 6, 3},
        {"smaller than the texture", 2, 2, 4, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CTextura textura;
        ASSERT_EQ(
            creador.CrearTextura(c.anchoPedido, c.altoPedido, true, true, false, &textura, 0, 1),
            0);
        ASSERT_EQ(textura.DarAncho(), 4u);
        const std::vector<uint32_t> imagen = Imagen(c.anchoImagen, c.altoImagen);
        ASSERT_EQ(creador.CargarPixeles(c.anchoImagen, c.altoImagen, 32, imagen.data(), &textura),
                  0);
        const std::vector<uint32_t> texels = Texels(textura, 0);
        for (uint32_t y = 0; y < textura.DarAlto(); y++) {
            for (uint32_t x = 0; x < 4; x++) {
                // In the first case columns 4 and 5 of the image are dropped, yet the next source
                // row still starts 6 pixels on: texel (0, 1) comes from index 6, not 4. In the
                // second case the 2 x 2 image covers the top left corner and the other texels are
                // 0.
                const bool cubierto = x < c.anchoImagen && y < c.altoImagen;
                EXPECT_EQ(texels[y * 4 + x], cubierto ? Marca(x, y) : 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(CreadorTexturasTest, ARectangleOfTheImageStartsAtItsCorner) {
    Iniciar();
    const std::vector<uint32_t> imagen = Imagen(4, 4);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(4, 4, true, true, false, &textura, 0, 1), 0);
    // From corner (1, 2) of a 4 x 4 image, 3 columns and 2 rows remain. They land at the texture's
    // origin, so texel (0, 0) holds Marca(1, 2), and the texels beyond them are cleared.
    ASSERT_EQ(creador.CargarPixelesRect(1, 2, 4, 4, 32, imagen.data(), &textura), 0);
    const std::vector<uint32_t> texels = Texels(textura, 0);
    for (uint32_t y = 0; y < 4; y++) {
        for (uint32_t x = 0; x < 4; x++) {
            EXPECT_EQ(texels[y * 4 + x], x < 3 && y < 2 ? Marca(x + 1, y + 2) : 0u) << x << y;
        }
    }
    // Column 9 is past the 4-pixel image, which is no error: the texels written above are
    // overwritten with zeros.
    ASSERT_EQ(creador.CargarPixelesRect(9, 0, 4, 4, 32, imagen.data(), &textura), 0);
    EXPECT_EQ(Texels(textura, 0), std::vector<uint32_t>(16, 0)) << "a corner outside: all zero";
}

TEST_F(CreadorTexturasTest, UploadsFailOnlyForBadSourcesAndTexturesThatCannotBeLocked) {
    Iniciar();
    const std::vector<uint32_t> imagen = Imagen(2, 2);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(2, 2, false, false, false, &textura, 0, 1), 0);
    EXPECT_EQ(creador.CargarPixeles(2, 2, 16, imagen.data(), &textura), 1);
    EXPECT_EQ(creador.CargarPixeles(2, 2, 32, nullptr, &textura), 1);
    RecordingGfx::Fail("Lock", plat::gfxerr::SurfaceBusy);
    EXPECT_EQ(creador.CargarPixeles(2, 2, 32, imagen.data(), &textura), 1);
    // Ends the forced failure so that it does not reach the steps below.
    RecordingGfx::Fail("Lock", plat::gfxerr::Ok);

    // With this error CrearTextura still returns 0 and leaves a texture without a surface. Uploads
    // to it then succeed without touching the device, so callers need no special case.
    RecordingGfx::Fail("CreateSurface", plat::gfxerr::UnsupportedMode);
    CTextura marcador;
    ASSERT_EQ(creador.CrearTextura(2, 2, false, false, false, &marcador, 0, 1), 0);
    // Emptied after the creation, so only calls made by the upload would show.
    RecordingGfx::Log().clear();
    EXPECT_EQ(creador.CargarPixeles(2, 2, 32, imagen.data(), &marcador), 0);
    EXPECT_TRUE(RecordingGfx::Log().empty()) << "nothing to do without a surface";
}

TEST_F(CreadorTexturasTest, MipLevelsAreTakenOneAfterTheOtherFromTheSource) {
    Iniciar();
    std::vector<uint32_t> fuente = Imagen(4, 2);
    // The 2 x 1 second level follows straight after the 8 pixels of the 4 x 2 first level, with no
    // padding between them.
    fuente.push_back(0xFFAABBCC);
    fuente.push_back(0xFF112233);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(4, 2, true, true, false, &textura, 0, 2), 0);
    ASSERT_EQ(creador.CargarPixelesMip(4, 2, 32, fuente.data(), &textura), 0);
    EXPECT_EQ(Texels(textura, 0), Imagen(4, 2));
    EXPECT_EQ(Texels(textura, 1), (std::vector<uint32_t>{0xFFAABBCC, 0xFF112233}));
}

// Tiles of 2 x 1 in a 4 x 2 image become 4 x 3 cells with borders from their neighbours, or
// from their own edges at the grid's edges.
TEST_F(CreadorTexturasTest, AtlasTilesGetBordersFromTheirNeighbours) {
    Iniciar();
    const std::vector<uint32_t> imagen = Imagen(4, 2);
    CTextura textura;
    // The image holds 2 x 2 tiles. Each cell is (2 + 2) x (1 + 2) texels, so the atlas needs 8 x
    // 6. The content of tile (i, j) starts at (4 * i + 1, 3 * j + 1); the right-hand tile of the
    // top row begins at (5, 1).
    ASSERT_EQ(creador.CrearTextura(8, 6, true, true, false, &textura, 0, 1), 0);
    ASSERT_EQ(creador.CargarAtlasConBordes(4, 2, 32, 2, 1, imagen.data(), &textura), 0);
    const std::vector<uint32_t> texels = Texels(textura, 0);
    const auto atlas = [&](uint32_t x, uint32_t y) { return texels[y * 8 + x]; };
    EXPECT_EQ(atlas(1, 1), Marca(0, 0)) << "content";
    EXPECT_EQ(atlas(0, 1), Marca(0, 0)) << "left edge of the grid: its own first column";
    EXPECT_EQ(atlas(3, 1), Marca(2, 0)) << "right border: the next tile's first column";
    EXPECT_EQ(atlas(4, 1), Marca(1, 0)) << "left border: the previous tile's last column";
    EXPECT_EQ(atlas(7, 1), Marca(3, 0)) << "right edge of the grid: its own last column";
    EXPECT_EQ(atlas(1, 0), Marca(0, 0)) << "top edge of the grid: its own first row";
    EXPECT_EQ(atlas(1, 2), Marca(0, 1)) << "bottom border: the next block's first row";
    EXPECT_EQ(atlas(1, 3), Marca(0, 0)) << "top border: the previous block's last row";
    EXPECT_EQ(atlas(7, 5), Marca(3, 1)) << "bottom right corner";
    // A tile width of 0 gives no grid and is refused.
    EXPECT_EQ(creador.CargarAtlasConBordes(4, 2, 32, 0, 1, imagen.data(), &textura), 1);
}

TEST_F(CreadorTexturasTest, ASecondLevelTakesEveryOtherTexelIn16BitColour) {
    Iniciar();
    const std::vector<uint32_t> imagen = Imagen(4, 4);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(4, 4, true, true, false, &textura, 0, 1), 0);
    ASSERT_EQ(creador.CargarPixeles(4, 4, 32, imagen.data(), &textura), 0);
    // The category is chosen before the levels are generated, so its total is that of the new
    // texture: 16 + 4 texels of 2 bytes, 40 bytes.
    DarGestorTexturas()->PonerCategoria(TEXTURA_EFECTOS);
    // The surface format is not kept: the 32-bit texture comes back as a 16-bit one with alpha, in
    // the same CTextura object.
    ASSERT_EQ(creador.GenerarMipMaps(&textura), 0);
    EXPECT_EQ(textura.DarNumNiveles(), 2u);
    EXPECT_EQ(textura.DarFormato().DarBitsAlfa(), 4u) << "8-bit alpha in 16 bits";
    EXPECT_FALSE(textura.TieneCopia());
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_EFECTOS), 2u * (16 + 4));
    CFormatoPixel a4r4g4b4;
    a4r4g4b4.Init(kA4R4G4B4);
    EXPECT_EQ(Texels(textura, 1),
              (std::vector<uint32_t>{a4r4g4b4.Empaquetar(Marca(0, 0)),
                                     a4r4g4b4.Empaquetar(Marca(2, 0)),
                                     a4r4g4b4.Empaquetar(Marca(0, 2)),
                                     a4r4g4b4.Empaquetar(Marca(2, 2))}));

    // A second call finds two levels and returns 0 without creating a surface, so it can be
    // repeated.
    RecordingGfx::Log().clear();
    EXPECT_EQ(creador.GenerarMipMaps(&textura), 0);
    EXPECT_TRUE(RecordingGfx::Calls("CreateSurface").empty()) << "two levels: nothing to do";
}

// With kCalidadMipmap the generated level ignores the image and gets one colour: 0x07E0 sets all
// six green bits and nothing else. Level 1 of a 4 x 4 texture has 2 x 2 = 4 such texels.
TEST_F(CreadorTexturasTest, MarkedMipLevelsAreOpaqueGreen) {
    Iniciar(plat::StandardTextureFormats(), kCalidadMipmap);
    const std::vector<uint32_t> imagen = Imagen(4, 4);
    CTextura textura;
    ASSERT_EQ(creador.CrearTextura(4, 4, false, false, false, &textura, 0, 1), 0);
    ASSERT_EQ(creador.CargarPixeles(4, 4, 32, imagen.data(), &textura), 0);
    ASSERT_EQ(creador.GenerarMipMaps(&textura), 0);
    EXPECT_EQ(textura.DarFormato().DarBitsAlfa(), 0u);
    EXPECT_EQ(Texels(textura, 1), std::vector<uint32_t>(4, 0x07E0)) << "R5G6B5 green";
}

TEST(CreadorTexturasMipMaps, WithoutMipFilteringATextureKeepsOneLevel) {
    TCreadorGrabado grabado;
    prueba::CDispositivoGrabacion::Caps().textureFilterCaps = plat::kFilterCapsLinear;
    ASSERT_EQ(grabado.Iniciar(), 0);
    CTextura textura;
    ASSERT_EQ(grabado.creador.CrearTextura(4, 4, false, false, false, &textura, 0, 1), 0);
    // Missing mip filtering is not an error: the call returns 0 and the texture stays at one
    // level.
    EXPECT_EQ(grabado.creador.GenerarMipMaps(&textura), 0);
    EXPECT_EQ(textura.DarNumNiveles(), 1u);
}

class CreadorTexturasFicheroTest : public CreadorTexturasTest {
protected:
    // Writes a 2 x 1 picture and returns its full path. pixeles must hold two pixels of bits / 8
    // bytes each: 8 bytes for 32 bits, 6 for 24.
    std::string Guardar(const std::string& nombre, uint8_t bits, const std::string& pixeles) {
        carpeta.Escribir(nombre, prueba::Tga(2, 2, 1, bits, bits == 32 ? 0x28 : 0x20, pixeles));
        return carpeta.Dentro(nombre);
    }

    prueba::CarpetaTemporal carpeta;
    CLectorImagenes lector;
};

// The file's depth decides whether there is alpha, and alfa1Basta only how much: the 32-bit image
// gets 8 bits, or 1 bit where that is enough, and the 24-bit image gets none even with alfa1Basta
// set. In the 1-bit format green has 5 bits, so 102 becomes 12 instead of the 25 of R5G6B5.
TEST_F(CreadorTexturasFicheroTest, ATextureTakesTheImageFileItsSizeAndAlphaKind) {
    Iniciar();
    // The length is given because the pixel bytes have no terminating zero.
    const std::string bgra(reinterpret_cast<const char*>(kPixelBgra), 4);
    struct {
        const char* caso;
        std::string ruta;
        bool color32, alfa1Basta;
        uint32_t bitsAlfa;
        uint32_t texel0;
    } casos[] = {
        {"32-bit image, 8-bit alpha", Guardar("a.tga", 32, bgra + bgra), true, false, 8,
         0xFF336699},
        {"upper-case extension, 1-bit alpha", Guardar("B.TGA", 32, bgra + bgra), false, true, 1,
         0x8000 | 6u << 10 | 12u << 5 | 19u},
        {"24-bit image, no alpha", Guardar("c.tga", 24, "\x99\x66\x33\x99\x66\x33"), false, true,
         0, 0x3333},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CTextura textura;
        ASSERT_EQ(creador.CargarTexturaDeFichero(c.ruta.c_str(), &lector, c.color32, c.alfa1Basta,
                                                 0, &textura),
                  0);
        EXPECT_EQ(textura.DarAncho(), 2u);
        EXPECT_EQ(textura.DarAlto(), 1u);
        EXPECT_EQ(textura.DarFormato().DarBitsAlfa(), c.bitsAlfa);
        EXPECT_EQ(Texels(textura, 0).front(), c.texel0);
    }
}

TEST_F(CreadorTexturasFicheroTest, OtherExtensionsAndMissingOrBrokenFilesFail) {
    Iniciar();
    const std::string bgra(reinterpret_cast<const char*>(kPixelBgra), 4);
    // The content is in TGA form like that of the files that load, so the extension is what gets
    // it refused.
    carpeta.Escribir("a.png", prueba::Tga(2, 2, 1, 32, 0x28, bgra + bgra));
    // The header promises 200 x 200 pixels of 4 bytes, 160000 bytes, and only 4 follow.
    carpeta.Escribir("corta.tga", prueba::Tga(2, 200, 200, 32, 0x28, bgra));
    for (const char* nombre : {"a.png", "falta.tga", "corta.tga"}) {
        SCOPED_TRACE(nombre);
        CTextura textura;
        EXPECT_EQ(creador.CargarTexturaDeFichero(carpeta.Dentro(nombre).c_str(), &lector, true,
                                                 false, 0, &textura),
                  1);
    }
    CTextura textura;
    EXPECT_EQ(creador.CargarTexturaDeFichero(nullptr, &lector, true, false, 0, &textura), 1);
}

}  // namespace
