// Entering structures and boarding machines: a structure the troop cannot enter, the way into a
// village and the wait at one that still lets the troop's side in, the boarding troop's move
// given again every 13th tick and its taking in, what the controller and the troop tell of a
// troop going into something, and the saves.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "combat/actions/AccionUnirMaquina.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefPueblo.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "structures/Guarnicion.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/combat/MundoCasaTorre.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "world/NombresInternos.h"

namespace {

TVector2D P(float x, float z) { return CrearVector2D(x, z); }

// The file is opened in binary mode so that no line-end translation changes the bytes on the way
// in. A path that cannot be opened gives an empty vector and no error, so two failed reads would
// compare equal. That is why the save test asserts a positive result from Pasar before each call.
std::vector<char> Leer(const std::string& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
}

class AccionEntrarTest : public MundoCasaTorre {};

// A village "GALO" at (20.5, 20.5) with a hundred inhabitants and its garrison; special troops
// "HONDERO" that villages refill, two inhabitants a soldier.
class AccionEntrarPuebloTest : public AccionEntrarTest {
protected:
    // The order matters: the structure definitions, the village type and the troop type are
    // registered first because Init and the later helpers look them up by name. An ASSERT that
    // fails inside a helper leaves only that helper, so SetUp itself would run on to its next
    // line.
    void SetUp() override {
        AccionEntrarTest::SetUp();
        Definicion("POBLADO", "PUEBLO");
        Definicion("FUERTE", "GUARNICION");
        auto* galo = CrearDefinicion<TDefPueblo>();
        CopiarTextoCortado(galo->tipo, sizeof galo->tipo, "GALO");
        ASSERT_NE(DarListaDefPueblos()->Anyadir(galo), nullptr);
        honderos = CDefinicionesTropaPrueba::Unidad("HONDERO", "INFANTERIA", -1, "CUADRO");
        honderos->flags |= FLAG_TROPA_ESPECIAL;
        honderos->costeHabitantes = 2;
        pueblo = new CPueblo;
        ASSERT_EQ(pueblo->Init(CrearVector3(20.5f, 0.0f, 20.5f), 0.0f, "POBLADO", "Aldea",
                               &mundo, 100, 100, 1, nullptr, "GALO"),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
    }

    // Registers a structure definition that Init can then find by name. The defaults go in before
    // the name, type and life, so that the values set here are the ones that stand.
    void Definicion(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 500;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // The village's garrison, of the civilization; every player knows it unless told otherwise.
    void Guarnicion(CCivilizacion* civilizacion, bool conocida = true) {
        // A second call puts another garrison on the same spot and links the village to it in
        // turn. The test of the waiting centurion uses this to change the side holding the village
        // from case to case.
        auto* guarnicion = new CGuarnicion;
        ASSERT_EQ(guarnicion->Init(CrearVector3(20.5f, 0.0f, 26.5f), 0.0f, "FUERTE", "Fuerte",
                                   &mundo, pueblo, civilizacion),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
        if (conocida) {
            guarnicion->HacerConocidaPorTodos();
        }
        // The village knows its garrison by handle and not by pointer. The link is made last,
        // after the map has accepted the garrison.
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
    }
    // A troop of one centurion.
    CTropa* Centurion(CCivilizacion* civilizacion) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(5.0f, 0.0f, 5.0f), 1,
                                         "CENTURIA", "CUADRO", false);
        // An ASSERT needs a function returning void, so this helper can only use EXPECT. When the
        // creation fails, the null pointer still goes back to the caller.
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    static bool Contiene(const CLista<int32_t>& lista, int32_t id) {
        return lista.Buscar(id) != nullptr;
    }

    TDefUnidad* honderos = nullptr;
    CPueblo* pueblo = nullptr;  // owned by the map
};

TEST_F(AccionEntrarTest, AStructureTheTroopCannotEnterEndsAtOnceMarkingItOutside) {
    CTropa* tropa = Tropa(roma, 10.0f);
    // The flag is the mark for a troop outside. It is taken off beforehand so that finding it set
    // at the end can only come from the action.
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_MOVER_OCUPADA);
    CAccionEntrarEstructura accion;
    ASSERT_EQ(accion.Iniciar(tropa, casa), 0);
    EXPECT_EQ(accion.DarTipo(), ACCION_ENTRAR_ESTRUCTURA);
    EXPECT_EQ(accion.DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE, 0) << "an attack does not drop it";
    EXPECT_EQ(accion.DarPaso(), PASO_ENTRAR_LLEGADA);
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA, 0u);
    // Iniciar answers 0 when it accepts and 1 when it refuses, and a null structure is refused
    // even on an action that has already run.
    EXPECT_EQ(accion.Iniciar(tropa, nullptr), 1);
}

TEST_F(AccionEntrarPuebloTest, AVillageWhoseGarrisonThePlayerDoesNotKnowEndsAtOnce) {
    // The garrison is of the troop's own side, so enmity cannot be the reason for the ending. The
    // false is what differs from the next test, where the same approach to a known garrison goes
    // on.
    Guarnicion(roma, false);
    CTropa* tropa = Tropa(roma, 10.0f);
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_MOVER_OCUPADA);
    CAccionEntrarEstructura accion;
    ASSERT_EQ(accion.Iniciar(tropa, pueblo), 0);
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA, 0u);
}

