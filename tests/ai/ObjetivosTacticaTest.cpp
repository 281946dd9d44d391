// The objectives that run one tactic: hunt and capture, position defence, fortress defence and
// fortress attack. Their free troops, parameters, how the tactic's end reaches them, the
// fortress's training structures, their creation by script name and their records.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/ObjetivoAtaqueFortaleza.h"
#include "ai/objectives/ObjetivoCazaYCaptura.h"
#include "ai/objectives/ObjetivoDefenderPosicion.h"
#include "ai/objectives/ObjetivoDefensaFortaleza.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/strategies/Estrategia.h"
#include "structures/Barracon.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Checks objectives that lead a single tactic, reading results from the objective, its tactic and
// the troop manager. Nuevo initialises an objective and enters it in Roma's brain, Dar passes
// troops through the manager, and Parametro sends script values and keeps the answer in the shared
// buffer. Parameters and tactic states often take effect at the objective's next Update, so tests
// step it between a change and its check. Barracon and Puerta furnish the fortress where a test
// needs a training structure or something to assault.
class ObjetivosTacticaTest : public ObjetivosTacticaPrueba {
protected:
    // Init runs before the objective is registered and is expected to answer 0. A test that wants
    // Init to fail must build its objective by hand, as this would also register it in the brain.
    template <class T, class... TArgs>
    T* Nuevo(TArgs... argumentos) {
        auto* objetivo = new T;
        EXPECT_EQ(objetivo->Init(cerebro, argumentos...), 0);
        return Registrar(objetivo);
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> lista = prueba::ValoresScript(valores);
        mensaje[0] = '\0';
        return objetivo->SetParam(lista.data(), int(lista.size()), mensaje, sizeof mensaje);
    }
    // Roma's barracks inside the fortress, one of the fortress's training structures.
    CBarracon* Barracon(const TVector2D& punto) {
        auto* barracon = new CBarracon;
        EXPECT_EQ(barracon->Init(&mundo), 0);
        barracon->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        EXPECT_GT(mundo.DarMapa().AnyadirBarracon(barracon), 0);
        // The fortress takes the barracks only while it has none, so one that is already listed is
        // not added twice. A second barracks in the same test would stay on the map without being
        // added here.
        if (fortaleza->barracones.DarNumElementos() == 0) {
            EXPECT_EQ(fortaleza->AnyadirBarracon(barracon), 0);
        }
        return barracon;
    }

    char mensaje[kLongitudMensajeIA] = "";
};

TEST_F(ObjetivosTacticaTest, AHuntKeepsItsMinimumPowerInListOrderAndFreesTheRest) {
    auto* caza = Nuevo<CObjetivoCazaYCaptura>();
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(14.0f, 10.0f);
    CTropa* c = Romana(18.0f, 10.0f, 2);
    // The first troop alone stays below the minimum; the second reaches it.
    const int32_t minima = PotenciaTropa(a) + 1;
    ASSERT_GE(PotenciaTropa(a) + PotenciaTropa(b), minima);
    // The fraction is dropped: 41.7 must be kept as 41. Rounding would give 42 and fail the
    // desired power check below.
    ASSERT_EQ(Parametro(caza, {"POTMIN_CAZA_Y_CAPTURA", float(minima) + 0.7f}), 0);
    // The order of arrival decides who is kept, so giving c first would change which troop is
    // free.
    for (CTropa* tropa : {a, b, c}) {
        Dar(caza, tropa);
    }
    const auto comprobar = [&](const char* cuando) {
        // Starts at -1 so that the 0 expected below must have been written by the call.
        float valor = -1.0f;
        EXPECT_TRUE(caza->PuedeCederTropa(c->DarHandle(), &valor)) << cuando;
        EXPECT_EQ(valor, 0.0f) << cuando;
        EXPECT_FALSE(caza->PuedeCederTropa(a->DarHandle(), nullptr)) << cuando;
        EXPECT_FALSE(caza->PuedeCederTropa(b->DarHandle(), nullptr)) << cuando;
        EXPECT_EQ(caza->PotenciaDeseada(), minima) << cuando;
    };
    comprobar("minimum power");
    // A new advantage must not disturb the split between kept and free troops, neither at once nor
    // after a step.
    ASSERT_EQ(Parametro(caza, {"VENTAJA_MINIMA_ATAQUE", 3.0f}), 0);
    EXPECT_EQ(caza->DarVentajaMinima(), 3.0f);
    caza->Update();
    comprobar("after a new minimum advantage");
    // A negative minimum is raised to 0, and with nothing to reach the hunt counts as settled.
    ASSERT_EQ(Parametro(caza, {"POTMIN_CAZA_Y_CAPTURA", -50.0f}), 0);
    EXPECT_EQ(caza->PotenciaDeseada(), 0);
    EXPECT_TRUE(caza->EstaAsentado());
}

