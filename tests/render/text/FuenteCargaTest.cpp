// Loading fonts on the recording backend: the two-page and older-form fixtures, files that lie
// about their counts, sizes and numbers, the page textures through device loss and restore.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../tools/FuentesMuestra.h"
#include "base/Fichero.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/Textura.h"
#include "render/text/Fuente.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"

namespace {

using fuentes_muestra::TFuenteFnb;

std::string Fixture(const char* nombre) {
    return std::string(VARNHOLT_FIXTURES) + "/render/fuentes/" + nombre;
}

// A small font to break: three glyphs ('A', 'B', 'b'), 'b' alone on a second page.
TFuenteFnb FuenteBase() {
    return fuentes_muestra::ConstruirFuente({fuentes_muestra::Caracteres("ABb"), 1, 4, 10, 16, 8});
}

// Where the counts of a new-form file lie.
int64_t PosicionNumGlifos(const TFuenteFnb& f) {
    // The pair count sits at byte 8 and the pairs start at 12, four bytes each. The three pairs of
    // FuenteBase put the glyph count at 12 + 4 * 3 = 24.
    return 12 + 4 * int64_t(f.pares.size());
}
// After the glyph count come 32 bytes for each glyph, then two 32-bit values, the space advance
// and the line height. With the three glyphs of FuenteBase the page count is at 24 + 4 + 96 + 8 =
// 132; the first page's width and height follow it at 136 and 140. The older form is laid out
// differently, so neither position serves for it.
int64_t PosicionNumPaginas(const TFuenteFnb& f) {
    return PosicionNumGlifos(f) + 4 + 32 * int64_t(f.glifos.size()) + 8;
}

// Each test gets a fresh recording device, temporary folder and font. Cargar returns 0 or 1 and
// leaves the reason in DarError, which is why the asserts on it print that text.
class CargaFuenteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(dispositivo.Iniciar(), 0); }
    // The font goes while the device it is registered with still exists. Tests that already ended
    // the font, or never loaded it, pass through here too, so End has to accept a font with
    // nothing in it.
    void TearDown() override { fuente.End(); }

    int32_t Cargar(const std::string& ruta, bool paginas32 = true) {
        return fuente.Cargar(ruta.c_str(), paginas32, &dispositivo.DarRenderDevice(),
                             dispositivo.DarSistema());
    }
    // Writes the font into a file of its own, then overwrites 32-bit values at the positions
    // given.
    std::string Escribir(const TFuenteFnb& f,
                         std::initializer_list<std::pair<int64_t, int32_t>> parches = {}) {
        // The counter gives every file its own name, so a table of cases can write all its files
        // before the first one is loaded. It restarts with each test: the first file is
        // "rota0.fnb".
        const std::string nombre = "rota" + std::to_string(numEscritas++) + ".fnb";
        const std::string ruta = carpeta.Dentro(nombre);
        std::string error;
        EXPECT_TRUE(fuentes_muestra::EscribirFnb(ruta, f, error)) << error;
        std::string bytes = carpeta.Leer(nombre);
        // Patching the finished bytes lets a count disagree with the contents, which the font
        // structure cannot express. Positions are not checked here, so they must leave four bytes
        // inside the file.
        for (const auto& [posicion, valor] : parches) {
            std::memcpy(bytes.data() + posicion, &valor, 4);
        }
        carpeta.Escribir(nombre, bytes);
        return ruta;
    }
    bool PaginasConSuperficie() const {
        for (int32_t i = 0; i < fuente.DarNumPaginas(); i++) {
            if (!fuente.DarTexturaPagina(i)->TieneSuperficie()) {
                return false;
            }
        }
        // A font without pages answers false; otherwise the loop above would run zero times and a
        // failed load would pass for a complete one.
        return fuente.DarNumPaginas() > 0;
    }

    prueba::CDispositivoGrabacion dispositivo;
    prueba::CarpetaTemporal carpeta;
    int numEscritas = 0;
    CFuente fuente;
};