TEST_F(AccionEntrarPuebloTest, ATroopWalksInHidesOnItsPlacesAndIsRefilledByTheVillage) {
    Guarnicion(roma);
    CTropa* tropa = Tropa(roma, 10.0f, "HONDERO");
    // One soldier is left almost dead so that the last check can show the village healing it.
    Soldado(tropa)->PonerVida(1);
    // Here the mark is put on, the reverse of the tests above, because this troop must lose it
    // when it gets inside.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_MOVER_OCUPADA);
    CAccionEntrarEstructura accion;
    ASSERT_EQ(accion.Iniciar(tropa, pueblo), 0);
    EXPECT_FALSE(accion.Actualizar()) << "still on its way";
    EXPECT_EQ(accion.DarPaso(), PASO_ENTRAR_LLEGADA);

    // The test ticks the action alone, so nothing walks the troop; it is set down on the entry
    // point instead. From there each update moves one step on, from arrival to inside and then to
    // the places.
    tropa->Colocar(accion.DarPuntoEntrada(), true);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ENTRAR_DENTRO);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ENTRAR_PUESTOS);
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA, 0u) << "inside";

    EXPECT_FALSE(accion.Actualizar()) << "the soldiers walk to their places";
    // Being inside is not yet being registered. While the soldiers are still walking, neither the
    // side's list of villages nor the village's list of troops may show the entry.
    EXPECT_FALSE(Contiene(roma->DarPueblos(), pueblo->DarHandle()));
    EXPECT_FALSE(Contiene(pueblo->DarTropasDentro(), tropa->DarHandle()));
    // Each soldier is put on the place that its row and column give it in the formation. It is
    // also made visible, so that the hidden state checked below must have been set by the action.
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        const TVector2D puesto =
            tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
        unidad->Colocar(puesto.x, puesto.z);
        unidad->PonerVisible(true);
    }
    // With all the soldiers in place, this one update does the whole registration: both lists, the
    // structure id on each soldier and the hiding. It then ends the action.
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_TRUE(Contiene(roma->DarPueblos(), pueblo->DarHandle()));
    EXPECT_TRUE(Contiene(pueblo->DarTropasDentro(), tropa->DarHandle()));
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarIdEstructura(), pueblo->DarHandle());
        EXPECT_EQ(nodo->elemento->DarMarcasVista() & MARCA_VISTA_MOSTRADA, 0u) << "hidden";
    }
    // The village's own registration: the missing soldiers queued, the wounded healed.
    ASSERT_EQ(pueblo->DarCola().DarNumElementos(), 1);
    EXPECT_EQ(pueblo->DarCola().DarCabeza()->elemento->id, tropa->DarHandle());
    // A whole troop has 12 soldiers and this one has 4, so 8 are asked for. At two inhabitants a
    // soldier that is 16, well within the village's hundred.
    EXPECT_EQ(pueblo->DarCola().DarCabeza()->elemento->deseados, 12 - 4);
    EXPECT_EQ(Soldado(tropa)->DarVida(), Soldado(tropa)->DarVidaMaxima());
}

