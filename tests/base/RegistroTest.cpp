/*
 * Checks the settings registry: a user file that can be written and a machine-wide file used as a
 * fallback. CRegistro works on the one key opened with Abrir, while the free functions take a full
 * key and a flag that chooses user or machine-wide settings. The fixture points both locations
 * into a temporary folder through environment variables before opening the key, so the tests read
 * and write only their own files. Values returned by pointer must go back through LiberarValor.
 */
#include "base/Registro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"

namespace {

constexpr const char* kClave = "Software\\Quendel\\Varnholt";

// Each test has its own user settings and its own machine-wide file, which holds the data root.
class RegistroTest : public ::testing::Test {
protected:
    // Order matters: the old variables are saved before being overwritten, and both the new ones
    // and the machine-wide file are in place before Abrir runs.
    void SetUp() override {
        Guardar("XDG_CONFIG_HOME", configAnterior);
        Guardar("VARNHOLT_SYSTEM_REGISTRY", sistemaAnterior);
        setenv("XDG_CONFIG_HOME", carpeta.Dentro("config").c_str(), 1);
        setenv("VARNHOLT_SYSTEM_REGISTRY", carpeta.Dentro("sistema").c_str(), 1);
        carpeta.Escribir("sistema", "VARNHOLT-REGISTRY 1\n"
                                    "[Software\\Quendel\\Varnholt\\Paths]\n"
                                    "Raiz=s:/maquina/juego\n"
                                    "[Software\\Otro]\n"
                                    "Nombre=s:de la maquina\n");
        ASSERT_EQ(CRegistro::Abrir(kClave), 0);
    }
    // The registry is closed while the variables still point into the test's folder; only then do
    // they get their old values back.
    void TearDown() override {
        CRegistro::Cerrar();
        Restaurar("XDG_CONFIG_HOME", configAnterior);
        Restaurar("VARNHOLT_SYSTEM_REGISTRY", sistemaAnterior);
    }
    // Reads the user's file straight from disk, to check what was really stored and not what the
    // registry answers.
    std::string Usuario() const { return carpeta.Leer("config/varnholt/registry"); }

    // A variable that was not set is remembered as the single byte 1, which keeps it apart from
    // one that was set but empty. Restaurar then removes it instead of setting it.
    static void Guardar(const char* nombre, std::string& valor) {
        const char* actual = getenv(nombre);
        valor = actual ? actual : "\x01";
    }
    static void Restaurar(const char* nombre, const std::string& valor) {
        if (valor == "\x01") {
            unsetenv(nombre);
        } else {
            setenv(nombre, valor.c_str(), 1);
        }
    }

