// The tactics that keep troops in place or bring troops over: holding a point with return checks
// at growing intervals and the alert, defending one point or each troop's own place (garrisons
// included) after every fight, recruiting another side's troops around a recruiter, their save
// records and the loads they refuse.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionesPorTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaDefenderPosicion.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "ai/tactics/TacticaReclutarTropas.h"
#include "map/PlanificadorGrupos.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/GuarnicionPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "troops/OrdenTropa.h"

namespace {

// Builds a small world of Roman and German troops, puts one tactic at a time on it and steps it by
// hand, counting steps to pin down when it acts. The fixture owns the tactics and the test
// garrisons, while its helpers make a tactic with its troops, stage a fight, displace troops and
// pass save records through a temporary file. Tests read results from the tactic, from the action
// of its group and from the last order of a troop. A derived fixture adds a started recruiter.
// Teardown has an order to keep: tactics go first, then garrisons, then the base world.
class TacticasPosicionTest : public BatallonPrueba {
protected:
    // Runs after each test, but several tests also call it by hand followed by SetUp to give the
    // next table row a fresh world. Pointers to troops, tactics or structures taken before such a
    // call must not be used after it.
    void TearDown() override {
        // The tactics go while the troops, structures and brain they were set up with still exist.
        tacticas.clear();
        // The troops put into test garrisons lose their structure handle before the structures are
        // destroyed, so none of them is left naming a structure that has gone. The troop pointers
        // are dereferenced here, so a troop given to Guarnicion has to exist until teardown.
        for (const auto& guarnicion : guarniciones) {
            for (CTropa* tropa : guarnicion.second) {
                tropa->PonerIdEstructuraObjetivo(-1);
            }
        }
        guarniciones.clear();
        BatallonPrueba::TearDown();
    }

