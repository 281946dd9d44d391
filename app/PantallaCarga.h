#pragma once
// The loading screen's progress bar. While a mission loads, the device restores its textures or a
// game is saved or loaded, the main loop does not run, so each progress step draws the bar itself
// and presents the frame. A mission load's steps have no known size: the first load of a mission
// records in a timing file when each step was reached, and later loads move the bar by those
// times. One module state with functions; the render layer's loading calls
// (`AvanzarPantallaCarga`, `SumarProgresoPantallaCarga`, the restore display) reach it through the
// shell's services.
#include <cstdint>
#include <vector>

// What the module shows: nothing, a mission load, a load of a game built from the game setup, a
// device restore, a game being saved or loaded.
enum TEstadoCarga : int32_t {
    CARGA_NINGUNA = 0,
    CARGA_MISION = 1,
    CARGA_PARTIDA = 2,
    CARGA_RESTAURAR = 3,
    CARGA_PARTIDA_GUARDADA = 4,
};
// The game-setup load's phases: the world loads, then the players are created.
constexpr int32_t kFaseCargaMundo = 1;
constexpr int32_t kFaseCargaJugadores = 2;
// Recorded steps closer in time than this to the previous one are not recorded.
constexpr int32_t kSeparacionParesCarga = 51;
constexpr int kLongNombreCarga = 256;

// One step of a timing file: when it was reached (ms since the start) and its number.
struct TParCarga {
    int32_t tiempo = 0;
    int32_t progreso = 0;
};

// The module state, readable for the tests.
struct TEstadoPantallaCarga {
    bool iniciado = false;
    int32_t estado = CARGA_NINGUNA;
    int32_t fase = 0;
    bool grabando = false;
    uint32_t inicio = 0;
    int32_t progreso = 0;
    // The bar image: its file, its size (0 x 0 when it could not be read) and where it goes.
    char barra[kLongNombreCarga] = "";
    int32_t anchoBarra = 0;
    int32_t altoBarra = 0;
    int32_t xBarra = 0;
    int32_t yBarra = 0;
    // Columns of the bar drawn from its left end.
    int32_t dibujado = 0;
    std::vector<TParCarga> grabados;
    std::vector<TParCarga> leidos;
    int32_t totalLeido = 0;
    int32_t indice = 0;
    int32_t jugadores = 0;
    int32_t jugadorActual = 0;
    int32_t total = 0;
    int32_t contador = 0;
    bool restaurarPermitido = false;
    char fichero[kLongNombreCarga] = "";
};

// What one step puts on the screen: the bar image's first columns at its position, over the
// restore picture when one is given.
struct TDibujoCarga {
    const char* barra = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t columnas = 0;
    int32_t alto = 0;
    const char* imagen = nullptr;
    int32_t xImagen = 0;
    int32_t yImagen = 0;
};

// The screen the module draws on. The shell's draws through the render layer; tests record.
class IDibujoPantallaCarga {
public:
    virtual ~IDibujoPantallaCarga() = default;
    // The display mode's width, which chooses the pictures; 0 without a display.
    virtual int32_t DarAnchoPantalla() = 0;
    // Draws and presents; nothing while the display cannot be used.
    virtual void Dibujar(const TDibujoCarga& dibujo) = 0;
    // Lets go of the pictures loaded for drawing.
    virtual void Liberar() = 0;
};

// Module start and end (the application's start and end).
void IniciarPantallaCargaModulo();
void TerminarPantallaCargaModulo();

// A single-player mission's load, with its variant (the difficulty level).
void IniciarCargaMision(const char* fichero, int32_t variante);
void TerminarCargaMision();
// The load of a game built from the game setup, with its number of players; the game start
// switches to its players' phase and advances once per player created.
void IniciarCargaPartida(const char* fichero, int32_t jugadores);
void CambiarFaseCargaPartida();
void AvanzarJugadorCarga();
void TerminarCargaPartida();
// One progress step (the render layer's `AvanzarPantallaCarga`).
void AvanzarProgresoCarga();

// The device restore display, allowed while the visual scenery holds a terrain.
void PermitirPantallaRestaurar(bool permitir);
void IniciarPantallaRestaurar(int32_t total);
void AvanzarPantallaRestaurar();
void TerminarPantallaRestaurar();

// The bar of a game being saved or loaded; the amount comes from the render layer's
// `SumarProgresoPantallaCarga`.
void IniciarBarraProgreso(int32_t total);
void SumarProgresoBarra(int32_t cantidad);
void TerminarBarraProgreso();

const TEstadoPantallaCarga& DarEstadoPantallaCarga();
// The clock of the timings (null: the platform's millisecond tick) and the screen (null: the
// display through the render layer). Tests replace them.
void PonerRelojPantallaCarga(uint32_t (*reloj)());
void PonerDibujoPantallaCarga(IDibujoPantallaCarga* dibujo);
