// The named combat parameter sets of the AI, read from their file.
#include "ai/strategies/ParamsCombate.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/ai/RaizDatosIAPrueba.h"

namespace {

// Written with a backslash, while Cargar writes the file with a slash; the loader has to find the
// same file either way.
constexpr const char* kFichero = "Def\\ParamsCombate.dat";

class ParamsCombateTest : public RaizDatosIAPrueba {
protected:
    void TearDown() override {
        // The sets are freed after every test, whether its load worked or not.
        LiberarParamsCombate(&lista);
        RaizDatosIAPrueba::TearDown();
    }
    // Returns the loader's result, 0 on success. The same list is used each time, so a second call
    // in one test loads over the first.
    int Cargar(const std::string& texto) {
        Escribir("Def/ParamsCombate.dat", texto);
        return CargarParamsCombate(&lista, kFichero);
    }
    const TParamsDistancia* Buscar(const char* nombre) const {
        return BuscarParamsCombate(&lista, nombre);
    }

    CListaParamsCombate lista;
};

// Compares whole sets byte by byte, so a field changed without being named in the file shows up
// too.
bool Iguales(const TParamsDistancia& a, const TParamsDistancia& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(ParamsCombateTest, BlocksChangeOnlyTheFieldsTheyName) {
    ASSERT_EQ(Cargar("{\n*DISTANCIA Lejos { *DIST_MAX 40 }\n"
                     "*DISTANCIA \"Plantados en fila\"\n{\n\t*DIST_MIN_PLANT 12\n"
                     "\t*FACTOR_DIST\n\t*BONIF_SEGUIR_ATACANDO 7.5\n}\n}\n"),
              0);
    EXPECT_TRUE(lista.cargada);
    EXPECT_EQ(lista.entradas.DarNumElementos(), 2);

    const TParamsDistancia* lejos = Buscar("Lejos");
    ASSERT_NE(lejos, nullptr);
    // Starts from the defaults; the block names only the maximum distance, so that is the only
    // field to set.
    TParamsDistancia esperado;
    esperado.distMax = 40.0f;
    EXPECT_TRUE(Iguales(*lejos, esperado));
    EXPECT_EQ(lejos->distMinPlant2, 100.0f);

    // The planting distance is kept squared; a keyword without a value gives 0, not its default.
    const TParamsDistancia* fila = Buscar("Plantados en fila");
    ASSERT_NE(fila, nullptr);
    // The file says 12, and 12 times 12 is 144.
    EXPECT_EQ(fila->distMinPlant2, 144.0f);
    EXPECT_EQ(fila->factorDist, 0.0f);
    EXPECT_EQ(fila->bonifSeguirAtacando, 7.5f);
    EXPECT_EQ(fila->distMax, 30.0f);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(ParamsCombateTest, TheFirstSetOfANameIsFoundAndCaseMatters) {
    ASSERT_EQ(Cargar("{\n*DISTANCIA Normal { *DIST70 1 }\n*DISTANCIA Normal { *DIST70 2 }\n"
                     "*DISTANCIA ARQUEROS { }\n}\n"),
              0);
    ASSERT_NE(Buscar("Normal"), nullptr);
    // Both blocks load under one name with different values, 1 and 2, so the value shows which one
    // the search returns.
    EXPECT_EQ(Buscar("Normal")->dist70, 1.0f);
    EXPECT_EQ(Buscar("NORMAL"), nullptr);
    EXPECT_EQ(Buscar("Arqueros"), nullptr);
    EXPECT_NE(Buscar("ARQUEROS"), nullptr);
    EXPECT_EQ(Buscar(nullptr), nullptr);
}

TEST_F(ParamsCombateTest, AnUnknownBlockKeywordIsReportedAndSkipped) {
    // The answer has to be ready before the load, which raises the box while it reads.
    escritorio.respuesta = TRespuestaCaja::Si;
    ASSERT_EQ(Cargar("{\n*DISTANCIA Normal { *FACTOR_NADA 3 *DIST_MAX 50 }\n}\n"), 0);
    ASSERT_NE(Buscar("Normal"), nullptr);
    // The keyword after the unknown one still takes effect, so only the unknown one and its value
    // 3 were passed over.
    EXPECT_EQ(Buscar("Normal")->distMax, 50.0f);
    EXPECT_EQ(escritorio.cajas.size(), 1u);
}

TEST_F(ParamsCombateTest, AFailedLoadLeavesNoSet) {
    struct TCaso {
        const char* nombre;
        const char* texto;  // null: no file
    };
    const TCaso casos[] = {
        {"other top-level keyword", "{\n*DISTANCIA Normal { }\n*DEFENSA Otro { }\n}\n"},
        {"no file", nullptr},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A good load comes first, so that a failure has to clear the older sets as well as those
        // read before the error, such as Normal in the first case.
        ASSERT_EQ(Cargar("{\n*DISTANCIA Viejo { }\n}\n"), 0);
        int resultado = 0;
        if (caso.texto) {
            resultado = Cargar(caso.texto);
        } else {
            // The load above left its file on disk. Calling Cargar here would write it again, so
            // the loader is called directly.
            std::filesystem::remove(carpeta / "Def/ParamsCombate.dat");
            resultado = CargarParamsCombate(&lista, kFichero);
        }
        EXPECT_NE(resultado, 0);
        EXPECT_FALSE(lista.cargada);
        EXPECT_EQ(lista.entradas.DarNumElementos(), 0);
        EXPECT_EQ(Buscar("Normal"), nullptr);
        EXPECT_EQ(Buscar("Viejo"), nullptr);
    }
}

TEST_F(ParamsCombateTest, LongNamesAreCutToTheirField) {
    const std::string largo(400, 'n');
    ASSERT_EQ(Cargar("{\n*DISTANCIA " + largo + " { *DIST_MAX 41 }\n}\n"), 0);
    ASSERT_EQ(lista.entradas.DarNumElementos(), 1);
    const char* nombre = lista.entradas.DarCabeza()->elemento->nombre;
    // The 400 letters are cut to one less than the field's length, which leaves room for the
    // closing zero.
    EXPECT_EQ(std::strlen(nombre), size_t(kLongitudNombreParamsCombate - 1));
}

}  // namespace