TEST_F(CargaFuenteTest, TheTwoPageFixtureLoadsItsGlyphsAndBothPages) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    EXPECT_TRUE(fuente.IsInit());
    EXPECT_EQ(fuente.DarError(), "");
    EXPECT_EQ(fuente.DarNumGlifos(), 68);
    EXPECT_EQ(fuente.DarNumPaginas(), 2);
    EXPECT_EQ(fuente.DarAvanceEspacio(), 4);
    EXPECT_EQ(fuente.DarAltoLinea(), 10);
    const TGlifoFuente* a = fuente.DarGlifo('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 8);
    EXPECT_EQ(a->ancho, 5);
    EXPECT_EQ(a->alto, 7);
    EXPECT_EQ(a->avance, 6);
    EXPECT_EQ(a->pagina, 0);
    EXPECT_EQ(a->offsetX, 1);
    EXPECT_EQ(a->offsetY, -7);
    ASSERT_NE(fuente.DarGlifo('z'), nullptr);
    EXPECT_EQ(fuente.DarGlifo('z')->pagina, 1);
    EXPECT_EQ(fuente.DarGlifo(' '), nullptr);
    // 0x141 has the low byte of 'A'. Finding nothing shows that the character is looked up whole
    // and not cut to eight bits.
    EXPECT_EQ(fuente.DarGlifo(0x100 + 'A'), nullptr);
    // The same -7 as the offsetY of 'A' above: offsets upwards are negative.
    EXPECT_EQ(fuente.DarTopeMayuscula(), -7);
    EXPECT_TRUE(PaginasConSuperficie());
    EXPECT_EQ(fuente.DarTexturaPagina(0)->DarAncho(), 64u);
    EXPECT_EQ(fuente.DarTexturaPagina(2), nullptr);
}

TEST_F(CargaFuenteTest, OnlyTheFirstPageCountsAsFontMemory) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    // One 64 x 32 page at four bytes a pixel, 8192 bytes, in each category: the first page under
    // fonts, the second under the category that was current.
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_FONT), 64u * 32u * 4u);
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_MISC), 64u * 32u * 4u);
    // The current category belongs to the shared texture manager, so a load that left it on fonts
    // would charge later textures to them.
    EXPECT_EQ(DarGestorTexturas()->DarCategoria(), TEXTURA_MISC);
}

TEST_F(CargaFuenteTest, SixteenBitPagesHoldFourBitsOfEachChannel) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb"), false), 0) << fuente.DarError();
    const CFormatoPixel& formato = fuente.DarTexturaPagina(0)->DarFormato();
    EXPECT_EQ(formato.DarBitsPorPixel(), 16u);
    EXPECT_EQ(DarGestorTexturas()->SumaCategoria(TEXTURA_FONT), 64u * 32u * 2u);
}

TEST_F(CargaFuenteTest, AnOldFormFileMapsOnlyTheCharactersUpTo255) {
    ASSERT_EQ(Cargar(Fixture("antigua.fnb")), 0) << fuente.DarError();
    EXPECT_NE(fuente.DarGlifo('A'), nullptr);
    EXPECT_NE(fuente.DarGlifo(0xD1), nullptr);  // Ñ
    EXPECT_EQ(fuente.DarGlifo('a'), nullptr);
    for (uint32_t caracter = 256; caracter < kNumCaracteres; caracter++) {
        // An assert and not an expect, so that a broken map stops at its first character instead
        // of reporting each one.
        ASSERT_EQ(fuente.DarGlifo(caracter), nullptr) << caracter;
    }
    // The newer form maps any character.
    TFuenteFnb nueva = FuenteBase();
    // A second pair for glyph 0, the one 'A' uses. Two characters may share a glyph, so the lookup
    // below must give the very same pointer.
    nueva.pares.emplace_back(0x141, 0);
    ASSERT_EQ(Cargar(Escribir(nueva)), 0) << fuente.DarError();
    EXPECT_EQ(fuente.DarGlifo(0x141), fuente.DarGlifo('A'));
}

