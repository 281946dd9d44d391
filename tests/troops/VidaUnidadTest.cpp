// The soldier's life: hit points and death, regeneration, timed effects, damage over time, the
// auras of centurions and medics, centurion experience and the saved block of its life.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "structures/Estructura.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

using prueba::TBytesArchivo;

// Gives each test a world with one civilization, builders for abilities, troops and races, and a
// temporary path for a save file. A test usually registers its definitions first, then places
// soldiers through TropaDe, drives a soldier directly and compares what its troop or the world
// reports. Pasar sends a soldier through the save code in either direction, always over the same
// path, so a later write replaces an earlier one.
class VidaUnidadTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        civilizacion = Civilizacion(0, true);
    }
    // The result of remove is ignored because most tests never write the file, and a missing file
    // is no failure.
    void TearDown() override {
        std::remove(ruta.c_str());
        FormacionTropaPrueba::TearDown();
    }
    // A registered ability of the interned name with the flag word.
    static TDefHabilidad* Habilidad(const char* nombre, uint32_t flags) {
        // Name and flags are filled in before the definition is registered, while fields such as
        // tiempoBasicoParaliza are set by the tests afterwards, through the returned pointer.
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        habilidad->flagsTipo = flags;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        return habilidad;
    }
    // A troop of n soldiers of the civilization at the point.
    CTropa* TropaDe(int32_t n, float x, float z) {
        CTropa* tropa = Tropa(n, &filas, x, z);
        tropa->PonerCivilizacion(civilizacion);
        return tropa;
    }
    // A race with centurion thresholds and bonuses, given to the civilization.
    void RazaConNiveles(std::initializer_list<int32_t> umbrales, int32_t vidaPorNivel) {
        // Levels go in the order of the given list, and the race reaches the civilization only
        // once it is complete.
        auto* raza = CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        for (int32_t umbral : umbrales) {
            auto* nivel = CrearDefinicion<TNivelCenturion>();
            nivel->experiencia = umbral;
            // A failure here returns from this helper only. The calling test goes on, with a
            // civilization that was not given this race.
            ASSERT_EQ(raza->nivelesCenturion.Insertar(nivel, -1), 0);
        }
        raza->incrementoVidaCenturion = vidaPorNivel;
        civilizacion->PonerRaza(raza);
    }
    // With escribir true the soldier is written to ruta; with false its state is read back from
    // ruta into the same object.
    int Pasar(CUnidad* unidad, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, unidad, &mundo);
    }

    CCivilizacion* civilizacion = nullptr;
    std::string ruta = prueba::RutaTemporal("vida", "soldado.sav");
};

// --- hit points and death ---

TEST_F(VidaUnidadTest, ANegativeValueKillsOnceAndTheTroopLosesTheOldHitPoints) {
    CTropa* tropa = TropaDe(2, 10.0f, 10.0f);
    CUnidad* unidad = tropa->DarUnidad(0);
    // Two soldiers of 10 hit points each.
    ASSERT_EQ(tropa->DarVida(), 20);
    // The value is held at 0, so the troop must lose the 10 points the soldier really had and not
    // 15: 20 - 10 = 10.
    unidad->PonerVida(-5);
    EXPECT_EQ(unidad->DarVida(), 0);
    EXPECT_EQ(tropa->DarVida(), 10);
    ASSERT_EQ(mundo.DarUnidadesMuertas().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarUnidadesMuertas()[0], unidad->DarHandle());

    // Death is final: the 7 is ignored, the troop total stays at 10 and the soldier is not listed
    // among the dead a second time.
    unidad->PonerVida(7);
    EXPECT_EQ(unidad->DarVida(), 0) << "a dead soldier never changes";
    EXPECT_EQ(tropa->DarVida(), 10);
    EXPECT_EQ(mundo.DarUnidadesMuertas().DarNumElementos(), 1);
}

// PonerVida keeps the total of a troop up to date, so a soldier that was never added to one takes
// the path where there is no total. Both a plain change and a death must work there.
TEST_F(VidaUnidadTest, ASoldierWithoutTroopDiesWithoutATotalToKeep) {
    auto* suelta = new CUnidad;
    ASSERT_EQ(suelta->Init("SOLDADO", CrearVector3(3.0f, 0.0f, 3.0f), 0.0f, &mundo), 0);
    suelta->PonerVida(4);
    EXPECT_EQ(suelta->DarVida(), 4);
    suelta->PonerVida(0);
    EXPECT_EQ(suelta->DarVida(), 0);
    delete suelta;
}

