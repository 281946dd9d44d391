// Troop production of the AI troop manager, with one village and one barracks registered: when a
// structure takes more orders, the delay after a hand-over, the order of request and automatic
// orders, one promotion a step, builders for machines, busy troops, who receives a trained troop,
// which training group is fed, the training room, and the production records.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/PeticionTropa.h"
#include "ai/strategies/ProduccionTropas.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "structures/Barracon.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// An objective whose builders can put up one machine: it sends the given builder.
class CObjetivoConstructor : public CObjetivoPrueba {
public:
    // The machine is matched by pointer, so the objective claims one unit definition and, while
    // construible is null, no real machine at all. The manager asks this before it gives a
    // machine's order to an objective.
    bool PuedeConstruir(const TDefUnidad* maquina) override { return maquina == construible; }
    int32_t EncargarConstruccion(const TDefUnidad* /*maquina*/) override {
        // The count lets a test prove that the manager asked for the machine once. The handle
        // returned here is what the order then keeps as its troop.
        encargos++;
        return constructor;
    }

    const TDefUnidad* construible = nullptr;
    int32_t constructor = -1;
    int encargos = 0;
};

// Shared world for the tests: the village and the barracks live for the whole test, while the
// brain, its manager and duenyo are replaced by each call to Preparar. A pointer or reference
// taken from the manager or the brain before such a call must not be used after it.
class ProduccionTropasTest : public ObjetivosPrueba {
protected:
    void SetUp() override {
        ObjetivosPrueba::SetUp();
        // A second foot soldier, apart from SOLDADO, so that two training groups can each hold a
        // different unit of the same kind.
        CDefinicionesTropaPrueba::Unidad("SOLDADO_B", "INFANTERIA_LIGERA", -1, "CUADRO");
        pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(8.0f, 8.0f));
        ASSERT_NE(pueblo, nullptr);
        barracon = new CBarracon;
        ASSERT_EQ(barracon->Init(&mundo), 0);
        barracon->PonerPosicion3D(CrearVector3(22.0f, 0.0f, 22.0f));
        ASSERT_GT(mundo.DarMapa().AnyadirBarracon(barracon), 0);
        // Last on purpose: Preparar walks both structures and registers their handles, so both
        // must exist and be in place by now.
        Preparar();
    }

    // Empty queues and a brain built anew, whose memory knows both structures and whose
    // manager has them registered for a new owner.
    void Preparar() {
        // Tests that run a table of cases call Preparar for each case. Orders left in a queue by
        // the case before would count against the structure's limit, so they are cancelled and
        // then purged; cancelling alone leaves the entries in the queue until the purge.
        for (CEstructuraEntrenamiento* estructura :
             {static_cast<CEstructuraEntrenamiento*>(pueblo),
              static_cast<CEstructuraEntrenamiento*>(barracon)}) {
            estructura->CancelarTodo();
            (void)estructura->PurgarCanceladas();
        }
        // The brain comes first because Gestor() and Cerebro() reach into it. The new brain has to
        // be given the table of unit groups again, and the owner is made afresh before the
        // registrations that point to it.
        estrategia->IniciarCerebro();
        Cerebro().PonerDefTipoTropa(&tiposTropa);
        duenyo = Objetivo(estrategia);
        // The village is registered before the barracks, which makes it entry 0 of DarEstructuras.
        // Tests read its times through that index and expect orders that name no structure to go
        // to it.
        Gestor().RegistrarEstructura(pueblo->DarHandle(), duenyo);
        Gestor().RegistrarEstructura(barracon->DarHandle(), duenyo);
    }

    CGestorTropasIA& Gestor() { return *Cerebro().DarGestorTropas(); }
    // Gives the record held by the brain's memory itself, not a copy, so a test that assigns to it
    // changes the settings the manager works with.
    TAjustesEntrenamiento& Ajustes(const CEstructura* estructura) {
        TAjustesEntrenamiento* ajustes =
            Cerebro().DarMemoria()->DarAjustesEntrenamiento(estructura->DarHandle());
        EXPECT_NE(ajustes, nullptr);
        return *ajustes;
    }

    // A request of n entries of the unit for the objective (-1 none) at the structure (-1 any).
    TPeticionTropa* Peticion(TDefUnidad* unidad, int32_t n, int32_t idObjetivo = -1,
                             int32_t idEstructura = -1) {
        // The manager hands out a number, and the request is then looked up by it. The pointer
        // returned is the manager's own request, so tests can watch pendientes shrink as entries
        // become orders.
        const int32_t numero = Gestor().CrearPeticionTropa(idObjetivo, idEstructura);
        TPeticionTropa* peticion = Gestor().BuscarPeticionTropa(numero);
        EXPECT_NE(peticion, nullptr);
        if (peticion) {
            peticion->IntroducirTropas(unidad, n);
        }
        return peticion;
    }

    // One call to Actualizar is one step of the manager and moves its tick count on by one, so
    // delays in these tests are counted in steps.
    void Pasos(int n) {
        for (int i = 0; i < n; i++) {
            Gestor().Actualizar();
        }
    }

    // The structure finishes the queued order's troop as its queue does: the entry leaves the
    // queue and the manager hears of a new troop of the trained type. The troop.
    CTropa* Entrenar(const TOrdenEntrenamiento& orden) {
        // The order's destino is read as a structure handle here, so this helper suits orders
        // placed at a structure and not those given to an objective.
        CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(&mundo, orden.destino);
        EXPECT_NE(estructura, nullptr);
        estructura->CancelarPorPeticion(orden.numeroCola);
        (void)estructura->PurgarCanceladas();
        // The troop is made from nombreEntrenar and not from unidad: for a machine's order the two
        // differ, and what leaves the queue is the builder.
        CTropa* tropa = NuevaTropa(roma, 15.0f, 15.0f, 4, orden.nombreEntrenar);
        Gestor().OnTropaEntrenada(orden.numeroCola, tropa->DarHandle(), orden.destino);
        return tropa;
    }

    // Steps until an order is queued at a structure; that order.
    const TOrdenEntrenamiento* PasosHastaEncolar() {
        // The lists are looked at after every single step, so the test goes on from the very step
        // in which the order was queued. Five steps is the limit before the helper reports a
        // failure and gives null. The order still belongs to the manager, and the pointer is good
        // only while it stays in the list.
        for (int i = 0; i < 5; i++) {
            Pasos(1);
            for (const auto& orden : Gestor().DarOrdenesEnCurso()) {
                if (orden->estado == ORDEN_ENCOLADA) {
                    return orden.get();
                }
            }
        }
        ADD_FAILURE() << "no order was queued";
        return nullptr;
    }

    // The brain trains the unit types' group with that share (wanted share as given).
    TGrupoEntrenar& GrupoEntrenar(const char* grupo, std::initializer_list<const char*> tipos,
                                  int32_t deseado) {
        for (const char* tipo : tipos) {
            PonerEnGrupo(grupo, tipo);
        }
        // The types are put in the group before the brain starts to train it. The reference
        // returned is to the last element of the brain's vector, and adding another group may move
        // the elements, so a caller must finish with it before the next call.
        Cerebro().AnyadirGrupoEntrenar(grupo, deseado);
        return Cerebro().DarGruposEntrenar().back();
    }

    CPueblo* pueblo = nullptr;
    CBarracon* barracon = nullptr;
    CObjetivoPrueba* duenyo = nullptr;
};

