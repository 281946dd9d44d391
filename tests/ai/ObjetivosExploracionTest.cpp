// The exploration and search-and-hunt objectives: the explorers they keep and offer, the
// explorers they ask for, their script parameters, the hunt from a sighting to the attack it
// calls up, and their records.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoBusquedaYCaza.h"
#include "ai/objectives/ObjetivoExploracion.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/Peticion.h"
#include "ai/strategies/ReservaTropas.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaExploracionAcomodada.h"
#include "script/ValorScript.h"
#include "tests/ai/ActitudExploracionPrueba.h"
#include "tests/ai/ObjetivosBatallonPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "troops/Tropa.h"

namespace {

// Fixture for both objective kinds. A test makes an objective with one of the helpers, gives it
// troops through the manager, and then either calls it directly or starts it with Empezar and
// steps it, looking at the tactic, the needs and the hunts that result.
class ObjetivosExploracionTest : public ObjetivosBatallonPrueba, public prueba::CValoresScript {
protected:
    void SetUp() override {
        ObjetivosBatallonPrueba::SetUp();
        // The map comes before the paths. A fatal failure here makes the framework skip the test
        // body, so no test runs on a half-built world.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        SoloFactorDistancia(cerebro->DarActitud(), 1.0f);
        // Two wanted explorers is the base for the counts expected below. It has to stand before
        // an objective is made, since new objectives start from this value.
        cerebro->DarActitud()->maxTropasExplorando = 2;
    }

    CObjetivoExploracion* Exploracion(bool acomodada = false) {
        auto* objetivo = new CObjetivoExploracion;
        // EXPECT is used because the ASSERT macros need a function returning void, and this helper
        // returns the objective.
        EXPECT_EQ(objetivo->Init(cerebro, acomodada), 0);
        return Registrar(objetivo);
    }
    // The wanted troops are passed on as handles, so they must exist before the hunt is made. An
    // empty list makes a hunt that names no target.
    CObjetivoBusquedaYCaza* Caza(std::initializer_list<CTropa*> buscadas = {}) {
        std::vector<int32_t> ids;
        for (CTropa* tropa : buscadas) {
            ids.push_back(tropa->DarHandle());
        }
        auto* objetivo = new CObjetivoBusquedaYCaza;
        EXPECT_EQ(objetivo->Init(cerebro, ids), 0);
        return Registrar(objetivo);
    }
    CObjetivo* DeTipo(int32_t tipo) {
        // The two branches have unrelated pointer types, so one is cast to the base and the other
        // converts to it. A type other than exploration gives a hunt.
        return tipo == OBJETIVO_EXPLORACION ? static_cast<CObjetivo*>(Exploracion()) : Caza();
    }
    CTropa* Explorador(float x, float z) { return Tropa(roma, "EXPLORADOR_ROMANO", x, z, 1); }
    // The script call on the objective; its answer, the message in `mensaje`.
    int Parametro(CObjetivo* objetivo, std::vector<CValorScript> valores) {
        // Cleared before the call, so an empty text afterwards proves that this call wrote
        // nothing, whatever an earlier one left.
        mensaje[0] = '\0';
        return objetivo->SetParam(valores.data(), int(valores.size()), mensaje, sizeof mensaje);
    }
    static void Empezar(CObjetivo* objetivo) {
        objetivo->Preparar();
        objetivo->Comenzar();
    }
    // The reinforcement need of the objective, or null.
    static const CNecesidadRefuerzo* NecesidadRefuerzo(const CObjetivo* objetivo) {
        const auto& necesidades = objetivo->DarNecesidades();
        // Exactly one pending need of the right type counts. With none, or with a second one
        // beside it, the answer is null, so a non-null result also proves that nothing else is
        // being asked for.
        return necesidades.size() == 1 && necesidades[0]->GetTipo() == NECESIDAD_REFUERZO
                   ? static_cast<const CNecesidadRefuerzo*>(necesidades[0])
                   : nullptr;
    }
    // The same rule as for the reinforcement need: an attack need that shares the list with
    // another one gives null.
    static const CNecesidadAtaqueTropas* NecesidadAtaque(const CObjetivo* objetivo) {
        const auto& necesidades = objetivo->DarNecesidades();
        return necesidades.size() == 1 && necesidades[0]->GetTipo() == NECESIDAD_ATAQUE_TROPAS
                   ? static_cast<const CNecesidadAtaqueTropas*>(necesidades[0])
                   : nullptr;
    }
    // The pending needs turned into requests, as a planning step does, and each request
    // carried out: the objectives it makes enter the brain. The last one made, or null.
    CObjetivo* Planificar(CObjetivo* objetivo) {
        std::vector<CPeticion*> candidatas;
        // The reserve holds no troop given by these tests, so a need that demands power has
        // nothing here to draw on.
        objetivo->ConvertirNecesidades(&candidatas, &reserva);
        CObjetivo* ultimo = nullptr;
        for (CPeticion* peticion : candidatas) {
            std::vector<CObjetivo*> hechos;
            peticion->Ejecutar(&hechos);
            for (CObjetivo* hecho : hechos) {
                ultimo = Registrar(hecho);
            }
            // The request is deleted once carried out; the objectives it made stay registered and
            // outlive it.
            delete peticion;
        }
        return ultimo;
    }

