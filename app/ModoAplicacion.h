#pragma once
// The application modes: the shell always drives exactly one current mode (the menus or a game)
// through these operations. A switch is asked for at any time and carried out by the main loop
// at the start of its next iteration, never inside the caller's stack.
#include <cstdint>

class CModoAplicacionJuego;
class CGestorSuperficies;

class CModoAplicacion {
public:
    CModoAplicacion() = default;
    // Destruction ends the mode.
    virtual ~CModoAplicacion();
    CModoAplicacion(const CModoAplicacion&) = delete;
    CModoAplicacion& operator=(const CModoAplicacion&) = delete;

    // Ends the mode, then starts it; 0 on success.
    virtual int32_t Init(int32_t argumento);
    // Clears the active flag; returns whether it was set.
    virtual bool End();
    // One logic step at the given time stamp; true when the step counts for the step fraction.
    virtual bool Actualizar(uint32_t tiempo);
    // One 66 ms tick at the given time stamp.
    virtual void ActualizarTick(uint32_t tiempo);
    // The elapsed fraction (0..1) of the logic step and of the tick, before each render.
    virtual void Interpolar(float fraccion);
    virtual void InterpolarTick(float fraccion);
    virtual void Render();
    // Pumps the window messages; true when the quit message came.
    virtual bool ProcesarMensajes();
    // Whether the application may quit when its window is closed.
    virtual bool PeticionCerrar();
    // The step backlog is dropped: the step clock jumps to now.
    virtual void DescartarRetraso(uint32_t* relojPasos, const uint32_t* ahora);
    virtual CGestorSuperficies* DarGestorSuperficies();
    // Called by the loading screen at every progress step.
    virtual void AvisoCarga();
    virtual void ReiniciarIndicadorPerfil(int32_t valor);

    bool EstaActivo() const { return activo_; }

private:
    bool activo_ = false;
};

// Kinds of mode.
constexpr int32_t kModoNinguno = -1;
constexpr int32_t kModoMenu = 0;
constexpr int32_t kModoJuego = 1;

// Asks for a switch to that kind at the next main-loop iteration; returns the kind.
int32_t CambiarModoAplicacion(int32_t tipo);
bool CambioModoPedido();
// Carries out the requested switch (the main loop's first step).
void RealizarCambioModo();

CModoAplicacion* DarModoAplicacion();
// The running game, or null while no game mode is current.
CModoAplicacionJuego* DarModoJuego();
// Destroys the current mode, when there is one, and makes this one current.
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