TEST_F(AccionEntrarPuebloTest, ALoneCenturionWaitsWhileTheVillageStillLetsItsSideIn) {
    struct Caso {
        const char* nombre;
        CCivilizacion* duenya;  // the side holding the village
        bool espera;
    };
    const Caso casos[] = {
        {"its own side", roma, true},
        {"an ally", etruria, true},
        {"an enemy", galia, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Guarnicion(caso.duenya);
        CTropa* retenida = Centurion(caso.duenya);
        // Another troop of the holding side takes the village's entry place, which is what makes
        // the centurion wait in the first two cases.
        pueblo->EntrarTropa(retenida->DarHandle());
        CTropa* tropa = Centurion(roma);
        // The case depends on the troop having its centurion, and -1 would mean that it has none.
        ASSERT_NE(tropa->DarIdCenturion(), -1);
        tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_MOVER_OCUPADA);
        CAccionEntrarEstructura accion;
        ASSERT_EQ(accion.Iniciar(tropa, pueblo), 0);
        // Only the waiting cases spend these three ticks, which show that the wait lasts. The
        // check after the loop is then their fourth update and the enemy case's first, and only
        // the enemy case must end there.
        for (int tick = 0; tick < 3 && caso.espera; tick++) {
            EXPECT_FALSE(accion.Actualizar());
        }
        EXPECT_EQ(accion.Actualizar(), !caso.espera);
        // The mark was off at the start. A waiting troop must leave it off, while the one turned
        // away is marked as outside.
        EXPECT_EQ((tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA) != 0, !caso.espera);

        // Once the place is free the waiting centurion goes on to the entry.
        pueblo->EntrarTropa(-1);
        if (caso.espera) {
            EXPECT_FALSE(accion.Actualizar());
            EXPECT_EQ(accion.DarPaso(), PASO_ENTRAR_LLEGADA);
        }
        // The cases share one village, so the action is ended and the troop taken off the waiting
        // list before the next side moves in.
        accion.End();
        pueblo->QuitarEspera(tropa->DarHandle());
    }
}

TEST_F(AccionEntrarTest, ATroopOrderedIntoADefenceTowerGoesInFromItsDoor) {
    auto* definicion = CrearDefinicion<TDefEstructura>();
    ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
    CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "ATALAYA");
    definicion->tipo = InternarNombre("TORRE_DEFENSA");
    definicion->vida = 1000;
    definicion->capacidadCarga = 1;
    definicion->maxTropas = 2;
    // The tower is given two places, half a unit to either side of its centre. They must be in the
    // definition before Init builds the tower from it.
    for (TParFloat plaza : {TParFloat{-0.5f, 0.0f}, TParFloat{0.5f, 0.0f}}) {
        ASSERT_EQ(definicion->posiciones.Insertar(plaza, -1), 0);
    }
    DarListaDefEstructuras()->Anyadir(definicion);
    auto* torre = new CTorreDefensa;
    ASSERT_EQ(torre->Init(CrearVector3(10.0f, 0.0f, 25.0f), 0.0f, "ATALAYA", "Atalaya", &mundo,
                          true),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
    torre->PonerMascaraVisibilidad(0xFFFF);
    CTropa* tropa = Tropa(roma, 10.0f);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_MOVER_OCUPADA);
    // This test goes through the troop's controller with an order, not through an action started
    // by hand. It therefore also covers the walk that comes before the action, during which the
    // controller reports -1 as its action type.
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
        CControlTropa::Registro(OT_ENTRAR_ESTRUCTURA, TVector2D{}, torre->DarHandle())));
    EXPECT_EQ(tropa->DarControl().DarTipoAccion(), -1) << "on its way to the door";

    TVector2D entrada;
    // The tower works out the door point for this particular troop. Placing the troop there stands
    // in for the walk.
    torre->DarPosicion(tropa, &entrada, nullptr);
    tropa->Colocar(entrada, true);
    COcupacion* ocupacion = torre->DarOcupacion();
    ASSERT_NE(ocupacion, nullptr);
    // Arriving, entering and taking a place need several updates. The limit of ten makes a troop
    // that never gets in fail the check below and not hang the test.
    for (int tick = 0; tick < 10 && !ocupacion->ContieneTropa(tropa); tick++) {
        tropa->DarControl().Actualizar();
    }
    EXPECT_TRUE(ocupacion->ContieneTropa(tropa));
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA, 0u) << "inside";
    EXPECT_EQ(torre->DarCivilizacion(), roma) << "the first troop in holds it";
}