    static constexpr int kLado = 128;
    char mensaje[256] = {};
    CReservaTropas reserva;
};

// Ordered by power the five are 5, 10, 20, 20, 40. With two explorers wanted, 5 and 10 stay and
// the others are offered from weakest to strongest. The two equal ones come out in the order they
// were given.
TEST_F(ObjetivosExploracionTest, TheWeakestTroopsKeepExploringAndTheRestAreFree) {
    for (int32_t tipo : {OBJETIVO_EXPLORACION, OBJETIVO_BUSQUEDA_Y_CAZA}) {
        SCOPED_TRACE(tipo);
        // Soldier counts give powers in the proportions 10, 40, 20, 20, 5.
        CTropa* diez = Romana(10.0f, 10.0f, 2);
        CTropa* cuarenta = Romana(20.0f, 10.0f, 8);
        CTropa* veinteA = Romana(30.0f, 10.0f, 4);
        CTropa* veinteB = Romana(40.0f, 10.0f, 4);
        CTropa* cinco = Romana(50.0f, 10.0f, 1);
        // These checks guard the premise. If the soldier counts did not give this order, with an
        // exact tie between the two middle troops, the expected list below would prove nothing.
        ASSERT_LT(PotenciaTropa(cinco), PotenciaTropa(diez));
        ASSERT_LT(PotenciaTropa(diez), PotenciaTropa(veinteA));
        ASSERT_EQ(PotenciaTropa(veinteA), PotenciaTropa(veinteB));
        ASSERT_LT(PotenciaTropa(veinteB), PotenciaTropa(cuarenta));
        CObjetivo* objetivo = DeTipo(tipo);
        Dar(Gestor(), objetivo, {diez, cuarenta, veinteA, veinteB, cinco});
        std::vector<TTropaLibreListada> libres;
        objetivo->ListarTropasLibres(&libres);
        ASSERT_EQ(libres.size(), 3u);
        EXPECT_EQ(libres[0].tropa, veinteA);
        EXPECT_EQ(libres[1].tropa, veinteB);
        EXPECT_EQ(libres[2].tropa, cuarenta);
        EXPECT_EQ(libres[2].valor, 0.0f);

        // As many troops as wanted explorers: none is offered.
        ASSERT_EQ(Parametro(objetivo, {Texto("MAX_TROPAS_EXPLORANDO"), Real(5.0f)}), 0);
        // The hunt is tested through the attitude instead: it is raised to 5 first, then a new
        // hunt is made to pick it up and the same five troops are given to it.
        if (tipo == OBJETIVO_BUSQUEDA_Y_CAZA) {
            cerebro->DarActitud()->maxTropasExplorando = 5;
            objetivo = Caza();
            Dar(Gestor(), objetivo, {diez, cuarenta, veinteA, veinteB, cinco});
        }
        libres.clear();
        objetivo->ListarTropasLibres(&libres);
        EXPECT_TRUE(libres.empty());
        // Back to the value of SetUp, so that a round added after the hunt would also start from
        // two wanted explorers.
        cerebro->DarActitud()->maxTropasExplorando = 2;
        for (CTropa* tropa : {diez, cuarenta, veinteA, veinteB, cinco}) {
            // The next round makes five new troops at these same positions, so the old ones must
            // be gone.
            mundo.DestruirTropa(tropa);
        }
    }
}

// A need is expected after a single step, or none. Two explorers are wanted throughout, so the
// troop count of a case decides whether the objective is short.
TEST_F(ObjetivosExploracionTest, ObjectivesShortOfExplorersAskForTheExplorerKindFromAnywhere) {
    struct TCaso {
        const char* nombre;
        int32_t tipo;
        bool sinGrupo;
        bool refuerzoExplorador;
        int32_t tropas;
        bool pide;
    };
    // With one explorer of two the exploration asks, with two it does not. Without the group the
    // exploration stays silent even with no troops, while the hunt still asks. One explorer on its
    // way silences the hunt although it has none of its own.
    const TCaso casos[] = {
        {"exploration short of explorers", OBJETIVO_EXPLORACION, false, false, 1, true},
        {"exploration with what it wants", OBJETIVO_EXPLORACION, false, false, 2, false},
        {"exploration without the group", OBJETIVO_EXPLORACION, true, false, 0, false},
        {"hunt without the group", OBJETIVO_BUSQUEDA_Y_CAZA, true, false, 0, true},
        {"hunt with an explorer coming", OBJETIVO_BUSQUEDA_Y_CAZA, false, true, 0, false},
    };
    CDefTipoTropa* tipos = cerebro->DarDefTipoTropa();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Set before the objective is made, and for each case anew, so a case without the group
        // does not affect the one after it.
        cerebro->PonerDefTipoTropa(caso.sinGrupo ? nullptr : tipos);
        CObjetivo* objetivo = DeTipo(caso.tipo);
        for (int32_t i = 0; i < caso.tropas; ++i) {
            Dar(Gestor(), objetivo, {Explorador(20.0f + 10.0f * float(i), 20.0f)});
        }
        if (caso.refuerzoExplorador) {
            // The reinforcement is another objective that already holds an explorer when its id is
            // linked; what that objective carries is what the hunt has to find.
            CObjetivoPrueba* refuerzo = Destino();
            Dar(Gestor(), refuerzo, {Explorador(90.0f, 90.0f)});
            objetivo->AnyadirRefuerzo(refuerzo->DarId());
        }
        Empezar(objetivo);
        PasosObjetivo(objetivo, 1);
        const CNecesidadRefuerzo* necesidad = NecesidadRefuerzo(objetivo);
        // Checked in both directions: a missing need and an unexpected one both stop the test.
        ASSERT_EQ(necesidad != nullptr, caso.pide);
        if (necesidad) {
            EXPECT_TRUE(necesidad->DarPunto().cualquierDistancia);
            // The request goes by role: both power bounds are zero and distance does not matter,
            // so an explorer at the far end of the map may answer it.
            EXPECT_EQ(necesidad->DarRoles(), ROL_EXPLORADOR);
            EXPECT_EQ(necesidad->DarPotenciaMinima(), 0);
            EXPECT_EQ(necesidad->DarPotenciaMaxima(), 0);
        }
        Borrar(objetivo);
    }
    cerebro->PonerDefTipoTropa(tipos);
}

