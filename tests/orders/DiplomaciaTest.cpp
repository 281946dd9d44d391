/*
 * Checks the alliance, team, victory and save rules of diplomacy through its free functions. Those
 * functions share one module-wide state, so the fixture starts it before each test and ends it
 * afterwards. A civilization enters the world first and then gets a player, and IniciarAlianzas
 * builds the matrix that the alliance calls work on. The game mode double keeps the endings and
 * chat messages that diplomacy produces. The save tests pass the same state through a temporary
 * file and judge it by its bytes as well as by its values.
 */
#include "orders/Diplomacia.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/base/ArchivoPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// Records what diplomacy tells the player and the mission.
class InterfazDiplomaciaPrueba : public CInterfazJuegoMuda {
public:
    // The type check runs for each message in any test here, so a message of another type fails
    // the test that caused it.
    void AnyadirMensajeChat(int32_t tipo, const char16_t*, const char16_t* texto,
                            const char16_t*) override {
        EXPECT_EQ(tipo, 4);
        mensajes.emplace_back(texto);
    }
    void TocarVoz(int32_t voz) override { voces.push_back(voz); }

    std::vector<std::u16string> mensajes;
    std::vector<int32_t> voces;
};

class ModoDiplomaciaPrueba : public CModoJuegoCon<InterfazDiplomaciaPrueba> {
public:
    // Every call is kept, so an ending reported twice shows up as an extra element.
    void FinalizarMision(bool victoria) override { finales.push_back(victoria); }

    std::vector<bool> finales;
};

class DiplomaciaTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniciarDiplomacia();
        mundo.PonerModoJuego(&modo);
    }
    // Runs before the fixture's members are destroyed, so diplomacy ends while the world and its
    // civilizations still exist.
    void TearDown() override { TerminarDiplomacia(); }

    // The neutral flag is set before the player is made. EXPECT is used because ASSERT cannot be
    // used in a function that returns a value.
    CCivilizacion* Civilizacion(const char* nombre, bool neutral = false) {
        CCivilizacion* civilizacion = mundo.NuevaCivilizacion(nombre);
        civilizacion->PonerNeutral(neutral);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        AnyadirJugadorDeCivilizacion(civilizacion);
        return civilizacion;
    }
    // n civilizations c0 .. c(n-1), each its own player, and the matrix.
    std::vector<CCivilizacion*> Civilizaciones(int n) {
        std::vector<CCivilizacion*> todas;
        for (int i = 0; i < n; i++) {
            todas.push_back(Civilizacion(("c" + std::to_string(i)).c_str()));
        }
        // Comes after the loop so that the matrix covers all n civilizations; one added later is
        // the case of a civilization made in play.
        EXPECT_EQ(IniciarAlianzas(), 0);
        return todas;
    }
    // A player without allies counts as a team of its own: five unallied civilizations give 5.
    static int NumEquipos() { return DarDiplomacia().equipos.DarNumElementos(); }

    // Declared before mundo, so it is destroyed after the world that points to it.
    ModoDiplomaciaPrueba modo;
    CMundo mundo;
};

TEST_F(DiplomaciaTest, AlliancesFollowTheMatrixRules) {
    std::vector<CCivilizacion*> c = Civilizaciones(5);
    // A civilization is its own ally, and making or breaking that changes nothing.
    CrearAlianza(c[0], c[0], true);
    RomperAlianza(c[0], c[0], true);
    EXPECT_TRUE(CivilizacionesAliadas(c[0], c[0]));
    EXPECT_FALSE(CivilizacionesAliadas(c[0], c[1]));
    EXPECT_EQ(NumEquipos(), 5);

    // a-a1 and b-b1, then a-b: a1-b and b1-a, but a1 and b1 stay enemies.
    CrearAlianza(c[0], c[1], true);
    CrearAlianza(c[2], c[3], true);
    CrearAlianza(c[0], c[2], true);
    EXPECT_TRUE(CivilizacionesAliadas(c[1], c[2]));
    EXPECT_TRUE(CivilizacionesAliadas(c[3], c[0]));
    EXPECT_FALSE(CivilizacionesAliadas(c[1], c[3]));
    EXPECT_TRUE(JugadoresAliados(0, 2));

    // a allied to b and c: breaking a-b leaves a alone and b-c allies.
    RomperAlianza(c[0], c[2], true);
    // c[1] is in the range too: breaking with c[2] also costs c[0] its older alliance with c[1].
    for (int k = 1; k < 5; k++) {
        EXPECT_FALSE(CivilizacionesAliadas(c[0], c[k])) << k;
    }
    EXPECT_TRUE(CivilizacionesAliadas(c[2], c[3]));
    // This alliance came only from c[0] joining c[2], yet it outlives their break.
    EXPECT_TRUE(CivilizacionesAliadas(c[1], c[2]));
}

