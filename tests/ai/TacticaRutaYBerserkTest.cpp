// The route attack and the berserk charge on the groups' 64 x 64 world: the route walked
// defensively and then offensively, the owner's switch, the berserk's idle count, the troops they
// take, and their save records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"
#include "ai/tactics/TacticaBerserk.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Ruta.h"

namespace {

// Runs two group tactics, one that walks a route and one that charges, in a small world where the
// test moves time on by hand. A step is a world tick followed by the tactic's Update, and the
// tests compare the group's action and attitude with what the tactic itself reports. That
// difference is the main subject: the group's attitude can change while the owner's wish stays,
// and a finished action does not make the tactic finished. Records are written to one temporary
// path and loaded into new objects.
constexpr int32_t kIdRuta = 7;

// Its Pasos hides the one of the base fixture, so calls in these tests use the version below. The
// member named ruta is the path of the save file, not a route.
class TacticaRutaYBerserkTest : public BatallonPrueba {
protected:
    CRuta* Ruta(const std::vector<TVector2D>& puntos) { return RutaMision(kIdRuta, puntos); }
    // A route tactic over a short route east, holding one legionary at its start.
    std::unique_ptr<CTacticaAtacarPuntoPorRuta> TacticaRuta() {
        // Init takes the route and the brain, and troops are added after it. The legionary stands
        // at x = 10, two cells short of the first point at x = 12.
        auto tactica = std::make_unique<CTacticaAtacarPuntoPorRuta>();
        // Hides the fixture's file path of the same name inside this function.
        CRuta* ruta = Ruta({CrearVector2D(12.0f, 20.0f), CrearVector2D(24.0f, 20.0f)});
        EXPECT_EQ(tactica->Init(ruta, cerebro), 0);
        tactica->AddTropa(Romana(10.0f, 20.0f, 4)->DarHandle(), nullptr);
        return tactica;
    }
    // n ticks of the world, each followed by the tactic's step.
    void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; i++) {
            // The world goes first, so the tactic's Update sees the troops as this tick left them.
            mundo.Actualizar();
            tactica->Update();
        }
    }
    // Steps until the tactic's group action is done; whether it came within the bound.
    bool HastaFinDeRuta(CTacticaBatallon* tactica) {
        // The action is checked before stepping, so one that is already done costs no tick. The
        // bound turns a route that never ends into a failed test instead of a hang.
        for (int i = 0; i < 3000; i++) {
            if (tactica->DarBatallon()->HaTerminadoAccion()) {
                return true;
            }
            Pasos(tactica, 1);
        }
        return false;
    }

    // The record comes back as bytes in memory, so several records of one test can pass through
    // the same path.
    prueba::TBytesArchivo Guardar(CTactica* t) { return GuardarRegistro(t, ruta); }
    int Cargar(CTactica* t, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(t, ruta, bytes);
    }

    std::string ruta = prueba::RutaTemporal("ruta_berserk", "tactica.sav");
};

TEST_F(TacticaRutaYBerserkTest, TheTypeFactoryMakesBothClassesEmpty) {
    struct TCaso {
        int32_t tipo;
        const char* nombre;
    };
    const TCaso casos[] = {{TACTICA_ATACAR_PUNTO_POR_RUTA, kNombreTacticaAtacarPuntoPorRuta},
                           {TACTICA_BERSERK, kNombreTacticaBerserk}};
    for (const TCaso& caso : casos) {
        std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(tactica, nullptr);
        // Both sides are plain character pointers, so this compares addresses and not text:
        // GetName has to return that very constant. The text itself is checked after the loop.
        EXPECT_EQ(tactica->GetName(), caso.nombre);
        EXPECT_EQ(tactica->GetTipo(), caso.tipo);
        EXPECT_FALSE(tactica->EstaActiva());
        // The cast is unchecked; it holds because both types in the table derive from
        // CTacticaBatallon. A type added here must do so too.
        EXPECT_EQ(static_cast<CTacticaBatallon*>(tactica.get())->DarBatallon(), nullptr);
    }
    EXPECT_STREQ(kNombreTacticaAtacarPuntoPorRuta, "CTacticaAtacarPuntoPorRuta");
    EXPECT_STREQ(kNombreTacticaBerserk, "CTacticaBerserk");
}