TEST_F(ObjetivosExploracionTest, ExplorationParametersReachTheTacticOnceItIsMade) {
    CObjetivoExploracion* objetivo = Exploracion();
    Dar(Gestor(), objetivo, {Explorador(64.0f, 64.0f)});
    // Before the tactic exists: the weight waits, the movement flag is refused, and an update
    // steps no tactic.
    EXPECT_EQ(Parametro(objetivo, {Texto("EXPLORAR_FACTOR_RANDOM"), Real(3.5f)}), 0);
    EXPECT_EQ(Parametro(objetivo, {Texto("EXPLORAR_MAX_TIEMPO_VISIBLE"), Real(77.9f)}), 0);
    EXPECT_EQ(Parametro(objetivo, {Texto("PuedeMoverse"), Logico(false)}), 1);
    EXPECT_STREQ(mensaje,
                 "ObjetivoExploracion -> Hay que poner el parametro de 'PuedeMoverse' despues "
                 "de 'AnyadirObjetivo'");
    // An update before the start must get by with a null tactic.
    PasosObjetivo(objetivo, 1);
    EXPECT_EQ(objetivo->DarTactica(), nullptr);

    Empezar(objetivo);
    // The cast tells the two variants apart: the ordinary exploration must make this tactic, the
    // settled one below a different class.
    auto* tactica = dynamic_cast<CTacticaExploracion3*>(objetivo->DarTactica());
    ASSERT_NE(tactica, nullptr);
    // The troop was given before the start, so starting has to hand the troops already held to the
    // new tactic.
    EXPECT_TRUE(tactica->ContieneTropa(objetivo->DarTropas()[0]));
    EXPECT_EQ(tactica->DarRejilla().DarFactor(FACTOR_RANDOM), 3.5f);
    // The time given as 77.9 is held as a whole number and cut, not rounded: 77, not 78.
    EXPECT_EQ(tactica->DarRejilla().DarMaxFrescura(), 77);
    EXPECT_EQ(Parametro(objetivo, {Texto("PuedeMoverse"), Logico(false)}), 0);
    EXPECT_FALSE(tactica->DarPuedeMoverse());
    // With the tactic in place a weight goes straight through to its grid. Negative weights are
    // accepted and kept with their sign.
    EXPECT_EQ(Parametro(objetivo, {Texto("EXPLORAR_FACTOR_PUEBLOS"), Real(-2.0f)}), 0);
    EXPECT_EQ(tactica->DarRejilla().DarFactor(FACTOR_PUEBLOS), -2.0f);

    // The settled tactic takes no movement flag, and says nothing.
    CObjetivoExploracion* acomodada = Exploracion(true);
    Empezar(acomodada);
    ASSERT_NE(dynamic_cast<CTacticaExploracionAcomodada*>(acomodada->DarTactica()), nullptr);
    EXPECT_EQ(Parametro(acomodada, {Texto("PuedeMoverse"), Logico(false)}), 0);
}

