#pragma once
// What the in-game menu's own screens need of the game around them: the game mode and its
// interface, reached through the menu controller that shows the screen; the requests the game
// carries out at its next step; and the function key that closes a screen as its cancel button
// would.
#include <cstdint>

class CInterfazJuego;
class CVentanaGUI;
class IModoJuegoInterfaz;

// The game mode of the in-game menu showing the window; null outside one.
IModoJuegoInterfaz* DarModoMenuJuego(const CVentanaGUI* ventana);
// That game's interface; null without one.
CInterfazJuego* DarInterfazMenuJuego(const CVentanaGUI* ventana);
// Play resumes and the running game is asked for the request on the file at its next step,
// which it carries out instead of going on. 0, or 1 outside a game.
int32_t PedirAlJuego(const CVentanaGUI* ventana, int32_t peticion, const char* ruta);
// The closing key pressed without Alt: the window tells itself Escape, as its cancel control
// would, and the controller closes it. Whether it was that key.
bool CerrarConTecla(CVentanaGUI* ventana, uint32_t tecla, uint32_t datos, uint32_t cierre);
