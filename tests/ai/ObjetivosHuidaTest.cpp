// The flights: the hand-over of the troops that reach the destination (the leader too), the
// arrival radius without a zone, the receiver's flags and query, the script's parameters of the
// plain flight, the troops no ordinary request can take away, and both save records.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoHuidaLista.h"
#include "ai/objectives/ObjetivoHuidaYRefuerzo.h"
#include "tests/ai/MundoRetiradaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Fixture for both flights. Its helpers return a flight that is already running with its troops
// and leader, so a test has only to move troops, remove objectives or call Update and look at who
// holds which troop and in what state the flight is.
class ObjetivosHuidaTest : public MundoRetiradaPrueba {
protected:
    // A started flight of the strategy's that reinforces the receiver at the destination, led
    // by the first troop.
    CObjetivoHuidaYRefuerzo* HuidaYRefuerzo(const CObjetivo* receptor,
                                            const TPuntoRefuerzo& destino,
                                            std::initializer_list<CTropa*> tropas) {
        auto* huida = new CObjetivoHuidaYRefuerzo;
        // The receiver is passed by id, not by pointer, so the flight can find out later that it
        // no longer exists.
        EXPECT_EQ(huida->Init(&Cerebro(), receptor->DarId(), destino), 0);
        return Arrancar(huida, tropas);
    }
    CObjetivoHuidaLista* HuidaLista(const TVector2D& punto, std::initializer_list<CTropa*> tropas) {
        auto* huida = new CObjetivoHuidaLista;
        EXPECT_EQ(huida->Init(&Cerebro(), punto), 0);
        return Arrancar(huida, tropas);
    }
    // A template, so that the caller gets its own flight type back without a cast. The order
    // matters: troops are listed and the leader named before the start, so that the tactic begins
    // with that leader.
    template <class T>
    T* Arrancar(T* huida, std::initializer_list<CTropa*> tropas) {
        Listar(huida, tropas);
        // An empty list has no first element to read. The flight then starts without troops and
        // without a named leader, which is enough for the tests that only query it.
        if (tropas.size() > 0) {
            huida->PonerCenturion((*tropas.begin())->DarHandle());
        }
        huida->Preparar();
        huida->Comenzar();
        return huida;
    }
    // A zone of -1 stands for no zone, and arrival is then judged by distance to the point.
    static TPuntoRefuerzo Destino(float x, float z, int32_t zona = -1) {
        TPuntoRefuerzo destino;
        destino.x = x;
        destino.z = z;
        destino.zona = zona;
        return destino;
    }
};

TEST_F(ObjetivosHuidaTest, ATroopEnteringTheZoneIsHandedOverInThatStepTheLeaderToo) {
    CTropa* lider = NuevaTropa(roma, 20.0f, 50.0f);
    CTropa* seguidora = NuevaTropa(roma, 24.0f, 50.0f);
    CObjetivoPrueba* receptor = Conquista(Pueblo(50.0f, 20.0f), true);
    const int32_t zona = ZonaRectangulo(48.0f, 18.0f, 56.0f, 26.0f);
    // Both troops start outside the zone, which covers 48 to 56 in x and 18 to 26 in z.
    CObjetivoHuidaYRefuerzo* huida =
        HuidaYRefuerzo(receptor, Destino(52.0f, 22.0f, zona), {lider, seguidora});
    EXPECT_EQ(receptor->DarRefuerzos(), (std::vector<int32_t>{huida->DarId()}));
    EXPECT_EQ(huida->DarTactica()->DarLider(), lider->DarHandle());
    // With nobody inside, a step hands over nothing and raises no leader event.
    huida->Update();
    EXPECT_EQ(huida->DarTropas().size(), 2u);
    EXPECT_FALSE(huida->GetFlag("EventoCenturion"));

    // The point 50, 20 lies in the zone but not on the destination itself: being inside is enough.
    Teletransportar(lider, 50.0f, 20.0f);
    huida->Update();
    EXPECT_EQ(receptor->DarTropas(), (std::vector<int32_t>{lider->DarHandle()}));
    // The hand-over has to change the manager's record as well as the two lists, or the troop
    // would count as belonging to both objectives.
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(lider->DarHandle()), receptor);
    EXPECT_EQ(huida->DarTropas(), (std::vector<int32_t>{seguidora->DarHandle()}));
    EXPECT_TRUE(huida->GetFlag("EventoCenturion"));
    EXPECT_TRUE(huida->GetFlag("HaLlegadoCenturion"));
    // Losing its leader does not end the flight: the follower is still on its way.
    EXPECT_EQ(huida->GetEstado(), E_BASE_RUN);

    // The last troop arrives, and the flight finishes in the same update that hands it over, with
    // no extra step.
    Teletransportar(seguidora, 54.0f, 24.0f);
    huida->Update();
    EXPECT_EQ(receptor->DarTropas().size(), 2u);
    EXPECT_EQ(huida->GetEstado(), E_BASE_FINALIZADO);
    // A script keeps stepping its ended flight: finished it stays.
    huida->Update();
    EXPECT_EQ(huida->GetEstado(), E_BASE_FINALIZADO);
    EXPECT_FALSE(huida->GetFlag("Abortado"));
}

