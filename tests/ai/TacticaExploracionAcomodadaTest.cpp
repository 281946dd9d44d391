// The settled explorers: their falcon countdowns, the falcon's range and mana wait, the grid's
// tracking when the falcon cannot fly, the drop of troops without a falcon, the flight from
// threats, and the save record with its damaged loads.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/tactics/TacticaExploracionAcomodada.h"
#include "defs/Definiciones.h"
#include "tests/ai/ExploradoresPrueba.h"
#include "world/NombresInternos.h"

// Adds two readers of the tactic's own explorer list to the shared fixture, because the countdowns
// these tests check are fields of that list's entries.
class TacticaExploracionAcomodadaTest : public ExploradoresPrueba<CTacticaExploracionAcomodada> {
protected:
    // Countdowns come out in list order, which is the order the troops were added, so a test can
    // compare them with a literal vector.
    std::vector<int32_t> CuentasHalcon() const {
        std::vector<int32_t> cuentas;
        for (const auto* n = tactica->DarExploradores().DarCabeza(); n; n = n->siguiente) {
            cuentas.push_back(n->elemento.cuentaHalcon);
        }
        return cuentas;
    }
    // Dereferences the head without a check, so the tactic must hold at least one explorer when
    // this is called.
    const TExploradorAcomodado& Primero() const {
        return tactica->DarExploradores().DarCabeza()->elemento;
    }
};

TEST_F(TacticaExploracionAcomodadaTest, TroopsStartedTogetherTryTheirFalconsTenUpdatesApart) {
    CTropa* ida = Explorador(20.0f, 20.0f);
    CTacticaExploracionAcomodada* t =
        Nueva({Explorador(10.0f, 10.0f), ida, Explorador(30.0f, 10.0f), Explorador(40.0f, 10.0f)});
    t->AddTropa(ida->DarHandle(), nullptr);
    EXPECT_EQ(t->DarExploradores().DarNumElementos(), 4) << "no troop twice";
    // Destroyed after being added but before Start, so Start has to leave it out. The three left
    // get 1, 11 and 21 with no gap where the second troop was: 1 + 10 * position among the living.
    mundo.DestruirTropa(ida);
    EXPECT_TRUE(t->Start());
    EXPECT_TRUE(t->EstaIniciada());
    EXPECT_EQ(CuentasHalcon(), (std::vector<int32_t>{1, 11, 21}));
}

TEST_F(TacticaExploracionAcomodadaTest, TheFalconGoesToTheBestRankedCellWithinNinetyCells) {
    // With this weighting the best ranked cell is the farthest one, which lets the test pin the
    // destination between 80 cells and the falcon's range.
    SoloDistancia(1.0f);
    CTropa* tropa = Explorador(5.0f, 5.0f);
    CTacticaExploracionAcomodada* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(tropa->DarHandle());
    ASSERT_NE(seguido, nullptr);
    const float distancia2 = seguido->destino.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado();
    EXPECT_LE(distancia2, kAlcanceHalconAcomodado * kAlcanceHalconAcomodado);
    EXPECT_GT(distancia2, 80.0f * 80.0f) << "the farthest cell in range, not a near one";
    EXPECT_TRUE(tropa->TieneHabilidadActivaDef(halcon));
    EXPECT_EQ(Primero().cuentaHalcon, kEsperaHalconAcomodado);
}

TEST_F(TacticaExploracionAcomodadaTest, WithoutTheFalconUsableTheTroopIsTrackedWhereItStands) {
    SoloDistancia(1.0f);
    CTropa* tropa = Explorador(5.0f, 5.0f);
    CTacticaExploracionAcomodada* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    ASSERT_TRUE(tropa->TieneHabilidadActivaDef(halcon));
    // Full mana keeps the second try from ending in the mana wait, so the path under test is the
    // one where the falcon itself cannot be used.
    tropa->LlenarMana();
    // The first try reloaded the countdown with this value, so the last of these updates is the
    // one that tries again.
    Pasos(t, kEsperaHalconAcomodado);
    const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(tropa->DarHandle());
    ASSERT_NE(seguido, nullptr);
    EXPECT_LE(seguido->destino.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado(), 1.0f);
}

