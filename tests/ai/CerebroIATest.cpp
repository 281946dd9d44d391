// The CPU brain: the vision grid shared by a visibility map, the human side's bare brain, the
// power of the training groups, the objective table and the brain's part of a strategy record.
#include "ai/strategies/CerebroIA.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/MapaExplorado.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaPlayer.h"
#include "ai/strategies/ParejaBandos.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"

namespace {

// Each test starts with three civilizations on separate visibility maps and no sharing. A test
// that needs a shared map points one civilization at another's before its brain is set up.
class CerebroIATest : public EstrategiaPrueba {
protected:
    // The base fixture is set up first, and the maps are then created in its world.
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        // Roma, Galia and Etruria own visibility maps 0, 1 and 2.
        mundo.CrearMapasVisibilidad(true, 3);
    }
    // n cells of the block at (x0, z0) seen now on the map.
    static void Ver(CMapaVisibilidad* mapa, int x0, int z0, int n) {
        // The block fills along z first, ten cells to a column: n = 40 from (0, 0) marks x 0 to 3
        // and z 0 to 9.
        for (int i = 0; i < n; i++) {
            mapa->PonerCelda(x0 + i / 10, z0 + i % 10, kCeldaVistaAhora | 1);
        }
    }
};

TEST_F(CerebroIATest, CivilizationsSharingAVisibilityMapShareTheGridOfItsOwner) {
    CMapaVisibilidad* deRoma = roma->DarMapaVisibilidad();
    // The map is shared before either strategy is made, so both brains already see the common map
    // when they look for their grid.
    etruria->PonerMapaVisibilidad(deRoma);
    CEstrategia* propia = Estrategia(roma);
    CEstrategia* aliada = Estrategia(etruria);
    CMapaExplorado* rejilla = propia->DarCerebro()->DarRejillaVision();
    // The null check comes first because two brains without a grid would also compare equal.
    ASSERT_NE(rejilla, nullptr);
    EXPECT_EQ(aliada->DarCerebro()->DarRejillaVision(), rejilla);
    EXPECT_EQ(rejilla->DarPaso(), kCeldasBloqueVision);
    CEstrategia* galaica = Estrategia(galia);
    EXPECT_NE(galaica->DarCerebro()->DarRejillaVision(), rejilla);

    // Without a strategy the owner leads nothing: the first civilization on its map does.
    CMapaVisibilidad* deGalia = galia->DarMapaVisibilidad();
    // Galia gives up its strategy but still owns the map Etruria moves to. Etruria's brain is then
    // started again, since it had taken its grid while on Roma's map.
    galia->PonerEstrategia(nullptr);
    etruria->PonerMapaVisibilidad(deGalia);
    etruria->DarEstrategia()->IniciarCerebro();
    ASSERT_NE(etruria->DarEstrategia()->DarCerebro()->DarRejillaVision(), nullptr);
    // A different pointer shows that the restarted brain let go of the grid it shared with Roma.
    EXPECT_NE(etruria->DarEstrategia()->DarCerebro()->DarRejillaVision(), rejilla);
}

TEST_F(CerebroIATest, TheGridIsRefreshedFirstAtTheCivilizationIndexPlus15ThenEvery15) {
    CEstrategia* estrategia = Estrategia(galia);
    CCerebroIA* cerebro = estrategia->DarCerebro();
    CMapaExplorado* rejilla = cerebro->DarRejillaVision();
    ASSERT_NE(rejilla, nullptr);
    // The index staggers the first refresh only. With a period of 15, index 1 refreshes on its
    // 16th update and index 2 on its 17th, so civilizations started together don't all refresh at
    // once.
    const int32_t primera = galia->DarIndice() + kTicksRejillaVision;
    EXPECT_EQ(cerebro->DarCuentaRejillaVision(), primera);
    Ver(galia->DarMapaVisibilidad(), 0, 0, 40);
    // The cells were seen before the first update, yet the grid must not show them until the count
    // runs out. The loop stops one update short of that.
    for (int i = 1; i < primera; i++) {
        cerebro->Update();
        ASSERT_FALSE(rejilla->EstaExplorado(0, 0)) << "update " << i;
    }
    // This update uses up the count, copies what the map has seen and restarts the count at the
    // bare period, without the index.
    cerebro->Update();
    EXPECT_TRUE(rejilla->EstaExplorado(0, 0));
    EXPECT_EQ(cerebro->DarCuentaRejillaVision(), kTicksRejillaVision);

    // Cells 10 to 13 in x belong to the next block, which the grid answers for as (1, 0).
    Ver(galia->DarMapaVisibilidad(), 10, 0, 40);
    // For a period of 15 this makes 14 updates with no refresh; the one after the loop is the
    // 15th.
    for (int i = 1; i < kTicksRejillaVision; i++) {
        cerebro->Update();
    }
    EXPECT_FALSE(rejilla->EstaExplorado(1, 0));
    cerebro->Update();
    EXPECT_TRUE(rejilla->EstaExplorado(1, 0));
}