// The limit is inclusive: 10 has arrived and 10.01 has not. A zone number that matches no zone
// falls back to the same radius, so 6 arrives and 10.5 does not.
TEST_F(ObjetivosHuidaTest, WithoutAZoneATroopUpTo10AwayHasArrived) {
    CObjetivoPrueba* receptor = Conquista(Pueblo(50.0f, 20.0f), true);
    const struct {
        float distancia;
        int32_t zona;  // -2: a number no zone has
        bool llega;
    } casos[] = {{10.0f, -1, true}, {10.01f, -1, false}, {6.0f, -2, true}, {10.5f, -2, false}};
    for (const auto& caso : casos) {
        // The troop shares the destination's z, so the difference in x is the whole distance.
        CTropa* tropa = NuevaTropa(roma, 30.0f + caso.distancia, 50.0f);
        // The marker -2 of the table becomes zone 77 here, which was not created; the other cases
        // pass -1.
        CObjetivoHuidaYRefuerzo* huida =
            HuidaYRefuerzo(receptor, Destino(30.0f, 50.0f, caso.zona == -2 ? 77 : -1), {tropa});
        huida->Update();
        // An empty troop list means the single troop was handed over, which must also finish the
        // flight. Otherwise it keeps running.
        EXPECT_EQ(huida->DarTropas().empty(), caso.llega) << caso.distancia;
        EXPECT_EQ(huida->GetEstado(), caso.llega ? E_BASE_FINALIZADO : E_BASE_RUN)
            << caso.distancia;
        // The flight is taken out before the next case, while the receiver is shared by all four.
        estrategia->QuitarObjetivo(huida);
    }
}

TEST_F(ObjetivosHuidaTest, TheReceiverIsAskedForWhileItExistsAndItsLossAbortsTheFlight) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    CObjetivoPrueba* pueblo = Conquista(Pueblo(50.0f, 20.0f), true);
    // A receiver that is not a conquest of a village, to show that the village flag depends on
    // what is being reinforced.
    CObjetivoPrueba* refuerzo = Objetivo(estrategia, OBJETIVO_REFUERZO);
    const struct {
        CObjetivo* receptor;
        bool refuerzaPueblo;
    } casos[] = {{pueblo, true}, {refuerzo, false}};
    for (const auto& caso : casos) {
        // No troops are needed: the flag and the query are answered from the receiver alone.
        CObjetivoHuidaYRefuerzo* huida = HuidaYRefuerzo(caso.receptor, Destino(50.0f, 20.0f), {});
        EXPECT_EQ(huida->GetFlag("RefuerzaPueblo"), caso.refuerzaPueblo);
        EXPECT_EQ(huida->GetParamObjetivo("ObjetivoAReforzar"), caso.receptor);
        // An unknown parameter name gives null, even while the receiver exists.
        EXPECT_EQ(huida->GetParamObjetivo("Otro"), nullptr);
        estrategia->QuitarObjetivo(huida);
    }
    CObjetivoHuidaLista* lista = HuidaLista(CrearVector2D(50.0f, 20.0f), {});
    // The plain flight has no receiver, so the flag is false although it flees to the same place.
    EXPECT_FALSE(lista->GetFlag("RefuerzaPueblo"));

    CObjetivoHuidaYRefuerzo* huida = HuidaYRefuerzo(pueblo, Destino(50.0f, 20.0f), {tropa});
    // Queries see the loss at once, before any step: the receiver is looked up at each question.
    // The state changes later, in the next update.
    estrategia->QuitarObjetivo(pueblo);
    EXPECT_EQ(huida->GetParamObjetivo("ObjetivoAReforzar"), nullptr);
    EXPECT_FALSE(huida->GetFlag("RefuerzaPueblo"));
    huida->Update();
    EXPECT_EQ(huida->GetEstado(), E_BASE_ABORTADO);
    // Aborting does not release the troop or pass it on; it is still listed in the flight.
    EXPECT_EQ(huida->DarTropas(), (std::vector<int32_t>{tropa->DarHandle()}));

    // No receiver to name: the flight is not made.
    for (int32_t id : {-1, 9999}) {
        CObjetivoHuidaYRefuerzo sinReceptor;
        // Both an invalid id and one that belongs to no objective make Init answer 1, and the
        // flight stays inactive.
        EXPECT_EQ(sinReceptor.Init(&Cerebro(), id, Destino(1.0f, 1.0f)), 1) << id;
        EXPECT_FALSE(sinReceptor.EstaActivo()) << id;
    }
}

