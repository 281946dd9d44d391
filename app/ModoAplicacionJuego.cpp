/*
 * Builds a running game out of its parts, connects it to the services the whole program shares,
 * takes it down again and handles the mode's own share of a saved game. Init is a chain of steps
 * in which the first nonzero code stops the rest, and a failing step ends the mode before it
 * reports. The mode owns the parts through unique pointers but hands them to one another as raw
 * pointers, so the order of building and freeing matters. Without a render device the drawing
 * parts stay null, and later steps test for that instead of failing. Saving and loading run
 * through the same serializing steps, and the archive decides the direction.
 */
#include "app/ModoAplicacionJuego.h"

#include <cstdio>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "app/ColoresJugador.h"
#include "app/FuenteCinematicaAuralis.h"
#include "frontend/Configuracion.h"
#include "app/GestorCursores.h"
#include "app/GestorSonidosJuego.h"
#include "app/Ventana.h"
#include "base/Archivo.h"
#include "base/Mensajes.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "frontend/FrameVacio.h"
#include "interface/Camara.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/EscenaInterfaz.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaReproduccion.h"
#include "interface/SecuenciaCamara.h"
#include "orders/Aleatorio.h"
#include "orders/ControladorJuego.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/GrabadorReproductor.h"
#include "render/device/ConfiguracionGrafica.h"
#include "render/device/DisplayDevice.h"
#include "render/device/GestorSuperficies.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "render/draw/MiniaturaPartidaRender.h"
#include "render/draw/VistaDepuracionMapaRender.h"
#include "world/IReproductorCinematica.h"
#include "world/IVistaDepuracionMapa.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

// A name taken under the data root that stays in it.
bool EsNombreDeDatos(const char* nombre) {
    char ruta[1024];
    // Only the verdict counts: the path written into ruta is thrown away. An absolute name is
    // refused before RutaBajoRaiz is asked.
    return !EsRutaAbsoluta(nombre) && RutaBajoRaiz(nombre, ruta, sizeof ruta) == 0;
}

// The debug shape view of "mapaDebug" over the application's display.
IVistaDepuracionMapa* CrearVistaDepuracionMapa() {
    // A plain function, because its address is what PrepararServicios registers. The display is
    // looked up at each call, not remembered.
    return CrearVistaDepuracionMapaRender(DarDisplayDevice());
}

}  // namespace

// These two are made here and not in Init because other code uses them unchecked:
// IniciarRenderContext assigns through vista, and LiberarInterfaz calls End on contexto. They live
// as long as the mode, through any End.
CModoAplicacionJuego::CModoAplicacionJuego()
    : contexto(std::make_unique<CRenderContext>()), vista(std::make_unique<CVista>()) {}

CModoAplicacionJuego::~CModoAplicacionJuego() {
    // Inside a destructor this runs this class's End, not an override further down. After an
    // earlier End the mode is no longer active and only the base's End runs again.
    End();
}

int32_t CModoAplicacionJuego::Init(int32_t argumento) {
    // When the base fails, no part of the game has been built, so the code goes back without
    // FalloInit and without a message.
    if (const int32_t resultado = CModoAplicacion::Init(argumento); resultado != 0) {
        return resultado;
    }
    // A fixed seed, so that each game begins with the same random sequence.
    static_cast<void>(PonerSemillaAleatorio(1));
    // Drops the definitions an earlier game may have left; CargarDefiniciones reads them afresh
    // below.
    LiberarDefiniciones();
    CrearMundo();
    // The order follows what each step takes from the earlier ones: the interface is given the
    // camera, the network manager is given to the interface, and the controller and the recorder
    // are given the world.
    int32_t resultado = IniciarCamara();
    if (resultado == 0) resultado = IniciarInterfaz(argumento);
    if (resultado == 0) resultado = IniciarRenderContext();
    if (resultado == 0) resultado = CargarDefiniciones();
    if (resultado == 0) resultado = IniciarControlador();
    if (resultado == 0) resultado = IniciarGestorSuperficies();
    if (resultado == 0) resultado = IniciarGestorRed();
    if (resultado == 0) resultado = IniciarGrabador();
    // The step that failed has already ended the mode and told the user, so only the code is
    // passed on.
    if (resultado != 0) {
        return resultado;
    }
    PrepararServicios();
    // Comes last, so flags or requests set while the parts were being built are dropped as well.
    ReiniciarEstado();
    return 0;
}