TEST_F(VidaUnidadTest, ARetiredSoldierLeavesItsTroopAndItsSideCountsTheLoss) {
    auto* propia = new CTropa;
    ASSERT_EQ(propia->Init(0.0f, "SOLDADO", CrearVector3(4.0f, 0.0f, 4.0f), &mundo.DarMapa(),
                           &mundo),
              0);
    ASSERT_TRUE(civilizacion->AnyadirTropa(propia));
    auto* unidad = new CUnidad;
    ASSERT_EQ(unidad->Init("SOLDADO", CrearVector3(4.0f, 0.0f, 4.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(propia->AnyadirUnidad(unidad));
    // The handle is read before Retirar, so that the lookup below asks for the id under which the
    // soldier was known to the world.
    const int32_t id = unidad->DarHandle();
    unidad->PonerVida(0);
    // Retirar undoes the links one by one: the formation empties, the handle no longer resolves,
    // the civilization counts one loss and the soldier forgets its troop. It does not free the
    // object, which is why the test deletes it at the end.
    unidad->Retirar();
    EXPECT_EQ(propia->DarNumUnidadesFormacion(), 0);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), nullptr);
    EXPECT_EQ(civilizacion->DarUnidadesPerdidas(), 1);
    EXPECT_EQ(unidad->DarTropa(), nullptr);
    delete unidad;
}

// A structure that keeps the ids of the troops it lets go.
class CEstructuraQueSuelta : public CEstructura {
public:
    // Replaces the base behaviour completely and only records the id, so the test can see both
    // when a troop is let go and how often.
    void QuitarTropa(int32_t idTropa) override { sueltas.push_back(idTropa); }
    std::vector<int32_t> sueltas;
};

// The troop must stay in its structure while it has a soldier left. It is let go exactly once,
// when the second of the two retires.
TEST_F(VidaUnidadTest, TheLastSoldierToGoLetsItsTroopOutOfItsStructure) {
    CEstructuraQueSuelta estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    auto* propia = new CTropa;
    ASSERT_EQ(propia->Init(0.0f, "SOLDADO", CrearVector3(4.0f, 0.0f, 4.0f), &mundo.DarMapa(),
                           &mundo),
              0);
    ASSERT_TRUE(civilizacion->AnyadirTropa(propia));
    CUnidad* unidades[2];
    for (CUnidad*& unidad : unidades) {
        unidad = new CUnidad;
        ASSERT_EQ(unidad->Init("SOLDADO", CrearVector3(4.0f, 0.0f, 4.0f), 0.0f, &mundo), 0);
        ASSERT_TRUE(propia->AnyadirUnidad(unidad));
    }
    propia->AsignarEstructura(estructura.DarHandle());
    // Expected record after each retirement: nothing after the first, the id of the troop after
    // the second.
    const std::vector<std::vector<int32_t>> sueltas = {{}, {propia->DarHandle()}};
    for (int i = 0; i < 2; i++) {
        unidades[i]->PonerVida(0);
        unidades[i]->Retirar();
        EXPECT_EQ(estructura.sueltas, sueltas[i]) << i;
        delete unidades[i];
    }
}

TEST_F(VidaUnidadTest, EverySoldierShownToTheLocalPlayerCountsInItsTroop) {
    CTropa* tropa = TropaDe(3, 10.0f, 10.0f);
    // The flag is added with OR to keep the other flags of the soldier. One hidden soldier out of
    // three leaves a count of 2.
    tropa->DarUnidad(2)->PonerFlags(tropa->DarUnidad(2)->DarFlags() | FLAG_UNIDAD_OCULTA_LOCAL);
    for (int i = 0; i < 3; i++) {
        // Called on the soldiers and not on the troop, so nothing resets the count here except the
        // explicit call below.
        tropa->DarUnidad(i)->ActualizarVisibilidad(nullptr, true, false);
    }
    EXPECT_EQ(tropa->DarUnidadesMostradas(), 2);
    tropa->ReiniciarUnidadesMostradas();
    EXPECT_EQ(tropa->DarUnidadesMostradas(), 0);
}

// The troop's visibility pass counts the soldiers shown in that pass, not in every pass so far.
TEST_F(VidaUnidadTest, EachVisibilityPassCountsItsShownSoldiersAfresh) {
    mundo.CrearMapasVisibilidad(true, 1);
    CTropa* tropa = TropaDe(3, 10.0f, 10.0f);
    tropa->DarUnidad(2)->PonerFlags(tropa->DarUnidad(2)->DarFlags() | FLAG_UNIDAD_OCULTA_LOCAL);
    // Without a reset at the start of each pass the count would read 2, 4 and 6 instead of 2 every
    // time.
    for (int pasada = 0; pasada < 3; pasada++) {
        tropa->ActualizarVisibilidad(nullptr, true, false);
        EXPECT_EQ(tropa->DarUnidadesMostradas(), 2) << pasada;
    }
}

// A soldier that joins burning counts in its new troop, and leaving never takes the count below
// zero.
TEST_F(VidaUnidadTest, ABurningSoldierCountsInTheTroopItJoinsAndLeaves) {
    CTropa* origen = TropaDe(2, 10.0f, 10.0f);
    CTropa* destino = TropaDe(2, 14.0f, 10.0f);
    CUnidad* unidad = origen->DarUnidad(0);
    unidad->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 31, 0.25f});
    ASSERT_EQ(origen->DarNumQuemandose(), 1);
    // The soldier goes on burning after it leaves. Only the count of the troop drops, and the same
    // soldier then raises the count of the troop it joins.
    origen->QuitarUnidad(unidad);
    EXPECT_EQ(origen->DarNumQuemandose(), 0);
    ASSERT_TRUE(destino->AnyadirUnidad(unidad));
    EXPECT_EQ(destino->DarNumQuemandose(), 1);
    destino->QuitarUnidad(unidad);
    EXPECT_EQ(destino->DarNumQuemandose(), 0);
    // Out of both troops by now, the soldier is freed by the test itself.
    delete unidad;
}