TEST_F(TacticaRutaYBerserkTest, TheRouteIsWalkedDefensivelyThenOffensively) {
    auto tactica = TacticaRuta();
    // Adding a troop does not leave the waiting sub-state; Start does.
    EXPECT_EQ(tactica->DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS);
    ASSERT_TRUE(tactica->Start());
    EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(tactica->DarSubEstado(), E_SUB_BASE_RUN);
    CBatallon* grupo = tactica->DarBatallon();
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    EXPECT_FALSE(tactica->HaTerminadoAccion());
    Pasos(tactica.get(), 5);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    ASSERT_TRUE(HastaFinDeRuta(tactica.get()));
    // The helper watches the group's action. One step more gives the tactic an Update that begins
    // with the route already done, after which it must have switched the group to offensive.
    Pasos(tactica.get(), 1);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA);
    EXPECT_TRUE(tactica->HaTerminadoAccion());
    EXPECT_FALSE(tactica->EsOfensiva()) << "the owner's wish stays as it was";
}

// PonerOfensiva stores the wish and, while the route runs, also passes it to the group at once.
// When the route is over the group stays offensive, and the call changes the stored wish alone.
TEST_F(TacticaRutaYBerserkTest, TheOwnersSwitchActsOnlyWhileTheRouteRuns) {
    auto tactica = TacticaRuta();
    tactica->PonerOfensiva(true);
    ASSERT_TRUE(tactica->Start());
    CBatallon* grupo = tactica->DarBatallon();
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA) << "offensive from the start";
    tactica->PonerOfensiva(false);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    Pasos(tactica.get(), 3);
    tactica->PonerOfensiva(true);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA) << "at once, during the route";
    ASSERT_TRUE(HastaFinDeRuta(tactica.get()));
    tactica->PonerOfensiva(false);
    EXPECT_FALSE(tactica->EsOfensiva());
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA) << "after the route only the flag";
}

TEST_F(TacticaRutaYBerserkTest, TheRouteTacticTakesOnlyTroopsWithTheirOwnPairs) {
    auto tactica = TacticaRuta();
    CBatallon* grupo = tactica->DarBatallon();
    // Guards the next line, which reads the head of the member list without a null check.
    ASSERT_EQ(grupo->NumTropas(), 1);
    const int32_t id = grupo->DarMiembros().DarCabeza()->elemento->idTropa;
    ASSERT_NE(grupo->DarDatosMiembro(id), nullptr);
    EXPECT_TRUE(grupo->DarDatosMiembro(id)->TieneOpcion(PAREJA_MIEMBRO));
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(40.0f, 40.0f));
    ASSERT_NE(pueblo, nullptr);
    // Neither a town's handle nor an id that belongs to no troop may join; both calls are ignored
    // without an error, so the count stays at 1.
    tactica->AddTropa(pueblo->DarHandle(), nullptr);
    tactica->AddTropa(987654, nullptr);
    EXPECT_EQ(grupo->NumMiembros(0, false), 1);
    // The route does not refuse a troop that comes while it runs.
    ASSERT_TRUE(tactica->Start());
    tactica->AddTropa(Romana(10.0f, 24.0f, 4)->DarHandle(), nullptr);
    EXPECT_EQ(grupo->NumTropas(), 2);
}

TEST_F(TacticaRutaYBerserkTest, BerserkIsDoneAfterThirtyOneIdleUpdatesNotThirty) {
    CTacticaBerserk tactica;
    ASSERT_EQ(tactica.Init(cerebro), 0);
    tactica.AddTropa(Romana(10.0f, 10.0f)->DarHandle(), nullptr);
    // Taken before Start to show that Start gives the group its attack order but leaves both run
    // states alone, unlike the route tactic, which moves to its running sub-state.
    const int32_t estado = tactica.DarEstado();
    const int32_t subEstado = tactica.DarSubEstado();
    ASSERT_TRUE(tactica.Start());
    EXPECT_EQ(tactica.DarBatallon()->DarTipoAccion(), ACCION_BATALLON_ATACAR);
    EXPECT_EQ(tactica.DarEstado(), estado);
    EXPECT_EQ(tactica.DarSubEstado(), subEstado) << "Start leaves the run state";
    // No enemy anywhere: the group never has anything in progress.
    Pasos(&tactica, kOciosasBerserk);
    // The limit itself does not count as done: with 30 idle updates the action is still open, and
    // the 31st closes it, so the comparison is strictly greater.
    EXPECT_EQ(tactica.DarOciosas(), 30);
    EXPECT_FALSE(tactica.HaTerminadoAccion());
    Pasos(&tactica, 1);
    EXPECT_TRUE(tactica.HaTerminadoAccion());
    EXPECT_FALSE(tactica.HaTerminado()) << "done is the owner's call";
}

