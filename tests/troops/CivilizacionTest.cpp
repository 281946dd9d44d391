// The civilization: its points, honour and limits, who counts as its enemy, the troops' step and
// their changes of side, the lit zones' countdown, the interface's pickers and the saved block
// with its failures.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using prueba::TBytesArchivo;

// A troop of a given type that notes its steps; its soldiers are added by the test.
class CTropaPrueba : public CTropa {
public:
    CTropaPrueba(const TDefUnidad* tipo, std::vector<int32_t>* pasos) : tipo(tipo), pasos(pasos) {}
    const void* DarDefinicion() const override { return tipo; }
    // Replaces the troop's own step without calling the base, so a step does no more than append
    // this troop's handle. The order of handles in the list is then the order in which the
    // civilization stepped its troops. With no list given, a step leaves no trace.
    void Actualizar() override {
        if (pasos) {
            pasos->push_back(DarHandle());
        }
    }

private:
    const TDefUnidad* tipo;
    // Borrowed from the test, and null when the steps are of no interest; several troops may share
    // one list to record a common order.
    std::vector<int32_t>* pasos;
};

// Gives the tests below a world, five soldier types and one started civilization. The world is
// declared before the civilization, so it is also destroyed after it.
class CivilizacionTest : public ::testing::Test {
protected:
    // The order matters: the lists of definitions are emptied first, then the types are
    // registered, and the civilization starts last because its Init takes a copy of the group
    // orders from the registered types. A type added after Init would not be in that copy.
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        soldado = Definicion("SOLDADO", -1, 0);
        centurion = Definicion("CENTURION", ESPECIAL_CENTURION, 0);
        medico = Definicion("MEDICO", ESPECIAL_MEDICO, 0);
        explorador = Definicion("EXPLORADOR", -1, FLAG_EXPLORADOR);
        maquina = Definicion("ARIETE", ESPECIAL_MAQUINA, 0);
        // A formation counts as armed through its hand-to-hand weapon; Armada() gives this one to
        // a troop, while troops straight from Tropa() have no formation set by the test.
        formacionArmada.armaCuerpoCuerpo = &espada;
        ASSERT_EQ(civilizacion.Init(&mundo), 0);
    }
    // Taken down in the reverse order of SetUp, so the civilization and the world let go of troops
    // and soldiers while the types they point to still exist. Most tests write no file, and the
    // result of the removal is ignored for that reason.
    void TearDown() override {
        civilizacion.End();
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    // Registers a type in the global list and returns it still writable, so a test can change its
    // costs afterwards. The name is copied without a length check and must fit the field.
    // Explorers are told apart by a flag, while centurions, medics and machines have a special
    // type.
    static TDefUnidad* Definicion(const char* tipo, int32_t especial, uint32_t flags) {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::strcpy(definicion->tipo, tipo);
        definicion->tipoEspecial = especial;
        definicion->flags = flags;
        DarListaDefUnidades()->Anyadir(definicion);
        return definicion;
    }

    // A troop of the type with one soldier per definition given, in no civilization yet.
    CTropaPrueba* Tropa(const TDefUnidad* tipo, std::initializer_list<const TDefUnidad*> soldados,
                        std::vector<int32_t>* pasos = nullptr) {
        // The troop is created on the heap. Once it has joined a civilization the tests leave it
        // there, and they delete it themselves only after QuitarTropa() has taken it out.
        auto* tropa = new CTropaPrueba(tipo, pasos);
        EXPECT_EQ(tropa->Init(&mundo), 0);
        for (const TDefUnidad* definicion : soldados) {
            auto* unidad = new CUnidad;
            EXPECT_EQ(unidad->Init(&mundo), 0);
            // The type is set before the soldier joins, so the troop takes in a soldier whose
            // definition is already known.
            unidad->PonerDefUnidad(definicion);
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        }
        return tropa;
    }
    // The troop in a formation with a hand-to-hand weapon.
    CTropaPrueba* Armada(CTropaPrueba* tropa) {
        // Returns the same troop, so arming can be nested between making and joining it in one
        // expression.
        tropa->PonerDefFormacion(&formacionArmada);
        return tropa;
    }
    // The checks in these helpers are EXPECT and not ASSERT because ASSERT returns without a
    // value, which a function that returns a pointer cannot do.
    CTropaPrueba* Unir(CCivilizacion* civ, CTropaPrueba* tropa) {
        EXPECT_TRUE(civ->AnyadirTropa(tropa));
        return tropa;
    }

    // Saves the object to the temporary file when escribir is true and loads it from there when
    // false. The result is 0 on success; a damaged block gives 1 on loading.
    int Pasar(CCivilizacion* objeto, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, objeto, &mundo);
    }

    CMundo mundo;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* centurion = nullptr;
    TDefUnidad* medico = nullptr;
    TDefUnidad* explorador = nullptr;
    TDefUnidad* maquina = nullptr;
    TDefArma espada{};
    CDefFormacion formacionArmada;
    CCivilizacion civilizacion;
    std::string ruta = prueba::RutaTemporal("civilizacion", "bloque.sav");
};

