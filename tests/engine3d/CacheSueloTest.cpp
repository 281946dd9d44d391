// The ground tile cache over a recording device: hits and loads, the least recently used slot
// giving way, ageing, reduced textures and a device loss.
#include "engine3d/terrain/CacheSuelo.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/device/Textura.h"
#include "tests/render/device/DispositivoGrabacion.h"

namespace {

using plat::RecordingGfx;

// The source's layout, with green in the second byte, so a texel written as 0xFFFFFFFF has every
// green bit that Blanco looks for.
const plat::PixelFormat kA8R8G8B8{plat::pf::Rgb | plat::pf::AlphaPixels, 0, 32, 0xFF0000, 0xFF00,
                                  0xFF, 0xFF000000};

// The numbers of a logged tile load: destination x, y, source left, top, width, height.
std::vector<int> NumerosCarga(const std::string& linea) {
    // Splits the logged line at blanks and expects nine words. Words 0, 1 and 4 are passed over,
    // and the other six are the numbers. A line of another length gives an empty list, which fails
    // the caller's comparison instead of reading past the end.
    std::istringstream palabras(linea);
    std::vector<std::string> todas;
    for (std::string palabra; palabras >> palabra;) {
        todas.push_back(palabra);
    }
    if (todas.size() != 9) {
        return {};
    }
    return {std::stoi(todas[2]), std::stoi(todas[3]), std::stoi(todas[5]),
            std::stoi(todas[6]), std::stoi(todas[7]), std::stoi(todas[8])};
}

class CacheSueloTest : public ::testing::Test {
protected:
    // The cache is not set up here, because each test picks its own reduction through Iniciar.
    void SetUp() override { ASSERT_EQ(entorno.Iniciar(), 0); }
    // A cache for 400 tile codes, and a system-memory source texture of its size.
    void Iniciar(int32_t reduccion) {
        ASSERT_EQ(cache.Init(16, 400, &entorno.DarRenderDevice(), entorno.DarSistema(),
                             reduccion, 2),
                  0);
        plat::SurfaceDesc d;
        d.flags = plat::sd::Caps | plat::sd::Width | plat::sd::Height | plat::sd::PixelFormat |
                  plat::sd::MipMapCount;
        // The source shrinks with the reduction just as the cache's own textures do: 256 at
        // reduction 0, 128 at 1. The tests go on giving tile positions in full-size texels.
        d.width = d.height = 256u >> reduccion;
        d.format = kA8R8G8B8;
        d.caps = plat::caps::Texture | plat::caps::SystemMemory | plat::caps::MipMap |
                 plat::caps::Complex;
        d.mipMapCount = 2;
        ASSERT_EQ(origen.Crear(entorno.DarSistema(), entorno.DarDispositivo(), d), 0);
        // Drops what the set-up logged, so that a later count of "Load" calls holds tile loads
        // alone.
        RecordingGfx::Log().clear();
    }
    // Whether texel (x, y) of level 0 has green, in whatever format the texture took.
    static bool Blanco(CTextura& textura, uint32_t x, uint32_t y) {
        const prueba::TNivelLeido leido = prueba::LeerNivel(textura, 0);
        const uint32_t bytesTexel = leido.descripcion.format.bitCount / 8;
        // Starts at zero because a 16-bit format fills only two of the four bytes; the rest must
        // not add stray bits to the mask test below. The pitch is in bytes, so the row offset is
        // not scaled by the texel size.
        uint32_t texel = 0;
        std::memcpy(&texel, leido.bytes.data() + y * leido.descripcion.pitch + x * bytesTexel,
                    bytesTexel);
        return (texel & leido.descripcion.format.greenMask) != 0;
    }
    // Ends n frames with no tile asked for and ages the cache once.
    void PasarMarcos(int n) {
        // The ageing comes once, after all n frames, so a tile's idle time has to come from the
        // frames counted and not from the number of ageing calls.
        for (int i = 0; i < n; i++) {
            cache.Estadisticas(nullptr, 0, 0);
        }
        cache.Envejecer();
    }

