/*
 * Exercises the file-backed registry through its text form and its lookups: values are set, saved
 * and read back by a second object, or parsed straight from text with known lines. That text is a
 * header line, then [key] sections of name=type:data lines, where s: holds a string and d: eight
 * hex digits. Lookups ignore the case of key and value names, and subkey lists come back sorted.
 */
#include "platform/Registry.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "base/ZipFixture.h"

namespace {

using prueba::CarpetaTemporal;

TEST(RegistryFile, ValuesSurviveARoundTripWhateverTheyHold) {
    CarpetaTemporal carpeta;
    std::string ruta = carpeta.Dentro("conf/varnholt/registry");
    // Holds what the line format could take for its own syntax: line breaks, =, brackets and a
    // backslash. The %41 must come back as those three characters, not decoded to "A".
    const std::string raro = "linea1\nlinea2\r=[x]%41\\fin\x01";
    {
        // This object is gone before the reload, so what is checked below can only have come from
        // the file.
        plat::RegistryFile registro;
        ASSERT_EQ(registro.Load(ruta), 0);  // a missing file is an empty registry
        ASSERT_TRUE(registro.Set("Software\\Quendel\\Varnholt\\Paths", "Raiz", {plat::kRegString,
                                                                               "/datos/juego"}));
        ASSERT_TRUE(registro.Set("Software\\Quendel\\Varnholt\\Config", "Raro=[1]", {plat::kRegString,
                                                                                   raro}));
        ASSERT_TRUE(registro.Set("Software\\Quendel\\Varnholt", "Cuenta",
                                 plat::DwordValue(0xdeadbeef)));
        // The explicit length keeps both bytes: built from the bare literal, the string would end
        // at the leading zero and be empty.
        ASSERT_TRUE(registro.Set("Software\\Quendel\\Varnholt", "Binario", {3, std::string("\0\xff", 2)}));
        ASSERT_TRUE(registro.CreateKey("Software\\Quendel\\Varnholt\\Vacia"));
        ASSERT_EQ(registro.Save(), 0);
    }
    plat::RegistryFile leido;
    ASSERT_EQ(leido.Load(ruta), 0);
    // The case differs from the one used in Set, so this also checks that lookups ignore it.
    const plat::RegValue* valor = leido.Find("software\\quendel\\varnholt\\PATHS", "raiz");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->data, "/datos/juego");
    valor = leido.Find("Software\\Quendel\\Varnholt\\Config", "Raro=[1]");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->data, raro);
    valor = leido.Find("Software\\Quendel\\Varnholt", "CUENTA");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->type, plat::kRegDword);
    EXPECT_EQ(plat::DwordOf(*valor), 0xdeadbeefu);
    valor = leido.Find("Software\\Quendel\\Varnholt", "Binario");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->type, 3u);
    EXPECT_EQ(valor->data, std::string("\0\xff", 2));
    EXPECT_TRUE(leido.HasKey("Software\\Quendel\\Varnholt\\Vacia"));
    // Paths was set before Config, so the order is by name and not by insertion. Vacia holds no
    // values and is still listed.
    EXPECT_EQ(leido.Subkeys("Software\\Quendel\\Varnholt"),
              (std::vector<std::string>{"Config", "Paths", "Vacia"}));
    // Only the direct child counts, though Software itself was never set and exists just as the
    // start of longer paths.
    EXPECT_EQ(leido.Subkeys("Software"), (std::vector<std::string>{"Quendel"}));
    EXPECT_EQ(leido.Text(), carpeta.Leer("conf/varnholt/registry"));
}