TEST_F(CargaFuenteTest, FilesThatLieAboutTheirContentsAreRefusedWithTheirReason) {
    const TFuenteFnb base = FuenteBase();
    const int64_t glifos = PosicionNumGlifos(base);
    const int64_t paginas = PosicionNumPaginas(base);
    TFuenteFnb glifoDeMas = base;
    // Glyphs run from 0 to 2, so 3 is the first number out of range; pair 1 is the one of 'B',
    // character 66 in the message.
    glifoDeMas.pares[1].second = 3;
    TFuenteFnb paginaDeMas = base;
    // The pages are 0 and 1, so 2 is again the first one out of range.
    paginaDeMas.glifos[2].pagina = 2;
    TFuenteFnb paginaNegativa = base;
    paginaNegativa.glifos[0].pagina = -1;
    TFuenteFnb antigua = fuentes_muestra::FormaAntigua(base);
    antigua.indiceAntiguo['B'] = 500;
    TFuenteFnb antiguaNegativa = fuentes_muestra::FormaAntigua(base);
    // -2 is the nearest value below -1, to catch a check that only looks at the upper end.
    antiguaNegativa.indiceAntiguo['B'] = -2;
    // Each message is specific to one check, so a file refused for another reason fails its case.
    // A page 70000 wide is refused for its size, while a height of 65536 passes that check and
    // fails only when the pixels run out. With a page count of 3 both real pages are read before
    // the file ends.
    const struct {
        const char* caso;
        std::string ruta;
        const char* error;
    } casos[] = {
        {"pair naming a glyph past the count", Escribir(glifoDeMas),
         "el caracter 66 usa el glifo 3 y la fuente tiene 3"},
        {"glyph on a page past the count", Escribir(paginaDeMas),
         "el glifo 2 usa la pagina 2 y la fuente tiene 2"},
        {"glyph on a negative page", Escribir(paginaNegativa),
         "el glifo 0 usa la pagina -1 y la fuente tiene 2"},
        {"old-form glyph past the count", Escribir(antigua),
         "el caracter 66 usa el glifo 500 y la fuente tiene 3"},
        {"old-form glyph below -1", Escribir(antiguaNegativa),
         "el caracter 66 usa el glifo -2 y la fuente tiene 3"},
        {"pair count past the end", Escribir(base, {{8, 0x10000000}}),
         "el fichero acaba antes de sus pares de caracter y glifo"},
        {"negative glyph count", Escribir(base, {{glifos, -1}}), "numero de glifos -1"},
        {"glyph count past the end", Escribir(base, {{glifos, 1000000}}),
         "el fichero acaba antes de sus glifos"},
        {"negative page count", Escribir(base, {{paginas, -3}}), "numero de paginas -3"},
        {"page count past the end", Escribir(base, {{paginas, 0x7FFFFFFF}}),
         "el fichero acaba antes de sus paginas"},
        {"page count one too many", Escribir(base, {{paginas, 3}}),
         "el fichero acaba antes de la medida de una pagina"},
        {"page of no width", Escribir(base, {{paginas + 4, 0}}), "la pagina 0 mide 0 x 8"},
        {"page of negative height", Escribir(base, {{paginas + 8, -8}}),
         "la pagina 0 mide 16 x -8"},
        {"page wider than any texture", Escribir(base, {{paginas + 4, 70000}}),
         "la pagina 0 mide 70000 x 8"},
        {"page pixels past the end", Escribir(base, {{paginas + 8, 65536}}),
         "el fichero acaba antes de los pixeles de una pagina"},
    };
    // One font object takes all the cases in turn, so each refusal must also leave it fit for the
    // next load.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(Cargar(caso.ruta), 1);
        EXPECT_FALSE(fuente.IsInit());
        EXPECT_NE(fuente.DarError().find(caso.error), std::string::npos) << fuente.DarError();
        // A find at position 0 only: the message has to begin with the path of the file.
        EXPECT_EQ(fuente.DarError().rfind(caso.ruta + ": ", 0), 0u) << fuente.DarError();
        // Nothing read before the error may remain, even when the glyphs were already complete and
        // the fault lay in the pages.
        EXPECT_EQ(fuente.DarNumGlifos(), 0);
        EXPECT_EQ(fuente.DarNumPaginas(), 0);
        EXPECT_EQ(fuente.DarGlifo('A'), nullptr);
    }
}

