// The action base and factory and the order controller base: which kinds exist, the base's
// life (ticks, undo once), and the controller's saved form with and without an action.
#include <memory>

#include <gtest/gtest.h>

#include "combat/actions/Accion.h"
#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/AccionDeambular.h"
#include "combat/actions/AccionEscalas.h"
#include "combat/actions/AccionHabilidad.h"
#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/AccionesUnidad.h"
#include "combat/actions/ControlOrdenes.h"
#include "combat/actions/FabricaAcciones.h"
#include "orders/Aleatorio.h"
#include "tests/combat/MundoCombate.h"

namespace {

using prueba::MundoCombate;
using prueba::TBytesArchivo;
using prueba::TSoldado;

// The kinds built so far, each with the size of its own fields in a save.
struct TTipoConstruido {
    int32_t tipo;
    // Picks the start used in the round trip: IniciarEnTropa when true, IniciarEnUnidad when
    // false. It also decides which of the two saved references is present.
    bool deTropa;
    int tamPropio;
};
// A kind the factory builds needs a row here, or the factory test fails because it expects null
// for it. A wrong size fails the round trip test. The sums starting with 1 + 4 begin with what
// ACCION_HABILIDAD_BASE saves on its own.
constexpr TTipoConstruido kConstruidos[] = {
    {ACCION_BASE, true, 0},
    {ACCION_ARMA_UNIDAD, false, 1},
    {ACCION_GIRAR_UNIDAD, false, 4},
    {ACCION_ANDAR_UNIDAD, false, 12},
    {ACCION_MOVER_UNIDAD, false, 9},
    {ACCION_GIRAR_Y_ANDAR_UNIDAD, false, 16},
    {ACCION_ENCARAR_Y_ANDAR_UNIDAD, false, 20},
    {ACCION_PLANTAR_UNIDAD, false, 1},
    {ACCION_EMBOSCAR_UNIDAD, false, 1},
    {ACCION_SALIR_ESTRUCTURA, true, 4},
    {ACCION_IR_A_TROPA, true, 13},
    {ACCION_MOVER_TROPA, true, 12},
    {ACCION_ACOPLAR_TORRE, true, 20},
    {ACCION_ESCALAS, true, 1},
    {ACCION_PUERTA, true, 32},
    {ACCION_ASALTAR_MURALLA, true, 24},
    {ACCION_ENTRAR_ESTRUCTURA, true, 12},
    {ACCION_UNIR_MAQUINA, true, 17},
    {ACCION_REPARAR, true, 8},
    {ACCION_CONSTRUIR, true, 57},
    {ACCION_UNIR_TROPAS, true, 12},
    {ACCION_ESPERAR_UNIDAD, false, 4},
    {ACCION_DEAMBULAR, true, 20},
    {ACCION_SOLTAR_FAMILIAR, true, 4},
    {ACCION_ABANDONAR_MAPA, true, 12},
    {ACCION_SALIR_A_ATACAR, true, 8},
    {ACCION_HABILIDAD, true, 1 + 4 + 20},
    {ACCION_FAMILIAR_A_PUNTO, true, 16},
    {ACCION_CAMBIAR_OBJETIVO, true, 4},
    {ACCION_SALIR_CONTENEDOR, true, 12},
    {ACCION_CURACION_RAPIDA, true, 29},
    {ACCION_KIT_CURACION_EXTRA, true, 21},
    {ACCION_FAMILIAR_SEGUIR, true, 4},
    {ACCION_ATACAR_PROTEGIENDO, true, 12},
    {ACCION_HABILIDAD_BASE, true, 1 + 4},
    {ACCION_PILUM, true, 1 + 4 + 20},
    {ACCION_RED, true, 1 + 4 + 1 + 1 + 4},
    {ACCION_FRANCISCAS, true, 1 + 4 + 20 + 1 + 4 + 8 + 4},
    {ACCION_BOLEADORAS, true, 1 + 4 + 20},
    {ACCION_REZAR_ROBAR, true, 1 + 4 + 20 + 8},
    {ACCION_CEGAR_TROPA, true, 1 + 4 + 20 + 4},
    {ACCION_ESPEJISMO_MANEJABLE, true, 1 + 4 + 20},
    {ACCION_REZAR, true, 1 + 4},
    {ACCION_REZAR_PROJIMO, true, 1 + 4},
    {ACCION_CEGAR_ZONA, true, 1 + 4 + 12},
    {ACCION_CRIATURAS_BOSQUE, true, 1 + 4 + 16},
    {ACCION_ALMAS, true, 1 + 4 + 16},
    {ACCION_CARGA_EMPALADORA, true, 1 + 4},
};

// A linear search that gives null for a number without a row, which callers read as "not built".
const TTipoConstruido* Construido(int32_t tipo) {
    for (const TTipoConstruido& c : kConstruidos) {
        if (c.tipo == tipo) {
            return &c;
        }
    }
    return nullptr;
}

// Ticks, state, sub-state, the active byte and the presence byte.
constexpr size_t kTamControlSinAccion = 14;
// The shared action fields with one present reference (the other absent).
constexpr size_t kTamBaseAccion = 1 + 1 + 4 + 4 + 4 + 1 + 4 + (1 + 4) + 1;
// Where a saved action's troop reference lies in a controller's save: after the controller's
// fields, the action's type and its own fields up to the troop presence byte.
constexpr size_t kPosicionIdTropa = kTamControlSinAccion + 4 + 19 + 1;

// An action kind that counts its undoing, as kinds that undo something do.
class CAccionContada : public CAccion {
public:
    // The counter belongs to the test and must outlive the action, since the destructor may still
    // add to it.
    explicit CAccionContada(int* nuevasDeshechas) : deshechas(nuevasDeshechas) {}
    // By the time the base destructor runs, this class's End can no longer be reached through a
    // virtual call, so the undoing has to be done from here.
    ~CAccionContada() override { CAccionContada::End(); }
    void End() override {
        // The started flag is what keeps the count to one. It is read before CAccion::End, after
        // which the action no longer counts as started, so a second End or the destructor adds
        // nothing.
        if (bInicializada) {
            (*deshechas)++;
        }
        CAccion::End();
    }

private:
    int* deshechas;
};

// Adds nothing to its base, which supplies the troop, the soldiers, the file path and the save and
// load helpers. The factory and heading tests need no world and use plain TEST.
class AccionTest : public MundoCombate {};

TEST(FabricaAccionesTest, EachBuiltKindComesNotStartedAndOtherNumbersGiveNone) {
    // Runs from one below the first number to one past the last, so both ends are tried as well as
    // the gaps between built kinds.
    for (int32_t tipo = -1; tipo <= kNumTiposAccion; tipo++) {
        std::unique_ptr<CAccion> accion(CrearAccion(tipo));
        if (!Construido(tipo)) {
            EXPECT_EQ(accion, nullptr) << tipo;
            continue;
        }
        ASSERT_NE(accion, nullptr) << tipo;
        EXPECT_EQ(accion->DarTipo(), tipo);
        // A fresh action must not look started and must hold neither troop nor soldier; those come
        // only with a start or a load.
        EXPECT_FALSE(accion->EstaInicializada()) << tipo;
        EXPECT_EQ(accion->DarTropa(), nullptr) << tipo;
        EXPECT_EQ(accion->DarUnidad(), nullptr) << tipo;
    }
}

TEST(FabricaAccionesTest, ControllersComeByTheirNumbers) {
    std::unique_ptr<CControlOrdenes> base(CrearControlOrdenes(kTipoControlOrdenes));
    std::unique_ptr<CControlOrdenes> soldado(CrearControlOrdenes(kTipoControlUnidad));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(soldado, nullptr);
    EXPECT_EQ(base->DarTipo(), kTipoControlOrdenes);
    // The factory returns the base type, so the cast is what proves the soldier's number gave a
    // CControlUnidad. It also comes without Init having been done.
    EXPECT_NE(dynamic_cast<CControlUnidad*>(soldado.get()), nullptr);
    EXPECT_FALSE(soldado->EstaInicializado());
    EXPECT_EQ(CrearControlOrdenes(3), nullptr);
    // The factory used for loads takes the soldier's number but answers null for the troop's.
    EXPECT_EQ(CrearControlOrdenesCarga(kTipoControlTropa), nullptr);
    std::unique_ptr<CControlUnidad> carga(CrearControlOrdenesCarga(kTipoControlUnidad));
    ASSERT_NE(carga, nullptr);
    EXPECT_EQ(carga->DarTipoCreacion(), kTipoControlUnidad);
}

TEST(DifiereOrientacionTest, ADifferenceOfExactlyTheToleranceCountsAsFaced) {
    struct Caso {
        float orientacion, objetivo;
        bool difiere;
    } casos[] = {
        {0.0f, 0.00999999978f, false},
        {0.0f, -0.00999999978f, false},
        {0.0f, 0.0100001f, true},
        {1.0f, 1.0f, false},
        // The short way round: nearly a whole turn apart is nearly the same heading.
        {3.14f, -3.14f, false},
        {3.0f, -3.0f, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(DifiereOrientacion(c.orientacion, c.objetivo), c.difiere)
            << c.orientacion << " against " << c.objetivo;
    }
}

TEST_F(AccionTest, TheBaseKindStartedOnATroopCountsTicksAndNeverFinishes) {
    std::unique_ptr<CAccion> accion(CrearAccion(ACCION_BASE));
    // The general start, which any kind accepts whatever its own Iniciar asks for. It answers 0 on
    // success and sets the two flags checked below.
    ASSERT_EQ(accion->IniciarEnTropa(tropa), 0);
    EXPECT_TRUE(accion->EstaInicializada());
    EXPECT_EQ(accion->DarTropa(), tropa);
    EXPECT_EQ(accion->DarUnidad(), nullptr);
    EXPECT_EQ(accion->DarFlags(), FLAG_ACCION_INTERRUMPIBLE | FLAG_ACCION_CEDE_AL_ATAQUE);
    EXPECT_TRUE(accion->EsInterrumpible());
    for (int i = 0; i < 25; i++) {
        EXPECT_FALSE(accion->Actualizar());
        // The updating mark must be down again as soon as Actualizar has returned.
        EXPECT_FALSE(accion->EstaActualizando());
    }
    EXPECT_EQ(accion->DarTicks(), 25);
    EXPECT_FALSE(accion->HaTerminado());
}

TEST_F(AccionTest, AStartedActionIsUndoneOnceHoweverOftenItEnds) {
    int deshechas = 0;
    auto* accion = new CAccionContada(&deshechas);
    ASSERT_EQ(accion->IniciarEnTropa(tropa), 0);
    EXPECT_EQ(deshechas, 0);
    accion->End();
    accion->End();
    EXPECT_EQ(deshechas, 1);
    // The deletion runs End a third time through the destructor, and the count must stay at 1.
    delete accion;
    EXPECT_EQ(deshechas, 1);

    // A controller deletes its action when it is replaced.
    CControlOrdenes control;
    ASSERT_EQ(control.Init(), 0);
    // The controller takes ownership, so there is no delete here. Setting null destroys the
    // action, its destructor undoes it, and the shared count goes from 1 to 2. The counter is
    // declared before the controller and so outlives it.
    auto* otra = new CAccionContada(&deshechas);
    ASSERT_EQ(otra->IniciarEnTropa(tropa), 0);
    control.PonerAccion(otra);
    control.PonerAccion(nullptr);
    EXPECT_EQ(deshechas, 2);
}

TEST_F(AccionTest, AControllerWithoutActionSavesFourteenBytesAndLoadsNone) {
    CControlOrdenes control;
    ASSERT_EQ(control.Init(), 0);
    // One update makes the saved tick count 1, so that field is seen to be written and not merely
    // left at zero.
    control.Actualizar();
    control.PonerEstado(ESTADO_CONTROL_MOVER);
    control.PonerSubestado(SUBESTADO_GIRAR);
    ASSERT_EQ(Pasar(&control, true), 0);
    // Four bytes each for ticks 1, state 2 and sub-state 3, lowest byte first, then the active
    // byte 1 and a presence byte 0: 4 + 4 + 4 + 1 + 1 = 14. Nothing follows when no action is
    // present.
    const TBytesArchivo esperado = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0};
    EXPECT_EQ(Bytes(), esperado);

    // Init is not called on this one: the load alone must leave it initialised and active.
    CControlOrdenes leido;
    ASSERT_EQ(Pasar(&leido, false), 0);
    EXPECT_TRUE(leido.EstaInicializado());
    EXPECT_TRUE(leido.EstaActivo());
    EXPECT_EQ(leido.DarTicks(), 1);
    EXPECT_EQ(leido.DarEstado(), ESTADO_CONTROL_MOVER);
    EXPECT_EQ(leido.DarSubestado(), SUBESTADO_GIRAR);
    EXPECT_EQ(leido.DarAccion(), nullptr);
}

TEST_F(AccionTest, ASavedActionOfAnUnknownKindFailsTheLoadAndLeavesNone) {
    for (int32_t tipo : {kNumTiposAccion, 1000, -1}) {
        // Builds a save by hand: 12 zero bytes for ticks, state and sub-state, then active, then
        // action present, then the bad number. Nothing needs to follow, as the load must stop at
        // the number.
        TBytesArchivo bytes(12, 0);
        bytes.push_back(1);
        bytes.push_back(1);
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(tipo));
        prueba::Escribir(ruta, bytes);
        CControlOrdenes control;
        ASSERT_EQ(control.Init(), 0);
        // The controller starts out with an action, so finding null afterwards shows that a failed
        // load also drops the one held before.
        control.PonerAccion(CrearAccion(ACCION_BASE));
        EXPECT_EQ(Pasar(&control, false), 1) << tipo;
        EXPECT_EQ(control.DarAccion(), nullptr) << tipo;
    }
}

