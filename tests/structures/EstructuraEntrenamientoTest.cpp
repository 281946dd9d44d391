// The training structure: training time per soldier, the queue of seven and its order, costs
// and refunds, the inhabitants' cap and regeneration, refusals, rally points and the save.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/TablaTextos.h"
#include "defs/DefUnidad.h"
#include "movement/presentation/PendonReunion.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "tests/structures/EstructuraConDuenyoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/structures/GuardadoEstructuraPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "tests/world/TablaLlenaPrueba.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IVigilanciaOrdenes.h"

namespace {

using prueba::EstructurasPrueba;

// A training structure that keeps the owner it is given and trains on every tick, as a kind
// does.
class CCuartelPrueba : public TEstructuraConDuenyo<CEstructuraEntrenamiento> {
public:
    // Pasos calls this once per step, so one call stands for one tick in the counts below.
    // Training runs before regeneration within the same tick, so the tick that finishes a soldier
    // is still a training tick.
    void Actualizar() override {
        ActualizarEntrenamiento();
        RegenerarHabitantes();
        CEstructuraEntrenamiento::Actualizar();
    }
};

// The interface's training notices as they came.
class CInterfazEntrenamiento : public CInterfazPrueba {
public:
    // Stored as the type's name, an "x" and the number, so a refusal of four legionaries reads
    // "LEGIONARIOx4" and one string comparison checks both.
    void AvisarEntrenamientoBloqueado(const CEstructura*, const TDefUnidad* tipo,
                                      int32_t numero) override {
        bloqueos.push_back(std::string(tipo->tipo) + "x" + std::to_string(numero));
    }
    void OlvidarPosicionCola(int32_t posicion) override { posiciones.push_back(posicion); }
    void VaciarGrupoSeleccion(int32_t grupo, uint32_t) override { vaciados.push_back(grupo); }
    void AsignarNumeroGrupo(int32_t grupo, int32_t idTropa) override {
        grupos.push_back({grupo, idTropa});
    }
    void NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char*) override {
        // One pair per watched entity rather than per call, so a notice that names several
        // entities shows up as several records.
        for (int32_t i = 0; i < numero; i++) {
            vigilancias.push_back({codigo, entes[i].id});
        }
    }

    std::vector<std::string> bloqueos;
    std::vector<int32_t> posiciones;
    std::vector<int32_t> vaciados;
    std::vector<std::pair<int32_t, int32_t>> grupos;
    std::vector<std::pair<int32_t, int32_t>> vigilancias;
};

using CModoEntrenamiento = CModoJuegoCon<CInterfazEntrenamiento>;

// Stands in for whoever asked for a troop. Each answer is kept as {request, troop, structure}, and
// a troop of -1 means that the request ended without one.
class CAvisoPrueba : public IAvisoEntrenamiento {
public:
    void OnTropaEntrenada(int32_t idPeticion, int32_t idTropa, int32_t idEstructura) override {
        avisos.push_back({idPeticion, idTropa, idEstructura});
    }
    std::vector<std::vector<int32_t>> avisos;
};

class EstructuraEntrenamientoTest : public EstructurasPrueba {
protected:
    // The base fixture goes first because the definitions and the world used below come from it.
    // The barracks gets 1000 hit points, a round figure for the damage tests, and the legionary
    // trains four soldiers a request.
    void SetUp() override {
        EstructurasPrueba::SetUp();
        Definicion("CUARTEL", 1000);
        legionario = Tipo("LEGIONARIO", 4);
        roma = mundo.DarCivilizaciones()[0];
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }
    // The base tear-down runs while the game mode is still attached, and the pointer is cleared
    // after it. The mode is a member of this fixture and is destroyed before the inherited world,
    // which must not keep pointing at it.
    void TearDown() override {
        EstructurasPrueba::TearDown();
        mundo.PonerModoJuego(nullptr);
    }

