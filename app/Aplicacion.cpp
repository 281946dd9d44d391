#include "app/Aplicacion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <string>

#include "app/BucleAplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/EscritorioVentana.h"
#include "app/GestorCursores.h"
#include "app/GestorSonidosJuego.h"
#include "app/LineaComandos.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/PerfilJugador.h"
#include "app/ServiciosAplicacion.h"
#include "app/ServiciosGUIAplicacion.h"
#include "app/ServiciosShellAplicacion.h"
#include "app/PantallaCarga.h"
#include "app/ServiciosPantalla.h"
#include "app/Temporizador.h"
#include "app/Ventana.h"
#include "app/Videos.h"
#include "base/GestorMemoria.h"
#include "base/InstantaneaThreads.h"
#include "base/ListadoFicheros.h"
#include "base/Mensajes.h"
#include "base/Registro.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/IGestorCursores.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/Fs.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "render/device/ConfiguracionGrafica.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/RenderDeviceEnum.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/RuidoGradiente.h"
#include "sound/Auralis.h"
#include "sound/SoundDevice.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kClavePrograma = "Software\\Quendel\\Varnholt";
// The data root of "JuegoComun": the shared game data mounted from the studio's file server.
constexpr const char* kRaizJuegoComun = "/mnt/quendel/juegocomun/Data";
constexpr const char* kFicheroCatalogo = "Def\\MisionesSingle.dat";
// "temp" holds the loading screen's timing files.
constexpr const char* kCarpetasDatos[] = {"Perfiles", "Savegame", "Capturas", "temp"};
constexpr int32_t kAnchoVentana = 1024;
constexpr int32_t kAltoVentana = 768;
constexpr int32_t kPasosPorSegundo = 15;
constexpr uint32_t kOpcionInicioSinTeclasSistema = 4;
// Depth of the desktop's mode when the display has to run in it: the back buffer is 32-bit anyway.
constexpr uint32_t kBppEscritorio = 32;
constexpr int32_t kFrecuenciaDefecto = 22050;
constexpr int kLongRuta = 256;

// A start-up failure without a text of its own shows the "Error" box with an empty one.
constexpr const char* kErrorSinTexto = "";

// Shell state.
bool g_iniciada = false;
uint32_t g_opciones = 0;
void* g_instancia = nullptr;
CLineaComandos* g_lineaComandos = nullptr;
char g_rutaDatos[kLongRuta] = "";
bool g_sonidoActivo = true;
int32_t g_frecuenciaSonido = kFrecuenciaDefecto;
char g_nombreGrabacion[kLongRuta] = "Varnholt";
int32_t g_pasoFijoGrabacion = CTemporizador::kPasoFijoDefecto;
bool g_mapaDebug = false;
bool g_loggerActivo = true;
bool g_profilerActivo = true;
bool g_restaurarVolumenes = false;
uint32_t g_flagsGraficos = 0;
uint32_t g_flagsInicioD3D = 0;
int g_codigoSalida = 0;
bool g_otraCopia = false;  // the start handed over to a copy already running

CRenderDeviceEnum* g_listaDispositivos = nullptr;
CDisplayDevice* g_displayDevice = nullptr;
CSoundDevice* g_soundDevice = nullptr;
CGestorSonidosJuego* g_gestorSonidosJuego = nullptr;
plat::SingleInstance* g_instanciaUnica = nullptr;

// The hidden text, each byte stored combined by exclusive-or with its index plus kClaveOculta.
constexpr uint8_t kClaveOculta = 0x5A;
constexpr char kTextoOcultoClaro[] = "Varnholt - equipo de desarrollo";
constexpr auto Ocultar() {
    std::array<uint8_t, sizeof(kTextoOcultoClaro) - 1> ocultos{};
    for (size_t i = 0; i < ocultos.size(); ++i) {
        ocultos[i] = uint8_t(uint8_t(kTextoOcultoClaro[i]) ^ uint8_t(i + kClaveOculta));
    }
    return ocultos;
}
constexpr auto kTextoOculto = Ocultar();

