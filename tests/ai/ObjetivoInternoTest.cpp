// The support objective: when lent troops go back, where each goes, who it serves, and its
// record.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoInterno.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/strategies/Peticion.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"

namespace {

// Checks the life of a support that borrows troops and has to give them back. Prestar moves a
// troop from its origin to the support and notes where it came from and its role; Comenzar sends
// the group to the point, and the troops go back when the action is over, when the objective
// served disappears, or when the support is ended. The return follows the noted origin first, then
// the objective served, and otherwise leaves the troop free. The tests share the brain and its
// troop manager, which is where they look up who holds a troop.
const TVector2D kPuntoApoyo = CrearVector2D(20.0f, 12.0f);

class ObjetivoInternoTest : public ObjetivosTacticaPrueba {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the brain whose attitude is changed
        // next.
        ObjetivosTacticaPrueba::SetUp();
        // A value of 30 gives the 450 steps of waiting that the tests count on, at 15 steps for
        // each unit.
        cerebro->DarActitud()->tiempoEsperaApoyoAliado = 30;
    }

    // A support of Roma's brain for the objective of the civilization (Roma's by default).
    CObjetivoInterno* Apoyo(int32_t idSolicitante, bool esperar, int32_t civilizacion = -2) {
        auto* apoyo = new CObjetivoInterno;
        // The default -2 stands for Roma, whose index is known only at run time and cannot be a
        // default argument. An idSolicitante of -1 means that no objective is served.
        EXPECT_EQ(apoyo->Init(cerebro, civilizacion == -2 ? roma->DarIndice() : civilizacion,
                              idSolicitante, kPuntoApoyo, esperar),
                  0);
        return Registrar(apoyo);
    }
    // The troop, held by the origin (a free troop without one), lent to the support with the
    // role value (none when negative), as a support request lends it.
    void Prestar(CObjetivoInterno* apoyo, const CTropa* tropa, CObjetivo* origen,
                 int32_t rol = -1) {
        const int32_t idTropa = tropa->DarHandle();
        if (origen) {
            // The origin has to hold the troop before the manager moves it to the support, or the
            // loan would not start from the origin.
            Dar(origen, tropa);
        }
        // This record ends with the call, while the role is still read when the troop goes back,
        // so the support cannot rely on the pointer it is given.
        TRolTropa registro;
        registro.valores[0] = rol;
        registro.numValores = 2;
        Gestor().AsignarTropa(idTropa, apoyo, true);
        // An origin of -1 marks a troop that was free when lent. A negative role passes no record
        // at all, which differs from a role of value 0.
        EXPECT_TRUE(apoyo->AnyadirTropaPrestada(idTropa, origen ? origen->DarId() : -1,
                                                rol >= 0 ? &registro : nullptr));
    }
    CObjetivo* Titular(const CTropa* tropa) {
        return Gestor().DarObjetivoDeTropa(tropa->DarHandle());
    }
};

// With the wait asked for, the support needs 450 finished steps in a row; without it, the first
// finished step returns the troop. The march ordered after 200 steps brings the count back to 450,
// so those 200 are lost.
TEST_F(ObjetivoInternoTest, TroopsGoBackOnceTheFightIsOverAfterTheWaitWhenAsked) {
    struct TCaso {
        bool esperar;
        int32_t pasosTerminados;  // steps that find the group's action ended, the last included
    };
    for (const TCaso caso : {TCaso{true, 450}, TCaso{false, 1}}) {
        CObjetivoConRoles* origen = Origen();
        CObjetivoInterno* apoyo = Apoyo(-1, caso.esperar);
        EXPECT_EQ(apoyo->DarEsperaInicial(), 450);
        CTropa* tropa = Romana(kPuntoApoyo.x, kPuntoApoyo.z);
        Prestar(apoyo, tropa, origen);
        apoyo->Comenzar();
        CBatallon* grupo = apoyo->DarTactica()->DarBatallon();
        int32_t terminados = 0;
        bool reanudada = false;
        for (int i = 0; i < 3000 && !apoyo->HaTerminado(); i++) {
            Pasos(apoyo, 1);
            if (!apoyo->DarTactica()->HaTerminadoAccion()) {
                EXPECT_EQ(apoyo->DarEspera(), 450) << "a running action restarts the wait";
                // Only the unbroken run of finished steps counts, so the counter starts over
                // together with the support's own wait.
                terminados = 0;
                continue;
            }
            terminados++;
            // The step that ends the support is left out, since the wait is no longer meaningful
            // then. Before it, one finished step leaves 449 and 200 leave 250.
            if (!apoyo->HaTerminado()) {
                EXPECT_EQ(apoyo->DarEspera(), 450 - terminados);
            }
            // Half way through the wait the group marches again.
            if (caso.esperar && !reanudada && terminados == 200) {
                // The target is 12 away from where the group stands, so the action runs for some
                // steps and the restart of the wait can be seen.
                grupo->MoverPorRuta(CrearVector2D(kPuntoApoyo.x + 12.0f, kPuntoApoyo.z), E_ACTITUD_DEFENSIVA);
                grupo->IniciarAccion();
                reanudada = true;
            }
        }
        ASSERT_TRUE(apoyo->HaTerminado());
        EXPECT_EQ(apoyo->GetEstado(), E_BASE_FINALIZADO);
        // The interrupted case gives 450 and not 650, because the steps before the second march do
        // not add up with those after it.
        EXPECT_EQ(terminados, caso.pasosTerminados);
        EXPECT_EQ(reanudada, caso.esperar);
        EXPECT_EQ(Titular(tropa), origen);
        EXPECT_TRUE(origen->TieneTropa(tropa->DarHandle()));
        EXPECT_TRUE(apoyo->DarTropas().empty());
    }
}