TEST_F(DiplomaciaTest, RequestsMakeAnAllianceOnlyWhenAnswered) {
    std::vector<CCivilizacion*> c = Civilizaciones(2);
    // The result tells whether the request completed an alliance: false while it waits, true when
    // it answers one from the other side.
    EXPECT_FALSE(SolicitarAlianza(c[0], c[1]));
    EXPECT_TRUE(HaySolicitudAlianza(c[0], c[1]));
    EXPECT_FALSE(CivilizacionesAliadas(c[0], c[1]));
    EXPECT_TRUE(SolicitarAlianza(c[1], c[0]));
    EXPECT_TRUE(CivilizacionesAliadas(c[0], c[1]));
    EXPECT_EQ(DarDiplomacia().solicitudes.DarNumElementos(), 0);
    EXPECT_EQ(NumEquipos(), 1);
}

TEST_F(DiplomaciaTest, AnAllianceChangeClearsAMinorityCountdown) {
    std::vector<CCivilizacion*> c = Civilizaciones(3);
    TEquipo* equipo = DarEquipoDeJugador(DarJugadorDeCivilizacion(c[0]));
    ASSERT_NE(equipo, nullptr);
    equipo->inferioridad = true;
    equipo->cuentaAtras = 400;
    // c[0] takes no part in this alliance, yet its countdown must be cleared as well.
    CrearAlianza(c[1], c[2], true);
    // The team is looked up again rather than trusting the pointer taken before the alliance
    // change.
    equipo = DarEquipoDeJugador(DarJugadorDeCivilizacion(c[0]));
    EXPECT_FALSE(equipo->inferioridad);
    EXPECT_EQ(equipo->cuentaAtras, 0);
}

TEST_F(DiplomaciaTest, NeutralPlayersBelongToNoTeam) {
    CCivilizacion* neutral = Civilizacion("n", true);
    Civilizaciones(1);
    EXPECT_EQ(DarEquipoDeJugador(DarJugadorDeCivilizacion(neutral)), nullptr);
    // Neutrality must hold when the teams are rebuilt, not just when they are first made.
    ReconstruirEquipos();
    EXPECT_EQ(DarEquipoDeJugador(DarJugadorDeCivilizacion(neutral)), nullptr);
    EXPECT_EQ(NumEquipos(), 1);
}

TEST_F(DiplomaciaTest, AnAssociatedCivilizationJoinsThePlayerAndIsItsAlly) {
    CCivilizacion* roma = Civilizacion("Roma");
    CCivilizacion* aliada = Civilizacion("Ostia");
    PonerJugadorLocal(DarJugadorDeCivilizacion(roma));
    // The player is found without regard to case, and the one aliada had before goes away, which
    // leaves a single player.
    AsociarCivilizacionAJugador(aliada, u"ROMA");
    EXPECT_EQ(DarDiplomacia().jugadores.DarNumElementos(), 1);
    EXPECT_TRUE(aliada->EsLocal());
    EXPECT_EQ(DarNumCivilizacionesLocales(), 2);
    EXPECT_EQ(DarCivilizacionLocal(1), aliada);
    // With two local civilizations, 2 is just past the end and gives null, as does a negative
    // index.
    EXPECT_EQ(DarCivilizacionLocal(2), nullptr);
    EXPECT_EQ(DarCivilizacionLocal(-1), nullptr);
    ASSERT_EQ(IniciarAlianzas(), 0);
    EXPECT_TRUE(CivilizacionesAliadas(roma, aliada));
    EXPECT_EQ(NumEquipos(), 1);
    // An unknown player name leaves the association as it was.
    AsociarCivilizacionAJugador(aliada, u"Nadie");
    EXPECT_EQ(DarJugadorDeCivilizacion(aliada), DarJugadorDeCivilizacion(roma));
}

TEST_F(DiplomaciaTest, ACivilizationMadeInPlayIsAlliedOnlyWithItself) {
    std::vector<CCivilizacion*> c = Civilizaciones(2);
    CrearAlianza(c[0], c[1], true);
    CCivilizacion* nueva = Civilizacion("nueva");
    EXPECT_EQ(nueva->DarIndice(), 2);
    EXPECT_TRUE(CivilizacionesAliadas(nueva, nueva));
    EXPECT_FALSE(CivilizacionesAliadas(nueva, c[0]));
    EXPECT_TRUE(CivilizacionesAliadas(c[0], c[1]));
    EXPECT_NE(DarEquipoDeJugador(DarJugadorDeCivilizacion(nueva)), nullptr);
    // Allying with c[0] also brings in its ally c[1].
    CrearAlianza(nueva, c[0], true);
    EXPECT_TRUE(CivilizacionesAliadas(nueva, c[1]));
}