TEST_F(VidaUnidadTest, RegenerationEveryFifteenTicksStopsAtTheMaximumAndNeverRevives) {
    // Set on the definition before the troop is made: each regeneration step is worth 3 hit
    // points.
    soldado->regeneracion = 3;
    CTropa* tropa = TropaDe(2, 10.0f, 10.0f);
    CUnidad* herida = tropa->DarUnidad(0);
    CUnidad* muerta = tropa->DarUnidad(1);
    herida->PonerVida(5);
    muerta->PonerVida(0);
    struct Caso {
        int ticks;
        int32_t vida;
    };
    // The ticks run on from case to case. From 5 hit points, ticks 1 to 14 change nothing and tick
    // 15 gives 8. Tick 29 still reads 8, and tick 30 would give 11 but stops at the maximum of 10.
    // Tick 45 leaves it at 10.
    const Caso casos[] = {{14, 5}, {1, 8}, {14, 8}, {1, 10}, {15, 10}};
    for (const Caso& caso : casos) {
        for (int i = 0; i < caso.ticks; i++) {
            herida->Regenerar();
            // The dead soldier gets the same ticks, so three regeneration steps fall due for it
            // and must still leave it at 0.
            muerta->Regenerar();
        }
        EXPECT_EQ(herida->DarVida(), caso.vida);
        EXPECT_EQ(muerta->DarVida(), 0);
    }
}

// --- effects ---

TEST_F(VidaUnidadTest, TheThirdParalysedSoldierOfATroopIsHeldThreeTimesAsLong) {
    TDefHabilidad* red = Habilidad("RED", FLAG_PARALIZA_UNIDADES);
    red->tiempoBasicoParaliza = 30;
    CTropa* tropa = TropaDe(3, 10.0f, 10.0f);
    for (int i = 0; i < 3; i++) {
        tropa->DarUnidad(i)->AnyadirEfecto(red, 0);
        ASSERT_EQ(tropa->DarUnidad(i)->DarNumEfectos(), 1);
        // The basic 30 ticks are multiplied by the soldier's place among those paralysed in the
        // troop: 30, 60, then 90.
        EXPECT_EQ(tropa->DarUnidad(i)->DarEfecto(0)->ticks, 30 * (i + 1));
        EXPECT_TRUE(tropa->DarUnidad(i)->EstaParalizada());
    }
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 3);
}

