/*
 * Turns the network setup menu's messages into bytes and back. Setup messages are driven by tables
 * that list each subtype's fields, and writer and reader walk the same tables, so the order cannot
 * differ between them. The start message is written and read by hand in matching order, and its
 * counts are checked against the bytes left before memory is reserved for them. The writers put
 * the type byte first, while the readers expect the caller to have consumed it already.
 */
#include "frontend/MensajesPartidaRed.h"

#include <cstring>

#include "base/GestorMemoria.h"
#include "orders/BufferMensaje.h"

namespace {

// These numbers never travel, only the fields' values do, so both machines must hold the same
// tables to understand each other.
enum class ECampo : uint8_t { Nombre, Id, Color, Equipo, Raza, Listo, Adelante, Mostrar };

// The fields of each subtype, in the order they travel; the host's answer to a state request
// adds its own fields.
struct TDisenyo {
    // How many entries of campos count. The unused ones are zero, which is ECampo::Nombre, so a
    // loop must stop at n.
    uint8_t n;
    ECampo campos[6];
};

// Indexed by the subtype, so the rows must stay in the order of TSubtipoConfiguracion. Changing a
// row changes the bytes on the wire for writer and reader alike.
constexpr TDisenyo kDisenyos[NUM_SUBTIPOS_CONFIGURACION] = {
    {2, {ECampo::Nombre, ECampo::Id}},                              // 0 (request)
    {0, {}},                                                        // 1
    {0, {}},                                                        // 2
    {0, {}},                                                        // 3
    {3, {ECampo::Id, ECampo::Color, ECampo::Adelante}},             // 4
    {3, {ECampo::Id, ECampo::Raza, ECampo::Adelante}},              // 5
    {2, {ECampo::Id, ECampo::Listo}},                               // 6
    {3, {ECampo::Id, ECampo::Equipo, ECampo::Adelante}},            // 7
    {2, {ECampo::Raza, ECampo::Mostrar}},                           // 8: the map file
    {1, {ECampo::Nombre}},                                          // 9
    {5, {ECampo::Nombre, ECampo::Id, ECampo::Raza, ECampo::Color, ECampo::Equipo}},  // 10
    {1, {ECampo::Id}},                                              // 11
    {1, {ECampo::Nombre}},                                          // 12: the chat text
    {2, {ECampo::Nombre, ECampo::Id}},                              // 13
    {1, {ECampo::Id}},                                              // 14
};
// Its first two fields must stay equal to row 0 of kDisenyos: LeerConfiguracion reads those as a
// request and then goes on in this table from the third.
constexpr TDisenyo kRespuestaEstado = {
    6, {ECampo::Nombre, ECampo::Id, ECampo::Color, ECampo::Equipo, ECampo::Raza, ECampo::Listo}};

// Null for a subtype outside the table, which keeps a number read from the network from indexing
// past it. respuesta matters only for CFG_ESTADO; the other subtypes ignore it.
const TDisenyo* Disenyo(const TMensajeConfiguracion& mensaje) {
    if (mensaje.subtipo >= NUM_SUBTIPOS_CONFIGURACION) {
        return nullptr;
    }
    return mensaje.subtipo == CFG_ESTADO && mensaje.respuesta ? &kRespuestaEstado
                                                             : &kDisenyos[mensaje.subtipo];
}

// Must mirror LeerCampo case by case: a field written with another width than it is read with
// would shift every field after it.
void EscribirCampo(CBufferMensaje& buffer, const TMensajeConfiguracion& m, ECampo campo) {
    switch (campo) {
    case ECampo::Nombre: buffer.EscribirCadenaW(m.nombre); break;
    case ECampo::Id: buffer.EscribirEntero(m.id); break;
    case ECampo::Color: buffer.EscribirByte(m.color); break;
    case ECampo::Equipo: buffer.EscribirByte(m.equipo); break;
    case ECampo::Raza: buffer.EscribirCadena(m.raza); break;
    case ECampo::Listo: buffer.EscribirByte(m.listo); break;
    case ECampo::Adelante: buffer.EscribirByte(m.adelante); break;
    case ECampo::Mostrar: buffer.EscribirByte(m.mostrar); break;
    }
}

void LeerCampo(CBufferMensaje& buffer, TMensajeConfiguracion* m, ECampo campo) {
    switch (campo) {
    case ECampo::Nombre:
        // The string is ended beforehand because the result of the read is dropped; the race below
        // is treated the same way.
        m->nombre[0] = u'\0';
        static_cast<void>(buffer.LeerCadenaW(m->nombre, kLongTextoJugadorMenu));
        break;
    case ECampo::Id: m->id = buffer.LeerEntero(); break;
    case ECampo::Color: m->color = buffer.LeerByte(); break;
    case ECampo::Equipo: m->equipo = buffer.LeerByte(); break;
    case ECampo::Raza:
        m->raza[0] = '\0';
        static_cast<void>(buffer.LeerCadena(m->raza, kLongTextoJugadorMenu));
        break;
    case ECampo::Listo: m->listo = buffer.LeerByte(); break;
    case ECampo::Adelante: m->adelante = buffer.LeerByte(); break;
    case ECampo::Mostrar: m->mostrar = buffer.LeerByte(); break;
    }
}

// The fewest bytes a player and a start troop of a start message take: empty strings.
constexpr int32_t kBytesMinimosJugador = 1 + 1 + 1 + 1 + 1 + 4 + 1 + 4 + 4;
// One length byte of an empty name and one byte for the value.
constexpr int32_t kBytesMinimosTropa = 1 + 1;

// Used in two ways: to bound the counts a start message announces, and to tell a state answer from
// a state request.
int32_t Restantes(const CBufferMensaje& buffer) {
    return buffer.DarLongitud() - buffer.DarPosicion();
}

// Reads in the order EscribirEmpezar writes, where the troop count comes before the position and
// the troops come last. On failure it returns 1 and leaves the half-filled player for LeerEmpezar
// to release.
int32_t LeerJugador(CBufferMensaje& buffer, TJugadorPartida* jugador) {
    static_cast<void>(buffer.LeerCadenaW(jugador->nombre, kLongTextoJugadorPartida));
    static_cast<void>(buffer.LeerCadena(jugador->raza, kLongTextoJugadorPartida));
    jugador->color = buffer.LeerByte();
    jugador->equipo = buffer.LeerByte();
    jugador->cpu = buffer.LeerByte() != 0;
    jugador->idMaquina = buffer.LeerEntero();
    const int32_t tropas = buffer.LeerByte();
    jugador->posicion[0] = buffer.LeerReal();
    jugador->posicion[1] = buffer.LeerReal();
    // Checked before reserving, so a count cannot ask for more troops than the message could hold:
    // with 10 bytes left, 5 troops pass and 6 are refused.
    if (tropas > Restantes(buffer) / kBytesMinimosTropa) {
        return 1;
    }
    if (tropas == 0) {
        return 0;
    }
    jugador->tropas = static_cast<TTropaInicial*>(Reservar(sizeof(TTropaInicial) * size_t(tropas)));
    if (jugador->tropas == nullptr) {
        return 1;
    }
    std::memset(static_cast<void*>(jugador->tropas), 0, sizeof(TTropaInicial) * size_t(tropas));
    // Set only once the array exists, so a player released after a failure never has a count
    // without its troops.
    jugador->numTropas = tropas;
    for (int32_t t = 0; t < tropas; t++) {
        static_cast<void>(buffer.LeerCadena(jugador->tropas[t].nombre, kLongTextoJugadorPartida));
        jugador->tropas[t].valor = buffer.LeerByte();
    }
    return 0;
}

}  // namespace

