/*
 * Loads tables of localized texts from a fixture folder and checks the lookups made on them by key
 * and by index. The first tests work on a local CTablaTextos, and the last one drives the
 * program-wide functions over the same folder. Expected indices rest on listing order: eight
 * entries of the first file take 0 to 7 and the two of the second take 8 and 9, so adding or
 * reordering fixture entries moves them. A key with no text is given back as its own text by
 * DarTexto, while DarTextoPorClave answers null for it.
 */
#include "base/TablaTextos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ConGestorMemoria.h"
#include "tests/CarpetasPrueba.h"

namespace {

const std::string kCarpeta = std::string(VARNHOLT_FIXTURES) + "/textos/tablas/";

std::u16string Texto(const char16_t* texto) {
    // A std::u16string must not be built from a null pointer, so null becomes a visible marker and
    // the comparison fails with a readable message.
    return texto ? std::u16string(texto) : u"(null)";
}

using TablaTextosTest = ConGestorMemoria;

TEST_F(TablaTextosTest, FolderLoadsInListingOrder) {
    CTablaTextos tabla;
    EXPECT_EQ(tabla.Cargar(kCarpeta.c_str()), 0);
    EXPECT_TRUE(tabla.EstaCargada());
    const struct {
        const char* clave;
        const char16_t* texto;
    } casos[] = {
        {"LTEXT_HOLA", u"Hola"},
        // The file listed first supplies a key both files have.
        {"LTEXT_DOBLE", u"de a"},
        {"LTEXT_B", u"solo b"},
        {"LTEXT_LINEA", u"uno\ndos\t\"tres\"\\Q"},
        {"LTEXT_MIXTO", u"mixto"},
        {"ltext_hola", u"Hola"},
        {"LTEXT_BARRA", u"tras barra"},
        {"LTEXT_EURO", u"\u20ac\u00f1"},
        {"LTEXT_ULTIMO", u"ultimo"},
        {"LTEXT_ENTERO", u"entero"},
        // Without a text, or not read at all: the key itself.
        {"LTEXT_VACIO", u"LTEXT_VACIO"},
        {"LTEXT_SINMARCA", u"LTEXT_SINMARCA"},
        {"LTEXT_PEGADO", u"LTEXT_PEGADO"},
        {"LTEXT_CORTADO", u"LTEXT_CORTADO"},
        {"LTEXT_NADA", u"LTEXT_NADA"},
        {"LTEXT_TXT", u"LTEXT_TXT"},
        {"", u""},
        {nullptr, u""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Texto(tabla.DarTexto(caso.clave)), caso.texto) << (caso.clave ? caso.clave : "");
    }
    // Two files of entries (8 + 2), one each from the last two; the entry without a key stays
    // in the table but is never found.
    ASSERT_EQ(tabla.DarNumEntradas(), 12);
    EXPECT_EQ(tabla.DarClave(6), nullptr);
    EXPECT_EQ(Texto(tabla.DarTextoPorIndice(6)), u"sin clave");
    EXPECT_EQ(tabla.BuscarIndice("LTEXT_DOBLE"), 1);
    EXPECT_STREQ(tabla.DarClave(4), "lTeXt_Mixto");
    // The table holds 12 entries, indices 0 to 11, so 12 is the first one past the end.
    EXPECT_EQ(tabla.DarTextoPorIndice(12), nullptr);
    EXPECT_EQ(tabla.DarTextoPorIndice(-1), nullptr);
    EXPECT_EQ(tabla.DarTextoPorClave("LTEXT_VACIO"), nullptr);
    EXPECT_EQ(tabla.BuscarIndice(""), -1);
}

// Texts are looked up every frame: a missing key is copied once, not once per lookup.
TEST_F(TablaTextosTest, AMissingKeyIsCopiedOnce) {
    CTablaTextos tabla;
    ASSERT_EQ(tabla.Cargar(kCarpeta.c_str()), 0);
    const char16_t* primera = tabla.DarTexto("LTEXT_NO_EXISTE");
    EXPECT_EQ(Texto(primera), u"LTEXT_NO_EXISTE");
    // Comparing pointers, not contents, shows that no new copy is made; ASSERT stops at the first
    // difference instead of reporting up to a thousand.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(tabla.DarTexto("LTEXT_NO_EXISTE"), primera);
    }
    // Each missing key shows as written: another letter case is another copy.
    const char16_t* otra = tabla.DarTexto("ltext_no_existe");
    EXPECT_NE(otra, primera);
    EXPECT_EQ(Texto(otra), u"ltext_no_existe");
    EXPECT_EQ(Texto(tabla.DarTexto("LTEXT_NO_EXISTE")), u"LTEXT_NO_EXISTE");
    // Reloading forgets the copies along with the tables.
    ASSERT_EQ(tabla.Recargar(), 0);
    // Just the text is compared here, because the pointers taken before the reload belong to
    // copies that are gone.
    EXPECT_EQ(Texto(tabla.DarTexto("LTEXT_NO_EXISTE")), u"LTEXT_NO_EXISTE");
}