    // Makes a tactic of the type without initialising it and hands its ownership to the fixture at
    // once, so a later failed check leaks nothing. The returned pointer is good until TearDown
    // clears the list.
    template <class T>
    T* Nueva() {
        auto* tactica = new T;
        tacticas.emplace_back(tactica);
        return tactica;
    }
    // A started holding tactic on the point (none: where the group stands) with the troops.
    CTacticaMantenerPosicion* Mantener(const TVector2D* punto,
                                       std::initializer_list<CTropa*> tropas,
                                       int32_t tiempoAlerta = 0) {
        auto* tactica = Nueva<CTacticaMantenerPosicion>();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and can't be
        // used in a function that returns a pointer. After a failure here the helper therefore
        // goes on with the tactic as it is.
        EXPECT_EQ(tactica->Init(cerebro, punto, tiempoAlerta, false), 0);
        for (CTropa* tropa : tropas) {
            // Troops join before Start: with no point given, the place to hold comes from where
            // the group stands, so there has to be a group by then.
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(tactica->Start());
        return tactica;
    }
    // A defence of each troop's own place, or of the point when given, with the troops; not
    // started.
    CTacticaDefenderPosicion* Defensa(const TVector2D* punto, float rumbo,
                                      std::initializer_list<CTropa*> tropas) {
        auto* tactica = Nueva<CTacticaDefenderPosicion>();
        // The heading counts only together with a point. With a null point `rumbo` is ignored, and
        // the places come from the troops added below.
        EXPECT_EQ(punto ? tactica->Init(cerebro, *punto, rumbo) : tactica->InitPorTropas(cerebro),
                  0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tactica;
    }
    // A structure whose occupancy holds the troop, as a garrison does.
    CEstructura* Guarnicion(CTropa* tropa, const TVector2D& punto) {
        // Sets up the structure first, then its occupancy, then the troop, since the occupancy is
        // bound to a structure that is already initialised and placed. The troop is linked both
        // ways: it is entered in the occupancy and it carries the handle of the structure.
        auto guarnicion = std::make_unique<CGuarnicionPrueba>();
        EXPECT_EQ(guarnicion->Init(&mundo), 0);
        guarnicion->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        auto* ocupacion = new COcupacion;
        guarnicion->PonerOcupacion(ocupacion);
        EXPECT_EQ(ocupacion->InitEstructura(guarnicion.get()), 0);
        ocupacion->MeterTropa(tropa, false);
        tropa->PonerIdEstructuraObjetivo(guarnicion->DarHandle());
        // Structure and troop are kept as a pair so that TearDown can undo the link. The pointer
        // returned below stays good when the vector grows, because that moves the unique_ptr and
        // not the structure.
        guarniciones.emplace_back(std::move(guarnicion), std::vector<CTropa*>{tropa});
        return guarniciones.back().first.get();
    }

    // An enemy troop comes up to the point and is wiped out once the tactic's group fights it;
    // true when the group engaged and let go again. The last step taken is the first calm one.
    bool Combate(CTactica* tactica, float x, float z) {
        // Two waits of at most 300 steps each: one for the group to engage, one for it to let go.
        // If the enemy can't be made or the group doesn't engage, the answer is false; in the
        // second case the enemy is left in the world.
        CTropa* enemiga = Germana(x, z, 4);
        if (!enemiga || !PasosHasta(tactica, [&] { return tactica->EstaCombatiendo(); }, 300)) {
            return false;
        }
        // Removing the enemy ends the fight from outside, so its length doesn't depend on how the
        // combat would have gone.
        mundo.DestruirTropa(enemiga);
        return PasosHasta(tactica, [&] { return !tactica->EstaCombatiendo(); }, 300);
    }

    // Saving and loading share one temporary path, so what has to outlast the next call must be
    // kept as the returned bytes and not as the file.
    prueba::TBytesArchivo Guardar(CTactica* tactica) {
        return GuardarRegistro(tactica, prueba::RutaTemporal("tacticas_posicion", "registro"));
    }
    // Gives back the answer of the load itself: the tests take 0 as loaded and 1 as a refused
    // record.
    int Cargar(CTactica* tactica, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(tactica, prueba::RutaTemporal("tacticas_posicion", "registro"),
                              bytes);
    }
    // Saved, loaded into a fresh tactic of the same type and saved again: the same bytes.
    void ComprobarIdaYVuelta(CTactica* tactica) {
        // Comparing the second save with the first covers each saved field without naming it, as a
        // value lost or altered on loading shows up as different bytes. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        const prueba::TBytesArchivo bytes = Guardar(tactica);
        ASSERT_GT(bytes.size(), 16u);
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tactica->GetTipo()));
        ASSERT_NE(leida, nullptr);
        ASSERT_EQ(Cargar(leida.get(), bytes), 0) << tactica->GetName();
        EXPECT_TRUE(leida->EstaActiva());
        EXPECT_EQ(Guardar(leida.get()), bytes) << tactica->GetName();
    }
    // The answer of a fresh tactic of the type loading the bytes.
    int CargarNueva(int32_t tipo, const prueba::TBytesArchivo& bytes) {
        // The -1 for a type the factory doesn't make differs from the 1 of a refused record, so a
        // check for exactly 1 can't be met by a missing tactic.
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tipo));
        return leida ? Cargar(leida.get(), bytes) : -1;
    }

    // Runs a script parameter through the tactic as the game's scripts would pass it, a keyword
    // followed by its values. The text buffer starts empty, so an answer without a message reads
    // as an empty string.
    static int Parametro(CTactica* tactica, std::initializer_list<prueba::TArgumentoScript> args,
                         std::string* mensaje = nullptr) {
        const std::vector<CValorScript> valores = prueba::ValoresScript(args);
        char texto[128] = "";
        const int resultado =
            tactica->SetParam(valores.data(), int(valores.size()), texto, sizeof texto);
        if (mensaje) {
            *mensaje = texto;
        }
        return resultado;
    }
    // Sets the position directly, without a move order, so a group can be found out of place
    // although its tactic never sent it anywhere.
    static void Teletransportar(CTropa* tropa, float x, float z) {
        tropa->PonerPosicion(CrearVector3(x, 0.0f, z), true, -1, false);
    }
    // The type of the value decides how many bytes are overwritten: four for the int32_t and float
    // used here. memcpy writes them at offsets that need no alignment, such as five bytes before
    // the end of a holding record. If the value would run past the end, nothing is written and the
    // failure is reported.
    template <class T>
    static void Parchear(prueba::TBytesArchivo* bytes, size_t posicion, T valor) {
        ASSERT_LE(posicion + sizeof valor, bytes->size());
        std::memcpy(bytes->data() + posicion, &valor, sizeof valor);
    }

    // Owns what Nueva made. It is emptied first in TearDown.
    std::vector<std::unique_ptr<CTactica>> tacticas;
    // Each test structure with the troops it was given, kept so that their handles can be reset
    // before the structure goes.
    std::vector<std::pair<std::unique_ptr<CGuarnicionPrueba>, std::vector<CTropa*>>> guarniciones;
};

// --- holding ---