TEST_F(ObjetivosHuidaTest, ThePlainFlightsParametersChangeOnlyWhatTheyName) {
    CTropa* lider = NuevaTropa(roma, 20.0f, 50.0f);
    CTropa* otra = NuevaTropa(roma, 24.0f, 50.0f);
    // The parameters refer to troops and villages by name, so each has to be registered before a
    // call can find it.
    mundo.RegistrarNombreEnte(lider, "Jefe");
    mundo.RegistrarNombreEnte(otra, "Otra");
    CPueblo* pueblo = Pueblo(40.0f, 30.0f);
    mundo.RegistrarNombreEnte(pueblo, "Alesia");
    CPuebloRetirada* torre = Pueblo(70.0f, 30.0f);
    // The tower is the same kind of object as the village but with another structure type, so the
    // refusal has to come from that type and not from a failed lookup.
    torre->PonerTipoEstructura(TORRE_DEFENSA);
    mundo.RegistrarNombreEnte(torre, "Torre");
    CObjetivoHuidaLista* huida = HuidaLista(CrearVector2D(10.0f, 10.0f), {lider, otra});
    // Each case gives the state expected after its call. All of them act on one flight, so changes
    // carry over from one case to the next.
    struct TCaso {
        std::vector<CValorScript> valores;
        float x;         // the point afterwards
        CTropa* centurion;
    };
    // Lets a row mix texts and numbers: the list elements convert to script arguments, which are
    // then turned into script values.
    const auto V = [](std::initializer_list<prueba::TArgumentoScript> a) {
        return prueba::ValoresScript(a);
    };
    // The order matters. The eight calls that must change nothing come first, while the point is
    // still 10 and the leader the original one. Then the leader changes, and the last row changes
    // the point and must keep the new leader.
    const std::vector<TCaso> casos = {
        {V({"PuebloHuida", "Jefe"}), 10.0f, lider},  // a troop is no village
        {V({"PuebloHuida", "Torre"}), 10.0f, lider},
        {V({"PuebloHuida", "Nada"}), 10.0f, lider},
        {V({"PuebloHuida"}), 10.0f, lider},
        {V({"VIP", ""}), 10.0f, lider},
        {V({"VIP", "Alesia"}), 10.0f, lider},  // a village is no troop
        {V({"Otro", "Otra"}), 10.0f, lider},
        {V({3.0f, "Otra"}), 10.0f, lider},
        {V({"VIP", "Otra"}), 10.0f, otra},
        {V({"PuebloHuida", "Alesia"}), Salida(pueblo).x, otra},
    };
    for (const TCaso& caso : casos) {
        // A known text in the buffer shows that nothing is written to it, not even an empty
        // string.
        char mensaje[64] = "sin tocar";
        // Names that are missing, unknown or of the wrong kind are passed over without an error:
        // the answer is 0 for them too.
        EXPECT_EQ(huida->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                  sizeof mensaje),
                  0);
        EXPECT_STREQ(mensaje, "sin tocar");
        EXPECT_EQ(huida->DarPuntoHuida().x, caso.x);
        // The tactic keeps its own destination and leader, so a change has to reach both it and
        // the objective, or the troops would go on towards the old point.
        EXPECT_EQ(huida->DarTactica()->DarDestino().x, caso.x);
        EXPECT_EQ(huida->DarCenturion(), caso.centurion->DarHandle());
        EXPECT_EQ(huida->DarTactica()->DarLider(), caso.centurion->DarHandle());
    }
}