void EscribirConfiguracion(CBufferMensaje& buffer, const TMensajeConfiguracion& mensaje) {
    buffer.EscribirByte(MSG_MENU_CONFIGURACION);
    buffer.EscribirByte(mensaje.subtipo);
    // A subtype without a layout is sent as just its type and subtype bytes.
    if (const TDisenyo* disenyo = Disenyo(mensaje)) {
        for (uint8_t i = 0; i < disenyo->n; i++) {
            EscribirCampo(buffer, mensaje, disenyo->campos[i]);
        }
    }
}

void LeerConfiguracion(CBufferMensaje& buffer, TMensajeConfiguracion* mensaje) {
    *mensaje = TMensajeConfiguracion();
    // The message was reset just above, so fields its subtype does not carry keep their defaults.
    // respuesta is false too, and Disenyo therefore gives the request's layout for subtype 0.
    mensaje->subtipo = buffer.LeerByte();
    const TDisenyo* disenyo = Disenyo(*mensaje);
    for (uint8_t i = 0; disenyo != nullptr && i < disenyo->n; i++) {
        LeerCampo(buffer, mensaje, disenyo->campos[i]);
    }
    // Nothing in the bytes marks an answer except that more follow the name and the id. The loop
    // starts at index 2 and reads colour, team, race and ready; a plain request ends before it and
    // keeps respuesta false.
    if (mensaje->subtipo == CFG_ESTADO && Restantes(buffer) > 0) {
        mensaje->respuesta = true;
        for (uint8_t i = kDisenyos[CFG_ESTADO].n; i < kRespuestaEstado.n; i++) {
            LeerCampo(buffer, mensaje, kRespuestaEstado.campos[i]);
        }
    }
}