TEST_F(ProduccionTropasTest, RegistrationsKeepTheirOrderAndANewOwnerReplacesTheOld) {
    CObjetivoPrueba* otro = Objetivo(estrategia);
    // Registering a known handle again changes the owner in place: the count stays at 2 and the
    // village stays at index 0. Both times read -1 because nothing has been handed over or started
    // there, and an unknown handle such as -5 gives a null owner.
    Gestor().RegistrarEstructura(pueblo->DarHandle(), otro);
    EXPECT_EQ(Gestor().DarNumEstructuras(), 2);
    EXPECT_EQ(Gestor().DarDuenyoEstructura(pueblo->DarHandle()), otro);
    EXPECT_EQ(Gestor().DarEstructuras()[0]->estructura, pueblo->DarHandle());
    EXPECT_EQ(Gestor().DarEstructuras()[0]->ultimaEntrega, -1);
    EXPECT_EQ(Gestor().DarEstructuras()[0]->ultimoInicio, -1);
    EXPECT_EQ(Gestor().DarDuenyoEstructura(-5), nullptr);
    EXPECT_FALSE(Gestor().EstaEstructuraRegistrada(-5));
}

TEST_F(ProduccionTropasTest, UnregisteringCancelsTheWaitingOrdersAtTheStructure) {
    Peticion(soldado, 2, -1, pueblo->DarHandle());
    // Two steps are needed because one order a step moves from the new orders to the structure's
    // queue.
    Pasos(2);
    ASSERT_EQ(Gestor().DarOrdenesEnCurso().size(), 2u);
    ASSERT_EQ(pueblo->DarCola().DarNumElementos(), 2);

    // The manager drops its orders at once, while the queue's entries are just marked as cancelled
    // and go with the purge below.
    Gestor().DesregistrarEstructura(pueblo->DarHandle());
    EXPECT_FALSE(Gestor().EstaEstructuraRegistrada(pueblo->DarHandle()));
    EXPECT_TRUE(Gestor().DarOrdenesEnCurso().empty());
    (void)pueblo->PurgarCanceladas();
    EXPECT_EQ(pueblo->DarCola().DarNumElementos(), 0);
}