TEST_F(TacticaRutaYBerserkTest, BerserkAgainstEnemiesInReachIsNotDone) {
    CTacticaBerserk tactica;
    ASSERT_EQ(tactica.Init(cerebro), 0);
    tactica.AddTropa(Romana(20.0f, 20.0f)->DarHandle(), nullptr);
    const auto simple = prueba::ValoresScript({"UsarCombateListo", false});
    char mensaje[128] = "";
    ASSERT_EQ(tactica.SetParam(simple.data(), int(simple.size()), mensaje, sizeof(mensaje)), 0);
    Germana(26.0f, 20.0f);
    ASSERT_TRUE(tactica.Start());
    bool enMarcha = false;
    // The enemy is 6 cells away, and it may take some steps before the group has something in
    // progress, hence the bounded wait.
    for (int i = 0; i < 100 && !enMarcha; i++) {
        Pasos(&tactica, 1);
        enMarcha = tactica.DarBatallon()->HayAccionEnMarcha();
    }
    ASSERT_TRUE(enMarcha);
    // Idle steps before the contact must not be carried over: the count is back at 0 as soon as an
    // action is in progress.
    EXPECT_EQ(tactica.DarOciosas(), 0);
    // Up to 40 steps, more than the 31 idle updates that would end the charge, so a count that
    // kept rising during combat would be caught here.
    for (int i = 0; i < 40 && tactica.DarBatallon()->HayAccionEnMarcha(); i++) {
        Pasos(&tactica, 1);
        EXPECT_FALSE(tactica.HaTerminadoAccion()) << i;
    }
}

TEST_F(TacticaRutaYBerserkTest, SaveLoadSaveGivesTheSameBytes) {
    auto rutaTactica = TacticaRuta();
    rutaTactica->PonerOfensiva(true);
    ASSERT_TRUE(rutaTactica->Start());
    CTacticaBerserk berserk;
    ASSERT_EQ(berserk.Init(cerebro), 0);
    berserk.AddTropa(Romana(40.0f, 40.0f)->DarHandle(), nullptr);
    ASSERT_TRUE(berserk.Start());
    // Written out instead of calling Pasos for each tactic, which would tick the shared world
    // twice per round.
    for (int i = 0; i < 12; i++) {
        mundo.Actualizar();
        rutaTactica->Update();
        berserk.Update();
    }

    const prueba::TBytesArchivo bytesRuta = Guardar(rutaTactica.get());
    CTacticaAtacarPuntoPorRuta rutaCargada;
    ASSERT_EQ(Cargar(&rutaCargada, bytesRuta), 0);
    EXPECT_TRUE(rutaCargada.EstaActiva());
    EXPECT_TRUE(rutaCargada.EsOfensiva());
    // The same pointer, not an equal copy: loading finds the route again in the world's bank.
    EXPECT_EQ(rutaCargada.DarRuta(), rutaTactica->DarRuta());
    EXPECT_EQ(Guardar(&rutaCargada), bytesRuta);

    const prueba::TBytesArchivo bytesBerserk = Guardar(&berserk);
    CTacticaBerserk berserkCargada;
    ASSERT_EQ(Cargar(&berserkCargada, bytesBerserk), 0);
    // One idle update per round with no enemy about, so the 12 rounds give 12, and the count
    // survives the record.
    EXPECT_EQ(berserkCargada.DarOciosas(), 12);
    EXPECT_EQ(Guardar(&berserkCargada), bytesBerserk);
}

TEST_F(TacticaRutaYBerserkTest, ARouteTheBankNoLongerHoldsFailsTheLoad) {
    auto tactica = TacticaRuta();
    ASSERT_TRUE(tactica->Start());
    const prueba::TBytesArchivo bytes = Guardar(tactica.get());
    // End comes before the removal because the running tactic still refers to the route that is
    // about to go. The bytes were saved earlier and still name it.
    tactica->End();
    mundo.DarRegistroRutas()->QuitarUltima();
    CTacticaAtacarPuntoPorRuta cargada;
    EXPECT_EQ(Cargar(&cargada, bytes), 1);
}

}  // namespace
