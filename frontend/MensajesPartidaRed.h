#pragma once
// The messages of the network setup menu: a type byte, then for setup messages (type 2) a
// subtype byte and the subtype's fields; the start message (type 0) carries the whole game setup.
// Strings travel with a one-byte length below 255, else the byte 255 and a 16-bit length, and
// arrive cut to their fields; a field missing at the end of a setup message reads as 0.
#include <cstdint>

#include "frontend/JugadorMenu.h"
#include "frontend/ReceptorRedMenu.h"

class CBufferMensaje;

enum TSubtipoConfiguracion : uint8_t {
    CFG_ESTADO = 0,        // client → host: state request; host → client: the player's state
    CFG_HOLA = 1,          // client → all when its lobby opens
    CFG_PEDIR_MAPA = 2,    // client → all once accepted
    CFG_ACEPTADO = 3,      // host → the client that said hello
    CFG_COLOR = 4,         // request and broadcast of a human player's colour
    CFG_RAZA = 5,          // ... race
    CFG_LISTO = 6,         // ... ready mark
    CFG_EQUIPO = 7,        // ... team
    CFG_MAPA = 8,          // host → all: the chosen map
    CFG_NOMBRE = 9,        // rename request, and the host's answer
    CFG_CPU = 10,          // host → all: a computer player's whole state
    CFG_KICK = 11,         // host → all
    CFG_CHAT = 12,         // any → all
    CFG_QUITAR_CPU = 13,   // host → all
    CFG_NUEVO_HOST = 14,   // the new host → all
    NUM_SUBTIPOS_CONFIGURACION = 15,
};

// Every field any setup message carries; each subtype uses its own.
struct TMensajeConfiguracion {
    uint8_t subtipo = CFG_ESTADO;
    // A state message (subtype 0) as the host answers it, with colour, team, race and ready.
    bool respuesta = false;
    char16_t nombre[kLongTextoJugadorMenu] = {};  // player name, chat text
    int32_t id = 0;                                // player id, or the owner of a named player
    uint8_t color = 0;
    uint8_t equipo = 0;
    char raza[kLongTextoJugadorMenu] = {};  // race, or the map file of subtype 8
    uint8_t listo = 0;
    uint8_t adelante = 0;  // 1 forward (a click), 0 backward
    uint8_t mostrar = 0;   // subtype 8: show the map's information
};

// Writes the type byte, the subtype and its fields.
void EscribirConfiguracion(CBufferMensaje& buffer, const TMensajeConfiguracion& mensaje);
// Reads what follows the type byte. A subtype outside the table reads no fields; a host's answer
// to a state request is told by its extra fields being there.
void LeerConfiguracion(CBufferMensaje& buffer, TMensajeConfiguracion* mensaje);

// The start message: the recording mode and every player of the game setup in order.
void EscribirEmpezar(CBufferMensaje& buffer, uint8_t modoGrabacion,
                     const TJugadorPartida* jugadores, int32_t numJugadores);
// Reads what follows the type byte into a new game setup (null and 0 for no players), the start
// troops included. 0; 1, with nothing allocated, when the message announces more than eight
// players or more players or start troops than its bytes can carry, or memory runs out.
[[nodiscard]] int32_t LeerEmpezar(CBufferMensaje& buffer, uint8_t* modoGrabacion,
                                  TJugadorPartida** jugadores, int32_t* numJugadores);