TEST_F(TacticasPosicionTest, HoldingChecksItsPointAtGrowingIntervalsAfterAFightAndIsAlerted) {
    // Held where it stands, the factor stays at its start until the group first walks back.
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    // The null point makes the tactic hold where the group stands. That point is read before the
    // fight, since the group may leave it while fighting and the later checks compare with the
    // original.
    CTacticaMantenerPosicion* mantener = Mantener(nullptr, {tropa});
    const TVector2D punto = mantener->DarPunto();
    ASSERT_TRUE(Combate(mantener, 24.0f, 20.0f));
    // Six cells off is far enough for the next check to send the group back; the drift test below
    // shows five already being enough.
    Teletransportar(tropa, punto.x + 6.0f, punto.z);

    // Ticks counted from the last engaged step; a check reloads the countdown.
    int tick = 1;
    // Zero stands for the last engaged step. Combate has already taken the first calm step, which
    // is why the tick count begins at 1 and the first interval also includes that step.
    int ultimaComprobacion = 0;
    int tickAlerta = 0;
    std::vector<int> intervalos;
    // Seven intervals end at tick 150+150+240+330+420+450+450 = 2190, so the limit of 3000 is
    // reached only if checks come late or stop.
    while (intervalos.size() < 7 && tick < 3000) {
        const int32_t antes = mantener->DarCuentaRetorno();
        Pasos(mantener, 1);
        tick++;
        // The countdown falls between checks, so a higher value after a step than before it means
        // that a check was made in that step and reloaded it.
        if (mantener->DarCuentaRetorno() > antes) {
            intervalos.push_back(tick - ultimaComprobacion);
            ultimaComprobacion = tick;
        }
        // Only the first tick with the flag set is kept, because the flag stays set afterwards.
        if (!tickAlerta && mantener->GetFlag("Alertado")) {
            tickAlerta = tick;
        }
        // A new fight would disturb the intervals being measured, so the count is given up at once
        // if one starts.
        ASSERT_FALSE(mantener->EstaCombatiendo());
    }
    // After two intervals of 150 each one grows by 90: 240, 330, 420. The next would be 510 but is
    // held at 450, three times the first, and stays there.
    EXPECT_EQ(intervalos, (std::vector<int>{150, 150, 240, 330, 420, 450, 450}));
    EXPECT_EQ(tickAlerta, 150);
    EXPECT_TRUE(mantener->GetFlag("Alertado")) << "nothing clears it";
    EXPECT_EQ(mantener->DarModo(), MODO_MANTENER_PUNTO) << "it walked back once";
    EXPECT_EQ(mantener->DarPunto().x, punto.x);

    // A new fight does not reset the factor: the first check after it comes 450 ticks on.
    ASSERT_TRUE(Combate(mantener, mantener->DarPunto().x + 4.0f, punto.z));
    // Counts as above: Combate ended on the first calm step, so the count begins at 1. The limit
    // of 1000 ends the loop if no check comes.
    int calmas = 1;
    while (calmas < 1000) {
        const int32_t antes = mantener->DarCuentaRetorno();
        Pasos(mantener, 1);
        calmas++;
        if (mantener->DarCuentaRetorno() > antes) {
            break;
        }
    }
    EXPECT_EQ(calmas, 450);
    ComprobarIdaYVuelta(mantener);
}

TEST_F(TacticasPosicionTest, TheAlertTimeIsTheGivenOneOrTheDefault) {
    struct Caso {
        int32_t dado;
        int32_t tiempo;
    };
    // Zero and negative times both fall back to 150 steps; a positive one is taken as it is, so 40
    // gives the alert on the 40th calm step.
    for (const Caso& caso : {Caso{0, 150}, Caso{-3, 150}, Caso{40, 40}}) {
        CTacticaMantenerPosicion* mantener =
            Mantener(nullptr, {Romana(20.0f, 20.0f, 4)}, caso.dado);
        EXPECT_EQ(mantener->DarTiempoAlerta(), caso.tiempo);
        ASSERT_TRUE(Combate(mantener, 24.0f, 20.0f)) << caso.dado;
        int tick = 1;
        while (!mantener->GetFlag("Alertado") && tick < 500) {
            Pasos(mantener, 1);
            tick++;
        }
        EXPECT_EQ(tick, caso.tiempo) << caso.dado;
        // A new world for the next row, so the earlier group and its enemy play no part in it. The
        // closing SetUp also matters after the last row, because GoogleTest runs TearDown once
        // more when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(TacticasPosicionTest, AHoldingGroupThatDriftedThreeCellsStaysAndFiveWalksBack) {
    struct Caso {
        float deriva;
        int32_t accion;
        int32_t modo;
    };
    // The limit for walking back lies between three and five cells. Under it the group waits and
    // goes on holding where it stands; over it the group is sent along a route and the mode
    // changes to holding the point.
    const Caso casos[] = {
        {3.0f, ACCION_BATALLON_ESPERAR, MODO_MANTENER_DONDE_ESTA},
        {5.0f, ACCION_BATALLON_MOVER_POR_RUTA, MODO_MANTENER_PUNTO},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Romana(20.0f, 20.0f, 4);
        CTacticaMantenerPosicion* mantener = Mantener(nullptr, {tropa});
        ASSERT_EQ(mantener->DarModo(), MODO_MANTENER_DONDE_ESTA);
        const TVector2D punto = mantener->DarPunto();
        Pasos(mantener, 1);
        EXPECT_EQ(mantener->DarCuentaRetorno(), kPeriodoRetornoMantener)
            << "the first check comes on the first calm step";
        // Moved after the first check, so the drift stays unnoticed until the countdown loaded by
        // that check runs out.
        Teletransportar(tropa, punto.x + caso.deriva, punto.z);
        // One step short of the period the group still waits, even five cells off. The single step
        // after it makes the check, which fixes the exact step of the reaction.
        Pasos(mantener, kPeriodoRetornoMantener - 1);
        EXPECT_EQ(mantener->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
        Pasos(mantener, 1);
        EXPECT_EQ(mantener->DarBatallon()->DarTipoAccion(), caso.accion) << caso.deriva;
        EXPECT_EQ(mantener->DarModo(), caso.modo) << caso.deriva;
        // The held point stays the original one in both rows; a drift that is tolerated doesn't
        // become the new place to hold.
        EXPECT_EQ(mantener->DarPunto().x, punto.x);
        TearDown();
        SetUp();
    }
}

TEST_F(TacticasPosicionTest, HoldingTroopsMayFleeAndTheAttitudeOfTheActionFollowsTheOwner) {
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    CTacticaMantenerPosicion* mantener = Mantener(nullptr, {tropa});
    CBatallon* grupo = mantener->DarBatallon();
    ASSERT_NE(grupo->DarDatosMiembro(tropa->DarHandle()), nullptr);
    EXPECT_NE(grupo->DarDatosMiembro(tropa->DarHandle())->DarBitsPropios() &
                  PAREJA_TROPA_PUEDE_HUIR,
              0u);
    // The change reaches the running group at once, without a step in between.
    mantener->PonerActitudDefensiva(true);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_DEFENSIVA);
    mantener->PonerActitudDefensiva(false);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA);
    EXPECT_FALSE(mantener->GetFlag("alertado")) << "names compare with case";
    EXPECT_FALSE(mantener->GetFlag(nullptr));

    // Built by hand because Mantener passes false as the last argument of Init, and this case
    // needs the defensive start.
    auto* defensiva = Nueva<CTacticaMantenerPosicion>();
    ASSERT_EQ(defensiva->Init(cerebro, nullptr, 0, true), 0);
    defensiva->AddTropa(Romana(40.0f, 40.0f, 4)->DarHandle(), nullptr);
    ASSERT_TRUE(defensiva->Start());
    EXPECT_EQ(defensiva->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA) << "waits defensive";
}