TEST_F(CargaFuenteTest, FilesCutShortAreRefusedWherePartsAreMissing) {
    const std::string ruta = Escribir(FuenteBase());
    // The name is that of the first file Escribir makes in a test, so this must stay the only font
    // written before it.
    const std::string completo = carpeta.Leer("rota0.fnb");
    // The cuts follow the layout of FuenteBase: pairs in bytes 12 to 23, glyph count 24 to 27,
    // glyphs 28 to 123, space and line height 124 to 131, page count from 132. A cut at 26
    // therefore splits the glyph count, and one at 130 the line height. With 3 bytes not even the
    // first 32-bit value is whole, and the file is read as the older form.
    const struct {
        size_t bytes;
        const char* error;
    } casos[] = {
        {0, "los glifos de los caracteres 0 a 255"},
        {3, "los glifos de los caracteres 0 a 255"},
        {6, "el numero de pares"},
        {20, "sus pares de caracter y glifo"},
        {26, "el numero de glifos"},
        {100, "sus glifos"},
        {size_t(PosicionNumPaginas(FuenteBase())) - 2, "el espacio y el alto de linea"},
        {size_t(PosicionNumPaginas(FuenteBase())), "el numero de paginas"},
        {completo.size() - 1, "los pixeles de una pagina"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.bytes);
        // The same path is overwritten with a shorter prefix of the full bytes, which were kept in
        // memory.
        carpeta.Escribir("rota0.fnb", completo.substr(0, caso.bytes));
        EXPECT_EQ(Cargar(ruta), 1);
        EXPECT_NE(fuente.DarError().find(caso.error), std::string::npos) << fuente.DarError();
    }
}

TEST_F(CargaFuenteTest, AFileThatCannotBeOpenedLoadsNothing) {
    EXPECT_EQ(Cargar(carpeta.Dentro("no_esta.fnb")), 1);
    EXPECT_FALSE(fuente.IsInit());
    EXPECT_NE(fuente.DarError().find("no se pudo abrir"), std::string::npos);
}

TEST_F(CargaFuenteTest, ALoadedFontLoadsAgainOverItself) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    ASSERT_EQ(Cargar(Fixture("antigua.fnb")), 0) << fuente.DarError();
    // 'z' was only in the first font, so its glyph must not outlive the second load.
    EXPECT_EQ(fuente.DarGlifo('z'), nullptr);
    EXPECT_EQ(fuente.DarNumPaginas(), 1);
    // One registration: a second one would have failed the load.
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&fuente), 0);
    // QuitarRecurso gives 1 for a resource that is not registered, which proves the first call
    // removed the only entry.
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&fuente), 1);
    // Put back so that End in TearDown finds the font registered as after any load.
    ASSERT_EQ(dispositivo.DarRenderDevice().RegistrarRecurso(&fuente), 0);
}