TEST_F(ProduccionTropasTest, AStructureWithTwoQueuedEntriesOrTwoNewOrdersTakesNoMore) {
    // Queued entries and new orders are counted apart, each with a limit of two. With one entry
    // queued and three asked, two orders are still placed and 3 - 2 = 1 entry stays pending; with
    // two entries queued none is placed and the single entry asked for stays.
    const struct {
        const char* caso;
        int enCola;
        int32_t pedidas;
        size_t colocadas;
    } casos[] = {
        {"an empty queue, three asked", 0, 3, 2},
        {"one entry queued, three asked", 1, 3, 2},
        {"two entries queued", 2, 1, 0},
    };
    for (const auto& caso : casos) {
        Preparar();
        for (int i = 0; i < caso.enCola; i++) {
            // Queued straight at the barracks with no requester, so these entries fill the queue
            // without being orders of the manager and do not enter the sum below.
            ASSERT_NE(barracon->EncolarEntrenamiento("SOLDADO", nullptr), -1);
        }
        TPeticionTropa* peticion = Peticion(soldado, caso.pedidas, -1, barracon->DarHandle());
        Pasos(1);
        EXPECT_EQ(peticion->pendientes.size(), caso.pedidas - caso.colocadas) << caso.caso;
        // Both lists are added up because the same step that creates the orders already moves one
        // of them on to the queue.
        EXPECT_EQ(Gestor().DarOrdenesNuevas().size() + Gestor().DarOrdenesEnCurso().size(),
                  caso.colocadas)
            << caso.caso;
    }
}

TEST_F(ProduccionTropasTest, WithADelayTheNextOrderWaitsForTheHandOverAndTheDelay) {
    // A delay of 30 steps, counted from the hand-over. The flag switches it on for the village.
    Ajustes(pueblo) = TAjustesEntrenamiento{FLAG_PUEBLO_RETRASO, 30, -1};
    TPeticionTropa* peticion = Peticion(soldado, 2, -1, pueblo->DarHandle());
    const TOrdenEntrenamiento* primera = PasosHastaEncolar();
    ASSERT_NE(primera, nullptr);
    // Without the delay both entries would have left the request in one step; with it the second
    // stays behind.
    EXPECT_EQ(peticion->pendientes.size(), 1u);
    CTropa* tropa = Entrenar(*primera);
    // Trained but not yet handed over: the queue is empty and still nothing more goes.
    tropa->AsignarEstructura(pueblo->DarHandle());
    // Forty steps is more than the delay of 30, so what holds the second entry back here is the
    // missing hand-over and not the time since the order.
    Pasos(40);
    EXPECT_EQ(peticion->pendientes.size(), 1u);

    tropa->AsignarEstructura(-1);
    Pasos(1);
    ASSERT_EQ(Gestor().DarObjetivoDeTropa(tropa->DarHandle()), duenyo);
    const int32_t entrega = Gestor().DarEstructuras()[0]->ultimaEntrega;
    // The step stamps the hand-over with its own tick and then counts on, hence the difference of
    // one.
    EXPECT_EQ(entrega, Gestor().DarTicks() - 1);
    // With the hand-over on tick 100, the next 29 steps run on ticks 101 to 129 and place nothing.
    // The step on tick 130 is 30 after it and takes the second entry.
    Pasos(29);
    EXPECT_EQ(peticion->pendientes.size(), 1u);
    Pasos(1);
    EXPECT_TRUE(peticion->pendientes.empty());
}

TEST_F(ProduccionTropasTest, ARequestOrderGoesBeforeAnAutomaticOne) {
    GrupoEntrenar("INFANTERIA", {"SOLDADO"}, 100);
    TPeticionTropa* peticion = Peticion(soldado, 1);
    // Both orders arise in this step, but a single one can be queued. The request's goes, and the
    // automatic one, known by its request number of -1, is left among the new orders.
    Pasos(1);
    ASSERT_EQ(Gestor().DarOrdenesEnCurso().size(), 1u);
    EXPECT_EQ(Gestor().DarOrdenesEnCurso()[0]->peticion, peticion->numero);
    ASSERT_EQ(Gestor().DarOrdenesNuevas().size(), 1u);
    const TOrdenEntrenamiento& automatica = *Gestor().DarOrdenesNuevas()[0];
    EXPECT_EQ(automatica.peticion, -1);
    EXPECT_EQ(automatica.destino, pueblo->DarHandle());
    EXPECT_EQ(automatica.unidad, soldado);
    EXPECT_EQ(automatica.numero, 1);
}