TEST_F(AccionTest, AControllerHoldingEachBuiltKindRoundTripsByteForByte) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    for (const TTipoConstruido& c : kConstruidos) {
        CControlOrdenes control;
        ASSERT_EQ(control.Init(), 0);
        CAccion* accion = CrearAccion(c.tipo);
        // The general start is used for each kind, so its own fields keep the values they were
        // built with and no kind needs a special target. What is tested is the layout, not the
        // behaviour.
        ASSERT_EQ(c.deTropa ? accion->IniciarEnTropa(tropa) : accion->IniciarEnUnidad(s.unidad), 0);
        accion->Actualizar();
        control.PonerAccion(accion);
        ASSERT_EQ(Pasar(&control, true), 0) << c.tipo;
        const TBytesArchivo guardado = Bytes();
        // The parts are the controller's 14 bytes, 4 for the kind, 25 shared and the kind's own.
        // ACCION_REPARAR gives 14 + 4 + 25 + 8 = 51, and ACCION_BASE, with none of its own, 43.
        EXPECT_EQ(guardado.size(), kTamControlSinAccion + 4 + kTamBaseAccion + c.tamPropio)
            << c.tipo;

        CControlOrdenes leido;
        ASSERT_EQ(Pasar(&leido, false), 0) << c.tipo;
        ASSERT_NE(leido.DarAccion(), nullptr) << c.tipo;
        // The number saved in front names the class; the saved field keeps what it held.
        EXPECT_EQ(leido.DarAccion()->DarTipo(), c.tipo);
        // The general start leaves this field at 0, so the class can only have come from the
        // number in front.
        EXPECT_EQ(leido.DarAccion()->DarTipoGuardado(), 0) << c.tipo;
        EXPECT_TRUE(leido.DarAccion()->EstaInicializada()) << c.tipo;
        EXPECT_EQ(leido.DarAccion()->DarTicks(), 1) << c.tipo;
        // Saving the loaded controller again and comparing the bytes covers the kinds' own fields
        // too, without an accessor for each: a value lost or misplaced in the load would show up
        // as a different byte.
        ASSERT_EQ(Pasar(&leido, true), 0) << c.tipo;
        EXPECT_EQ(Bytes(), guardado) << c.tipo;
    }
}