// A call turns experience into one honour point at most, even when there is enough for more. With
// 1000 a point, adding 2500 leaves 1 point and 1500 over; a further call with 0 turns another
// 1000, giving 2 points and 500 over. Reaching the price exactly is enough, as 600 and then 400
// show.
TEST_F(CivilizacionTest, ExperienceGivesAtMostOneHonourPointACall) {
    // Price of a point, the amounts added in one call each, and the honour and experience expected
    // after the last call.
    const struct {
        int32_t porHonor;
        std::vector<int32_t> sumas;
        int32_t honor;
        int32_t resto;
    } casos[] = {
        {1000, {2500}, 1, 1500},
        {1000, {999}, 0, 999},
        {1000, {600, 400}, 1, 0},
        {1000, {2500, 0}, 2, 500},
        {300, {300}, 1, 0},
    };
    for (const auto& caso : casos) {
        CCivilizacion civ;
        ASSERT_EQ(civ.Init(&mundo), 0);
        TDefRaza raza;
        raza.cambioPuntosExperiencia = caso.porHonor;
        civ.PonerRaza(&raza);
        int32_t total = 0;
        for (int32_t puntos : caso.sumas) {
            civ.SumarExperiencia(puntos);
            total += puntos;
        }
        EXPECT_EQ(civ.DarPuntosHonor(), caso.honor) << caso.porHonor << " a point";
        EXPECT_EQ(civ.DarExperiencia(), caso.resto) << caso.porHonor << " a point";
        // The total is a separate count that the exchange does not reduce: after 2500 and 0 it is
        // still 2500, although only 500 is left to spend.
        EXPECT_EQ(civ.DarExperienciaTotal(), total);
    }
}

// A limit of zero in the race means that it has no opinion: the explorers stay at the default 5,
// while 7 medics replace the default 2. The values before PonerRaza() are those that Init leaves
// in a civilization without a race.
TEST_F(CivilizacionTest, ARaceSetsItsLimitsAndKeepsTheDefaultsItLeavesAtZero) {
    EXPECT_EQ(civilizacion.DarMaxExploradores(), 5);
    EXPECT_EQ(civilizacion.DarMaxMedicos(), 2);
    EXPECT_EQ(civilizacion.DarMaxCenturiones(), 5);
    EXPECT_EQ(civilizacion.DarEquipo(), 1);
    EXPECT_EQ(civilizacion.DarIndice(), -1);
    EXPECT_EQ(civilizacion.DarLimitePCU(), 500);
    EXPECT_EQ(civilizacion.DarLimitePCT(), 50);
    TDefRaza raza;
    raza.maxTropas = 40;
    raza.maxUnidades = 400;
    raza.maxExploradores = 0;
    raza.maxMedicos = 7;
    civilizacion.PonerRaza(&raza);
    EXPECT_EQ(civilizacion.DarMaxTropas(), 40);
    EXPECT_EQ(civilizacion.DarMaxUnidades(), 400);
    EXPECT_EQ(civilizacion.DarMaxExploradores(), 5);
    EXPECT_EQ(civilizacion.DarMaxMedicos(), 7);
    // The test gives the race no exchange rate, and a point of honour still costs 1000.
    EXPECT_EQ(civilizacion.DarExperienciaPorHonor(), 1000);
}

// The limit is one centurion plus one for each full hundred of unit points, capped by the maximum
// of 5. So 99 points allow 1, 100 allow 2, 250 allow 3, and 2000 would allow 21 but stop at 5.
TEST_F(CivilizacionTest, OneCenturionPerStartedHundredUnitPointsUpToTheLimit) {
    const struct {
        int32_t pcu;
        int32_t permitidos;
    } casos[] = {{0, 1}, {99, 1}, {100, 2}, {250, 3}, {2000, 5}};
    // Centurions must cost nothing here, or each one that joins would raise the unit points and
    // could earn room for the next.
    centurion->pcu = 0;
    for (const auto& caso : casos) {
        CCivilizacion civ;
        ASSERT_EQ(civ.Init(&mundo), 0);
        // The type is shared by all the cases, so its cost is changed before the soldier joins and
        // is counted at the new value.
        soldado->pcu = caso.pcu;
        Unir(&civ, Tropa(soldado, {soldado}));
        ASSERT_EQ(civ.DarPCUUsados(), caso.pcu);
        int32_t tenidos = 0;
        // The bound of 10 lies above the highest expected count and ends the loop even if the
        // limit were not applied.
        while (civ.PuedeTenerCenturion() && tenidos < 10) {
            Unir(&civ, Tropa(centurion, {centurion}));
            tenidos++;
        }
        EXPECT_EQ(tenidos, caso.permitidos) << caso.pcu << " unit points";
        EXPECT_EQ(civ.DarNumCenturiones(), caso.permitidos);
    }
}

