/*
 * Runs the file layer against a small temporary folder whose names mix upper and lower case,
 * asking for them in other spellings and with either slash. Path lookups are compared with the
 * spelling on disk, and changes made through the layer must show in later lookups that follow a
 * miss. Joining under a root, listing by pattern and removal are checked by result code as well as
 * by output. Wildcards and case folding need no folder.
 */
#include "platform/Fs.h"

#include <gtest/gtest.h>

#include "base/ZipFixture.h"

namespace {

using prueba::CarpetaTemporal;

class FsTest : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta.Escribir("Def/Tropas.dat", "tropas");
        carpeta.Escribir("Def/Sub/Hondo.TXT", "hondo");
        // The four bytes here are the size FindFiles must report, and notas.txt below is there for
        // the *.usr pattern to leave out.
        carpeta.Escribir("Perfiles/Ana.usr", "1234");
        carpeta.Escribir("Perfiles/berto.USR", "12");
        carpeta.Escribir("Perfiles/notas.txt", "");
    }
    CarpetaTemporal carpeta;
};

TEST_F(FsTest, ResolvesEveryComponentWithoutCaseAndWithBackslashes) {
    struct Caso {
        const char* escrito;
        const char* real;
    } casos[] = {
        {"Def/Tropas.dat", "Def/Tropas.dat"},
        {"def\\TROPAS.DAT", "Def/Tropas.dat"},
        {"DEF\\sub\\hondo.txt", "Def/Sub/Hondo.TXT"},
        {"dEF/Nuevo.dat", "Def/Nuevo.dat"},  // missing last component: kept as written
        {"Falta\\Otro\\x.dat", "Falta/Otro/x.dat"},
    };
    for (const Caso& caso : casos) {
        // The root is joined with a backslash too, so the separators of the whole path are
        // converted. Below a missing folder the remaining components keep their written case:
        // Falta\Otro\x.dat becomes Falta/Otro/x.dat.
        EXPECT_EQ(plat::Resolve(carpeta.Ruta() + "\\" + caso.escrito), carpeta.Dentro(caso.real))
            << caso.escrito;
    }
}

