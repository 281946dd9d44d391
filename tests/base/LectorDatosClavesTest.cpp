// Keyword matching without regard to case, as the mission file asks of its reader: the option
// reaches the sub-block readers of the file and ends with the file.
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"

namespace {

// BLOQUE is 2 and DENTRO 3; the expected texts below show these numbers.
enum : int32_t { UNO = 1, BLOQUE, DENTRO };

const TPalabraClave kClaves[] = {{UNO, "*UNO"}, {BLOQUE, "*BLOQUE"}};
const TPalabraClave kClavesBloque[] = {{DENTRO, "*DENTRO"}};

class LectorDatosClavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing the file.
        ruta = ::testing::TempDir() + "claves_" + std::to_string(getpid()) + ".dat";
        // Mixes the cases on purpose: the first *uno and *Bloque differ from the table, while the
        // last *UNO matches it exactly.
        const std::string texto = "{\r\n*uno 1\r\n*Bloque { *dentro 2 *DENTRO 3 }\r\n*UNO 4\r\n}\r\n";
        FILE* f = std::fopen(ruta.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(ruta.c_str()); }

    // "id:value" of every keyword of the file, the block's inner keywords in brackets.
    std::string Transcribir(CLectorDatos& lector) {
        lector.RegistrarPalabrasClave(kClaves, int(std::size(kClaves)));
        std::string salida;
        int32_t id;
        while (lector.SiguientePalabraClave(&id)) {
            if (id == BLOQUE) {
                // The block is read to its end and closed before the outer loop asks for its next
                // keyword, as both readers work on the same file.
                salida += "[" + TranscribirBloque(lector) + "]";
                continue;
            }
            // A keyword with no plain value after it, such as an unmatched *Bloque, gives the
            // default 0.
            int valor = 0;
            lector.LeerEntero(&valor, 0);
            salida += std::to_string(id) + ":" + std::to_string(valor) + " ";
        }
        return salida;
    }
    std::string TranscribirBloque(CLectorDatos& padre) {
        CLectorDatos bloque;
        EXPECT_EQ(bloque.AbrirBloque(&padre), 0);
        // The block reader gets a table of its own; only the case option is expected to come from
        // the parent.
        bloque.RegistrarPalabrasClave(kClavesBloque, int(std::size(kClavesBloque)));
        std::string salida;
        int32_t id;
        while (bloque.SiguientePalabraClave(&id)) {
            int valor = 0;
            bloque.LeerEntero(&valor, 0);
            salida += std::to_string(id) + ":" + std::to_string(valor) + " ";
        }
        bloque.Cerrar(true);
        return salida;
    }

    std::string ruta;
};

TEST_F(LectorDatosClavesTest, KeywordsMatchTheirCaseUnlessTheFileAsksOtherwise) {
    CLectorDatos exacto;
    ASSERT_EQ(exacto.Abrir(ruta.c_str(), false), 0);
    // *uno and *Bloque are unknown, id 65535. The second has a block instead of a value, hence 0,
    // and its inner keywords never show up. Only *UNO 4 matches, as 1:4.
    EXPECT_EQ(Transcribir(exacto), "65535:1 65535:0 1:4 ");

    CLectorDatos libre;
    ASSERT_EQ(libre.Abrir(ruta.c_str(), false), 0);
    libre.PonerClavesSinMayusculas(true);
    // Now *uno gives 1:1, and *Bloque opens a sub-reader where both *dentro 2 and *DENTRO 3 match
    // id 3, although the option was set on the parent alone.
    EXPECT_EQ(Transcribir(libre), "1:1 [3:2 3:3 ]1:4 ");
}

TEST_F(LectorDatosClavesTest, TheOptionEndsWithTheFile) {
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
    lector.PonerClavesSinMayusculas(true);
    // The same reader object is used again, so an option that outlived Cerrar would change the
    // transcription below.
    lector.Cerrar(false);
    ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
    EXPECT_EQ(Transcribir(lector), "65535:1 65535:0 1:4 ");
}

}  // namespace