TEST_F(ObjetivoInternoTest, TroopsGoBackAtOnceWhenTheObjectiveServedIsGone) {
    CObjetivoConRoles* solicitante = Origen();
    CObjetivoConRoles* origen = Origen();
    CObjetivoInterno* apoyo = Apoyo(solicitante->DarId(), true);
    CTropa* tropa = Romana(5.0f, 5.0f);
    Prestar(apoyo, tropa, origen);
    apoyo->Comenzar();
    Pasos(apoyo, 2);
    // The group must still be on its way from (5, 5) to the support point. Otherwise the end of
    // the action, not the loss of the objective served, could explain the return.
    ASSERT_FALSE(apoyo->DarTactica()->HaTerminadoAccion()) << "still marching";
    ASSERT_FALSE(apoyo->HaTerminado());
    Olvidar(solicitante);
    // One step is enough even though this support was asked to wait.
    Pasos(apoyo, 1);
    EXPECT_EQ(apoyo->GetEstado(), E_BASE_FINALIZADO);
    EXPECT_EQ(Titular(tropa), origen);
}

TEST_F(ObjetivoInternoTest, EachTroopGoesToItsOriginElseTheObjectiveServedElseItIsFree) {
    enum TOrigen { VIVO, BORRADO, APOYO, REFUERZO, LIBRE };
    enum TDestino { AL_ORIGEN, AL_SOLICITANTE, SUELTA };
    struct TCaso {
        const char* nombre;
        TOrigen origen;
        bool conSolicitante;
        TDestino destino;
    };
    // An origin that is itself a support or a reinforcement does not get its troop back although
    // it still exists, because it only had the troop on loan. Such a troop goes where that of a
    // deleted origin goes.
    const TCaso casos[] = {
        {"origin alive", VIVO, true, AL_ORIGEN},
        {"origin alive, nobody served", VIVO, false, AL_ORIGEN},
        {"origin gone", BORRADO, true, AL_SOLICITANTE},
        {"origin a support", APOYO, true, AL_SOLICITANTE},
        {"origin a reinforcement", REFUERZO, true, AL_SOLICITANTE},
        {"free troop", LIBRE, true, AL_SOLICITANTE},
        {"origin gone, nobody served", BORRADO, false, SUELTA},
        {"origin a support, nobody served", APOYO, false, SUELTA},
    };
    float x = 4.0f;
    for (const TCaso& caso : casos) {
        CObjetivoConRoles* solicitante = Origen();
        const int32_t tipo = caso.origen == APOYO      ? OBJETIVO_APOYO
                             : caso.origen == REFUERZO ? OBJETIVO_REFUERZO
                                                       : OBJETIVO_ATACAR_PUNTO;
        CObjetivoConRoles* origen = caso.origen == LIBRE ? nullptr : Origen(tipo);
        CObjetivoInterno* apoyo =
            Apoyo(caso.conSolicitante ? solicitante->DarId() : -1, false);
        CTropa* tropa = Romana(x, 5.0f);
        // Moving 4 along for each case keeps the troops of different cases from standing on one
        // another.
        x += 4.0f;
        Prestar(apoyo, tropa, origen, 7);
        if (caso.origen == BORRADO) {
            // The origin goes after the loan, so the support is left holding an id that no longer
            // leads to an objective.
            Olvidar(origen);
        }
        // The return is called directly, with the support neither started nor stepped, so only the
        // choice of destination is under test.
        apoyo->DevolverTropas();
        EXPECT_EQ(apoyo->GetEstado(), E_BASE_FINALIZADO) << caso.nombre;
        EXPECT_TRUE(apoyo->DarProcedencias().empty()) << caso.nombre;
        // In the cases where the origin was deleted its pointer is not used, as their destination
        // is the objective served or none.
        CObjetivoConRoles* esperado = caso.destino == AL_ORIGEN        ? origen
                                      : caso.destino == AL_SOLICITANTE ? solicitante
                                                                       : nullptr;
        // A free troop and an unknown one both give a null objective; this flag tells them apart,
        // so a troop dropped from the manager is noticed.
        bool encontrada = false;
        EXPECT_EQ(Gestor().DarObjetivoDeTropa(tropa->DarHandle(), &encontrada), esperado)
            << caso.nombre;
        EXPECT_TRUE(encontrada) << caso.nombre;
        if (esperado) {
            EXPECT_EQ(esperado->roles.back(), std::make_pair(tropa->DarHandle(), 7))
                << caso.nombre << ": the role goes with the troop";
        }
    }
}