void MostrarError(const char* texto) {
    MostrarMensaje(texto, "Error", kMensajeError);
}

bool Opcion(const char* nombre) {
    return g_lineaComandos != nullptr && g_lineaComandos->HayOpcion(nombre) != nullptr;
}

void PonerBit(uint32_t bit, bool activo) {
    g_opciones = activo ? g_opciones | bit : g_opciones & ~bit;
}

// ---- Application start ----

// The command line as the graphics settings detection asks it.
class COpcionesGraficas final : public IOpcionesLineaComandos {
public:
    bool HayOpcion(const char* nombre) const override { return Opcion(nombre); }
};

// The full-screen mode of the start: the chosen device's default mode, or the desktop's current
// one where the display does not offer the default (its record is then all zero).
plat::SurfaceDesc ModoInicial(const plat::SurfaceDesc& defecto) {
    if (defecto.width != 0 && defecto.height != 0) {
        return defecto;
    }
    int ancho = 0;
    int alto = 0;
    plat::PrimaryScreenSize(ancho, alto);
    plat::SurfaceDesc modo = defecto;
    modo.width = uint32_t(ancho);
    modo.height = uint32_t(alto);
    modo.format.bitCount = kBppEscritorio;
    return modo;
}

int32_t IniciarDispositivoPantalla() {
    const plat::Guid* driver = nullptr;
    const plat::Guid* dispositivo = nullptr;
    const plat::SurfaceDesc* defecto = nullptr;
    const int32_t error = g_listaDispositivos->ElegirDispositivo(driver, dispositivo, defecto);
    if (error != 0) {
        return error;
    }
    const plat::SurfaceDesc modo = ModoInicial(*defecto);
    CInstantaneaThreads threads;
    if (NombrarThreads()) {
        threads.Init();
    }
    const uint32_t flags = (g_opciones & kOpcionNoAltCtrlDel) ? kOpcionInicioSinTeclasSistema : 0;
    g_displayDevice = DarServiciosAplicacion().crearDisplayDevice(
        &DarVentana()->DarVentanaPlataforma(), driver, *dispositivo, &modo, flags,
        kPasosPorSegundo);
    threads.NombrarNuevos("VidCrdSt");
    if (g_displayDevice == nullptr) {
        return 1;
    }
    const COpcionesGraficas opciones;
    CConfiguracionGrafica configuracion;
    if (configuracion.Detectar(g_displayDevice, &opciones) == 0) {
        g_flagsGraficos = configuracion.DarOpciones();
        g_flagsInicioD3D = configuracion.DarAjustes();
        DarVentana()->PonerDisplayDevice(g_displayDevice);
    }
    DarVentana()->PonerListaDispositivos(g_listaDispositivos);
    return 0;
}

// Binds the profile named in the registry, or the defaults when there is none or it cannot be
// read. 0 on success.
int32_t IniciarPerfil() {
    char nombre[CPerfilJugador::kLongNombre] = "";
    CRegistro::LeerTexto("Config", "Perfil", nombre, sizeof(nombre));
    CPerfilJugador* perfil = DarPerfilJugador();
    CConfiguracion* config = DarConfiguracion();
    if (DarServiciosAplicacion().vincularPerfil(*perfil, nombre, *config) != 0) {
        return 1;
    }
    if (nombre[0] == '\0') {
        PonerConfiguracionDefecto();
    } else {
        // A profile that cannot be read is forgotten: the menus ask for one.
        static_cast<void>(LeerPerfilActual());
    }
    return 0;
}

// A sound device started on the card of the id (which gets the card that opened), its threads
// named when naming is on; null when it cannot start.
CSoundDevice* CrearSoundDevice(TSoundDeviceID& id) {
    CInstantaneaThreads threads;
    if (NombrarThreads()) {
        threads.Init();
    }
    CSoundDevice* dispositivo = DarServiciosAplicacion().crearSoundDevice(
        DarVentana()->DarHandle(), g_frecuenciaSonido, &id);
    threads.NombrarNuevos("SndDev");
    return dispositivo;
}

