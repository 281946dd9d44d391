// The placement operations over a set of troop ids: the power arrays by what each troop brings,
// the troops' centre and spread, the speed order, and the one-shot notice.
#include "ai/tactics/ConjuntoTropas.h"

#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/AvisoPendiente.h"
#include "defs/DefUnidad.h"
#include "tests/ai/BatallonPrueba.h"

namespace {

// Checks how CConjuntoTropas sorts a list of troop ids into power arrays and finds the troops'
// centre and radius, then the speed comparison and the one-shot notice, which need no set. A test
// fills the set through Anyadir and reads an array back through Ids. The set has to be given the
// world with Init first, because it holds ids and finds the troops there. Ids of destroyed troops
// may stay in the list and must not count.
class ConjuntoTropasTest : public BatallonPrueba {
protected:
    // Takes handles, not pointers, and enters a null pointer as id 9999 instead of dereferencing
    // it.
    void Anyadir(std::initializer_list<const CTropa*> tropas) {
        for (const CTropa* tropa : tropas) {
            (void)conjunto.DarTropas().Anyadir(tropa ? tropa->DarHandle() : 9999);
        }
    }
    // Keeps the array's order, so a comparison checks the sorting as well as the contents.
    static std::vector<int32_t> Ids(const CArrayTropasPotencia& array) {
        std::vector<int32_t> ids;
        for (int i = 0; i < array.DarNumElementos(); ++i) {
            ids.push_back(array[i].idTropa);
        }
        return ids;
    }
    CConjuntoTropas conjunto;
    CArrayTropasPotencia arrays[kNumArraysPotencia];
};

TEST_F(ConjuntoTropasTest, EachLiveTroopGoesToTheArrayOfWhatItBrings) {
    conjunto.Init(&mundo);
    CTropa* pocos = Romana(10, 10, 2);
    CTropa* velite = Tropa(roma, "VELITE", 12, 10, 6);
    CTropa* muchos = Romana(14, 10, 8);
    CTropa* maquina = Romana(16, 10, 4);
    // Apart from its number of men it is made like the two melee troops. The machine id alone
    // moves it to the machine array.
    maquina->PonerIdMaquina(maquina->DarHandle());
    CTropa* muerta = Romana(18, 10);
    // Read before the troop is destroyed, since the pointer may not be used afterwards.
    const int32_t idMuerta = muerta->DarHandle();
    mundo.DestruirTropa(muerta);
    Anyadir({pocos, velite, muchos, maquina});
    (void)conjunto.DarTropas().Anyadir(idMuerta);

    ASSERT_EQ(conjunto.ListarTropasPorPotencia(arrays, false), 0);
    // Unsorted, the array follows the order of the list: the troop of 2 comes before the troop of
    // 8.
    EXPECT_EQ(Ids(arrays[TROPAS_CUERPO_A_CUERPO]),
              (std::vector<int32_t>{pocos->DarHandle(), muchos->DarHandle()}));
    EXPECT_EQ(Ids(arrays[TROPAS_DISTANCIA]), std::vector<int32_t>{velite->DarHandle()});
    EXPECT_EQ(Ids(arrays[TROPAS_MAQUINA]), std::vector<int32_t>{maquina->DarHandle()});
    EXPECT_TRUE(Ids(arrays[TROPAS_SIN_POTENCIA]).empty());
    for (const CArrayTropasPotencia& array : arrays) {
        // Five ids are listed and only four are alive, yet each array has room for all five,
        // because any one of them might have to take the whole list.
        EXPECT_EQ(array.DarCapacidad(), 5) << "room for every id of the list";
        EXPECT_EQ(array.DarPaso(), 32);
    }

    // Entry 1 is the troop of 8 only while the array is unsorted. This is a reference into the
    // array, so its fields are read before the sorted call below fills it again.
    const TTropaPotencia& registro = arrays[TROPAS_CUERPO_A_CUERPO][1];
    EXPECT_EQ(registro.potencia, DarPotenciaTipoTropa(muchos) * 8) << "type power times men";
    EXPECT_EQ(registro.radioVision, muchos->DarRadioVision());
    EXPECT_EQ(registro.anchoFormacion, muchos->DarAnchoFormacion());
    EXPECT_EQ(registro.fondoFormacion, muchos->DarFondoFormacion());
    EXPECT_EQ(registro.anchoTipo, muchos->DarDefUnidad()->ancho);
    // The limit is strict: a formation exactly 2 wide is not a wide one.
    EXPECT_EQ(registro.formacionAncha, muchos->DarAnchoFormacion() > 2.0f ? 1 : 0);

    // The arrays are used again without being emptied here. Two ids, not four, in the result show
    // that the call starts them afresh.
    ASSERT_EQ(conjunto.ListarTropasPorPotencia(arrays, true), 0);
    EXPECT_EQ(Ids(arrays[TROPAS_CUERPO_A_CUERPO]),
              (std::vector<int32_t>{muchos->DarHandle(), pocos->DarHandle()}))
        << "sorted strongest first";
}

TEST_F(ConjuntoTropasTest, APowerlessTypeGoesToTheLastArrayEvenWithAMachine) {
    conjunto.Init(&mundo);
    CTropa* tropa = Tropa(roma, "EXPLORADOR_ROMANO", 10, 10, 1);
    tropa->PonerIdMaquina(tropa->DarHandle());
    // The definition is shared by all troops of the type, so the power is put back as soon as the
    // arrays are filled.
    auto* tipo = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    const int32_t potencia = tipo->potenciaTropa;
    tipo->potenciaTropa = 0;
    Anyadir({tropa});
    ASSERT_EQ(conjunto.ListarTropasPorPotencia(arrays, true), 0);
    tipo->potenciaTropa = potencia;
    EXPECT_EQ(Ids(arrays[TROPAS_SIN_POTENCIA]), std::vector<int32_t>{tropa->DarHandle()});
    EXPECT_TRUE(Ids(arrays[TROPAS_MAQUINA]).empty());
}

TEST_F(ConjuntoTropasTest, CentreAndRadiusCountOnlyLiveTroops) {
    // Starts at -1 so that the zeros expected for an empty set must have been written by the call.
    TVector2D centro = CrearVector2D(-1.0f, -1.0f);
    float radio = -1.0f;
    conjunto.Init(&mundo);
    conjunto.CentroYRadioTropas(&centro, &radio);
    EXPECT_EQ(centro.x, 0.0f);
    EXPECT_EQ(centro.z, 0.0f);
    EXPECT_EQ(radio, 0.0f);

    CTropa* a = Romana(10, 20);
    CTropa* b = Romana(30, 20);
    CTropa* muerta = Romana(50, 50);
    const int32_t idMuerta = muerta->DarHandle();
    mundo.DestruirTropa(muerta);
    Anyadir({a, b});
    (void)conjunto.DarTropas().Anyadir(idMuerta);
    conjunto.CentroYRadioTropas(&centro, &radio);
    // (10 + 30) / 2 = 20, and each troop stands 10 from there. Had the dead one at (50, 50)
    // counted, the centre would be (30, 30).
    EXPECT_FLOAT_EQ(centro.x, 20.0f);
    EXPECT_FLOAT_EQ(centro.z, 20.0f);
    EXPECT_FLOAT_EQ(radio, 10.0f);
}

// The comparison follows the usual sorting rule, where a negative result puts the first troop in
// front. Different speeds give -1 or 1. Equal speeds give the second troop's power minus the
// first's.
TEST_F(ConjuntoTropasTest, TheFasterTroopComesFirstAndEqualSpeedsGoByPower) {
    // In the sample data legionaries walk faster than horsemen do.
    CTropa* rapida = Romana(10, 10, 8);
    CTropa* lenta = Tropa(roma, "EQUITE", 14, 10, 4, "EQUITE_LINEA");
    CTropa* debil = Tropa(roma, "EQUITE", 16, 10, 1, "EQUITE_LINEA");
    ASSERT_GT(rapida->DarVelocidadAndar(), lenta->DarVelocidadAndar());
    ASSERT_EQ(debil->DarVelocidadAndar(), lenta->DarVelocidadAndar());
    // Fewer men and half the life make it the weaker troop, while its type keeps its speed equal.
    // The assertions around this line hold both conditions fixed.
    debil->SumarVida(-debil->DarVida() / 2);
    ASSERT_LT(PotenciaTropa(debil), PotenciaTropa(lenta));
    EXPECT_EQ(CompararTropasPorVelocidad(rapida, lenta), -1);
    EXPECT_EQ(CompararTropasPorVelocidad(lenta, rapida), 1);
    EXPECT_EQ(CompararTropasPorVelocidad(lenta, debil),
              PotenciaTropa(debil) - PotenciaTropa(lenta));
    EXPECT_LT(CompararTropasPorVelocidad(lenta, debil), 0) << "the stronger first";
    EXPECT_EQ(CompararTropasPorVelocidad(lenta, lenta), 0);
}

TEST(AvisoPendienteTest, ANoticeIsTakenOnceAndAMissingValueIsRefused) {
    TAvisoPendiente aviso;
    EXPECT_FALSE(aviso.Tomar());
    // A negative value is a real one. Only 0 counts as missing.
    ASSERT_EQ(aviso.Poner(7, -3), 0);
    EXPECT_EQ(aviso.DarPrimero(), 7);
    EXPECT_EQ(aviso.DarSegundo(), -3);
    EXPECT_TRUE(aviso.Tomar());
    EXPECT_FALSE(aviso.Tomar());

    struct TCaso {
        int32_t primero, segundo;
    } refusados[] = {{0, 5}, {5, 0}, {0, 0}};
    for (const TCaso& caso : refusados) {
        // A good notice is pending before each refused one, so the checks below show that a
        // refusal also drops what was waiting.
        ASSERT_EQ(aviso.Poner(1, 2), 0);
        EXPECT_EQ(aviso.Poner(caso.primero, caso.segundo), 1);
        EXPECT_FALSE(aviso.Tomar()) << "a refused notice leaves it reset";
        EXPECT_EQ(aviso.DarPrimero(), 0);
        EXPECT_EQ(aviso.DarSegundo(), 0);
    }
    ASSERT_EQ(aviso.Poner(4, 4), 0);
    // The notice was set and not yet taken, so it is the reset that makes the next Tomar fail.
    aviso.Reiniciar();
    EXPECT_FALSE(aviso.Tomar());
}

}  // namespace