TEST_F(ProduccionTropasTest, OneOrderLeavesTheNewOrdersEachStep) {
    // No structure is named, so both orders go to the village, the first registered, although the
    // barracks is idle. The first step creates two orders and queues one, giving 1 and 1; the
    // second queues the other, giving 0 and 2.
    Peticion(soldado, 2);
    const struct {
        size_t nuevas;
        size_t enCurso;
    } pasos[] = {{1, 1}, {0, 2}};
    for (const auto& paso : pasos) {
        Pasos(1);
        EXPECT_EQ(Gestor().DarOrdenesNuevas().size(), paso.nuevas);
        EXPECT_EQ(Gestor().DarOrdenesEnCurso().size(), paso.enCurso);
    }
    for (const auto& orden : Gestor().DarOrdenesEnCurso()) {
        EXPECT_EQ(orden->destino, pueblo->DarHandle());
        EXPECT_EQ(orden->estado, ORDEN_ENCOLADA);
    }
}

TEST_F(ProduccionTropasTest, AMachineOfAStrategyThatIsNotSkirmishTrainsTheBuilder) {
    TDefUnidad* ariete =
        CDefinicionesTropaPrueba::Unidad("ARIETE", "MAQUINA", ESPECIAL_MAQUINA, "CUADRO");
    TDefUnidad* obrero = CDefinicionesTropaPrueba::Unidad("OBRERO", "OBRERO", -1, "CUADRO");
    // This flag is what lets the manager pick the unit as the race's builder; without a builder a
    // machine's entry would have to wait.
    obrero->flags |= FLAG_PUEDE_CONSTRUIR;
    GrupoEntrenar("MAQUINAS", {"ARIETE"}, 100);
    // The mark sits on the unit's entry in the group table, not on the unit definition, and makes
    // the automatic order one for a machine.
    tiposTropa.BuscarGrupo("MAQUINAS")->unidades.DarCabeza()->elemento->maquina = true;

    const TOrdenEntrenamiento* orden = PasosHastaEncolar();
    ASSERT_NE(orden, nullptr);
    // The order keeps the machine as the unit wanted and the builder as the name to train, so it
    // can go on after the builder leaves the queue.
    EXPECT_EQ(orden->unidad, ariete);
    EXPECT_STREQ(orden->nombreEntrenar, "OBRERO");
    EXPECT_TRUE(orden->paraMaquina);
    // Compares addresses, not letters: the order points to the definition's own name and holds no
    // copy.
    EXPECT_EQ(orden->nombreEntrenar, obrero->tipo);
    CTropa* constructor = Entrenar(*orden);
    // The manager has made itself the builder's receiver, which is the way it learns of the
    // machine below.
    EXPECT_EQ(constructor->DarReceptor(), &Gestor());

    Pasos(1);
    EXPECT_EQ(orden->estado, ORDEN_CONSTRUYENDO);
    // The machine made by the builder is the order's result.
    CTropa* maquina = NuevaTropa(roma, 16.0f, 16.0f, 1, "ARIETE");
    const int32_t derivadas[] = {constructor->DarHandle(), maquina->DarHandle()};
    // The list holds the builder as well as the machine, so the manager has to tell them apart.
    // The machine is handed to the owner inside this call, with no step in between.
    constructor->DarReceptor()->TropasDerivadas(constructor->DarHandle(), 2, derivadas);
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(maquina->DarHandle()), duenyo);
    EXPECT_TRUE(duenyo->TieneTropa(maquina->DarHandle()));

    // The builder, its work over, goes the same way, and so does the order.
    const int32_t numero = orden->numero;
    // The order leaves the list in this step, so its number was copied beforehand and the pointer
    // is not read again.
    Pasos(1);
    EXPECT_TRUE(duenyo->TieneTropa(constructor->DarHandle()));
    for (const auto& enCurso : Gestor().DarOrdenesEnCurso()) {
        EXPECT_NE(enCurso->numero, numero);
    }
}