    // A unit type of the test formations that trains that many soldiers a request, 2 seconds
    // (30 ticks) each, one inhabitant a soldier.
    TDefUnidad* Tipo(const char* nombre, int32_t incremento, float coste = 2.0f) {
        // The type is registered under its name, which is how EncolarEntrenamiento finds it later.
        // The tests then change the returned definition in place, so a new cost or flag reaches
        // the entries that use it.
        TDefUnidad* tipo =
            CDefinicionesTropaPrueba::Unidad(nombre, "INFANTERIA_LIGERA", -1, "CUADRO");
        tipo->incrementoEntrenamiento = incremento;
        // The figure is in seconds at 15 ticks each: 2.0 gives 30 ticks, and 2.07 gives 31.05,
        // which counts as 31.
        tipo->costeEntrenamiento = coste;
        return tipo;
    }
    // A structure of Rome's at (10, 10) with its exit point at (14, 10), on the map's list.
    CCuartelPrueba* Cuartel(int32_t habitantes = 100, int32_t maximo = 100,
                            int32_t regeneracion = 1) {
        auto* cuartel = new CCuartelPrueba;
        // EXPECT is used here instead of ASSERT because a gtest ASSERT returns from the function
        // without a value, which does not compile in a helper that returns a pointer.
        EXPECT_EQ(cuartel->Init(CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, "CUARTEL", "cuartel",
                                &mundo, habitantes, maximo, regeneracion),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(cuartel), 0);
        cuartel->PonerCivilizacion(roma);
        // The exit point is given as an offset from the structure, not as a map position: 10 + 4
        // puts it at x = 14. The rally point tests rely on this.
        const TVector3 salida = CrearVector3(4.0f, 0.0f, 0.0f);
        cuartel->PonerPuntoSalida(&salida);
        return cuartel;
    }
    // Steps just this structure. Other barracks made in the same test stand still meanwhile, so
    // each can be timed on its own.
    static void Pasos(CEstructura* estructura, int n) {
        for (int i = 0; i < n; i++) {
            estructura->Actualizar();
        }
    }
    // The queue's entries as type initial and wanted count ("L4 E1").
    static std::string Cola(const CEstructuraEntrenamiento* cuartel) {
        std::string texto;
        for (auto* nodo = cuartel->DarCola().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // Just the first letter of the type is kept, so the types that one test queues need
            // different initials, as LEGIONARIO, UNO, EXPLORADOR and CARO have. The number is the
            // count wanted, which does not go down as soldiers finish.
            texto += (texto.empty() ? "" : " ") + std::string(1, nodo->elemento->tipo->tipo[0]) +
                     std::to_string(nodo->elemento->deseados);
        }
        return texto;
    }

    // Built with the fixture, so it exists before SetUp makes the first unit type.
    CDefinicionesTropaPrueba formaciones;
    CModoEntrenamiento modo;
    TDefUnidad* legionario = nullptr;
    CCivilizacion* roma = nullptr;
};

// --- training time ---

TEST_F(EstructuraEntrenamientoTest, ASoldierTakesItsTrainingTimeAndFinishesOnlyPastIt) {
    // The time is tested at its exact edge: a soldier must still be in training when the elapsed
    // ticks equal it, and finish on the next tick.
    struct Caso {
        const char* nombre;
        float coste;
        bool gladiador;
        int32_t ticks;
    } casos[] = {
        {"no training time gives the default", 0.0f, false, 240},
        {"2 seconds", 2.0f, false, 30},
        {"31 ticks halved by a gladiator inside", 2.07f, true, 15},
    };
    Tipo("GLADIADOR", 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        legionario->costeEntrenamiento = c.coste;
        // With one soldier a request the entry leaves the queue as soon as that soldier finishes,
        // so the queue's length shows the moment of finishing.
        legionario->incrementoEntrenamiento = 1;
        // A new barracks for each case, so no elapsed time or troop inside carries over from the
        // case before.
        CCuartelPrueba* cuartel = Cuartel();
        if (c.gladiador) {
            CTropa* gladiador =
                mundo.CrearTropa(roma, 0.0f, CrearVector3(20, 0, 20), 4, "GLADIADOR", "CUADRO",
                                 false);
            ASSERT_NE(gladiador, nullptr);
            // The handle goes straight onto the list of troops inside, without the gladiator
            // having to walk in. With it there, 31 ticks halve to 15, the half tick being dropped.
            ASSERT_NE(cuartel->DarTropasDentro().Anyadir(gladiador->DarHandle()), nullptr);
        }
        // Five idle ticks come first. If the time were measured from the structure's creation
        // instead of from the request, the soldier would finish five steps too early and the check
        // below would fail.
        Pasos(cuartel, 5);
        ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
        // Queued into an empty queue, the first soldier waits the whole time from now.
        Pasos(cuartel, c.ticks + 1);
        EXPECT_EQ(cuartel->DarCola().DarNumElementos(), 1) << "elapsed equals the time";
        Pasos(cuartel, 1);
        EXPECT_EQ(cuartel->DarCola().DarNumElementos(), 0) << "elapsed exceeds the time";
    }
}