TEST_F(CargaFuenteTest, DeviceLossReleasesThePagesAndTheRestoreReadsThemAgain) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    CRenderDevice& renderDevice = dispositivo.DarRenderDevice();
    // Holding the surface here keeps it alive through the loss, to hand it back to Recrear.
    const std::shared_ptr<plat::GfxSurface> destino = renderDevice.DarSuperficie();
    renderDevice.Perder();
    EXPECT_FALSE(fuente.DarTexturaPagina(0)->TieneSuperficie());
    EXPECT_FALSE(fuente.DarTexturaPagina(1)->TieneSuperficie());
    // Only the textures go with the device; the glyph table stays usable meanwhile.
    EXPECT_NE(fuente.DarGlifo('A'), nullptr);
    ASSERT_EQ(renderDevice.Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice, destino), 0);
    EXPECT_TRUE(PaginasConSuperficie());
    // The page holds the file's pixels: the top-left texel of 'A' is clear, (2, 0) is ink.
    CTextura* pagina = fuente.DarTexturaPagina(0);
    uint32_t* pixeles = nullptr;
    int32_t pitch = 0, bits = 0;
    ASSERT_EQ(pagina->Bloquear(), 0);
    ASSERT_EQ(pagina->DarPixels(&pixeles, &pitch, &bits, 0), 0);
    // The pitch is in bytes and these pages have four bytes a pixel, so pitch / 4 is the row
    // length in pixels. 'A' starts at x 0, y 8 on its page, hence row 8.
    const uint32_t* fila = pixeles + 8 * (pitch / 4);
    EXPECT_EQ(fila[0] >> 24, 0u);
    EXPECT_EQ(fila[2], 0xFFFFFFFFu);
    ASSERT_EQ(pagina->Desbloquear(), 0);
}

TEST_F(CargaFuenteTest, PagesPutOffByADeviceNotReadyLoadAtTheFirstRestore) {
    CRenderDevice& renderDevice = dispositivo.DarRenderDevice();
    const std::shared_ptr<plat::GfxSurface> destino = renderDevice.DarSuperficie();
    renderDevice.Perder();
    // The load succeeds on a lost device: the glyphs are read and the font is registered, and only
    // the page surfaces wait.
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    EXPECT_TRUE(fuente.IsInit());
    EXPECT_FALSE(fuente.DarTexturaPagina(0)->TieneSuperficie());
    ASSERT_EQ(renderDevice.Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice, destino), 0);
    EXPECT_TRUE(PaginasConSuperficie());
}

TEST_F(CargaFuenteTest, ARestoreWhosePageCannotBeMadeReportsIt) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    // Released by hand, with the device still working, so that Restaurar can be called directly
    // and its result seen.
    fuente.Liberar();
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    EXPECT_NE(fuente.Restaurar(dispositivo.DarRenderDevice(), *dispositivo.DarSistema()), 0);
    // The failure stays set until it is replaced with Ok. The second Restaurar then shows that a
    // failed one can be tried again.
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::Ok);
    EXPECT_EQ(fuente.Restaurar(dispositivo.DarRenderDevice(), *dispositivo.DarSistema()), 0);
    EXPECT_TRUE(PaginasConSuperficie());
}

TEST_F(CargaFuenteTest, APageThatCannotBeMadeFailsTheLoad) {
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    EXPECT_EQ(Cargar(Fixture("dos_paginas.fnb")), 1);
    EXPECT_FALSE(fuente.IsInit());
    EXPECT_NE(fuente.DarError().find("no se pudieron crear las texturas"), std::string::npos);
    // Not registered: the device's loss does not reach it.
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&fuente), 1);
}

TEST_F(CargaFuenteTest, EndUnregistersAndLeavesNothing) {
    ASSERT_EQ(Cargar(Fixture("dos_paginas.fnb")), 0) << fuente.DarError();
    fuente.End();
    EXPECT_FALSE(fuente.IsInit());
    EXPECT_EQ(fuente.DarNumPaginas(), 0);
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&fuente), 1);
    // The page textures must have left the shared texture manager too, or they would count as
    // memory in use for whatever loads next.
    EXPECT_EQ(DarGestorTexturas()->DarNumRegistros(), 0);
    // A second End on an empty font does nothing; TearDown relies on the same.
    fuente.End();
}

}  // namespace