TEST_F(ProduccionTropasTest, AMachineAnObjectiveClaimsIsLeftToThatObjectivesBuilder) {
    TDefUnidad* ariete =
        CDefinicionesTropaPrueba::Unidad("ARIETE", "MAQUINA", ESPECIAL_MAQUINA, "CUADRO");
    // Nobody claims it and the race has no builder: the entry waits.
    TPeticionTropa* peticion = Peticion(ariete, 1);
    Pasos(2);
    EXPECT_EQ(peticion->pendientes.size(), 1u);
    EXPECT_TRUE(Gestor().DarOrdenesNuevas().empty());

    auto* reclamante = new CObjetivoConstructor;
    ASSERT_EQ(reclamante->Init(&Cerebro()), 0);
    estrategia->AnyadirObjetivo(reclamante, true);
    // From here the objective claims the ram and has a real troop to send. Both are set before the
    // next step, in which the manager asks.
    reclamante->construible = ariete;
    reclamante->constructor = NuevaTropa(roma, 12.0f, 12.0f)->DarHandle();
    Pasos(1);
    EXPECT_TRUE(peticion->pendientes.empty());
    ASSERT_EQ(Gestor().DarOrdenesObjetivo().size(), 1u);
    // An order for an objective uses the same record in another way: destino is the objective's id
    // instead of a structure handle, enEstructura false tells the two apart, and the name to train
    // is null because nothing goes through a queue.
    const TOrdenEntrenamiento& orden = *Gestor().DarOrdenesObjetivo()[0];
    EXPECT_EQ(orden.unidad, ariete);
    EXPECT_EQ(orden.nombreEntrenar, nullptr);
    EXPECT_EQ(orden.destino, reclamante->DarId());
    EXPECT_FALSE(orden.enEstructura);
    EXPECT_TRUE(orden.paraMaquina);
    EXPECT_EQ(orden.peticion, peticion->numero);
    EXPECT_EQ(orden.estado, ORDEN_OBJETIVO_CONSTRUYENDO);
    // The handle that EncargarConstruccion returned, which the manager then follows to learn when
    // the work is over.
    EXPECT_EQ(orden.tropa, reclamante->constructor);
    EXPECT_EQ(reclamante->encargos, 1);
    // The builder has nothing to do any more: the order is over.
    Pasos(1);
    EXPECT_TRUE(Gestor().DarOrdenesObjetivo().empty());
}

TEST_F(ProduccionTropasTest, ATrainedTroopInsideAStructureWaitsUntilItIsFree) {
    Peticion(soldado, 1);
    const TOrdenEntrenamiento* orden = PasosHastaEncolar();
    ASSERT_NE(orden, nullptr);
    CTropa* tropa = Entrenar(*orden);
    tropa->AsignarEstructura(pueblo->DarHandle());
    // The order stays in the list as trained, with the troop's handle, for as long as the troop is
    // inside; the first step after it comes out hands it over and ends the order.
    Pasos(3);
    ASSERT_EQ(Gestor().DarOrdenesEnCurso().size(), 1u);
    EXPECT_EQ(orden->estado, ORDEN_ENTRENADA);
    EXPECT_EQ(orden->tropa, tropa->DarHandle());
    EXPECT_FALSE(duenyo->TieneTropa(tropa->DarHandle()));

    tropa->AsignarEstructura(-1);
    Pasos(1);
    EXPECT_TRUE(Gestor().DarOrdenesEnCurso().empty());
    EXPECT_TRUE(duenyo->TieneTropa(tropa->DarHandle()));
}

TEST_F(ProduccionTropasTest, TheVillagesObjectiveReceivesItsTroopsUnlessTheRequestNamesOne) {
    // The values are also the positions in the objetivos array below, so the two must keep the
    // same order.
    enum { NINGUNO, PUEBLO, PETICION, DUENYO };
    // The objective named by the request wins over the one in the village's settings, and the
    // owner of the registration gets the troop when neither is given.
    const struct {
        const char* caso;
        bool conPueblo;
        bool conPeticion;
        int receptor;
    } casos[] = {
        {"the village's objective", true, false, PUEBLO},
        {"the request's objective first", true, true, PETICION},
        {"the registration's owner", false, false, DUENYO},
    };
    for (const auto& caso : casos) {
        Preparar();
        // Built after Preparar, because that call replaces the brain and duenyo with it.
        CObjetivoPrueba* objetivos[] = {nullptr, Objetivo(estrategia), Objetivo(estrategia),
                                        duenyo};
        if (caso.conPueblo) {
            Ajustes(pueblo).idObjetivo = objetivos[PUEBLO]->DarId();
        }
        Peticion(soldado, 1, caso.conPeticion ? objetivos[PETICION]->DarId() : -1);
        const TOrdenEntrenamiento* orden = PasosHastaEncolar();
        ASSERT_NE(orden, nullptr) << caso.caso;
        CTropa* tropa = Entrenar(*orden);
        Pasos(1);
        EXPECT_EQ(Gestor().DarObjetivoDeTropa(tropa->DarHandle()), objetivos[caso.receptor])
            << caso.caso;
        EXPECT_TRUE(objetivos[caso.receptor]->TieneTropa(tropa->DarHandle())) << caso.caso;
    }
}