TEST_F(EstructuraEntrenamientoTest, AFinishedRequestMakesItsTroopAndTellsItsRequester) {
    CCuartelPrueba* cuartel = Cuartel();
    // The owner has to be the local side for the notice checked at the end of the test to reach
    // the interface.
    roma->PonerLocal(true);
    CAvisoPrueba aviso;
    const int32_t peticion = cuartel->EncolarEntrenamiento("LEGIONARIO", &aviso);
    // The entry is addressed by its position, counted from kBasePosicionCola, and not by its
    // request id. Group 3 is then handed on to the finished troop.
    cuartel->PonerGrupoEntrada(kBasePosicionCola, 3, false);
    const int tropasAntes = roma->DarTropas().DarNumElementos();
    // Each soldier takes 31 ticks, the first one past its 30, and the next starts from the tick on
    // which the last one finished. Four soldiers finish on ticks 31, 62, 93 and 124, and tick 124
    // is step 125, counting from 0.
    Pasos(cuartel, 4 * 31 + 1);
    ASSERT_EQ(cuartel->DarCola().DarNumElementos(), 0);
    ASSERT_EQ(roma->DarTropas().DarNumElementos(), tropasAntes + 1);
    // New troops join the end of their owner's list, so the tail is the one just made.
    CTropa* tropa = roma->DarTropas().DarCola()->elemento;
    EXPECT_EQ(tropa->DarDefUnidad(), legionario);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 4);
    EXPECT_EQ(tropa->DarEstructuraAsignada(), cuartel->DarHandle()) << "inside until formed up";
    EXPECT_EQ(roma->DarUnidadesEntrenadas(), 4);
    EXPECT_EQ(cuartel->DarHabitantes(), 96);
    ASSERT_EQ(aviso.avisos.size(), 1u);
    EXPECT_EQ(aviso.avisos[0], (std::vector<int32_t>{peticion, tropa->DarHandle(),
                                                     cuartel->DarHandle()}));
    // A finished request can no longer be found by its id, so a requester that keeps the id gets
    // null from here on.
    EXPECT_EQ(cuartel->DarEntradaPorPeticion(peticion), nullptr);
    const CInterfazEntrenamiento& interfaz = modo.interfaz;
    EXPECT_EQ(interfaz.vigilancias,
              (std::vector<std::pair<int32_t, int32_t>>{{VIGILAR_ENTRENAMIENTO,
                                                         tropa->DarHandle()}}));
    // The group's earlier members are cleared and the new troop takes the number, so group 3 ends
    // up holding this troop alone.
    EXPECT_EQ(interfaz.vaciados, std::vector<int32_t>{3});
    EXPECT_EQ(interfaz.grupos,
              (std::vector<std::pair<int32_t, int32_t>>{{3, tropa->DarHandle()}}));
    EXPECT_EQ(interfaz.posiciones, std::vector<int32_t>{kBasePosicionCola});
    // The local owner hears that training finished, at the structure.
    ASSERT_EQ(interfaz.avisos.size(), 1u);
    EXPECT_EQ(interfaz.avisos[0].tipo, 4);
    EXPECT_EQ(interfaz.avisos[0].idEnte, cuartel->DarHandle());
    EXPECT_EQ(interfaz.avisos[0].punto.x, 10.0f);
}

// Failure case of the test above: the training time passes in full, but making the troop fails at
// the end. The entry must still leave the queue, or it would block those behind it.
TEST_F(EstructuraEntrenamientoTest, ATroopTheWorldHasNoIdsForIsNotMadeAndTheRequesterHearsSo) {
    CCuartelPrueba* cuartel = Cuartel();
    CAvisoPrueba aviso;
    const int32_t peticion = cuartel->EncolarEntrenamiento("LEGIONARIO", &aviso);
    const int tropasAntes = roma->DarTropas().DarNumElementos();
    CTablaLlenaPrueba llena(&mundo.DarTablaEntes(), 4);  // a troop of four needs five
    // Counted after the table has been filled, so the fill is part of the number. Finding the same
    // number afterwards shows that a troop abandoned halfway gave back the ids it had taken.
    const int32_t vivos = mundo.DarTablaEntes().DarNumVivos();
    Pasos(cuartel, 4 * 31 + 1);
    EXPECT_EQ(cuartel->DarCola().DarNumElementos(), 0);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropasAntes);
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), vivos);
    EXPECT_EQ(roma->DarUnidadesEntrenadas(), 0);
    ASSERT_EQ(aviso.avisos.size(), 1u);
    // The requester is answered even on failure, with -1 for the troop, so it is not left waiting.
    EXPECT_EQ(aviso.avisos[0], (std::vector<int32_t>{peticion, -1, cuartel->DarHandle()}));
    EXPECT_TRUE(modo.interfaz.vigilancias.empty());
}

// --- the queue ---

TEST_F(EstructuraEntrenamientoTest, TheQueueHoldsSevenAndCancelledEntriesCountUntilThePurge) {
    CCuartelPrueba* cuartel = Cuartel();
    for (int i = 0; i < kMaxEntradasCola; i++) {
        // Request ids are handed out from 0 upwards, so the seven entries get 0 to 6.
        EXPECT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), i);
    }
    EXPECT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), -1);
    EXPECT_EQ(cuartel->EncolarEntrenamiento("DESCONOCIDO", nullptr), -1);
    // Base + 6 is the seventh and last position. Desencolar just marks the entry as cancelled; it
    // keeps its place until a tick removes it.
    cuartel->Desencolar(kBasePosicionCola + 6);
    EXPECT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), -1) << "until the purge";
    // One tick purges the cancelled entry and tells the interface to forget its position, which
    // frees a place.
    Pasos(cuartel, 1);
    EXPECT_EQ(modo.interfaz.posiciones, std::vector<int32_t>{kBasePosicionCola + 6});
    // The new id is 7: the refused calls used up no id, and the cancelled entry's 6 is not given
    // out again.
    EXPECT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), kMaxEntradasCola);
}

