// The attitude of a computer player: defaults, the two files by difficulty, script changes and
// its save record.
#include "ai/strategies/ActitudIA.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ai/RaizDatosIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "script/ValorScript.h"

namespace {

using TGrupos = std::vector<std::pair<std::string, int32_t>>;

// Flattens the linked list into name and percentage pairs in list order, so that comparing two
// results checks the order of the groups as well.
TGrupos Grupos(const TActitudIA& actitud) {
    TGrupos grupos;
    for (const auto* nodo = actitud.gruposEntrenar.DarCabeza(); nodo; nodo = nodo->siguiente) {
        grupos.emplace_back(nodo->elemento->nombre, nodo->elemento->porcentaje);
    }
    return grupos;
}

const TGrupos kGruposPorDefecto = {{"PESADAS", 60}, {"DISTANCIA", 40}};

// One attitude serves all the loads of a test, so a test that calls Cargar several times also
// checks that nothing from the previous load remains.
class ActitudIATest : public RaizDatosIAPrueba {
protected:
    // The common file, and the strategy's own when given.
    void Cargar(const std::string& comun, const std::string& propio, int32_t dificultad) {
        Escribir("Def/ActitudIA.dat", comun);
        // An empty propio means no own file: nothing is written and a null path is passed, so an
        // own file from an earlier call is not read either.
        if (!propio.empty()) {
            Escribir("Misiones/Actitud.dat", propio);
        }
        // The own file is written with a forward slash but named to the loader with a backslash,
        // and both must lead to the same file.
        EXPECT_EQ(CargarActitudIA(&actitud, propio.empty() ? nullptr : "Misiones\\Actitud.dat",
                                  dificultad),
                  0);
    }

