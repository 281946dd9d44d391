#pragma once
// The table through which the shell creates and starts its services: the display device list and
// device, the profile, the cursors, the sound library and device, the game sound manager, the
// network module and the two modes. The program fills in what the shell cannot know (the
// front-end's menu mode); a test puts a failing entry in place of any of them.
#include <cstdint>

class CConfiguracion;
class CDisplayDevice;
class CGestorCursores;
class CGestorSonidosJuego;
class CModoAplicacion;
class CModoAplicacionJuego;
class CPerfilJugador;
class CRenderDeviceEnum;
class CSoundDevice;
struct TSoundDeviceID;
namespace plat {
struct Guid;
struct SurfaceDesc;
class Window;
}

struct TServiciosAplicacion {
    // Starts the network module; 0 on success.
    int32_t (*iniciarRed)();
    // The display device list, enumerated; null when it cannot be.
    CRenderDeviceEnum* (*crearListaDispositivos)();
    // A display device started in the window on the chosen driver (null: the primary one) and
    // device, in full screen in the mode (null: windowed), with the render flags and the logic
    // steps per second; null when it cannot start.
    CDisplayDevice* (*crearDisplayDevice)(plat::Window* ventana, const plat::Guid* driver,
                                          const plat::Guid& dispositivo,
                                          const plat::SurfaceDesc* modo, uint32_t flags,
                                          int32_t pasosPorSegundo);
    // Binds the profile name to the settings; 0 on success.
    int32_t (*vincularPerfil)(CPerfilJugador& perfil, const char* nombre, CConfiguracion& config);
    // Starts the cursor manager with the option flags; 0 on success.
    int32_t (*iniciarCursores)(CGestorCursores& cursores, uint32_t flags);
    // Starts the sound library on the data path; 0 on success.
    int32_t (*iniciarLibreriaSonido)(const char* rutaDatos);
    // A sound device started on the window with the output frequency and the requested device;
    // null when it cannot start.
    CSoundDevice* (*crearSoundDevice)(void* ventana, int32_t frecuencia, TSoundDeviceID* id);
    // The game sound manager started on the device (null: no sound); null when it cannot start.
    CGestorSonidosJuego* (*crearGestorSonidosJuego)(CSoundDevice* dispositivo);
    // The menu mode, drawing on the display device, and the game mode, both not yet started;
    // null when they cannot be created. The shell has no menu mode of its own: at first there
    // is none.
    CModoAplicacion* (*crearModoMenu)(CDisplayDevice* dispositivo);
    CModoAplicacionJuego* (*crearModoJuego)();
};

// The shell's table; at first every entry but the menu mode's is the real service.
TServiciosAplicacion& DarServiciosAplicacion();
// The table with the real services, and no menu mode.
TServiciosAplicacion ServiciosPorDefecto();