TEST_F(AccionTest, AStartedKindKeepsItsOwnFieldsThroughASave) {
    CControlOrdenes control;
    ASSERT_EQ(control.Init(), 0);
    ASSERT_EQ(tropa->CrearSubobjetos(), 0);
    PonerFormacion(FLAG_MOVIBLE);
    auto* mover = new CAccionMoverTropa;
    // Handed over before it is started, so the controller already owns the action and frees it if
    // an ASSERT below leaves the test early.
    control.PonerAccion(mover);
    ASSERT_EQ(mover->Iniciar(tropa, CrearVector2D(2.0f, 3.0f), -0.5f, -1), 0);
    ASSERT_EQ(Pasar(&control, true), 0);
    const TBytesArchivo guardado = Bytes();

    CControlOrdenes leido;
    ASSERT_EQ(Pasar(&leido, false), 0);
    auto* cargada = dynamic_cast<CAccionMoverTropa*>(leido.DarAccion());
    ASSERT_NE(cargada, nullptr);
    // Unlike the general start, the kind's own Iniciar fills in the saved type, and the value
    // survives the load.
    EXPECT_EQ(cargada->DarTipoGuardado(), ACCION_MOVER_TROPA);
    EXPECT_TRUE(cargada->DarOrdenAutomaticaAlAcabar());
    // Exact comparison is fine here: -0.5, 2 and 3 have exact float forms, and saving does not
    // round them.
    EXPECT_EQ(cargada->DarOrientacionFinal(), -0.5f);
    EXPECT_EQ(cargada->DarPunto().x, 2.0f);
    EXPECT_EQ(cargada->DarPunto().z, 3.0f);
    EXPECT_EQ(cargada->DarTropa(), tropa);
    ASSERT_EQ(Pasar(&leido, true), 0);
    EXPECT_EQ(Bytes(), guardado);
}