// The sound device on the settings' card; a device that cannot start only turns sound off.
void IniciarSoundDevice() {
    if (!g_sonidoActivo) {
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    TSoundDeviceID id = config->SOUND_CARD_ID;
    g_soundDevice = CrearSoundDevice(id);
    if (g_soundDevice == nullptr) {
        std::fprintf(stderr, "%s\n", kAvisoSinSonido);
        g_sonidoActivo = false;
        return;
    }
    // The card asked for may be gone: the profile keeps the one that opened from now on.
    const TSoundDeviceID& abierto = *g_soundDevice->GetActualSoundDeviceID();
    if (!(abierto == config->SOUND_CARD_ID)) {
        config->SOUND_CARD_ID = abierto;
        // A profile that cannot be written keeps the old card; the start goes on with sound.
        static_cast<void>(GuardarPerfil());
    }
}

int32_t IniciarGestorSonidosJuego() {
    g_gestorSonidosJuego = DarServiciosAplicacion().crearGestorSonidosJuego(g_soundDevice);
    if (g_gestorSonidosJuego == nullptr) {
        return 1;
    }
    // The world's emitters and the menus reach the sound manager through this one.
    PonerServicioSonidosJuego(g_gestorSonidosJuego);
    AplicarOpcionesSonido(*DarConfiguracion());
    g_gestorSonidosJuego->PonerSonidoActivo(g_sonidoActivo);
    if (!g_sonidoActivo) {
        g_gestorSonidosJuego->PararTodos();
    }
    return 0;
}

void ReiniciarEstadoAplicacion(void* instancia, uint32_t opciones, CLineaComandos* lineaComandos,
                               const char* rutaDatos) {
    g_iniciada = true;
    // WinMain hands in the path kept here: a copy onto itself would lose it.
    if (rutaDatos != g_rutaDatos) {
        std::snprintf(g_rutaDatos, sizeof(g_rutaDatos), "%s",
                      rutaDatos != nullptr ? rutaDatos : "");
    }
    g_opciones = opciones;
    g_instancia = instancia;
    g_lineaComandos = lineaComandos;
    VaciarPeticionesPendientes();
    g_restaurarVolumenes = false;
    g_loggerActivo = true;
    g_profilerActivo = true;
    g_mapaDebug = false;
    std::snprintf(g_nombreGrabacion, sizeof(g_nombreGrabacion), "Varnholt");
}

// The steps of the application start after the window; the failure's text (null for a refusal
// without a box), or 0 as the result with texto untouched.
int32_t IniciarServiciosAplicacion(const char*& texto) {
    CVentana* ventana = DarVentana();
    if (!ComprobarInstanciaUnica(ventana)) {
        g_otraCopia = true;
        std::fprintf(stderr, "%s\n", kAvisoOtraCopia);
        texto = nullptr;
        return 1;
    }
    if (CargarTextos("Textos\\") != 0) {
        texto = kErrorTextos;
        return 1;
    }
    auto* bare = new CModoAplicacion();
    PonerModoAplicacion(bare);
    static_cast<void>(bare->Init(0));  // the bare mode always starts
    // A device rebuilt after a loss shows its progress through the shell from now on.
    DarServiciosPantalla()->Reiniciar();
    InstalarServiciosRestauracion(DarServiciosPantalla());
    PonerServicioPantallaCarga(DarServiciosPantalla());
    g_listaDispositivos = DarServiciosAplicacion().crearListaDispositivos();
    if (g_listaDispositivos == nullptr) {
        texto = kErrorDirectX;
        return 1;
    }
    if (IniciarDispositivoPantalla() != 0) {
        texto = kErrorDirect3D;
        return 1;
    }
    DarCatalogoMisiones()->Cargar(kFicheroCatalogo);
    texto = kErrorSinTexto;
    const TServiciosAplicacion& servicios = DarServiciosAplicacion();
    if (IniciarPerfil() != 0 || servicios.iniciarCursores(*DarGestorCursores(), 0) != 0) {
        return 1;
    }
    // The menus, the interface and the GUI above the shell reach the cursors through these.
    PonerServicioCursores(DarGestorCursores());
    PonerServiciosGUI(DarServiciosGUIAplicacion());
    PonerServiciosShell(DarServiciosShellAplicacion());
    AplicarConfiguracionGrafica(g_displayDevice, DarConfiguracion()->FLAGS_INIT_D3D);
    if (servicios.iniciarLibreriaSonido(g_rutaDatos) != 0) {
        return 1;
    }
    AuralisPonNombrarThreads(NombrarThreads());
    IniciarSoundDevice();
    ventana->PonerSoundDevice(g_soundDevice);
    DarTemporizador()->Init(true, g_pasoFijoGrabacion);
    if (IniciarGestorSonidosJuego() != 0) {
        return 1;
    }
    PonerTeclasEspecialesProtegidas(DarConfiguracion()->DISABLE_SPECIAL_KEYS);
    return 0;
}

// ---- Program entry ----

// What WinMain started, for the reverse order at its end.
struct TArranque {
    bool lanzadoPorLobby = false;
    int32_t tipoModo = kModoMenu;
    bool mipmap = false;
    bool mapmip = false;
};

// Without its data root the game has no texts to show and would make its data folders wherever
// it was started: the box says where the root was looked for.
bool ComprobarRaizDatos() {
    const std::string ruta = plat::Resolve(g_rutaDatos);
    if (plat::IsFolder(ruta)) {
        return true;
    }
    char texto[kLongRuta + 256];
    std::snprintf(texto, sizeof(texto), kErrorSinDatos, ruta.c_str());
    MostrarError(texto);
    return false;
}

// Steps 1 to 8 of the entry; false when the program must end (the box, if any, was shown).
bool IniciarServiciosBase(const char* texto, TArranque& arranque) {
    if (DarGestorMemoria().Init(true) != 0) {
        MostrarError(kErrorMemoria);
        return false;
    }
    DarGestorTexturas()->Reiniciar();
    g_lineaComandos = new (std::nothrow) CLineaComandos();
    if (g_lineaComandos == nullptr || g_lineaComandos->Iniciar(texto) != 0) {
        MostrarError(kErrorLineaComandos);
        return false;
    }
    PonerLineaComandos(g_lineaComandos);
    if (CRegistro::Abrir(kClavePrograma) != 0) {
        MostrarError(kErrorRegistro);
        return false;
    }
    arranque.tipoModo = Opcion("juego") ? kModoJuego : kModoMenu;
    arranque.mipmap = Opcion("mipmap");
    arranque.mapmip = Opcion("mapmip");
    if (Opcion("nombrarthreads")) {
        PonerNombreThread("VarnMain", 0);
    }
    // The data root: the registry's "Raiz", or the current folder, followed by "\Data". A root
    // without archives still reads its plain files, so the start goes on either way.
    if (Opcion("JuegoComun")) {
        (void)AbrirArchivos(kRaizJuegoComun);
    } else {
        (void)IniciarSistemaFicheros("\\Data");
    }
    std::snprintf(g_rutaDatos, sizeof(g_rutaDatos), "%s", DarRaizDatos());
    if (!ComprobarRaizDatos()) {
        return false;
    }
    // An existing folder is no error; one that cannot be made fails later where it is written.
    for (const char* carpeta : kCarpetasDatos) {
        (void)CrearDirectorio(carpeta);
    }
    CInstantaneaThreads threads;
    if (Opcion("nombrarthreads")) {
        threads.Init();
    }
    const int32_t red = DarServiciosAplicacion().iniciarRed();
    threads.NombrarNuevos("MotorRed");
    arranque.lanzadoPorLobby = LanzadoPorLobby();
    return red == 0;
}

uint32_t OpcionesDeLineaComandos(bool lanzadoPorLobby) {
    struct TOpcion {
        const char* nombre;
        uint32_t bit;
    };
    constexpr TOpcion kOpciones[] = {
        {"hwCursor", kOpcionCursorHardware}, {"monocromoCursor", kOpcionCursorMonocromo},
        {"noAltCtrlDel", kOpcionNoAltCtrlDel}, {"nonStop", kOpcionNonStop},
        {"checksum", kOpcionChecksum},         {"nombrarthreads", kOpcionNombrarThreads},
        {"GrabarPIA", kOpcionGrabarPIA},       {"GrabarLDR", kOpcionGrabarLDR}};
    uint32_t opciones = kOpcionOcultarCursor;
    if (lanzadoPorLobby) {
        opciones |= kOpcionCursorHardware;
    }
    for (const TOpcion& opcion : kOpciones) {
        if (Opcion(opcion.nombre)) {
            opciones |= opcion.bit;
        }
    }
    return opciones;
}

void LeerOpcionesSonido() {
    if (Opcion("freqsonido")) {
        PonerFrecuenciaSonido(g_lineaComandos->DarValorOpcionEntero("freqsonido"));
    }
    if (Opcion("nosonido")) {
        PonerSonidoActivo(false);
    }
}

// Options read once the application runs.
void LeerOpcionesTrasInicio() {
    if (const char* nombre = g_lineaComandos->DarValorOpcion("recordGameplay")) {
        PonerNombreGrabacion(nombre);
    }
    if (Opcion("FPSrecordGameplay")) {
        PonerFPSGrabacion(g_lineaComandos->DarValorOpcionEntero("FPSrecordGameplay"));
    }
    CRuidoGradiente::Iniciar();
    if (Opcion("nologger")) {
        PonerLoggerActivo(false);
    }
    if (Opcion("noprofiler")) {
        PonerProfilerActivo(false);
    }
    if (Opcion("mapaDebug")) {
        PonerMapaDebug(true);
    }
    if (Opcion("nopreloadsamples") || Opcion("nosonido")) {
        g_gestorSonidosJuego->PonerPrecargaPermitida(false);
    }
}

// The mission the command line names is played as a single-player mission.
// Whether the command line named one.
bool PonerMisionLineaComandos() {
    const char* mision = g_lineaComandos->DarValorOpcion("mision");
    if (mision != nullptr) {
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", mision);
        DarConfiguracion()->TipoPartida = kPartidaMision;
    }
    return mision != nullptr;
}

// Creates the start mode and starts it as the current mode, so that what its Init reaches through
// DarModoAplicacion and DarModoJuego is the mode itself; false when its Init failed.
bool IniciarModoInicial(const TArranque& arranque) {
    const TServiciosAplicacion& servicios = DarServiciosAplicacion();
    if (arranque.tipoModo == kModoJuego) {
        CModoAplicacionJuego* juego = servicios.crearModoJuego();
        PonerModoAplicacion(juego);
        PonerTipoModo(kModoJuego);
        if (juego == nullptr || juego->Init(0) != 0) {
            return false;
        }
        const bool nombrada = PonerMisionLineaComandos();
        // Started from the command line, the game starts its mission as one from the menus does.
        static_cast<void>(juego->IniciarMision());
        // The player asked for this mission and nothing else: when it could not be loaded (the
        // user has been told) the run ends, as a failure.
        if (nombrada && !juego->DarMundo()->EstaCargado()) {
            SalirAplicacionPorFallo();
        }
        return true;
    }
    if (!arranque.lanzadoPorLobby) {
        PonerDescartarRetraso(true);
    }
    CModoAplicacion* menu = servicios.crearModoMenu(g_displayDevice);
    PonerModoAplicacion(menu);
    PonerTipoModo(kModoMenu);
    if (!arranque.lanzadoPorLobby) {
        ReproducirIntro();
    }
    return menu != nullptr && menu->Init(0) == 0;
}

// The run after the base services; the program's exit status.
int EjecutarAplicacion(TArranque& arranque) {
    if (arranque.lanzadoPorLobby) {
        arranque.tipoModo = kModoMenu;
    }
    LeerOpcionesSonido();
    const uint32_t opciones = OpcionesDeLineaComandos(arranque.lanzadoPorLobby);
    if (IniciarAplicacion(g_instancia, opciones, g_lineaComandos, g_rutaDatos) != 0) {
        return g_otraCopia ? 0 : 1;
    }
    LeerOpcionesTrasInicio();
    if (!IniciarModoInicial(arranque)) {
        return 1;
    }
    if (CRenderDevice* renderDevice =
            g_displayDevice != nullptr ? g_displayDevice->DarRenderDevice() : nullptr) {
        renderDevice->PonerOpcionMipmap(arranque.mipmap);
        renderDevice->PonerOpcionMapmip(arranque.mapmip);
    }
    BucleAplicacion();
    return g_codigoSalida;
}

void Apagar() {
    PonerModoAplicacion(nullptr);
    PonerTipoModo(kModoNinguno);
    TerminarDirectPlay();
    TerminarAplicacion();
    CerrarArchivos();
    CRegistro::Cerrar();
    PonerLineaComandos(nullptr);
    delete g_lineaComandos;
    g_lineaComandos = nullptr;
    DarGestorTexturas()->Reiniciar();
    DarGestorMemoria().End();
}

}  // namespace