TEST_F(CerebroIATest, TheHumanSidesBrainHasATableAndNoParts) {
    CEstrategia* humana = Estrategia<CEstrategiaPlayer>(galia);
    CCerebroIA* cerebro = humana->DarCerebro();
    ASSERT_NE(cerebro, nullptr);
    EXPECT_TRUE(cerebro->EstaInicializado());
    // Every part is checked for null, so code that works on any side's brain has to allow for a
    // human side that has none of them.
    EXPECT_EQ(cerebro->DarGestorTropas(), nullptr);
    EXPECT_EQ(cerebro->DarMemoria(), nullptr);
    EXPECT_EQ(cerebro->DarParejaBandos(), nullptr);
    EXPECT_EQ(cerebro->DarMapaInfluencia(), nullptr);
    EXPECT_EQ(cerebro->DarActitud(), nullptr);
    EXPECT_NE(cerebro->DarRejillaVision(), nullptr) << "it leads its own visibility map";
    // The helper leaves the new objective in the brain's table, so the lookup by id works without
    // a call to AnyadirObjetivo.
    CObjetivoPrueba* objetivo = Objetivo(humana);
    EXPECT_EQ(cerebro->BuscarObjetivo(objetivo->DarId()), objetivo);

    // Roma's ordinary strategy is the contrast: its brain has the parts, and its attitude is the
    // very object the strategy hands out.
    CEstrategia* completa = Estrategia(roma);
    EXPECT_NE(completa->DarGestorTropas(), nullptr);
    EXPECT_NE(completa->DarMemoria(), nullptr);
    EXPECT_NE(completa->DarCerebro()->DarParejaBandos(), nullptr);
    EXPECT_EQ(completa->DarCerebro()->DarActitud(), completa->DarActitud());
    EXPECT_STREQ(completa->DarCerebro()->DarNombreTipoTropa(), "TIPO_A");
}