    TActitudIA actitud;
};

TEST_F(ActitudIATest, WithoutFilesEveryParameterTakesItsDefault) {
    // The strategy's file is named but does not exist. That is no error: the result is 0 and, as
    // checked below, no message box appears.
    ASSERT_EQ(CargarActitudIA(&actitud, "Misiones\\NoEsta.dat", 1), 0);
    EXPECT_TRUE(actitud.cargada);
    EXPECT_STREQ(actitud.nombre, "Default");
    EXPECT_EQ(Grupos(actitud), kGruposPorDefecto);
    EXPECT_EQ(actitud.potMinDefensaPueblo, 20000);
    EXPECT_EQ(actitud.potDeseadaAtaquePueblo, 70000);
    EXPECT_EQ(actitud.potMinimaAtaquePueblo, 30000);
    EXPECT_EQ(actitud.explorarFactorDistancia, -1.0f);
    EXPECT_EQ(actitud.decayPotenciaTropas, 0.6f);
    EXPECT_EQ(actitud.evalVentajaEnCurso, 1.3f);
    EXPECT_EQ(actitud.minimasUnidadesConstruyendo, 18);
    EXPECT_EQ(actitud.segsHastaConstruirTorres, 0);
    EXPECT_FALSE(actitud.apoyoPrioritario);
    EXPECT_FALSE(actitud.defensaPuebloStand);
    EXPECT_FALSE(actitud.moverAPuebloOfensivo);
    EXPECT_TRUE(escritorio.cajas.empty());
    actitud.End();
    EXPECT_FALSE(actitud.cargada);
}

TEST_F(ActitudIATest, ADifficultyBlockIsReadOnlyAtItsDifficultyInEitherFile) {
    // The advantage of 1.4 stands outside the block and applies at any difficulty, while the power
    // and the name inside it apply only at difficulty 2.
    const std::string bloque = "{\n*VENTAJA_MINIMA_ATAQUE 1.4\n*DIFICULTAD 2\n{\n"
                               "\t*POT_MIN_LANZAR_ATAQUE 500\n\t*NOMBRE \"Dificil\"\n}\n}\n";
    struct TCaso {
        const char* nombre;
        bool enPropio;
        int32_t dificultad;
        // 500 if the block is read and 10000, the default, if it is skipped.
        int32_t potencia;
    };
    const TCaso casos[] = {
        {"common file, difficulty 1", false, 1, 10000},
        {"common file, difficulty 2", false, 2, 500},
        {"common file, difficulty 3", false, 3, 10000},
        {"own file, difficulty 2", true, 2, 500},
        {"own file, difficulty 3", true, 3, 10000},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The block goes into one of the two files. In the own-file cases the common one is just
        // an empty pair of braces.
        Cargar(caso.enPropio ? "{\n}\n" : bloque, caso.enPropio ? bloque : "", caso.dificultad);
        EXPECT_EQ(actitud.potMinLanzarAtaque, caso.potencia);
        // The name is set in the same block as the power, so an expected power of 500 implies the
        // name "Dificil".
        EXPECT_STREQ(actitud.nombre, caso.potencia == 500 ? "Dificil" : "Default");
        EXPECT_EQ(actitud.ventajaMinimaAtaque, 1.4f);
    }
    // A block for another difficulty is skipped quietly, without its contents being reported as
    // unknown.
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(ActitudIATest, TheFirstGroupOfAPassReplacesTheGroupsKnownSoFar) {
    struct TCaso {
        const char* nombre;
        const char* comun;
        const char* propio;
        int32_t dificultad;
        TGrupos esperados;
    };
    // In the third case LIGERAS 10 is read first; ARQUERO, the first group of the block, clears
    // it, and JINETES is then added after ARQUERO. With no number, ARQUERO gets 0. In the second
    // case the own file names no group, so nothing is cleared.
    const TCaso casos[] = {
        {"own file with one group", "{\n}\n", "{\n*GRUPO_TROPAS_ENTRENAR ARQUERO 30\n}\n", 1,
         {{"ARQUERO", 30}}},
        {"own file without groups keeps the common ones",
         "{\n*GRUPO_TROPAS_ENTRENAR LIGERAS 10\n*GRUPO_TROPAS_ENTRENAR PESADAS 90\n}\n",
         "{\n*POT_MIN_LANZAR_ATAQUE 1\n}\n", 1, {{"LIGERAS", 10}, {"PESADAS", 90}}},
        {"a difficulty block's groups replace its file's",
         "{\n*GRUPO_TROPAS_ENTRENAR LIGERAS 10\n*DIFICULTAD 2 {\n"
         "*GRUPO_TROPAS_ENTRENAR ARQUERO\n*GRUPO_TROPAS_ENTRENAR JINETES 5\n}\n}\n",
         "", 2, {{"ARQUERO", 0}, {"JINETES", 5}}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Cargar(caso.comun, caso.propio, caso.dificultad);
        EXPECT_EQ(Grupos(actitud), caso.esperados);
    }
}

TEST_F(ActitudIATest, ValuesReadAsTheirTypeAndAMissingValueTakesTheDefault) {
    // The own file is read after the common one and wins: the stand flag goes from 1 to 0.
    Cargar("{\n*APOYO_PRIORITARIO 1\n*DEFENSA_PUEBLO_STAND 1\n*POT_MIN_LANZAR_ATAQUE 500\n"
           "*VIAB_PUEBLO_RETIRARSE 0.35\n}\n",
           "{\n*DEFENSA_PUEBLO_STAND 0\n*POT_MIN_LANZAR_ATAQUE\n*VENTAJA_IR_GANANDO\n}\n", 1);
    EXPECT_TRUE(actitud.apoyoPrioritario);
    EXPECT_FALSE(actitud.defensaPuebloStand);
    // The common file gave 500, but the keyword without a value in the own file brings back the
    // default rather than keeping it.
    EXPECT_EQ(actitud.potMinLanzarAtaque, 10000);
    EXPECT_EQ(actitud.ventajaIrGanando, 1.2f);
    // Only the common file names this one, so its value stays.
    EXPECT_EQ(actitud.viabPuebloRetirarse, 0.35f);
}

TEST_F(ActitudIATest, UnknownKeywordsAreReportedWithTheFileName) {
    // The answer to the message box has to be in place before the load that raises it.
    escritorio.respuesta = TRespuestaCaja::Si;
    Cargar("{\n*NO_EXISTE 3\n*POT_MIN_LANZAR_ATAQUE 7\n}\n", "", 1);
    // The reading goes on past *NO_EXISTE and its 3, so the parameter after it is still stored.
    EXPECT_EQ(actitud.potMinLanzarAtaque, 7);
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_NE(escritorio.cajas[0].texto.find("*NO_EXISTE"), std::string::npos);
}

TEST_F(ActitudIATest, LongNamesAreCutToTheirFields) {
    // 300 characters, more than the name fields hold.
    const std::string largo(300, 'g');
    Cargar("{\n*NOMBRE " + largo + "\n*GRUPO_TROPAS_ENTRENAR " + largo + " 12\n}\n", "", 1);
    // Cut to what a saved game can store, so the attitude still saves.
    EXPECT_EQ(std::strlen(actitud.nombre), size_t(kLongitudMaximaTexto));
    // Asserted because the next check reads the head of the list, which would be null if the list
    // were empty.
    ASSERT_EQ(actitud.gruposEntrenar.DarNumElementos(), 1);
    EXPECT_EQ(std::strlen(actitud.gruposEntrenar.DarCabeza()->elemento->nombre),
              size_t(kLongitudMaximaTexto));
}

TEST_F(ActitudIATest, ScriptsSetParametersByNameAsTheirType) {
    PonerValoresPorDefecto(&actitud);
    // Zero-filled, so the empty text expected at the end shows that no successful call wrote a
    // message.
    char error[128] = {};
    CValorScript valor;
    // Whole parameters drop the fraction towards zero: 2.9 gives 2 where rounding would give 3,
    // and -2.9 below gives -2 where rounding down would give -3.
    valor.PonerFloat(2.9f);
    ASSERT_EQ(SetParamActitud(&actitud, "MAX_TROPAS_EXPLORANDO", valor, error, sizeof error), 0);
    EXPECT_EQ(actitud.maxTropasExplorando, 2);
    valor.PonerFloat(-2.9f);
    ASSERT_EQ(SetParamActitud(&actitud, "POT_MIN_LANZAR_ATAQUE", valor, error, sizeof error), 0);
    EXPECT_EQ(actitud.potMinLanzarAtaque, -2);
    valor.PonerFloat(0.35f);
    ASSERT_EQ(SetParamActitud(&actitud, "VIAB_PUEBLO_RETIRARSE", valor, error, sizeof error), 0);
    EXPECT_EQ(actitud.viabPuebloRetirarse, 0.35f);
    valor.PonerBool(true);
    ASSERT_EQ(SetParamActitud(&actitud, "APOYO_PRIORITARIO", valor, error, sizeof error), 0);
    EXPECT_TRUE(actitud.apoyoPrioritario);
    EXPECT_STREQ(error, "");
}

// Takes an attitude through a real file in both directions. Serialize serves for saving and
// loading alike, and the archive it is given decides which.
class ActitudIAGuardadaTest : public ActitudIATest {
protected:
    prueba::TBytesArchivo Guardar(TActitudIA* origen) {
        const std::string ruta = prueba::RutaTemporal("actitud", "guardada");
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return origen->Serialize(a, nullptr); }),
                  0);
        return prueba::Leer(ruta);
    }
    // This overload hides the three-argument Cargar of the base fixture, which has to be called by
    // its qualified name. The result is returned unchecked, since a cut record is expected to
    // fail.
    int Cargar(TActitudIA* destino, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("actitud", "leida");
        prueba::Escribir(ruta, bytes);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return destino->Serialize(a, nullptr); });
    }
};