TEST_F(ObjetivoInternoTest, TheObjectiveServedListsTheSupportUntilItEnds) {
    // Etruria, Roma's ally, asks for support; the troops of an origin that is gone become free,
    // the ally's objective living in another brain.
    CCivilizacion* etruria = Civilizacion("Etruria", "Romanos", 0);
    ASSERT_NE(etruria, nullptr);
    auto* aliada = new CEstrategiaDefensiva;
    ASSERT_EQ(aliada->Init(&mundo), 0);
    // The ally needs its strategy and a started brain before an objective can be initialised with
    // that brain.
    etruria->PonerEstrategia(aliada, 1);
    aliada->IniciarCerebro();
    auto* solicitante = new CObjetivoPrueba;
    ASSERT_EQ(solicitante->Init(aliada->DarCerebro()), 0);
    aliada->AnyadirObjetivo(solicitante, true);

    CObjetivoConRoles* origen = Origen();
    CObjetivoInterno* apoyo = Apoyo(solicitante->DarId(), false, etruria->DarIndice());
    EXPECT_TRUE(apoyo->DarSirveAOtraCivilizacion());
    EXPECT_EQ(apoyo->DarCivilizacionServida(), etruria->DarIndice());
    EXPECT_EQ(apoyo->DarSolicitante(), solicitante);
    // The civilization's index takes the top 8 bits and the support's id the lower 24. Index 1
    // with id 5 gives 16777221, so supports of different civilizations with equal ids stay
    // distinct as long as ids stay below 16777216.
    const int32_t empaquetado = (roma->DarIndice() << 24) | apoyo->DarId();
    EXPECT_EQ(solicitante->DarApoyos(), std::vector<int32_t>{empaquetado});

    CTropa* tropa = Romana(5.0f, 5.0f);
    Prestar(apoyo, tropa, origen);
    // With the origin gone, the objective served would be next in line, but it belongs to another
    // civilization's brain, so the troop ends up free.
    Olvidar(origen);
    apoyo->End();
    EXPECT_TRUE(solicitante->DarApoyos().empty());
    bool encontrada = false;
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(tropa->DarHandle(), &encontrada), nullptr);
    EXPECT_TRUE(encontrada) << "free";
}

TEST_F(ObjetivoInternoTest, StartingRunsTheGroupIntoAJointAttack) {
    CObjetivoInterno* apoyo = Apoyo(-1, false);
    Prestar(apoyo, Romana(5.0f, 5.0f), nullptr);
    apoyo->Comenzar();
    const CParejaBandosGrupo* pareja = apoyo->DarTactica()->DarBatallon()->DarParametros();
    ASSERT_NE(pareja, nullptr);
    // The options are tested one at a time so that a failure names the missing bit.
    for (const uint32_t bit : {PAREJA_CORRER, PAREJA_ATACAR_CORRIENDO, PAREJA_ATAQUE_CONJUNTO}) {
        EXPECT_TRUE(pareja->TieneOpcion(bit)) << bit;
    }
    EXPECT_EQ(apoyo->PotenciaDeseada(), 40000);
    EXPECT_FALSE(apoyo->EstaAsentado());
}