TEST_F(CerebroIATest, GroupPowersCountATroopInEachOfItsGroupsAndOnceInTheTotal) {
    CDefinicionesTropaPrueba::Unidad("HONDERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    for (const char* tipo : {"SOLDADO", "CENTURIA", "HONDERO"}) {
        // An equal power of 100 makes a troop's power its head count times 100, so the totals
        // below can be worked out by hand.
        BuscarDefUnidad(tipo)->potenciaTropa = 100;
    }
    // HONDERO goes into both groups, which is what separates the sum of the groups from the total.
    PonerEnGrupo("PESADAS", "SOLDADO");
    PonerEnGrupo("PESADAS", "HONDERO");
    PonerEnGrupo("DISTANCIA", "CENTURIA");
    PonerEnGrupo("DISTANCIA", "HONDERO");
    CEstrategia* estrategia = Estrategia(roma);
    CCerebroIA* cerebro = estrategia->DarCerebro();
    cerebro->PonerDefTipoTropa(&tiposTropa);
    // Clearing first makes PESADAS entry 0 and DISTANCIA entry 1, the positions the checks rely
    // on.
    cerebro->VaciarGruposEntrenar();
    cerebro->AnyadirGrupoEntrenar("PESADAS", 60);
    cerebro->AnyadirGrupoEntrenar("DISTANCIA", 40);
    // NAVES, a group this test puts no troop in, adds no entry. The second PESADAS changes the
    // wanted share of the existing entry from 60 to 65 instead of adding another.
    cerebro->AnyadirGrupoEntrenar("NAVES", 10);
    cerebro->AnyadirGrupoEntrenar("PESADAS", 65);
    ASSERT_EQ(cerebro->DarGruposEntrenar().size(), 2u);
    EXPECT_EQ(cerebro->DarGruposEntrenar()[0].porcentajeDeseado, 65);

    // With none of their troops the shares keep their values.
    cerebro->CalcularPotenciaGrupos();
    EXPECT_EQ(cerebro->DarPotenciaEntrenada(), 0);
    EXPECT_EQ(cerebro->DarGruposEntrenar()[0].porcentaje, 0);

    CTropa* tropas[] = {NuevaTropa(roma, 5.0f, 5.0f, 10, "SOLDADO"),
                        NuevaTropa(roma, 10.0f, 5.0f, 6, "CENTURIA"),
                        NuevaTropa(roma, 15.0f, 5.0f, 4, "HONDERO")};
    ASSERT_TRUE(tropas[0] && tropas[1] && tropas[2]);
    // Galia's four soldiers must not count for Roma; if they did, PESADAS would reach 1800.
    ASSERT_NE(NuevaTropa(galia, 20.0f, 5.0f, 4, "SOLDADO"), nullptr);
    cerebro->CalcularPotenciaGrupos();
    // This is a reference to the brain's own vector, so the checks after the troops are destroyed
    // read the recalculated values through it. Adding or clearing groups in between could
    // invalidate it.
    const std::vector<TGrupoEntrenar>& grupos = cerebro->DarGruposEntrenar();
    // PESADAS is 10 * 100 + 4 * 100 = 1400 and DISTANCIA 6 * 100 + 4 * 100 = 1000. The total takes
    // the slingers once: 1000 + 600 + 400 = 2000. The shares are 1400 / 2000 = 70 and 1000 / 2000
    // = 50, so together they may pass 100.
    EXPECT_EQ(grupos[0].potencia, 1400);
    EXPECT_EQ(grupos[1].potencia, 1000);
    EXPECT_EQ(cerebro->DarPotenciaEntrenada(), 2000);
    EXPECT_EQ(grupos[0].porcentaje, 70);
    EXPECT_EQ(grupos[1].porcentaje, 50);

    for (CTropa* tropa : tropas) {
        mundo.DestruirTropa(tropa);
    }
    // The powers drop to 0, but with a total of 0 there is nothing to divide by, so the shares
    // stay at 70 and 50.
    cerebro->CalcularPotenciaGrupos();
    EXPECT_EQ(grupos[0].potencia, 0);
    EXPECT_EQ(grupos[1].potencia, 0);
    EXPECT_EQ(cerebro->DarPotenciaEntrenada(), 0);
    EXPECT_EQ(grupos[0].porcentaje, 70);
    EXPECT_EQ(grupos[1].porcentaje, 50);
}

TEST_F(CerebroIATest, TheTableKeepsOneEntryPerIdAndAnswersForOtherCivilizations) {
    CEstrategia* propia = Estrategia(roma);
    CEstrategia* ajena = Estrategia(galia);
    CCerebroIA* cerebro = propia->DarCerebro();
    CObjetivoPrueba* objetivo = Objetivo(propia);
    // The helper has already put this objective in the table, so adding it again must leave a
    // single entry.
    cerebro->AnyadirObjetivo(objetivo);
    EXPECT_EQ(cerebro->DarObjetivos().size(), 1u);
    EXPECT_EQ(cerebro->DarSiguienteId(), objetivo->DarId() + 1);
    CObjetivoPrueba* suyo = Objetivo(ajena);

    // The second argument picks the civilization whose table is searched, so one brain can find
    // another side's objective.
    EXPECT_EQ(cerebro->BuscarObjetivo(objetivo->DarId(), roma->DarIndice()), objetivo);
    EXPECT_EQ(cerebro->BuscarObjetivo(suyo->DarId(), galia->DarIndice()), suyo);
    // This holds only because the two objectives have different ids; otherwise Roma's table would
    // return its own.
    EXPECT_EQ(cerebro->BuscarObjetivo(suyo->DarId(), roma->DarIndice()), nullptr);
    EXPECT_EQ(cerebro->BuscarObjetivo(suyo->DarId(), etruria->DarIndice()), nullptr)
        << "a civilization without a strategy";
    // An id of -1 and a civilization index that doesn't exist both give null.
    EXPECT_EQ(cerebro->BuscarObjetivo(-1, roma->DarIndice()), nullptr);
    EXPECT_EQ(cerebro->BuscarObjetivo(objetivo->DarId(), 40), nullptr);

    // Taking an objective out of the table doesn't destroy it: the same pointer is added back
    // below.
    cerebro->QuitarObjetivo(objetivo);
    EXPECT_EQ(cerebro->BuscarObjetivo(objetivo->DarId()), nullptr);
    cerebro->AnyadirObjetivo(objetivo);
}