// Each case changes one condition on a fresh civilization and then asks to train four soldiers.
// The first case shows that nothing else stands in the way, so a refusal in a later one comes from
// the condition that it changed.
TEST_F(CivilizacionTest, TrainingNeedsPointsHonourRoomForSpecialsAndNoRestriction) {
    const struct {
        const char* caso;
        // The civilization, the type to train and another type.
        std::function<void(CCivilizacion*, TDefUnidad*, TDefUnidad*)> preparar;
        bool puede;
    } casos[] = {
        {"room everywhere", [](auto*, auto*, auto*) {}, true},
        {"honour below the type's",
         [](CCivilizacion* civ, TDefUnidad* tipo, auto*) {
             tipo->puntosHonor = 3;
             civ->PonerPuntosHonor(2);
         },
         false},
        {"honour enough",
         [](CCivilizacion* civ, TDefUnidad* tipo, auto*) {
             // Honour equal to the type's demand is enough: 3 against 3 passes, while 2 against 3
             // in the case above is refused.
             tipo->puntosHonor = 3;
             civ->PonerPuntosHonor(3);
         },
         true},
        {"no troop points left",
         [](CCivilizacion* civ, TDefUnidad* tipo, auto*) { civ->PonerLimitePCT(tipo->pct - 1); },
         false},
        {"not enough unit points for four",
         [](CCivilizacion* civ, TDefUnidad* tipo, auto*) {
             // Room for three soldiers when four are asked for, so the check must multiply the
             // type's unit points by the number to train.
             civ->PonerLimitePCU(3 * tipo->pcu);
         },
         false},
        {"training restricted",
         [](CCivilizacion* civ, TDefUnidad* tipo, auto*) {
             EXPECT_EQ(civ->DarRestricciones()->Introducir(ORDEN_ENTRENAR_TROPAS, tipo, nullptr,
                                                           nullptr),
                       0);
         },
         false},
        {"another type restricted",
         [](CCivilizacion* civ, TDefUnidad*, TDefUnidad* otro) {
             // The restriction names the medic's type, so an order to train soldiers does not
             // match it and stays allowed.
             EXPECT_EQ(civ->DarRestricciones()->Introducir(ORDEN_ENTRENAR_TROPAS, otro, nullptr,
                                                           nullptr),
                       0);
         },
         true},
    };
    for (const auto& caso : casos) {
        CCivilizacion civ;
        ASSERT_EQ(civ.Init(&mundo), 0);
        // The honour cases raise this on the shared type, and without the reset their demand would
        // leak into the cases that follow.
        soldado->puntosHonor = 0;
        caso.preparar(&civ, soldado, medico);
        EXPECT_EQ(civ.PuedeEntrenar(soldado, 4), caso.puede) << caso.caso;
    }
    EXPECT_FALSE(civilizacion.PuedeEntrenar(nullptr, 1)) << "no type";
}

// Both limits are 1. With no such troop yet, training is allowed; after one explorer troop and one
// medic troop have joined, both limits are used up. The ordinary soldier belongs to neither group
// and is not held back.
TEST_F(CivilizacionTest, ExplorerAndMedicLimitsCountTheirTroops) {
    TDefRaza raza;
    raza.maxExploradores = 1;
    raza.maxMedicos = 1;
    civilizacion.PonerRaza(&raza);
    EXPECT_TRUE(civilizacion.PuedeEntrenar(explorador, 1));
    EXPECT_TRUE(civilizacion.PuedeEntrenar(medico, 1));
    Unir(&civilizacion, Tropa(explorador, {explorador}));
    Unir(&civilizacion, Tropa(medico, {medico}));
    EXPECT_FALSE(civilizacion.PuedeEntrenar(explorador, 1));
    EXPECT_FALSE(civilizacion.PuedeEntrenar(medico, 1));
    EXPECT_TRUE(civilizacion.PuedeEntrenar(soldado, 1));
}