TEST_F(AccionTest, ASavedReferenceToAnotherKindOfEntityFailsTheLoad) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    struct Caso {
        const char* nombre;
        bool deTropa;
        // The handle written over the good one. The first two exist in the world but belong to the
        // wrong kind of entity; the third, 9999, names nothing.
        int32_t idFalso;
    } casos[] = {
        {"troop reference naming a soldier", true, s.unidad->DarHandle()},
        {"soldier reference naming a troop", false, tropa->DarHandle()},
        {"troop reference naming nothing", true, 9999},
    };
    for (const Caso& c : casos) {
        CControlOrdenes control;
        ASSERT_EQ(control.Init(), 0);
        CAccion* accion = CrearAccion(ACCION_BASE);
        ASSERT_EQ(c.deTropa ? accion->IniciarEnTropa(tropa) : accion->IniciarEnUnidad(s.unidad), 0);
        control.PonerAccion(accion);
        ASSERT_EQ(Pasar(&control, true), 0);
        // A valid save is spoilt in just four bytes, so the reference is the only thing that can
        // make the load fail. For a troop action the handle starts at 14 + 4 + 19 + 1 = 38; for a
        // soldier action it starts at 39.
        TBytesArchivo bytes = Bytes();
        // The soldier reference follows an absent troop reference's single byte.
        const size_t posicion = c.deTropa ? kPosicionIdTropa : kPosicionIdTropa + 1;
        // Guards the writes below against running past the end should the layout become shorter.
        ASSERT_LE(posicion + 4, bytes.size());
        for (int i = 0; i < 4; i++) {
            // Lowest byte first, as in the save: 9999 becomes 15, 39, 0, 0.
            bytes[posicion + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.idFalso) >> (8 * i));
        }
        prueba::Escribir(ruta, bytes);
        CControlOrdenes leido;
        EXPECT_EQ(Pasar(&leido, false), 1) << c.nombre;
    }
}

}  // namespace