// --- defending ---

TEST_F(TacticasPosicionTest, ADefendedPointIsTakenOnceHalfTheGroupStandsNearIt) {
    const TVector2D punto = CrearVector2D(40.0f, 40.0f);
    // The five near cells lie within 4 cells of the point and the six far ones more than 36 away,
    // so there is no doubt on which side of the limit a troop counts.
    const TVector2D cerca[] = {{36, 40}, {44, 40}, {40, 36}, {40, 44}, {40, 40}};
    const TVector2D lejos[] = {{8, 8}, {14, 8}, {20, 8}, {8, 14}, {8, 20}, {14, 14}};
    constexpr float kRumbo = 1.25f;
    // Four of ten is under half and five of ten is exactly half, which already suffices. With four
    // near, six far cells are used, which is the full length of that table.
    for (int numCerca : {4, 5}) {
        std::vector<CTropa*> tropas;
        for (int i = 0; i < 10; i++) {
            const TVector2D p = i < numCerca ? cerca[i] : lejos[i - numCerca];
            tropas.push_back(Romana(p.x, p.z, 4));
        }
        // The troops are in a vector, which the helper's initializer_list can't take, so they are
        // added one by one below.
        CTacticaDefenderPosicion* defensa = Defensa(&punto, kRumbo, {});
        for (CTropa* tropa : tropas) {
            defensa->AddTropa(tropa->DarHandle(), nullptr);
        }
        ASSERT_TRUE(defensa->Start());
        CBatallon* grupo = defensa->DarBatallon();
        // Even with half the group near, Start leaves it marching; the count is made in Update.
        ASSERT_EQ(defensa->DarEstadoDefensa(), DEFENSA_MARCHANDO);
        ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);

        // The places the planner gives around the nearest cell the group can stand on.
        TVector2D centro = punto;
        uint32_t casilla = 0;
        uint32_t terreno = 0;
        bool grande = false;
        grupo->DarMovimiento(&casilla, &terreno, &grande, nullptr);
        ASSERT_TRUE(
            BuscarCasillaAccesibleCercana(casilla, terreno, grande, mundo.DarMapa(), &centro));
        CLista<int32_t> ids;
        // The identifiers are read in the group's own order, because the planner's places are
        // matched to troops by position in the list. The plan is made before Update, so it starts
        // from the same troop positions.
        grupo->DarTropas(&ids, nullptr, 0, 0, 0, 0);
        CListaPuntosPlan puestos;
        (void)mundo.DarPlanificadorGrupos().PlanificarTropas(TDestinoPlan{centro.x, centro.z, -1},
                                                             &ids, &puestos, nullptr);

        defensa->Update();
        if (numCerca < 5) {
            EXPECT_EQ(defensa->DarEstadoDefensa(), DEFENSA_MARCHANDO) << "4 of 10 still march";
            TearDown();
            SetUp();
            continue;
        }
        ASSERT_EQ(defensa->DarEstadoDefensa(), DEFENSA_OCUPANDO);
        ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
        // The cast relies on the action type asserted just above.
        const auto* accion = static_cast<const CAccionBatallonDestinosTropas*>(grupo->DarAccion());
        ASSERT_EQ(accion->DarDestinos().DarNumElementos(), 10);
        const auto* puesto = puestos.DarCabeza();
        const auto* id = ids.DarCabeza();
        // Three lists are walked in step: the nth troop must have the nth planned place.
        // Coordinates are compared exactly, as both sides come from the same planning and not from
        // movement.
        for (const auto* destino = accion->DarDestinos().DarCabeza(); destino && puesto && id;
             destino = destino->siguiente, puesto = puesto->siguiente, id = id->siguiente) {
            EXPECT_EQ(destino->elemento.idTropa, id->elemento);
            EXPECT_EQ(destino->elemento.punto.x, puesto->elemento.x);
            EXPECT_EQ(destino->elemento.punto.z, puesto->elemento.z);
            EXPECT_EQ(destino->elemento.rumbo, kRumbo);
        }
        // The first place of the defence is its point, already shifted to the nearest cell the
        // group can stand on.
        EXPECT_EQ(defensa->DarPlazas().DarCabeza()->elemento.punto.x, centro.x);

        // Holding once every troop stands on its place; a newcomer sends it marching again.
        ASSERT_TRUE(PasosHasta(
            defensa, [&] { return defensa->DarEstadoDefensa() == DEFENSA_MANTENIENDO; }, 1500));
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
        // AddTropa itself sends the group marching; no step is taken before the state is checked.
        defensa->AddTropa(Romana(20.0f, 40.0f, 4)->DarHandle(), nullptr);
        EXPECT_EQ(defensa->DarEstadoDefensa(), DEFENSA_MARCHANDO);
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
        ComprobarIdaYVuelta(defensa);
    }
}