TEST_F(ProduccionTropasTest, TheGroupFurthestBelowItsShareIsTrainedTheFirstOfEquals) {
    // The gap is the wanted share less the present one. In the first case 50 - 10 = 40 beats 20 -
    // 10 = 10; in the second both gaps are 20 and the earlier group wins; in the third 30 beats
    // 10; in the last the first group wants nothing and the second lacks 10.
    const struct {
        const char* caso;
        int32_t porcentajes[2];
        int32_t deseados[2];
        const char* entrenado;
    } casos[] = {
        {"the first further below", {10, 10}, {50, 20}, "SOLDADO"},
        {"equal gaps", {30, 0}, {50, 20}, "SOLDADO"},
        {"the second further below", {0, 0}, {10, 30}, "CENTURIA"},
        {"a group wanting no share is left out", {0, 90}, {0, 100}, "CENTURIA"},
    };
    for (const auto& caso : casos) {
        Preparar();
        TGrupoEntrenar& primero = GrupoEntrenar("INFANTERIA", {"SOLDADO"}, caso.deseados[0]);
        // Written before the second group is added, since that may move the vector's elements and
        // leave this reference pointing at nothing.
        primero.porcentaje = caso.porcentajes[0];
        TGrupoEntrenar& segundo = GrupoEntrenar("MANDOS", {"CENTURIA"}, caso.deseados[1]);
        segundo.porcentaje = caso.porcentajes[1];
        Pasos(1);
        ASSERT_EQ(Gestor().DarOrdenesEnCurso().size(), 1u) << caso.caso;
        EXPECT_STREQ(Gestor().DarOrdenesEnCurso()[0]->nombreEntrenar, caso.entrenado)
            << caso.caso;
    }
}

TEST_F(ProduccionTropasTest, AnOrderRaisesItsGroupsShareSoTheNextStepFeedsAnother) {
    GrupoEntrenar("INFANTERIA", {"SOLDADO"}, 50);
    GrupoEntrenar("MANDOS", {"SOLDADO_B"}, 50);
    // The power the manager adds to the group's share for one ordered soldier; it is what pushes
    // the first group ahead after the first step.
    tiposTropa.BuscarGrupo("INFANTERIA")->unidades.DarCabeza()->elemento->potencia = 400;
    // Equal troops in both groups: equal shares, and the first group is fed first.
    NuevaTropa(roma, 5.0f, 5.0f);
    NuevaTropa(roma, 6.0f, 5.0f, 4, "SOLDADO_B");
    Pasos(1);
    const std::vector<TGrupoEntrenar>& grupos = Cerebro().DarGruposEntrenar();
    // Guards the division in the next check, which would otherwise run with a zero total.
    ASSERT_GT(Cerebro().DarPotenciaEntrenada(), 0);
    // The order counts at once, before any soldier is trained. With a total of 1000, say, 400 *
    // 100 / 1000 = 40 would lift the share from 50 to 90, well past the 50 wanted, while the
    // second group stays level and so is fed next.
    EXPECT_EQ(grupos[0].porcentaje, 50 + 400 * 100 / Cerebro().DarPotenciaEntrenada());
    EXPECT_EQ(grupos[1].porcentaje, 50);
    Pasos(1);
    ASSERT_EQ(Gestor().DarOrdenesEnCurso().size(), 2u);
    EXPECT_STREQ(Gestor().DarOrdenesEnCurso()[0]->nombreEntrenar, "SOLDADO");
    EXPECT_STREQ(Gestor().DarOrdenesEnCurso()[1]->nombreEntrenar, "SOLDADO_B");
}

TEST_F(ProduccionTropasTest, TrainingRoomNeedsTwoTroopPointsAndAFirstGeneratedUnitsPoints) {
    // The two values multiply to 3 * 4 = 12 soldier points, the room one training of the soldier
    // needs. The table tries 12, which is enough, and 11, which is not.
    soldado->pcu = 3;
    soldado->incrementoEntrenamiento = 4;
    const struct {
        const char* caso;
        int32_t limitePCT;
        int32_t limitePCU;
        bool sinGenera;
        bool margen;
    } casos[] = {
        {"room for both", 2, 12, false, true},
        {"one troop point left", 1, 12, false, false},
        {"soldier points short by one", 2, 11, false, false},
        {"a race that generates nothing", 2, 0, true, true},
    };
    TDefRaza* raza = roma->DarRaza();
    ASSERT_NE(raza, nullptr);
    for (const auto& caso : casos) {
        // The limits are set relative to what the player already uses, so the room left is exactly
        // the table's figure whatever troops exist.
        roma->PonerLimitePCT(roma->DarPCTUsados() + caso.limitePCT);
        roma->PonerLimitePCU(roma->DarPCUUsados() + caso.limitePCU);
        if (caso.sinGenera) {
            // Empties the race's list for good, which is why this case comes last in the table.
            // With no unit to generate, zero soldier points are enough, though the two troop
            // points are still there.
            raza->genera.End();
        }
        EXPECT_EQ(Gestor().HayMargenEntrenamiento(), caso.margen) << caso.caso;
        // Without room the brain's planners act as if the enemy were out in the open.
        EXPECT_EQ(Cerebro().HayEnemigoRevelado(), !caso.margen) << caso.caso;
    }
}

