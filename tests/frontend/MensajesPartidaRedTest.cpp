/*
 * Checks that the messages of a network game's setup come back from a buffer as they were written,
 * and that damaged ones do no more than they should. A configuration message carries only the
 * fields its subtype needs; a start message carries the mode and every player with his troops. In
 * both, the caller starts the reading and takes the type byte before handing the buffer to the
 * reader. A configuration message cut short is read with zeros, while a start message whose counts
 * do not fit is refused as a whole.
 */
#include "frontend/MensajesPartidaRed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/GestorMemoria.h"
#include "orders/BufferMensaje.h"

namespace {

// Every field gets a value that an untouched record does not have, so a field that should not
// travel is noticed if it does. The four bytes of the id all differ, which shows up a wrong byte
// order.
TMensajeConfiguracion Completo(uint8_t subtipo, bool respuesta = false) {
    TMensajeConfiguracion m;
    m.subtipo = subtipo;
    m.respuesta = respuesta;
    // The size of the literal includes its terminator: four characters of two bytes, 8 bytes in
    // all.
    std::memcpy(m.nombre, u"Ana", sizeof u"Ana");
    m.id = 0x01020304;
    m.color = 5;
    m.equipo = 3;
    std::strcpy(m.raza, "Barbaros");
    m.listo = 1;
    m.adelante = 1;
    m.mostrar = 1;
    return m;
}

// Which fields a subtype carries, to compare the ones that travel.
struct TCampos {
    // The order matters, since the table fills these by position. An empty pair of braces means
    // that no field travels.
    bool nombre, id, color, equipo, raza, listo, adelante, mostrar;
};

// Compares what was sent, a, with what arrived, b. A field outside the subtype must arrive as zero
// or empty, even though the sender had filled it.
void ExpectIguales(const TMensajeConfiguracion& a, const TMensajeConfiguracion& b,
                   const TCampos& c, int subtipo) {
    EXPECT_EQ(a.subtipo, b.subtipo) << subtipo;
    EXPECT_EQ(std::u16string(b.nombre), c.nombre ? std::u16string(a.nombre) : u"") << subtipo;
    EXPECT_EQ(b.id, c.id ? a.id : 0) << subtipo;
    EXPECT_EQ(b.color, c.color ? a.color : 0) << subtipo;
    EXPECT_EQ(b.equipo, c.equipo ? a.equipo : 0) << subtipo;
    EXPECT_STREQ(b.raza, c.raza ? a.raza : "") << subtipo;
    EXPECT_EQ(b.listo, c.listo ? a.listo : 0) << subtipo;
    EXPECT_EQ(b.adelante, c.adelante ? a.adelante : 0) << subtipo;
    EXPECT_EQ(b.mostrar, c.mostrar ? a.mostrar : 0) << subtipo;
}

// Writes a record and reads it back into a new one, after dropping the last cortar bytes. The type
// byte is taken here because LeerConfiguracion begins at the subtype.
TMensajeConfiguracion IdaYVuelta(const TMensajeConfiguracion& m, int32_t cortar = 0) {
    CBufferMensaje buffer;
    EXPECT_EQ(buffer.Init(64), 0);
    EscribirConfiguracion(buffer, m);
    // The end is moved before the reading starts, so the reader meets a message that simply stops
    // early.
    buffer.PonerLongitud(buffer.DarLongitud() - cortar);
    static_cast<void>(buffer.EmpezarLectura());
    EXPECT_EQ(buffer.LeerByte(), MSG_MENU_CONFIGURACION);
    TMensajeConfiguracion leido;
    LeerConfiguracion(buffer, &leido);
    return leido;
}

// CFG_ESTADO appears twice because its answer carries more than its request: colour, team, race
// and readiness besides the name and id. The answer flag itself has to survive the trip as well.
TEST(MensajesPartidaRed, EverySubtypeWrittenAndReadBackGivesItsFields) {
    struct TCaso {
        uint8_t subtipo;
        bool respuesta;
        TCampos campos;
    };
    const TCaso casos[] = {
        {CFG_ESTADO, false, {true, true, false, false, false, false, false, false}},
        {CFG_ESTADO, true, {true, true, true, true, true, true, false, false}},
        {CFG_HOLA, false, {}},
        {CFG_PEDIR_MAPA, false, {}},
        {CFG_ACEPTADO, false, {}},
        {CFG_COLOR, false, {false, true, true, false, false, false, true, false}},
        {CFG_RAZA, false, {false, true, false, false, true, false, true, false}},
        {CFG_LISTO, false, {false, true, false, false, false, true, false, false}},
        {CFG_EQUIPO, false, {false, true, false, true, false, false, true, false}},
        {CFG_MAPA, false, {false, false, false, false, true, false, false, true}},
        {CFG_NOMBRE, false, {true, false, false, false, false, false, false, false}},
        {CFG_CPU, false, {true, true, true, true, true, false, false, false}},
        {CFG_KICK, false, {false, true, false, false, false, false, false, false}},
        {CFG_CHAT, false, {true, false, false, false, false, false, false, false}},
        {CFG_QUITAR_CPU, false, {true, true, false, false, false, false, false, false}},
        {CFG_NUEVO_HOST, false, {false, true, false, false, false, false, false, false}},
    };
    for (const TCaso& caso : casos) {
        const TMensajeConfiguracion m = Completo(caso.subtipo, caso.respuesta);
        const TMensajeConfiguracion leido = IdaYVuelta(m);
        ExpectIguales(m, leido, caso.campos, caso.subtipo);
        EXPECT_EQ(leido.respuesta, caso.respuesta) << int(caso.subtipo);
    }
}

TEST(MensajesPartidaRed, AMessageCutShortReadsItsMissingFieldsAsZero) {
    // Colour: id, colour, direction; the last two bytes are gone.
    const TMensajeConfiguracion color = IdaYVuelta(Completo(CFG_COLOR), 2);
    // The id lies before the cut and arrives whole: missing fields do not spoil the ones already
    // read.
    EXPECT_EQ(color.id, 0x01020304);
    EXPECT_EQ(color.color, 0);
    EXPECT_EQ(color.adelante, 0);
    // A new host without its id; a computer player without its team.
    EXPECT_EQ(IdaYVuelta(Completo(CFG_NUEVO_HOST), 4).id, 0);
    const TMensajeConfiguracion cpu = IdaYVuelta(Completo(CFG_CPU), 1);
    // The team is the last byte of this subtype, so dropping one byte turns team 3 into 0 and
    // leaves the race before it intact.
    EXPECT_STREQ(cpu.raza, "Barbaros");
    EXPECT_EQ(cpu.equipo, 0);
    // Nothing after the type: subtype 0 with nothing in it.
    CBufferMensaje vacio;
    ASSERT_EQ(vacio.Init(4), 0);
    vacio.EscribirByte(MSG_MENU_CONFIGURACION);
    static_cast<void>(vacio.EmpezarLectura());
    static_cast<void>(vacio.LeerByte());
    TMensajeConfiguracion leido;
    LeerConfiguracion(vacio, &leido);
    EXPECT_EQ(leido.subtipo, CFG_ESTADO);
    EXPECT_FALSE(leido.respuesta);
    EXPECT_EQ(leido.nombre[0], u'\0');
}

TEST(MensajesPartidaRed, ALongNameTravelsWithItsLongLengthAndArrivesCut) {
    TMensajeConfiguracion m;
    m.subtipo = CFG_CHAT;
    std::u16string largo(300, u'x');
    // The record holds 255 characters: a sender writing more comes through the buffer.
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(1024), 0);
    buffer.EscribirByte(MSG_MENU_CONFIGURACION);
    buffer.EscribirByte(CFG_CHAT);
    buffer.EscribirCadenaW(largo.c_str());
    // A length of 300 does not fit in one byte. The byte after type and subtype is then 0xFF, and
    // the length follows in two bytes, low one first: 0x2C and 0x01, that is 44 + 256 = 300.
    EXPECT_EQ(buffer.DarDatos()[2], 0xFF);
    EXPECT_EQ(buffer.DarDatos()[3] | (buffer.DarDatos()[4] << 8), 300);
    static_cast<void>(buffer.EmpezarLectura());
    static_cast<void>(buffer.LeerByte());
    LeerConfiguracion(buffer, &m);
    EXPECT_EQ(std::u16string(m.nombre), std::u16string(255, u'x'));
}