TEST_F(ObjetivoInternoTest, ASecondSupportKeepsTheFirstOriginAndRole) {
    CObjetivoConRoles* origen = Origen();
    CObjetivoInterno* primero = Apoyo(-1, false);
    CTropa* tropa = Romana(5.0f, 5.0f);
    Prestar(primero, tropa, origen, 3);
    EXPECT_EQ(primero->DarOrigenTropa(tropa->DarHandle()), origen->DarId());
    // The handle -5 belongs to no lent troop, so the answer falls back to the support's own id.
    EXPECT_EQ(primero->DarOrigenTropa(-5), primero->DarId()) << "no entry: the support itself";

    std::unique_ptr<CPeticion> renovacion(CrearPeticionPorObjetivo(primero, cerebro));
    ASSERT_NE(renovacion, nullptr);
    std::vector<CObjetivo*> hechos;
    // Executing the petition makes the second support and moves the troop over to it; the new
    // objective is returned through the vector.
    renovacion->Ejecutar(&hechos);
    ASSERT_EQ(hechos.size(), 1u);
    auto* segundo = Registrar(static_cast<CObjetivoInterno*>(hechos[0]));
    EXPECT_TRUE(primero->DarTropas().empty());
    ASSERT_EQ(segundo->DarProcedencias().size(), 1u);
    // The second support must note the first origin and not the support it took the troop from. A
    // support is not a valid place to return to, and as nobody is served here, the troop would end
    // up free.
    EXPECT_EQ(segundo->DarProcedencias()[0].origen, origen->DarId());
    ASSERT_NE(segundo->DarProcedencias()[0].rol, nullptr);
    EXPECT_EQ(segundo->DarProcedencias()[0].rol->valores[0], 3);

    // Deleting the second support hands the troop back before it goes.
    Olvidar(segundo);
    // The troop skips the first support and goes straight to the objective that held it at the
    // beginning, with its role of 3.
    EXPECT_EQ(Titular(tropa), origen);
    EXPECT_EQ(origen->roles.back(), std::make_pair(tropa->DarHandle(), 3));
}

TEST_F(ObjetivoInternoTest, TheRecordRoundTripsMidRunAndRefusesAnOriginCountBeyondTheBytes) {
    CObjetivoConRoles* solicitante = Origen();
    CObjetivoConRoles* origen = Origen();
    CObjetivoInterno* apoyo = Apoyo(solicitante->DarId(), true);
    // One troop with an origin and a role and one with neither put both forms of an entry into the
    // same record.
    Prestar(apoyo, Romana(5.0f, 5.0f), origen, 4);
    Prestar(apoyo, Romana(9.0f, 5.0f), nullptr);
    apoyo->Comenzar();
    Pasos(apoyo, 5);
    ASSERT_FALSE(apoyo->HaTerminado());
    const std::unique_ptr<CObjetivo> leido = IdaYVuelta(apoyo);
    const auto& copia = static_cast<const CObjetivoInterno&>(*leido);
    ASSERT_NE(copia.DarTactica(), nullptr);
    EXPECT_EQ(copia.DarProcedencias().size(), 2u);
    EXPECT_EQ(copia.DarIdSolicitante(), solicitante->DarId());

    // Two origins without a role take 9 bytes each; the count sits before them and the 13
    // bytes of the wait.
    CObjetivoInterno sinRoles;
    // This support lives on the stack and is not registered with the fixture, so the test has to
    // end it itself.
    ASSERT_EQ(sinRoles.Init(cerebro, roma->DarIndice(), -1, kPuntoApoyo, false), 0);
    sinRoles.AnyadirTropaPrestada(Romana(12.0f, 5.0f)->DarHandle(), -1, nullptr);
    sinRoles.AnyadirTropaPrestada(Romana(16.0f, 5.0f)->DarHandle(), -1, nullptr);
    prueba::TBytesArchivo bytes = Guardar(&sinRoles);
    // Counted from the end: 13 bytes of wait, 18 of origins and 4 of the count itself, so the
    // count starts 35 bytes before the end.
    const size_t cuenta = bytes.size() - 2 * 9 - 13 - 4;
    // The offset depends on the layout of the record. If that changes, the test stops here instead
    // of damaging some other field.
    ASSERT_EQ(bytes[cuenta], 2);
    // A hundred origins need at least 900 bytes and only 31 follow the count, so the load has to
    // refuse the number.
    bytes[cuenta] = 100;
    CObjetivoInterno roto;
    EXPECT_EQ(Cargar(&roto, bytes), 1);
    EXPECT_TRUE(roto.DarProcedencias().empty()) << "nothing half-read kept";
    sinRoles.End();
    roto.End();
}

}  // namespace