TEST_F(ActitudIAGuardadaTest, AnUnknownScriptNameChangesNothing) {
    PonerValoresPorDefecto(&actitud);
    // Comparing saved bytes covers all the stored parameters at once, without listing them.
    const prueba::TBytesArchivo antes = Guardar(&actitud);
    // NOMBRE, GRUPO_TROPAS_ENTRENAR and DIFICULTAD are keywords of the files but not parameters
    // for scripts. The asterisk and the lower case show that a name must match exactly.
    for (const char* nombre : {"NOMBRE", "Foo", "*MAX_TROPAS_EXPLORANDO", "max_tropas_explorando",
                               "GRUPO_TROPAS_ENTRENAR", "DIFICULTAD"}) {
        SCOPED_TRACE(nombre);
        CValorScript valor;
        valor.PonerFloat(9.0f);
        char error[128] = {};
        EXPECT_EQ(SetParamActitud(&actitud, nombre, valor, error, sizeof error), 1);
        EXPECT_EQ(std::string(error), std::string("La variable ") + nombre + " no existe");
    }
    EXPECT_EQ(Guardar(&actitud), antes);
}

TEST_F(ActitudIAGuardadaTest, TheRecordHoldsTheParametersInTheirStoredOrder) {
    PonerValoresPorDefecto(&actitud);
    // Each value differs from the others, so two fields stored in swapped order would show.
    actitud.potMinimaAtaquePueblo = 11;
    actitud.potDeseadaAtaquePueblo = 22;
    actitud.ventajaIrGanando = 3.5f;
    actitud.numPueblosPrefAtaque = 44;
    actitud.apoyoPrioritario = true;
    const prueba::TBytesArchivo bytes = Guardar(&actitud);
    // Name "Default": length byte and 8 bytes; 215 bytes of parameters; the groups.
    const size_t parametros = 1 + 8;
    // A 4-byte count, then for each group a length byte, the name with its terminator and a 4-byte
    // percentage: 4 + 13 for PESADAS + 15 for DISTANCIA = 32. The whole record is 9 + 215 + 32 =
    // 256 bytes.
    const size_t grupos = 4 + (1 + 8 + 4) + (1 + 10 + 4);
    ASSERT_EQ(bytes.size(), parametros + 215 + grupos);
    auto entero = [&](size_t en) {
        int32_t valor;
        // Copied byte by byte because the fields are packed and may fall on odd offsets, where
        // reading through an int32_t pointer would be misaligned.
        std::memcpy(&valor, &bytes[parametros + en], 4);
        return valor;
    };
    // Six 4-byte values and one bool, then SEGS_HASTA_CONSTRUIR_TORRES: the village attack.
    EXPECT_EQ(entero(6 * 4 + 1 + 4), 11);
    EXPECT_EQ(entero(6 * 4 + 1 + 8), 22);
    // VENTAJA_IR_GANANDO after POTMIN_CAZA_Y_CAPTURA, then NUM_PUEBLOS_PREF_ATAQUE.
    const size_t ganando = 6 * 4 + 1 + 4 + 5 * 4 + 1 + 2 * 4 + 4 * 4;
    float real;
    std::memcpy(&real, &bytes[parametros + ganando], 4);
    EXPECT_EQ(real, 3.5f);
    EXPECT_EQ(entero(ganando + 4), 44);
    // APOYO_PRIORITARIO is the last byte.
    EXPECT_EQ(bytes[parametros + 214], 1);
}

