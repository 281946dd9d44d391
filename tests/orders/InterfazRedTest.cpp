/*
 * Encodes orders into the bytes a peer would send, has the network interface execute them, and
 * checks what they did to troops, the group planner, alliances and the game mode. A test fills a
 * TValoresOrden and a list of entries, then calls Escribir and Ejecutar, which share one buffer.
 * The game mode is its own recorder, so recorded orders, chat lines and the pause end up in fields
 * the test can read. A test that writes more than one message calls buffer.End() in between. Tests
 * about sides start diplomacy before making them and end it last.
 */
#include "orders/InterfazRed.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/BufferMensaje.h"
#include "orders/ControladorJuego.h"
#include "orders/Diplomacia.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefHabilidad.h"
#include "defs/LecturaDefiniciones.h"
#include "world/NombresInternos.h"
#include "map/PlanificadorGrupos.h"
#include "orders/IGrabadorOrdenes.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "troops/ControlTropa.h"
#include "tests/orders/BandoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"

namespace {

// Plain copies taken while the order is being recorded, so a test can look at them after the
// execution without holding on to the values or the selection.
struct TOrdenGrabada {
    int32_t tipo = 0;
    TVector2D punto;
    int32_t entradas = 0;
};

// A game mode that records the orders handed to its recorder, the pause and the chat lines.
class ModoDespachoPrueba : public CModoInterfazMuda, public IGrabadorOrdenes {
public:
    void PonerPausa(bool valor) override { pausa = valor; }
    IGrabadorOrdenes* DarGrabador() override { return this; }
    // The selection is kept as a count alone, and a null one counts as 0 entries.
    void GrabarOrden(int32_t tipo, const TValoresOrden& valores,
                     TListaSeleccion* seleccion) override {
        grabadas.push_back({tipo, valores.punto, seleccion ? seleccion->DarNumElementos() : 0});
    }
    void AnyadirTextoChat(const char16_t* texto) override { lineas.emplace_back(texto); }

    bool pausa = false;
    std::vector<TOrdenGrabada> grabadas;
    std::vector<std::u16string> lineas;
};

class InterfazRedTest : public FormacionTropaPrueba {
protected:
    // The base fixture goes first because mundo and soldado come from it. The interface gets its
    // controller only after both have been initialised.
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(controlador.Init(&mundo), 0);
        ASSERT_EQ(interfaz.Init(0, 0), 0);
        interfaz.PonerControlador(&controlador);
        // Set on the soldier type before a test makes its troops, so the explore order in the
        // first test meets scouts.
        soldado->flags |= FLAG_EXPLORADOR;
    }
    // Undoes SetUp backwards. The mode is a member of this class and is destroyed before the base
    // fixture's members, so the world must let go of it here or it would keep a dangling pointer.
    void TearDown() override {
        interfaz.End();
        mundo.PonerModoJuego(nullptr);
        FormacionTropaPrueba::TearDown();
    }

    CCivilizacion* Bando(const char* nombre) { return prueba::NuevoBando(&mundo, nombre); }
    // The order written as a network message, then a byte that belongs to the next message.
    void Escribir(int32_t tipo, TValoresOrden* valores,
                  const std::vector<TEntradaSeleccion>& entradas) {
        // The list takes heap copies of the entries. They are needed only until the order is
        // encoded, and LiberarSeleccion then releases them.
        TListaSeleccion seleccion;
        for (const TEntradaSeleccion& entrada : entradas) {
            (void)seleccion.Anyadir(new TEntradaSeleccion(entrada));
        }
        CCodificadorOrdenes codificador;
        (void)codificador.Init(false);
        ASSERT_EQ(codificador.EscribirCabecera(&buffer), 0);
        ASSERT_EQ(codificador.CodificarPorTipo(tipo, valores, &seleccion, &buffer, true), 0);
        CCodificadorOrdenes::LiberarSeleccion(&seleccion);
        buffer.EscribirByte(kSiguiente);
    }
    // Executes the message; the next message's byte must be the next one read.
    bool Ejecutar() {
        // Rewinds and takes the two header bytes itself, since EjecutarOrden starts at the order's
        // type. The result says whether a whole order was read, not whether it had an effect:
        // several tests expect true from an order that changes nothing.
        buffer.EmpezarLectura();
        EXPECT_EQ(buffer.LeerByte(), MSG_ORDEN);
        buffer.LeerByte();
        const bool entera = interfaz.EjecutarOrden(&buffer);
        // Checked for orders that are ignored too: one that left bytes behind or read too far
        // would put the following messages out of step.
        EXPECT_EQ(buffer.LeerByte(), kSiguiente);
        return entera;
    }
    // 0x2000 is the troop flag that ORDEN_MARCAR_TROPAS sets when logico is true. Tests clear it
    // between rounds.
    bool Marcada(const CTropa* tropa) const { return (tropa->DarFlags() & 0x2000) != 0; }