TEST_F(TacticasPosicionTest, AGarrisonedTroopIsSentBackIntoItsStructureAfterEachFight) {
    CTropa* dentro = Romana(30.0f, 30.0f, 4);
    CTropa* fuera = Romana(20.0f, 20.0f, 4);
    // The troop has to be inside before the defence is made, since AddTropa notes each troop's
    // place as it is at that moment, with the structure for a troop inside one and -1 for one in
    // the open.
    CEstructura* torre = Guarnicion(dentro, CrearVector2D(30.0f, 30.0f));
    CTacticaDefenderPosicion* defensa = Defensa(nullptr, 0.0f, {dentro, fuera});
    ASSERT_EQ(defensa->DarPlazas().DarNumElementos(), 2);
    EXPECT_EQ(defensa->DarPlazas().DarCabeza()->elemento.idEstructura, torre->DarHandle());
    EXPECT_EQ(defensa->DarPlazas().DarCola()->elemento.idEstructura, -1);
    ASSERT_TRUE(defensa->Start());
    EXPECT_EQ(defensa->DarEstadoDefensa(), DEFENSA_MANTENIENDO) << "own places: held at once";
    CBatallon* grupo = defensa->DarBatallon();

    const CAccionBatallon* anterior = nullptr;
    for (int combate = 0; combate < 2; combate++) {
        // The garrison sallied out.
        torre->QuitarTropa(dentro->DarHandle());
        ASSERT_EQ(DarEstructuraDeTropa(dentro, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), nullptr);
        // The enemy appears 4 cells from the troop in the open at (20, 20). Combate returns on the
        // first calm step, and by then the defence has already ordered the troops back.
        ASSERT_TRUE(Combate(defensa, 24.0f, 20.0f)) << combate;
        ASSERT_EQ(defensa->DarEstadoDefensa(), DEFENSA_OCUPANDO) << combate;
        ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_DESTINOS_TROPAS);
        const auto* accion = static_cast<const CAccionBatallonDestinosTropas*>(grupo->DarAccion());
        EXPECT_NE(accion, anterior) << "a new placing after each fight";
        anterior = accion;
        // The placing splits the group: the garrison troop is paired with its structure and the
        // other gets a point to walk to, so neither list holds both.
        ASSERT_EQ(accion->DarPares().DarNumElementos(), 1);
        EXPECT_EQ(accion->DarPares().DarCabeza()->elemento.idTropa, dentro->DarHandle());
        EXPECT_EQ(accion->DarPares().DarCabeza()->elemento.idEstructura, torre->DarHandle());
        ASSERT_EQ(accion->DarDestinos().DarNumElementos(), 1);
        EXPECT_EQ(accion->DarDestinos().DarCabeza()->elemento.idTropa, fuera->DarHandle());
        const TOrdenTropa& orden = dentro->DarControl().DarUltimaOrden();
        EXPECT_EQ(orden.codigo, OT_ENTRAR_ESTRUCTURA);
        EXPECT_EQ(orden.valor, torre->DarHandle());
        // The second round takes the troop out again, so it first has to be settled back inside.
        // That second round shows that the remembered structure isn't used up by one return.
        ASSERT_TRUE(PasosHasta(
            defensa, [&] { return defensa->DarEstadoDefensa() == DEFENSA_MANTENIENDO; }, 600));
    }
    ComprobarIdaYVuelta(defensa);
}

