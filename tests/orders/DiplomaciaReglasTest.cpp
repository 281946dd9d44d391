// The diplomacy rules that need troops and a network session: the minority countdown, the
// settling of a departed player, the rules of a mission outside the catalogue and the structures
// that go with a departed player's troops.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "structures/Barracon.h"
#include "tests/orders/TransporteMemoria.h"
#include "tests/structures/EstructuraConDuenyoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"

namespace {

// A game mode whose interface records the countdown texts.
class ModoReglasPrueba : public CModoInterfazMuda {
public:
    void MostrarTimer(bool visible, const char16_t* texto) override {
        // Each call adds one entry. A hidden timer and a visible one without text get their own
        // marks, so neither can be confused with a real countdown text.
        timers.emplace_back(visible ? (texto ? texto : u"(null)") : u"(oculto)");
    }

    std::vector<std::u16string> timers;
};

// Records the host's settling orders.
class OrdenesPrueba : public IOrdenesDiplomacia {
public:
    void DarOrdenCederTropas(const char16_t* ausente, const char16_t* heredero) override {
        // The names are copied into strings, so the records stay valid whatever becomes of the
        // pointers received.
        cesiones.emplace_back(ausente, heredero);
    }
    void DarOrdenAbandonoJugador(const char16_t* ausente) override {
        abandonos.emplace_back(ausente);
    }

    std::vector<std::pair<std::u16string, std::u16string>> cesiones;
    std::vector<std::u16string> abandonos;
};

CTransporteDirectPlay* CrearTransporte() { return new CTransporteMemoria(); }

class DiplomaciaReglasTest : public FormacionTropaPrueba {
protected:
    // The base fixture comes first because it prepares the world. The race must be defined before
    // Bando creates a side of it, and the diplomacy starts once the world has its game mode.
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        CDefinicionesTropaPrueba::Raza("Pruebas", soldado);
        mundo.PonerModoJuego(&modo);
        IniciarDiplomacia();
    }
    // Undoes SetUp in reverse. The world lets go of modo, which belongs to this fixture, before
    // the base fixture is taken down.
    void TearDown() override {
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        FormacionTropaPrueba::TearDown();
    }

    // A side of its own player with a troop of n soldiers.
    CCivilizacion* Bando(const char* nombre, int32_t soldados) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Pruebas", 0, "");
        // Only EXPECT works here: the ASSERT macros return without a value, which a function that
        // returns a pointer does not allow.
        EXPECT_NE(civilizacion, nullptr);
        if (soldados > 0) {
            EXPECT_NE(mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(5.0f, 0.0f, 5.0f),
                                       soldados, "SOLDADO", "CUADRO", false),
                      nullptr);
        }
        return civilizacion;
    }
    // The player found is dereferenced without a check, so the civilization must already have one.
    // The tests call this after IniciarAlianzas.
    static const char16_t* Nombre(const CCivilizacion* civilizacion) {
        return DarJugadorDeCivilizacion(civilizacion)->nombre;
    }

    ModoReglasPrueba modo;
};

// The count is kept in ticks, 15 to a second, and starts at 900. Each step lowers it before
// showing it, so after tick t it stands at 899 - t: 59 whole seconds at tick 0, fewer than 15
// ticks at tick 885, and 0 at tick 899.
TEST_F(DiplomaciaReglasTest, TheMinorityCountdownShowsTheSecondsThenTheRuleInForce) {
    CCivilizacion* debil = Bando("debil", 1);
    Bando("fuerte", 20);
    ASSERT_EQ(IniciarAlianzas(), 0);
    // The countdown followed below is that of the local player's team, so the local player must be
    // on the weak side, with 1 soldier against 20.
    PonerJugadorLocal(DarJugadorDeCivilizacion(debil));
    ActivarReglaInferioridad(true);
    // The whole seconds the shown countdown stands for, once each, and the tick from which it
    // shows the rule in force (fewer than 15 ticks left).
    std::vector<int32_t> segundos;
    int tickActiva = -1;
    int tickRevelada = -1;
    for (int tick = 0; tick < 905; tick++) {
        // Emptied before each step, so the size checked afterwards proves that every tick shows
        // the timer exactly once.
        modo.timers.clear();
        ActualizarDiplomacia();
        ASSERT_EQ(modo.timers.size(), 1u) << "tick " << tick;
        EXPECT_NE(modo.timers[0], u"(oculto)") << "tick " << tick;
        const int32_t s = DarEquipoDeJugador(DarJugadorLocal())->cuentaAtras / 15;
        if (s > 0 && (segundos.empty() || segundos.back() != s)) {
            segundos.push_back(s);
        }
        // Both variables keep the first tick at which their condition held; -1 means that it has
        // not happened yet.
        tickActiva = s == 0 && tickActiva < 0 ? tick : tickActiva;
        tickRevelada = debil->EstaRevelada() && tickRevelada < 0 ? tick : tickRevelada;
    }
    ASSERT_EQ(segundos.size(), 59u);
    EXPECT_EQ(segundos.front(), 59) << "the step lowers the count before it is shown";
    EXPECT_EQ(segundos.back(), 1);
    EXPECT_EQ(tickActiva, 900 - 14 - 1);
    EXPECT_EQ(tickRevelada, 899) << "revealed when the count runs out";
}