TEST_F(ObjetivosTacticaTest, AHuntsParametersAreItsOwnOnly) {
    auto* caza = Nuevo<CObjetivoCazaYCaptura>();
    // Until a script changes them, the hunt's values are those of the brain's attitude.
    EXPECT_EQ(caza->DarPotenciaMinima(), cerebro->DarActitud()->potMinCazaYCaptura);
    EXPECT_EQ(caza->DarVentajaDeseada(), cerebro->DarActitud()->ventajaDeseadaAtaque);
    struct TCaso {
        std::vector<CValorScript> valores;
        int resultado;
        const char* mensaje;
    };
    // The hunt refuses names it does not know, the base's "PuedeRetirarse" among them, and
    // compares letter case. A known name without a value and a first value that is no name share
    // the other text.
    const TCaso casos[] = {
        {prueba::ValoresScript({"VENTAJA_DESEADA_ATAQUE", 2.5f}), 0, ""},
        {prueba::ValoresScript({"PuedeRetirarse", true}), 1, "Parametro desconocido"},
        {prueba::ValoresScript({"ventaja_minima_ataque", 1.0f}), 1, "Parametro desconocido"},
        {prueba::ValoresScript({"VENTAJA_MINIMA_ATAQUE"}), 1, "Parametros Incorrectos"},
        {prueba::ValoresScript({1.0f, 2.0f}), 1, "Parametros Incorrectos"},
    };
    for (const TCaso& caso : casos) {
        mensaje[0] = '\0';
        EXPECT_EQ(caza->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                 sizeof mensaje),
                  caso.resultado);
        EXPECT_STREQ(mensaje, caso.mensaje);
    }
    // The one good row took effect, and the refused rows after it did not change it.
    EXPECT_EQ(caza->DarVentajaDeseada(), 2.5f);
    EXPECT_TRUE(caza->PuedeRetirarse()) << "the base keywords are not taken";
}

TEST_F(ObjetivosTacticaTest, AHuntGivesEachTroopItsSquadAsItsRole) {
    auto* caza = Nuevo<CObjetivoCazaYCaptura>();
    CTropa* conRol = Romana(10.0f, 10.0f);
    CTropa* sinRol = Romana(40.0f, 10.0f);
    // The role holds a single value, the squad number 5. The second troop comes with no role and
    // stands 30 away, yet joins squad 5, the one squad there is.
    TRolTropa rol;
    rol.valores[0] = 5;
    rol.numValores = 1;
    Dar(caza, conRol, &rol);
    Dar(caza, sinRol);
    // The caller owns the role it receives. A troop the hunt does not hold gives null, as the last
    // check shows after the removal.
    const std::unique_ptr<TRolTropa> dado = caza->DarRolTropa(conRol->DarHandle());
    ASSERT_NE(dado, nullptr);
    EXPECT_EQ(dado->valores[0], 5);
    EXPECT_EQ(dado->valores[1], 0);
    const std::unique_ptr<TRolTropa> otro = caza->DarRolTropa(sinRol->DarHandle());
    ASSERT_NE(otro, nullptr);
    EXPECT_EQ(otro->valores[0], 5) << "without a role: the nearest squad";
    caza->QuitarTropa(conRol->DarHandle());
    EXPECT_EQ(caza->DarRolTropa(conRol->DarHandle()), nullptr);
}