TEST_F(TacticasPosicionTest, TheDefenceKeepsTheAttitudeAScriptGivesIt) {
    struct Caso {
        const char* nombre;
        std::vector<CValorScript> valores;
        int resultado;
        const char* mensaje;
        int32_t actitud;
    };
    // The refused values answer 1 with a message and leave the attitude offensive. A keyword in
    // the wrong letter case answers 0 without a message and changes nothing either, so a 0 alone
    // doesn't prove that an attitude was set. Keywords that belong to the group are passed on, as
    // the last row's message about the troop shows.
    const Caso casos[] = {
        {"defensive", prueba::ValoresScript({"ActitudBatallon", "Defensiva"}), 0, "",
         E_ACTITUD_DEFENSIVA},
        {"unappealable", prueba::ValoresScript({"ActitudBatallon", "Inapelable"}), 0, "",
         E_ACTITUD_INAPELABLE},
        {"a number", prueba::ValoresScript({"ActitudBatallon", 1.0f}), 1,
         "La actitud debe ser una cadena", E_ACTITUD_OFENSIVA},
        {"no value", prueba::ValoresScript({"ActitudBatallon"}), 1,
         "La actitud debe ser una cadena", E_ACTITUD_OFENSIVA},
        {"unknown", prueba::ValoresScript({"ActitudBatallon", "Valiente"}), 1,
         "La actitud no existe", E_ACTITUD_OFENSIVA},
        {"letter case", prueba::ValoresScript({"actitudbatallon", "Defensiva"}), 0, "",
         E_ACTITUD_OFENSIVA},
        {"a group keyword", prueba::ValoresScript({"NoCombate", "Nadie", true}), 1,
         "La tropa no existe", E_ACTITUD_OFENSIVA},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Romana(20.0f, 20.0f, 4);
        CTacticaDefenderPosicion* defensa = Defensa(nullptr, 0.0f, {tropa});
        char mensaje[128] = "";
        // The attitude is given before Start, so the tactic has to keep it and hand it to the
        // group when it begins; that is why it is read from both.
        EXPECT_EQ(defensa->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                    sizeof mensaje),
                  caso.resultado)
            << caso.nombre;
        EXPECT_STREQ(mensaje, caso.mensaje) << caso.nombre;
        EXPECT_EQ(defensa->DarActitud(), caso.actitud) << caso.nombre;
        ASSERT_TRUE(defensa->Start());
        EXPECT_EQ(defensa->DarBatallon()->DarActitud(), caso.actitud) << caso.nombre;
    }
}