TEST_F(VidaUnidadTest, EffectsRunOutExceptPermanentOnesAndTheLastTakesAFreedPlace) {
    TDefHabilidad* corta = Habilidad("FRENESI", 0);
    TDefHabilidad* larga = Habilidad("FISICO", 0);
    TDefHabilidad* fija = Habilidad("REZAR", 0);
    // One tick makes this effect run out at the first update, while the other timed one, with 5,
    // survives it.
    corta->tiempoBasicoParaliza = 1;
    larga->tiempoBasicoParaliza = 5;
    CTropa* tropa = TropaDe(1, 10.0f, 10.0f);
    CUnidad* unidad = tropa->DarUnidad(0);
    unidad->AnyadirEfecto(corta, 0);
    unidad->AnyadirEfecto(fija, kEfectoPermanente);
    unidad->AnyadirEfecto(larga, 0);
    EXPECT_FALSE(unidad->EfectosAcabados());
    // The list holds corta, fija, larga. Removing the first moves the last into index 0 and leaves
    // fija at 1, so an index to an effect does not stay valid across an update.
    unidad->ActualizarEfectos();
    ASSERT_EQ(unidad->DarNumEfectos(), 2);
    EXPECT_EQ(unidad->DarEfecto(0)->habilidad, larga) << "the last moved into the freed place";
    EXPECT_EQ(unidad->DarEfecto(1)->habilidad, fija);
    // Ten updates are more than the 4 ticks larga has left; the permanent effect must outlast
    // them.
    for (int i = 0; i < 10; i++) {
        unidad->ActualizarEfectos();
    }
    ASSERT_EQ(unidad->DarNumEfectos(), 1);
    EXPECT_TRUE(unidad->TieneEfecto(fija));
    // A permanent effect does not count as pending, so the soldier reports its effects finished
    // although one is still held.
    EXPECT_TRUE(unidad->EfectosAcabados());
    // Prolonging gives even the permanent effect ticks to run, and the soldier has a pending
    // effect again.
    unidad->ProlongarEfecto(fija, 4);
    EXPECT_FALSE(unidad->EfectosAcabados());
}

TEST_F(VidaUnidadTest, BurningCountsInTheTroopOnceAndItsDamageIsAShareOfTheMaximum) {
    CTropa* tropa = TropaDe(2, 10.0f, 10.0f);
    CUnidad* unidad = tropa->DarUnidad(0);
    unidad->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 31, 0.25f});
    // A second fire on a burning soldier must not raise the count of the troop again, or a single
    // removal could not bring it back to 0.
    unidad->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 31, 0.25f});
    EXPECT_TRUE(unidad->EstaQuemandose());
    EXPECT_EQ(tropa->DarNumQuemandose(), 1);
    // A quarter of the maximum of 10 is 2.5, and the whole damage is 2.
    EXPECT_EQ(unidad->DarDanyoPeriodico(), 2);
    unidad->QuitarDanyoPeriodico(DANYO_PERIODICO_VENENO);
    EXPECT_TRUE(unidad->EstaQuemandose()) << "only a record of the kind goes";
    // Clears the periodic damage along with the effects and takes the soldier out of the burning
    // count of its troop.
    unidad->QuitarEfectos();
    EXPECT_FALSE(unidad->EstaQuemandose());
    EXPECT_EQ(tropa->DarNumQuemandose(), 0);
    EXPECT_EQ(unidad->DarDanyoPeriodico(), 0);
}

// --- auras and experience ---

TEST_F(VidaUnidadTest, AMedicsAuraLeavesOutAlliedMachinesButACenturionsDoesNot) {
    TDefUnidad* medico = CDefinicionesTropaPrueba::Unidad("MEDICO", "MEDICO", ESPECIAL_MEDICO,
                                                          "CUADRO");
    TDefUnidad* centurion = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION",
                                                             ESPECIAL_CENTURION, "CUADRO");
    // The two auras take their reach from different places: the centurion from its own unit
    // definition, the medic from the RANGO_REGENERACION ability. Both are 5 here, so only the rule
    // about machines can make the results differ.
    centurion->radioAccionCenturion = 5.0f;
    Habilidad("RANGO_REGENERACION", 0)->rangoMaximo = 5.0f;
    CTropa* propia = TropaDe(1, 10.0f, 10.0f);
    CTropa* infanteria = TropaDe(1, 12.0f, 10.0f);
    CTropa* conMaquina = TropaDe(1, 10.0f, 12.0f);
    // At 6 from the centre this troop is outside both auras; the other two stand at 2.
    CTropa* lejana = TropaDe(1, 16.0f, 10.0f);
    conMaquina->PonerIdMaquina(conMaquina->DarUnidad(0)->DarHandle());
    (void)lejana;
    struct Caso {
        const char* que;
        const TDefUnidad* tipo;
        std::vector<int32_t> ids;
    };
    const Caso casos[] = {
        {"medic", medico, {infanteria->DarHandle()}},
        {"centurion", centurion, {infanteria->DarHandle(), conMaquina->DarHandle()}},
    };
    for (const Caso& caso : casos) {
        CUnidad* especial = propia->DarUnidad(0);
        // The same soldier plays both types in turn, so each calculation must start from an empty
        // list. A leftover from the medic would show the infantry twice for the centurion.
        especial->PonerDefUnidad(caso.tipo);
        especial->CalcularTropasEnAura();
        std::vector<int32_t> ids;
        for (auto* nodo = especial->DarTropasEnAura().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        // Both lists are sorted because the order of the aura list is not part of what is tested.
        std::sort(ids.begin(), ids.end());
        std::vector<int32_t> esperados = caso.ids;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(ids, esperados) << caso.que;
    }
}