    // Declared first and so destroyed last: the cache and the source texture go while the device
    // they were made on still exists.
    prueba::CDispositivoGrabacion entorno;
    CCacheSuelo cache;
    CTextura origen;
};

TEST_F(CacheSueloTest, ATileAskedTwiceInAFrameLoadsOnceAndCountsOneHit) {
    Iniciar(0);
    ASSERT_EQ(origen.Bloquear(), 0);
    uint32_t* pixeles = nullptr;
    int32_t paso = 0, bits = 0;
    ASSERT_EQ(origen.DarPixels(&pixeles, &paso, &bits, 0), 0);
    // The pitch comes in bytes and the pointer steps in 32-bit texels, hence the division by 4.
    pixeles[130 * (paso / 4) + 70] = 0xFFFFFFFF;  // texel (70, 130): (6, 2) of tile (64, 128)
    ASSERT_EQ(origen.Desbloquear(), 0);
    RecordingGfx::Log().clear();
    cache.Envejecer();
    const int32_t hueco = cache.DarHueco(0x29, &origen, 64, 128);
    EXPECT_EQ(hueco, 0) << "the first slot of the first texture";
    EXPECT_EQ(cache.DarHueco(0x29, &origen, 64, 128), hueco);
    EXPECT_EQ(cache.DarCargados(), 1);
    // The first request was the load and only the second is a hit, so one tile asked for twice
    // gives one of each.
    EXPECT_EQ(cache.DarAciertos(), 1);
    const auto cargas = RecordingGfx::Calls("Load");
    ASSERT_EQ(cargas.size(), 1u);
    // Slot 0 lies at the texture's corner (0, 0), and the 64 x 64 source rectangle starts at the
    // position given with the request.
    EXPECT_EQ(NumerosCarga(cargas[0]), (std::vector<int>{0, 0, 64, 128, 64, 64}));
    EXPECT_EQ(cache.DarHueco(0x2A, &origen, 128, 128), 1) << "the same texture fills first";
    EXPECT_TRUE(Blanco(*cache.DarTextura(0), 6, 2)) << "the tile's texel reached its slot";
    // The neighbour stays dark, which shows that the copy neither shifted the tile nor filled it
    // with one colour.
    EXPECT_FALSE(Blanco(*cache.DarTextura(0), 7, 2));
    // Init was given 400 codes, so 399 is the last valid one and 400 the first refused.
    EXPECT_EQ(cache.DarHueco(400, &origen, 0, 0), -1) << "a code outside the cache";
    EXPECT_EQ(cache.DarHueco(-1, &origen, 0, 0), -1);
}

TEST_F(CacheSueloTest, WithEverySlotTakenTheLeastRecentlyUsedGivesWayEvenFromThisFrame) {
    Iniciar(0);
    cache.Envejecer();
    // Every code uses the same source position, since only the slot numbers matter here. No ageing
    // runs between the requests, so all the slots belong to the current frame when the next tile
    // needs one.
    for (int32_t codigo = 0; codigo < kHuecosCacheSuelo; codigo++) {
        ASSERT_EQ(cache.DarHueco(codigo, &origen, 0, 0), codigo) << "textures fill one by one";
    }
    EXPECT_EQ(cache.DarHueco(0, &origen, 0, 0), 0) << "a hit makes tile 0 the most recent";
    // The hit moved tile 0 to the recent end, so the order of giving way is now 1, 2, 3 and so on.
    // Code 300 takes slot 1, code 301 slot 2, and tile 1, asked for again, takes slot 3 from tile
    // 3.
    EXPECT_EQ(cache.DarHueco(300, &origen, 0, 0), 1) << "tile 1 was the least recent";
    EXPECT_EQ(cache.DarLiberados(), 1);
    EXPECT_EQ(cache.DarHueco(301, &origen, 0, 0), 2);
    const int32_t cargadosAntes = cache.DarCargados();
    EXPECT_EQ(cache.DarHueco(1, &origen, 0, 0), 3) << "an evicted tile loads again";
    EXPECT_EQ(cache.DarCargados(), cargadosAntes + 1);
}

TEST_F(CacheSueloTest, ATileUnusedForSixFramesIsFreedAndAfterFiveItStays) {
    Iniciar(0);
    cache.Envejecer();
    ASSERT_EQ(cache.DarHueco(7, &origen, 0, 0), 0);
    PasarMarcos(5);
    EXPECT_EQ(cache.DarLiberados(), 0);
    // This hit also makes the tile recent again; the six idle frames below are counted from here,
    // not from the first load.
    EXPECT_EQ(cache.DarHueco(7, &origen, 0, 0), 0);
    EXPECT_EQ(cache.DarAciertos(), 1);
    PasarMarcos(6);
    EXPECT_EQ(cache.DarLiberados(), 1);
    cache.DarHueco(7, &origen, 0, 0);
    // The tile has been loaded twice in this test and hit once, yet the counts read 1 and 0: they
    // started over while the frames passed.
    EXPECT_EQ(cache.DarCargados(), 1) << "tile 7 loads again";
    EXPECT_EQ(cache.DarAciertos(), 0);
}

TEST_F(CacheSueloTest, AReductionHalvesTheTexturesAndTheSourceRectangles) {
    Iniciar(1);
    EXPECT_EQ(cache.DarTamTextura(), 128);
    EXPECT_EQ(cache.DarTextura(0)->DarAnchoNivel(0), 128u);
    EXPECT_EQ(cache.DarTextura(0)->DarNumNiveles(), 2u);
    cache.Envejecer();
    for (int32_t codigo = 0; codigo < 6; codigo++) {
        // The caller passes the full-size position (192, 64). At reduction 1 the cache halves it
        // to (96, 32) and the side from 64 to 32, as the logged loads show.
        ASSERT_EQ(cache.DarHueco(codigo, &origen, 192, 64), codigo);
    }
    const auto cargas = RecordingGfx::Calls("Load");
    ASSERT_EQ(cargas.size(), 6u);
    EXPECT_EQ(NumerosCarga(cargas[0]), (std::vector<int>{0, 0, 96, 32, 32, 32}));
    // A 128-texel texture holds four 32-texel tiles a row, so slot 5 is column 1 of row 1, at (32,
    // 32).
    EXPECT_EQ(NumerosCarga(cargas[5]), (std::vector<int>{32, 32, 96, 32, 32, 32}));
}

TEST_F(CacheSueloTest, AfterADeviceLossAndRestoreEveryTileLoadsAgain) {
    Iniciar(0);
    cache.Envejecer();
    for (int32_t codigo = 10; codigo < 13; codigo++) {
        cache.DarHueco(codigo, &origen, 0, 0);
    }
    // Stands for the device loss: the textures lose their surfaces, and with them the tiles'
    // contents.
    cache.Liberar();
    EXPECT_FALSE(cache.DarTextura(0)->TieneSuperficie());
    ASSERT_EQ(cache.Restaurar(entorno.DarRenderDevice(), *entorno.DarSistema()), 0);
    ASSERT_TRUE(cache.DarTextura(0)->TieneSuperficie());
    RecordingGfx::Log().clear();
    cache.Envejecer();
    for (int32_t codigo = 10; codigo < 13; codigo++) {
        // The codes take slots 0 to 2 as in a new cache. A slot remembered from before the loss
        // would count as a hit and show a texture that was never filled again.
        EXPECT_EQ(cache.DarHueco(codigo, &origen, 0, 0), codigo - 10);
    }
    EXPECT_EQ(cache.DarCargados(), 3);
    EXPECT_EQ(cache.DarAciertos(), 0);
    EXPECT_EQ(RecordingGfx::Calls("Load").size(), 3u);
}

TEST_F(CacheSueloTest, BadSizesAreRefused) {
    // The first pair has a texture count other than the 16 used above, the other two a reduction
    // on either side of the 0 and 1 used above. Init answers 1 and leaves the cache not started.
    for (auto [texturas, reduccion] : {std::pair{8, 0}, {16, 2}, {16, -1}}) {
        EXPECT_EQ(cache.Init(texturas, 10, &entorno.DarRenderDevice(), entorno.DarSistema(),
                             reduccion, 2),
                  1)
            << texturas << ", " << reduccion;
        EXPECT_FALSE(cache.EstaIniciada());
    }
}

}  // namespace