int32_t CModoAplicacionJuego::FalloInit(int32_t codigo, const char* texto) {
    // The game is taken down before the box opens, so no half-built part is left while the user
    // reads it. The members are gone on return: a step must return this result at once and touch
    // nothing more.
    End();
    MostrarMensaje(texto, "Error", kMensajeAviso);
    return codigo;
}

void CModoAplicacionJuego::CrearMundo() {
    // Assigning the new world destroys any earlier one while its scenery still exists; only then
    // is the old scenery released. The world gets this mode twice, as its settings and as its game
    // mode.
    mundo = std::make_unique<CMundo>();
    mundo->PonerConfiguracion(this);
    mundo->PonerModoJuego(this);
    CDisplayDevice* display = DarDisplayDevice();
    escenario.reset();
    if (display != nullptr && display->DarRenderDevice() != nullptr) {
        // The scenery is given the address of the world's terrain heights, and the world a raw
        // pointer to the scenery. Neither owns the other; LiberarMundo takes them apart.
        escenario = std::make_unique<CEscenarioVisual>(display, &mundo->DarAlturasTerreno());
        mundo->PonerEscenarioVisual(escenario.get());
    }
}

int32_t CModoAplicacionJuego::IniciarCamara() {
    camara = std::make_unique<CCamara>();
    if (const int32_t resultado = camara->Init(); resultado != 0) {
        return FalloInit(resultado, "CModoAplicacionJuego::Error inicializado la camara.");
    }
    camara->distanciaExtra = float(DarConfiguracion()->DISTANCIA_CAMARA);
    camara->vistaCambiada = true;
    // The current and the previous value start equal, so there is no change between steps to begin
    // with.
    camara->progresoExtra = 1.0f;
    camara->progresoExtraAnterior = 1.0f;
    return 0;
}

int32_t CModoAplicacionJuego::IniciarInterfaz(int32_t argumento) {
    interfaz = std::make_unique<CInterfazJuego>();
    // Created before the interface's Init, so DarGestorEventos already returns an object while
    // that runs. Its own Init comes last, because it takes the initialised interface.
    gestorEventos = std::make_unique<CGestorEventos>();
    if (const CDisplayDevice* display = DarDisplayDevice()) {
        interfaz->PonerDispositivoGrafico(display->DarRenderDevice(), display->DarDirectDraw());
    }
    if (const int32_t resultado = interfaz->Init(this, argumento); resultado != 0) {
        return FalloInit(resultado, "CModoAplicacionJuego::Error inicializado el interfaz.");
    }
    interfaz->PonerCamara(camara.get());
    IniciarEscena();
    interfaz->PonerModoAplicacion(this);
    if (const int32_t resultado = gestorEventos->Init(interfaz.get(), this); resultado != 0) {
        return FalloInit(resultado,
                         "CModoAplicacionJuego::Error inicializando el gestor de eventos.");
    }
    return 0;
}

// Headless there is nothing to draw on: the game runs without a render context.
int32_t CModoAplicacionJuego::IniciarRenderContext() {
    CDisplayDevice* display = DarDisplayDevice();
    // Returning 0 makes a headless start a success. The null renderContext it leaves is what
    // PrepararServicios tests before it sets up the font, the cursors and the creators.
    if (display == nullptr || display->DarRenderDevice() == nullptr) {
        return 0;
    }
    renderContext = std::make_unique<CFrameVacio>();
    if (const int32_t resultado = renderContext->Init(display); resultado != 0) {
        return FalloInit(resultado, "CModoAplicacionJuego::Error inicializado el RenderContext");
    }
    // The game's view starts as the default one; every frame puts it on the camera.
    *vista = CrearVistaPorDefecto(float(display->DarAlto()) / float(display->DarAncho()));
    // Draws through the mode's own view by raw pointer; the view outlives it, since End frees the
    // picture while vista stays until the mode is destroyed.
    miniatura = std::make_unique<CMiniaturaPartidaRender>(display, vista.get());
    PonerMiniaturaPartida(miniatura.get());
    return 0;
}