// Builds n players that differ, so that mixed up entries show: player 2 is "C", colour 2, team 1,
// machine 102. Only player 0 is not a computer player. The one-letter name and the race "Romanos"
// also fix the byte offsets used by the refusal test. The caller frees the array with
// LiberarArrayJugadores.
TJugadorPartida* Partida(int32_t n) {
    TJugadorPartida* jugadores = NuevoArrayJugadores(n);
    for (int32_t i = 0; i < n; i++) {
        jugadores[i].nombre[0] = char16_t(u'A' + i);
        std::strcpy(jugadores[i].raza, "Romanos");
        jugadores[i].color = i;
        jugadores[i].equipo = 1 + i % 2;
        jugadores[i].cpu = i > 0;
        jugadores[i].idMaquina = 100 + i;
        jugadores[i].posicion[0] = 1.5f * float(i);
        jugadores[i].posicion[1] = 2.5f;
        jugadores[i].numTropas = 2;
        jugadores[i].tropas = static_cast<TTropaInicial*>(Reservar(2 * sizeof(TTropaInicial)));
        std::memset(static_cast<void*>(jugadores[i].tropas), 0, 2 * sizeof(TTropaInicial));
        std::strcpy(jugadores[i].tropas[0].nombre, "LEGIONARIO");
        jugadores[i].tropas[0].valor = 2;
        std::strcpy(jugadores[i].tropas[1].nombre, "VELITE");
        jugadores[i].tropas[1].valor = 3;
    }
    return jugadores;
}