TEST_F(EstructuraEntrenamientoTest, AnExplorerGoesBeforeTheFirstEntryOfSeveralSoldiers) {
    TDefUnidad* explorador = Tipo("EXPLORADOR", 1);
    // The flag makes a type an explorer for the queue; the name alone does nothing.
    explorador->flags |= FLAG_EXPLORADOR;
    Tipo("UNO", 1);
    struct Caso {
        const char* nombre;
        std::vector<const char*> antes;
        // Steps run between queueing the earlier entries and asking for the explorer. The 32 of
        // the second case are just enough for the first legionary to finish, which is what makes
        // an entry count as started.
        int pasos;
        const char* cola;
    } casos[] = {
        {"before the first entry of several", {"UNO", "LEGIONARIO", "UNO"}, 0, "U1 E1 L4 U1"},
        {"just after it once it started", {"LEGIONARIO", "UNO"}, 32, "L4 E1 U1"},
        {"behind one-soldier entries only", {"UNO", "UNO"}, 0, "U1 U1 E1"},
        {"into an empty queue", {}, 0, "E1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CCuartelPrueba* cuartel = Cuartel();
        for (const char* tipo : c.antes) {
            ASSERT_GE(cuartel->EncolarEntrenamiento(tipo, nullptr), 0);
        }
        Pasos(cuartel, c.pasos);
        ASSERT_GE(cuartel->EncolarEntrenamiento("EXPLORADOR", nullptr), 0);
        // In the first case the explorer passes L4 and the U1 behind it but not the U1 in front,
        // since an entry of one soldier is not worth overtaking. In the second, L4 has begun, so
        // the explorer goes right behind it.
        EXPECT_EQ(Cola(cuartel), c.cola);
    }
}

TEST_F(EstructuraEntrenamientoTest, PositionsAndIdsOutsideTheQueueAreIgnored) {
    CCuartelPrueba* cuartel = Cuartel();
    Tipo("UNO", 1);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("UNO", nullptr), 1);
    // A refill adds soldiers to an existing troop instead of making a new one. It takes a queue
    // position like a request but has no request id.
    ASSERT_TRUE(cuartel->EncolarRefuerzo(legionario, 2, 0));
    // With three entries the valid positions are base to base + 2. The first two values here lie
    // just outside on either side.
    for (int32_t posicion : {kBasePosicionCola - 1, kBasePosicionCola + 3, 0, -1}) {
        cuartel->Desencolar(posicion);
        cuartel->AdelantarEntrada(posicion);
        cuartel->PonerGrupoEntrada(posicion, 4, true);
        EXPECT_EQ(cuartel->DarEntrada(posicion), nullptr);
    }
    // -1 is what a refused request returns and 7 was never handed out, so a caller that passes on
    // either must change nothing.
    for (int32_t id : {-1, 7}) {
        cuartel->CancelarPorPeticion(id);
        EXPECT_EQ(cuartel->DarEntradaPorPeticion(id), nullptr);
    }
    // The refill was queued with the number 0 as well, yet looking up request 0 finds the
    // legionaries: refills are left out of the search by request.
    EXPECT_EQ(cuartel->DarEntradaPorPeticion(0), cuartel->DarEntrada(kBasePosicionCola));
    EXPECT_EQ(Cola(cuartel), "L4 U1 L2");
    for (auto* nodo = cuartel->DarCola().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_FALSE(nodo->elemento->cancelada);
        EXPECT_EQ(nodo->elemento->grupo, -1);
    }
    // Moves the third entry to the front; the other two keep their order behind it.
    cuartel->AdelantarEntrada(kBasePosicionCola + 2);
    EXPECT_EQ(Cola(cuartel), "L2 L4 U1");
    EXPECT_FALSE(cuartel->DarEntrada(kBasePosicionCola)->tropaNueva);
}

// --- costs ---

TEST_F(EstructuraEntrenamientoTest, ACancelRefundsWhatTheFirstSoldierTook) {
    // The whole entry is charged when its first soldier finishes. Inhabitants count per soldier, 4
    // x 2 = 8, so 100 becomes 92. Honour is charged once for the troop, so 10 becomes 3.
    legionario->costeHabitantes = 2;
    legionario->puntosHonor = 7;
    struct Caso {
        const char* nombre;
        // The first soldier finishes on step 32. Thirty steps stop before the charge and 32 stop
        // right after it.
        int pasos;
        int32_t habitantesTrasPasos;
        int32_t habitantesTrasCancelar;
    } casos[] = {
        {"before the first soldier nothing was taken", 30, 100, 100},
        {"after it the whole entry comes back", 32, 92, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Honour belongs to the side and not to the barracks, so it has to be set again for each
        // case.
        roma->PonerPuntosHonor(10);
        CCuartelPrueba* cuartel = Cuartel();
        const int32_t peticion = cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr);
        Pasos(cuartel, c.pasos);
        EXPECT_EQ(cuartel->DarHabitantes(), c.habitantesTrasPasos);
        EXPECT_EQ(roma->DarPuntosHonor(), c.habitantesTrasPasos == 100 ? 10 : 3);
        // Two cancels without a tick between them: the entry is still in the queue, marked, when
        // CancelarTodo reaches it. A second refund would bring honour to 17 instead of 10.
        cuartel->CancelarPorPeticion(peticion);
        cuartel->CancelarTodo();
        EXPECT_EQ(cuartel->DarHabitantes(), c.habitantesTrasCancelar) << "refunded once";
        EXPECT_EQ(roma->DarPuntosHonor(), 10);
    }
}