int WinMain(void* instancia, const char* lineaComandos) {
    // The base library's boxes and waits go over the window from the first step on.
    CEscritorioVentana escritorio;
    InstalarEscritorio(&escritorio);
    g_instancia = instancia;
    g_sonidoActivo = true;
    g_frecuenciaSonido = kFrecuenciaDefecto;
    g_codigoSalida = 0;
    g_otraCopia = false;
    TArranque arranque;
    int codigo = 1;
    if (IniciarServiciosBase(lineaComandos, arranque)) {
        codigo = EjecutarAplicacion(arranque);
    }
    Apagar();
    InstalarEscritorio(nullptr);
    return codigo;
}

int32_t IniciarAplicacion(void* instancia, uint32_t opciones, CLineaComandos* lineaComandos,
                          const char* rutaDatos) {
    TerminarAplicacion();
    ReiniciarEstadoAplicacion(instancia, opciones, lineaComandos, rutaDatos);
    const char* texto = kErrorVentana;
    int32_t error = 1;
    CVentana* ventana = DarVentana();
    if (ventana->Crear(instancia, kAnchoVentana, kAltoVentana,
                       (opciones & kOpcionOcultarCursor) != 0) == 0) {
        ventana->Mostrar();
        error = IniciarServiciosAplicacion(texto);
    }
    if (error != 0) {
        if (texto != nullptr) {
            MostrarError(texto);
        }
        // What was built goes now rather than at the process's end.
        TerminarAplicacion();
    }
    return error;
}