int32_t CModoAplicacionJuego::CargarDefiniciones() {
    const TFicheroDefiniciones* fallido = nullptr;
    // On failure the loader leaves in fallido the definition file that stopped it, and that file's
    // own error text is shown in place of a fixed message.
    if (const int resultado = CargarDefinicionesJuego(&fallido); resultado != 0) {
        return FalloInit(resultado, fallido->error);
    }
    return 0;
}

int32_t CModoAplicacionJuego::IniciarControlador() {
    controlador = std::make_unique<CControladorJuego>();
    if (const int32_t resultado = controlador->Init(mundo.get()); resultado != 0) {
        return FalloInit(resultado, "CModoAplicacionJuego::Error creando el controlador de juego");
    }
    return 0;
}

int32_t CModoAplicacionJuego::IniciarGestorSuperficies() {
    CDisplayDevice* display = DarDisplayDevice();
    // Same headless rule as the render context: success without a manager, and the null pointer
    // tells PrepararServicios that there is nothing to register.
    if (display == nullptr || display->DarRenderDevice() == nullptr) {
        return 0;
    }
    gestorSuperficies = std::make_unique<CGestorSuperficies>();
    if (const int32_t resultado =
            gestorSuperficies->Init(display->DarRenderDevice(), display->DarDirectDraw());
        resultado != 0) {
        return FalloInit(resultado, "CModoAplicacionJuego::Error inicializando el gestor de "
                                    "superficies del juego");
    }
    return 0;
}

// A game in an open network session gets the multiplayer manager.
int32_t CModoAplicacionJuego::IniciarGestorRed() {
    // The session is asked about only once the network is known to be started.
    if (RedIniciada() && EnSesionRed()) {
        return IniciarGestorRedMulti();
    }
    // Kept in a local until its Init succeeds, so that on failure the member is still null when
    // FalloInit runs End. During that Init DarGestorRed returns null too.
    auto local = std::make_unique<CGestorRedJuegoLocal>();
    if (const int resultado = local->Init(this); resultado != 0) {
        return FalloInit(resultado,
                         "CModoAplicacionJuego::Error inicializando el gestor de red de juego");
    }
    gestorRed = std::move(local);
    interfaz->PonerGestorRed(gestorRed.get());
    return 0;
}

int32_t CModoAplicacionJuego::IniciarGrabador() {
    grabador = std::make_unique<CGrabadorReproductor>();
    if (const int32_t resultado = grabador->Init(mundo.get(), this); resultado != 0) {
        return FalloInit(resultado,
                         "CModoAplicacionJuego::Error inicializando el grabador reproductor");
    }
    return 0;
}

// Runs only after the whole chain has succeeded, and nothing in it can fail Init: what goes wrong
// here costs a feature, not the game.
void CModoAplicacionJuego::PrepararServicios() {
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) {
        sonidos->PararTodos();
    }
    if (gestorSuperficies != nullptr) {
        // Without the registration the surfaces stay empty after a device loss; the game runs.
        superficiesRegistradas =
            DarDisplayDevice()->DarRenderDevice()->RegistrarRecurso(gestorSuperficies.get()) == 0;
    }
    // From here on the window's events go to this game's event manager.
    DarVentana()->PonerReceptor(gestorEventos.get());
    static_cast<void>(DarGestorCursores()->QuitarTooltip(-1));
    if (renderContext != nullptr) {
        CargarFuente();
        IniciarCursores();
        // Only a game with a display can show the debug shapes; headless the world makes none.
        if (MapaDebug()) {
            PonerCreadorVistaDepuracionMapa(CrearVistaDepuracionMapa);
        }
        PonerCreadorReproductorCinematica(CrearReproductorCinematicaJuego);
    }
}

// A game without its overlay font still runs: the player is told why the overlays are missing.
void CModoAplicacionJuego::CargarFuente() {
    // The display is used unchecked: the caller comes here only with a render context, which
    // exists only over a render device.
    const CDisplayDevice* display = DarDisplayDevice();
    if (fuente.Cargar(kFicheroFuente, true, display->DarRenderDevice(), display->DarDirectDraw()) !=
        0) {
        MostrarMensaje(fuente.DarError().c_str(), "Error", kMensajeAviso);
    }
}