// --- records ---

class RegistrosProduccionTest : public ProduccionTropasTest {
protected:
    // An order with its fields filled in by hand and its numbers all different, so that two fields
    // swapped in saving or loading would show. The unit and the name to train differ for the same
    // reason, as they do in a machine's order.
    TOrdenEntrenamiento Orden() {
        TOrdenEntrenamiento orden;
        orden.unidad = soldado;
        orden.nombreEntrenar = BuscarDefUnidad("CENTURIA")->tipo;
        orden.numeroCola = 3;
        orden.numero = 7;
        orden.tropa = 41;
        orden.estado = ORDEN_ENTRENADA;
        orden.punto = CrearVector2D(1.5f, -2.25f);
        orden.destino = pueblo->DarHandle();
        orden.enEstructura = true;
        orden.paraMaquina = true;
        orden.peticion = 2;
        return orden;
    }
};

TEST_F(RegistrosProduccionTest, ARegistrationAndAnOrderLoadAsTheyWereSaved) {
    TEstructuraEntrenamientoIA registro{barracon->DarHandle(), duenyo, 12, 9, 0};
    const prueba::TBytesArchivo bytesRegistro = Guardar(&registro);
    TEstructuraEntrenamientoIA leido;
    ASSERT_EQ(Cargar(&leido, bytesRegistro), 0);
    EXPECT_EQ(leido.estructura, barracon->DarHandle());
    // The file holds the owner's id, and loading turns it back into the brain's objective, so the
    // same pointer is expected.
    EXPECT_EQ(leido.duenyo, duenyo);
    EXPECT_EQ(leido.ultimaEntrega, 12);
    EXPECT_EQ(leido.ultimoInicio, 9);
    EXPECT_EQ(Guardar(&leido), bytesRegistro);

    // The name to train may be null, as in an objective's order, and the presence byte records
    // which case it is; both have to load back as they were.
    for (const bool conNombre : {true, false}) {
        TOrdenEntrenamiento orden = Orden();
        if (!conNombre) {
            orden.nombreEntrenar = nullptr;
        }
        const prueba::TBytesArchivo bytes = Guardar(&orden);
        TOrdenEntrenamiento leida;
        ASSERT_EQ(Cargar(&leida, bytes), 0);
        EXPECT_EQ(leida.unidad, soldado);
        // Compares pointers: loading finds the definition by name and points to its own string
        // again.
        EXPECT_EQ(leida.nombreEntrenar, conNombre ? BuscarDefUnidad("CENTURIA")->tipo : nullptr);
        EXPECT_EQ(leida.numeroCola, 3);
        EXPECT_EQ(leida.numero, 7);
        EXPECT_EQ(leida.tropa, 41);
        EXPECT_EQ(leida.estado, ORDEN_ENTRENADA);
        EXPECT_EQ(leida.punto.x, 1.5f);
        EXPECT_EQ(leida.punto.z, -2.25f);
        EXPECT_EQ(leida.destino, pueblo->DarHandle());
        EXPECT_TRUE(leida.enEstructura);
        EXPECT_TRUE(leida.paraMaquina);
        EXPECT_EQ(leida.peticion, 2);
        // Saving the loaded order again has to give the same bytes, which also covers stored data
        // that no check above names.
        EXPECT_EQ(Guardar(&leida), bytes);
    }
}