TEST_F(TacticasPosicionTest, AnEndedDefenceComesBackToLifeWithALiveTroop) {
    const TVector2D punto = CrearVector2D(40.0f, 40.0f);
    CTropa* primera = Romana(20.0f, 20.0f, 4);
    CTacticaDefenderPosicion* defensa = Defensa(&punto, 0.0f, {primera});
    ASSERT_TRUE(defensa->Start());
    mundo.DestruirTropa(primera);
    Pasos(defensa, 2);
    ASSERT_TRUE(defensa->HaTerminado());

    CTropa* nueva = Romana(10.0f, 10.0f, 4);
    defensa->AddTropa(nueva->DarHandle(), nullptr);
    // The dead troop's place isn't dropped, so the count is 1 for the point, 1 for the first troop
    // and 1 for the new one.
    EXPECT_EQ(defensa->DarPlazas().DarNumElementos(), 3) << "the point and both troops' places";
    // Adding the troop doesn't restart the defence by itself; the next step finds a living member
    // and marches to the same point again.
    Pasos(defensa, 1);
    EXPECT_EQ(defensa->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(defensa->DarEstadoDefensa(), DEFENSA_MARCHANDO);
    EXPECT_EQ(defensa->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(defensa->DarPuntoObjetivo().x, punto.x);

    defensa->VaciarPosiciones();
    EXPECT_EQ(defensa->DarPlazas().DarNumElementos(), 0);
}

// --- recruiting ---

class ReclutarTropasTest : public TacticasPosicionTest {
protected:
    // The base SetUp comes first because the recruiter needs the world and both sides. The
    // recruiter gets a name so that the tests can look for it in the tactic.
    void SetUp() override {
        TacticasPosicionTest::SetUp();
        reclutador = Romana(20.0f, 20.0f, 4);
        ASSERT_NE(reclutador, nullptr);
        reclutador->PonerNombre("Reclutador");
        reclutar = Nueva<CTacticaReclutarTropas>();
        ASSERT_EQ(reclutar->Init(cerebro, reclutador->DarHandle(), germania->DarIndice()), 0);
        ASSERT_TRUE(reclutar->Start());
    }

    // Neither pointer owns anything. This one must not be used once a test has destroyed the
    // recruiter.
    CTropa* reclutador = nullptr;
    CTacticaReclutarTropas* reclutar = nullptr;
};

TEST_F(ReclutarTropasTest, SeenTroopsOfTheSourceSideStrictlyInsideTheRadiusChangeSidesAndStop) {
    // The recruiter stands at (20, 20). This troop is 5 cells away and meets every condition; the
    // next is exactly 10 away, on the edge. The others are 5 or 6 away, so distance can't be what
    // excludes them: one is unseen, one carries a flag and one is already Roman.
    CTropa* dentro = Germana(25.0f, 20.0f, 4);
    CTropa* enElBorde = Germana(30.0f, 20.0f, 4);
    CTropa* oculta = Germana(20.0f, 26.0f, 4);
    // Clears only Roma's bit in the 16-bit mask: for player 1 it would be 0xFFFD, leaving the
    // troop visible to the other sides.
    oculta->PonerMascaraVisibilidad(uint16_t(~(1u << roma->DarJugador())));
    CTropa* fueraDeJuego = Germana(15.0f, 20.0f, 4);
    fueraDeJuego->PonerFlags(fueraDeJuego->DarFlags() | FLAG_TROPA_SIN_RESALTE);
    CTropa* propia = Romana(20.0f, 14.0f, 4);
    // Gives the troop a move to lose. The check after it makes sure it is really under way, as
    // otherwise finding it stopped later would show nothing.
    ASSERT_TRUE(OrdenarMoverTropa(dentro, CrearVector2D(40.0f, 40.0f), 0.0f, true));
    ASSERT_FALSE(EstaTropaQuieta(dentro));

    reclutar->Update();
    EXPECT_EQ(dentro->DarCivilizacion(), roma);
    EXPECT_EQ(dentro->DarControl().DarEstado(), ESTADO_QUIETO) << "stopped";
    EXPECT_EQ(DarAccionTropa(dentro), nullptr) << "its move dropped";
    // The change has to reach the unit lists of both sides and not just the troop's own field, or
    // it would be counted twice or not at all.
    EXPECT_TRUE(roma->DarTropas().Buscar(dentro));
    EXPECT_FALSE(germania->DarTropas().Buscar(dentro));
    for (CTropa* queda : {enElBorde, oculta, fueraDeJuego}) {
        EXPECT_EQ(queda->DarCivilizacion(), germania);
    }
    EXPECT_EQ(propia->DarCivilizacion(), roma);
    EXPECT_EQ(reclutar->DarPasos(), 1);
}

TEST_F(ReclutarTropasTest, TheRecruitingRunsEverySecondStepWhileTheRecruiterLives) {
    reclutar->Update();
    // Arrives after step 1, which recruited. Step 2 passes it over and step 3 takes it.
    CTropa* tarde = Germana(24.0f, 22.0f, 4);
    reclutar->Update();
    EXPECT_EQ(tarde->DarCivilizacion(), germania) << "the step between";
    reclutar->Update();
    EXPECT_EQ(tarde->DarCivilizacion(), roma);

    mundo.DestruirTropa(reclutador);
    CTropa* despues = Germana(24.0f, 22.0f, 4);
    // These are steps 4 to 7, of which 5 and 7 would recruit. The step count goes on without a
    // recruiter and ends at 3 + 4 = 7.
    for (int i = 0; i < 4; i++) {
        reclutar->Update();
    }
    EXPECT_EQ(despues->DarCivilizacion(), germania) << "no recruiter, no recruiting";
    EXPECT_EQ(reclutar->DarPasos(), 7);
    ComprobarIdaYVuelta(reclutar);
}

TEST_F(ReclutarTropasTest, TheRadiusAndTheRecruiterNameComeFromTheScriptAndTheEntity) {
    EXPECT_EQ(Parametro(reclutar, {"distanciareclutamiento", 3.0f}), 0);
    EXPECT_EQ(reclutar->DarRadio(), 3.0f);
    // A value of the wrong kind still answers 0, so the radius has to be read back to see that it
    // kept its 3 cells.
    EXPECT_EQ(Parametro(reclutar, {"DistanciaReclutamiento", "7"}), 0);
    EXPECT_EQ(reclutar->DarRadio(), 3.0f) << "a text is no radius";
    CTropa* cerca = Germana(24.0f, 20.0f, 4);
    reclutar->Update();
    EXPECT_EQ(cerca->DarCivilizacion(), germania) << "4 away, beyond the new radius";
    EXPECT_STREQ(reclutar->DarReclutador(), "Reclutador");
    CContextoGrabador grabador;
    reclutar->DebugDraw(&grabador);
    ASSERT_EQ(grabador.DeTipo(1).size(), 1u);
    EXPECT_EQ(grabador.DeTipo(1)[0].a.x, 20.0f);
    EXPECT_EQ(grabador.DeTipo(1)[0].a.z, 20.0f);
    EXPECT_EQ(grabador.DeTipo(1)[0].b.x, 3.0f) << "the radius";
    EXPECT_EQ(grabador.DeTipo(1)[0].color, 0xFFFF0000u) << "opaque red";

    CTropa* largo = Romana(40.0f, 40.0f, 4);
    // The name is cut to the longest text allowed, and the trip through the record below has to
    // work at that length too.
    const std::string nombre(300, 'r');
    largo->PonerNombre(nombre.c_str());
    CTacticaReclutarTropas otra;
    ASSERT_EQ(otra.Init(cerebro, largo->DarHandle(), germania->DarIndice()), 0);
    EXPECT_EQ(std::string(otra.DarReclutador()), nombre.substr(0, kLongitudMaximaTexto));
    ComprobarIdaYVuelta(&otra);
    // The same object is initialised again, so the empty name also shows that the long one from
    // before doesn't linger.
    ASSERT_EQ(otra.Init(cerebro, Romana(50.0f, 50.0f, 4)->DarHandle(), germania->DarIndice()), 0);
    EXPECT_STREQ(otra.DarReclutador(), "") << "an unnamed entity";
    ASSERT_EQ(otra.Init(cerebro, 99999, germania->DarIndice()), 0);
    EXPECT_STREQ(otra.DarReclutador(), "") << "nothing of that id";
}

// --- records ---

TEST_F(TacticasPosicionTest, DamagedRecordsAreRefused) {
    const TVector2D punto = CrearVector2D(20.0f, 20.0f);
    CTacticaMantenerPosicion* mantener = Mantener(&punto, {Romana(20.0f, 20.0f, 4)});
    Pasos(mantener, 1);
    CTacticaDefenderPosicion* defensa = Defensa(nullptr, 0.0f, {Romana(40.0f, 40.0f, 4)});
    ASSERT_TRUE(defensa->Start());
    CTropa* reclutador = Romana(30.0f, 30.0f, 4);
    reclutador->PonerNombre("Reclutador");
    auto* reclutar = Nueva<CTacticaReclutarTropas>();
    ASSERT_EQ(reclutar->Init(cerebro, reclutador->DarHandle(), germania->DarIndice()), 0);
    reclutar->Update();

    const prueba::TBytesArchivo bytesMantener = Guardar(mantener);
    const prueba::TBytesArchivo bytesDefensa = Guardar(defensa);
    const prueba::TBytesArchivo bytesReclutar = Guardar(reclutar);
    // The undamaged records must load first; otherwise a refusal further down could come from
    // something other than the damage.
    for (CTactica* tactica : {static_cast<CTactica*>(mantener), static_cast<CTactica*>(defensa),
                              static_cast<CTactica*>(reclutar)}) {
        ComprobarIdaYVuelta(tactica);
    }
    // Offsets are counted back from the end, so the length of what precedes the tails doesn't
    // matter.
    const size_t finMantener = bytesMantener.size();
    const size_t finDefensa = bytesDefensa.size();
    const size_t finReclutar = bytesReclutar.size();
    // The tails: holding ... factor, was engaged; defence ... count, one place (20), attitude,
    // state, target point; recruiting ... radius, name (length byte, text, terminator), steps,
    // countdown, source side.
    const size_t radioReclutar = finReclutar - 12 - (2 + std::strlen("Reclutador")) - 4;
    // `esReal` chooses which of the two values is written, the float or the integer; the other one
    // is ignored.
    struct Caso {
        const char* nombre;
        int32_t tipo;
        const prueba::TBytesArchivo* base;
        size_t posicion;
        int32_t entero;
        float real;
        bool esReal;
    };
    // Worked offsets: the holding factor is 4 bytes before a 1-byte flag, hence 5 from the end. In
    // the defence the last 16 bytes are attitude, state and a point of 8; the place of 20 lies
    // before them and its count 4 further back, 40 from the end. The place's heading starts 8
    // bytes into it, hence 28. A million places of 20 bytes would need 20,000,000.
    const Caso casos[] = {
        {"holding factor above its top", TACTICA_MANTENER_POSICION, &bytesMantener, finMantener - 5,
         0, 3.5f, true},
        {"holding factor not a number", TACTICA_MANTENER_POSICION, &bytesMantener,
         finMantener - 5, 0, std::nanf(""), true},
        {"holding negative period", TACTICA_MANTENER_POSICION, &bytesMantener, finMantener - 9, -1,
         0.0f, false},
        {"defence places beyond the bytes left", TACTICA_DEFENDER_POSICION, &bytesDefensa,
         finDefensa - 16 - 20 - 4, 1000000, 0.0f, false},
        {"defence negative place count", TACTICA_DEFENDER_POSICION, &bytesDefensa,
         finDefensa - 16 - 20 - 4, -1, 0.0f, false},
        {"defence unknown state", TACTICA_DEFENDER_POSICION, &bytesDefensa, finDefensa - 12, 9,
         0.0f, false},
        {"defence unknown attitude", TACTICA_DEFENDER_POSICION, &bytesDefensa, finDefensa - 16, 7,
         0.0f, false},
        {"defence place heading infinite", TACTICA_DEFENDER_POSICION, &bytesDefensa,
         finDefensa - 16 - 12, 0, INFINITY, true},
        {"recruiting countdown out of range", TACTICA_RECLUTAR_TROPAS, &bytesReclutar,
         finReclutar - 8, 7, 0.0f, false},
        {"recruiting radius not a number", TACTICA_RECLUTAR_TROPAS, &bytesReclutar, radioReclutar,
         0, std::nanf(""), true},
    };
    for (const Caso& caso : casos) {
        // A new copy for each row, so that damage doesn't add up and each refusal belongs to one
        // altered value.
        prueba::TBytesArchivo bytes = *caso.base;
        if (caso.esReal) {
            Parchear(&bytes, caso.posicion, caso.real);
        } else {
            Parchear(&bytes, caso.posicion, caso.entero);
        }
        EXPECT_EQ(CargarNueva(caso.tipo, bytes), 1) << caso.nombre;
    }
    for (const prueba::TBytesArchivo* bytes : {&bytesMantener, &bytesDefensa, &bytesReclutar}) {
        // Losing one byte breaks the last field, nine bytes reach further into the tail, and half
        // the record removes the tail and more.
        for (size_t corte : {size_t(1), size_t(9), bytes->size() / 2}) {
            const prueba::TBytesArchivo corto(bytes->begin(), bytes->end() - long(corte));
            const int32_t tipo = bytes == &bytesMantener  ? TACTICA_MANTENER_POSICION
                                 : bytes == &bytesDefensa ? TACTICA_DEFENDER_POSICION
                                                          : TACTICA_RECLUTAR_TROPAS;
            EXPECT_NE(CargarNueva(tipo, corto), 0) << tipo << " cut by " << corte;
        }
    }
}

}  // namespace
