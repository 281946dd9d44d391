// The periodic attack: its parameters and their timing, the power decision at each period, the
// launch of the troops nearest the reference point (none of them joining the gathering tactic), the
// group limit, route attacks turned on the memory's strongest zone, route changes, the creation by
// name and the save record.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/ObjetivoAtaquePeriodico.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Runs periodic attacks on a small world and checks when they launch, which troops they take and
// how the attacks already out are redirected. The objective gathers the troops it is given in one
// tactic and, at each period, moves enough of them into a separate attack tactic. Time is counted
// in steps, 15 to a second, while scripts give seconds. Tests start an objective with Ataque,
// change it through Parametro, and advance it step by step before looking at its attacks. Routes
// must be created before a script names them, and both script calls and creation by name report
// through one message buffer.
class ObjetivoAtaquePeriodicoTest : public ObjetivosTacticaPrueba {
protected:
    // A started periodic attack of Roma's on the group "Ala" and the route, if any.
    CObjetivoAtaquePeriodico* Ataque(CRuta* ruta, int32_t potencia, int32_t periodo) {
        auto* ataque = Registrar(new CObjetivoAtaquePeriodico);
        EXPECT_EQ(ataque->Init(cerebro, "Ala", ruta, potencia, periodo), 0);
        ataque->Comenzar();
        return ataque;
    }
    // The name is what script parameters look up, so this has to run before a keyword or a
    // creation mentions "Norte". Its points also place the troops of the launch tests, which stand
    // at different distances from (10, 10).
    CRuta* Norte() {
        return RutaMision(3, {CrearVector2D(10.0f, 10.0f), CrearVector2D(10.0f, 20.0f)},
                          RUTA_NORMAL, "Norte");
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> script = prueba::ValoresScript(valores);
        // Cleared first, so the text seen after a call comes from that call and an accepted one
        // can be checked for leaving no message.
        mensaje[0] = '\0';
        return objetivo->SetParam(script.data(), static_cast<int>(script.size()), mensaje,
                                  sizeof mensaje);
    }
    // Puts the troop in the mission's named group without giving it to any objective. It returns
    // void because ASSERT macros need that, and a failure ends this helper but not the test that
    // called it.
    void EnGrupo(const CTropa* tropa, const char* grupo) {
        ASSERT_TRUE(
            mundo.DarDatosIA()->DarRegistroGrupos().AnyadirTropa(tropa->DarHandle(), grupo));
    }

    char mensaje[128] = {};
};

TEST_F(ObjetivoAtaquePeriodicoTest, APeriodChangedNowComesNoLaterThanThePendingAttack) {
    const struct TCaso {
        int32_t periodo;
        float segundos;
        int32_t nuevoPeriodo;
        int32_t siguiente;
    } casos[] = {
        {200, 10.0f, 150, 150},  // 200 steps to go: the new period is sooner
        {40, 10.0f, 150, 40},    // 40 steps to go stay
        {200, 2.9f, 30, 30},     // seconds are truncated before the steps
    };
    for (const TCaso& caso : casos) {
        auto* ataque = Ataque(nullptr, 100, caso.periodo);
        EXPECT_EQ(Parametro(ataque, {"Periodo", caso.segundos}), 0);
        EXPECT_EQ(ataque->DarPeriodo(), caso.nuevoPeriodo) << caso.segundos;
        EXPECT_EQ(ataque->DarSiguienteAtaque(), caso.siguiente) << caso.periodo;
    }
    auto* ataque = Ataque(nullptr, 100, 10);
    // With a period of 10, the attack due at step 10 has passed by step 12, so the next one is at
    // 20.
    Pasos(ataque, 12);
    EXPECT_EQ(ataque->DarSiguienteAtaque(), 20);
    EXPECT_EQ(Parametro(ataque, {"CambiarRuta", 2.0f}), 0);
    // Two seconds are 30 steps, and 12 + 30 is 42.
    EXPECT_EQ(ataque->DarSiguienteCambioRuta(), 42) << "from now when none was pending";
    EXPECT_EQ(ataque->DarPeriodoCambioRuta(), 30);
    EXPECT_EQ(Parametro(ataque, {"CambiarRuta", 1.0f}), 0);
    // One second from step 12 gives 27, which comes before the pending 42 and replaces it.
    EXPECT_EQ(ataque->DarSiguienteCambioRuta(), 27) << "the sooner";
    // A value of the wrong type is accepted without an error but changes nothing, so the 15 steps
    // from the call before remain.
    EXPECT_EQ(Parametro(ataque, {"CambiarRuta", true}), 0);
    EXPECT_EQ(ataque->DarPeriodoCambioRuta(), 15) << "only a number counts";
}

