#pragma once
// Small shared tables of the shell: the eight player colours as inline text codes, ARGB and light
// ARGB, the relation colours of the minimap, the race code of a race name, and the saver of one
// player's end-of-game statistics entry that the diplomacy records embed.
#include <cstdint>

#include "orders/Diplomacia.h"

class CArchivo;
class CContextoSerializacion;

constexpr int kNumColoresJugador = 8;
// An inline colour code: the backspace character, three hexadecimal digits (red, green, blue)
// and a minus sign.
constexpr int kLongitudCodigoColor = 5;
constexpr char kInicioCodigoColor = '\b';

// Race codes.
enum TRaza : int32_t {
    RAZA_ROMANOS = 0,
    RAZA_BARBAROS = 1,
    RAZA_EGIPCIOS = 2,
};

// The colour index's text code, zero-terminated. Indices outside 0-7 give the last colour.
const char* DarCodigoColorJugadorTexto(int indice);
const char16_t* DarCodigoColorJugador(int indice);
// The ARGB colour; the marker table holds the same values, for troop markers.
uint32_t DarColorJugador(int indice);
uint32_t DarColorJugadorMarcador(int indice);
uint32_t DarColorJugadorClaro(int indice);

// Relation colours.
uint32_t DarColorPropio();
uint32_t DarColorAliado();
uint32_t DarColorEnemigo();
uint32_t DarColorNeutral();

// The race code of a name, without regard to case; any other name gives RAZA_ROMANOS.
int DarIndiceRaza(const char* nombre);

// The entry in both directions: block steps around the name and around the values; the name as
// a wide text (read into at most 256 characters), then the seven values and the two bytes raw.
// 1 without an archive or a context; otherwise the first failure, else 0.
[[nodiscard]] int SerializarEntradaDiplomacia(TEstadisticaJugador* entrada, CArchivo* archivo,
                                CContextoSerializacion* contexto);