    static constexpr uint8_t kSiguiente = 0xEE;
    ModoDespachoPrueba modo;
    CControladorJuego controlador;
    CInterfazRed interfaz;
    CBufferMensaje buffer;
};

TEST_F(InterfazRedTest, EachRuleActsOnItsOwnEntities) {
    CTropa* tropa = Tropa(4, &filas, 5.0f, 5.0f);
    CTropa* deSoldado = Tropa(4, &filas, 12.0f, 12.0f);
    // A soldier's own handle, not the troop's. It lets an entry reach the second troop through one
    // of its members.
    const int32_t idSoldado = deSoldado->DarUnidades().DarCabeza()->elemento->DarHandle();
    struct Caso {
        const char* nombre;
        int32_t tipo;
        bool porTropa;
        bool porSoldado;
    };
    const Caso casos[] = {
        {"TS: a troop and a soldier's troop", ORDEN_MARCAR_TROPAS, true, true},
        {"T: troop entries only", ORDEN_EXPLORAR, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Both cases use the same two troops, so the bits of both orders are cleared or the first
        // case would leak into the second.
        for (CTropa* t : {tropa, deSoldado}) {
            t->PonerFlags(t->DarFlags() & ~(0x2000u | FLAG_TROPA_EXPLORANDO));
        }
        modo.grabadas.clear();
        buffer.End();
        TValoresOrden valores;
        valores.logico = true;
        // Four entries: a troop by its handle, a troop by one of its soldiers, a troop handle
        // labelled as a structure, and a handle that is expected to match nothing. Marking should
        // reach the first two, exploring just the first, and the other two must not stop the
        // order.
        Escribir(caso.tipo, &valores,
                 {{tropa->DarHandle(), ENTRADA_TROPA},
                  {idSoldado, ENTRADA_UNIDAD},
                  {tropa->DarHandle(), ENTRADA_ESTRUCTURA},
                  {99999, ENTRADA_TROPA}});
        EXPECT_TRUE(Ejecutar());
        const uint32_t bit = caso.tipo == ORDEN_MARCAR_TROPAS ? 0x2000u : FLAG_TROPA_EXPLORANDO;
        EXPECT_EQ((tropa->DarFlags() & bit) != 0, caso.porTropa);
        EXPECT_EQ((deSoldado->DarFlags() & bit) != 0, caso.porSoldado);
        ASSERT_EQ(modo.grabadas.size(), 1u);
        EXPECT_EQ(modo.grabadas[0].tipo, caso.tipo);
        // The record counts the selection as it was sent: 4 entries, although two troops at most
        // were acted on.
        EXPECT_EQ(modo.grabadas[0].entradas, 4);
    }
}

// Ejecutar's check of the next byte does half the work here: the name and the entry must be
// consumed although the order is not recorded.
TEST_F(InterfazRedTest, TrainingReductionIsSteppedOverAndNothingElse) {
    TValoresOrden valores;
    std::snprintf(valores.nombre, sizeof valores.nombre, "%s", "SOLDADO");
    Escribir(ORDEN_REDUCIR_ENTRENAMIENTO, &valores, {{1, ENTRADA_ESTRUCTURA}});
    EXPECT_TRUE(Ejecutar());
    EXPECT_TRUE(modo.grabadas.empty());
}

TEST_F(InterfazRedTest, EmptyOrdersRunNothingAndUnknownTypesAreNotWholeOrders) {
    TValoresOrden valores;
    Escribir(ORDEN_NINGUNA, &valores, {});
    EXPECT_TRUE(Ejecutar());
    buffer.End();
    // This message is built by hand, without EscribirCabecera, so the buffer has to be initialised
    // here. It holds two header bytes and a type, with no values behind them.
    ASSERT_EQ(buffer.Init(8), 0);
    for (uint8_t byte : {MSG_ORDEN, uint8_t{0}, uint8_t{ORDEN_FIN_SECUENCIA}}) {
        buffer.EscribirByte(byte);
    }
    buffer.EscribirByte(kSiguiente);
    // False sets an unknown type apart from ORDEN_NINGUNA, which gives true. Just the type byte is
    // consumed, so kSiguiente comes next.
    EXPECT_FALSE(Ejecutar());
    EXPECT_TRUE(modo.grabadas.empty());
}

TEST_F(InterfazRedTest, AnAbilityAtTheOriginTakesTheFirstTroopsPositionForAllAndTheRecord) {
    CTropa* primera = Tropa(3, &filas, 4.0f, 6.0f);
    CTropa* segunda = Tropa(3, &filas, 14.0f, 9.0f);
    // The point keeps its default value, the origin of the test's name, which stands for an
    // ability sent without a target point.
    TValoresOrden valores;
    std::snprintf(valores.nombre, sizeof valores.nombre, "%s", "NINGUNA");
    Escribir(ORDEN_EJECUTAR_HABILIDAD, &valores,
             {{primera->DarHandle(), ENTRADA_TROPA}, {segunda->DarHandle(), ENTRADA_TROPA}});
    EXPECT_TRUE(Ejecutar());
    ASSERT_EQ(modo.grabadas.size(), 1u);
    // The recorder must receive the point after the substitution, not the origin that came in the
    // message.
    EXPECT_FLOAT_EQ(modo.grabadas[0].punto.x, primera->DarPosicion2D().x);
    EXPECT_FLOAT_EQ(modo.grabadas[0].punto.z, primera->DarPosicion2D().z);
}

TEST_F(InterfazRedTest, PauseRunsButIsNotRecorded) {
    TValoresOrden valores;
    valores.logico = true;
    Escribir(ORDEN_PAUSA, &valores, {});
    EXPECT_TRUE(Ejecutar());
    EXPECT_TRUE(modo.pausa);
    EXPECT_TRUE(modo.grabadas.empty());
}

// The same request from a to b is executed twice, first with a as the local player and then with
// b. Just the second run may add a chat line.
TEST_F(InterfazRedTest, AnAllianceRequestIsShownOnlyWhereTheAskedSideIsLocal) {
    IniciarDiplomacia();
    CCivilizacion* a = Bando("a");
    CCivilizacion* b = Bando("b");
    ASSERT_EQ(IniciarAlianzas(), 0);
    for (bool bLocal : {false, true}) {
        SCOPED_TRACE(bLocal);
        // A request left over from the first round could change how the second one is handled.
        DarDiplomacia().solicitudes.Vaciar();
        PonerJugadorLocal(DarJugadorDeCivilizacion(bLocal ? b : a));
        modo.lineas.clear();
        buffer.End();
        TValoresOrden valores;
        // The first byte carries the side that asks and the second the side that is asked, both as
        // indices.
        valores.byte = static_cast<uint8_t>(a->DarIndice());
        valores.otroByte = static_cast<uint8_t>(b->DarIndice());
        Escribir(ORDEN_SOLICITAR_ALIANZA, &valores, {});
        EXPECT_TRUE(Ejecutar());
        ASSERT_EQ(modo.lineas.size(), bLocal ? 1u : 0u);
        if (bLocal) {
            // The literal is split after \x08 because a hex escape takes in all the hex digits
            // that follow, and f0f0 would become part of it.
            EXPECT_EQ(modo.lineas[0], u"\x08" u"f0f0 [De a]: Solicitud de alianza");
        }
    }
    TerminarDiplomacia();
}

TEST_F(InterfazRedTest, OnlyAMoveWithTheHeadingBitHandsItsHeadingToThePlanner) {
    // The move orders below go through the world's group planner, so the paths are prepared before
    // the first one.
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CTropa* tropa = Tropa(4, &filas, 5.0f, 5.0f);
    struct Caso {
        const char* nombre;
        int32_t tipo;
        int32_t flags;
        float rumbo;
    };
    // The destination lies along +x, so a heading the planner works out itself is 0.
    const Caso casos[] = {
        {"a move with 0x20: request 69, the heading as value A", ORDEN_MOVER_TROPAS, 0x20, 1.25f},
        {"a move without it: request 5", ORDEN_MOVER_TROPAS, 0, 0.0f},
        {"a queued move: request 32, value A 0", ORDEN_ENCOLAR_MOV, 0x20, 0.0f},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        buffer.End();
        TValoresOrden valores;
        // The troop stands near (5, 5) and is sent to (15, 5), which gives a heading of 0. The
        // message carries 1.25 in all three cases, so the type and the 0x20 bit alone decide which
        // of the two the planner ends up with.
        valores.punto = CrearVector2D(15.0f, 5.0f);
        valores.flags = caso.flags;
        valores.corto = -1;
        valores.real = 1.25f;
        valores.otroReal = 1.0f;
        Escribir(caso.tipo, &valores, {{tropa->DarHandle(), ENTRADA_TROPA}});
        EXPECT_TRUE(Ejecutar());
        // The planner is the same across rounds, so the second case also shows that the 1.25 of
        // the first does not linger.
        EXPECT_FLOAT_EQ(mundo.DarPlanificadorGrupos().DarRumbo(), caso.rumbo);
    }
}

TEST_F(InterfazRedTest, AJoinBringsTheGroupTogetherAndNothingWhenAllAreFull) {
    // Lowered to 4 so that the troops of 4 soldiers in the cases below count as full.
    filas.maximoUnidades = 4;
    struct Caso {
        const char* nombre;
        std::vector<int32_t> soldados;
        bool unidas;
    };
    const Caso casos[] = {
        // The full first troop and the third join the second, the first below its maximum.
        {"the first troop with room receives the others", {4, 2, 3}, true},
        {"only the second has room: it receives the full ones", {4, 2, 4}, true},
        {"all full: nothing", {4, 4, 4}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<CTropa*> grupo;
        std::vector<TEntradaSeleccion> entradas;
        for (size_t i = 0; i < caso.soldados.size(); i++) {
            // Troops are made and listed in the same order, 3 apart along x, because the place in
            // the selection decides who receives: with {4, 2, 3} the second is the first one with
            // room.
            grupo.push_back(Tropa(caso.soldados[i], &filas, 4.0f + 3.0f * i, 10.0f));
            entradas.push_back({grupo.back()->DarHandle(), ENTRADA_TROPA});
        }
        buffer.End();
        TValoresOrden valores;
        Escribir(ORDEN_UNIR_TROPAS, &valores, entradas);
        EXPECT_TRUE(Ejecutar());
        for (size_t i = 0; i < grupo.size(); i++) {
            // The receiving troop is expected to show the join action as well, so the whole group
            // must agree: all joining or none.
            const bool uniendo = grupo[i]->DarControl().DarTipoAccion() == ACCION_UNIR_TROPAS;
            EXPECT_EQ(uniendo, caso.unidas) << "troop " << i;
        }
    }
}

TEST_F(InterfazRedTest, AnAttackActsOnTroopEntriesAndNotOnASoldiersTroop) {
    IniciarDiplomacia();
    CCivilizacion* a = Bando("a");
    CCivilizacion* b = Bando("b");
    ASSERT_EQ(IniciarAlianzas(), 0);
    CTropa* porTropa = Tropa(3, &filas, 4.0f, 4.0f);
    CTropa* porSoldado = Tropa(3, &filas, 4.0f, 8.0f);
    CTropa* objetivo = Tropa(3, &filas, 8.0f, 6.0f);
    // The attackers share a side and the target has another, so the two attackers differ just in
    // how their entry names them.
    porTropa->PonerCivilizacion(a);
    porSoldado->PonerCivilizacion(a);
    objetivo->PonerCivilizacion(b);
    // Compared with a count taken beforehand, so orders the troop may already hold do not matter.
    const int32_t antes = porSoldado->DarControl().DarNumOrdenes();
    TValoresOrden valores;
    valores.id = objetivo->DarHandle();
    Escribir(ORDEN_ATACAR, &valores,
             {{porTropa->DarHandle(), ENTRADA_TROPA},
              {porSoldado->DarUnidades().DarCabeza()->elemento->DarHandle(), ENTRADA_UNIDAD}});
    EXPECT_TRUE(Ejecutar());
    EXPECT_EQ(porTropa->DarControl().DarUltimaOrden().codigo, OT_ATACAR);
    EXPECT_EQ(porSoldado->DarControl().DarNumOrdenes(), antes);
    // The troops let go of their sides before diplomacy ends, so the fixture's teardown finds none
    // of them attached to one.
    for (CTropa* t : {porTropa, porSoldado, objetivo}) {
        t->PonerCivilizacion(nullptr);
    }
    TerminarDiplomacia();
}

// A heal order from a peer heals only with a type that heals: the heal flag is a bit of the
// type's second flag word, and the same bit of the first word is the charge.
TEST_F(InterfazRedTest, APeersHealOrderStartsHealingOnlyForATypeThatHeals) {
    // The action expected below carries this ability's name, so its definition is registered
    // before any heal order runs.
    auto* curacion = CrearDefinicion<TDefHabilidad>();
    curacion->nombre = InternarNombre("CURACION_RAPIDA");
    ASSERT_EQ(RegistrarDefHabilidad(curacion), 0);
    struct Caso {
        const char* nombre;
        uint32_t flags;
        uint32_t flags2;
        bool cura;
    };
    const Caso casos[] = {
        {"a healer", 0, FLAG_PUEDE_CURAR, true},
        {"a troop that charges", FLAG_PUEDE_EMBESTIR, 0, false},
    };
    // The type is shared by the troops of both cases. Its flags, with the scout bit from SetUp,
    // are kept so that each case starts from them and the end can put them back.
    const uint32_t flagsTipo = soldado->flags;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        soldado->flags = flagsTipo | caso.flags;
        soldado->flags2 = caso.flags2;
        CTropa* sanadora = Tropa(1, &filas, 3.0f, 3.0f);
        CTropa* herida = Tropa(3, &filas, 16.0f, 16.0f);
        // Leaves one soldier at 1 life so there is something to heal. Without a wound the second
        // case would prove nothing about the type.
        herida->DarUnidades().DarCabeza()->elemento->PonerVida(1);
        buffer.End();
        TValoresOrden valores;
        valores.id = herida->DarHandle();
        Escribir(ORDEN_CURAR_TROPA, &valores, {{sanadora->DarHandle(), ENTRADA_TROPA}});
        EXPECT_TRUE(Ejecutar());
        EXPECT_EQ(sanadora->DarControl().DarTipoAccion() == ACCION_CURACION_RAPIDA, caso.cura);
    }
    soldado->flags = flagsTipo;
    soldado->flags2 = 0;
}

TEST_F(InterfazRedTest, AHeldInterfaceCommandsOnlyItsPlayersTroops) {
    IniciarDiplomacia();
    CCivilizacion* propia = Bando("uno");
    CCivilizacion* ajena = Bando("dos");
    CTropa* suya = Tropa(3, &filas, 4.0f, 4.0f);
    CTropa* otra = Tropa(3, &filas, 14.0f, 14.0f);
    suya->PonerCivilizacion(propia);
    otra->PonerCivilizacion(ajena);
    // The first round holds the interface to propia's player, and the second passes null to lift
    // the hold. The same message then marks one troop in the first round and both in the second.
    for (bool retenida : {true, false}) {
        SCOPED_TRACE(retenida);
        interfaz.RetenerAJugador(retenida ? DarJugadorDeCivilizacion(propia) : nullptr);
        for (CTropa* t : {suya, otra}) {
            t->PonerFlags(t->DarFlags() & ~0x2000u);
        }
        buffer.End();
        TValoresOrden valores;
        valores.logico = true;
        Escribir(ORDEN_MARCAR_TROPAS, &valores,
                 {{suya->DarHandle(), ENTRADA_TROPA}, {otra->DarHandle(), ENTRADA_TROPA}});
        EXPECT_TRUE(Ejecutar());
        EXPECT_TRUE(Marcada(suya));
        EXPECT_EQ(Marcada(otra), !retenida);
    }
    // Speaking for another side does nothing.
    interfaz.RetenerAJugador(DarJugadorDeCivilizacion(propia));
    ASSERT_EQ(IniciarAlianzas(), 0);
    buffer.End();
    TValoresOrden valores;
    // The speaking side is ajena while the interface is held to propia's player. The order is
    // still read whole and returns true, but no alliance may come of it.
    valores.byte = static_cast<uint8_t>(ajena->DarIndice());
    valores.otroByte = static_cast<uint8_t>(propia->DarIndice());
    Escribir(ORDEN_CREAR_ALIANZA, &valores, {});
    EXPECT_TRUE(Ejecutar());
    EXPECT_FALSE(CivilizacionesAliadas(propia, ajena));
    suya->PonerCivilizacion(nullptr);
    otra->PonerCivilizacion(nullptr);
    TerminarDiplomacia();
}

}  // namespace