TEST_F(VidaUnidadTest, ACenturionIsHealedOnlyWhenItPassesTheThresholdAfterItsHighest) {
    TDefUnidad* centurion = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION",
                                                             ESPECIAL_CENTURION, "CUADRO");
    // The expected maxima follow from the basic 10 hit points plus 20 for each threshold passed
    // after the first: experience 150 gives 10 + 20 = 30, and 350 gives 10 + 40 = 50.
    RazaConNiveles({50, 100, 300}, 20);
    struct Caso {
        const char* que;
        int32_t antes;
        int32_t despues;
        int32_t vida;  // after the change, from 5
    };
    // Only a centurion that had already passed a threshold is healed. From 60 to 150 it passes 100
    // and is healed; from 10 to 150 it passes two thresholds but had none before, so it stays at
    // 5. Reaching exactly 300 is not enough, since the comparison is strict.
    const Caso casos[] = {
        {"past its next threshold: healed to its new maximum", 150, 350, 50},
        {"below the next threshold", 150, 250, 5},
        {"past the threshold after the lowest one reached", 60, 150, 30},
        {"its first level-up: no threshold reached before", 10, 150, 5},
        {"exactly at the threshold is not past it", 120, 300, 5},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaDe(1, 10.0f, 10.0f);
        CUnidad* jefe = tropa->DarUnidad(0);
        jefe->PonerDefUnidad(centurion);
        jefe->PonerExperiencia(caso.antes);
        // Lowered after the first experience is set, so that any healing by that call cannot hide
        // what the second one does.
        jefe->PonerVida(5);
        jefe->PonerExperiencia(caso.despues);
        EXPECT_EQ(jefe->DarVida(), caso.vida) << caso.que;
    }
}

// --- saved block ---

TEST_F(VidaUnidadTest, EffectsBurningAndAReleasedFamiliarRoundTripByteForByte) {
    TDefHabilidad* red = Habilidad("RED", 0);
    TDefHabilidad* frenesi = Habilidad("FRENESI", 0);
    red->tiempoBasicoParaliza = 12;
    frenesi->tiempoBasicoParaliza = 40;
    CTropa* tropa = TropaDe(1, 10.0f, 10.0f);
    CUnidad* unidad = tropa->DarUnidad(0);
    unidad->AnyadirEfecto(red, 0);
    unidad->AnyadirEfecto(frenesi, kEfectoPermanente);
    unidad->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 45, 0.1f});
    ASSERT_TRUE(unidad->PonerRegistroFamiliar(77, FAMILIAR_HALCON));
    ASSERT_EQ(Pasar(unidad, true), 0);
    // The bytes are kept now because the last write of the test goes to the same path.
    const TBytesArchivo escritos = prueba::Leer(ruta);

    // The state is cleared and the familiar replaced before reading, so the values checked below
    // can only come from the file.
    unidad->QuitarEfectos();
    ASSERT_TRUE(unidad->PonerRegistroFamiliar(-1, FAMILIAR_LOBO));
    // The soldier is read back into the same object, which is still in its troop.
    CUnidad* leida = unidad;
    ASSERT_EQ(Pasar(leida, false), 0);
    ASSERT_EQ(leida->DarNumEfectos(), 2);
    EXPECT_EQ(leida->DarEfecto(0)->habilidad, red);
    EXPECT_EQ(leida->DarEfecto(0)->ticks, 12);
    EXPECT_EQ(leida->DarEfecto(1)->flags, kEfectoPermanente);
    ASSERT_NE(leida->DarRegistroDanyoPeriodico(), nullptr);
    EXPECT_EQ(leida->DarRegistroDanyoPeriodico()->ticks, 45);
    // QuitarEfectos had brought this count down, so reading the burning record must also restore
    // the count of the troop.
    EXPECT_EQ(tropa->DarNumQuemandose(), 1);
    ASSERT_NE(leida->DarRegistroFamiliar(), nullptr);
    EXPECT_EQ(leida->DarRegistroFamiliar()->id, 77);
    EXPECT_EQ(leida->DarRegistroFamiliar()->tipo, FAMILIAR_HALCON);

    // Writing the restored soldier again and comparing all bytes also catches saved fields that
    // are not checked one by one above.
    ASSERT_EQ(Pasar(leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), escritos);
}

}  // namespace
