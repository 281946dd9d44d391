/*
 * Checks how sound definition files become entries of the program's definition list, and how the
 * game's sound manager looks those entries up and picks their samples. Cases write a small file
 * under the private data root, read it and compare the list, the result code and the message boxes
 * kept by the test desktop. Leer goes straight to the reader, which is enough for cases about the
 * list. Iniciar writes the manager's own definitions file and starts the manager, which the cases
 * that call gestor need. The list is shared by the whole program, so the fixture empties it after
 * each case.
 */
#include "app/DefSonido.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/EntornoSonidosJuego.h"
#include "app/GestorSonidosJuego.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "defs/LecturaDefiniciones.h"
#include "tests/CarpetasPrueba.h"

namespace {

// What one definition holds after reading.
struct TEsperado {
    uint32_t flags = 0;
    int32_t tipo = TIPO_EFECTO;
    // The initial values here are what a block holding just a name must read as: the "Defaults"
    // case compares against them unchanged, and the other cases state their differences from them.
    int32_t polifonia = 4;
    float transposicion = 1.0f;
    float variacion = 0.0f;
    float volumen = 1.0f;
    int32_t esperaMin = 0;
    int32_t esperaMax = 0;
    int32_t prioridad = 0;
};

// One row of the parameter table: the keys put into a block, the fields they must give, and the
// exact box texts, where an empty list means that no box may appear.
struct TCasoDefinicion {
    const char* nombre;
    const char* claves;  // of the one *SONIDO block of the file
    TEsperado esperado;
    std::vector<std::string> cajas;  // the boxes the reading shows
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const TCasoDefinicion& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Serves both the TEST_P table and the TEST_F cases below, which is possible because the latter
// never call GetParam.
class DefinicionSonido : public prueba::EntornoSonidosJuego,
                         public testing::WithParamInterface<TCasoDefinicion> {
protected:
    // The list does not belong to the fixture. Without this, entries read by one case would still
    // be there for the next, and the counts and Primera would be wrong.
    void TearDown() override {
        LiberarDefinicionesSonido();
        prueba::EntornoSonidosJuego::TearDown();
    }

    // Reads a file of the given text; its result.
    int Leer(const std::string& nombre, const std::string& texto) {
        // The same relative name serves for writing and for reading, since SetUp has made the
        // private folder the data root.
        Escribir(nombre, prueba::Crlf(texto));
        return CargarDefinicionesSonido(nombre.c_str());
    }
    // Returns the texts in the order shown, so that comparing the whole vector checks their number
    // and order as well.
    std::vector<std::string> Cajas() const {
        std::vector<std::string> textos;
        for (const TCajaMensaje& caja : escritorio.cajas) {
            textos.push_back(caja.texto);
        }
        return textos;
    }
    // The head is the earliest entry read, as new ones go to the end. Null when nothing has been
    // read, hence the ASSERT_NE before its fields are used in the table test.
    static const TDefSonido* Primera() {
        auto* cabeza = DarListaDefinicionesSonido()->DarCabeza();
        return cabeza != nullptr ? cabeza->elemento : nullptr;
    }
};

TEST_P(DefinicionSonido, ReadsEveryKeyIntoItsField) {
    const TCasoDefinicion& caso = GetParam();
    // The outer braces enclose the file and the inner ones the block. The case's keys follow the
    // name, in the order the case gives them, which matters where a later key overrides an earlier
    // one.
    const std::string texto =
        std::string("{\n*SONIDO\n{\n*NOMBRE \"ABCD\"\n") + caso.claves + "\n}\n}\n";
    // Zero is expected of every row, those with an unknown flag or type included: such a word
    // shows a box but does not fail the read.
    EXPECT_EQ(Leer("Def\\Caso.dat", texto), 0);
    const TDefSonido* d = Primera();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->codigo, CodigoDeNombre("ABCD"));
    EXPECT_EQ(d->flags, caso.esperado.flags);
    EXPECT_EQ(d->tipo, caso.esperado.tipo);
    EXPECT_EQ(d->polifonia, caso.esperado.polifonia);
    EXPECT_FLOAT_EQ(d->transposicion, caso.esperado.transposicion);
    EXPECT_FLOAT_EQ(d->variacionVolumen, caso.esperado.variacion);
    EXPECT_FLOAT_EQ(d->volumen, caso.esperado.volumen);
    EXPECT_EQ(d->esperaMin, caso.esperado.esperaMin);
    EXPECT_EQ(d->esperaMax, caso.esperado.esperaMax);
    EXPECT_EQ(d->prioridad, caso.esperado.prioridad);
    EXPECT_EQ(Cajas(), caso.cajas);
    for (const TCajaMensaje& caja : escritorio.cajas) {
        EXPECT_EQ(caja.titulo, "Error");
    }
}

// Starts from the defaults and lets the case change what differs. The lambdas passed in must
// capture nothing, or they would not convert to this plain function pointer.
TEsperado Con(void (*cambio)(TEsperado&)) {
    TEsperado esperado;
    cambio(esperado);
    return esperado;
}

// The last argument names each instance after its case, so those names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, DefinicionSonido,
    testing::Values(
        TCasoDefinicion{"Defaults", "", {}, {}},
        TCasoDefinicion{"EveryField",
                        "*FICHERO \"a.wav\" *POLIFONIA 7 *TIPO TIPO_MUSICA *TRANSPOSE_MAX 1.5 "
                        "*VAR_VOLUMEN 0.25 *VOLUMEN 0.5 *TIEMPO_ESPERA_MIN 1 "
                        "*TIEMPO_ESPERA_MAX 3 *PRIORIDAD 9",
                        Con([](TEsperado& e) {
                            e.polifonia = 7;
                            e.tipo = TIPO_MUSICA;
                            e.transposicion = 1.5f;
                            e.variacion = 0.25f;
                            e.volumen = 0.5f;
                            // Waits are stored at fifteen times the number in the file: 1 becomes
                            // 15 here and the maximum of 3 becomes 45.
                            e.esperaMin = 15;
                            e.esperaMax = 45;
                            e.prioridad = 9;
                        }),
                        {}},
        TCasoDefinicion{"WaitMaxBelowMinIsRaisedToIt",
                        "*TIEMPO_ESPERA_MIN 2 *TIEMPO_ESPERA_MAX 1",
                        Con([](TEsperado& e) { e.esperaMin = e.esperaMax = 30; }), {}},
        TCasoDefinicion{"FlagsAddUpInAnyLetterCase", "*FLAG flag_loop *FLAG FLAG_ACK",
                        Con([](TEsperado& e) { e.flags = FLAG_LOOP | FLAG_ACK; }), {}},
        TCasoDefinicion{"AvoidCouplingRaisesASmallerTransposition",
                        "*TRANSPOSE_MAX 1.05 *FLAG FLAG_EVITAR_ACOPLE",
                        Con([](TEsperado& e) {
                            // FLAG_EVITAR_ACOPLE is not expected in the flags under its own name:
                            // it leaves this one set and lifts a transposition below 1.1 up to
                            // 1.1, so 1.05 becomes 1.1.
                            e.flags = FLAG_POS_INICIO_ALEATORIA;
                            e.transposicion = 1.1f;
                        }),
                        {}},
        TCasoDefinicion{"AvoidCouplingKeepsALargerTransposition",
                        "*TRANSPOSE_MAX 1.5 *FLAG FLAG_EVITAR_ACOPLE",
                        Con([](TEsperado& e) {
                            e.flags = FLAG_POS_INICIO_ALEATORIA;
                            e.transposicion = 1.5f;
                        }),
                        {}},
        TCasoDefinicion{"TranspositionAfterAvoidCouplingReplacesIt",
                        "*FLAG FLAG_EVITAR_ACOPLE *TRANSPOSE_MAX 1.05",
                        Con([](TEsperado& e) {
                            e.flags = FLAG_POS_INICIO_ALEATORIA;
                            // Keys act as they are read. The flag has already done its raising
                            // when 1.05 arrives, so the lower value stands.
                            e.transposicion = 1.05f;
                        }),
                        {}},
        TCasoDefinicion{"TranspositionOfZeroOrBelowIsOne", "*TRANSPOSE_MAX -2", {}, {}},
        TCasoDefinicion{"VolumeSpreadAboveOneIsOne", "*VAR_VOLUMEN 3",
                        Con([](TEsperado& e) { e.variacion = 1.0f; }), {}},
        TCasoDefinicion{"VolumeSpreadBelowMinusOneIsMinusOne", "*VAR_VOLUMEN -3",
                        Con([](TEsperado& e) { e.variacion = -1.0f; }), {}},
        TCasoDefinicion{"MissingValueReadsAsZero", "*POLIFONIA",
                        Con([](TEsperado& e) { e.polifonia = 0; }), {}},
        TCasoDefinicion{"UnknownFlagSaysSoAndAddsNothing", "*FLAG FLAG_LOOP *FLAG FLAG_NADA",
                        Con([](TEsperado& e) { e.flags = FLAG_LOOP; }),
                        {"Flag de tipo de sonido FLAG_NADA desconocido"}},
        TCasoDefinicion{"UnknownTypeSaysSoAndKeepsTheTypeRead", "*TIPO TIPO_VOZ *TIPO TIPO_NADA",
                        Con([](TEsperado& e) { e.tipo = TIPO_VOZ; }),
                        {"Tipo de tipo de sonido TIPO_NADA desconocido"}}),
    [](const testing::TestParamInfo<TCasoDefinicion>& info) { return info.param.nombre; });