TEST_F(ObjetivoAtaquePeriodicoTest, KeywordsAreExactButForMoverFisico) {
    CRuta* norte = Norte();
    auto* ataque = Ataque(nullptr, 100, 30);
    const struct TCaso {
        std::initializer_list<prueba::TArgumentoScript> valores;
        int resultado;
        const char* mensaje;
    } casos[] = {
        {{"moverfisico", true}, 0, ""},
        {{"MoverFisico", 3.0f}, 0, ""},  // ignored: not a bool
        {{"periodo", 10.0f}, 1, "Parametro desconocido"},
        {{"PuedeRetirarse", false}, 1, "Parametro desconocido"},
        {{"AnyadirRuta", "Nada"}, 1, "La ruta [Nada] no existe"},
        {{"AnyadirRuta", "Norte"}, 0, ""},
        {{"AnyadirRuta", "Norte"}, 0, ""},
        {{"QuitarRuta", "Nada"}, 0, ""},
        {{"QuitarRuta", "Norte"}, 0, ""},
        {{"AnyadirGrupo", "Flanco"}, 0, ""},
        {{"QuitarGrupo", "Ala"}, 0, ""},
        {{"MaxNumGrupos", 2.7f}, 0, ""},
        {{"PotenciaMinima", 250.9f}, 0, ""},
        {{"Periodo"}, 1, "Numero de parametros incorrecto"},
    };
    for (const TCaso& caso : casos) {
        // The keyword labels the failures. This expects each row to begin with a text; another
        // type there would make std::get throw.
        const std::string nombre = std::get<const char*>(*caso.valores.begin());
        EXPECT_EQ(Parametro(ataque, caso.valores), caso.resultado) << nombre;
        EXPECT_STREQ(mensaje, caso.mensaje) << nombre;
    }
    // Set by the first row; the number in the second row did not overwrite it.
    EXPECT_TRUE(ataque->DarMoverFisico());
    // The objective began without a route, "Norte" was added twice and one removal took away a
    // single entry.
    ASSERT_EQ(ataque->DarRutas().DarNumElementos(), 1) << "a duplicate, then one removed";
    EXPECT_EQ(ataque->DarRutas().DarCabeza()->elemento, norte);
    ASSERT_EQ(ataque->DarGrupos().DarNumElementos(), 1);
    EXPECT_STREQ(ataque->DarGrupos().DarCabeza()->elemento, "Flanco");
    // Numbers with decimals are truncated, not rounded: 2.7 groups become 2 and a power of 250.9
    // becomes 250.
    EXPECT_EQ(ataque->DarMaxGrupos(), 2);
    EXPECT_EQ(ataque->DarPotenciaMinima(), 250);
}

