#pragma once
// The program's entry, start-up and shut-down, and the shell's global objects and switches that
// the rest of the program reaches through these accessors.
#include <cstdint>

class CDisplayDevice;
class CGestorSonidosJuego;
class CLineaComandos;
class CRenderDeviceEnum;
class CSoundDevice;
class CVentana;
struct TSoundDeviceID;

// Bits of the options word.
constexpr uint32_t kOpcionOcultarCursor = 0x001;  // no system arrow over the client area
constexpr uint32_t kOpcionCursorHardware = 0x002;
constexpr uint32_t kOpcionCursorMonocromo = 0x004;
constexpr uint32_t kOpcionNoAltCtrlDel = 0x008;
constexpr uint32_t kOpcionNonStop = 0x010;  // no frame limiter: one step and one tick a frame
constexpr uint32_t kOpcionGrabacion = 0x020;  // fixed frame step, every frame a screenshot
constexpr uint32_t kOpcionNombrarThreads = 0x040;
constexpr uint32_t kOpcionGrabarPIA = 0x080;
constexpr uint32_t kOpcionGrabarLDR = 0x100;
constexpr uint32_t kOpcionChecksum = 0x200;

// Start-up texts shown in the "Error" box.
constexpr const char* kErrorMemoria = "No pudo inicializar el gestor de memoria";
constexpr const char* kErrorLineaComandos = "No pudo inicializar la línea de comandos";
constexpr const char* kErrorRegistro = "No pudo inicializar el registro";
constexpr const char* kErrorVentana = "Windows Initialization Error";
constexpr const char* kErrorTextos = "Text Files Are Corrupted";
constexpr const char* kErrorDirectX = "DirectX Initialization Error";
constexpr const char* kErrorDirect3D = "Direct3D Initialization Error";
// The data root that does not exist, in the path where it was looked for.
constexpr const char* kErrorSinDatos =
    "No se encuentra la carpeta de datos del juego. Se ha buscado en %s: el valor Paths\\Raiz "
    "de los ajustes o, sin él, la carpeta desde la que se inició el juego, seguida de \"Data\".";
// Said on standard error when no sound device opens.
constexpr const char* kAvisoSinSonido =
    "No sound device could be opened: the game plays without sound.";
// Said on standard error by a copy that hands over to the one already running.
constexpr const char* kAvisoOtraCopia =
    "Varnholt is already running: its window comes to the front and this copy ends.";

// The program: starts the services, runs the start mode's main loop and shuts everything down in
// the reverse order. lineaComandos holds the options without the program's name. Returns the
// program's exit status: 0 after a quit (and for a copy that hands over to a running one), 1 when
// the start failed or the run was ended by a failure (the user has seen its message).
int WinMain(void* instancia, const char* lineaComandos);

// Starts the application: window, texts, display device, catalogue, profile, cursors, sound.
// 0 on success; a failure has shown its box (none for a second copy of the program) and released
// what it built.
[[nodiscard]] int32_t IniciarAplicacion(void* instancia, uint32_t opciones,
                                        CLineaComandos* lineaComandos, const char* rutaDatos);
// Releases what the application start built; does nothing when it is not started.
void TerminarAplicacion();
bool AplicacionIniciada();
// True when this is the only running copy; otherwise the first copy's window comes forward.
bool ComprobarInstanciaUnica(CVentana* ventana);

// Whether the command line holds the option (any letter case).
bool HayOpcionLineaComandos(const char* nombre);
uint32_t DarOpcionesAplicacion();
void PonerOpcionesAplicacion(uint32_t opciones);

CGestorSonidosJuego* DarGestorSonidosJuego();
CDisplayDevice* DarDisplayDevice();
CRenderDeviceEnum* DarListaDispositivos();
CSoundDevice* DarSoundDevice();
// Starts a sound device on the card of the id and moves the game's sound there: the sound
// manager goes over to it, the window is told and the old device ends. 1, with the running device
// kept, when the new one cannot start; otherwise the sound manager's move result.
[[nodiscard]] int32_t CambiarSoundDevice(const TSoundDeviceID& id);
const char* DarNombrePerfil();
const char* DarRutaDatos();
uint32_t DarFlagsGraficos();
uint32_t DarFlagsInicioD3D();

void PonerSonidoActivo(bool activo);
bool SonidoActivo();
void PonerFrecuenciaSonido(int32_t frecuencia);
int32_t DarFrecuenciaSonido();

// A non-empty name turns the recording mode on under that name; null or empty turns it off and
// keeps the name.
void PonerNombreGrabacion(const char* nombre);
const char* DarNombreGrabacion();
bool GrabandoPartida();
// Frames per second of a recording: the fixed frame step becomes 1000 / n ms.
void PonerFPSGrabacion(int32_t fps);
int32_t DarPasoFijoGrabacion();

bool NombrarThreads();
bool DebeGrabarLDR();
void PonerMapaDebug(bool activo);
bool MapaDebug();
void PonerLoggerActivo(bool activo);
bool LoggerActivo();
void PonerProfilerActivo(bool activo);
bool ProfilerActivo();

// The application regained focus: the next logic step puts the sound volumes right.
void PedirRestaurarVolumenes();
// Takes the request: true when it was set (it is then cleared).
bool TomarPeticionRestaurarVolumenes();

// Writes the profile and, on success, records its name in the registry; the write's result.
[[nodiscard]] int32_t GuardarPerfil();
// The settings take the defaults of a new profile, for the card the display device start found.
void PonerConfiguracionDefecto();
// Reads the bound profile into the settings; one that cannot be read is forgotten (see
// OlvidarPerfilActual). The read's result.
[[nodiscard]] int32_t LeerPerfilActual();
// The settings take the defaults and no profile is current, in the registry too, so the next
// start asks for a profile.
void OlvidarPerfilActual();
// Binds the profile of that player; 0 when found.
[[nodiscard]] int32_t CambiarJugadorPerfil(const char16_t* nombreJugador);
// Reads the mission catalogue again, binds the named profile and reads it; the read's result.
[[nodiscard]] int32_t RecargarPerfil(const char16_t* nombrePerfil);
[[nodiscard]] int32_t RecargarCPUPerfil();
// Posts the quit message: the main loop ends at its next message pump.
void SalirAplicacion();
// The same after a failure that leaves the run without a purpose (the mission the command line
// named did not load): the program then ends with status 1.
void SalirAplicacionPorFallo();
bool PerfilValido();
// Locks (or unlocks) the system key combinations and stores the choice in the settings.
void PonerTeclasEspecialesProtegidas(bool protegidas);
// Installs the lock again when it is on (after the application regains focus).
void ReaplicarTeclasEspeciales();
// Frees the players of the game about to start.
void LiberarJugadoresPartida();
// The skirmish players, or the network computer players, become the computer players of the
// game about to start.
void CopiarJugadoresCPUSkirmish();
void CopiarJugadoresCPUMultijugador();

// The stored hidden text, n - 1 characters at most (255), terminated.
void DarTextoOculto(char* buffer, int32_t n);