TEST_F(EstructuraEntrenamientoTest, DamageCapsTheInhabitantsAndHealingGivesNoneBack) {
    // The share of hit points left limits the inhabitants: 500 of 1000 leaves half, so 100 falls
    // to 50. Healing raises the limit again but brings no one back; that is regeneration's work.
    CCuartelPrueba* cuartel = Cuartel(100, 100);
    (void)cuartel->RecibirDanyo(500, 0, {});
    EXPECT_EQ(cuartel->DarHabitantes(), 50);
    cuartel->Curar(500);
    EXPECT_EQ(cuartel->DarVida(), 1000);
    EXPECT_EQ(cuartel->DarHabitantes(), 50);
}

TEST_F(EstructuraEntrenamientoTest, ADefinitionWithoutHitPointsCapsNothing) {
    Definicion("SIN_VIDA", 0);
    // This one lives on the stack and is never put on the map's list, so nothing else may own or
    // delete it. It also has no civilization.
    CCuartelPrueba cuartel;
    ASSERT_EQ(cuartel.Init(CrearVector3(10, 0, 10), 0.0f, "SIN_VIDA", "", &mundo, 80, 100, 1), 0);
    // With 0 hit points in the definition there is no share to work out, and dividing by it has to
    // be avoided. The inhabitants must stay at 80 while the damage still counts, 40 - 10 = 30.
    cuartel.PonerVida(40);
    (void)cuartel.RecibirDanyo(10, 0, {});
    EXPECT_EQ(cuartel.DarVida(), 30);
    EXPECT_EQ(cuartel.DarHabitantes(), 80);
}

TEST_F(EstructuraEntrenamientoTest, InhabitantsComeBackOnlyWhileNothingTrains) {
    legionario->incrementoEntrenamiento = 1;
    // Starts below its maximum of 100 so that there is room to grow. A regeneration of 2 goes with
    // a wait of 30 ticks here.
    CCuartelPrueba* cuartel = Cuartel(90, 100, 2);
    // One inhabitant after more than 30 ticks of waiting.
    Pasos(cuartel, 31);
    EXPECT_EQ(cuartel->DarHabitantes(), 90);
    Pasos(cuartel, 1);
    EXPECT_EQ(cuartel->DarHabitantes(), 91);
    // Training from tick 32 until its soldier finishes at tick 63, taking one inhabitant; the
    // wait starts over from the last tick that trained, 62.
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    Pasos(cuartel, 32);
    EXPECT_EQ(cuartel->DarHabitantes(), 90);
    EXPECT_EQ(cuartel->DarCola().DarNumElementos(), 0);
    // These steps are ticks 64 to 92. On tick 92 the wait is 92 - 62 = 30, which is not yet more
    // than 30; tick 93 makes it 31.
    Pasos(cuartel, 29);
    EXPECT_EQ(cuartel->DarHabitantes(), 90);
    Pasos(cuartel, 1);
    EXPECT_EQ(cuartel->DarHabitantes(), 91);
}

// --- refusals ---

TEST_F(EstructuraEntrenamientoTest, AnOwnerShortOfHonourIsToldOnceAndTheDisplayShowsWhy) {
    // The price is more than the owner has, so the entry can never start and stays at the head of
    // the queue.
    legionario->puntosHonor = 5;
    CCuartelPrueba* cuartel = Cuartel();
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    // The soldier's time is over by step 32, so the last steps run into the refusal again and
    // again. One notice in the list shows that the interface is not told on each of them.
    Pasos(cuartel, 40);
    EXPECT_EQ(cuartel->DarCola().DarNumElementos(), 1);
    EXPECT_EQ(modo.interfaz.bloqueos, std::vector<std::string>{"LEGIONARIOx4"});
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(4, legionario), RECHAZO_HONOR);
    char16_t texto[64] = {};
    CEstructuraEntrenamiento::DarTextoRechazo(RECHAZO_HONOR, texto, 64);
    EXPECT_EQ(std::u16string(texto),
              std::u16string(DarTexto("LTEXT_MSG_INSUFFICIENT_HONOR_POINTS")));
    // Starts at a value that is no refusal code, so a call that left it unwritten would show.
    int32_t codigo = -9;
    EXPECT_FALSE(cuartel->DarEstadoEntrada(*cuartel->DarEntrada(kBasePosicionCola), &codigo));
    EXPECT_EQ(codigo, RECHAZO_HONOR);

    // With honour enough, an explorer limit reached refuses for another reason.
    TDefUnidad* explorador = Tipo("EXPLORADOR", 1);
    explorador->flags |= FLAG_EXPLORADOR;
    // The explorers are registered on the owner by id alone; no such troops need to exist for them
    // to count.
    for (int32_t id = 100; id < 105; id++) {
        ASSERT_TRUE(roma->AnyadirExplorador(id));
    }
    // A second barracks, because the first one's queue is still held by the legionaries the owner
    // cannot pay for.
    CCuartelPrueba* otro = Cuartel();
    ASSERT_EQ(otro->EncolarEntrenamiento("EXPLORADOR", nullptr), 0);
    EXPECT_FALSE(otro->DarEstadoEntrada(*otro->DarEntrada(kBasePosicionCola), &codigo));
    EXPECT_EQ(codigo, RECHAZO_OTRO);
}

