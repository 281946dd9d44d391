/*
 * Drives the order-giving calls of a local order manager and checks what the player hears, what
 * gets queued and what the execution reports. Each test builds a selection of handles, gives an
 * order with it, and looks at the pending count and the cues at once. A call to Actualizar then
 * runs the queue, and only after it do the watch codes and the chat lines reach the recording game
 * mode. The fixture makes two sides, one of them the local player's, and keeps the selections
 * until the test ends. World, manager, diplomacy and alliances come up in that order in SetUp.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "tests/orders/BandoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"

namespace {

// A game mode whose interface records the cues, the watches and the chat lines. The speaking
// troop is the first selected entry that resolves to a troop.
class ModoOrdenesPrueba : public CModoInterfazMuda {
public:
    bool ReproduciendoSecuencia() const override { return reproduciendo; }
    CMundo* DarMundoJuego() override { return mundo; }

    // Keeps the code and the count as a pair, in the order of arrival, so a test can compare whole
    // sequences. A null name is stored as an empty string because std::string cannot be built from
    // a null pointer.
    void NotificarOrden(int32_t codigo, const TEnteVigilado*, int32_t numero,
                        const char* nombre) override {
        vigilancias.push_back({codigo, numero});
        nombres.push_back(nombre ? nombre : "");
    }
    void AnyadirMensajeChat(int32_t, const char16_t*, const char16_t* texto,
                            const char16_t*) override {
        chat.emplace_back(texto);
    }
    // A null selection gives no troop. Entries whose handle is no longer in the table, or whose
    // entity is not a troop, are passed over, so a selection of soldiers alone has no speaker.
    CTropa* DarTropaMasCercanaCamara(const CLista<TEntradaSeleccion*>* seleccion) override {
        for (auto* n = seleccion ? seleccion->DarCabeza() : nullptr; n; n = n->siguiente) {
            CEnte* ente = mundo->DarTablaEntes().BuscarHandle(n->elemento->id);
            if (CTropa* tropa = ente ? ente->ComoTropa() : nullptr) {
                return tropa;
            }
        }
        return nullptr;
    }
    // The cue strings differ in the last letter, and the flag passed in decides it, so a test
    // reads from the text which kind of order the manager announced.
    void VozMover(TVector2D, const CTropa*, bool correr) override {
        voces.push_back(correr ? "IxxR" : "IxxM");
    }
    void VozAtacar(TVector2D, const CTropa*, bool ctrl) override {
        voces.push_back(ctrl ? "IxxT" : "IxxA");
    }
    void VozOrden(TVector2D, const CTropa*) override { voces.push_back("IxxG"); }
    void VozNo(TVector2D) override { voces.push_back("IANO"); }

    CMundo* mundo = nullptr;
    bool reproduciendo = false;
    std::vector<std::string> voces;
    std::vector<std::pair<int32_t, int32_t>> vigilancias;
    std::vector<std::string> nombres;
    std::vector<std::u16string> chat;
};

using TEntradas = std::vector<TEntradaSeleccion>;

// The world, the list of troops, the formation and the soldier type come from the base fixture.
// This class adds the game mode, the manager and the two sides.
class GestorRedJuegoOrdenesTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        filas.maximoUnidades = 20;
        // The mode gets its world and the world gets its mode before Init, since the manager is
        // handed only the mode and asks it for the rest.
        modo.mundo = &mundo;
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        ASSERT_EQ(gestor.Init(&modo), 0);
        IniciarDiplomacia();
        propia = Bando("propia");
        aliada = Bando("aliada");
        ASSERT_EQ(IniciarAlianzas(), 0);
        // With the player of the first side as the local one, troops of the other side stand for
        // those the local player does not command.
        PonerJugadorLocal(DarJugadorDeCivilizacion(propia));
    }
    void TearDown() override {
        // LiberarSeleccion releases the entries, while the list objects themselves belong to the
        // unique_ptr and go with the fixture.
        for (auto& lista : listas) {
            CCodificadorOrdenes::LiberarSeleccion(lista.get());
        }
        // Troops let go of their side while the sides still exist. The loop touches each pointer
        // in the list, so a test that deletes a troop must take it out of the list first.
        for (CTropa* tropa : tropas) {
            tropa->PonerCivilizacion(nullptr);
        }
        gestor.End();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        FormacionTropaPrueba::TearDown();
    }

    CCivilizacion* Bando(const char* nombre) { return prueba::NuevoBando(&mundo, nombre); }
    // A troop of the side with n soldiers.
    CTropa* TropaDe(CCivilizacion* bando, const char* tipo, int32_t n, float x, float z) {
        CTropa* tropa = TropaDeTipo(tipo, n, &filas, x, z);
        tropa->PonerCivilizacion(bando);
        return tropa;
    }
    // The entries as the interface's selection; the list frees them when the test ends.
    TListaSeleccion* Seleccion(const TEntradas& entradas) {
        // Each call makes its own list. Growing the vector moves the unique_ptr and not the list
        // it points to, so pointers returned earlier stay valid until TearDown.
        listas.emplace_back(new TListaSeleccion);
        for (const TEntradaSeleccion& entrada : entradas) {
            (void)listas.back()->Anyadir(new TEntradaSeleccion(entrada));
        }
        return listas.back().get();
    }
    // The troop must have at least one soldier, as the head of the list is used without a check.
    static int32_t Primer(const CTropa* tropa) {
        return tropa->DarUnidades().DarCabeza()->elemento->DarHandle();
    }

    ModoOrdenesPrueba modo;
    CGestorRedJuegoLocal gestor;
    CCivilizacion* propia = nullptr;
    CCivilizacion* aliada = nullptr;
    std::vector<std::unique_ptr<TListaSeleccion>> listas;
};

TEST_F(GestorRedJuegoOrdenesTest, AMoveSpeaksByItsFlagsAndFiresItsWatchesOnceExecuted) {
    CTropa* nuestra = TropaDe(propia, "SOLDADO", 4, 5.0f, 5.0f);
    CTropa* deAliado = TropaDe(aliada, "SOLDADO", 4, 12.0f, 12.0f);
    struct Caso {
        const char* nombre;
        TEntradas entradas;
        int32_t flags;
        int encoladas;
        std::vector<std::string> voces;
        std::vector<int32_t> vigilancias;
    };
    // The flag bits add up. 0x10 alone gives VIGILAR_MOVER, and 0x11, which is 0x10 plus 0x01,
    // gives VIGILAR_CORRER after it; 0x20 gives a pair of its own. The order of the codes counts,
    // because the vectors are compared element by element.
    const Caso casos[] = {
        {"only soldiers: refused, nobody speaks", {{Primer(nuestra), ENTRADA_UNIDAD}}, 0x11, 0, {},
         {}},
        {"0x11: the run cue, watches 1 and 18", {{nuestra->DarHandle(), ENTRADA_TROPA}}, 0x11, 1,
         {"IxxR"}, {VIGILAR_MOVER, VIGILAR_CORRER}},
        {"0x20: the move cue, watches 2 and 3", {{nuestra->DarHandle(), ENTRADA_TROPA}}, 0x20, 1,
         {"IxxM"}, {VIGILAR_MOVER_ACTITUD, VIGILAR_MOVER_ORIENTAR}},
        {"an ally's troop speaks no cue", {{deAliado->DarHandle(), ENTRADA_TROPA}}, 0x10, 1, {},
         {VIGILAR_MOVER}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share one mode and one manager. The records are cleared here, and the queue is
        // emptied by the step at the end of the previous case, so the pending count can be
        // compared with 0 or 1.
        modo.voces.clear();
        modo.vigilancias.clear();
        gestor.DarOrdenMoverTropas(CrearVector2D(15.0f, 15.0f), caso.flags, -1, 0.0f, 1.0f,
                                   Seleccion(caso.entradas));
        EXPECT_EQ(gestor.DarNumOrdenesPendientes(), caso.encoladas);
        EXPECT_EQ(modo.voces, caso.voces);
        EXPECT_TRUE(modo.vigilancias.empty()) << "watches wait for the execution";
        // For the refused case this step runs an empty queue and the list of codes must stay
        // empty.
        gestor.Actualizar();
        std::vector<int32_t> codigos;
        for (const auto& [codigo, numero] : modo.vigilancias) {
            codigos.push_back(codigo);
            // The count reported with a watch is the number of selected entries, 1 in these cases,
            // and not the 4 soldiers of the troop.
            EXPECT_EQ(numero, static_cast<int32_t>(caso.entradas.size()));
        }
        EXPECT_EQ(codigos, caso.vigilancias);
    }
}

TEST_F(GestorRedJuegoOrdenesTest, ARefusedOrderPlaysTheRefusalEvenForAnAlly) {
    CTropa* deAliado = TropaDe(aliada, "SOLDADO", 4, 12.0f, 12.0f);
    CTropa* objetivo = TropaDe(aliada, "SOLDADO", 2, 3.0f, 3.0f);
    // The handle is read while the troop is alive; after the delete below the pointer could no
    // longer be asked for it.
    const int32_t idObjetivo = objetivo->DarHandle();
    // The target is gone before the order is given.
    tropas.pop_back();
    // The target was made last, so pop_back took out exactly this troop and TearDown will not
    // touch it again. Its side is cleared before the delete, as TearDown does for the others.
    objetivo->PonerCivilizacion(nullptr);
    delete objetivo;
    gestor.DarOrdenAtacar(idObjetivo, 0, Seleccion({{deAliado->DarHandle(), ENTRADA_TROPA}}));
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 0);
    EXPECT_EQ(modo.voces, (std::vector<std::string>{"IANO"}));
}

TEST_F(GestorRedJuegoOrdenesTest, AJoinNeedsTwoJoinableTroopsOfOneTypeInAnyOrder) {
    // The second type shares the formation of the first, so the type is what separates the troops
    // in the refused case.
    CDefinicionesTropaPrueba::Unidad("OTRO", "INFANTERIA_LIGERA", -1, "CUADRO")->formacionEstandar =
        &filas;
    CTropa* a = TropaDe(propia, "SOLDADO", 3, 4.0f, 4.0f);
    CTropa* otro = TropaDe(propia, "OTRO", 3, 8.0f, 4.0f);
    CTropa* b = TropaDe(propia, "SOLDADO", 3, 12.0f, 4.0f);
    struct Caso {
        const char* nombre;
        std::vector<CTropa*> seleccion;
        bool encolada;
    };
    const Caso casos[] = {
        {"a pair with another type between", {a, otro, b}, true},
        {"the pair the other way round", {b, a, otro}, true},
        {"one troop per type", {a, otro}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        modo.voces.clear();
        TEntradas entradas;
        for (CTropa* tropa : caso.seleccion) {
            entradas.push_back({tropa->DarHandle(), ENTRADA_TROPA});
        }
        gestor.DarOrdenUnirTropas(0, Seleccion(entradas));
        EXPECT_EQ(gestor.DarNumOrdenesPendientes(), caso.encolada ? 1 : 0);
        EXPECT_EQ(modo.voces, (std::vector<std::string>{caso.encolada ? "IxxG" : "IANO"}));
        // An accepted join is run here so that the next case again starts from an empty queue.
        while (gestor.DarNumOrdenesPendientes() > 0) {
            gestor.Actualizar();
        }
    }
}

TEST_F(GestorRedJuegoOrdenesTest, ATroopAtItsTypesMaximumDoesNotCountForAJoin) {
    soldado->maxUnidadesTropa = 4;
    CTropa* llena = TropaDe(propia, "SOLDADO", 4, 4.0f, 4.0f);
    CTropa* a = TropaDe(propia, "SOLDADO", 3, 8.0f, 4.0f);
    CTropa* b = TropaDe(propia, "SOLDADO", 2, 12.0f, 4.0f);
    gestor.DarOrdenUnirTropas(0, Seleccion({{llena->DarHandle(), ENTRADA_TROPA},
                                            {a->DarHandle(), ENTRADA_TROPA}}));
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 0);
    EXPECT_EQ(modo.voces, (std::vector<std::string>{"IANO"}));
    modo.voces.clear();
    // With the full troop ignored, a and b remain as the needed pair. They hold 3 + 2 = 5
    // soldiers, more than the maximum of 4, and the order is still queued, so the sum does not
    // have to fit.
    gestor.DarOrdenUnirTropas(0, Seleccion({{llena->DarHandle(), ENTRADA_TROPA},
                                            {a->DarHandle(), ENTRADA_TROPA},
                                            {b->DarHandle(), ENTRADA_TROPA}}));
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 1);
    EXPECT_EQ(modo.voces, (std::vector<std::string>{"IxxG"}));
}

TEST_F(GestorRedJuegoOrdenesTest, AReplayLetOnlyTheStepThrough) {
    CTropa* nuestra = TropaDe(propia, "SOLDADO", 4, 5.0f, 5.0f);
    modo.reproduciendo = true;
    gestor.PonerBloqueoReproduccion(true);
    // The three blocked orders leave no cue either, not even the refusal, unlike an order turned
    // down for its target.
    gestor.DarOrdenHoldPosition(true, Seleccion({{nuestra->DarHandle(), ENTRADA_TROPA}}));
    gestor.DarOrdenPausa(true);
    gestor.DarOrdenMensajeChat(u"hola", u"propia", u"", 0);
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 0);
    EXPECT_TRUE(modo.voces.empty());
    gestor.DarOrdenPaso();
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 1);
}

TEST_F(GestorRedJuegoOrdenesTest, AChatTextTravelsCutTo1023Characters) {
    const std::u16string largo(1500, u'x');
    gestor.DarOrdenMensajeChat(largo.c_str(), u"propia", nullptr, 0);
    gestor.Actualizar();
    ASSERT_EQ(modo.chat.size(), 1u);
    // The text of 1500 characters must arrive as its first 1023; comparing whole strings checks
    // both the length and the content.
    EXPECT_EQ(modo.chat[0], std::u16string(1023, u'x'));
}

TEST_F(GestorRedJuegoOrdenesTest, AnAbilityWithoutANameDoesNothingAndTheAttitudeWatchFollowsTheChoice) {
    CTropa* nuestra = TropaDe(propia, "SOLDADO", 4, 5.0f, 5.0f);
    gestor.DarOrdenEjecutarHabilidad(nullptr, -1, CrearVector2D(0.0f, 0.0f), 0,
                                     Seleccion({{nuestra->DarHandle(), ENTRADA_TROPA}}));
    EXPECT_EQ(gestor.DarNumOrdenesPendientes(), 0);
    EXPECT_TRUE(modo.voces.empty()) << "no name: nothing at all";
    // the executed order's selection goes with it.
    for (bool defensiva : {true, false}) {
        // Both orders are queued before a single step runs them, and each has a list of its own.
        // The selection holds a troop and one of its soldiers, so each watch reports 2 entries.
        gestor.DarOrdenCambioActitud(defensiva, Seleccion({{nuestra->DarHandle(), ENTRADA_TROPA},
                                                           {Primer(nuestra), ENTRADA_UNIDAD}}));
    }
    gestor.Actualizar();
    EXPECT_EQ(modo.vigilancias,
              (std::vector<std::pair<int32_t, int32_t>>{{VIGILAR_DEFENSIVA, 2}, {VIGILAR_OFENSIVA, 2}}));
}

}  // namespace