void TerminarAplicacion() {
    if (!g_iniciada) {
        return;
    }
    PonerServiciosShell(nullptr);
    PonerServiciosGUI(nullptr);
    PonerServicioCursores(nullptr);
    DarGestorCursores()->End();
    DarPerfilJugador()->Reiniciar();
    DescargarTextos();
    LiberarJugadoresPartida();
    CVentana* ventana = DarVentana();
    ventana->PonerDisplayDevice(nullptr);
    ventana->PonerListaDispositivos(nullptr);
    ventana->PonerSoundDevice(nullptr);
    delete g_listaDispositivos;
    g_listaDispositivos = nullptr;
    // The loading screen's pictures live on the display device.
    TerminarPantallaCargaModulo();
    delete g_displayDevice;
    g_displayDevice = nullptr;
    InstalarServiciosRestauracion(nullptr);
    PonerServicioPantallaCarga(nullptr);
    PonerServicioSonidosJuego(nullptr);
    delete g_gestorSonidosJuego;
    g_gestorSonidosJuego = nullptr;
    ventana->Destruir();
    delete g_instanciaUnica;
    g_instanciaUnica = nullptr;
    DarCatalogoMisiones()->Vaciar();
    DestroySoundDevice(g_soundDevice);
    g_soundDevice = nullptr;
    DesprotegeTeclasEspeciales();
    plat::LockSystemKeys(false);
    EndAuralis();
    DarTemporizador()->End();
    g_iniciada = false;
}