TEST_F(ActitudIAGuardadaTest, SaveLoadSaveGivesTheSameBytes) {
    // 4.25 is exact in binary, so the comparison after loading can ask for equality.
    ActitudIATest::Cargar("{\n*NOMBRE Cauta\n*GRUPO_TROPAS_ENTRENAR ARQUERO 30\n"
                          "*GRUPO_TROPAS_ENTRENAR PESADAS 70\n*DEFENSA_PUEBLO_STAND 1\n"
                          "*EXPLORAR_FACTOR_RANDOM 4.25\n}\n",
                          "", 1);
    const prueba::TBytesArchivo bytes = Guardar(&actitud);
    TActitudIA leida;
    // The defaults bring two groups of their own, which the load must replace and not add to.
    PonerValoresPorDefecto(&leida);
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.cargada);
    EXPECT_STREQ(leida.nombre, "Cauta");
    EXPECT_EQ(Grupos(leida), (TGrupos{{"ARQUERO", 30}, {"PESADAS", 70}}));
    EXPECT_TRUE(leida.defensaPuebloStand);
    EXPECT_EQ(leida.explorarFactorRandom, 4.25f);
    // Saving again also compares the parameters that are not checked one by one above.
    EXPECT_EQ(Guardar(&leida), bytes);

    // A record cut short fails.
    prueba::TBytesArchivo corto(bytes.begin(), bytes.end() - 3);
    EXPECT_NE(Cargar(&leida, corto), 0);
}

}  // namespace
