/*
 * Checks the block-structured text that CEscritorDatos produces, byte for byte in most tests and
 * by reading it back through CLectorDatos in the last ones. The fixture gives each test one
 * temporary path; Escrito opens a writer on it, runs the test's callback, closes the writer and
 * only then reads the file, so what Cerrar adds is part of the result. Registro builds the
 * expected text around a single record. The tests of failed opens, refused writes and handed-over
 * file objects drive the writer directly, because there the return codes matter more than the
 * bytes.
 */
#include "base/EscritorDatos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/Fichero.h"
#include "base/LectorDatos.h"

namespace {

class EscritorDatosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps apart test processes that run at the same time. Tests within one
        // process share the name, which works because they run one after another and TearDown
        // removes the file between them.
        ruta = ::testing::TempDir() + "escritor_" + std::to_string(getpid()) + ".dat";
    }
    // The result is ignored on purpose: some tests leave no file at this path, and a failed remove
    // is then normal.
    void TearDown() override { std::remove(ruta.c_str()); }

    // What the writer leaves in the file after escribir and Cerrar.
    std::string Escrito(const std::function<void(CEscritorDatos&)>& escribir) {
        CEscritorDatos escritor;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_EQ(escritor.Abrir(ruta.c_str()), 0);
        escribir(escritor);
        // Must come before the read: Cerrar writes the closing brace of every block still open,
        // the outer one included.
        EXPECT_EQ(escritor.Cerrar(), 0);
        // Binary mode keeps the \r\n pairs as they are on disk, on platforms that would otherwise
        // translate them.
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream contenido;
        contenido << f.rdbuf();
        return contenido.str();
    }

    // The file holding one record "*K" of the outer block with the given values.
    static std::string Registro(const std::string& valores) {
        // The values bring their own leading space, so " 3" gives the line "*K 3" after one tab.
        return "{\r\n\t*K" + valores + "\r\n}\r\n";
    }

    std::string ruta;
};

TEST_F(EscritorDatosTest, OpenAndCloseWriteTheEmptyOuterBlock) {
    EXPECT_EQ(Escrito([](CEscritorDatos&) {}), "{\r\n}\r\n");
}

TEST_F(EscritorDatosTest, ValueForms) {
    // Keys are passed as "K" in all cases but one, which passes "*K", and all expect "*K": the
    // star is added only where it is missing. With 0 decimals a float is not rounded to a whole
    // number, so 1.5 stays 1.5, though 0.00004 still becomes 0. EscribirHex changes from decimal
    // to hexadecimal between 65535 and 65536, and wide text is written as its length followed by
    // the code units.
    const struct {
        std::function<void(CEscritorDatos&)> escribir;
        const char* valores;
    } casos[] = {
        // 12.5 + 0.49 truncates to 12.
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 0.125f, 2); }, " 0.12"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", -0.125f, 2); }, " -0.12"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 0.00004f, 0); }, " 0"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", -0.001f, 2); }, " 0"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 2.999f, 2); }, " 3"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 1.5f, 0); }, " 1.5"},
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 1234567.0f, 0); }, " 1.23457e+06"},
        // Too large to scale into 32 bits: written as it is.
        {[](CEscritorDatos& e) { e.EscribirFloat("K", 1e10f, 2); }, " 1e+10"},
        {[](CEscritorDatos& e) { e.EscribirHex("K", 65535); }, " 65535"},
        {[](CEscritorDatos& e) { e.EscribirHex("K", 65536); }, " 0x10000"},
        {[](CEscritorDatos& e) { e.EscribirHex("K", -1); }, " 0xffffffff"},
        {[](CEscritorDatos& e) { e.EscribirEntero("*K", INT_MIN); }, " -2147483648"},
        {[](CEscritorDatos& e) { e.EscribirBool("K", true); }, " 1"},
        {[](CEscritorDatos& e) { e.EscribirTexto("K", "dos palabras"); }, " \"dos palabras\""},
        {[](CEscritorDatos& e) { e.EscribirTextoAncho("K", u"Hi!"); }, "  3 72 105 33"},
        {[](CEscritorDatos& e) {
             // Each component is rounded as a single float is: 1.006 scales to 100.6, plus 0.49
             // truncates to 101, giving 1.01, while 0.00001 falls to 0.
             const float v[3] = {1.006f, -2.0f, 0.00001f};
             e.EscribirVector3("K", v, 2);
         },
         " 1.01 -2 0"},
    };
    for (const auto& caso : casos) {
        // All cases write to the same path and the whole content is compared, so opening must also
        // discard what the previous case left.
        EXPECT_EQ(Escrito(caso.escribir), Registro(caso.valores));
    }
}