TEST_F(DiplomaciaReglasTest, ADepartedPlayerIsSettledByTheHostThroughItsTeam) {
    // The orders are the host's to give, so the test opens a session of its own, which makes this
    // machine the host for all the cases.
    PonerCreadorTransporteDirectPlay(CrearTransporte);
    ASSERT_EQ(IniciarDirectPlay(), 0);
    ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
    struct Caso {
        const char* nombre;
        bool herederoDesconectado;
        bool herederoDerrotado;
        bool equipoFuera;
        bool equipoGanado;
        int cesiones;
        int abandonos;
    };
    const Caso casos[] = {
        {"a connected ally takes the troops", false, false, false, false, 1, 0},
        {"a disconnected ally: abandoned", true, false, false, false, 0, 1},
        {"a beaten ally: abandoned", false, true, false, false, 0, 1},
        {"a team out: neither", false, false, true, false, 0, 0},
        {"a team that won: neither", false, false, false, true, 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Every case starts from a fresh world and fresh diplomacy. The old diplomacy ends before
        // the world is unloaded and the new one starts after the world is ready again.
        TerminarDiplomacia();
        mundo.Descargar();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        IniciarDiplomacia();
        // Lives for one case only, so it is unregistered at the end of the loop body, before the
        // diplomacy could be left with a pointer to a dead object.
        OrdenesPrueba ordenes;
        PonerOrdenesDiplomacia(&ordenes);
        CCivilizacion* sale = Bando("sale", 2);
        CCivilizacion* heredera = Bando("heredera", 2);
        Bando("enemiga", 2);
        ASSERT_EQ(IniciarAlianzas(), 0);
        // The alliance puts the one who leaves and the heir in the same team, which must be so
        // before the flags of that team are set below.
        CrearAlianza(sale, heredera, true);
        DarJugadorDeCivilizacion(heredera)->desconectado = caso.herederoDesconectado;
        heredera->PonerDerrotada(caso.herederoDerrotado);
        TEquipo* equipo = DarEquipoDeJugador(DarJugadorDeCivilizacion(sale));
        ASSERT_NE(equipo, nullptr);
        equipo->fuera = caso.equipoFuera;
        equipo->ganado = caso.equipoGanado;
        JugadorDesconectado(DarJugadorDeCivilizacion(sale));
        // The player is marked as disconnected in every case, even when the team is out or has won
        // and no order is given.
        EXPECT_TRUE(DarJugadorDeCivilizacion(sale)->desconectado);
        ASSERT_EQ(static_cast<int>(ordenes.cesiones.size()), caso.cesiones);
        ASSERT_EQ(static_cast<int>(ordenes.abandonos.size()), caso.abandonos);
        if (caso.cesiones > 0) {
            EXPECT_EQ(ordenes.cesiones[0].first, Nombre(sale));
            EXPECT_EQ(ordenes.cesiones[0].second, Nombre(heredera));
        }
        if (caso.abandonos > 0) {
            EXPECT_EQ(ordenes.abandonos[0], Nombre(sale));
        }
        PonerOrdenesDiplomacia(nullptr);
    }
    CerrarSesionRed();
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
}

TEST_F(DiplomaciaReglasTest, AMissionOutsideTheCatalogueSwitchesBothRulesOn) {
    for (bool deCatalogo : {true, false}) {
        SCOPED_TRACE(deCatalogo);
        // Started again for each round, so the flags checked are those of this call and not left
        // from the round before.
        IniciarDiplomacia();
        AplicarReglasDeMision(deCatalogo);
        EXPECT_EQ(DarDiplomacia().victoriaPorEquipos, !deCatalogo);
        EXPECT_EQ(DarDiplomacia().reglaInferioridad, !deCatalogo);
    }
}

TEST_F(DiplomaciaReglasTest, ADepartedPlayersStructuresGoWithItsTroops) {
    CCivilizacion* sale = Bando("sale", 2);
    CCivilizacion* recibe = Bando("recibe", 2);
    ASSERT_EQ(IniciarAlianzas(), 0);
    std::vector<CEstructura*> estructuras;
    // The receiver's own structure sits between two of the departed player's: after the transfer
    // it must still belong to the receiver.
    for (CCivilizacion* duenya : {sale, recibe, sale}) {
        auto* estructura = new CEstructuraConDuenyo;
        ASSERT_EQ(estructura->Init(&mundo), 0);
        estructura->PonerCivilizacion(duenya);
        // The structure is entered by its handle in the world's list of ids, as the barracks below
        // is too.
        ASSERT_EQ(mundo.DarIdsEstructuras().Insertar(estructura->DarHandle(), -1), 0);
        estructuras.push_back(estructura);
    }
    // A barracks goes over by its own rule, its id moving to the new owner's list.
    auto* cuartel = new CBarracon;
    ASSERT_EQ(cuartel->Init(&mundo), 0);
    cuartel->PonerCivilizacion(sale);
    ASSERT_EQ(mundo.DarIdsEstructuras().Insertar(cuartel->DarHandle(), -1), 0);
    estructuras.push_back(cuartel);
    // The two players are identified by name, as in the orders the host gives, and not by their
    // civilizations.
    CederTropasJugador(Nombre(sale), Nombre(recibe));
    for (CEstructura* estructura : estructuras) {
        EXPECT_EQ(estructura->DarCivilizacion(), recibe);
    }
    EXPECT_EQ(sale->DarPueblos().Buscar(cuartel->DarHandle()), nullptr);
    EXPECT_NE(recibe->DarPueblos().Buscar(cuartel->DarHandle()), nullptr);
    EXPECT_EQ(sale->DarTropas().DarNumElementos(), 0);
    // The receiver's own troop plus the one taken over; the departed side is left with none.
    EXPECT_EQ(recibe->DarTropas().DarNumElementos(), 2);
}

}  // namespace