// Troop points are charged once a troop by its type, and unit points once a soldier. The two
// soldiers make one troop of 2 points and 6 unit points, and the medic adds 1 of each, which gives
// 3 and 7.
TEST_F(CivilizacionTest, JoiningAndLeavingKeepTheTroopPointsAndTheNotableLists) {
    // The costs must be set before the troop joins, since that is when they are counted.
    soldado->pct = 2;
    soldado->pcu = 3;
    CTropaPrueba* tropa = Unir(&civilizacion, Tropa(soldado, {soldado, soldado}));
    CTropaPrueba* medicos = Unir(&civilizacion, Tropa(medico, {medico}));
    EXPECT_EQ(tropa->DarCivilizacion(), &civilizacion);
    EXPECT_EQ(civilizacion.DarPCTUsados(), 3);
    EXPECT_EQ(civilizacion.DarPCUUsados(), 7);
    EXPECT_EQ(civilizacion.DarMedicos().DarNumElementos(), 1);
    // The medic stands in two lists at once, among the medics and among the specials.
    EXPECT_EQ(civilizacion.DarEspeciales().DarNumElementos(), 1);

    // Leaving gives back the 2 troop points, so 3 becomes 1. The unit points stay at 7 because
    // they follow soldiers joining and leaving their troop, and these two are still in theirs.
    civilizacion.QuitarTropa(tropa);
    EXPECT_EQ(tropa->DarCivilizacion(), nullptr);
    EXPECT_EQ(civilizacion.DarPCTUsados(), 1);
    EXPECT_EQ(civilizacion.DarPCUUsados(), 7) << "the soldiers' own bookkeeping keeps these";
    EXPECT_EQ(civilizacion.DarTropas().DarNumElementos(), 1);
    EXPECT_EQ(civilizacion.DarTropas().DarCabeza()->elemento, medicos);
    // Outside the civilization the troop belongs to the test, which must delete it.
    delete tropa;
}

// Here the troop joins while empty, so what changes the lists and the unit points is the soldier's
// own arrival in a troop that already has a side. The soldier's type decides the lists, not the
// troop's, which is an ordinary one in all the cases.
TEST_F(CivilizacionTest, ASoldierJoiningOrLeavingAJoinedTroopKeepsTheListsAndUnitPoints) {
    struct TCaso {
        TDefUnidad* definicion;
        int32_t exploradores, medicos, especiales;
    };
    // Expected explorers, medics and specials. The medic counts in two lists, the centurion only
    // among the specials and the machine in none of them.
    const TCaso casos[] = {{soldado, 0, 0, 0},
                           {explorador, 1, 0, 0},
                           {medico, 0, 1, 1},
                           {centurion, 0, 0, 1},
                           {maquina, 0, 0, 0}};
    for (const TCaso& caso : casos) {
        caso.definicion->pcu = 3;
        CTropaPrueba* tropa = Unir(&civilizacion, Tropa(soldado, {}));
        auto* unidad = new CUnidad;
        ASSERT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerDefUnidad(caso.definicion);
        ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
        const char* nombre = caso.definicion->tipo;
        EXPECT_EQ(civilizacion.DarPCUUsados(), 3) << nombre << ": machines count too";
        EXPECT_EQ(civilizacion.DarExploradores().DarNumElementos(), caso.exploradores) << nombre;
        EXPECT_EQ(civilizacion.DarMedicos().DarNumElementos(), caso.medicos) << nombre;
        EXPECT_EQ(civilizacion.DarEspeciales().DarNumElementos(), caso.especiales) << nombre;

        tropa->QuitarUnidad(unidad);
        EXPECT_EQ(civilizacion.DarPCUUsados(), 0) << nombre;
        EXPECT_EQ(civilizacion.DarExploradores().DarNumElementos(), 0) << nombre;
        EXPECT_EQ(civilizacion.DarMedicos().DarNumElementos(), 0) << nombre;
        EXPECT_EQ(civilizacion.DarEspeciales().DarNumElementos(), 0) << nombre;
        // The civilization is shared by the cases, so both the soldier and its empty troop are
        // taken out and deleted before the next case counts from zero.
        delete unidad;
        civilizacion.QuitarTropa(tropa);
        delete tropa;
    }
}

// The cost is read again when the soldier leaves. It joined at 2 and leaves at 5, so the plain
// result would be 2 - 5 = -3, and the count must stop at 0 instead.
TEST_F(CivilizacionTest, UnitPointsNeverFallBelowZero) {
    soldado->pcu = 2;
    CTropaPrueba* tropa = Unir(&civilizacion, Tropa(soldado, {}));
    auto* unidad = new CUnidad;
    ASSERT_EQ(unidad->Init(&mundo), 0);
    unidad->PonerDefUnidad(soldado);
    ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
    soldado->pcu = 5;
    tropa->QuitarUnidad(unidad);
    EXPECT_EQ(civilizacion.DarPCUUsados(), 0);
    delete unidad;
}

