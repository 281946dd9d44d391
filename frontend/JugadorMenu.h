#pragma once
// One player of a setup menu (skirmish and network) and the rules both menus share: unique names,
// the free-colour walk, the team wheel, the race wheel with its random race, and the record of
// the game setup a player becomes at the start.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/PosicionesIniciales.h"
#include "orders/JugadorPartida.h"

constexpr int kLongTextoJugadorMenu = kLongTextoJugadorPartida;
// Players of a setup menu.
constexpr int32_t kMaxJugadoresMenu = 8;
constexpr int32_t kNumColoresMenu = 8;
constexpr int32_t kMaxEquipo = 8;
// The random race's mark, which is also its text key.
constexpr const char* kRazaAleatoria = "LTEXT_RAZA_RANDOM";
// The race no player may lead.
constexpr const char* kRazaNeutrales = "NEUTRALES";

struct TJugadorMenu {
    char16_t nombre[kLongTextoJugadorMenu] = {};
    char raza[kLongTextoJugadorMenu] = {};  // a race definition's name, or kRazaAleatoria
    char16_t textoRaza[kLongTextoJugadorMenu] = {};
    int32_t color = 0;   // 0-7
    int32_t equipo = 1;  // 1-8
    bool listo = false;     // network: its "Ok" was pressed
    bool conocido = false;  // network: its state came from the host
    bool cpu = false;
    int32_t duenyo = 0;  // network: the machine that controls it; 0 in a skirmish

    // Takes the race (null or empty: the random race) and its shown text.
    void PonerRaza(const char* nombreRaza);
    // A computer player as a profile kept it: name, race (a drawn one comes back random), colour
    // and team.
    void TomarCPUGuardado(const TJugadorPartida& guardado);
};

using CJugadoresMenu = std::vector<TJugadorMenu*>;

// The colour walk from desde (8 or more becomes 0, negative 7) forward or backward, wrapping, past
// every colour a player uses. False when it came back to the start: *color is then the last value
// tried.
bool BuscarColorLibre(const CJugadoresMenu& jugadores, int32_t desde, bool adelante,
                      int32_t* color);
// The team one step on: 9 wraps to 1, 0 to 8.
int32_t PasoEquipo(int32_t equipo, bool adelante);
// The lowest team 1-8 nobody uses; 1 when every team is used.
int32_t PrimerEquipoLibre(const CJugadoresMenu& jugadores);
// Whether the players use at least two different teams.
bool VariosEquipos(const CJugadoresMenu& jugadores);
// The player whose name equals the text (letter case aside), other than excepto; null when none.
TJugadorMenu* BuscarPorNombre(const CJugadoresMenu& jugadores, const char16_t* nombre,
                              const TJugadorMenu* excepto);
// The text, trimmed, made unique among the players other than excepto: a last digit d counts up
// (d + 1 below 8, else 1), a text without one gets "1" appended (or its last character replaced
// when it is full). salida holds kLongTextoJugadorMenu characters.
void HacerNombreUnico(const CJugadoresMenu& jugadores, const char16_t* texto,
                      const TJugadorMenu* excepto, char16_t* salida);
// The race one step on the race wheel from the one whose shown text is texto: "NEUTRALES" is
// passed over, past either end comes the random race, and from the random race the first
// (forward) or the last race. Null for the random race.
const char* PasoRaza(const char16_t* texto, bool adelante);
// The first race of the race list that is not "NEUTRALES"; null when there is none.
const char* PrimeraRaza();
// A random race drawn as the menus draw it; null without races.
const char* SortearRaza(FAleatorio15 aleatorio);
// Fills a zeroed game-setup record: a race that is not a race definition is drawn at random and
// marked so; the race's first pack is copied as the start troops. 0, or 1 when out of memory
// (the record then has no start troops).
int32_t LlenarJugadorPartida(const TJugadorMenu& jugador, const TPosicionInicial& posicion,
                             FAleatorio15 aleatorio, TJugadorPartida* salida);
// The wide format text with its first conversion ("%d", "%s", "%S") replaced by the value.
std::u16string FormatearTextoMenu(const char16_t* formato, std::u16string_view valor);
std::u16string NumeroAncho(int32_t numero);
