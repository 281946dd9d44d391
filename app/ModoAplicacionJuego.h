#pragma once
// The game mode: runs one game. It owns every object of a running game (the world, the camera,
// the interface and its event manager, the render context, the game controller, the surface
// manager, the game manager, the recorder, the objectives, the camera sequence and the play
// list), builds them in a fixed order in Init and frees them in End; it starts the mission of the
// settings, steps the game once per logic step through its game manager and carries out the one
// request stored for the next step. It is the game mode and the settings the world reads.
// Headless (no display) it runs every simulation step and makes no render context, surface
// manager or picture. Each frame it prepares the camera's view above the interface panel, draws
// the world, the interface, the open in-game menu and the cursor, and in recording mode saves the
// frame as a screenshot. It opens and closes the in-game menu, ends the mission with its notices,
// countdown and result dialog, records the result for the menus and routes chat lines.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/ModoAplicacion.h"
#include "interface/ModoJuegoInterfaz.h"
#include "map/IRenderContext.h"
#include "orders/IModoRed.h"
#include "render/text/Fuente.h"
#include "render/textures/LectorImagenes.h"
#include "world/IConfiguracionJuego.h"
#include "world/IModoJuego.h"

class CArchivo;
class CCamara;
class CContextoSerializacion;
class CControladorJuego;
class CControladorMenusJuego;
class CDisplayDevice;
class CEscenaInterfaz;
class CRenderContext;
class CVista;
class CEscenarioVisual;
class CGestorEventos;
class CGestorRedJuego;
class CGestorRedJuegoLocal;
class CGestorSuperficies;
class CGrabadorReproductor;
class CInterfazJuego;
class CListaObjetivos;
class CListaReproduccion;
class CMundo;
class CMiniaturaPartidaRender;
class CFrameVacio;
class CSecuenciaCamara;
class CGestorRedJuegoMulti;

// Kinds of request (0: none).
enum : int32_t {
    PETICION_NINGUNA = 0,
    PETICION_CARGAR_PARTIDA = 1,
    PETICION_CAMARA_SECUENCIA = 2,
    PETICION_SECUENCIA = 3,
    PETICION_LISTA_SECUENCIAS = 4,
    PETICION_VOLVER_JUEGO = 5,
    PETICION_RESOLUCION = 6,
};

// The mode flags of a running game.
// No world update: waiting for the network start, or paused.
constexpr uint32_t JUEGO_DETENIDO = 0x01;
constexpr uint32_t JUEGO_SALIR_CONFIRMADO = 0x02;
constexpr uint32_t JUEGO_MENU_ABIERTO = 0x04;
constexpr uint32_t JUEGO_SIN_DIBUJAR = 0x08;  // not ready to be drawn
constexpr uint32_t JUEGO_RED_SIN_MUNDO = 0x10;  // network steps skip the world update
constexpr uint32_t JUEGO_MISION_TERMINADA = 0x20;  // the end countdown runs
constexpr uint32_t JUEGO_SONIDO_PAUSADO = 0x40;
// A stopped step still runs the world's reduced update.
constexpr uint32_t JUEGO_PASO_REDUCIDO = 0x80;
// The player's pause: apart from the stop above, which the network start and the scripts own, so
// lifting the pause never restarts a logic a cut scene stopped. Paused, not even the reduced
// update runs.
constexpr uint32_t JUEGO_PAUSADO = 0x100;
// Either stops the world update.
constexpr uint32_t JUEGO_SIN_LOGICA = JUEGO_DETENIDO | JUEGO_PAUSADO;

// The debug flags of the game mode beyond the world's (world/IModoJuego.h).
constexpr uint32_t DEPURACION_ESTADISTICAS_RED = 0x20;
constexpr uint32_t DEPURACION_GESTOR_RED = 0x1000;
constexpr uint32_t DEPURACION_MOTOR_OPT = 0x8000;

// The 3D view of a drawable area: the rectangle above the interface panel (the whole area without
// it) and the bottom of the projection window that squeezes the projection into it.
struct TVista3D {
    TRectViewport rectangulo;
    float abajo = -1.0f;
};
TVista3D CalcularVista3D(int32_t ancho, int32_t alto, bool conPanel);

// The next free screenshot name "Capturas\<prefijo>NNNNN.tga", counting on from the last one
// given (the count is never reset); names whose file exists are skipped.
void SiguienteNombreCaptura(const char* prefijo, char* nombre, int32_t tamano);

