/*
 * Checks the loader that reads a definitions file record by record and follows its *INCLUDE lines.
 * Most tests read fixtures with the data root pointing at their folder, then examine the returned
 * status, the registered units and the messages. The status reflects the last record rather than
 * the whole file, so a zero does not mean that every record was accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "base/SistemaFicheros.h"
#include "defs/DefUnidad.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/LecturaDefiniciones.h"

namespace {

// Reads the fixtures with their folder as the data root, as the game reads its Def folder.
class DespachadorTest : public DefinicionesTest {
protected:
    void SetUp() override {
        DefinicionesTest::SetUp();
        const char* raiz = DarRaizDatos();
        // Kept as a string so it outlives the change of root; a null root is remembered as empty.
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(CarpetaFixtures().c_str());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, the root before the base fixture.
        PonerRaizDatos(raizAnterior.c_str());
        DefinicionesTest::TearDown();
    }

    std::string raizAnterior;
};

TEST_F(DespachadorTest, RegistroFallidoEnMedioNoCuenta) {
    // SEGUNDA fails, but the good record after it sets the status back to 0; just the message
    // tells of the loss.
    EXPECT_EQ(CargarFicheroDefiniciones("SegundoFalla.dat"), 0);
    EXPECT_NE(BuscarDefUnidad("PRIMERA"), nullptr);
    EXPECT_EQ(BuscarDefUnidad("SEGUNDA"), nullptr);
    EXPECT_NE(BuscarDefUnidad("TERCERA"), nullptr);
    EXPECT_TRUE(HayMensaje("Tipo de unidad SEGUNDA sin base definida"));
}

TEST_F(DespachadorTest, UltimoRegistroFallidoDaSuFallo) {
    EXPECT_EQ(CargarFicheroDefiniciones("UltimoFalla.dat"), 1);
    EXPECT_NE(BuscarDefUnidad("PRIMERA"), nullptr);
    EXPECT_EQ(DarListaDefUnidades()->DarNumElementos(), 1);
}

TEST_F(DespachadorTest, IncludeSinNombreFallaYSigue) {
    // The failed include gives the status, yet the unit in the same file is still registered.
    EXPECT_EQ(CargarFicheroDefiniciones("IncludeSinNombre.dat"), 1);
    EXPECT_NE(BuscarDefUnidad("PRIMERA"), nullptr);
}

TEST_F(DespachadorTest, IncludeLeeBajoLaRaizYSaltaLoQueNoLee) {
    EXPECT_EQ(CargarFicheroDefiniciones("Incluye.dat"), 0);
    ASSERT_EQ(DarListaDefUnidades()->DarNumElementos(), 2);
    // The included file is read at the point of its *INCLUDE line, so its unit is registered ahead
    // of SEGUNDA.
    EXPECT_STREQ(DarListaDefUnidades()->DarCabeza()->elemento->tipo, "INCLUIDA");
    EXPECT_NE(BuscarDefUnidad("SEGUNDA"), nullptr);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(DespachadorTest, FicheroQueSeIncluyeASiMismoTerminaConError) {
    EXPECT_NE(CargarFicheroDefiniciones("SeIncluye.dat"), 0);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_NE(mensajes[0].find("SeIncluye.dat"), std::string::npos);
    EXPECT_NE(mensajes[0].find("*INCLUDE"), std::string::npos);
    // The guard is released: the next file reads normally.
    EXPECT_EQ(CargarFicheroDefiniciones("Incluye.dat"), 0);
}

// Files may nest as deep as the limit; one more level is refused with one warning.
TEST_F(DespachadorTest, IncludeAnidadoHastaElLimite) {
    // Includes are resolved under the root, and the chain is written in the test's own folder.
    PonerRaizDatos(carpeta.c_str());
    // Writes N0 to N(niveles - 1), each including the next, with the unit in the last. With 3, N0
    // includes N1 and N1 includes N2, which defines HONDA.
    const auto cadena = [&](int niveles) {
        for (int i = 0; i < niveles; i++) {
            const std::string siguiente = i + 1 < niveles
                                              ? "*INCLUDE \"N" + std::to_string(i + 1) + ".dat\"\n"
                                              : "*UNIDAD { *TIPO HONDA *BASE ARQUERO }\n";
            Escribir("N" + std::to_string(i) + ".dat", "{\n" + siguiente + "}\n");
        }
        return CargarFicheroDefiniciones("N0.dat");
    };
    EXPECT_EQ(cadena(kMaxProfundidadInclude), 0);
    EXPECT_NE(BuscarDefUnidad("HONDA"), nullptr);
    EXPECT_TRUE(mensajes.empty());
    // Without this the HONDA of the first chain would still be registered and hide the refusal of
    // the second.
    ReiniciarDefiniciones();
    EXPECT_NE(cadena(kMaxProfundidadInclude + 1), 0);
    EXPECT_EQ(BuscarDefUnidad("HONDA"), nullptr);
    ASSERT_EQ(mensajes.size(), 1u);
    // Files count from N0, so the first one past the limit carries the limit as its number.
    EXPECT_NE(mensajes[0].find("N" + std::to_string(kMaxProfundidadInclude) + ".dat"),
              std::string::npos);
}

TEST_F(DespachadorTest, IncludeDeRutaAbsolutaSeRechaza) {
    const std::string incluido = CarpetaFixtures() + "/Sub/Incluido.dat";
    const std::string fichero =
        Escribir("Absoluto.dat", "{\n*INCLUDE \"" + incluido + "\"\n}\n");
    // The refusal counts as a failed record, and the message must quote the offending path.
    EXPECT_EQ(CargarFicheroDefiniciones(fichero.c_str()), 1);
    EXPECT_EQ(BuscarDefUnidad("INCLUIDA"), nullptr);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_NE(mensajes[0].find(incluido), std::string::npos);
}

TEST_F(DespachadorTest, FicheroInexistenteDaElFalloDeAbrir) {
    EXPECT_NE(CargarFicheroDefiniciones("NoExiste.dat"), 0);
    // A file that cannot be opened is reported by the status alone, so the caller has to check it.
    EXPECT_TRUE(mensajes.empty());
}

// A file that defines nothing is no definitions file: its loader learns it.
TEST_F(DespachadorTest, FicheroSinRegistrosFalla) {
    EXPECT_EQ(CargarFicheroDefiniciones(Escribir("Vacio.dat", "// nada\n{\n}\n").c_str()), 1);
}

}  // namespace