void EscribirEmpezar(CBufferMensaje& buffer, uint8_t modoGrabacion,
                     const TJugadorPartida* jugadores, int32_t numJugadores) {
    buffer.EscribirByte(MSG_MENU_EMPEZAR);
    buffer.EscribirByte(modoGrabacion);
    buffer.EscribirByte(uint8_t(numJugadores));
    for (int32_t i = 0; i < numJugadores; i++) {
        const TJugadorPartida& jugador = jugadores[i];
        buffer.EscribirCadenaW(jugador.nombre);
        buffer.EscribirCadena(jugador.raza);
        buffer.EscribirByte(uint8_t(jugador.color));
        buffer.EscribirByte(uint8_t(jugador.equipo));
        buffer.EscribirByte(jugador.cpu ? 1 : 0);
        buffer.EscribirEntero(jugador.idMaquina);
        // A null troop pointer counts as no troops whatever numTropas says, so the loop below
        // never follows it.
        const int32_t tropas = jugador.tropas != nullptr ? jugador.numTropas : 0;
        buffer.EscribirByte(uint8_t(tropas));
        buffer.EscribirReal(jugador.posicion[0]);
        buffer.EscribirReal(jugador.posicion[1]);
        for (int32_t t = 0; t < tropas; t++) {
            buffer.EscribirCadena(jugador.tropas[t].nombre);
            buffer.EscribirByte(uint8_t(jugador.tropas[t].valor));
        }
    }
}

// The outputs are set to no players first and filled only at the end, so a failed read hands over
// nothing and leaves modoGrabacion untouched. On success the caller owns the array, troops
// included.
int32_t LeerEmpezar(CBufferMensaje& buffer, uint8_t* modoGrabacion, TJugadorPartida** jugadores,
                    int32_t* numJugadores) {
    *jugadores = nullptr;
    *numJugadores = 0;
    const uint8_t modo = buffer.LeerByte();
    const int32_t n = buffer.LeerByte();
    // A player takes at least 18 bytes: five single bytes for the name, race, colour, team and cpu
    // mark, 4 for the machine, 1 for the troop count and 8 for the position. With 40 bytes left, 2
    // players pass and 3 are refused.
    if (n > kMaxJugadoresMenu || n > Restantes(buffer) / kBytesMinimosJugador) {
        return 1;
    }
    // Zero players is a valid message: it allocates nothing, skips the loop and returns 0.
    TJugadorPartida* leidos = n > 0 ? NuevoArrayJugadores(n) : nullptr;
    if (n > 0 && leidos == nullptr) {
        return 1;
    }
    int32_t cuenta = n;
    for (int32_t i = 0; i < n; i++) {
        if (LeerJugador(buffer, &leidos[i]) != 0) {
            // Releases the whole array, with the troops of the players already read, the one that
            // failed and those not reached.
            LiberarArrayJugadores(leidos, cuenta);
            return 1;
        }
    }
    *modoGrabacion = modo;
    *jugadores = leidos;
    *numJugadores = n;
    return 0;
}