// A troop fights only while it has a weapon: an unarmed troop neither counts as strength nor keeps
// its side from defeat.
TEST_F(CivilizacionTest, LosingTheLastCombatTroopDefeatsANonNeutralSide) {
    // The first two troops give the strength of 1 + 2 = 3 soldiers. The centurion adds nothing
    // although its troop is armed, and the last troop adds nothing because it has no weapon.
    CTropaPrueba* primera = Unir(&civilizacion, Armada(Tropa(soldado, {soldado})));
    CTropaPrueba* segunda = Unir(&civilizacion, Armada(Tropa(soldado, {soldado, soldado})));
    Unir(&civilizacion, Armada(Tropa(centurion, {centurion})));
    Unir(&civilizacion, Tropa(soldado, {soldado}));
    EXPECT_EQ(civilizacion.UnidadesCombatientes(), 3);
    civilizacion.QuitarTropa(primera);
    EXPECT_FALSE(civilizacion.EstaDerrotada());
    // Defeat is decided as a troop leaves: after the first removal the second troop still fights,
    // and after this one no fighting troop is left.
    civilizacion.QuitarTropa(segunda);
    EXPECT_EQ(civilizacion.UnidadesCombatientes(), 0);
    EXPECT_TRUE(civilizacion.EstaDerrotada())
        << "a centurion and an unarmed troop do not keep a side";
    delete primera;
    delete segunda;

    // The same loss on a neutral side, which is left without a single troop and still is not
    // defeated.
    CCivilizacion neutral;
    ASSERT_EQ(neutral.Init(&mundo), 0);
    neutral.PonerNeutral(true);
    CTropaPrueba* unica = Unir(&neutral, Armada(Tropa(soldado, {soldado})));
    neutral.QuitarTropa(unica);
    EXPECT_FALSE(neutral.EstaDerrotada());
    delete unica;
}

// One step of a civilization first steps its troops and then sorts them out: an empty troop is
// destroyed and a troop with nothing but its machine goes over to the neutral side. The neutral
// side runs the same step and must not give its own machine away.
TEST_F(CivilizacionTest, EmptyTroopsGoAfterEveryTroopSteppedAndLoneMachinesTurnNeutral) {
    auto* neutral = new CCivilizacion;
    ASSERT_EQ(neutral->Init(&mundo), 0);
    neutral->PonerNeutral(true);
    // The neutral side is registered in the world, which is the only link the test makes between
    // it and the other civilization.
    ASSERT_TRUE(mundo.AnyadirCivilizacion(neutral));

    std::vector<int32_t> pasos;
    CTropaPrueba* vacia = Unir(&civilizacion, Tropa(soldado, {}, &pasos));
    // The handle is copied now because the step destroys the troop, after which the pointer must
    // not be used.
    const int32_t idVacia = vacia->DarHandle();
    CTropaPrueba* llena = Unir(&civilizacion, Tropa(soldado, {soldado, soldado}, &pasos));
    CTropaPrueba* ariete = Unir(&civilizacion, Tropa(maquina, {maquina}, &pasos));
    // Ties the troop to its one soldier as the machine it serves, so that the troop consists of a
    // machine and no crew.
    ariete->PonerIdMaquina(ariete->DarUnidades().DarCabeza()->elemento->DarHandle());
    CTropaPrueba* arieteNeutral = Unir(neutral, Tropa(maquina, {maquina}));
    arieteNeutral->PonerIdMaquina(arieteNeutral->DarUnidades().DarCabeza()->elemento->DarHandle());

    civilizacion.Actualizar();
    // Even the empty troop steps, and the order is that of joining. This is checked before the
    // neutral side steps, because the ram notes its steps in the same list and may be on that side
    // by then.
    EXPECT_EQ(pasos, (std::vector<int32_t>{idVacia, llena->DarHandle(), ariete->DarHandle()}));
    neutral->Actualizar();

    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(idVacia), nullptr) << "destroyed";
    // Of the three troops only the full one is left: one was destroyed and one changed sides.
    EXPECT_EQ(civilizacion.DarTropas().DarNumElementos(), 1);
    EXPECT_EQ(ariete->DarCivilizacion(), neutral);
    EXPECT_EQ(arieteNeutral->DarCivilizacion(), neutral) << "a neutral side keeps its machines";
    EXPECT_EQ(neutral->DarTropas().DarNumElementos(), 2);
}

// Removing an empty troop does more than shorten the list: its troop points come back, its handle
// no longer resolves in the world's table, and the interface is told exactly once to forget it.
TEST_F(CivilizacionTest, AnEmptyTroopGoesThroughTheWorld) {
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    soldado->pct = 4;
    CTropaPrueba* vacia = Unir(&civilizacion, Tropa(soldado, {}));
    const int32_t id = vacia->DarHandle();
    civilizacion.Actualizar();
    EXPECT_EQ(civilizacion.DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(civilizacion.DarPCTUsados(), 0);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), nullptr);
    EXPECT_EQ(modo.interfaz.entesOlvidados, std::vector<int32_t>{id});
    // The game mode is a local of this test, so the world must drop its pointer before the mode
    // goes out of scope.
    mundo.PonerModoJuego(nullptr);
}