TEST(RegistryFile, SavingReplacesTheFileWholeAndLeavesNoTemporary) {
    CarpetaTemporal carpeta;
    std::string ruta = carpeta.Dentro("registry");
    carpeta.Escribir("registry", "VARNHOLT-REGISTRY 1\n[K]\nA=s:viejo\n");
    struct stat antes {};
    ASSERT_EQ(stat(ruta.c_str(), &antes), 0);
    plat::RegistryFile registro;
    ASSERT_EQ(registro.Load(ruta), 0);
    registro.Set("K", "A", {plat::kRegString, "nuevo"});
    ASSERT_EQ(registro.Save(), 0);
    struct stat despues {};
    ASSERT_EQ(stat(ruta.c_str(), &despues), 0);
    // Writing over the old file in place would have kept its inode number.
    EXPECT_NE(antes.st_ino, despues.st_ino);  // a new file took the old one's name
    EXPECT_EQ(carpeta.Leer("registry"), "VARNHOLT-REGISTRY 1\n[K]\nA=s:nuevo\n");
    // Counts whatever is in the folder; a temporary left behind by Save would make it 2.
    int ficheros = 0;
    for ([[maybe_unused]] const auto& entrada : std::filesystem::directory_iterator(carpeta.Ruta())) {
        ++ficheros;
    }
    EXPECT_EQ(ficheros, 1);
}

TEST(RegistryFile, DamagedLinesAreSkipped) {
    plat::RegistryFile registro;
    // A comes before any key, B has two digits instead of eight, C and E have unknown types and D
    // has no =. F and G must still load after them, F as 0x2a = 42 despite its carriage return.
    registro.Parse("VARNHOLT-REGISTRY 1\r\nA=s:sin clave\n[K]\r\nB=d:12\nC=q:1\nD\nE=x:00\n"
                   "F=d:0000002a\r\nG=s:bien\n");
    EXPECT_EQ(registro.Find("K", "B"), nullptr);
    EXPECT_EQ(registro.Find("K", "C"), nullptr);
    EXPECT_EQ(registro.Find("K", "E"), nullptr);
    ASSERT_NE(registro.Find("K", "F"), nullptr);
    EXPECT_EQ(plat::DwordOf(*registro.Find("K", "F")), 42u);
    ASSERT_NE(registro.Find("K", "G"), nullptr);
    EXPECT_EQ(registro.Find("K", "G")->data, "bien");
    EXPECT_TRUE(registro.Remove("k", "g"));
    EXPECT_FALSE(registro.Remove("k", "g"));
}

// A walk down the subkey lists reaches every key by the names it lists, however many separators a
// file's key path repeats.
TEST(RegistryFile, RepeatedSeparatorsInAKeyPathNameNoEmptySubkey) {
    plat::RegistryFile registro;
    // Once the C++ escapes are read, the path has two separators before Varnholt and three before
    // Paths.
    registro.Parse("VARNHOLT-REGISTRY 1\n[Software\\Quendel\\\\Varnholt\\\\\\Paths]\nRaiz=s:/d\n");
    EXPECT_EQ(registro.Subkeys("Software\\Quendel"), (std::vector<std::string>{"Varnholt"}));
    EXPECT_EQ(registro.Subkeys("Software\\Quendel\\Varnholt"), (std::vector<std::string>{"Paths"}));
    ASSERT_NE(registro.Find("Software\\Quendel\\Varnholt\\Paths", "Raiz"), nullptr);
    // Set takes the same kind of path, here with a doubled separator and one at the end.
    ASSERT_TRUE(registro.Set("Software\\\\Otra\\", "A", plat::DwordValue(1)));
    EXPECT_EQ(registro.Subkeys("Software"), (std::vector<std::string>{"Otra", "Quendel"}));
}

TEST(RegistryFile, PathsFollowTheEnvironment) {
    setenv("VARNHOLT_SYSTEM_REGISTRY", "/tmp/sistema", 1);
    EXPECT_EQ(plat::SystemRegistryPath(), "/tmp/sistema");
    unsetenv("VARNHOLT_SYSTEM_REGISTRY");
    EXPECT_EQ(plat::SystemRegistryPath(), "/etc/xdg/varnholt/registry");
    const char* config = getenv("XDG_CONFIG_HOME");
    // The expected path is built from the variable itself, so it is compared only where that is
    // set.
    if (config) {
        EXPECT_EQ(plat::UserRegistryPath(), std::string(config) + "/varnholt/registry");
    }
}

}  // namespace