bool AplicacionIniciada() {
    return g_iniciada;
}

bool ComprobarInstanciaUnica(CVentana* ventana) {
    delete g_instanciaUnica;
    g_instanciaUnica = new (std::nothrow) plat::SingleInstance();
    if (g_instanciaUnica == nullptr) {
        return true;
    }
    switch (g_instanciaUnica->Acquire()) {
    case plat::SingleInstance::Claim::Another:
        // A first copy that does not answer stays where it is; this one ends either way.
        static_cast<void>(g_instanciaUnica->RequestRaise());
        return false;
    case plat::SingleInstance::Claim::Only:
        ventana->DarVentanaPlataforma().WatchInstance(g_instanciaUnica);
        return true;
    case plat::SingleInstance::Claim::Failed:
        return true;
    }
    return true;
}

uint32_t DarOpcionesAplicacion() {
    return g_opciones;
}

void PonerOpcionesAplicacion(uint32_t opciones) {
    g_opciones = opciones;
}

bool HayOpcionLineaComandos(const char* nombre) {
    return Opcion(nombre);
}

CGestorSonidosJuego* DarGestorSonidosJuego() {
    return g_gestorSonidosJuego;
}

CDisplayDevice* DarDisplayDevice() {
    return g_displayDevice;
}

CRenderDeviceEnum* DarListaDispositivos() {
    return g_listaDispositivos;
}