TEST_F(FsTest, ANewFileIsFoundAfterItWasCreatedThroughTheLayer) {
    // The miss comes first so that an answer remembered from before the file existed would fail
    // the lookup after it.
    EXPECT_FALSE(plat::Exists(carpeta.Dentro("def/otro.dat")));
    FILE* f = plat::OpenFile(carpeta.Dentro("DEF/Otro.Dat"), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(plat::Resolve(carpeta.Dentro("def/otro.dat")), carpeta.Dentro("Def/Otro.Dat"));
    // Capturas does not exist yet, so one call has to make both levels.
    ASSERT_EQ(plat::CreateFolder(carpeta.Dentro("def/Capturas/x")), plat::kFsOk);
    EXPECT_TRUE(plat::IsFolder(carpeta.Dentro("DEF/capturas/X")));
    EXPECT_EQ(plat::RemoveFile(carpeta.Dentro("def/OTRO.dat")), plat::kFsOk);
    EXPECT_FALSE(plat::Exists(carpeta.Dentro("Def/Otro.Dat")));
    EXPECT_EQ(plat::RemoveFile(carpeta.Dentro("def/OTRO.dat")), plat::kFsNotFound);
}

TEST_F(FsTest, AFileMadeBehindTheCacheIsStillFound) {
    EXPECT_FALSE(plat::Exists(carpeta.Dentro("perfiles/CARLA.usr")));
    carpeta.Escribir("Perfiles/Carla.usr", "x");
    // Has to stand between the write and the second lookup; the test promises nothing about
    // finding the file without it.
    plat::ForgetFolder(carpeta.Dentro("Perfiles"));
    EXPECT_TRUE(plat::Exists(carpeta.Dentro("perfiles/CARLA.usr")));
}

TEST_F(FsTest, NamesThatLeaveTheirRootAreRefused) {
    struct Caso {
        const char* nombre;
        int resultado;
    } casos[] = {
        {"Def\\Tropas.dat", plat::kFsOk},
        {"Def\\..\\Perfiles\\Ana.usr", plat::kFsOk},
        {"..\\secreto", plat::kFsEscapesRoot},
        {"Def/../../secreto", plat::kFsEscapesRoot},
        {"Def\\.\\..\\..", plat::kFsEscapesRoot},
        {"/etc/passwd", plat::kFsAbsoluteName},
        {"\\etc\\passwd", plat::kFsAbsoluteName},
        {"c:\\windows", plat::kFsAbsoluteName},
    };
    // What counts is the depth reached on the way: Def\..\Perfiles goes 1, 0, 1 and stays inside,
    // while Def/../../secreto goes 1, 0, -1 and is refused.
    for (const Caso& caso : casos) {
        std::string ruta;
        EXPECT_EQ(plat::JoinUnder(carpeta.Ruta(), caso.nombre, ruta), caso.resultado)
            << caso.nombre;
        EXPECT_EQ(ruta.empty(), caso.resultado != plat::kFsOk) << caso.nombre;
    }
    std::string ruta;
    ASSERT_EQ(plat::JoinUnder(carpeta.Ruta(), "def\\tropas.DAT", ruta), plat::kFsOk);
    EXPECT_EQ(ruta, carpeta.Dentro("Def/Tropas.dat"));
}

TEST(Wildcard, MatchesStarsAndQuestionMarksWithoutCase) {
    struct Caso {
        const char* patron;
        const char* nombre;
        bool coincide;
    } casos[] = {
        {"*.usr", "Ana.USR", true},       {"*.usr", "Ana.usr.bak", false},
        {"a?a.*", "ANA.usr", true},       {"a?a.*", "Ana", false},
        {"*.*", "sinpunto", true},        {"*", "", true},
        {"*a*b*", "xxAyyBzz", true},      {"*a*b*", "xxbyya", false},
        {"partida*.gam", "Partida3.gam", true}, {"?", "", false},
        {"ni\xf1o*", "NI\xd1O.dat", true},
    };
    // *.* takes a name without a dot, yet a?a.* still demands one. In xxbyya the only b comes
    // before the only a, so *a*b* fails.
    for (const Caso& caso : casos) {
        EXPECT_EQ(plat::MatchWildcard(caso.patron, caso.nombre), caso.coincide)
            << caso.patron << " / " << caso.nombre;
    }
}

TEST_F(FsTest, FindFilesListsMatchesWithSizesAndDates) {
    std::vector<plat::FileInfo> encontrados;
    ASSERT_EQ(plat::FindFiles(carpeta.Ruta() + "\\PERFILES\\*.usr", encontrados), plat::kFsOk);
    ASSERT_EQ(encontrados.size(), 2u);
    EXPECT_EQ(encontrados[0].name, "Ana.usr");
    EXPECT_EQ(encontrados[0].size, 4u);
    EXPECT_EQ(encontrados[1].name, "berto.USR");
    EXPECT_GT(encontrados[1].modified, 0);
    EXPECT_FALSE(encontrados[1].folder);

    // The vector still holds the two profiles; a count of 2 here shows that the call replaces its
    // contents instead of adding to them.
    ASSERT_EQ(plat::FindFiles(carpeta.Dentro("def/*"), encontrados), plat::kFsOk);
    ASSERT_EQ(encontrados.size(), 2u);
    EXPECT_EQ(encontrados[0].name, "Sub");
    EXPECT_TRUE(encontrados[0].folder);

    EXPECT_EQ(plat::FindFiles(carpeta.Dentro("nada/*.*"), encontrados), plat::kFsNotFound);
    EXPECT_TRUE(encontrados.empty());
}

TEST(FsCase, FoldsAsciiAndAccentedLetters) {
    EXPECT_EQ(plat::CompareNoCase("Perfil", "PERFIL"), 0);
    EXPECT_LT(plat::CompareNoCase("abc", "abd"), 0);
    EXPECT_LT(plat::CompareNoCase("ab", "abc"), 0);
    // Single-byte accented letters: e9 and c9 are the two cases of one letter.
    EXPECT_EQ(plat::CompareNoCase("mis\xe9rico", "MIS\xc9RICO"), 0);
    EXPECT_FALSE(plat::ProgramFolder().empty());
}

}  // namespace