TEST_F(TacticaExploracionAcomodadaTest, BelowNinetyPercentOfItsManaATroopWaitsThirtyToSixtyUpdates) {
    CTropa* tropa = Explorador(20.0f, 20.0f);
    // The multiplication comes first because 85 / 100 alone would be 0 in integers. With a maximum
    // of 200 this gives 170, under the 180 that ninety percent asks for.
    tropa->PonerMana(tropa->DarManaMaximo() * 85 / 100);
    CTacticaExploracionAcomodada* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    // The wait is a half-open range, from the base wait up to but not including twice the base.
    EXPECT_GE(Primero().cuentaHalcon, kEsperaHalconAcomodado);
    EXPECT_LT(Primero().cuentaHalcon, 2 * kEsperaHalconAcomodado);
    EXPECT_FALSE(tropa->TieneHabilidadActivaDef(halcon));
    // A troop waiting for mana is not handed to the grid, unlike one whose falcon cannot be used,
    // which is tracked where it stands.
    EXPECT_EQ(t->DarRejilla().BuscarExplorador(tropa->DarHandle()), nullptr);
}

TEST_F(TacticaExploracionAcomodadaTest, ATroopWithoutTheFalconIsAcceptedAndDroppedOnTheNextUpdate) {
    // AddTropa takes the troop without asking for the falcon; the update does the dropping, so the
    // test looks once before Start and again after one step.
    CTropa* legionarios = Romana(20.0f, 20.0f);
    CTacticaExploracionAcomodada* t = Nueva({legionarios});
    EXPECT_TRUE(t->ContieneTropa(legionarios->DarHandle()));
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    EXPECT_FALSE(t->ContieneTropa(legionarios->DarHandle()));
    EXPECT_FALSE(t->HaTerminado()) << "it never finishes by itself";
}

TEST_F(TacticaExploracionAcomodadaTest, AnEnemyThatSeesTheExplorerMakesItRun) {
    struct TCaso {
        float distancia;
        bool huye;
    };
    for (const TCaso caso : {TCaso{5.0f, true}, TCaso{60.0f, false}}) {
        SCOPED_TRACE(caso.distancia);
        CTropa* tropa = Explorador(40.0f, 40.0f);
        CTropa* enemigo = Germana(40.0f + caso.distancia, 40.0f);
        CTacticaExploracionAcomodada* t = Nueva({tropa});
        ASSERT_TRUE(t->Start());
        Pasos(t, 1);
        EXPECT_EQ(Primero().cuentaAmenaza, caso.huye ? kEsperaTrasHuida : kEsperaSinAmenaza);
        // The tactic goes before the troops it refers to. Both troops are then destroyed, since
        // the next case reuses the same spot in the same world and must meet only its own enemy.
        tactica.reset();
        mundo.DestruirTropa(tropa);
        mundo.DestruirTropa(enemigo);
    }
}

TEST_F(TacticaExploracionAcomodadaTest, SaveLoadSaveGivesTheSameBytes) {
    CTacticaExploracionAcomodada* t = Nueva({Explorador(10.0f, 10.0f), Explorador(30.0f, 30.0f)});
    ASSERT_TRUE(t->Start());
    // The two countdowns start at 1 and 11, so after three updates the first explorer has had its
    // turn and the second is still counting. The record then holds both situations.
    Pasos(t, 3);
    ComprobarIdaYVueltaTactica(t, prueba::RutaTemporal("exploracion_acomodada", "ida"));
}

TEST_F(TacticaExploracionAcomodadaTest, DamagedRecordsFailToLoadWithoutACrash) {
    CTacticaExploracionAcomodada* t = Nueva({Explorador(10.0f, 10.0f)});
    ASSERT_TRUE(t->Start());
    const std::string ruta = prueba::RutaTemporal("exploracion_acomodada", "danyada");
    const prueba::TBytesArchivo bytes = GuardarRegistro(t, ruta);
    // From the end: started (1), one explorer (8), its count (4).
    const size_t cuenta = bytes.size() - 1 - 8 - 4;
    prueba::TBytesArchivo enorme = bytes;
    // Offset 3 is the top byte of the little-endian count, so 1 becomes 0x7F000001, far more
    // explorers than the record has bytes for.
    enorme[cuenta + 3] = 0x7F;
    prueba::TBytesArchivo negativa = bytes;
    // Setting the top bit of the same byte turns the count into 0x80000001, which is negative as a
    // signed 32-bit value.
    negativa[cuenta + 3] = 0x80;
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 4)},
          std::pair{"a count beyond the bytes left", enorme},
          std::pair{"a negative count", negativa},
          std::pair{"cut in the grid", prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 40)}}) {
        // A fresh tactic for each load, so nothing read from one damaged record carries over into
        // the next.
        CTacticaExploracionAcomodada leida;
        EXPECT_NE(CargarRegistro(&leida, ruta, danyados), 0) << nombre;
    }
    std::remove(ruta.c_str());
}