TEST_F(EscritorDatosTest, EmptyTextsWriteNoRecord) {
    // The key is left out together with the value, so a reader meets no record at all rather than
    // a keyword with nothing after it.
    EXPECT_EQ(Escrito([](CEscritorDatos& e) {
                  e.EscribirTexto("K", "");
                  e.EscribirTexto("K", nullptr);
                  e.EscribirTextoAncho("K", u"");
              }),
              "{\r\n}\r\n");
}

TEST_F(EscritorDatosTest, SubBlocksAreIndentedOneTabMore) {
    // The callback closes neither block; Cerrar does it, innermost first. A null name leaves the
    // key alone on its line, and the empty block still gets both braces.
    EXPECT_EQ(Escrito([](CEscritorDatos& e) {
                  e.AbrirBloque("EQUIPO", "Rojo");
                  e.EscribirEntero("COLOR", 3);
                  e.AbrirBloque("*VACIO", nullptr);
              }),
              "{\r\n\t*EQUIPO \"Rojo\"\r\n\t{\r\n\t\t*COLOR 3\r\n\t\t*VACIO\r\n\t\t{"
              "\r\n\t\t}\r\n\t}\r\n}\r\n");
}

TEST_F(EscritorDatosTest, OpeningFailsWithoutAFile) {
    CEscritorDatos escritor;
    // The directories in the path do not exist, so the file cannot be created.
    EXPECT_EQ(escritor.Abrir((::testing::TempDir() + "no/existe/x.dat").c_str()), 1);
    EXPECT_FALSE(escritor.EstaAbierto());
    EXPECT_EQ(escritor.AbrirSobreFichero(nullptr), 1);
    // After two failed opens the writer has no file: the write must do nothing, and closing has
    // nothing to report, hence 0.
    escritor.EscribirEntero("K", 1);
    EXPECT_EQ(escritor.Cerrar(), 0);
}

// A write the disk refuses is reported when the file is closed, never taken for a saved file.
TEST_F(EscritorDatosTest, AWriteThatFallsShortIsReportedOnClose) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    CEscritorDatos escritor;
    // The device opens like a file and refuses only the data, so the open still succeeds and the
    // failure can show up later.
    ASSERT_EQ(escritor.Abrir("/dev/full"), 0);
    escritor.EscribirEntero("K", 1);
    EXPECT_EQ(escritor.Cerrar(), 1);
    // The failure is reported once; the second call finds nothing open and returns 0.
    EXPECT_EQ(escritor.Cerrar(), 0);
}

// A file object handed over stays open for its owner after Cerrar.
TEST_F(EscritorDatosTest, HandedFileStaysTheCallers) {
    CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
    ASSERT_NE(fichero, nullptr);
    CEscritorDatos escritor;
    ASSERT_EQ(escritor.AbrirSobreFichero(fichero), 0);
    EXPECT_EQ(escritor.Cerrar(), 0);
    EXPECT_TRUE(fichero->EstaAbierto());
    // The writer did not take the file over, so closing it remains the test's task.
    CerrarFichero(fichero);
}