// Code that walks the samples by count therefore meets one empty name here, not zero samples.
TEST_F(DefinicionSonido, ABlockWithoutFilesHasOneEmptyName) {
    ASSERT_EQ(Leer("Def\\Uno.dat", "{\n*SONIDO { *NOMBRE \"ABCD\" }\n}\n"), 0);
    ASSERT_EQ(Primera()->DarNumFicheros(), 1);
    EXPECT_STREQ(Primera()->DarFichero(0), "");
}

// The code is built from the first four characters at reading, but a lookup does not shorten what
// it is given: the full "ABCDEF" finds nothing. Both the list's search and the manager's are held
// to this.
TEST_F(DefinicionSonido, ASixCharacterNameIsFoundByItsFirstFourOnly) {
    Iniciar("{\n*SONIDO { *NOMBRE \"ABCDEF\" *FICHERO \"a.wav\" }\n}\n");
    EXPECT_EQ(BuscarDefinicionSonido("ABCD"), Primera());
    EXPECT_EQ(BuscarDefinicionSonido("ABCDEF"), nullptr);
    EXPECT_EQ(BuscarDefinicionSonido("ABC"), nullptr);
    ASSERT_NE(gestor.BuscarDefinicion("ABCD"), nullptr);
    EXPECT_EQ(gestor.BuscarDefinicion("ABCD")->definicion, Primera());
    EXPECT_EQ(gestor.BuscarDefinicion("ABCDEF"), nullptr);
    // Entries are compared with their letter case.
    EXPECT_EQ(gestor.BuscarDefinicion("abcd"), nullptr);
}