TEST_F(ObjetivosTacticaTest, TheTacticsEndReachesTheHuntAndThePositionDefence) {
    auto* caza = Nuevo<CObjetivoCazaYCaptura>();
    Dar(caza, Romana(10.0f, 12.0f));
    caza->Comenzar();
    caza->Update();
    EXPECT_EQ(caza->GetEstado(), E_BASE_RUN);
    // This pointer is used through all the changes below, so the hunt must keep the same tactic
    // while it aborts and resumes.
    CTactica* tactica = caza->DarTactica();
    // The objective does not learn of this at once: it copies the tactic's state at its next
    // Update, from abort to run and on to finished.
    tactica->Abortar();
    caza->Update();
    EXPECT_EQ(caza->GetEstado(), E_BASE_ABORTADO);
    ASSERT_EQ(tactica->Reanudar(), 0);
    caza->Update();
    EXPECT_EQ(caza->GetEstado(), E_BASE_RUN) << "running again with its tactic";
    tactica->Finalizar();
    caza->Update();
    EXPECT_EQ(caza->GetEstado(), E_BASE_FINALIZADO);

    // The defence's group dies out: its tactic aborts, and so does the objective.
    auto* defensa = Nuevo<CObjetivoDefenderPosicion>(CrearVector2D(30.0f, 12.0f), 0.0f);
    CTropa* tropa = Romana(26.0f, 12.0f);
    defensa->AnyadirTropa(tropa->DarHandle(), nullptr);
    defensa->Comenzar();
    EXPECT_EQ(defensa->DarSubEstado(), E_SUB_BASE_RUN);
    Pasos(defensa, 1);
    EXPECT_EQ(defensa->GetEstado(), E_BASE_RUN);
    // The next step moves the world first and then the objective, so one step is enough for the
    // tactic to find its group gone and for the objective to follow.
    mundo.DestruirTropa(tropa);
    Pasos(defensa, 1);
    EXPECT_EQ(defensa->DarTactica()->DarEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(defensa->GetEstado(), E_BASE_ABORTADO);
}

TEST_F(ObjetivosTacticaTest, APositionDefencePassesTacticaToItsTactic) {
    // Initialised without a point, so the tactic has no single place to hold.
    auto* defensa = Nuevo<CObjetivoDefenderPosicion>();
    EXPECT_FALSE(defensa->DarTactica()->EsPuntoUnico()) << "the troops' own places";
    // Only the values after "Tactica" reach the tactic, and its refusal comes back in the same
    // buffer.
    EXPECT_EQ(Parametro(defensa, {"Tactica", "ActitudBatallon", "Nada"}), 1);
    EXPECT_STREQ(mensaje, "La actitud no existe");
    EXPECT_EQ(Parametro(defensa, {"Tactica", "ActitudBatallon", "Defensiva"}), 0);
    EXPECT_EQ(defensa->DarTactica()->DarActitud(), E_ACTITUD_DEFENSIVA);
    // Without a value "Tactica" is the base's, which ignores the name.
    EXPECT_EQ(Parametro(defensa, {"Tactica"}), 0);
    EXPECT_EQ(Parametro(defensa, {"PuedeRetirarse", false}), 0);
    EXPECT_FALSE(defensa->PuedeRetirarse());
    EXPECT_TRUE(defensa->EstaAsentado());
}

TEST_F(ObjetivosTacticaTest, AFortressDefenceRegistersItsTrainingStructuresWhileItGenerates) {
    CBarracon* barracon = Barracon(CrearVector2D(36.0f, 40.0f));
    auto* defensa = Nuevo<CObjetivoDefensaFortaleza>(0);
    // Preparar alone brings the defence to run, with no call to Comenzar. Registration still waits
    // for the first Update.
    defensa->Preparar();
    EXPECT_EQ(defensa->GetEstado(), E_BASE_RUN);
    EXPECT_EQ(defensa->DarSubEstado(), E_SUB_BASE_RUN);
    const int32_t id = barracon->DarHandle();
    // Compares the owner too, so a registration held by another objective would not pass.
    const auto registrada = [&] { return Gestor().DarDuenyoEstructura(id) == defensa; };
    EXPECT_FALSE(registrada());
    defensa->Update();
    EXPECT_TRUE(registrada()) << "the first step registers";

    // SetParam only notes the wish and Update acts on it. Off and on again between two steps must
    // therefore end up registered, while off followed by a step removes the registration.
    ASSERT_EQ(Parametro(defensa, {"GenerarTropas", false}), 0);
    ASSERT_EQ(Parametro(defensa, {"GenerarTropas", true}), 0);
    defensa->Update();
    EXPECT_TRUE(registrada()) << "both changes between two steps";
    ASSERT_EQ(Parametro(defensa, {"GenerarTropas", false}), 0);
    defensa->Update();
    EXPECT_FALSE(Gestor().EstaEstructuraRegistrada(id));
    ASSERT_EQ(Parametro(defensa, {"GenerarTropas", true}), 0);
    defensa->Update();
    EXPECT_TRUE(registrada());

    // A troop the barracks trained for it joins the defence.
    CTropa* nueva = Romana(36.0f, 36.0f);
    // The troop is handed straight to the defence, without Dar, and must still reach the tactic.
    // The sum of the two lists is 1, so it is placed in one of them and not in both.
    defensa->RecibirTropa(nueva->DarHandle());
    EXPECT_TRUE(defensa->TieneTropa(nueva->DarHandle()));
    EXPECT_EQ(defensa->DarTactica()->DarLista(DEFENSA_OTRAS).size() +
                  defensa->DarTactica()->DarLista(DEFENSA_MELEE).size(),
              1u);
    // The manager's record points to its owner, so it has to be gone before the fixture deletes
    // the objective.
    defensa->End();
    EXPECT_FALSE(Gestor().EstaEstructuraRegistrada(id)) << "End removes the registration";
}

TEST_F(ObjetivosTacticaTest, AFortressDefencesParametersAndPosition) {
    auto* defensa = Nuevo<CObjetivoDefensaFortaleza>(0);
    // The ratio is cut to a whole number, 5.9 to 5. Text in place of a number is ignored with a 0,
    // so the archers keep the default ratio, whereas "GenerarTropas" without a value is an error.
    EXPECT_EQ(Parametro(defensa, {"RATIO_ATQ_CABALLERIAS", 5.9f}), 0);
    EXPECT_EQ(defensa->DarTactica()->DarRatioCaballerias(), 5);
    EXPECT_EQ(Parametro(defensa, {"RATIO_ATQ_ARQUEROS", "7"}), 0);
    EXPECT_EQ(defensa->DarTactica()->DarRatioArqueros(), kRatioDefensaPorDefecto);
    EXPECT_EQ(Parametro(defensa, {"Cualquiera", 1.0f}), 0);
    EXPECT_EQ(Parametro(defensa, {"GenerarTropas"}), 1);
    EXPECT_STREQ(mensaje, "Parametros Incorrectos");
    EXPECT_FALSE(defensa->EstaAsentado());

    // The position falls back in steps: the first training structure, then the first structure,
    // then the origin. The gate answers with x 31.5 until the barracks exists, and then the
    // barracks answers with 36 and 40.
    TVector2D punto{};
    defensa->GetPosicion(&punto);
    EXPECT_EQ(punto.x, 0.0f) << "a fortress with no structure";
    EXPECT_EQ(punto.z, 0.0f);
    Puerta(CrearVector2D(31.5f, kZUnion));
    defensa->GetPosicion(&punto);
    EXPECT_EQ(punto.x, 31.5f) << "its first structure";
    Barracon(CrearVector2D(36.0f, 40.0f));
    defensa->GetPosicion(&punto);
    EXPECT_EQ(punto.x, 36.0f) << "its first training structure";
    EXPECT_EQ(punto.z, 40.0f);
    // No fortress has index 7, yet Init still answers 0. The variable held 36 from the call
    // before, so the 0 shows that the position is written even then.
    auto* sinFortaleza = Nuevo<CObjetivoDefensaFortaleza>(7);
    sinFortaleza->GetPosicion(&punto);
    EXPECT_EQ(punto.x, 0.0f);
}

TEST_F(ObjetivosTacticaTest, AFortressAttackNeedsATargetAndStepsOnlyItsTactic) {
    // Built and deleted by hand, since Nuevo would expect success and register it.
    auto* fallida = new CObjetivoAtaqueFortaleza;
    EXPECT_EQ(fallida->Init(cerebro, 0), 1) << "nothing to assault";
    EXPECT_EQ(fallida->DarTactica(), nullptr);
    EXPECT_FALSE(fallida->EstaActivo());
    delete fallida;

    // The gate gives the attack something to assault, so the same Init now answers 0.
    Puerta(CrearVector2D(31.5f, kZUnion));
    auto* ataque = Nuevo<CObjetivoAtaqueFortaleza>(0);
    EXPECT_EQ(ataque->DarIndiceFortaleza(), 0);
    CTropa* muerta = Romana(30.0f, 10.0f);
    const int32_t id = muerta->DarHandle();
    ASSERT_TRUE(ataque->AnyadirTropa(id, nullptr));
    ataque->Comenzar();
    // The dead troop's handle stays listed and the tick count stays at 0, as this objective's
    // Update steps its tactic and nothing of the base.
    mundo.DestruirTropa(muerta);
    ataque->Update();
    EXPECT_TRUE(ataque->TieneTropa(id)) << "the base step does not run";
    EXPECT_EQ(ataque->DarTicks(), 0);
    EXPECT_TRUE(ataque->EstaAsentado());
}

TEST_F(ObjetivosTacticaTest, ScriptsCreateTheFourKindsByName) {
    Puerta(CrearVector2D(31.5f, kZUnion));
    const auto crear = [&](std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> lista = prueba::ValoresScript(valores);
        mensaje[0] = '\0';
        CObjetivo* objetivo = CrearObjetivoPorNombre(&mundo, cerebro->DarEstrategia(), lista.data(),
                                                     int(lista.size()), mensaje, sizeof mensaje);
        // A failed creation is handed back as null and not registered, so the ASSERT at the call
        // can show the message.
        return objetivo ? Registrar(objetivo) : nullptr;
    };
    // The index is cut to a whole number: 0.9 gives fortress 0, where rounding would ask for
    // fortress 1.
    auto* ataque = dynamic_cast<CObjetivoAtaqueFortaleza*>(crear({"AtaqueFortaleza", 0.9f}));
    ASSERT_NE(ataque, nullptr) << mensaje;
    EXPECT_EQ(ataque->DarIndiceFortaleza(), 0);
    EXPECT_TRUE(ataque->DarCreadoPorScript());

    auto* defensa = dynamic_cast<CObjetivoDefensaFortaleza*>(crear({"DefensaFortaleza", "x"}));
    ASSERT_NE(defensa, nullptr);
    EXPECT_EQ(defensa->DarIndiceFortaleza(), 0) << "an unknown name takes the first fortress";
    EXPECT_NE(dynamic_cast<CObjetivoCazaYCaptura*>(crear({"CazaYCaptura"})), nullptr);

    auto* posicion =
        dynamic_cast<CObjetivoDefenderPosicion*>(crear({"DefenderPosicion", -5.0f, 300.0f, 90.0f}));
    ASSERT_NE(posicion, nullptr);
    ASSERT_TRUE(posicion->DarTactica()->EsPuntoUnico());
    const TPlazaDefensa& plaza = posicion->DarTactica()->DarPlazas().DarCabeza()->elemento;
    EXPECT_EQ(plaza.punto.x, 0.0f) << "moved into the map";
    EXPECT_EQ(plaza.punto.z, float(kLado - 1));
    EXPECT_NEAR(plaza.rumbo, 1.5707963f, 1e-6f);
    auto* propia = dynamic_cast<CObjetivoDefenderPosicion*>(crear({"DefenderPosicion", 4.0f}));
    ASSERT_NE(propia, nullptr);
    EXPECT_FALSE(propia->DarTactica()->EsPuntoUnico()) << "one value: the troops' own places";
}

TEST_F(ObjetivosTacticaTest, EachRecordRoundTripsWithItsTacticMidRun) {
    // The gate is there for the attack, whose Init fails without a target, and the barracks gives
    // the defence a training structure. Both must stand before the objectives are made.
    Puerta(CrearVector2D(31.5f, kZUnion));
    Barracon(CrearVector2D(36.0f, 40.0f));
    auto* caza = Nuevo<CObjetivoCazaYCaptura>();
    auto* posicion = Nuevo<CObjetivoDefenderPosicion>(CrearVector2D(12.0f, 12.0f), 0.5f);
    auto* defensa = Nuevo<CObjetivoDefensaFortaleza>(0);
    auto* ataque = Nuevo<CObjetivoAtaqueFortaleza>(0);
    // The troops stand at x 6, 12, 18 and 24, one for each objective.
    float x = 6.0f;
    for (CObjetivo* objetivo : std::initializer_list<CObjetivo*>{caza, posicion, defensa, ataque}) {
        Dar(objetivo, Romana(x, 10.0f));
        x += 6.0f;
        objetivo->Preparar();
        objetivo->Comenzar();
    }
    // Changed away from their starting values, so the records are not made up of defaults alone.
    ASSERT_EQ(Parametro(caza, {"VENTAJA_MINIMA_ATAQUE", 1.5f}), 0);
    ASSERT_EQ(Parametro(defensa, {"GenerarTropas", false}), 0);
    for (int i = 0; i < 5; i++) {
        // One move of the world is shared by the four objectives, which Pasos could not do.
        mundo.Actualizar();
        for (CObjetivo* objetivo :
             std::initializer_list<CObjetivo*>{caza, posicion, defensa, ataque}) {
            objetivo->Update();
        }
    }
    for (CObjetivo* objetivo : std::initializer_list<CObjetivo*>{caza, posicion, defensa, ataque}) {
        const std::unique_ptr<CObjetivo> leido = IdaYVuelta(objetivo);
        EXPECT_EQ(leido->DarTropas(), objetivo->DarTropas());
    }

    // A record cut inside its tactic's keeps no tactic.
    const prueba::TBytesArchivo bytes = Guardar(posicion);
    // Lives on the stack and is not registered, so the fixture does not free it. The load must
    // fail and leave no half-read tactic behind.
    CObjetivoDefenderPosicion cortado;
    EXPECT_NE(Cargar(&cortado, prueba::TBytesArchivo(bytes.begin(), bytes.end() - 12)), 0);
    EXPECT_EQ(cortado.DarTactica(), nullptr);
}

}  // namespace