TEST_F(AccionEntrarTest, BoardingGivesItsMoveAgainEveryThirteenthTickAndTakesTheTroopIn) {
    CTropa* torre = Tropa(roma, 20.0f, "TORRE");
    ASSERT_NE(torre->DarOcupacion(), nullptr);
    CTropa* tropa = Tropa(roma, 5.0f);
    CAccionUnirMaquina accion;
    ASSERT_EQ(accion.Iniciar(tropa, torre), 0);
    EXPECT_EQ(accion.DarTipo(), ACCION_UNIR_MAQUINA);
    EXPECT_NE(accion.DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE, 0) << "an attack drops it";
    const int32_t antes = tropa->DarControl().DarNumOrdenes();
    std::vector<int> ordenes;
    for (int tick = 1; tick <= 30; tick++) {
        // The count is read just before the update, so a rise can only come from an order given in
        // this very tick.
        const int32_t n = tropa->DarControl().DarNumOrdenes();
        ASSERT_FALSE(accion.Actualizar());
        if (tropa->DarControl().DarNumOrdenes() > n) {
            ordenes.push_back(tick);
        }
    }
    // The first 13 updates only count and the 14th gives the order; the next 13 end at 26 and the
    // 27th gives it again. The following one would come at tick 40, beyond the 30 run here. The
    // troop never gets nearer meanwhile, because only the action is ticked.
    EXPECT_EQ(ordenes, (std::vector<int>{14, 27})) << "the ticks after 13 and 26 counted";
    EXPECT_GT(tropa->DarControl().DarNumOrdenes(), antes);

    // Close to the machine: the next check boards it.
    tropa->Colocar(torre->DarPosicion2D().Sumar(P(1.0f, 0.0f)), true);
    // The distance check may fall anywhere in the round of the count, so up to 13 ticks, one full
    // round, are allowed for it. The loop stops as soon as the step changes.
    for (int tick = 0; tick < 13 && accion.DarPaso() == PASO_UNIR_ACERCARSE; tick++) {
        ASSERT_FALSE(accion.Actualizar());
    }
    ASSERT_EQ(accion.DarPaso(), PASO_UNIR_EMBARCAR);
    // Boarding takes one update more after the step has changed: it puts the troop into the
    // machine's occupation, frees the boarding place and ends the action.
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_TRUE(torre->DarOcupacion()->ContieneTropa(tropa));
    EXPECT_EQ(torre->DarOcupacion()->DarIdEmbarcando(), -1) << "aboard: the next troop may board";
}

TEST_F(AccionEntrarTest, BoardingRefusesAMachineWithoutACarrierOrItsOwnCarrier) {
    CTropa* torre = Tropa(roma, 20.0f, "TORRE");
    CTropa* otra = Tropa(roma, 5.0f);
    CAccionUnirMaquina accion;
    // Each troop is given as its own target. The first is refused because it has no occupation to
    // board, the second although it has one. After both refusals the action must still count as
    // not started.
    EXPECT_EQ(accion.Iniciar(otra, otra), 1) << "no carrier";
    EXPECT_EQ(accion.Iniciar(torre, torre), 1) << "its own carrier";
    EXPECT_FALSE(accion.EstaInicializada());
}