TEST_F(ObjetivoAtaquePeriodicoTest, ALaunchTakesTheNearestUntilTheMinimumPowerAndNoneWaits) {
    CRuta* norte = Norte();
    // Measured from the route's start at (10, 10), the three troops are 2, 30 and 1 away. The
    // launches below take them in the order of distance: the group's troop, then the near one,
    // with the far one left over.
    CTropa* cerca = Romana(12.0f, 10.0f);
    CTropa* lejos = Romana(40.0f, 10.0f);
    CTropa* delGrupo = Romana(10.0f, 11.0f);
    EnGrupo(delGrupo, "Ala");
    const int32_t potencia = PotenciaTropa(cerca);
    // The minimum equals the power of a single troop, so one troop is enough and each launch stops
    // after the nearest.
    auto* ataque = Ataque(norte, potencia, 30);
    // The two troops given here join the gathering tactic, while the group's troop is not handed
    // over: it becomes available through its group name.
    Dar(ataque, cerca);
    Dar(ataque, lejos);
    const CTacticaLanzarAtaquePunto* reunion = ataque->DarReunion();
    EXPECT_TRUE(Lleva(reunion, cerca));

    Pasos(ataque, 30);
    ASSERT_EQ(ataque->DarAtaques().size(), 1u);
    const CTactica* primero = ataque->DarAtaques()[0].get();
    EXPECT_EQ(primero->GetTipo(), TACTICA_PATRULLAR_GRUPO) << "no memory target: the route";
    EXPECT_TRUE(Lleva(primero, delGrupo)) << "the group's troop is nearest";
    EXPECT_FALSE(Lleva(primero, cerca));
    EXPECT_TRUE(ataque->TieneTropa(delGrupo->DarHandle()));
    EXPECT_FALSE(Lleva(reunion, delGrupo)) << "it did not wait";
    // Launching also makes the objective the troop's holder in the manager, although nobody handed
    // it over.
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(delGrupo->DarHandle()), ataque);
    EXPECT_TRUE(ataque->EstaAceptando());
    EXPECT_EQ(ataque->DarSiguienteAtaque(), 60);

    // With the first troop already out, the second period takes the next nearest, this time out of
    // the gathering tactic.
    Pasos(ataque, 30);
    ASSERT_EQ(ataque->DarAtaques().size(), 2u);
    EXPECT_TRUE(Lleva(ataque->DarAtaques()[1].get(), cerca));
    EXPECT_FALSE(Lleva(reunion, cerca)) << "it left the gathering";
    EXPECT_TRUE(Lleva(reunion, lejos));
    // A troop out on an attack is not available to other objectives.
    EXPECT_FALSE(ataque->PuedeCederTropa(cerca->DarHandle(), nullptr));

    // Mid-run, with attack groups out: the record goes through unchanged.
    IdaYVuelta(ataque);
}

TEST_F(ObjetivoAtaquePeriodicoTest, TooLittlePowerOrNoRoomForAGroupLaunchesNothing) {
    CRuta* norte = Norte();
    CTropa* tropa = Romana(12.0f, 10.0f);
    // One point more than its troop's power, so the decision fails by the smallest margin.
    auto* debil = Ataque(norte, PotenciaTropa(tropa) + 1, 30);
    Dar(debil, tropa);
    auto* lleno = Ataque(norte, 1, 30);
    Dar(lleno, Romana(14.0f, 10.0f));
    ASSERT_EQ(Parametro(lleno, {"MaxNumGrupos", 0.0f}), 0);
    CTropa* sinDestino = Romana(16.0f, 10.0f);
    auto* sinRuta = Ataque(nullptr, 1, 30);
    Dar(sinRuta, sinDestino);
    // The three objectives are updated by hand within the same world step, so they live through
    // the same 60 steps, which are two periods each.
    for (int i = 0; i < 60; i++) {
        mundo.Actualizar();
        for (CObjetivo* objetivo : {static_cast<CObjetivo*>(debil), static_cast<CObjetivo*>(lleno),
                                    static_cast<CObjetivo*>(sinRuta)}) {
            objetivo->Update();
        }
        // This is the 30th step, when the first attack was due. Too little power cancels the
        // launch but not the schedule, so the objective tries again at step 60.
        if (i == 29) {
            EXPECT_EQ(debil->DarSiguienteAtaque(), 60) << "the period still advances";
        }
    }
    EXPECT_TRUE(debil->DarAtaques().empty()) << "too little power";
    EXPECT_TRUE(lleno->DarAtaques().empty()) << "0 groups is not below 0";
    EXPECT_TRUE(sinRuta->DarAtaques().empty()) << "no route and no memory target";
    // A troop that could not be sent stays in the gathering tactic and is there for the next
    // period.
    EXPECT_TRUE(Lleva(sinRuta->DarReunion(), sinDestino));
}