TEST_F(DiplomaciaTest, TeamVictoryNeedsOneTeamLeftAfterAChange) {
    struct Caso {
        const char* nombre;
        std::vector<int> vencidas;
        std::vector<bool> finales;
        size_t avisos;
    };
    const Caso casos[] = {
        {"the last two beaten in one tick: nobody wins", {0, 1, 2}, {}, 0},
        {"the local team left: victory", {1, 2}, {true}, 0},
        {"another team left: a notice", {0}, {}, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        IniciarDiplomacia();
        CMundo otro;
        otro.PonerModoJuego(&modo);
        modo.finales.clear();
        modo.interfaz.mensajes.clear();
        std::vector<CCivilizacion*> c;
        for (const char* nombre : {"a", "b", "c"}) {
            CCivilizacion* civilizacion = otro.NuevaCivilizacion(nombre);
            ASSERT_TRUE(otro.AnyadirCivilizacion(civilizacion));
            AnyadirJugadorDeCivilizacion(civilizacion);
            c.push_back(civilizacion);
        }
        ASSERT_EQ(IniciarAlianzas(), 0);
        // Leaves two teams, a alone and b with c. Beating 1 and 2 therefore leaves the local team,
        // and beating 0 leaves the other one.
        CrearAlianza(c[1], c[2], false);
        PonerJugadorLocal(DarJugadorDeCivilizacion(c[0]));
        ActivarVictoriaPorEquipos(true);
        for (int i : caso.vencidas) {
            c[i]->PonerDerrotada(true);
        }
        ActualizarDiplomacia();
        // The second update must add nothing: one victory stays one element and one notice stays
        // one message.
        ActualizarDiplomacia();
        EXPECT_EQ(modo.finales, caso.finales);
        EXPECT_EQ(modo.interfaz.mensajes.size(), caso.avisos);
        // Ends diplomacy while this case's world is still alive, since otro is destroyed at the
        // end of the iteration.
        TerminarDiplomacia();
    }
}

TEST_F(DiplomaciaTest, AnAbandonedPlayerIsBeaten) {
    std::vector<CCivilizacion*> c = Civilizaciones(2);
    AbandonarJugador(u"C1");
    AbandonarJugador(u"nadie");
    EXPECT_FALSE(c[0]->EstaDerrotada());
    EXPECT_TRUE(c[1]->EstaDerrotada());
}

TEST_F(DiplomaciaTest, EndingTeamsMarksTheOthersOrTheLocalTeamOut) {
    std::vector<CCivilizacion*> c = Civilizaciones(3);
    PonerJugadorLocal(DarJugadorDeCivilizacion(c[1]));
    // With true the local team is returned still in play and the others are marked out; with false
    // the returned local team is itself out.
    TEquipo* propio = TerminarEquipos(true);
    ASSERT_NE(propio, nullptr);
    EXPECT_TRUE(propio->ContieneJugador(DarJugadorLocal()));
    EXPECT_FALSE(propio->fuera);
    EXPECT_TRUE(DarEquipoDeJugador(DarJugadorDeCivilizacion(c[0]))->fuera);
    EXPECT_TRUE(TerminarEquipos(false)->fuera);
}

// --- the saved block ---

class DiplomaciaGuardadaTest : public DiplomaciaTest {
protected:
    // One function both writes and reads the block, with a new context for each pass; 0 is success
    // and 1 is failure.
    int Pasar(bool escribir) {
        return prueba::Pasar(ruta, escribir, [](CArchivo* archivo) {
            CContextoSerializacion contexto;
            return SerializarDiplomacia(archivo, &contexto);
        });
    }
    // Three players, one with two civilizations, two teams and a local player.
    void Llenar() {
        CCivilizacion* a = Civilizacion("a");
        CCivilizacion* b = Civilizacion("b");
        CCivilizacion* b2 = Civilizacion("b2");
        CCivilizacion* c = Civilizacion("c");
        // b2 moves to b's player, so four civilizations share three players, and the alliance
        // below makes the teams a with c and b with b2.
        AsociarCivilizacionAJugador(b2, u"b");
        ASSERT_EQ(IniciarAlianzas(), 0);
        CrearAlianza(a, c, false);
        PonerJugadorLocal(DarJugadorDeCivilizacion(b));
        // Nonzero values here and in the countdown, so that a field zeroed by loading changes the
        // bytes of the next save.
        DarJugadorDeCivilizacion(c)->estadisticas.muertes = 7;
        DarEquipoDeJugador(DarJugadorDeCivilizacion(a))->cuentaAtras = 33;
        ASSERT_EQ(DarDiplomacia().jugadores.DarNumElementos(), 3);
        ASSERT_EQ(NumEquipos(), 2);
    }

    std::string ruta = prueba::RutaTemporal("diplomacia", "bloque.sav");
};

TEST_F(DiplomaciaGuardadaTest, SaveLoadSaveGivesTheSameBytes) {
    Llenar();
    ASSERT_EQ(Pasar(true), 0);
    const prueba::TBytesArchivo primero = prueba::Leer(ruta);
    ASSERT_EQ(Pasar(false), 0);
    EXPECT_EQ(DarDiplomacia().jugadores.DarNumElementos(), 3);
    EXPECT_EQ(NumEquipos(), 2);
    ASSERT_NE(DarJugadorLocal(), nullptr);
    EXPECT_EQ(DarJugadorLocal()->civilizaciones.DarNumElementos(), 2);
    // c still answers to 3, its place among the four civilizations, though only three players
    // remain.
    EXPECT_TRUE(JugadoresAliados(0, 3));
    EXPECT_FALSE(JugadoresAliados(0, 1));
    ASSERT_EQ(Pasar(true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

TEST_F(DiplomaciaGuardadaTest, NoLocalPlayerIsOneFalseByte) {
    Llenar();
    ASSERT_EQ(Pasar(true), 0);
    const size_t conLocal = prueba::Leer(ruta).size();
    PonerJugadorLocal(nullptr);
    ASSERT_EQ(Pasar(true), 0);
    // The four bytes that follow the flag are written only when there is a local player.
    EXPECT_EQ(prueba::Leer(ruta).size(), conLocal - 4);
    ASSERT_EQ(Pasar(false), 0);
    EXPECT_EQ(DarJugadorLocal(), nullptr);
}

TEST_F(DiplomaciaGuardadaTest, EveryCutOfTheBlockFails) {
    Llenar();
    ASSERT_EQ(Pasar(true), 0);
    const prueba::TBytesArchivo entero = prueba::Leer(ruta);
    // Stops one byte short of the whole block, which is the one length that must load.
    for (size_t largo = 0; largo < entero.size(); largo++) {
        prueba::Escribir(ruta, prueba::TBytesArchivo(entero.begin(), entero.begin() + largo));
        EXPECT_EQ(Pasar(false), 1) << largo;
    }
}

TEST_F(DiplomaciaGuardadaTest, BadCountsFail) {
    Llenar();
    ASSERT_EQ(Pasar(true), 0);
    const prueba::TBytesArchivo entero = prueba::Leer(ruta);
    // The tail is the index count, the matrix's sides, its 16 bytes and nothing else.
    const size_t cola = entero.size() - 16 - 12;
    struct Caso {
        const char* nombre;
        size_t desde;
        std::vector<int32_t> valores;
        size_t extra;
    };
    // The extra bytes make sure a case does not fail merely for lack of data: 16 + 9 is exactly 5
    // x 5, and 16 + 2000 exceeds 40 x 40 = 1600. In the huge case the product of the sides, cut to
    // 32 bits, is 1, so a size check done in 32 bits would let it through.
    const Caso casos[] = {
        {"a 5 x 5 matrix under 4 indices", cola, {4, 5, 5}, 9},
        {"rows and columns apart", cola, {4, 4, 2}, 0},
        {"more than 32 indices", cola, {40, 40, 40}, 2000},
        {"a huge matrix", cola, {4, 0x7fffffff, 0x7fffffff}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::TBytesArchivo danyado(entero.begin(), entero.begin() + caso.desde);
        for (int32_t valor : caso.valores) {
            for (int b = 0; b < 4; b++) {
                // Writes the lowest byte first, so 40 becomes 28 00 00 00 in hexadecimal.
                danyado.push_back(static_cast<uint8_t>(static_cast<uint32_t>(valor) >> (8 * b)));
            }
        }
        danyado.insert(danyado.end(), 16 + caso.extra, 1);
        prueba::Escribir(ruta, danyado);
        EXPECT_EQ(Pasar(false), 1);
    }
}

TEST_F(DiplomaciaTest, AlliesShareTheFirstOnesVisibilityMapAndTakeTheirOwnWhenParted) {
    std::vector<CCivilizacion*> c = Civilizaciones(2);
    mundo.CrearMapasVisibilidad(true, 2);
    // Kept to compare addresses later: after the break c[1] must get back this very map, so it has
    // to survive while the shared one is in use.
    const CMapaVisibilidad* propio = c[1]->DarMapaVisibilidad();
    ASSERT_NE(propio, nullptr);
    CrearAlianza(c[0], c[1], true);
    EXPECT_EQ(c[1]->DarMapaVisibilidad(), c[0]->DarMapaVisibilidad());
    RomperAlianza(c[0], c[1], true);
    EXPECT_EQ(c[1]->DarMapaVisibilidad(), propio);
    EXPECT_NE(c[0]->DarMapaVisibilidad(), propio);
}

}  // namespace