class CModoAplicacionJuego : public CModoAplicacion,
                             public IModoJuegoInterfaz,
                             public IConfiguracionJuego,
                             public IModoRed {
public:
    static constexpr int kLongNombrePeticion = 256;
    static constexpr int32_t kSinTurno = -1;
    static constexpr const char* kFicheroFuente = "Fonts\\Arial_20.fnb";
    static constexpr const char* kFicheroCursores = "Def\\CursoresJuego.dat";
    static constexpr const char* kCursorJuego = "ICONO_DEFECTO";

    CModoAplicacionJuego();
    ~CModoAplicacionJuego() override;

    // Builds the game's objects in order; a failure tells the user, ends the mode and returns
    // the failing code. The argument goes to the interface.
    [[nodiscard]] int32_t Init(int32_t argumento) override;
    // Frees the game's objects in order; only when active.
    bool End() override;
    // One logic step; true when it counts for the step fraction.
    bool Actualizar(uint32_t tiempo) override;
    void ActualizarTick(uint32_t tiempo) override;
    // The camera's view and the interface, with the tick's fraction.
    void InterpolarTick(float fraccion) override;
    // The scenery and the world, with the step's fraction.
    void Interpolar(float fraccion) override;
    // The game's frame; until the game is drawn, an empty frame with the cursor over it.
    void Render() override;
    // The window's messages, then the network game's.
    bool ProcesarMensajes() override;
    // The quit question of a window close: false while the quit dialog asks it.
    bool PeticionCerrar() override;
    CGestorSuperficies* DarGestorSuperficies() override;

    // --- the frame ---
    // The panel's height at the bottom of the screen.
    static constexpr int32_t kAltoPanel = 88;
    // The 3D view over the drawable area (the panel left out unless hidden or recording).
    void DarRectanguloVista(TRectViewport* rectangulo) const;
    // The game's fraction of a frame: 1 while the game does not move.
    float FraccionJuego(float fraccion) const;
    // The localized texts again, and the tutorial panel rebuilt while the game screen shows.
    void RecargarTextosJuego();
    // The interface clock's text; empty while the interface is not active.
    const char16_t* DarReloj() const;
    // The game manager's overlay and the network statistics, each when its debug bits ask.
    void DibujarDepuracion(CRenderContext* contexto);
    // "Esperando respuesta del servidor" over an empty frame; nothing headless.
    void DibujarEsperaServidor();

    // --- in-game menu, end of mission, chat ---
    // Opens the in-game menu on that screen (null: the dialog screen) over the hidden interface,
    // which gives it the input; once the mission has ended, ends the game instead. 0, or the
    // menu's failure (the game goes on).
    int32_t AbrirMenuJuego(const char* nombre) override;
    // A new screen size for the open menu, which takes the input again.
    void AjustarMenuJuego(int32_t ancho, int32_t alto);
    // The menu with the end-of-sequence dialog.
    void MostrarFinSecuencia() override;
    // Ends the mission: the victory label, the notice and its voice, the countdown.
    void FinalizarMision(bool gano) override;
    // One step of the end countdown; at its end the result screen or the result dialog.
    void CuentaFinMision();
    // Records the game's result for the menus and the profile; with volverMenus back to the
    // menus. 0.
    int32_t FinalizarPartida(bool gano, bool volverMenus) override;
    void ReiniciarPartida() override;
    void ConfirmarSalida() override;
    bool HayMundoCargado() const override;
    // The recipient kind (0 all, 1 a player, 2 allies, 3 enemies) of a chat line, the characters
    // of its "recipient:" prefix in consumido and a player's name in the buffer of that size.
    int32_t DestinatarioChat(const char16_t* texto, int32_t* consumido, char16_t* nombre,
                             int32_t tamano) const;
    // Sends the line after its prefix to its recipients; nothing for an empty line.
    void EnviarChat(const char16_t* texto);
    CControladorMenusJuego* DarMenuJuego() const { return menuJuego.get(); }

    // --- mission start ---
    // Starts the mission of the settings, from the generator's first state like every new game
    // and replay: 0, the message box's answer when the mission cannot be loaded, or the world's
    // error.
    int32_t IniciarMision();
    // Loads the mission of the settings into the world and prepares the game: 0, 1 when the
    // mission cannot be loaded, or another error of the world.
    [[nodiscard]] int32_t CargarMision();
    // Prepares play after a successful load.
    void EmpezarJuego();
    // Hands the world's debug shape view to the minimap of the interface's root screen.
    void PasarVistaDepuracion();
    // Shows the loading picture of the display's width with its overlay; nothing headless.
    void DibujarPantallaCarga() override;
    // A saved game's bar on the loading screen, as the world saves or loads (app/PantallaCarga).
    void IniciarBarraPantallaCarga(int32_t total) override;
    void SumarProgresoPantallaCarga(int32_t pasos) override;
    void TerminarBarraPantallaCarga() override;

    // --- requests ---
    // Stores a request for the next logic step, replacing one not yet carried out; a name of
    // 256 characters or more keeps its first 255. Returns the bytes of the name copied. The
    // return to the game is kept apart from the other kinds: a menu that closes and asks for a
    // load at once gets both, the return first.
    int32_t PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) override;
    void PedirVolverAlJuego() override { vueltaPedida = true; }
    bool DarVueltaPedida() const { return vueltaPedida; }
    int32_t DarTipoPeticion() const { return tipoPeticion; }
    int32_t DarValorPeticion() const { return valorPeticion; }
    const char* DarNombrePeticion() const { return nombrePeticion; }

    // --- the step ---
    bool PasoUnJugador(uint32_t tiempo);
    // The network step (ModoAplicacionJuegoRed.cpp): the world steps only as far as the turn
    // packets allow, each step running one packet. False when no world step ran.
    bool PasoRed(uint32_t tiempo);
    // One world step of the network step and the recorder's playback of its tick.
    void PasoRondaRed();

    // --- IModoRed (ModoAplicacionJuegoRed.cpp) ---
    int32_t CargarMisionRed() override;
    void EmpezarJuegoRed() override { EmpezarJuego(); }
    bool EsperandoInicioRed() const override { return (flagsModo & JUEGO_DETENIDO) != 0; }
    void MostrarInicioRed(bool mostrar) override;
    void MarcarJugadorListo(const char16_t* nombre) override;
    void ReproducirSecuenciaRed(const char* fichero) override;
    void AbandonarPartidaRed(const char* texto) override;
    uint32_t DarMilisegundos() const override;
    bool HayOpcionPrograma(const char* opcion) const override;
    int32_t DarSecuenciaRed() const override;
    void LiberarJugadoresPartida() override;

    // --- state ---
    // The mission file of the running game: the catalogue mission's, else the settings' FASE.
    const char* DarFicheroMision() const;
    CGestorRedJuego* DarGestorRedMulti() const;
    CGestorRedJuegoLocal* DarGestorRedLocal() const;
    int32_t DarTickMundo() const;
    // Saves or loads the mode's state: 0, or the first error (1 without archive or context).
    [[nodiscard]] int32_t Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    uint32_t DarFlagsDebug() const { return flagsDebug; }
    void PonerFlagsDebug(uint32_t flags) { flagsDebug = flags; }
    uint32_t DarFlagsModo() const override { return flagsModo; }
    void PonerFlagsModo(uint32_t flags) override { flagsModo = flags; }
    int32_t DarPasos() const { return pasos; }
    int32_t DarUltimoTurno() const { return ultimoTurno; }
    int32_t DarCuentaFinal() const { return cuentaFinal; }
    bool DarVictoria() const override { return victoria; }
    bool MisionTerminada() const override { return misionTerminada; }
    CMundo* DarMundo() const { return mundo.get(); }
    CCamara* DarCamaraJuego() const { return camara.get(); }
    CInterfazJuego* DarInterfazJuego() const { return interfaz.get(); }
    CGestorEventos* DarGestorEventos() const override { return gestorEventos.get(); }
    CRenderContext* DarContextoRender() override { return contexto.get(); }
    bool HayPartidaRed() const override { return DarGestorRedMulti() != nullptr; }
    CControladorJuego* DarControlador() const { return controlador.get(); }
    CGrabadorReproductor* DarGrabadorReproductor() const override { return grabador.get(); }
    CSecuenciaCamara* DarSecuenciaCamara() const { return secuenciaCamara.get(); }
    CListaReproduccion* DarListaReproduccion() const { return listaReproduccion.get(); }
    CGestorRedJuego* DarGestorRed() const { return gestorRed.get(); }
    // The font of the overlays; not initialised when it could not be loaded.
    const CFuente& DarFuente() const { return fuente; }

    // --- IModoJuego ---
    uint32_t DarFlagsDepuracion() const override { return flagsDebug; }
    void PonerFlagsDepuracion(uint32_t flags) override { flagsDebug = flags; }
    ICamara* DarCamara() override;
    IInterfazJuego* DarInterfaz() override;
    void ReiniciarTemporizacion() override;
    uint32_t DarColorJugador(int32_t indice) const override;
    const char16_t* DarCodigoColorJugador(int32_t indice) const override;
    void PonerPausa(bool pausa) override;
    bool EstaEnPausa() const override { return (flagsModo & JUEGO_PAUSADO) != 0; }
    void PedirPaso() override { flagsDebug |= DEPURACION_PASO_PEDIDO; }
    IGrabadorOrdenes* DarGrabador() override;
    bool ReproduciendoSecuencia() const override;
    CMundo* DarMundoJuego() override { return mundo.get(); }
    CListaObjetivos* DarListaObjetivos() override { return objetivos.get(); }
    // The cut-scene side and the scripts' logic stop (ModoAplicacionJuegoPresentacion.cpp).
    IEscenaInterfaz* DarEscenaInterfaz() override;
    void BloquearComportamientos(bool bloquear) override;
    void PararLogica(bool parar) override;
    CEscenaInterfaz* DarEscena() const { return escena.get(); }

    // --- IModoJuego: what the recorder asks (ModoAplicacionJuegoGrabador.cpp) ---
    int32_t SerializarModo(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void RefrescarTrasCarga() override;
    int32_t IniciarMisionJuego() override;
    CGestorRedJuego* DarGestorRedJuego() override;
    void OcultarInterfaz() override;
    bool HaySesionRed() const override;
    // The end of a game for the recorder: it stops recording and hands the recording to the
    // settings; a played sequence stops, and without a recording handed over the game's results
    // are dropped.
    void TerminarGrabacion();

    // --- IConfiguracionJuego ---
    uint32_t DarFlagsEngine() const override;
    // The level of the sequence being replayed, else the player's.
    int32_t DarDificultad() const override;
    void PonerDificultadSecuencia(std::optional<int32_t> nivel) override;
    // The recorder's (ModoAplicacionJuegoGrabador.cpp).
    const char* DarFicheroMisionPartida() const override;
    void PonerFicheroMisionPartida(const char* fichero) override;
    bool DarJugadorSkirmish() const override;
    void PonerJugadorSkirmish(bool valor) override;
    const char16_t* DarNombreMisionCatalogo() const override;
    void PonerMisionCatalogo(const char16_t* nombre) override;
    int32_t DarTipoPartida() const override;
    void PonerTipoPartida(int32_t tipo) override;
    int32_t DarNumJugadoresPartida() const override;
    const TJugadorPartida* DarJugadoresPartida() const override;
    void PonerJugadoresPartida(TJugadorPartida* jugadores, int32_t cuenta) override;
    void VaciarEstadisticas() override;
    void AnyadirEstadistica(const TEstadisticaJugador& estadistica) override;
    int32_t DarNumEstadisticas() const override;
    const TEstadisticaJugador* DarEstadistica(int32_t indice) const override;
    void PonerUltimaSecuencia(const uint8_t* datos, int32_t tamano) override;
    int32_t DarTamanoUltimaSecuencia() const override;
    void PonerRutaPerfil(TRutaPerfil ruta, const char* valor) override;
    int32_t GuardarPerfil() override;

    // Steps the end countdown runs after the mission ends.
    static constexpr int32_t kPasosCuentaFinal = 75;

protected:
    // The parts of a running single-player step, in the order the step runs them.
    virtual void PasoMundo();
    virtual void PasoSecuenciaCamara();
    virtual void PasoReproductor();
    virtual void PasoGestorRed();
    virtual void PasoListaReproduccion();
    // The world's reduced step while stopped.
    virtual void PasoMundoReducido();
    // After each world update: what scripts wait on (camera orders, voice-overs,
    // synchronisation, bands, title) advances with the world's tick.
    virtual void PasoPresentacion();

private:
    // Init's steps; each 0 or the failing code after telling the user.
    int32_t IniciarCamara();
    int32_t IniciarInterfaz(int32_t argumento);
    void IniciarEscena();
    int32_t IniciarRenderContext();
    int32_t CargarDefiniciones();
    int32_t IniciarControlador();
    int32_t IniciarGestorSuperficies();
    int32_t IniciarGestorRed();
    int32_t IniciarGestorRedMulti();
    int32_t IniciarGrabador();
    void PrepararServicios();
    // The game's cursors and the overlays' font, when there is a display.
    void CargarFuente();
    void IniciarCursores();
    void ReiniciarEstado();
    // Fails Init: tells the user, ends the mode and returns the code.
    int32_t FalloInit(int32_t codigo, const char* texto);
    void LiberarMundo();
    void LiberarInterfaz();
    void RestaurarCursores();
    void CrearMundo();

    // Steps of the mission start.
    void EmpezarProgresoCarga() const;
    void TerminarProgresoCarga() const;

    // Steps of the frame.
    bool HayPanel() const;
    void PrepararVista(float fraccion);
    void RenderGrabacion(CDisplayDevice* display);
    void RenderNormal();
    void PasadaMiniMapa(CDisplayDevice* display);
    void GuardarCaptura();
    void DibujarEstadisticasRed(CRenderContext* contexto) const;
    void ProcesarMensajesRed();
    // The network mission start: a client waits for the host, the host announces the game.
    int32_t IniciarMisionRed();
    // A network game waits for its start behind the network start screen.
    void EsperarInicioRed();
    // The network step's world rounds; true when one ran.
    bool RondasRed(CGestorRedJuegoMulti* red);

    // Steps of the menu and the end of the game.
    void ActualizarMenu(uint32_t tiempo);
    void VolverAlJuego();
    void AbrirDialogo(int32_t dialogo);
    void AvisarFinMision(bool gano);
    void MarcarVarianteCompletada(bool gano);
    void OlvidarResultados();

    // Steps of the logic step.
    bool PasoPausado() const;
    void ActualizarOyente();
    void ActualizarSonido(uint32_t tiempo);
    void RealizarPeticion();
    void CargarPartidaPedida();
    // A saved game or mission that did not load, and whose box reached nobody, leaves the menus a
    // notice naming it.
    static void AvisarMenusCargaFallida(const char* fichero, bool cajaVista);
    void ReproducirCamaraPedida(int32_t argumento);
    void CargarSecuenciaCamara(const char* nombre);
    void CargarListaPedida();
    void CambiarResolucionPedida();
    void AplicarResolucion(int32_t indice);
    void OcultarJuegoBajoMenu();
    void CubrirDisenyoConMenu();

    // Serializar's steps.
    int32_t SerializarEstado(CArchivo* archivo);
    int32_t SerializarFase(CArchivo* archivo);
    int32_t SerializarMisionCatalogo(CArchivo* archivo);
    int32_t SerializarObjetivos(CArchivo* archivo, CContextoSerializacion* contexto);

    // The mission's visual scenery, plugged into the world; none headless. It outlives the world.
    std::unique_ptr<CEscenarioVisual> escenario;
    std::unique_ptr<CMundo> mundo;
    // The render context over the display's back buffer; none headless.
    std::unique_ptr<CFrameVacio> renderContext;
    // The game's view, made again on the camera every frame, and what it looks through.
    std::unique_ptr<CRenderContext> contexto;
    std::unique_ptr<CVista> vista;
    // The saved games' preview, drawn through the game's view.
    std::unique_ptr<CMiniaturaPartidaRender> miniatura;
    std::unique_ptr<CControladorMenusJuego> menuJuego;
    // The scenery draws the whole map instead of the camera's view; off in a game.
    bool mapaCompleto = false;
    CFuente fuente;
    CLectorImagenes lectorCursores;
    std::unique_ptr<CCamara> camara;
    std::unique_ptr<CInterfazJuego> interfaz;
    std::unique_ptr<CEscenaInterfaz> escena;
    std::unique_ptr<CGestorEventos> gestorEventos;
    std::unique_ptr<CGestorRedJuego> gestorRed;
    std::unique_ptr<CControladorJuego> controlador;
    std::unique_ptr<CGestorSuperficies> gestorSuperficies;
    std::unique_ptr<CGrabadorReproductor> grabador;
    bool superficiesRegistradas = false;
    uint32_t flagsDebug = 0;
    uint32_t flagsModo = 0;
    int32_t pasos = 0;
    int32_t ultimoTurno = kSinTurno;
    int32_t cuentaFinal = 0;
    bool victoria = false;
    bool misionTerminada = false;
    // The level the replayed sequence was recorded at; none outside a replay.
    std::optional<int32_t> dificultadSecuencia;
    int32_t tipoPeticion = PETICION_NINGUNA;
    bool vueltaPedida = false;
    int32_t valorPeticion = 0;
    char nombrePeticion[kLongNombrePeticion] = "";
    std::unique_ptr<CSecuenciaCamara> secuenciaCamara;
    std::unique_ptr<CListaReproduccion> listaReproduccion;
    std::unique_ptr<CListaObjetivos> objetivos;
};

// The loading picture for a display width: "PantallasCarga" and the name, from its last
// backslash on, of a picture of the width's class under "PantallasCarga\", drawn from
// presentation's generator; without one the class's "Load" picture.
void ElegirPantallaCarga(char* buffer, int32_t tamano, int32_t ancho);