TEST_F(ObjetivosExploracionTest, MalformedOrUntypedParametersAreRefusedOrChangeNothing) {
    CObjetivoExploracion* exploracion = Exploracion();
    CObjetivoBusquedaYCaza* caza = Caza();
    struct TCaso {
        CObjetivo* objetivo;
        std::vector<CValorScript> valores;
        int respuesta;
    };
    // A name without its value, a value of the wrong type, or a number where the name belongs is
    // answered with 1. The wanted explorer count is the exception: without a number it answers 0
    // and leaves the count alone.
    const TCaso casos[] = {
        {exploracion, {Real(1.0f)}, 1},
        {exploracion, {Texto("PuedeMoverse"), Real(1.0f)}, 1},
        {exploracion, {Texto("EXPLORAR_FACTOR_RANDOM"), Texto("x")}, 1},
        {exploracion, {Texto("MAX_TROPAS_EXPLORANDO"), Texto("x")}, 0},
        {exploracion, {Texto("MAX_TROPAS_EXPLORANDO")}, 0},
        {caza, {Texto("MILISEGUNDOS_ENTRE_ATAQUE")}, 1},
        {caza, {Texto("RADIO_RECOLECCION_TROPAS_PARA_ATACAR"), Logico(true)}, 1},
        {caza, {Texto("EXPLORAR_FACTOR_DISTANCIA")}, 1},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(Parametro(caso.objetivo, caso.valores), caso.respuesta);
        // The text follows the answer: a refusal carries this one message, and an accepted call
        // leaves the buffer empty.
        EXPECT_STREQ(mensaje, caso.respuesta ? "Parametros Incorrectos" : "");
    }
    EXPECT_EQ(exploracion->DarExploradoresDeseados(), 2) << "no number, no change";

    EXPECT_EQ(Parametro(caza, {Texto("POTENCIA_MIN_NECESARIA_POR_ATAQUE"), Real(100.7f)}), 0);
    EXPECT_EQ(Parametro(caza, {Texto("POTENCIA_MAX_NECESARIA_POR_ATAQUE"), Real(900.2f)}), 0);
    EXPECT_EQ(Parametro(caza, {Texto("RADIO_RECOLECCION_TROPAS_PARA_ATACAR"), Real(10.0f)}), 0);
    EXPECT_EQ(Parametro(caza, {Texto("EXPLORAR_FACTOR_VISTA_YA"), Real(4.0f)}), 0);
    // Both powers are cut to whole numbers: 100.7 gives 100 and 900.2 gives 900.
    EXPECT_EQ(caza->DarPotenciaMinima(), 100);
    EXPECT_EQ(caza->DarPotenciaMaxima(), 900);
    // The radius is kept squared, 10 giving 100, so it has to be compared with squared distances.
    EXPECT_EQ(caza->DarRadioRecoleccion2(), 100.0f);
    // The hunt has not been started here, yet it already has its tactic. The exploration has none
    // until Empezar.
    EXPECT_EQ(caza->DarTactica()->DarRejilla().DarFactor(FACTOR_VISTA_YA), 4.0f);

    // No troops and no explorer wanted: full priority.
    ASSERT_EQ(Parametro(exploracion, {Texto("MAX_TROPAS_EXPLORANDO"), Real(0.0f)}), 0);
    // Zero wanted explorers is the case where a share of troops over wanted would divide by zero.
    exploracion->CalcularPrioridad();
    EXPECT_EQ(exploracion->GetPrioridad(), 1.0f);
    ASSERT_EQ(Parametro(exploracion, {Texto("MAX_TROPAS_EXPLORANDO"), Real(4.0f)}), 0);
    Dar(Gestor(), exploracion, {Explorador(30.0f, 30.0f)});
    exploracion->CalcularPrioridad();
    // One explorer where four are wanted gives 1/4. The priority is recalculated after the troop
    // is given, because it depends on both counts.
    EXPECT_EQ(exploracion->GetPrioridad(), 0.25f);
}