TEST(MensajesPartidaRed, TheStartMessageCarriesTheWholeSetup) {
    TJugadorPartida* enviados = Partida(3);
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(64), 0);
    EscribirEmpezar(buffer, 2, enviados, 3);
    static_cast<void>(buffer.EmpezarLectura());
    EXPECT_EQ(buffer.LeerByte(), MSG_MENU_EMPEZAR);
    uint8_t modo = 0;
    TJugadorPartida* leidos = nullptr;
    int32_t n = 0;
    // The reader allocates the array and hands it to the caller, who frees it below just like the
    // one that was sent.
    ASSERT_EQ(LeerEmpezar(buffer, &modo, &leidos, &n), 0);
    EXPECT_EQ(modo, 2);
    ASSERT_EQ(n, 3);
    for (int32_t i = 0; i < n; i++) {
        EXPECT_EQ(std::u16string(leidos[i].nombre), std::u16string(enviados[i].nombre));
        EXPECT_STREQ(leidos[i].raza, "Romanos");
        EXPECT_EQ(leidos[i].color, i);
        EXPECT_EQ(leidos[i].equipo, enviados[i].equipo);
        EXPECT_EQ(leidos[i].cpu, enviados[i].cpu);
        EXPECT_EQ(leidos[i].idMaquina, 100 + i);
        EXPECT_EQ(leidos[i].posicion[0], enviados[i].posicion[0]);
        EXPECT_EQ(leidos[i].posicion[1], 2.5f);
        EXPECT_FALSE(leidos[i].razaAleatoria);
        ASSERT_EQ(leidos[i].numTropas, 2);
        EXPECT_STREQ(leidos[i].tropas[1].nombre, "VELITE");
        EXPECT_EQ(leidos[i].tropas[1].valor, 3);
    }
    int32_t cuenta = 3;
    LiberarArrayJugadores(enviados, cuenta);
    LiberarArrayJugadores(leidos, n);
}

// A refusal leaves nothing half done: the result is 1, the count 0, the array null and the mode as
// the caller had it.
TEST(MensajesPartidaRed, StartMessagesThatCannotHoldTheirCountsAreRefusedWhole) {
    struct TCaso {
        const char* nombre;
        int32_t jugadores;
        int32_t parche;  // the byte changed to 200; -1 for none
        int32_t resultado;
        int32_t leidos;
    };
    // A player's troop count lies after the type, mode and count bytes, the name "A" (3 bytes),
    // the race "Romanos" (8), colour, team, computer flag and owner (7).
    constexpr int32_t kCuentaTropas = 3 + 3 + 8 + 7;
    // Offset 2 is the player count, and kCuentaTropas, 21, is the first player's troop count.
    // Either one set to 200 promises more than the message holds. Eight players pass and nine do
    // not, although their message is well formed.
    const TCaso casos[] = {
        {"no players make an empty setup", 0, -1, 0, 0},
        {"nine players are refused", 9, -1, 1, 0},
        {"more players announced than the bytes carry", 2, 2, 1, 0},
        {"more start troops announced than the bytes carry", 1, kCuentaTropas, 1, 0},
        {"eight players are taken", 8, -1, 0, 8},
    };
    for (const TCaso& caso : casos) {
        TJugadorPartida* enviados = caso.jugadores > 0 ? Partida(caso.jugadores) : nullptr;
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(64), 0);
        EscribirEmpezar(buffer, 1, enviados, caso.jugadores);
        if (caso.parche >= 0) {
            // DarDatos gives read-only access, so the cast is what lets the test spoil one byte
            // between writing and reading.
            const_cast<uint8_t*>(buffer.DarDatos())[caso.parche] = 200;
        }
        static_cast<void>(buffer.EmpezarLectura());
        static_cast<void>(buffer.LeerByte());
        // Neither 9 nor -1 is a value that was sent. A mode still at 9 shows it was not touched,
        // and a count still at -1 would show that the reader forgot to set it.
        uint8_t modo = 9;
        TJugadorPartida* leidos = nullptr;
        int32_t n = -1;
        EXPECT_EQ(LeerEmpezar(buffer, &modo, &leidos, &n), caso.resultado) << caso.nombre;
        EXPECT_EQ(n, caso.leidos) << caso.nombre;
        EXPECT_EQ(leidos != nullptr, caso.leidos > 0) << caso.nombre;
        EXPECT_EQ(modo, caso.resultado == 0 ? 1 : 9) << caso.nombre;
        int32_t cuenta = caso.jugadores;
        // The empty row passes a null array with count 0 here, and the refused rows do the same
        // for the array read.
        LiberarArrayJugadores(enviados, cuenta);
        LiberarArrayJugadores(leidos, n);
    }
}

}  // namespace