TEST_F(ObjetivoAtaquePeriodicoTest, RouteAttacksTurnOnTheStrongestZoneAndKeepTheirOnlyRoute) {
    CTropa* tropa = Romana(12.0f, 10.0f);
    auto* ataque = Ataque(Norte(), 1, 30);
    Dar(ataque, tropa);
    ASSERT_EQ(Parametro(ataque, {"CambiarRuta", 1.0f}), 0);
    Pasos(ataque, 30);
    ASSERT_EQ(ataque->DarAtaques().size(), 1u);
    // Kept to compare identity: the same address later means that the tactic was left alone and
    // not replaced.
    const CTactica* patrulla = ataque->DarAtaques()[0].get();
    // Long enough for more than one route change of 15 steps to fall due. The only troop is
    // already out, so the attack due in between adds no second tactic.
    Pasos(ataque, 31);
    EXPECT_EQ(ataque->DarAtaques()[0].get(), patrulla) << "one route: nothing to change to";

    CMemoriaIA* memoria = cerebro->DarMemoria();
    memoria->Init(&mundo, roma);
    Germana(50.0f, 50.0f, 4);
    // The memory may need several updates before the enemy shows up as a zone, so the loop waits
    // for it with a limit of 40. No objective step runs meanwhile, so the patrol has not reacted
    // yet.
    for (int i = 0; i < 40 && !memoria->DarZonaMasFuerte(); i++) {
        memoria->Actualizar();
    }
    ASSERT_NE(memoria->DarZonaMasFuerte(), nullptr);
    // One step is enough for the route attack to become a point attack. It takes the patrol's
    // place in the list and keeps its troop, so the count stays at one.
    Pasos(ataque, 1);
    ASSERT_EQ(ataque->DarAtaques().size(), 1u);
    EXPECT_EQ(ataque->DarAtaques()[0]->GetTipo(), TACTICA_LANZAR_ATAQUE_PUNTO);
    EXPECT_TRUE(Lleva(ataque->DarAtaques()[0].get(), tropa));

    CTropa* otra = Romana(14.0f, 10.0f);
    Dar(ataque, otra);
    // Advances by exactly what is left until the next launch, so the test does not depend on how
    // many steps were spent above.
    Pasos(ataque, ataque->DarSiguienteAtaque() - ataque->DarTicks());
    ASSERT_EQ(ataque->DarAtaques().size(), 2u);
    EXPECT_EQ(ataque->DarAtaques()[1]->GetTipo(), TACTICA_LANZAR_ATAQUE_PUNTO)
        << "a launch goes for the strongest zone too";
    EXPECT_TRUE(Lleva(ataque->DarAtaques()[1].get(), otra));
}

TEST_F(ObjetivoAtaquePeriodicoTest, WithTwoRoutesAPatrolMovesToTheOtherRouteItDraws) {
    CRuta* norte = Norte();
    CRuta* sur = RutaMision(4, {CrearVector2D(30.0f, 10.0f), CrearVector2D(40.0f, 10.0f)},
                            RUTA_NORMAL, "Sur");
    CTropa* tropa = Romana(12.0f, 10.0f);
    auto* ataque = Ataque(norte, 1, 30);
    ASSERT_EQ(Parametro(ataque, {"AnyadirRuta", "Sur"}), 0);
    ASSERT_EQ(Parametro(ataque, {"CambiarRuta", 1.0f}), 0);
    Dar(ataque, tropa);
    Pasos(ataque, 30);
    ASSERT_EQ(ataque->DarAtaques().size(), 1u);
    // The tactic is fetched again on each call because a route change may put another one in its
    // place. The cast holds only while the attack is a patrol, which the loop checks before using
    // it.
    const auto ruta = [&] {
        return static_cast<const CTacticaPatrullarGrupo*>(ataque->DarAtaques()[0].get())
            ->DarRuta();
    };
    // The launch may have picked either route, so the first one is recorded instead of assumed to
    // be "Norte".
    const CRuta* primera = ruta();
    bool cambiada = false;
    // A draw can give the current route again, so the test allows up to 20 changes of 15 steps,
    // 300 in all, and stops at the first different route.
    for (int periodo = 0; periodo < 20 && !cambiada; periodo++) {
        Pasos(ataque, 15);
        ASSERT_EQ(ataque->DarAtaques()[0]->GetTipo(), TACTICA_PATRULLAR_GRUPO);
        cambiada = ruta() != primera;
    }
    EXPECT_TRUE(cambiada);
    EXPECT_TRUE(ruta() == norte || ruta() == sur);
    EXPECT_TRUE(Lleva(ataque->DarAtaques()[0].get(), tropa)) << "the troops went along";
}