// The game's cursors as the settings ask for them: drawn by the system unless the card needs the
// software cursor, in colour unless it needs monochrome pictures.
void CModoAplicacionJuego::IniciarCursores() {
    const uint32_t ajustes = DarConfiguracion()->FLAGS_INIT_D3D;
    // The two settings are independent. With neither bit set the flags are kCursorHardware alone;
    // with both set they are kCursorMonocromo alone.
    int32_t flags = (ajustes & kAjusteCursorSoftware) == 0 ? kCursorHardware : 0;
    flags |= (ajustes & kAjusteCursorMonocromo) != 0 ? kCursorMonocromo : 0;
    CGestorCursores* cursores = DarGestorCursores();
    cursores->PonerFlags(flags);
    // Without a cursor object the game still runs; no cursor is shown.
    static_cast<void>(cursores->PonerImagenCursor(&lectorCursores));
    // The cursor is chosen by name, so the file that holds the game's cursors is loaded first.
    cursores->CargarFichero(kFicheroCursores);
    cursores->PonerCursor(kCursorJuego);
}

void CModoAplicacionJuego::ReiniciarEstado() {
    flagsDebug = 0;
    flagsModo = 0;
    listaReproduccion = std::make_unique<CListaReproduccion>();
    // Each entry of a playing list is played as the camera-path request.
    listaReproduccion->PonerReproducir([this](const char* secuencia) {
        // Only stores the request: the entry starts at a later logic step, and it replaces a
        // request still waiting. The list can hold this mode's pointer because the mode owns the
        // list.
        static_cast<void>(PonerPeticion(PETICION_CAMARA_SECUENCIA, secuencia, -1));
    });
    objetivos = std::make_unique<CListaObjetivos>();
    static_cast<void>(objetivos->Abrir());
    pasos = 0;
    // kSinTurno is -1, which cannot be mistaken for turn 0.
    ultimoTurno = kSinTurno;
    tipoPeticion = PETICION_NINGUNA;
    vueltaPedida = false;
    valorPeticion = 0;
    nombrePeticion[0] = '\0';
    victoria = false;
    misionTerminada = false;
    cuentaFinal = 0;
}

bool CModoAplicacionJuego::End() {
    // Lets End be called more than once, as when FalloInit has run and the destructor follows. An
    // inactive mode goes straight to the base.
    if (!EstaActivo()) {
        return CModoAplicacion::End();
    }
    // The menu, the recorder and the network manager go while the world and the interface still
    // exist; the recorder was given the world in its Init.
    menuJuego.reset();
    grabador.reset();
    gestorRed.reset();
    LiberarMundo();
    LiberarInterfaz();
    fuente.End();
    controlador.reset();
    listaReproduccion.reset();
    // After a failure in the middle of Init this is still null, because ReiniciarEstado never ran.
    // Parts that need a call before being freed are checked for the same reason.
    if (objetivos != nullptr) {
        objetivos->Cerrar();
    }
    objetivos.reset();
    LiberarFormaciones();
    LiberarDefiniciones();
    RestaurarCursores();
    // These hooks are shared by the whole program and would outlast the game. The preview's is
    // cleared before the object it points to is freed.
    PonerCreadorVistaDepuracionMapa(nullptr);
    PonerCreadorReproductorCinematica(nullptr);
    PonerMiniaturaPartida(nullptr);
    miniatura.reset();
    // The flag remembers whether the registration succeeded, so only a registered manager is
    // removed. The removal must come before the reset below, or the device would keep a pointer to
    // a freed object.
    if (superficiesRegistradas) {
        static_cast<void>(DarDisplayDevice()->DarRenderDevice()->QuitarRecurso(
            gestorSuperficies.get()));
        superficiesRegistradas = false;
    }
    gestorSuperficies.reset();
    secuenciaCamara.reset();
    return CModoAplicacion::End();
}

void CModoAplicacionJuego::LiberarMundo() {
    if (mundo != nullptr) {
        // Closed while its scenery is still there, since the world holds a raw pointer to it; the
        // scenery is released last.
        mundo->Cerrar();
    }
    mundo.reset();
    escenario.reset();
}

void CModoAplicacionJuego::LiberarInterfaz() {
    if (interfaz != nullptr) {
        // Ended before the scene and the camera are freed, because it was given a pointer to the
        // camera.
        interfaz->End();
    }
    interfaz.reset();
    escena.reset();
    camara.reset();
    // Ended but not freed: only the constructor makes it, and a later Init needs it again.
    contexto->End();
    renderContext.reset();
    gestorEventos.reset();
}