TEST_F(RegistrosProduccionTest, ADamagedRecordFailsTheLoad) {
    TOrdenEntrenamiento orden = Orden();
    const prueba::TBytesArchivo bytes = Guardar(&orden);
    // The unit's name (length byte, "SOLDADO" and its terminator), the presence byte, then the
    // name to train.
    ASSERT_EQ(bytes[0], 8);
    ASSERT_EQ(std::memcmp(&bytes[1], "SOLDADO", 7), 0);
    prueba::TBytesArchivo unidad = bytes;
    // Turns the last letter of the first name, giving "SOLDADX", a name with no definition. The
    // length stays right, so it is the lookup that fails and not the reading.
    unidad[7] = 'X';
    prueba::TBytesArchivo entrenar = bytes;
    ASSERT_EQ(std::memcmp(&entrenar[11], "CENTURIA", 8), 0);
    entrenar[11] = 'X';
    const prueba::TBytesArchivo corta(bytes.begin(), bytes.end() - 2);

    TEstructuraEntrenamientoIA registro{barracon->DarHandle(), duenyo, 12, 9, 0};
    prueba::TBytesArchivo objetivo = Guardar(&registro);
    // Handle, presence byte, then the owner's id.
    objetivo[5] = 0x7F;
    const struct {
        const char* caso;
        const prueba::TBytesArchivo& datos;
        bool esOrden;
    } casos[] = {
        {"an order naming no unit", unidad, true},
        {"an order training no unit", entrenar, true},
        {"an order cut short", corta, true},
        {"an owner the brain does not know", objetivo, false},
    };
    for (const auto& caso : casos) {
        // Fresh records for each case, so nothing loaded by the one before can hide a failure.
        TOrdenEntrenamiento leida;
        TEstructuraEntrenamientoIA leido;
        const int resultado =
            caso.esOrden ? Cargar(&leida, caso.datos) : Cargar(&leido, caso.datos);
        EXPECT_EQ(resultado, 1) << caso.caso;
    }
    // With no file to work on, both kinds of record report the same failure value of 1.
    EXPECT_EQ(orden.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(registro.Serializar(nullptr, &contexto), 1);
}

TEST_F(RegistrosProduccionTest, TheWholeManagerComesBackAndItsQueuedOrderCallsTheLoadedOne) {
    TDefUnidad* ariete =
        CDefinicionesTropaPrueba::Unidad("ARIETE", "MAQUINA", ESPECIAL_MAQUINA, "CUADRO");
    auto* constructor = new CObjetivoConstructor;
    constructor->construible = ariete;
    ASSERT_EQ(constructor->Init(&Cerebro()), 0);
    estrategia->AnyadirObjetivo(constructor, true);
    // Three holders: the free troops, the owner and the builder objective.
    Gestor().AsignarTropa(NuevaTropa(roma, 4.0f, 4.0f)->DarHandle(), nullptr, false);
    Gestor().AsignarTropa(NuevaTropa(roma, 6.0f, 4.0f)->DarHandle(), duenyo, false);
    Gestor().AsignarTropa(NuevaTropa(roma, 8.0f, 4.0f)->DarHandle(), constructor, false);
    // A soldier's order goes to the village and the other's waits; then the machine's, in
    // front, goes to its objective.
    Peticion(soldado, 2)->PonerRecursiva(true);
    // Creates both soldiers' orders and queues one of them, leaving the other new.
    Pasos(1);
    Peticion(ariete, 1);
    Pasos(1);
    // The saved manager must hold something in each of its lists, otherwise the comparison of
    // bytes below would say nothing about how an empty one would load when filled.
    ASSERT_EQ(Gestor().DarOrdenesObjetivo().size(), 1u);
    ASSERT_FALSE(Gestor().DarOrdenesNuevas().empty());
    ASSERT_FALSE(Gestor().DarOrdenesEnCurso().empty());
    ASSERT_EQ(Gestor().DarAsignaciones().size(), 3u);
    const TOrdenEntrenamiento& encolada = *Gestor().DarOrdenesEnCurso().front();
    ASSERT_EQ(encolada.estado, ORDEN_ENCOLADA);
    CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(&mundo, encolada.destino);
    ASSERT_NE(estructura, nullptr);
    // Saved while the order is still queued, so the order's queue number is in the bytes; loading
    // needs it to find the entry again.
    const prueba::TBytesArchivo bytes = Guardar(&Gestor());

    // A loaded world's queue knows no requester until the manager links it again.
    estructura->PonerAviso(encolada.numeroCola, nullptr);
    // A second manager beside the brain's own, so the last check can tell which of the two the
    // queue entry calls.
    CGestorTropasIA cargado;
    ASSERT_EQ(Cargar(&cargado, bytes), 0);
    EXPECT_EQ(Guardar(&cargado), bytes);
    const TEntradaEntrenamiento* entrada = estructura->DarEntradaPorPeticion(encolada.numeroCola);
    ASSERT_NE(entrada, nullptr);
    // Loading finds the entry by the order's queue number and puts the loaded manager in as its
    // requester, so the finished troop will be reported to it.
    EXPECT_EQ(entrada->aviso, &cargado);
}

}  // namespace