TEST_F(ObjetivoAtaquePeriodicoTest, ScriptsCreateItByNameWithItsGroupRouteAndPower) {
    Norte();
    // The values are the type, the group, the route, the minimum power and the period in seconds.
    // 500.9 becomes 500, and 4.5 seconds become 4 and so 60 steps.
    const std::vector<CValorScript> valores =
        prueba::ValoresScript({"AtaquePeriodico", "Ala", "Norte", 500.9f, 4.5f});
    // This objective is not registered with the fixture, so the test owns it and frees it.
    std::unique_ptr<CObjetivo> hecho(
        CrearObjetivoPorNombre(&mundo, roma->DarEstrategia(), valores.data(),
                               static_cast<int>(valores.size()), mensaje, sizeof mensaje));
    ASSERT_NE(hecho, nullptr) << mensaje;
    auto* ataque = static_cast<CObjetivoAtaquePeriodico*>(hecho.get());
    EXPECT_EQ(ataque->GetTipo(), OBJETIVO_ATAQUE_PERIODICO);
    EXPECT_EQ(ataque->DarPotenciaMinima(), 500);
    EXPECT_EQ(ataque->DarPeriodo(), 60);
    EXPECT_EQ(ataque->DarRutas().DarNumElementos(), 1);
    EXPECT_STREQ(ataque->DarGrupos().DarCabeza()->elemento, "Ala");
    EXPECT_TRUE(ataque->DarCreadoPorScript());
    // The desired power does not follow the script's minimum, which is 500 here.
    EXPECT_EQ(ataque->PotenciaDeseada(), 40000);
}

TEST_F(ObjetivoAtaquePeriodicoTest, ACutRecordOrAnUnknownTacticTypeLoadsNothing) {
    CTropa* tropa = Romana(12.0f, 10.0f);
    auto* ataque = Ataque(Norte(), 1, 30);
    Dar(ataque, tropa);
    Pasos(ataque, 30);
    ASSERT_EQ(ataque->DarAtaques().size(), 1u);
    const prueba::TBytesArchivo bytes = Guardar(ataque);
    // Cuts the record at 1, 10, 19 and so on, which lands in many different fields without trying
    // every length. Wherever it breaks, the load must fail and leave neither attacks nor a
    // gathering tactic behind.
    for (size_t corte = 1; corte < bytes.size(); corte += 9) {
        CObjetivoAtaquePeriodico leido;
        const prueba::TBytesArchivo cortado(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(corte));
        EXPECT_NE(Cargar(&leido, cortado), 0) << corte;
        EXPECT_TRUE(leido.DarAtaques().empty()) << corte;
        EXPECT_EQ(leido.DarReunion(), nullptr) << corte;
    }

    const std::string ruta = prueba::RutaTemporal("ataque_periodico", "tactica");
    // Writes by hand the start of a tactic's record, a presence flag and a type that no tactic
    // has, because saving a real objective could not produce it.
    ASSERT_EQ(prueba::Pasar(ruta, true,
                            [](CArchivo* archivo) {
                                bool presente = true;
                                int32_t tipo = 99;
                                // The single bar runs both calls and joins their error codes; a
                                // double bar would skip the second field if the first one failed.
                                return archivo->SerializarBool(&presente) |
                                       archivo->SerializarEntero32(&tipo);
                            }),
              0);
    std::unique_ptr<CTactica> tactica;
    CContextoSerializacion contexto;
    contexto.PonerCerebroIA(cerebro);
    // The same file is now read. The unknown type must be reported as an error, with the pointer
    // still null.
    EXPECT_EQ(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) {
                                return SerializarTacticaPorTipo(archivo, &contexto, &tactica);
                            }),
              1);
    EXPECT_EQ(tactica, nullptr);
}

}  // namespace