TEST_F(TablaTextosTest, FilesWithoutTheMarkOrMissingAreSkipped) {
    CTablaTextos tabla;
    // A refused file gives 1 and adds nothing, so the table can go on to load another.
    EXPECT_EQ(tabla.CargarFichero((kCarpeta + "c_sin_marca.dat").c_str()), 1);
    EXPECT_EQ(tabla.CargarFichero((kCarpeta + "no_hay.dat").c_str()), 1);
    EXPECT_EQ(tabla.DarNumEntradas(), 0);
    EXPECT_EQ(tabla.CargarFichero((kCarpeta + "b_segundo.dat").c_str()), 0);
    EXPECT_EQ(tabla.DarNumEntradas(), 2);
}

TEST_F(TablaTextosTest, LongTextsAreCutAndTheNextEntryStillReads) {
    // The process id in the name keeps two test processes running at once from writing the same
    // file.
    const std::string ruta =
        ::testing::TempDir() + "textos_" + std::to_string(getpid()) + ".dat";
    const std::u16string largo(kLongitudMaximaTextoLocalizado + 10, u'x');
    const std::u16string contenido =
        u"\uFEFFLTEXT_LARGO \"" + largo + u"\"\r\nLTEXT_DESPUES \"despues\"\r\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. Each UTF-16 unit takes two bytes, hence the doubled size.
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(contenido.data()),
               std::streamsize(contenido.size() * 2));
    CTablaTextos tabla;
    EXPECT_EQ(tabla.CargarFichero(ruta.c_str()), 0);
    EXPECT_EQ(Texto(tabla.DarTexto("LTEXT_LARGO")).size(), size_t(kLongitudMaximaTextoLocalizado));
    EXPECT_EQ(Texto(tabla.DarTexto("LTEXT_DESPUES")), u"despues");
    std::remove(ruta.c_str());
}

TEST_F(TablaTextosTest, ProgramTablesReloadAndUnload) {
    EXPECT_EQ(CargarTextos(kCarpeta.c_str()), 0);
    EXPECT_TRUE(TextosCargados());
    EXPECT_EQ(Texto(DarTexto("LTEXT_HOLA")), u"Hola");
    EXPECT_EQ(RecargarTextos(), 0);
    // Index 9 is the second entry of the second file, after the eight of the first.
    EXPECT_EQ(BuscarIndiceTexto("LTEXT_B"), 9);
    EXPECT_STREQ(DarClaveTexto(9), "LTEXT_B");
    EXPECT_EQ(Texto(DarTextoPorIndice(9)), u"solo b");
    EXPECT_EQ(Texto(DarTextoPorClave("LTEXT_B")), u"solo b");
    DescargarTextos();
    EXPECT_FALSE(TextosCargados());
    EXPECT_EQ(BuscarIndiceTexto("LTEXT_HOLA"), -1);
}

}  // namespace