CSoundDevice* DarSoundDevice() {
    return g_soundDevice;
}

int32_t CambiarSoundDevice(const TSoundDeviceID& id) {
    TSoundDeviceID pedido = id;
    CSoundDevice* nuevo = CrearSoundDevice(pedido);
    if (nuevo == nullptr) {
        return 1;
    }
    const int32_t error =
        g_gestorSonidosJuego != nullptr ? g_gestorSonidosJuego->CambiarDispositivo(nuevo) : 0;
    DarVentana()->PonerSoundDevice(nuevo);
    DestroySoundDevice(g_soundDevice);
    g_soundDevice = nuevo;
    return error;
}

const char* DarNombrePerfil() {
    return DarPerfilJugador()->DarNombre();
}

const char* DarRutaDatos() {
    return g_rutaDatos;
}

uint32_t DarFlagsGraficos() {
    return g_flagsGraficos;
}

uint32_t DarFlagsInicioD3D() {
    return g_flagsInicioD3D;
}

void PonerSonidoActivo(bool activo) {
    g_sonidoActivo = activo;
}

bool SonidoActivo() {
    return g_sonidoActivo;
}

void PonerFrecuenciaSonido(int32_t frecuencia) {
    g_frecuenciaSonido = frecuencia;
}

int32_t DarFrecuenciaSonido() {
    return g_frecuenciaSonido;
}

void PonerNombreGrabacion(const char* nombre) {
    const bool hayNombre = nombre != nullptr && nombre[0] != '\0';
    if (hayNombre) {
        std::snprintf(g_nombreGrabacion, sizeof(g_nombreGrabacion), "%s", nombre);
    }
    PonerBit(kOpcionGrabacion, hayNombre);
}

const char* DarNombreGrabacion() {
    return g_nombreGrabacion;
}

bool GrabandoPartida() {
    return (g_opciones & kOpcionGrabacion) != 0;
}

void PonerFPSGrabacion(int32_t fps) {
    // A frame rate of 0 or less has no step: the default stays.
    if (fps <= 0) {
        return;
    }
    // Above 1000 frames a second the step would be 0 and the recording would never advance.
    g_pasoFijoGrabacion = std::max(1000 / fps, 1);
    DarTemporizador()->PonerPasoFijo(g_pasoFijoGrabacion);
}

int32_t DarPasoFijoGrabacion() {
    return g_pasoFijoGrabacion;
}

bool NombrarThreads() {
    return (g_opciones & kOpcionNombrarThreads) != 0;
}

bool DebeGrabarLDR() {
    return (g_opciones & kOpcionGrabarLDR) != 0;
}

void PonerMapaDebug(bool activo) {
    g_mapaDebug = activo;
}

bool MapaDebug() {
    return g_mapaDebug;
}

void PonerLoggerActivo(bool activo) {
    g_loggerActivo = activo;
}

