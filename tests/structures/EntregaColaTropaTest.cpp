// A lone centurion's training queue handed over to the training structure it enters: every
// entry in order, with the values set on it, under the structure's request numbers.
#include <string>

#include <gtest/gtest.h>

#include "structures/Barracon.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// Sets up one training structure, two kinds of soldier to queue and a centurion unit to carry the
// queue.
class EntregaColaTropaTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        // Must come before the definitions below, since the base set-up starts them afresh.
        EstructurasPrueba::SetUp();
        Definicion("CUARTEL", 1000);
        for (const char* tipo : {"LEGIONARIO", "ARQUERO"}) {
            CDefinicionesTropaPrueba::Unidad(tipo, "INFANTERIA_LIGERA", -1, "CUADRO");
        }
        // Only this unit is given the centurion kind; the two soldiers pass -1 there.
        CDefinicionesTropaPrueba::Unidad("JEFE", "CENTURION", UNIDAD_CENTURION, "CUADRO");
    }

    CDefinicionesTropaPrueba formaciones;
};

TEST_F(EntregaColaTropaTest, EveryEntryGoesOverInOrderWithItsValuesAndTheQueueEmpties) {
    CCivilizacion* roma = mundo.DarCivilizaciones()[0];
    CTropa* centurion = mundo.CrearTropa(roma, 0.0f, CrearVector3(20, 0, 20), 1, "JEFE", "CUADRO",
                                         false);
    ASSERT_NE(centurion, nullptr);
    for (const char* tipo : {"LEGIONARIO", "ARQUERO", "LEGIONARIO"}) {
        centurion->EncolarEntrenamiento(tipo);
    }
    ASSERT_EQ(centurion->DarNumEntradasCola(), 3);
    // Request numbers count up from the base, so + 1 is the second entry, ARQUERO. It gets group 4
    // and the add flag 1, while its neighbours keep their initial values.
    centurion->PonerDatosEntrada(kBaseNumeroColaTropa + 1, 4, 1);

    auto* cuartel = new CBarracon;
    // All three population values are given, so no generator is needed and null is passed.
    ASSERT_EQ(cuartel->Init(CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, "CUARTEL", "cuartel", &mundo,
                            roma, 100, 100, 1, nullptr),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirBarracon(cuartel), 0);

    centurion->EntregarColaEntrenamiento(cuartel);
    // The entries are moved and not copied: the centurion must keep none.
    EXPECT_EQ(centurion->DarNumEntradasCola(), 0);
    struct Esperada {
        const char* tipo;
        int32_t grupo;
        uint8_t anyadir;
    };
    // A group of -1 and a flag of 0 are what an entry has when nobody sets them, so values that
    // slipped to a neighbour would show.
    const Esperada esperadas[] = {{"LEGIONARIO", -1, 0}, {"ARQUERO", 4, 1}, {"LEGIONARIO", -1, 0}};
    ASSERT_EQ(cuartel->DarCola().DarNumElementos(), 3);
    for (int32_t k = 0; k < 3; k++) {
        // The structure is asked by position, counted from its own base, and not by the numbers
        // the centurion used.
        const TEntradaEntrenamiento* entrada = cuartel->DarEntrada(kBasePosicionCola + k);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(entrada, nullptr) << k;
        EXPECT_STREQ(entrada->tipo->tipo, esperadas[k].tipo) << k;
        EXPECT_EQ(entrada->grupo, esperadas[k].grupo) << k;
        EXPECT_EQ(entrada->anyadirAGrupo, esperadas[k].anyadir) << k;
    }
}

}  // namespace
