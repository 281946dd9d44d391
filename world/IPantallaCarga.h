#pragma once
// What the world's loads and the game start ask of the loading screen, which the shell shows: a
// progress step as the mission's files are read, and the game start's phase of creating the game
// setup's players. The shell plugs its screen in at start; a headless world has none and moves
// nothing.
class IPantallaCarga {
public:
    virtual ~IPantallaCarga() = default;
    // One progress step of the load.
    virtual void AvanzarPantallaCarga() = 0;
    // The world is loaded; the game start creates the players next.
    virtual void CambiarFaseCargaPartida() = 0;
    // One player of the game setup created.
    virtual void AvanzarJugadorCarga() = 0;
};

// Null: none.
void PonerServicioPantallaCarga(IPantallaCarga* pantalla);
IPantallaCarga* DarServicioPantallaCarga();
// A step of the installed screen, when there is one.
void AvanzarPasoCargaMundo();