// A sound takes the group's values as they stand when its block is reached. PRIM comes before
// *POLIFONIA 7 and keeps the default 4, while SEGU comes after it and gets 7.
TEST_F(DefinicionSonido, ASoundOfAGroupSeesOnlyTheGroupKeysAboveIt) {
    ASSERT_EQ(Leer("Def\\Grupo.dat",
                   "{\n*GRUPO_SONIDOS\n{\n"
                   "*FLAG FLAG_SIN_LOCALIZACION\n"
                   "*TIPO TIPO_VOZ\n*TRANSPOSE_MAX 2\n*VAR_VOLUMEN 0.5\n*TIEMPO_ESPERA_MIN 3\n"
                   "*SONIDO { *NOMBRE \"PRIM\" }\n"
                   "*POLIFONIA 7\n*VOLUMEN 0.5\n*FLAG FLAG_LOOP\n"
                   "*SONIDO { *NOMBRE \"SEGU\" *FLAG FLAG_ACK }\n"
                   "}\n}\n"),
              0);
    const TDefSonido* primera = BuscarDefinicionSonido("PRIM");
    const TDefSonido* segunda = BuscarDefinicionSonido("SEGU");
    ASSERT_NE(primera, nullptr);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(primera->flags, FLAG_SIN_LOCALIZACION);
    EXPECT_EQ(primera->polifonia, 4);
    EXPECT_FLOAT_EQ(primera->volumen, 1.0f);
    // Flags add up across levels: two from the group, the second set after PRIM, and one of the
    // sound's own.
    EXPECT_EQ(segunda->flags, FLAG_SIN_LOCALIZACION | FLAG_LOOP | FLAG_ACK);
    EXPECT_EQ(segunda->polifonia, 7);
    EXPECT_FLOAT_EQ(segunda->volumen, 0.5f);
    // The group's type, transposition, spread and waits stay the group's.
    for (const TDefSonido* d : {primera, segunda}) {
        EXPECT_EQ(d->tipo, TIPO_EFECTO);
        EXPECT_FLOAT_EQ(d->transposicion, 1.0f);
        EXPECT_FLOAT_EQ(d->variacionVolumen, 0.0f);
        EXPECT_EQ(d->esperaMin, 0);
    }
}