    prueba::CarpetaTemporal carpeta;
    std::string configAnterior, sistemaAnterior;
};

TEST_F(RegistroTest, TheDataRootFallsBackToTheMachineWideValue) {
    uint32_t tipo = 0;
    // A plain read looks only at the user's settings, where nothing has been written yet. The next
    // call finds the value because its last argument allows the fallback.
    EXPECT_EQ(CRegistro::LeerValor("Paths", "Raiz", &tipo), nullptr);
    char* raiz = static_cast<char*>(CRegistro::LeerValorConRespaldo("Paths", "Raiz", &tipo, true));
    ASSERT_NE(raiz, nullptr);
    EXPECT_STREQ(raiz, "/maquina/juego");
    EXPECT_EQ(tipo, REG_TIPO_TEXTO);
    // The returned value stays counted until it is released. Releasing null is accepted and leaves
    // the count at 0.
    EXPECT_EQ(CRegistro::DarValoresPendientes(), 1);
    CRegistro::LiberarValor(raiz);
    CRegistro::LiberarValor(nullptr);
    EXPECT_EQ(CRegistro::DarValoresPendientes(), 0);

    PonerCarpetaPrograma(carpeta.Ruta().c_str());
    ASSERT_EQ(IniciarSistemaFicheros("\\Data"), 0);
    // The suffix is appended to the root from the registry as it stands; the base directory below
    // is the same root without it.
    EXPECT_STREQ(DarRaizDatos(), "/maquina/juego\\Data");
    char base[kTamRuta];
    DarDirectorioBase(base);
    EXPECT_STREQ(base, "/maquina/juego");

    // The user's own value wins.
    ASSERT_EQ(CRegistro::EscribirTexto("Paths", "Raiz", "/usuario/juego"), 0);
    // The root is worked out when the file system starts, so it is started again to pick up the
    // new value.
    ASSERT_EQ(IniciarSistemaFicheros("\\Data"), 0);
    EXPECT_STREQ(DarRaizDatos(), "/usuario/juego\\Data");
    // The program folder and data root live outside the fixture, so they are reset here and not in
    // TearDown.
    CerrarArchivos();
    PonerCarpetaPrograma(nullptr);
    PonerRaizDatos("");
}

TEST_F(RegistroTest, ReadingATextCutsItToTheBuffer) {
    ASSERT_EQ(CRegistro::EscribirTexto("Config", "Perfil", "Guillermo"), 0);
    // Room for four characters and the terminator, so "Guillermo" is cut to "Guil".
    char corto[5] = "XXXX";
    EXPECT_STREQ(CRegistro::LeerTexto("Config", "Perfil", corto, sizeof corto), "Guil");
    // The buffer's own content acts as the default: it is left alone when the value is missing,
    // and also when the value exists but is not text.
    char defecto[16] = "Nadie";
    EXPECT_STREQ(CRegistro::LeerTexto("Config", "Falta", defecto, sizeof defecto), "Nadie");
    uint32_t numero = 7;
    ASSERT_EQ(CRegistro::EscribirValor("Config", "Numero", &numero, REG_TIPO_ENTERO, 4), 0);
    EXPECT_STREQ(CRegistro::LeerTexto("Config", "Numero", defecto, sizeof defecto), "Nadie");
    uint32_t tipo = 0;
    // Subkey and value names are matched without regard to case.
    void* valor = CRegistro::LeerValor("config", "NUMERO", &tipo);
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(tipo, REG_TIPO_ENTERO);
    EXPECT_EQ(*static_cast<uint32_t*>(valor), 7u);
    CRegistro::LiberarValor(valor);
}

TEST_F(RegistroTest, FreeHelpersBoundTheirBuffersAndDeleteOnEmptyText) {
    const std::string clave = std::string(kClave) + "\\Config";
    EscribirValorRegistro(clave.c_str(), "Perfil", "Guillermo", true);
    char buffer[6];
    LeerValorRegistro(clave.c_str(), "Perfil", buffer, sizeof buffer, "defecto", true);
    EXPECT_STREQ(buffer, "Guill");
    LeerValorRegistro(clave.c_str(), "Falta", buffer, sizeof buffer, "def", true);
    EXPECT_STREQ(buffer, "def");
    // The false flag reads the machine-wide settings. Of "de la maquina", five characters and the
    // terminator fit in the 6 bytes.
    LeerValorRegistro("Software\\Otro", "Nombre", buffer, sizeof buffer, "", false);
    EXPECT_STREQ(buffer, "de la");
    char intacto[4] = "abc";
    LeerValorRegistro(clave.c_str(), "Perfil", intacto, -1, "defecto largo", true);
    EXPECT_STREQ(intacto, "abc");  // no size, nothing written

    // Writing empty text deletes the value, so the next read falls back to its default, which is
    // cut to the buffer like any stored text.
    EscribirValorRegistro(clave.c_str(), "Perfil", "", true);
    LeerValorRegistro(clave.c_str(), "Perfil", buffer, sizeof buffer, "borrado", true);
    EXPECT_STREQ(buffer, "borra");
    EXPECT_EQ(Usuario().find("Perfil"), std::string::npos);
    // The machine-wide settings are never written.
    EscribirValorRegistro("Software\\Otro", "Nombre", "nuevo", false);
    EXPECT_NE(carpeta.Leer("sistema").find("de la maquina"), std::string::npos);

    struct Caso {
        int valor;
        bool hexadecimal;
    } casos[] = {{42, false}, {-42, false}, {0x7fff, true}, {-1, true}};
    for (const Caso& caso : casos) {
        EscribirValorRegistroEntero(clave.c_str(), "Entero", caso.valor, caso.hexadecimal);
        // The same flag is passed for writing and reading, and negative numbers must come back
        // unchanged in either notation.
        EXPECT_EQ(LeerValorRegistroEntero(clave.c_str(), "Entero", 0, caso.hexadecimal), caso.valor);
    }
    EXPECT_EQ(LeerValorRegistroEntero(clave.c_str(), "Falta", 0xabc, true), 0xabc);
    EXPECT_EQ(LeerValorRegistroEntero(clave.c_str(), "Falta", -3, false), -3);
}

TEST_F(RegistroTest, ValuesSurviveClosingAndTheFileIsReplacedWhole) {
    // The text contains a line break, an equals sign and brackets, which also mark entries and
    // sections in the file, plus a byte outside ASCII. All must come back unchanged after
    // reopening.
    ASSERT_EQ(CRegistro::EscribirTexto("Config", "Perfil", "l\xednea\nnueva=[x]"), 0);
    ASSERT_EQ(CRegistro::CrearSubclave("Vacia"), 0);
    CRegistro::Cerrar();
    EXPECT_EQ(CRegistro::LeerValor("Config", "Perfil", nullptr), nullptr);  // closed
    ASSERT_EQ(CRegistro::Abrir(kClave), 0);
    char texto[64] = "";
    EXPECT_STREQ(CRegistro::LeerTexto("Config", "Perfil", texto, sizeof texto),
                 "l\xednea\nnueva=[x]");
    // Counts what is in the settings folder: just the registry file may remain, with no temporary
    // file beside it.
    int ficheros = 0;
    for ([[maybe_unused]] const auto& entrada :
         std::filesystem::directory_iterator(carpeta.Dentro("config/varnholt"))) {
        ++ficheros;
    }
    EXPECT_EQ(ficheros, 1);
    // A refused Abrir does not keep the previous key: the registry ends up closed.
    EXPECT_EQ(CRegistro::Abrir(""), 1);
    EXPECT_FALSE(CRegistro::EstaAbierto());
}

TEST_F(RegistroTest, ExportWritesTheKeyAndItsSubkeysAsRegedit4) {
    uint32_t ventanas = 0x1f;
    ASSERT_EQ(CRegistro::EscribirValor("", "Ventanas", &ventanas, REG_TIPO_ENTERO, 4), 0);
    ASSERT_EQ(CRegistro::EscribirTexto("Paths", "Raiz", "C:\\Juegos\\\"V\""), 0);
    ASSERT_EQ(CRegistro::EscribirTexto("Config", "Perfil", "Ana"), 0);
    // Two levels below the open key. The export covers the key and its direct subkeys, so this
    // value must not appear.
    ASSERT_EQ(CRegistro::EscribirTexto("Config\\Hondo", "Oculto", "no"), 0);
    uint8_t binario[2] = {1, 2};
    // Stored with a type that is neither text nor integer, and left out of the export.
    ASSERT_EQ(CRegistro::EscribirValor("Config", "Binario", binario, 3, 2), 0);
    std::string destino = carpeta.Dentro("export.reg");
    ASSERT_TRUE(CRegistro::Exportar(destino.c_str()));
    // Config comes before Paths although Paths was written first. The integer is padded to eight
    // hex digits, and backslashes and quotes in text are escaped with a backslash.
    EXPECT_EQ(carpeta.Leer("export.reg"),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quendel\\Varnholt]\n"
              "\"Ventanas\"=dword:0000001f\n"
              "[HKEY_CURRENT_USER\\Software\\Quendel\\Varnholt\\Config]\n"
              "\"Perfil\"=\"Ana\"\n"
              "[HKEY_CURRENT_USER\\Software\\Quendel\\Varnholt\\Paths]\n"
              "\"Raiz\"=\"C:\\\\Juegos\\\\\\\"V\\\"\"\n");
    CRegistro::Cerrar();
    EXPECT_FALSE(CRegistro::Exportar(destino.c_str()));
}

}  // namespace