// Fixture for the hunt itself: one explorer, one wanted enemy and a hunt that is ready but not
// started, so a test can still set parameters before Cazar takes the first step.
class CazaTest : public ObjetivosExploracionTest {
protected:
    // An explorer that sees the wanted enemy at its first update.
    void SetUp() override {
        // The base goes first: it sets two wanted explorers, which is then lowered to one before
        // the hunt is made.
        ObjetivosExploracionTest::SetUp();
        // One explorer is all it wants, so that no explorer request holds the attack's need up.
        cerebro->DarActitud()->maxTropasExplorando = 1;
        explorador = Explorador(64.0f, 60.0f);
        // The enemy stands 16 and 4 away on the two axes, about 16.5 in all, which is near enough
        // for the sighting that Cazar insists on.
        buscada = Germana(80.0f, 64.0f);
        caza = Caza({buscada});
        Dar(Gestor(), caza, {explorador});
    }
    // The hunt started with the interval between attack requests; the first update sights.
    void Cazar(float milisegundos) {
        // The interval must be in place before the first step, because the sighting made in that
        // step starts the count from it.
        ASSERT_EQ(Parametro(caza, {Texto("MILISEGUNDOS_ENTRE_ATAQUE"), Real(milisegundos)}), 0);
        Empezar(caza);
        PasosObjetivo(caza, 1);
        ASSERT_FALSE(caza->DarCacerias().empty());
    }
    // Valid while there is a hunt: the first entry is read without a check. It is looked up anew
    // at each call, so it shows the state after the latest step.
    const TCaceria& Caceria() const { return *caza->DarCacerias()[0]; }

    CTropa* explorador = nullptr;
    CTropa* buscada = nullptr;
    CObjetivoBusquedaYCaza* caza = nullptr;
};