TEST_F(EscritorDatosTest, WhatIsWrittenReadsBackEqual) {
    // DENTRO is missing from the outer table on purpose: only the inner reader registers it.
    enum : int32_t { ENTERO = 1, HEX, BOOL, FLOAT, TEXTO, ANCHO, V3, V2, BLOQUE, DENTRO };
    // These values have exact binary forms and at most two decimals, so the text gives back the
    // same floats and they can be compared with EXPECT_EQ.
    const float v3[3] = {1.25f, -300.5f, 0.0f};
    const float v2[2] = {-0.75f, 65536.0f};
    Escrito([&](CEscritorDatos& e) {
        e.EscribirEntero("ENTERO", -123456);
        e.EscribirHex("HEX", int(0xDEADBEEF));
        e.EscribirBool("BOOL", true);
        // 3.14159 scales to 3141.59, plus 0.49 truncates to 3142, so the reader is expected to
        // give 3.142 and not the original value.
        e.EscribirFloat("FLOAT", 3.14159f, 3);
        // The spaces and the slashes must come back as part of the quoted text.
        e.EscribirTexto("TEXTO", "Marco Aurelio // 1");
        e.EscribirTextoAncho("ANCHO", u"Espa\u00f1a \u20ac");
        e.EscribirVector3("V3", v3, 2);
        e.EscribirVector2("V2", v2, 2);
        e.AbrirBloque("BLOQUE", "nombre");
        e.EscribirHex("DENTRO", 0x1F);
    });
    const TPalabraClave claves[] = {{ENTERO, "*ENTERO"}, {HEX, "*HEX"},       {BOOL, "*BOOL"},
                                    {FLOAT, "*FLOAT"},   {TEXTO, "*TEXTO"},   {ANCHO, "*ANCHO"},
                                    {V3, "*V3"},         {V2, "*V2"},         {BLOQUE, "*BLOQUE"}};
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(ruta.c_str(), true), 0);
    ASSERT_TRUE(lector.RegistrarPalabrasClave(claves, int(std::size(claves))));
    int32_t id;
    int leidos = 0;
    while (lector.SiguientePalabraClave(&id)) {
        leidos++;
        // Declared inside the loop so that a value read for one record cannot satisfy the check of
        // another.
        int entero = 0;
        bool si = false;
        float real = 0.0f, v[3] = {};
        char texto[64] = {};
        char16_t ancho[16] = {};
        switch (id) {
        case ENTERO: lector.LeerEntero(&entero, 0); EXPECT_EQ(entero, -123456); break;
        case HEX: lector.LeerHex(&entero, 0); EXPECT_EQ(entero, int(0xDEADBEEF)); break;
        case BOOL: lector.LeerEnteroBool(&si, false); EXPECT_TRUE(si); break;
        case FLOAT: lector.LeerFloat(&real, 0.0f); EXPECT_EQ(real, 3.142f); break;
        case TEXTO:
            lector.LeerToken(texto, sizeof texto, false);
            EXPECT_STREQ(texto, "Marco Aurelio // 1");
            break;
        case ANCHO:
            lector.LeerTextoAncho(ancho, 16);
            EXPECT_EQ(std::u16string(ancho), u"Espa\u00f1a \u20ac");
            break;
        case V3:
            lector.LeerVector3(v);
            EXPECT_EQ(v[0], v3[0]);
            EXPECT_EQ(v[1], v3[1]);
            EXPECT_EQ(v[2], v3[2]);
            break;
        case V2:
            lector.LeerVector2(v);
            EXPECT_EQ(v[0], v2[0]);
            EXPECT_EQ(v[1], v2[1]);
            break;
        case BLOQUE: {
            // The name stands before the opening brace, so the outer reader takes it before the
            // inner reader starts on the block.
            lector.LeerToken(texto, sizeof texto, false);
            EXPECT_STREQ(texto, "nombre");
            CLectorDatos bloque;
            ASSERT_EQ(bloque.AbrirBloque(&lector), 0);
            bloque.RegistrarPalabraClave("DENTRO", DENTRO);
            ASSERT_TRUE(bloque.SiguientePalabraClave(&id));
            EXPECT_EQ(id, DENTRO);
            bloque.LeerHex(&entero, 0);
            EXPECT_EQ(entero, 0x1F);
            // The inner reader stops at the end of its own block, after the one record in it.
            EXPECT_FALSE(bloque.SiguientePalabraClave(&id));
            bloque.Cerrar(true);
            break;
        }
        default: ADD_FAILURE() << "unexpected keyword " << lector.DarToken();
        }
    }
    // Without this count a record that the reader skipped would go unnoticed, since its case would
    // simply not run.
    EXPECT_EQ(leidos, 9);
}

}  // namespace

// The format has no escape for a double quote: it is written as a single quote, so the text
// keeps its place and the records after it read back whole.
TEST_F(EscritorDatosTest, DoubleQuotesInATextDoNotCutTheRecordsAfterIt) {
    enum : int32_t { TEXTO = 1, DESPUES };
    Escrito([](CEscritorDatos& e) {
        e.EscribirTexto("TEXTO", "El \"Grande\"");
        e.EscribirEntero("DESPUES", 7);
    });
    const TPalabraClave claves[] = {{TEXTO, "*TEXTO"}, {DESPUES, "*DESPUES"}};
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(ruta.c_str(), true), 0);
    ASSERT_TRUE(lector.RegistrarPalabrasClave(claves, int(std::size(claves))));
    int32_t id;
    // The keywords are asked for one by one, not in a loop, because DESPUES has to be the very
    // next record after the text.
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    ASSERT_EQ(id, TEXTO);
    char texto[32] = {};
    lector.LeerToken(texto, sizeof texto, false);
    EXPECT_STREQ(texto, "El 'Grande'");
    ASSERT_TRUE(lector.SiguientePalabraClave(&id));
    ASSERT_EQ(id, DESPUES);
    int entero = 0;
    lector.LeerEntero(&entero, 0);
    EXPECT_EQ(entero, 7);
}