// The third argument is the number of steps left. The zone with 1 is gone after the first step,
// the one with 3 lasts through two and is gone after the third, and -1 means no countdown at all.
TEST_F(CivilizacionTest, LitZonesCountDownAndOnesWithoutTimeStay) {
    ASSERT_TRUE(civilizacion.IluminarZona(TVector3{}, 5, 1, false, "breve"));
    ASSERT_TRUE(civilizacion.IluminarZona(TVector3{}, 5, -1, false, "fija"));
    ASSERT_TRUE(civilizacion.IluminarZona(TVector3{}, 5, 3, false, "media"));
    // Sorted by name, so the comparisons do not depend on the order in which the zones are kept
    // after one is removed.
    auto nombres = [&] {
        std::vector<std::string> quedan;
        for (int i = 0; i < civilizacion.DarZonasIluminadas().DarNumElementos(); i++) {
            quedan.push_back(civilizacion.DarZonasIluminadas()[i]->nombre);
        }
        std::sort(quedan.begin(), quedan.end());
        return quedan;
    };
    civilizacion.Actualizar();
    EXPECT_EQ(nombres(), (std::vector<std::string>{"fija", "media"}));
    civilizacion.Actualizar();
    civilizacion.Actualizar();
    EXPECT_EQ(nombres(), (std::vector<std::string>{"fija"}));
    for (int i = 0; i < 10; i++) {
        civilizacion.Actualizar();
    }
    EXPECT_EQ(nombres(), (std::vector<std::string>{"fija"}));
    civilizacion.QuitarZonaIluminada("FIJA");
    EXPECT_TRUE(nombres().empty()) << "removed by name without regard to case";
}

// With nothing to pick, the two pickers that return an id answer -1, while the village picker
// writes nothing. The 77 is there to show that the output was not touched.
TEST_F(CivilizacionTest, PickersWrapAroundAndAnswerNothingWhenEmpty) {
    EXPECT_EQ(civilizacion.SiguienteEspecial(), -1);
    EXPECT_EQ(civilizacion.SiguienteExplorador(), -1);
    int32_t pueblo = 77;
    civilizacion.SiguientePueblo(&pueblo);
    EXPECT_EQ(pueblo, 77) << "no village leaves the output alone";

    // These ids are bare numbers with no object behind them, since the pickers hand back what is
    // in the list without looking it up.
    ASSERT_TRUE(civilizacion.AnyadirPueblo(10));
    ASSERT_TRUE(civilizacion.AnyadirPueblo(20));
    ASSERT_TRUE(civilizacion.AnyadirEspecial(5));
    ASSERT_TRUE(civilizacion.AnyadirEspecial(6));
    ASSERT_TRUE(civilizacion.AnyadirEspecial(7));
    ASSERT_TRUE(civilizacion.AnyadirExplorador(3));
    std::vector<int32_t> pueblos;
    std::vector<int32_t> especiales;
    std::vector<int32_t> exploradores;
    // Four picks go past the end of all three lists: two villages start again at the third pick,
    // three specials at the fourth, and the single explorer comes back every time.
    for (int i = 0; i < 4; i++) {
        civilizacion.SiguientePueblo(&pueblo);
        pueblos.push_back(pueblo);
        especiales.push_back(civilizacion.SiguienteEspecial());
        exploradores.push_back(civilizacion.SiguienteExplorador());
    }
    EXPECT_EQ(pueblos, (std::vector<int32_t>{10, 20, 10, 20}));
    EXPECT_EQ(especiales, (std::vector<int32_t>{5, 6, 7, 5}));
    EXPECT_EQ(exploradores, (std::vector<int32_t>{3, 3, 3, 3})) << "a stale id comes back as it is";
}

// Init copies the group order of the registered types. The medic's 4 is copied, the later change
// to 9 touches only the type, and the civilization goes on answering 4.
TEST_F(CivilizacionTest, AGroupRowIsTheCivilizationsOwnCopy) {
    medico->ordenGrupo = 4;
    CCivilizacion civ;
    ASSERT_EQ(civ.Init(&mundo), 0);
    medico->ordenGrupo = 9;
    ASSERT_NE(civ.DarOrdenGrupo(medico), nullptr);
    EXPECT_EQ(*civ.DarOrdenGrupo(medico), 4);
    // This type was not in the list when the civilization started, so there is no row for it and
    // the answer is null. Callers must check before reading the value.
    TDefUnidad ajena;
    EXPECT_EQ(civ.DarOrdenGrupo(&ajena), nullptr);
}