TEST_F(CazaTest, ASightedTargetIsShadowedAndAnAttackOnItIsAskedForAtIntervals) {
    // No power needed, so that the planning makes the attack with no troop to spare.
    ASSERT_EQ(Parametro(caza, {Texto("POTENCIA_MIN_NECESARIA_POR_ATAQUE"), Real(0.0f)}), 0);
    Cazar(2000.0f);
    ASSERT_EQ(caza->DarCacerias().size(), 1u);
    EXPECT_EQ(Caceria().idObjetivo, buscada->DarHandle());
    EXPECT_EQ(Caceria().idExplorador, explorador->DarHandle());
    // 30 steps, one taken by the sighting's own check and one by the hunt's step.
    EXPECT_EQ(Caceria().cuenta, 28);
    // The explorer is taken out of the exploration tactic while it shadows the target, otherwise
    // two tactics would be moving the same troop.
    EXPECT_FALSE(caza->DarTactica()->ContieneTropa(explorador->DarHandle()));
    ASSERT_NE(Caceria().seguir, nullptr);
    EXPECT_EQ(Caceria().seguir->DarSombra(), explorador->DarHandle());
    EXPECT_FALSE(caza->TieneNecesidades());

    // From 28 these steps bring the count down to 1, still without a request. The next one reaches
    // 0, asks for the attack and sets the count back to 30.
    PasosObjetivo(caza, 27);
    EXPECT_FALSE(caza->TieneNecesidades());
    PasosObjetivo(caza, 1);
    const CNecesidadAtaqueTropas* necesidad = NecesidadAtaque(caza);
    ASSERT_NE(necesidad, nullptr);
    // The key is the explorer's handle, not the target's. The same handle is what later tells the
    // hunt which of its entries an attack belongs to.
    EXPECT_EQ(necesidad->DarClave(), explorador->DarHandle());
    EXPECT_EQ(necesidad->DarObjetivos(), std::vector<int32_t>{buscada->DarHandle()});
    EXPECT_EQ(Caceria().cuenta, 30);

    // The planning makes the attack on several fronts and names it to the hunt: no other is
    // asked for while it exists; once it is gone the hunt asks again.
    CObjetivo* ataque = Planificar(caza);
    ASSERT_NE(ataque, nullptr);
    EXPECT_EQ(ataque->GetTipo(), OBJETIVO_ATACAR_VARIOS_FRENTES);
    EXPECT_EQ(Caceria().idAtaque, ataque->DarId());
    // Forty steps is longer than the interval of 30, so a hunt that ignored its running attack
    // would have asked again by now.
    PasosObjetivo(caza, 40);
    EXPECT_FALSE(caza->TieneNecesidades());
    Borrar(ataque);
    // The loss is noticed on the hunt's next step, which clears the id to -1. From there the
    // interval has to run before the need returns.
    PasosObjetivo(caza, 1);
    EXPECT_EQ(Caceria().idAtaque, -1);
    PasosObjetivo(caza, 30);
    EXPECT_NE(NecesidadAtaque(caza), nullptr);
}

TEST_F(CazaTest, AShortIntervalAsksAtOnceAndADeadTargetSendsTheExplorerBack) {
    // In the previous test 2000 ms made 30 steps, about 67 ms each. 50 ms is less than one step,
    // so the count is 0 and the request comes with the sighting.
    Cazar(50.0f);
    EXPECT_EQ(Caceria().cuenta, 0);
    EXPECT_NE(NecesidadAtaque(caza), nullptr) << "asked for at the sighting";

    // A second sighting of the same target, or by the same explorer, makes nothing.
    PasosObjetivo(caza, 3);
    EXPECT_EQ(caza->DarCacerias().size(), 1u);

    mundo.DestruirTropa(buscada);
    PasosObjetivo(caza, 1);
    EXPECT_TRUE(caza->DarCacerias().empty());
    // Ending the hunt gives the explorer back to the exploration tactic it was taken from, so it
    // is free to look for other targets.
    EXPECT_TRUE(caza->DarTactica()->ContieneTropa(explorador->DarHandle()));
}

TEST_F(CazaTest, AGoneExplorerEndsItsHunt) {
    Cazar(2000.0f);
    mundo.DestruirTropa(explorador);
    // The target is still alive, but without its explorer the hunt has nobody to shadow it and is
    // dropped in one step.
    PasosObjetivo(caza, 1);
    EXPECT_TRUE(caza->DarCacerias().empty());
}