// Each step adds a reason and leaves the earlier ones in place, so the code returned shows which
// reason is checked first: honour before PCT, and PCT before PCU.
TEST_F(EstructuraEntrenamientoTest, RefusalCodesComeInTheirOrder) {
    CCuartelPrueba* cuartel = Cuartel(3);
    // Three inhabitants are too few for four soldiers and exactly enough for three, so the limit
    // itself is allowed.
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(4, legionario), RECHAZO_POBLACION);
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(3, legionario), ENTRENAMIENTO_POSIBLE);
    legionario->pcu = 1000;
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(3, legionario), RECHAZO_PCU);
    legionario->pct = 1000;
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(3, legionario), RECHAZO_PCT);
    legionario->puntosHonor = 1;
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(3, legionario), RECHAZO_HONOR);
    // Honour, PCT and PCU are all still out of reach here, but they are limits of the owner.
    // Without a civilization none of them applies.
    cuartel->PonerCivilizacion(nullptr);
    EXPECT_EQ(cuartel->ComprobarEntrenamiento(3, legionario), ENTRENAMIENTO_POSIBLE);
}

TEST_F(EstructuraEntrenamientoTest, ABlockedOneSoldierEntryLetsAStartableOnePass) {
    TDefUnidad* caro = Tipo("CARO", 1);
    // 500 inhabitants against the barracks' 100, so this entry cannot start however long it waits.
    caro->costeHabitantes = 500;
    CCuartelPrueba* cuartel = Cuartel();
    ASSERT_EQ(cuartel->EncolarEntrenamiento("CARO", nullptr), 0);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 1);
    Pasos(cuartel, 1);
    // One tick is enough for the swap. The blocked entry is not dropped; it waits behind the
    // legionaries.
    EXPECT_EQ(Cola(cuartel), "L4 C1");
}

// --- rally points ---

// The barracks of the local side in a visual world that records what it is given; the world
// lets that visual world go when the test ends, even when an assertion ended it early.
class EstandarteEntrenamientoTest : public EstructuraEntrenamientoTest {
protected:
    void SetUp() override {
        EstructuraEntrenamientoTest::SetUp();
        // The visual world has to be attached before the barracks is made, so that the barracks'
        // banner has somewhere to register. WithoutAVisualWorldThereIsNoBanner covers the other
        // case.
        mundo.PonerEscenarioVisual(&escenario);
        cuartel = Cuartel();
        pendon = cuartel->DarEstandarte();
        ASSERT_NE(pendon, nullptr);
        roma->PonerLocal(true);
    }
    void TearDown() override {
        // Detached before the base tear-down, because the recording visual world is a member of
        // this fixture and goes away before the world does.
        mundo.PonerEscenarioVisual(nullptr);
        EstructuraEntrenamientoTest::TearDown();
    }

    prueba::CEscenarioRegistro escenario;
    CCuartelPrueba* cuartel = nullptr;
    const CPendonReunion* pendon = nullptr;
};

TEST_F(EstandarteEntrenamientoTest, ARallyPointOnARefusedCellIsIgnored) {
    // Cell (20, 20) holds the point (20.5, 20.5). The slope flag is set in the second of its two
    // words alone, and that is enough to refuse it.
    mundo.DarMapa().PonerCasilla(20, 20, TCasillaLogica{{prueba::kPalabraSuelo,
                                                         prueba::kPalabraSuelo | FLAG_PENDIENTE3}});
    cuartel->PonerPuntoReunion(CrearVector2D(20.5f, 20.5f), roma);
    // The refused point changed nothing: the rally point is still on the exit, and a rally point
    // on the exit shows no banner.
    EXPECT_EQ(cuartel->DarPuntoReunion(roma).x, 14.0f);
    EXPECT_EQ(pendon->DarPendon(), nullptr);
    cuartel->PonerPuntoReunion(CrearVector2D(22.5f, 20.5f), roma);
    EXPECT_EQ(cuartel->DarPuntoReunion(roma).x, 22.5f);
    ASSERT_NE(pendon->DarPendon(), nullptr);
    EXPECT_EQ(pendon->DarPendon()->posicion.x, 22.5f);
    EXPECT_EQ(pendon->DarPendon()->idMuralla, -1);
    EXPECT_EQ(escenario.objetos.size(), 2u) << "the banner's model and the move marker's";
    EXPECT_EQ(mundo.DarMarcadores().DarNumElementos(), 1);
    // A rally point left on the exit point follows the exit point; another one stays.
    const TVector3 salida = CrearVector3(0.0f, 0.0f, 4.0f);
    // The exit moves to (10, 14). The rally point was set elsewhere by hand, so it must not be
    // dragged along.
    cuartel->PonerPuntoSalida(&salida);
    EXPECT_EQ(cuartel->DarPuntoReunion(roma).x, 22.5f);
    // This resets the rally points of the sides, but not what is on screen. MostrarEstandarte then
    // reads the local side's point, finds it on the exit and takes the banner away.
    cuartel->ReiniciarPuntosReunion();
    cuartel->MostrarEstandarte(roma->DarJugador());
    EXPECT_EQ(pendon->DarPendon(), nullptr);
    EXPECT_EQ(escenario.objetos.size(), 1u) << "the banner's model left the visual world";
    const TVector3 otra = CrearVector3(4.0f, 0.0f, 0.0f);
    cuartel->PonerPuntoSalida(&otra);
    EXPECT_EQ(cuartel->DarPuntoReunion(roma).x, 14.0f);
    // Each side has its own rally point. The second side never set one, so it followed the exit
    // through both moves; had it missed the last one, z would still be 14.
    EXPECT_EQ(cuartel->DarPuntoReunion(mundo.DarCivilizaciones()[1]).z, 10.0f);
}