// Hostility need not be mutual. The neutral side sees another player's side as an enemy, but is
// not one in that side's eyes, because only the neutrality of the side asked about counts. These
// civilizations are used without Init, so the answer needs no world.
TEST(HostilidadCivilizacionTest, OnlyAnotherUnalliedSideThatIsNotNeutralIsAnEnemy) {
    struct Caso {
        const char* nombre;
        int32_t jugadorOtra;
        bool otraNeutral;
        bool esteNeutral;
        bool hostil;
    };
    // Players are allied only with themselves.
    const Caso casos[] = {
        {"another player's side", 2, false, false, true},
        {"another side of the same player", 1, false, false, false},
        {"the neutral side", 2, true, false, false},
        {"seen by the neutral side", 2, false, true, true},
    };
    for (const Caso& caso : casos) {
        CCivilizacion esta;
        esta.PonerJugador(1);
        esta.PonerNeutral(caso.esteNeutral);
        CCivilizacion otra;
        otra.PonerJugador(caso.jugadorOtra);
        otra.PonerNeutral(caso.otraNeutral);
        EXPECT_EQ(esta.EsHostilA(&otra), caso.hostil) << caso.nombre;
    }
    CCivilizacion sola;
    sola.PonerJugador(1);
    EXPECT_FALSE(sola.EsHostilA(&sola)) << "a side is never its own enemy";
    EXPECT_FALSE(sola.EsHostilA(nullptr));
}

// This test differs from the one above in what excludes a side: being defeated takes it off the
// enemies here. The two sides may be given in either place as null, and the answer is then no.
TEST(HostilidadCivilizacionTest, TheInterfaceCountsAnUnalliedSideStillInTheGameAsAnEnemy) {
    struct Caso {
        const char* nombre;
        int32_t jugadorOtra;
        bool otraDerrotada;
        bool enemiga;
    };
    const Caso casos[] = {
        {"another player's side", 2, false, true},
        {"another side of the same player", 1, false, false},
        {"a defeated side", 2, true, false},
    };
    for (const Caso& caso : casos) {
        // Indices beyond any alliance matrix: sides of one player number are the allies.
        CCivilizacion esta;
        esta.PonerIndice(100);
        esta.PonerJugador(1);
        CCivilizacion otra;
        otra.PonerIndice(101);
        otra.PonerJugador(caso.jugadorOtra);
        otra.PonerDerrotada(caso.otraDerrotada);
        EXPECT_EQ(SonCivilizacionesEnemigasIU(&esta, &otra), caso.enemiga) << caso.nombre;
    }
    CCivilizacion sola;
    sola.PonerJugador(2);
    EXPECT_FALSE(SonCivilizacionesEnemigasIU(&sola, &sola));
    EXPECT_FALSE(SonCivilizacionesEnemigasIU(&sola, nullptr));
    EXPECT_FALSE(SonCivilizacionesEnemigasIU(nullptr, &sola));
}

class GuardadoCivilizacionTest : public CivilizacionTest {
protected:
    // A civilization with something in every field that a troopless block holds.
    void Llenar(CCivilizacion* civ) {
        // The race goes into the global list because loading finds it there by its name; the block
        // of a race that is not listed fails to load.
        raza = CrearDefinicion<TDefRaza>();
        std::strcpy(raza->nombre, "Romanos");
        DarListaDefRazas()->Anyadir(raza);
        civ->PonerRaza(raza);
        civ->PonerNombre("Roma");
        civ->PonerIndice(3);
        civ->PonerIndiceColor(2);
        civ->PonerEquipo(4);
        civ->PonerHumana(true);
        civ->PonerPosicionInicial(kPosicionX, kPosicionZ);
        // At 1000 a point this leaves 1 honour point and 700 experience, the two values checked
        // after loading.
        civ->SumarExperiencia(1700);
        civ->SumarUnidadesMatadas(12);
        ASSERT_TRUE(civ->AnyadirPueblo(40));
        ASSERT_TRUE(civ->AnyadirEspecial(41));
        // A zone without a countdown, so its time is saved as -1.
        ASSERT_TRUE(civ->IluminarZona(TVector3{1.0f, 2.0f, 3.0f}, 6, -1, true, "faro"));
        ASSERT_EQ(civ->DarRestricciones()->Introducir(ORDEN_CONSTRUIR, nullptr, nullptr, nullptr),
                  0);
    }

    // The two coordinates one after the other form the eight bytes by which the damage test finds
    // its place in the block, so the same run must not appear earlier in it.
    static constexpr int32_t kPosicionX = 0x00012345;
    static constexpr int32_t kPosicionZ = 0x0006789A;
    TDefRaza* raza = nullptr;
};

