#pragma once
// The shell's current application mode and its switching: a switch is asked for at any time and
// carried out by the main loop at the start of its next iteration, never inside the caller's stack.
// The modes are created through the shell's table of services.
#include <cstdint>

#include "frontend/ModoAplicacion.h"

class CModoAplicacionJuego;
struct TModoPantalla;

// Kinds of mode.
constexpr int32_t kModoNinguno = -1;
constexpr int32_t kModoMenu = 0;
constexpr int32_t kModoJuego = 1;

// Asks for a switch to that kind at the next main-loop iteration; returns the kind.
int32_t CambiarModoAplicacion(int32_t tipo);
bool CambioModoPedido();
// Carries out the requested switch (the main loop's first step).
void RealizarCambioModo();

// The game's screen size of a GAME_RES index (640 x 480 for any index outside 1 to 4), and the
// switch to it in full screen at once when the settings ask for full screen.
TModoPantalla DarResolucionJuego(int32_t indice);
void AplicarResolucionJuego();

CModoAplicacion* DarModoAplicacion();
// The running game, or null while no game mode is current.
CModoAplicacionJuego* DarModoJuego();
// Destroys the current mode, when there is one, and makes this one current, bound to the
// settings its default behaviour reads.
void PonerModoAplicacion(CModoAplicacion* modo);
void PonerTipoModo(int32_t tipo);
int32_t DarTipoModo();
void AvisarCargaModo();

// What the front-end load menus leave for the next entry into the game mode: a saved game to
// load, a sequence to play, a sequence to play with the plain menu variant. Empty: none.
constexpr int kLongNombrePeticion = 256;
void PedirCargarPartida(const char* nombre);
void PedirReproducirSecuencia(const char* nombre);
void PedirReproducirSecuenciaAlt(const char* nombre);
const char* DarPartidaPendiente();
const char* DarSecuenciaPendiente();
const char* DarSecuenciaAltPendiente();
void VaciarPeticionesPendientes();