TEST_F(EstandarteEntrenamientoTest, RefreshingASidesVillageBannersShowsEachTrainingOnesRallyPoint) {
    // Leaves the banner deliberately out of step with the rally point, so that whether it
    // disappears tells if the refresh reached this structure.
    cuartel->PonerPuntoReunion(CrearVector2D(22.5f, 20.5f), roma);
    cuartel->ReiniciarPuntosReunion();
    ASSERT_NE(pendon->DarPendon(), nullptr) << "the record is back on the exit, the banner not yet";
    ASSERT_TRUE(roma->AnyadirPueblo(0x1FFF)) << "an id that names nothing is passed over";
    ASSERT_TRUE(roma->AnyadirPueblo(cuartel->DarHandle()));
    // Clearing the training state takes the barracks out of the refresh. It is put back below, and
    // the same call then removes the banner.
    cuartel->PonerEstado(cuartel->DarEstado() & ~kEstadoEstructuraEntrena);
    roma->RefrescarBanderasPueblos();
    EXPECT_NE(pendon->DarPendon(), nullptr) << "a structure that does not train is left alone";
    cuartel->PonerEstado(cuartel->DarEstado() | kEstadoEstructuraEntrena);
    roma->RefrescarBanderasPueblos();
    EXPECT_EQ(pendon->DarPendon(), nullptr);
}

TEST_F(EstructuraEntrenamientoTest, WithoutAVisualWorldThereIsNoBanner) {
    CCuartelPrueba* cuartel = Cuartel();
    roma->PonerLocal(true);
    cuartel->PonerPuntoReunion(CrearVector2D(22.5f, 20.5f), roma);
    ASSERT_NE(cuartel->DarEstandarte(), nullptr);
    // The banner object exists even without a visual world, so callers need not test it for null.
    // It just never registers or shows anything.
    EXPECT_FALSE(cuartel->DarEstandarte()->EstaRegistrado());
    EXPECT_EQ(cuartel->DarEstandarte()->DarPendon(), nullptr);
}

// --- save ---

class GuardadoEntrenamientoTest : public EstructuraEntrenamientoTest {
protected:
    void TearDown() override {
        std::remove(ruta.c_str());
        EstructuraEntrenamientoTest::TearDown();
    }
    // Writes the structure to the temporary file or reads it from there, depending on the flag; 0
    // means success.
    int Pasar(CEstructura* estructura, bool escribir) {
        return prueba::PasarEstructura(ruta, &mundo, estructura, escribir);
    }
    // Loads into a new structure of the training class and returns null when the load fails. The
    // copy belongs to the test and is not on the map's list, unlike what Cuartel returns.
    std::unique_ptr<CEstructura> CargarDe(const prueba::TBytesArchivo& bytes) {
        return prueba::CargarEstructura(ruta, &mundo, kCodigoClaseEntrenamiento, bytes);
    }

    std::string ruta = prueba::RutaTemporal("entrenamiento", "guardada.gam");
};

TEST_F(GuardadoEntrenamientoTest, SaveLoadSaveIsIdentical) {
    Tipo("UNO", 1);
    // Inhabitants, maximum and regeneration all differ from the helper's defaults, so a field that
    // the save dropped or swapped would show.
    CCuartelPrueba* cuartel = Cuartel(60, 90, 3);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("UNO", nullptr), 1);
    ASSERT_TRUE(cuartel->EncolarRefuerzo(legionario, 3, 77));
    cuartel->PonerGrupoEntrada(kBasePosicionCola + 1, 2, true);
    CLista<TDefUnidad*> tipos;
    ASSERT_NE(tipos.Anyadir(legionario), nullptr);
    cuartel->AnyadirTiposTropa(tipos);
    ASSERT_NE(cuartel->DarTropasDentro().Anyadir(41), nullptr);
    // Enough for one legionary to finish on step 32, so the save holds a started and charged
    // entry: 60 - 4 = 56 inhabitants.
    Pasos(cuartel, 35);
    // Cancelled with no tick afterwards, so the save also holds an entry that is marked but not
    // purged. That is why U1 is still in the loaded queue.
    cuartel->Desencolar(kBasePosicionCola + 1);
    ASSERT_EQ(Pasar(cuartel, true), 0);
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);

    std::unique_ptr<CEstructura> copia = CargarDe(primera);
    ASSERT_NE(copia, nullptr);
    ASSERT_EQ(Pasar(copia.get(), true), 0);
    // The second save has overwritten the file, so this compares the copy's bytes with those of
    // the original.
    EXPECT_EQ(prueba::Leer(ruta), primera);
    auto* cargada = static_cast<CEstructuraEntrenamiento*>(copia.get());
    EXPECT_EQ(Cola(cargada), "L4 U1 L3");
    EXPECT_EQ(cargada->DarHabitantes(), 56);
    EXPECT_EQ(cargada->DarEntradaPorPeticion(1), cargada->DarEntrada(kBasePosicionCola + 1));
    EXPECT_EQ(cargada->DarEntradaPorPeticion(77), nullptr) << "a refill is no request";
    // Requests 0 and 1 were handed out and the refill took no number, so the next one is 2.
    EXPECT_EQ(cargada->DarSiguientePeticion(), 2);
    EXPECT_NE(cargada->DarEstandarte(), nullptr);
    EXPECT_EQ(cargada->DarTiposTropa().DarNumElementos(), 1);
    EXPECT_EQ(cargada->DarTropasDentro().DarNumElementos(), 1);
}