TEST_F(ObjetivosHuidaTest, AScriptNamesThePlainFlightsVillageAndLeader) {
    CTropa* jefe = NuevaTropa(roma, 20.0f, 50.0f);
    mundo.RegistrarNombreEnte(jefe, "Jefe");
    CPueblo* pueblo = Pueblo(40.0f, 30.0f);
    mundo.RegistrarNombreEnte(pueblo, "Alesia");
    // The order is fixed: the kind of objective, the village to flee to, then the leader.
    const std::vector<CValorScript> valores =
        prueba::ValoresScript({"HuidaLista", "Alesia", "Jefe"});
    char mensaje[128] = "";
    // The test owns the objective made and frees it on leaving.
    std::unique_ptr<CObjetivo> hecho(CrearObjetivoPorNombre(
        &mundo, estrategia, valores.data(), int(valores.size()), mensaje, sizeof mensaje));
    auto* huida = dynamic_cast<CObjetivoHuidaLista*>(hecho.get());
    // Null covers both nothing made and another type made; the message is printed to tell why.
    ASSERT_NE(huida, nullptr) << mensaje;
    EXPECT_EQ(huida->DarPuntoHuida().x, Salida(pueblo).x);
    EXPECT_EQ(huida->DarPuntoHuida().z, Salida(pueblo).z);
    EXPECT_EQ(huida->DarCenturion(), jefe->DarHandle());
    // The tactic is already there although this test has not called Preparar or Comenzar.
    ASSERT_NE(huida->DarTactica(), nullptr);
    EXPECT_EQ(huida->DarTactica()->DarLider(), jefe->DarHandle());
    EXPECT_EQ(huida->DarTactica()->DarDestino().x, Salida(pueblo).x);
    EXPECT_TRUE(huida->DarCreadoPorScript());
}

TEST_F(ObjetivosHuidaTest, OnlyAForcedMoveTakesATroopFromAFlight) {
    CTropa* a = NuevaTropa(roma, 20.0f, 50.0f);
    CTropa* b = NuevaTropa(roma, 24.0f, 50.0f);
    CObjetivoPrueba* receptor = Conquista(Pueblo(50.0f, 20.0f), true);
    CObjetivoPrueba* otro = Objetivo(estrategia);
    // One flight of each kind with one troop each, so the loop checks the same refusal in both.
    std::vector<CObjetivo*> huidas = {
        HuidaYRefuerzo(receptor, Destino(50.0f, 20.0f), {a}),
        HuidaLista(CrearVector2D(50.0f, 20.0f), {b}),
    };
    for (CTropa* tropa : {a, b}) {
        CObjetivo* huida = Gestor().DarObjetivoDeTropa(tropa->DarHandle());
        ASSERT_NE(huida, nullptr);
        EXPECT_FALSE(huida->PuedeCederTropa(tropa->DarHandle(), nullptr));
        // The last argument is false for an ordinary move. The manager leaves the troop where it
        // is and the flight goes on undisturbed.
        Gestor().AsignarTropa(tropa->DarHandle(), otro, false);
        EXPECT_TRUE(huida->TieneTropa(tropa->DarHandle()));
        EXPECT_EQ(huida->GetEstado(), E_BASE_RUN);
    }
    // The plain flight only ends when its last troop is taken away; a destroyed one leaves
    // silently.
    CTropa* c = NuevaTropa(roma, 28.0f, 50.0f);
    CTropa* d = NuevaTropa(roma, 32.0f, 50.0f);
    CObjetivoHuidaLista* lista = HuidaLista(CrearVector2D(50.0f, 20.0f), {c, d});
    // The destroyed troop drops out of the list by the next update, and with one troop left the
    // flight goes on.
    mundo.DestruirTropa(c);
    lista->Update();
    EXPECT_EQ(lista->DarTropas(), (std::vector<int32_t>{d->DarHandle()}));
    EXPECT_EQ(lista->GetEstado(), E_BASE_RUN);
    // A forced move does take the troop. It was the last one, so the flight aborts at once,
    // without waiting for an update.
    Gestor().AsignarTropa(d->DarHandle(), otro, true);
    EXPECT_EQ(lista->GetEstado(), E_BASE_ABORTADO);
}