TEST_F(AccionEntrarTest, TheControllerTellsEnteringFromBoarding) {
    CTropa* torre = Tropa(roma, 20.0f, "TORRE");
    CTropa* tropa = Tropa(roma, 5.0f);
    // The expected answers for each kind of action: whether the controller says it is entering,
    // whether it is entering this house, and whether it is boarding.
    struct Caso {
        int32_t tipo;
        bool entrando;
        bool entrandoEnCasa;
        bool embarcando;
    };
    const Caso casos[] = {
        {ACCION_ENTRAR_ESTRUCTURA, true, true, false},
        {ACCION_UNIR_MAQUINA, false, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        CAccion* accion = CrearAccion(caso.tipo);
        ASSERT_NE(accion, nullptr);
        // The factory returns the base type, while each action has an Iniciar of its own with a
        // different kind of target, so the cast must follow the type number that was asked for.
        const int inicio =
            caso.tipo == ACCION_ENTRAR_ESTRUCTURA
                ? static_cast<CAccionEntrarEstructura*>(accion)->Iniciar(tropa, casa)
                : static_cast<CAccionUnirMaquina*>(accion)->Iniciar(tropa, torre);
        ASSERT_EQ(inicio, 0);
        tropa->DarControl().PonerAccion(accion);
        EXPECT_EQ(tropa->DarControl().DarAccionEntrar(), caso.entrando);
        EXPECT_EQ(tropa->ControlEntrando(casa), caso.entrandoEnCasa);
        EXPECT_EQ(tropa->DarControl().EstaEmbarcando(), caso.embarcando);
        // The troop's answer is wider than the controller's method of the same name: it is true
        // for entering and boarding alike, where the controller's is true for boarding alone.
        EXPECT_TRUE(tropa->EstaEmbarcando()) << "going into something either way";
        // Taking the action away lets the second case start on a controller without one. The test
        // never deletes the action itself.
        tropa->DarControl().PonerAccion(nullptr);
    }
}

TEST_F(AccionEntrarTest, SavesLoadBackAndSaveTheSameBytes) {
    CTropa* torre = Tropa(roma, 20.0f, "TORRE");
    CTropa* tropa = Tropa(roma, 5.0f);
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);

    CAccionEntrarEstructura entrar;
    ASSERT_EQ(entrar.Iniciar(tropa, casa), 0);
    CAccionEntrarEstructura entrarLeida;
    // Pasar saves its first action and loads the file into the second. Saving the loaded one again
    // and comparing the bytes also covers the fields that no getter shows.
    ASSERT_GT(Pasar(&entrar, &entrarLeida, &contexto), 0);
    // The bytes must be kept now, because the next Pasar writes to the same path.
    std::vector<char> bytes = Leer(ruta);
    CAccionEntrarEstructura entrarOtra;
    ASSERT_GT(Pasar(&entrarLeida, &entrarOtra, &contexto), 0);
    EXPECT_EQ(Leer(ruta), bytes);
    EXPECT_EQ(entrarLeida.DarIdEstructura(), casa->DarHandle());
    EXPECT_FLOAT_EQ(entrarLeida.DarPuntoEntrada().x, entrar.DarPuntoEntrada().x);
    entrarLeida.End();
    entrarOtra.End();

    CAccionUnirMaquina unir;
    ASSERT_EQ(unir.Iniciar(tropa, torre), 0);
    CAccionUnirMaquina unirLeida;
    const long tam = Pasar(&unir, &unirLeida, &contexto);
    ASSERT_GT(tam, 0);
    bytes = Leer(ruta);
    CAccionUnirMaquina unirOtra;
    ASSERT_GT(Pasar(&unirLeida, &unirOtra, &contexto), 0);
    EXPECT_EQ(Leer(ruta), bytes);
    EXPECT_EQ(unirLeida.DarIdMaquina(), torre->DarHandle());
    EXPECT_FLOAT_EQ(unirLeida.DarRadioLlegada2(), unir.DarRadioLlegada2());
    // The id, the byte, the id again, the stamp and the radius close the record (before the
    // closing block step): the id stands twice, 5 bytes apart.
    int32_t id = torre->DarHandle();
    // The id is searched for as its four raw bytes in the machine's own order, the form in which
    // the record holds it.
    const std::string idBytes(reinterpret_cast<const char*>(&id), 4);
    const std::string texto(bytes.begin(), bytes.end());
    const size_t primero = texto.find(idBytes);
    ASSERT_NE(primero, std::string::npos);
    // With the first id at offset n, its four bytes fill n to n+3, the single byte is at n+4 and
    // the second id starts at n+5. A field added or widened between the two ids would break this
    // check, as it would break the loading of existing saves.
    EXPECT_EQ(texto.compare(primero + 5, 4, idBytes), 0);
}

}  // namespace