TEST_F(CerebroIATest, AListOfObjectivesLoadsByIdAndFailsOnAnIdTheTableLacks) {
    CEstrategia* estrategia = Estrategia(roma);
    CCerebroIA* cerebro = estrategia->DarCerebro();
    CObjetivoPrueba* a = Objetivo(estrategia);
    CObjetivoPrueba* b = Objetivo(estrategia);
    cerebro->AnyadirObjetivo(a);
    cerebro->AnyadirObjetivo(b);
    const std::string ruta = prueba::RutaTemporal("cerebro", "lista_objetivos");
    // One helper serves both directions, since the same call writes or reads according to how the
    // archive was opened. The result is 0 on success and 1 on failure.
    auto pasar = [&](bool escribir, CLista<CObjetivo*>* lista) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            int resultado = 0;
            SerializarListaRefEnteCerebro(archivo, nullptr, &resultado, lista, cerebro);
            return resultado;
        });
    };
    CLista<CObjetivo*> guardada;
    // b goes in before a, against the order in which they were made, so a load that sorted by id
    // or followed the table would show.
    ASSERT_NE(guardada.Anyadir(b), nullptr);
    ASSERT_NE(guardada.Anyadir(a), nullptr);
    ASSERT_EQ(pasar(true, &guardada), 0);
    CLista<CObjetivo*> leida;
    // The list starts with an entry of its own; a load that appended would end with three.
    ASSERT_NE(leida.Anyadir(b), nullptr) << "emptied before loading";
    ASSERT_EQ(pasar(false, &leida), 0);
    ASSERT_EQ(leida.DarNumElementos(), 2);
    EXPECT_EQ(leida.DarCabeza()->elemento, b);
    EXPECT_EQ(leida.DarCola()->elemento, a);

    // The file still holds the id of a, but ids are resolved through the table at load time, so
    // the load fails once a is gone.
    cerebro->QuitarObjetivo(a);
    EXPECT_EQ(pasar(false, &leida), 1) << "an objective the table no longer holds";
    // With a back in the table, the next failure can only come from the empty entry.
    cerebro->AnyadirObjetivo(a);
    ASSERT_NE(guardada.Anyadir(nullptr), nullptr);
    ASSERT_EQ(pasar(true, &guardada), 0);
    EXPECT_EQ(pasar(false, &leida), 1) << "an empty entry is written, never loaded";
    std::remove(ruta.c_str());
}

TEST_F(CerebroIATest, TheBrainsRecordKeepsItsCountsGridPairAndGroups) {
    PonerEnGrupo("PESADAS", "SOLDADO");
    CEstrategia* estrategia = Estrategia(roma);
    CCerebroIA* cerebro = estrategia->DarCerebro();
    // Three updates move both counters off their starting values, so a load that merely started a
    // fresh brain would be noticed.
    for (int i = 0; i < 3; i++) {
        cerebro->Update();
    }
    cerebro->DarParejaBandos()->PonerOpcion(0x40, true);
    // The record is taken before Roma's strategy is replaced; the old strategy and brain are not
    // used after that.
    const prueba::TBytesArchivo bytes = Guardar(estrategia);

    auto* leida = new CEstrategiaDefensiva;
    roma->PonerEstrategia(leida, 1);
    ASSERT_EQ(Cargar(leida, roma, bytes), 0);
    CCerebroIA* cargado = leida->DarCerebro();
    ASSERT_NE(cargado, nullptr);
    EXPECT_TRUE(cargado->EstaInicializado());
    EXPECT_EQ(cargado->DarNumUpdates(), 3);
    // The countdown resumes where it was instead of restarting: index 0 and a period of 15 leave
    // 12.
    EXPECT_EQ(cargado->DarCuentaRejillaVision(), kTicksRejillaVision + roma->DarIndice() - 3);
    EXPECT_NE(cargado->DarRejillaVision(), nullptr);
    ASSERT_NE(cargado->DarParejaBandos(), nullptr);
    EXPECT_TRUE(cargado->DarParejaBandos()->TieneOpcion(0x40));
    EXPECT_NE(cargado->DarGestorTropas(), nullptr);
    EXPECT_NE(cargado->DarMemoria(), nullptr);
    EXPECT_EQ(cargado->DarCivilizacion(), roma);
    EXPECT_EQ(cargado->DarEstrategia(), leida);
    // Saving the loaded strategy again also covers what has no check of its own here, such as the
    // training groups.
    EXPECT_EQ(Guardar(leida), bytes);
}

}  // namespace