TEST_F(ObjetivosHuidaTest, SaveLoadSaveKeepsTheLeaderTheTacticAndTheDestination) {
    CTropa* lider = NuevaTropa(roma, 20.0f, 50.0f);
    CTropa* seguidora = NuevaTropa(roma, 24.0f, 50.0f);
    CTropa* otra = NuevaTropa(roma, 20.0f, 40.0f);
    CObjetivoPrueba* receptor = Conquista(Pueblo(50.0f, 20.0f), true);
    const int32_t zona = ZonaRectangulo(48.0f, 18.0f, 56.0f, 26.0f);
    TPuntoRefuerzo destino = Destino(52.0f, 22.0f, zona);
    // Set to a value other than zero, so that the first byte of the saved destination can be told
    // from the padding after it.
    destino.cualquierDistancia = true;
    CObjetivoHuidaYRefuerzo* refuerzo = HuidaYRefuerzo(receptor, destino, {lider, seguidora});
    CObjetivoHuidaLista* lista = HuidaLista(CrearVector2D(30.0f, 80.0f), {otra});
    // A few steps first, so that the records hold flights under way and not just their starting
    // values.
    for (int paso = 0; paso < 5; paso++) {
        mundo.Actualizar();
        refuerzo->Update();
        lista->Update();
    }
    for (CObjetivo* huida : std::vector<CObjetivo*>{refuerzo, lista}) {
        const prueba::TBytesArchivo bytes = Guardar(huida);
        // Made by type alone, without Init, so everything compared below has to come out of the
        // record.
        std::unique_ptr<CObjetivo> leido(CrearObjetivoPorTipo(huida->GetTipo()));
        ASSERT_EQ(Cargar(leido.get(), bytes), 0) << huida->GetTipo();
        auto* cargada = dynamic_cast<CObjetivoHuida*>(leido.get());
        ASSERT_NE(cargada, nullptr);
        ASSERT_NE(cargada->DarTactica(), nullptr);
        EXPECT_EQ(cargada->DarCenturion(),
                  static_cast<CObjetivoHuida*>(huida)->DarCenturion());
        EXPECT_EQ(cargada->DarTactica()->DarLider(), cargada->DarCenturion());
        // Comparing bytes covers the fields that have no getter here: whatever was lost or altered
        // in loading would show in the second save.
        EXPECT_EQ(Guardar(cargada), bytes) << huida->GetTipo();
        // Cut inside the leader's tactic: nothing of it is kept.
        const prueba::TBytesArchivo cortado(bytes.begin(), bytes.end() - 30);
        // In the reinforcing flight 20 of the 30 bytes removed are the destination and the
        // receiver's id, so the cut goes 10 bytes further back, into the tactic.
        std::unique_ptr<CObjetivo> roto(CrearObjetivoPorTipo(huida->GetTipo()));
        EXPECT_NE(Cargar(roto.get(), cortado), 0);
        EXPECT_EQ(static_cast<CObjetivoHuida*>(roto.get())->DarTactica(), nullptr);
    }

    // The destination's 16 bytes (flag, three zero bytes, x, z, zone) and the receiver's id end
    // the record.
    const prueba::TBytesArchivo bytes = Guardar(refuerzo);
    // The 16 bytes of the destination and the 4 of the id make 20, so the flag is the first byte
    // of that tail.
    const size_t desde = bytes.size() - 20;
    EXPECT_EQ(bytes[desde], 1);
    for (size_t i = 1; i < 4; i++) {
        // The padding has to be written as zeros. Leftover memory in it would make two saves of
        // the same flight differ.
        EXPECT_EQ(bytes[desde + i], 0) << i;
    }
    std::unique_ptr<CObjetivo> leido(CrearObjetivoPorTipo(OBJETIVO_HUIDA_Y_REFUERZO));
    ASSERT_EQ(Cargar(leido.get(), bytes), 0);
    const auto* cargado = static_cast<const CObjetivoHuidaYRefuerzo*>(leido.get());
    EXPECT_TRUE(cargado->DarDestino().cualquierDistancia);
    EXPECT_EQ(cargado->DarDestino().x, 52.0f);
    EXPECT_EQ(cargado->DarDestino().zona, zona);
    // The receiver is saved as an id and can be read back without looking up the objective itself.
    EXPECT_EQ(cargado->DarIdObjetivoReforzado(), receptor->DarId());
}

}  // namespace
