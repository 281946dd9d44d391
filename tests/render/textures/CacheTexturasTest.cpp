/*
 * Exercises the texture cache on a recording device with small generated pictures. The fixture
 * writes the files, installs a counting restoration service and hands the cache a reader that
 * notes what it reads, so tests can tell a cached answer from a new read. Most tests start the
 * device, then the cache, load by name and look at indices, levels, memory or the first texel. The
 * later ones lose and recreate the device, which makes the cache reload its entries through the
 * same reader. Texture categories live in a global manager that all tests share.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/device/Textura.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/LectorImagenes.h"

namespace {

// The plain reader, noting every file whose pixels it reads.
class CLectorAnotador : public CLectorImagenes {
public:
    int Leer(const char* nombre, void* pixeles) override {
        // Noted before the read, so a read that fails is listed too. Only the file name is kept,
        // which lets tests compare lists without the temporary folder's path.
        leidos.push_back(std::filesystem::path(nombre).filename().string());
        return CLectorImagenes::Leer(nombre, pixeles);
    }
    std::vector<std::string> leidos;
};

// Counts the restoration steps the cache reports.
class CServiciosContados : public IServiciosRestauracion {
public:
    void EmpezarPantallaRestauracion(int32_t total) override { totalPedido = total; }
    void AvanzarPantallaRestauracion() override { pasos++; }
    void TerminarPantallaRestauracion() override {}
    void AvisarModoAplicacion() override {}
    void SumarProgresoPantallaCarga(int32_t cantidad) override { progresoCarga += cantidad; }
    // The total announced when a restoration begins; the steps counted next should add up to it.
    int32_t totalPedido = 0;
    int32_t pasos = 0;
    int32_t progresoCarga = 0;
};

// A 32 x 32 picture with alpha, every pixel of the one colour (blue, green, red, alpha bytes).
std::string Tga32(uint8_t azul) {
    std::string pixeles;
    for (int i = 0; i < 32 * 32; i++) {
        pixeles += std::string{char(azul), char(0x20), char(0x40), char(0xFF)};
    }
    return prueba::Tga(2, 32, 32, 32, 0x28, pixeles);
}

// The files the tests load and the blue of each.
const struct {
    // Each blue has a low half of zero and a different high half, so it survives a four-bit format
    // and still identifies its file. Tests that read 0x30 back from roca.tga rely on ROCA.tga
    // being a separate file and not overwriting it.
    const char* nombre;
    uint8_t azul;
} kFicheros[] = {{"roca.tga", 0x30}, {"ROCA.tga", 0x50}, {"hierba.tga", 0x90}, {"agua.tga", 0xF0}};

// The blue of the texture's first texel, to the four bits the thinnest format keeps.
uint32_t AzulPrimerTexel(CTextura& textura) {
    // If the level could not be read the result is 0, which is no file's blue, so the comparison
    // fails. The mask keeps the upper half of the lowest byte, where ARGB holds blue.
    const prueba::TNivelLeido nivel = prueba::LeerNivel(textura, 0);
    uint32_t argb = 0;
    if (!nivel.bytes.empty()) {
        textura.DarFormato().ConvertirA32(&argb, nivel.bytes.data(), 1);
    }
    return argb & 0xF0;
}

class CacheTexturasTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& fichero : kFicheros) {
            carpeta.Escribir(fichero.nombre, Tga32(fichero.azul));
        }
        InstalarServiciosRestauracion(&servicios);
    }
    // The cache ends first, while its device and the service are still alive. The service is then
    // uninstalled because it is a member of this fixture and the installed pointer would outlive
    // it.
    void TearDown() override {
        cache.End();
        InstalarServiciosRestauracion(nullptr);
    }

    // The device starts first because the cache is given its DirectDraw system, and with a null
    // one entries would only wait for a restore. A fatal failure here leaves this helper, not the
    // calling test.
    void Iniciar(uint32_t opciones = 0, uint32_t flagsCalidad = 0) {
        ASSERT_EQ(dispositivo.Iniciar(flagsCalidad), 0);
        ASSERT_EQ(
            cache.Init(&lector, &dispositivo.DarRenderDevice(), dispositivo.DarSistema(), opciones),
            0);
    }
    // 0 and the texture of the file, or the failure with the texture null.
    int Cargar(const std::string& nombre, CTextura** textura, bool sinMipmaps = false) {
        return cache.CargarTextura(Ruta(nombre).c_str(), true, false, textura, sinMipmaps);
    }
    // Returns null when the load fails, after recording the failure; tests that go on to use the
    // texture must check it.
    CTextura* Cargada(const std::string& nombre) {
        CTextura* textura = nullptr;
        EXPECT_EQ(Cargar(nombre, &textura), 0) << nombre;
        return textura;
    }
    std::string Ruta(const std::string& nombre) const { return carpeta.Dentro(nombre); }
    // Recreates the device on the surface it already had. The result is also the restoration's: 1
    // when a registered resource fails to reload.
    int32_t Recrear() {
        CRenderDevice& rd = dispositivo.DarRenderDevice();
        return rd.Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice, rd.DarSuperficie());
    }

    prueba::CarpetaTemporal carpeta;
    prueba::CDispositivoGrabacion dispositivo;
    CLectorAnotador lector;
    CServiciosContados servicios;
    // Declared last and so destroyed first, before the reader and the device it was given.
    CCacheTexturas cache;
};

// Names are compared exactly as written. A second load under the same spelling returns the same
// pointer without reading the file, while a change of case makes a separate entry.
TEST_F(CacheTexturasTest, OneNameGivesOneEntryAndAnotherLetterCaseANewOne) {
    Iniciar();
    CTextura* roca = Cargada("roca.tga");
    ASSERT_NE(roca, nullptr);
    EXPECT_TRUE(roca->TieneSuperficie());
    EXPECT_EQ(Cargada("roca.tga"), roca);
    EXPECT_EQ(cache.DarNumTexturas(), 1);
    EXPECT_EQ(lector.leidos.size(), 1u);

    CTextura* mayusculas = Cargada("ROCA.tga");
    EXPECT_NE(mayusculas, roca);
    EXPECT_EQ(cache.DarNumTexturas(), 2);
    EXPECT_EQ(cache.DarNumTexturasTotal(), 2);
}

TEST_F(CacheTexturasTest, IndicesFollowTheLoadOrder) {
    Iniciar();
    // The repeated roca.tga at the end must neither take a new index nor move the existing one.
    for (const char* nombre : {"roca.tga", "hierba.tga", "agua.tga", "roca.tga"}) {
        Cargada(nombre);
    }
    // The loading screen moves once per texture read, not for a name already held.
    EXPECT_EQ(servicios.progresoCarga, 3);
    const struct {
        const char* nombre;
        int32_t indice;
    } casos[] = {{"roca.tga", 0}, {"hierba.tga", 1}, {"agua.tga", 2}, {"nieve.tga", -1}};
    for (const auto& c : casos) {
        EXPECT_EQ(cache.DarIndice(Ruta(c.nombre).c_str()), c.indice) << c.nombre;
    }
    EXPECT_EQ(cache.DarIndice(nullptr), -1);
}

TEST_F(CacheTexturasTest, AFailingFileLeavesNoEntryAndIsTriedAgain) {
    Iniciar();
    // Leaves a file that exists but is far too short for its 4096 bytes of pixels, unlike
    // falta.tga, which does not exist at all.
    carpeta.Escribir("corta.tga", Tga32(1).substr(0, 100));
    CTextura* textura = nullptr;
    for (const char* nombre : {"falta.tga", "corta.tga"}) {
        // A non-null marker, never dereferenced, shows that a failed load writes null to the
        // output.
        textura = reinterpret_cast<CTextura*>(1);
        EXPECT_EQ(Cargar(nombre, &textura), 1) << nombre;
        EXPECT_EQ(textura, nullptr);
        EXPECT_EQ(cache.DarIndice(Ruta(nombre).c_str()), -1);
    }
    EXPECT_EQ(cache.CargarTextura(nullptr, true, false, &textura, false), 1);
    EXPECT_EQ(cache.CargarTextura("", true, false, &textura, false), 1);
    EXPECT_EQ(cache.DarNumTexturas(), 0);

    // Once the file exists the same name loads, and index 0 shows that the earlier failures left
    // no gap.
    carpeta.Escribir("falta.tga", Tga32(2));
    EXPECT_NE(Cargada("falta.tga"), nullptr);
    EXPECT_EQ(cache.DarIndice(Ruta("falta.tga").c_str()), 0);
}

// A single level can come from the cache's option or from the argument of one load; either is
// enough. The same cache is started again for each case, with End in between.
TEST_F(CacheTexturasTest, OptionsAndArgumentsDecideLevelsAndMemory) {
    const struct {
        uint32_t opciones;
        bool sinMipmaps;
        uint32_t niveles;
        bool sistema;
    } casos[] = {{0, false, 2, false},
                 {kCacheSinMipmaps, false, 1, false},
                 {0, true, 1, false},
                 {kCacheMemoriaSistema, false, 2, true}};
    ASSERT_EQ(dispositivo.Iniciar(), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opciones << (c.sinMipmaps ? " without mipmaps" : ""));
        ASSERT_EQ(cache.Init(&lector, &dispositivo.DarRenderDevice(), dispositivo.DarSistema(),
                             c.opciones),
                  0);
        CTextura* textura = nullptr;
        ASSERT_EQ(Cargar("roca.tga", &textura, c.sinMipmaps), 0);
        EXPECT_EQ(textura->DarNumNiveles(), c.niveles);
        EXPECT_EQ(textura->EnMemoriaSistema(), c.sistema);
        EXPECT_EQ(AzulPrimerTexel(*textura), 0x30u);
        cache.End();
    }
}

// Whether the texture gets its second level or not, the category is the first one's only.
TEST_F(CacheTexturasTest, ACategorySetBeforeTwoTexturesCountsOnlyTheFirst) {
    const struct {
        uint32_t opciones;
        uint32_t flagsCalidad;
        uint32_t niveles;
    } casos[] = {{0, 0, 2}, {kCacheSinMipmaps, 0, 1}, {0, kCalidadSinMipmap, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opciones << " " << c.flagsCalidad);
        // Device and cache are made anew each round, and the cache is destroyed first. The sums
        // are compared exactly, so textures of an earlier round must no longer be counted.
        prueba::CDispositivoGrabacion otro;
        ASSERT_EQ(otro.Iniciar(c.flagsCalidad), 0);
        CCacheTexturas propia;
        ASSERT_EQ(propia.Init(&lector, &otro.DarRenderDevice(), otro.DarSistema(), c.opciones), 0);
        CTextura *primera = nullptr, *segunda = nullptr;
        DarGestorTexturas()->PonerCategoria(TEXTURA_FONT);
        ASSERT_EQ(propia.CargarTextura(Ruta("roca.tga").c_str(), true, false, &primera, false), 0);
        ASSERT_EQ(propia.CargarTextura(Ruta("agua.tga").c_str(), true, false, &segunda, false), 0);
        EXPECT_EQ(primera->DarNumNiveles(), c.niveles);
        EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_FONT), primera->DarBytes());
        EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_MISC), segunda->DarBytes());
        EXPECT_EQ(DarGestorTexturas()->DarCategoria(), TEXTURA_MISC);
    }
}

// The texture pointers handed out before the loss stay valid: the surface goes and comes back
// inside the same object. The load order here is neither alphabetical nor that of the file table,
// so the list of reads shows which order the restore follows.
TEST_F(CacheTexturasTest, LossAndRestoreReloadEveryEntryInLoadOrder) {
    Iniciar();
    std::vector<CTextura*> texturas;
    for (const char* nombre : {"hierba.tga", "roca.tga", "agua.tga"}) {
        texturas.push_back(Cargada(nombre));
    }
    DarGestorTexturas()->PonerCategoria(TEXTURA_PBA);
    // Forgets the first loads, so only reads made by the restore are compared.
    lector.leidos.clear();

    dispositivo.DarRenderDevice().Perder();
    for (CTextura* textura : texturas) {
        EXPECT_FALSE(textura->TieneSuperficie());
    }
    ASSERT_EQ(Recrear(), 0);

    EXPECT_EQ(lector.leidos, (std::vector<std::string>{"hierba.tga", "roca.tga", "agua.tga"}));
    EXPECT_EQ(servicios.totalPedido, 3);
    EXPECT_EQ(servicios.pasos, 3);
    EXPECT_EQ(cache.DarNumTexturas(), 3);
    for (CTextura* textura : texturas) {
        ASSERT_TRUE(textura->TieneSuperficie());
        EXPECT_EQ(textura->DarNumNiveles(), 2u);
    }
    EXPECT_EQ(AzulPrimerTexel(*texturas[0]), 0x90u);
    EXPECT_EQ(AzulPrimerTexel(*texturas[2]), 0xF0u);
    // The first reload took the category that was pending, both of its creations counting there.
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_PBA), texturas[0]->DarBytes());
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_MISC),
              texturas[1]->DarBytes() + texturas[2]->DarBytes());
}

// The second of three entries fails, so the third is never attempted and the device remains lost.
// The entries themselves are kept.
TEST_F(CacheTexturasTest, ARestoreStopsAtTheFirstFileThatFails) {
    Iniciar();
    for (const char* nombre : {"hierba.tga", "roca.tga", "agua.tga"}) {
        Cargada(nombre);
    }
    lector.leidos.clear();
    // The file system finds names in any letter case: both spellings go.
    std::filesystem::remove(Ruta("roca.tga"));
    std::filesystem::remove(Ruta("ROCA.tga"));

    dispositivo.DarRenderDevice().Perder();
    EXPECT_EQ(Recrear(), 1);
    EXPECT_TRUE(dispositivo.DarRenderDevice().IsPerdido());
    // The missing file is absent from the list because its failure comes before any pixels are
    // read.
    EXPECT_EQ(lector.leidos, (std::vector<std::string>{"hierba.tga"}));
    EXPECT_EQ(cache.DarNumTexturas(), 3);
}

// With a null system the load still succeeds and takes an index, but nothing is read and the
// texture has no surface. The restore is called by hand here, and it does the reading that was put
// off.
TEST_F(CacheTexturasTest, BeforeTheDeviceStartsEntriesWaitForTheRestore) {
    CRenderDevice& rd = dispositivo.DarRenderDevice();
    ASSERT_EQ(cache.Init(&lector, &rd, nullptr, 0), 0);
    CTextura* textura = Cargada("roca.tga");
    ASSERT_NE(textura, nullptr);
    EXPECT_FALSE(textura->TieneSuperficie());
    EXPECT_EQ(cache.DarIndice(Ruta("roca.tga").c_str()), 0);
    EXPECT_TRUE(lector.leidos.empty());

    ASSERT_EQ(dispositivo.Iniciar(), 0);
    ASSERT_EQ(cache.Restaurar(rd, *dispositivo.DarSistema()), 0);
    EXPECT_TRUE(textura->TieneSuperficie());
    EXPECT_EQ(AzulPrimerTexel(*textura), 0x30u);
}

// Init registers the cache with the render device, so registering it again is refused with 1.
// After End, removing it gives 1 as well, because it is no longer on the list.
TEST_F(CacheTexturasTest, AnEndedCacheIsNoLongerToldOfLosses) {
    Iniciar();
    Cargada("roca.tga");
    EXPECT_EQ(dispositivo.DarRenderDevice().RegistrarRecurso(&cache), 1);
    cache.End();
    EXPECT_EQ(cache.DarNumTexturas(), 0);
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&cache), 1);
    EXPECT_EQ(cache.DarIndice(Ruta("roca.tga").c_str()), -1);
    // An ended cache refuses to load even a file that it held a moment before.
    CTextura* textura = nullptr;
    EXPECT_EQ(Cargar("roca.tga", &textura), 1);
}

// Unlike the system, which may be null at first, the render device is required.
TEST_F(CacheTexturasTest, InitNeedsARenderDevice) {
    EXPECT_EQ(cache.Init(&lector, nullptr, nullptr, 0), 1);
    EXPECT_FALSE(cache.EstaIniciada());
}

}  // namespace