TEST_F(CazaTest, RecordsGoThroughASaveFileUnchangedAndDamagedOnesFail) {
    // Two hunts: a second explorer sights a second target.
    CTropa* segundo = Explorador(20.0f, 100.0f);
    // The same offset of 16 and 4 as the fixture's pair, so this explorer also sights its target
    // in the first update.
    CTropa* otra = Germana(36.0f, 104.0f);
    // The member is replaced, so Cazar now works on the hunt with two targets. The fixture's
    // explorer is given to it along with the second one.
    caza = Caza({buscada, otra});
    Dar(Gestor(), caza, {explorador, segundo});
    Cazar(2000.0f);
    ASSERT_EQ(caza->DarCacerias().size(), 2u);
    // Any registered objective will do as the attack: it must exist, because a step clears the id
    // of an attack that is gone.
    CObjetivoPrueba* ataque = Destino();
    // The explorer's handle picks the entry. The second explorer's hunt is the second in the list,
    // which the loaded copy must reproduce.
    caza->PonerRolTropa(segundo->DarHandle(), ataque->DarId());
    PasosObjetivo(caza, 3);
    auto* leida = static_cast<CObjetivoBusquedaYCaza*>(ComprobarIdaYVuelta(caza));
    EXPECT_EQ(leida->DarCacerias().size(), 2u);
    EXPECT_EQ(leida->DarCacerias()[1]->idAtaque, ataque->DarId());

    CObjetivoExploracion* exploracion = Exploracion(true);
    Dar(Gestor(), exploracion, {Explorador(64.0f, 30.0f)});
    Empezar(exploracion);
    PasosObjetivo(exploracion, 5);
    auto* explorada = static_cast<CObjetivoExploracion*>(ComprobarIdaYVuelta(exploracion));
    // The settled flag has to survive the record, since it decides which class of tactic is built
    // on loading.
    EXPECT_TRUE(explorada->EsAcomodada());
    EXPECT_NE(dynamic_cast<CTacticaExploracionAcomodada*>(explorada->DarTactica()), nullptr);

    // Cut short, or with a hunt count beyond the bytes left: refused, nothing kept.
    const prueba::TBytesArchivo bytes = GuardarObjetivo(caza);
    // The count of hunts is found by its neighbours: 2, then the first hunt's target and explorer,
    // as consecutive 32-bit values. A change in the order of these fields in the record breaks
    // this search.
    const int32_t inicioCacerias[] = {2, buscada->DarHandle(), explorador->DarHandle()};
    const auto* patron = reinterpret_cast<const uint8_t*>(inicioCacerias);
    const auto cuenta =
        std::search(bytes.begin(), bytes.end(), patron, patron + sizeof inicioCacerias);
    // Must hold before the overwrite below, which would otherwise write past the end of the
    // buffer.
    ASSERT_NE(cuenta, bytes.end());
    prueba::TBytesArchivo excesiva = bytes;
    // Large but still positive as a signed value, so a test for negative counts would let it
    // through; it has to be held against the bytes that remain.
    const int32_t enorme = 0x7F000000;
    std::memcpy(&excesiva[size_t(cuenta - bytes.begin())], &enorme, sizeof enorme);
    for (const prueba::TBytesArchivo& danyados :
         {prueba::TBytesArchivo(bytes.begin(), bytes.end() - 4), excesiva}) {
        // A new objective made by type and not initialised, so whatever it holds after the failed
        // load could only have come from the damaged record.
        std::unique_ptr<CObjetivo> danyada(CrearObjetivoPorTipo(OBJETIVO_BUSQUEDA_Y_CAZA));
        EXPECT_NE(CargarObjetivo(danyada.get(), danyados), 0);
        auto* vacia = static_cast<CObjetivoBusquedaYCaza*>(danyada.get());
        EXPECT_TRUE(vacia->DarCacerias().empty());
        EXPECT_EQ(vacia->DarTactica(), nullptr);
    }
}

}  // namespace