// Saving, loading and saving again must give the same bytes, which also covers saved fields that
// have no check of their own here.
TEST_F(GuardadoCivilizacionTest, ACivilizationWithoutTroopsSavesLoadsAndSavesTheSame) {
    Llenar(&civilizacion);
    ASSERT_EQ(Pasar(&civilizacion, true), 0);
    // Read into memory at once, because the second save overwrites the same file.
    const TBytesArchivo primero = prueba::Leer(ruta);

    // Deliberately not started with Init: loading alone must leave it initialized.
    CCivilizacion leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    EXPECT_TRUE(leida.EstaInicializada());
    EXPECT_STREQ(leida.DarNombre(), "Roma");
    EXPECT_EQ(leida.DarIndice(), 3);
    EXPECT_EQ(leida.DarMascara(), 1u << 3);
    // The same pointer, not an equal copy: the loaded civilization refers to the race in the
    // global list.
    EXPECT_EQ(leida.DarRaza(), raza);
    EXPECT_EQ(leida.DarPuntosHonor(), 1);
    EXPECT_EQ(leida.DarExperiencia(), 700);
    EXPECT_EQ(leida.DarPosicionInicialZ(), kPosicionZ);
    EXPECT_EQ(leida.DarZonasIluminadas().DarNumElementos(), 1);
    EXPECT_TRUE(leida.DarRestricciones()->EstaRestringido(ORDEN_CONSTRUIR, nullptr, nullptr,
                                                          nullptr));
    ASSERT_EQ(Pasar(&leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

TEST_F(GuardadoCivilizacionTest, DamagedBlocksFailTheLoad) {
    Llenar(&civilizacion);
    ASSERT_EQ(Pasar(&civilizacion, true), 0);
    const TBytesArchivo bueno = prueba::Leer(ruta);
    // The name "Roma" (1 + 5 bytes) and its wide form (2 + 5 x 2) come before the index.
    constexpr size_t kSitioIndice = 18;
    // Guards the fixed offset, 1 + 5 + 2 + 10 = 18: if the layout before the index changes, the
    // test stops here instead of damaging some other field.
    ASSERT_EQ(bueno[kSitioIndice], 3);
    // The start point is followed by the perception tick, then the first id count.
    TBytesArchivo posicion;
    prueba::Anyadir32(&posicion, kPosicionX);
    prueba::Anyadir32(&posicion, kPosicionZ);
    // From the start of the pair, 8 bytes of coordinates and 4 of the tick lead to the count. If
    // the pair is not found, the search gives the end of the block and the sum falls beyond its
    // size, which the next check catches.
    const size_t kSitioCuenta =
        std::search(bueno.begin(), bueno.end(), posicion.begin(), posicion.end()) -
        bueno.begin() + 12;
    ASSERT_LT(kSitioCuenta, bueno.size());

    // Works on a copy of the good block, so each case has a single damage. The value is written
    // lowest byte first: 32 becomes 20 00 00 00 in hexadecimal.
    auto con32 = [&](size_t sitio, uint32_t valor) {
        TBytesArchivo bytes = bueno;
        for (int i = 0; i < 4; i++) {
            bytes[sitio + i] = uint8_t(valor >> (8 * i));
        }
        return bytes;
    };
    TBytesArchivo razaDesconocida = bueno;
    const std::string nombreRaza = "Romanos";
    auto sitioRaza =
        std::search(razaDesconocida.begin(), razaDesconocida.end(), nombreRaza.begin(),
                    nombreRaza.end());
    // Must hold before the first letter is overwritten, since the end of the block cannot be
    // written to. The name then reads "Xomanos", which no listed race has.
    ASSERT_NE(sitioRaza, razaDesconocida.end());
    *sitioRaza = 'X';
    // The two indices lie just outside the range 0 to 31 that a 32-bit mask with one bit a side
    // can hold. The counts are the largest positive 32-bit number, far more than the file can
    // contain, and the lowest negative one. The cut block lacks its last three bytes.
    const struct {
        const char* caso;
        TBytesArchivo bytes;
    } malos[] = {
        {"index 32", con32(kSitioIndice, 32)},
        {"index -1", con32(kSitioIndice, 0xFFFFFFFFu)},
        {"more dead troops than bytes", con32(kSitioCuenta, 0x7FFFFFFF)},
        {"a negative count", con32(kSitioCuenta, 0x80000000u)},
        {"an unknown race", razaDesconocida},
        {"a cut block", TBytesArchivo(bueno.begin(), bueno.end() - 3)},
    };
    for (const auto& malo : malos) {
        prueba::Escribir(ruta, malo.bytes);
        // A fresh object for each case, so that what a failed load left behind cannot affect the
        // next one.
        CCivilizacion leida;
        EXPECT_EQ(Pasar(&leida, false), 1) << malo.caso;
    }
}

}  // namespace