bool LoggerActivo() {
    return g_loggerActivo;
}

void PonerProfilerActivo(bool activo) {
    g_profilerActivo = activo;
}

bool ProfilerActivo() {
    return g_profilerActivo;
}

void PedirRestaurarVolumenes() {
    g_restaurarVolumenes = true;
}

bool TomarPeticionRestaurarVolumenes() {
    const bool pedida = g_restaurarVolumenes;
    g_restaurarVolumenes = false;
    return pedida;
}

int32_t GuardarPerfil() {
    CPerfilJugador* perfil = DarPerfilJugador();
    const int32_t error = perfil->Guardar();
    if (error == 0) {
        // The profile itself is saved; the settings file only names it for the next start.
        (void)CRegistro::EscribirTexto("Config", "Perfil", perfil->DarNombre());
    }
    return error;
}

void PonerConfiguracionDefecto() {
    DarConfiguracion()->PonerValoresDefecto(g_rutaDatos, g_flagsGraficos, g_flagsInicioD3D);
}

int32_t LeerPerfilActual() {
    const int32_t resultado = DarPerfilJugador()->Cargar();
    if (resultado != 0) {
        OlvidarPerfilActual();
    }
    return resultado;
}

void OlvidarPerfilActual() {
    PonerConfiguracionDefecto();
    DarPerfilJugador()->Vincular("", DarConfiguracion(), true);
    // A settings file that cannot be written only asks for the profile again next start.
    (void)CRegistro::EscribirTexto("Config", "Perfil", "");
}

int32_t CambiarJugadorPerfil(const char16_t* nombreJugador) {
    return DarPerfilJugador()->BuscarPorNombreJugador(nombreJugador, DarConfiguracion(), true);
}

int32_t RecargarPerfil(const char16_t* nombrePerfil) {
    DarCatalogoMisiones()->Cargar(kFicheroCatalogo);
    char nombre[CPerfilJugador::kLongNombre];
    AEstrechoN(nombre, nombrePerfil, int(sizeof(nombre)));
    CPerfilJugador* perfil = DarPerfilJugador();
    perfil->Vincular(nombre, DarConfiguracion(), true);
    return perfil->Cargar();
}

int32_t RecargarCPUPerfil() {
    return DarPerfilJugador()->RecargarCPUMultijugador();
}

void SalirAplicacion() {
    plat::PostQuitMessage(0);
}

void SalirAplicacionPorFallo() {
    g_codigoSalida = 1;
    plat::PostQuitMessage(1);
}

bool PerfilValido() {
    return DarConfiguracion()->VERSION == CConfiguracion::kVersion;
}

void PonerTeclasEspecialesProtegidas(bool protegidas) {
    if (protegidas) {
        ProtegeTeclasEspeciales();
    } else {
        DesprotegeTeclasEspeciales();
    }
    // The sound library's hook has no window of its own: the keyboard grab is the window's.
    plat::LockSystemKeys(protegidas);
    DarConfiguracion()->DISABLE_SPECIAL_KEYS = protegidas;
}

void ReaplicarTeclasEspeciales() {
    if (g_iniciada && DarConfiguracion()->DISABLE_SPECIAL_KEYS) {
        DesprotegeTeclasEspeciales();
        ProtegeTeclasEspeciales();
    }
}

void LiberarJugadoresPartida() {
    DarConfiguracion()->LiberarJugadoresPartida();
}

void CopiarJugadoresCPUSkirmish() {
    DarConfiguracion()->CopiarJugadoresCPUSkirmish();
}

void CopiarJugadoresCPUMultijugador() {
    DarConfiguracion()->CopiarJugadoresCPUMultijugador();
}

void DarTextoOculto(char* buffer, int32_t n) {
    if (buffer == nullptr || n <= 0) {
        return;
    }
    const size_t cuantos = std::min({size_t(n - 1), size_t(255), kTextoOculto.size()});
    for (size_t i = 0; i < cuantos; ++i) {
        buffer[i] = char(kTextoOculto[i] ^ uint8_t(i + kClaveOculta));
    }
    buffer[cuantos] = '\0';
}