void CModoAplicacionJuego::RestaurarCursores() {
    CGestorCursores* cursores = DarGestorCursores();
    // The cursor manager is shared and outlives the mode, while the picture reader it was given is
    // a member here, so it is detached first. The calls after it undo a hidden cursor, a tooltip
    // or a cursor that no longer follows the mouse.
    static_cast<void>(cursores->PonerImagenCursor(nullptr));
    cursores->PonerOculto(false);
    static_cast<void>(cursores->QuitarTooltip(-1));
    cursores->PonerSeguirRaton(true);
}

CGestorSuperficies* CModoAplicacionJuego::DarGestorSuperficies() {
    return gestorSuperficies.get();
}

const char* CModoAplicacionJuego::DarFicheroMision() const {
    const CConfiguracion* configuracion = DarConfiguracion();
    // A catalogue mission without a file of its own also falls back to FASE. The text stays the
    // property of the catalogue or the settings.
    if (configuracion->MisionCampanya != nullptr &&
        configuracion->MisionCampanya->ficheroMision != nullptr) {
        return configuracion->MisionCampanya->ficheroMision;
    }
    return configuracion->FASE;
}

CGestorRedJuego* CModoAplicacionJuego::DarGestorRedMulti() const {
    // Null stands both for no manager and for a local one, so HayPartidaRed answers false in
    // either case.
    return gestorRed != nullptr && gestorRed->EsMultijugador() ? gestorRed.get() : nullptr;
}

CGestorRedJuegoLocal* CModoAplicacionJuego::DarGestorRedLocal() const {
    // The cast relies on every manager that is not multiplayer being a CGestorRedJuegoLocal, which
    // is what IniciarGestorRed makes. Another such class would break it.
    return gestorRed != nullptr && !gestorRed->EsMultijugador()
               ? static_cast<CGestorRedJuegoLocal*>(gestorRed.get())
               : nullptr;
}

int32_t CModoAplicacionJuego::DarTickMundo() const {
    // 0 also before Init and after End, when there is no world.
    return mundo != nullptr ? mundo->DarTicks() : 0;
}

ICamara* CModoAplicacionJuego::DarCamara() {
    return camara.get();
}

IInterfazJuego* CModoAplicacionJuego::DarInterfaz() {
    return interfaz.get();
}

void CModoAplicacionJuego::ReiniciarTemporizacion() {
    PedirResincronizacion();
}

uint32_t CModoAplicacionJuego::DarColorJugador(int32_t indice) const {
    // The leading colons choose the global function; without them the method would call itself
    // without end.
    return ::DarColorJugador(indice);
}

const char16_t* CModoAplicacionJuego::DarCodigoColorJugador(int32_t indice) const {
    return ::DarCodigoColorJugador(indice);
}

void CModoAplicacionJuego::PonerPausa(bool pausa) {
    // Touches the player's pause bit alone. Flags 0x005 become 0x105 on pausing and 0x005 again
    // afterwards, so a stop set by JUEGO_DETENIDO survives.
    flagsModo = pausa ? flagsModo | JUEGO_PAUSADO : flagsModo & ~JUEGO_PAUSADO;
}

IGrabadorOrdenes* CModoAplicacionJuego::DarGrabador() {
    return grabador.get();
}

bool CModoAplicacionJuego::ReproduciendoSecuencia() const {
    return grabador != nullptr && grabador->EstaReproduciendo();
}

uint32_t CModoAplicacionJuego::DarFlagsEngine() const {
    return DarConfiguracion()->FLAGS_ENGINE;
}

int32_t CModoAplicacionJuego::DarDificultad() const {
    // The optional tells a replay recorded at level 0 from no replay at all; a plain 0 could not.
    return dificultadSecuencia.value_or(DarConfiguracion()->LEVEL_SP);
}

void CModoAplicacionJuego::PonerDificultadSecuencia(std::optional<int32_t> nivel) {
    dificultadSecuencia = nivel;
}