// A repeated name is no error and drops nothing: both entries stay in the list, and the lookup by
// name gives the earlier, with volume 0.25.
TEST_F(DefinicionSonido, OfTwoDefinitionsWithOneCodeTheFirstServesBoth) {
    Iniciar("{\n*SONIDO { *NOMBRE \"DOBL\" *VOLUMEN 0.25 }\n"
            "*SONIDO { *NOMBRE \"DOBL\" *VOLUMEN 0.75 }\n}\n");
    ASSERT_EQ(DarListaDefinicionesSonido()->DarNumElementos(), 2);
    ASSERT_EQ(gestor.BuscarDefinicion("DOBL"), gestor.BuscarDefinicion("DOBL"));
    EXPECT_FLOAT_EQ(gestor.BuscarDefinicion("DOBL")->definicion->volumen, 0.25f);
}

TEST_F(DefinicionSonido, IncludedFilesAreReadInPlace) {
    Escribir("Def\\Incluido.dat", prueba::Crlf("{\n*SONIDO { *NOMBRE \"SEGU\" }\n}\n"));
    ASSERT_EQ(Leer("Def\\Principal.dat",
                   "{\n*SONIDO { *NOMBRE \"PRIM\" }\n*INCLUDE \"Def\\Incluido.dat\"\n"
                   "*OTRA_COSA 3\n*SONIDO { *NOMBRE \"TERC\" }\n}\n"),
              0);
    std::vector<uint32_t> codigos;
    for (auto* n = DarListaDefinicionesSonido()->DarCabeza(); n != nullptr; n = n->siguiente) {
        codigos.push_back(n->elemento->codigo);
    }
    // The included entry sits between its neighbours, and TERC shows that reading went on after
    // both the include and the unknown key, which is passed over without a box.
    EXPECT_EQ(codigos, (std::vector<uint32_t>{CodigoDeNombre("PRIM"), CodigoDeNombre("SEGU"),
                                              CodigoDeNombre("TERC")}));
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(DefinicionSonido, AnIncludeWithoutANameOrFileFailsTheRead) {
    // The failure does not undo what came before it: PRIM, read ahead of the bad include, stays in
    // the list.
    EXPECT_EQ(Leer("Def\\SinNombre.dat", "{\n*SONIDO { *NOMBRE \"PRIM\" }\n*INCLUDE\n}\n"), 1);
    EXPECT_NE(BuscarDefinicionSonido("PRIM"), nullptr);
    EXPECT_NE(Leer("Def\\SinFichero.dat", "{\n*INCLUDE \"Def\\NoEsta.dat\"\n}\n"), 0);
}

// A file that includes itself stops at the nesting limit with the dispatcher's one warning.
TEST_F(DefinicionSonido, AFileThatIncludesItselfStopsAtTheNestingLimit) {
    EXPECT_NE(Leer("Def\\Bucle.dat",
                   "{\n*SONIDO { *NOMBRE \"BUCL\" }\n*INCLUDE \"Def\\Bucle.dat\"\n}\n"),
              0);
    // Each nested read adds its BUCL before it reaches the include, so the number of entries
    // equals the number of levels that were read.
    EXPECT_EQ(DarListaDefinicionesSonido()->DarNumElementos(), kMaxProfundidadInclude);
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_NE(escritorio.cajas[0].texto.find("*INCLUDE"), std::string::npos);
    // The nesting count is back at 0: a plain file reads.
    EXPECT_EQ(Leer("Def\\Uno.dat", "{\n*SONIDO { *NOMBRE \"UNOO\" }\n}\n"), 0);
}

TEST_F(DefinicionSonido, AFileThatCannotBeOpenedLeavesTheListAsItWas) {
    ASSERT_EQ(Leer("Def\\Uno.dat", "{\n*SONIDO { *NOMBRE \"UNOO\" }\n}\n"), 0);
    // Called directly because Leer would first create the file.
    EXPECT_NE(CargarDefinicionesSonido("Def\\NoEsta.dat"), 0);
    EXPECT_EQ(DarListaDefinicionesSonido()->DarNumElementos(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(DefinicionSonido, AnAliasIsKeptOutsideAGameAndARepeatedOneReplacesIt) {
    ASSERT_EQ(Leer("Def\\Alias.dat", "{\n*SONIDO { *NOMBRE \"ALIA\" *ALIAS \"uno\" "
                                     "*ALIAS \"dos\" }\n}\n"),
              0);
    ASSERT_NE(Primera()->alias, nullptr);
    EXPECT_STREQ(Primera()->alias, "dos");
    // Without emptying the list, Primera would still return the entry read above and the null
    // check below would look at the wrong one.
    LiberarDefinicionesSonido();

    // The reader's result depends on the current mode, so a game mode is put in place for this
    // read: the alias is then dropped, though the read still succeeds. Mode and type are global
    // and are set back to none at the end for the cases that follow.
    PonerModoAplicacion(new CModoAplicacionJuego());
    PonerTipoModo(kModoJuego);
    ASSERT_NE(DarModoJuego(), nullptr);
    EXPECT_EQ(Leer("Def\\Alias.dat", "{\n*SONIDO { *NOMBRE \"ALIA\" *ALIAS \"uno\" }\n}\n"), 0);
    EXPECT_EQ(Primera()->alias, nullptr);
    PonerModoAplicacion(nullptr);
    PonerTipoModo(kModoNinguno);
}

// A play's next sample is never the one played last when there is a choice.
TEST_F(DefinicionSonido, ChoosingASampleNeverRepeatsTheLastOne) {
    Iniciar("{\n*SONIDO { *NOMBRE \"TRES\" *FICHERO \"a\" *FICHERO \"b\" *FICHERO \"c\" }\n"
            "*SONIDO { *NOMBRE \"DOSS\" *FICHERO \"a\" *FICHERO \"b\" }\n"
            "*SONIDO { *NOMBRE \"UNOO\" *FICHERO \"a\" }\n}\n");
    TSonidoActivo sonido;
    sonido.entrada = gestor.BuscarDefinicion("TRES");
    std::set<int32_t> elegidos;
    for (int i = 0; i < 1000; ++i) {
        // Set again before every draw, so sample 1 is always the last one played and just 0 and 2
        // may come up. A thousand draws make it as good as certain that both do.
        sonido.entrada->ultimo = 1;
        elegidos.insert(gestor.ElegirSample(sonido));
    }
    EXPECT_EQ(elegidos, (std::set<int32_t>{0, 2}));

    sonido.entrada = gestor.BuscarDefinicion("DOSS");
    for (int i = 0; i < 4; ++i) {
        // With two samples the choice is forced, so the picks run 1, 0, 1, 0. Nothing here sets
        // the last sample, so the alternation also shows that ElegirSample records its own pick.
        EXPECT_EQ(gestor.ElegirSample(sonido), (i + 1) % 2);
    }
    sonido.entrada = gestor.BuscarDefinicion("UNOO");
    for (int i = 0; i < 3; ++i) {
        // With a single sample there is no other to turn to, and repeating it is right.
        EXPECT_EQ(gestor.ElegirSample(sonido), 0);
    }
}

// The sample files cut short at many places, and with bytes changed here and there: the reader
// finishes, whatever it makes of them, without a fault.
TEST_F(DefinicionSonido, CutOrAlteredFilesNeverBreakTheReader) {
    for (const char* nombre : {"DefSonidos.dat", "SonidosInterfaz.dat"}) {
        // Opened as binary so that the carriage returns reach the altered copies unchanged.
        std::ifstream fichero(std::filesystem::path(VARNHOLT_DATA) / "Def" / nombre,
                              std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(fichero)),
                                std::istreambuf_iterator<char>());
        ASSERT_FALSE(texto.empty()) << nombre;
        // Steps of 23 bytes keep the number of reads down while still landing at varied places
        // within words, numbers and blocks.
        for (size_t corte = 0; corte < texto.size(); corte += 23) {
            std::string alterado = texto.substr(0, corte);
            // Every third step keeps the whole text and changes one byte instead of cutting. At 23
            // and 46 the text is cut; at 69 byte 69 becomes 'x', since 69 % 8 is 5. The eight
            // characters are ones that mean something to the format or upset a number.
            if (corte % 3 == 0) {
                alterado = texto;
                alterado[corte] = "{}*-9x \r"[corte % 8];
            }
            // Written as it is, not through Leer, whose line end conversion would add a second
            // carriage return to every line.
            Escribir("Def\\Cortado.dat", alterado);
            // Any result will do: only a fault would be wrong.
            static_cast<void>(CargarDefinicionesSonido("Def\\Cortado.dat"));
            LiberarDefinicionesSonido();
        }
    }
}

}  // namespace