TEST_F(GuardadoEntrenamientoTest, TheBannerStandsAgainAtTheLocalRallyPointAfterALoad) {
    prueba::CEscenarioRegistro escenario;
    mundo.PonerEscenarioVisual(&escenario);
    roma->PonerLocal(true);
    CCuartelPrueba* cuartel = Cuartel();
    cuartel->PonerPuntoReunion(CrearVector2D(22.5f, 20.5f), roma);
    ASSERT_EQ(Pasar(cuartel, true), 0);
    std::unique_ptr<CEstructura> copia = CargarDe(prueba::Leer(ruta));
    ASSERT_NE(copia, nullptr);
    const auto* cargada = static_cast<CEstructuraEntrenamiento*>(copia.get());
    ASSERT_NE(cargada->DarEstandarte()->DarPendon(), nullptr);
    EXPECT_EQ(cargada->DarEstandarte()->DarPendon()->posicion.x, 22.5f);
    EXPECT_EQ(cargada->DarEstandarte()->DarPendon()->posicion.z, 20.5f);
    // The copy goes while the visual world is still attached, so its banner can leave it. The
    // world then has to let go of that object, which is local to this test and gone before
    // TearDown.
    copia.reset();
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(GuardadoEntrenamientoTest, ARepeatedRequestIdInASaveKeepsTheFirstEntry) {
    CCuartelPrueba* cuartel = Cuartel();
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 1);
    ASSERT_EQ(Pasar(cuartel, true), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The last entry's id (4 bytes) is followed by its group, four flags and ticks, which close
    // the save.
    const size_t id = bytes.size() - (4 + 4 + 4 + 4);
    // Numbers are stored with the low byte first, so clearing this byte turns the second entry's
    // id from 1 into 0, the same as the first entry's.
    bytes[id] = 0;
    std::unique_ptr<CEstructura> copia = CargarDe(bytes);
    ASSERT_NE(copia, nullptr);
    auto* cargada = static_cast<CEstructuraEntrenamiento*>(copia.get());
    EXPECT_EQ(cargada->DarEntrada(kBasePosicionCola + 1)->id, 0);
    EXPECT_EQ(cargada->DarEntradaPorPeticion(0), cargada->DarEntrada(kBasePosicionCola));
    // The next id comes from the entries that were loaded, one above the highest, here 0 + 1. A
    // counter stored in the save would have given 2.
    EXPECT_EQ(cargada->DarSiguientePeticion(), 1);
}

TEST_F(GuardadoEntrenamientoTest, ADamagedSaveFailsWithoutACrash) {
    CCuartelPrueba* cuartel = Cuartel();
    ASSERT_EQ(cuartel->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    ASSERT_NE(cuartel->DarTropasDentro().Anyadir(41), nullptr);
    ASSERT_EQ(Pasar(cuartel, true), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The untouched bytes must load first; otherwise the failures below could have a cause other
    // than the damage.
    ASSERT_NE(CargarDe(bytes), nullptr);
    // The one entry closes the save: its type (presence, length, "LEGIONARIO" and terminator),
    // four values, four flags and its ticks; its count before it, and one troop inside before
    // that.
    const size_t cola = bytes.size() - (1 + 12 + 4 * 4 + 4 + 4) - 4;
    // Back over the one handle and over its count, 4 bytes each, which is 49 bytes before the end.
    // Adding a field to the save moves these offsets.
    const size_t dentro = cola - 4 - 4;
    struct Caso {
        const char* nombre;
        size_t desde;
        uint32_t cuenta;
    } casos[] = {
        {"a queue count beyond the bytes left", cola, 2},
        {"a negative queue count", cola, 0xFFFFFFFF},
        {"a count of troops inside beyond the bytes left", dentro, 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::TBytesArchivo danyados = bytes;
        for (int i = 0; i < 4; i++) {
            // Written low byte first, as the save stores it. 0xFFFFFFFF is read back as -1.
            danyados[c.desde + i] = static_cast<uint8_t>(c.cuenta >> (8 * i));
        }
        EXPECT_EQ(CargarDe(danyados), nullptr);
    }
    // One byte short: the last entry's tick count is cut, and a partly read entry must fail the
    // load too.
    EXPECT_EQ(CargarDe(prueba::TBytesArchivo(bytes.begin(), bytes.end() - 1)), nullptr);
}

}  // namespace