int32_t CModoAplicacionJuego::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The parameter contexto hides the member of the same name, which is the render context.
    if (archivo == nullptr || contexto == nullptr) {
        return 1;
    }
    // The order of these blocks is the layout of the saved game, so moving, adding or removing one
    // makes existing saves unreadable. The first error skips the rest.
    int32_t resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarEstado(archivo);
    if (resultado == 0) resultado = SerializarFase(archivo);
    if (resultado == 0) resultado = SerializarMisionCatalogo(archivo);
    if (resultado == 0) resultado = SerializarObjetivos(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

// The flag words, the step count, the result and the countdown, raw, between two marks.
int32_t CModoAplicacionJuego::SerializarEstado(CArchivo* archivo) {
    // The two bools travel as one byte each, whatever the size of a bool. They start from the
    // current values, so a load that fails before reaching them leaves both as they were, and on
    // saving they come back unchanged. On loading, any nonzero byte counts as true.
    uint8_t gano = victoria ? 1 : 0;
    uint8_t terminada = misionTerminada ? 1 : 0;
    int32_t resultado = archivo->SerializarEntero32(&flagsDebug);
    if (resultado == 0) resultado = archivo->SerializarEntero32(&flagsModo);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    if (resultado == 0) resultado = archivo->SerializarEntero32(&pasos);
    if (resultado == 0) resultado = archivo->SerializarBytes(&gano, 1, 1);
    if (resultado == 0) resultado = archivo->SerializarBytes(&terminada, 1, 1);
    if (resultado == 0) resultado = archivo->SerializarEntero32(&cuentaFinal);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    victoria = gano != 0;
    misionTerminada = terminada != 0;
    return resultado;
}

// The settings' mission file. A save is outside input: a name that is absolute or climbs out of
// the data root fails the load.
int32_t CModoAplicacionJuego::SerializarFase(CArchivo* archivo) {
    // Points into the settings themselves, so writing through it changes the mission file
    // DarFicheroMision falls back to.
    char* fase = DarConfiguracion()->FASE;
    int32_t resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        resultado = archivo->EscribirTexto(fase);
    } else {
        // Read into a local first, so that a refused name returns before the settings are touched.
        char leida[CConfiguracion::kLongTexto] = "";
        resultado = archivo->SerializarTexto(leida, sizeof leida);
        // Ends the text whatever the read left in the last place, before it is used as a string.
        leida[sizeof leida - 1] = '\0';
        // An empty name is accepted unchecked: it stands for settings without a mission file.
        if (resultado == 0 && leida[0] != '\0' && !EsNombreDeDatos(leida)) {
            return 1;
        }
        std::snprintf(fase, CConfiguracion::kLongTexto, "%s", leida);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// A mode without its list (Init not run) has none to save and cannot load one.
int32_t CModoAplicacionJuego::SerializarObjetivos(CArchivo* archivo,
                                                  CContextoSerializacion* contexto) {
    return objetivos != nullptr ? objetivos->Serializar(archivo, contexto) : 1;
}

// The catalogue mission by its wide name; a name the catalogue does not hold fails the load.
int32_t CModoAplicacionJuego::SerializarMisionCatalogo(CArchivo* archivo) {
    CConfiguracion* configuracion = DarConfiguracion();
    // When saving, this tells whether a mission follows; when loading, it is overwritten with what
    // the save says.
    bool presente = configuracion->MisionCampanya != nullptr;
    int32_t resultado = archivo->SerializarBool(&presente);
    if (resultado != 0 || !presente) {
        if (resultado == 0 && !archivo->Escribiendo()) {
            // The save had no catalogue mission, so one chosen earlier must go; otherwise
            // DarFicheroMision would prefer it to the FASE just loaded.
            configuracion->MisionCampanya = nullptr;
        }
        return resultado;
    }
    if (archivo->Escribiendo()) {
        const char16_t* nombre = configuracion->MisionCampanya->nombre;
        // A mission without a name is written as empty text, so that the reader still finds a text
        // in this place.
        return archivo->EscribirTextoAncho(nombre != nullptr ? nombre : u"");
    }
    char16_t nombre[CConfiguracion::kLongTexto] = u"";
    resultado = archivo->SerializarTextoAncho(nombre, CConfiguracion::kLongTexto);
    nombre[CConfiguracion::kLongTexto - 1] = u'\0';
    if (resultado != 0) {
        return resultado;
    }
    // The save holds a name because a pointer means nothing in another run. The lookup gives back
    // the catalogue's own mission, and the setting changes only once it is found.
    TMision* mision = DarCatalogoMisiones()->BuscarMision(nombre);
    if (mision == nullptr) {
        return 1;
    }
    configuracion->MisionCampanya = mision;
    return 0;
}
