#pragma once
// The in-game interface: what stands between the player and a running game. It owns the game's
// screen stack loaded from the in-game layout, the GUI resources, the references to every troop,
// soldier and structure that registered with it, the selection and the selection groups, the
// on-screen markers, the objects it places in the world, the notices, the chat history and the
// order watches of scripts. The game mode ticks it every 66 ms, updates it every frame and draws
// its 3D part inside the 3D view and its 2D part over the window; input reaches it from the event
// manager and goes on to the screen stack that holds the input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/PoolMemoria.h"
#include "gui/EditBoxHistoricoGUI.h"
#include "interface/Aviso.h"
#include "interface/GrabadorCamara.h"
#include "interface/MarcadoresEntes.h"
#include "interface/Objetos3D.h"
#include "interface/DatosTutorial.h"
#include "interface/ReceptorEventosInterfaz.h"
#include "interface/RefEnte.h"
#include "interface/ResultadoPicking.h"
#include "interface/VigilanciaOrdenes.h"
#include "interface/VocesUnidades.h"
#include "map/IRenderContext.h"
#include "world/IInterfazJuego.h"
#include "world/IPanelTutorial.h"

class CCacheTexturas;
class CCamara;
class CControlGUI;
class CElementoVisual;
class CEnte;
class CEstructura;
class CFuente;
class CGestorEventos;
class CGestorPantallas;
class CGestorRecursosGUI;
class CGestorRedJuego;
class CLectorGUI;
class CLectorImagenes;
class CModelo;
class CMundo;
class CPueblo;
class CRenderContext;
class CRenderDevice;
namespace plat {
class GfxSystem;
}
class CUnidad;
class CVentanaGUI;
class CBotonOrden;
class CPantallaOrdenes;
class IModoJuegoInterfaz;
class IObjetoGrafico;
struct TDefEstructura;
struct TDefHabilidad;
struct TDefUnidad;
class CHandleBool;
class CPanelTutorial;
class CEscenaInterfaz;

// Chat recipients: everybody, one named player, the allies, the enemies; 6 stands for the
// alternative recipient.
enum : int32_t {
    CHAT_TODOS = 0,
    CHAT_JUGADOR = 1,
    CHAT_ALIADOS = 2,
    CHAT_ENEMIGOS = 3,
    CHAT_ALTERNATIVO = 6,
};

// The interface flag word.
enum : uint32_t {
    IJ_DESPLAZAR_TECLAS = 0x1,
    IJ_DESPLAZAR_BORDE = 0x2,
    IJ_REHACER_ORDENES = 0x4,
    IJ_REHACER_INFO = 0x8,
    IJ_DIBUJANDO = 0x10,
    IJ_CAM_SIGUIENDO = 0x20,
    IJ_MARCO_SELECCION = 0x40,
    IJ_FANTASMA_VISIBLE = 0x80,
    IJ_CONSTRUCCION_VALIDA = 0x100,
    IJ_SALTO_FAMILIAR = 0x200,
    IJ_SELECCION_CAMBIADA = 0x400,
    IJ_CINEMASCOPE = 0x800,
    IJ_BOTON_CENTRAL = 0x1000,
    IJ_SCROLL_Z_MAS = 0x2000,
    IJ_SCROLL_Z_MENOS = 0x4000,
    IJ_SCROLL_X_MENOS = 0x8000,
    IJ_SCROLL_X_MAS = 0x10000,
    IJ_BLOQUEADA = 0x20000,
    IJ_ARRASTRE = 0x40000,
    IJ_PULSACION_ANULADA = 0x80000,
    IJ_TITULO_MISION = 0x100000,
    IJ_ESPERA_MAYUSCULAS = 0x200000,
    IJ_OCULTA_ANTES_CINE = 0x400000,
    IJ_FIN_CON_CINE = 0x800000,
};

// Debug bits of the game mode the interface reads (each counts only with DEPURACION_ACTIVA).
constexpr uint32_t DEPURACION_MARCADORES = 0x1;
constexpr uint32_t DEPURACION_SIN_SCROLL = 0x10000;

// A place the move preview planned for one troop: the map point and the wall section it lies on
// (-1 in open field).
struct TPuntoPrevio {
    float x = 0.0f;
    float z = 0.0f;
    int32_t idMuralla = -1;
};

class CInterfazJuego : public IInterfazJuego, public IPanelTutorial {
public:
    static constexpr const char* kDisenyo = "GUI\\Interfaz\\InterfazJuego.GUI";
    static constexpr const char* kDisenyo640 = "GUI\\Interfaz\\InterfazJuego_640.GUI";
    static constexpr const char* kPantallaJuego = "PantallaJuego";
    static constexpr const char* kPantallaInterfaz = "PantallaInterfaz";
    static constexpr const char* kChatEdit = "ChatEdit";
    static constexpr int32_t kNumGrupos = 10;
    static constexpr int32_t kNumGruposHeroe = 5;
    // Ticks after its last change that the notice cursor goes back to the newest notice.
    static constexpr float kTicksVueltaAviso = 52.5f;
    static constexpr float kParametroPlanificadorInicial = 8.0f;
    static constexpr float kParametroPlanificadorMaximo = 20.0f;
    // One wheel notch of 120 moves the planner parameter by 0.8.
    static constexpr float kPasoRueda = 0.006666667f;
    static constexpr int32_t kMargenBorde = 5;
    // How far below the interface panel's top a selection box may reach.
    static constexpr int32_t kMargenCajaPanel = 100;

    CInterfazJuego();
    ~CInterfazJuego() override;
    CInterfazJuego(const CInterfazJuego&) = delete;
    CInterfazJuego& operator=(const CInterfazJuego&) = delete;

    // The layout of a resolution value: 1 to 4 the full one, any other the 640-pixel one.
    static const char* DarDisenyoResolucion(int32_t resolucion);

    // --- life cycle ---
    // The device the GUI resources and the texture cache load onto from the next Init (null:
    // none, the pictures are only named).
    void PonerDispositivoGrafico(CRenderDevice* dispositivo, plat::GfxSystem* sistema) {
        renderDevice = dispositivo;
        directDraw = sistema;
    }
    // The game mode it serves and the mode's start argument (not 0: no panels). 0, or the code of
    // the first part that failed.
    [[nodiscard]] int32_t Init(IModoJuegoInterfaz* nuevoModo, int32_t argumento);
    // Frees what Init built; harmless before Init and when called again.
    void Liberar();
    void End() { Liberar(); }
    // The start of play after a mission load: the interface screen is made.
    void Iniciar();
    int32_t CrearPantallaInterfaz();
    bool EstaActiva() const { return iniciado; }
    bool EstaIniciada() const { return iniciada; }
    int32_t DarArgumento() const { return argumento; }
    IModoJuegoInterfaz* DarModo() const { return modoJuego; }

    void PonerCamara(CCamara* nueva) { camara = nueva; }
    CCamara* DarCamara() const { return camara; }
    // One step of the camera's state at that tick into the camera sequence being recorded.
    // 0, or 1 without a camera or when the file cannot be created.
    [[nodiscard]] int32_t GrabarPasoCamara(const char* fichero, uint32_t tick);
    void PonerGestorRed(CGestorRedJuego* gestor) { gestorJuego = gestor; }
    void PonerGestorJuego(CGestorRedJuego* gestor) { gestorJuego = gestor; }
    CGestorRedJuego* DarGestorRed() const { return gestorJuego; }
    // Loads another layout and builds the game screen from it again; 0, or 1 with the layout in
    // use kept.
    [[nodiscard]] int32_t CargarDisenyo(const char* fichero);
    // The layouts the game mode chooses between by the screen's resolution.
    [[nodiscard]] int32_t CargarPantallas640() { return CargarDisenyo(kDisenyo640); }
    [[nodiscard]] int32_t CargarPantallasNormales() { return CargarDisenyo(kDisenyo); }
    // Detaches the history from the chat edit box and frees its lines.
    void VaciarHistorialChat();
    const CEditBoxHistoricoGUI::THistorico& DarHistorialChat() const { return historialChat; }
    const std::string& DarDisenyo() const { return disenyo; }

    // --- screens ---
    bool MuestraPantallaJuego() const { return destinoEntrada == gestorPantallas.get(); }
    // The network start screen: opened over the interface, which hides, with the camera waiting.
    void MostrarInicioRed(bool mostrar);
    bool MuestraInicioRed() const { return pantallaInicioRed != nullptr; }
    // Hides or shows the interface screen (the panels).
    void OcultarInterfaz(bool ocultar, bool mantenerPantallaJuego, bool sonido);
    // True without an interface screen or while it is hidden.
    bool IsOculta() const;
    void BloquearInterfaz(bool bloquear);
    bool EstaBloqueada() const { return (flags & IJ_BLOQUEADA) != 0; }
    bool HayPantallaRaiz() const { return pantallaJuego != nullptr; }
    void OcultarPantallaRaiz(bool ocultar);
    bool PantallaRaizOculta() const;
    // The screens that take the window's input instead of the interface's own (null: its own).
    void PonerDestinoEntrada(CGestorPantallas* destino);
    CGestorPantallas* DarDestinoEntrada() const { return destinoEntrada; }
    CGestorPantallas* DarGestorPantallas() const { return gestorPantallas.get(); }
    CVentanaGUI* DarPantallaJuego() const { return pantallaJuego; }
    CVentanaGUI* DarPantallaInterfaz() const { return pantallaInterfaz; }
    // The game that the result screen ends (the same as the mode given to Init).
    void PonerModoAplicacion(IModoJuegoInterfaz* nuevo) { modoJuego = nuevo; }
    void PonerGestorEventos(CGestorEventos* gestor) { gestorEventos = gestor; }
    CGestorEventos* DarGestorEventos() const { return gestorEventos; }

    // --- the frame ---
    void Tick(uint32_t tiempo = 0);
    int32_t DarNumTicks() const { return int32_t(tick); }
    void PonerRectanguloVista(const TRectViewport& rect) { rectVista = rect; }
    void PonerRectVista(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
        rectVista = TRectViewport{x, y, ancho, alto};
    }
    const TRectViewport& DarRectanguloVista() const { return rectVista; }
    void Actualizar(CRenderContext* contexto, float factor);
    float DarFraccion() const { return fraccion; }
    void Dibujar3D(CRenderContext* contexto);
    void Dibujar2D(CRenderContext* contexto);
    void Dibujar(CRenderContext* contexto) { Dibujar2D(contexto); }
    bool PuntoEnVista(float x, float y) const;
    // Whether a world point projects inside the view rectangle through the camera.
    bool EnRectVista(const TVector3& punto) const;
    // The height of the terrain sample cell (half a map unit a side) under a picked point; 0
    // outside the sample grid.
    float DarAlturaTerrenoCelda(const TVector3& punto) const;
    // Whether two intervals, each a start and a length, overlap.
    static bool IntervalosSolapan(const float* a, const float* b) {
        return a[0] < b[0] + b[1] && b[0] < a[0] + a[1];
    }
    void Redimensionar(int32_t ancho, int32_t alto);
    // The clock's text, minutes and seconds of the world's time; empty without a world.
    const char16_t* DarReloj();
    // The game time of that many world ticks (15 to a second), "hh:mm:ss".
    static std::u16string TextoReloj(int32_t ticks);
    // The group bar as the profile asks, when shown at all.
    void MostrarBarraGrupos(bool mostrar);
    // Rebuilds the tutorial panel from the texts reloaded.
    void ReconstruirTutorial();

    // --- scrolling ---
    void PonerVelocidadScroll(float velocidad) { velocidadDesplazamiento = velocidad; }
    float DarVelocidadScroll() const { return velocidadDesplazamiento; }
    // A scroll request from the minimap or the game screen, taken by the next scroll step.
    void PedirDesplazamiento(float x, float z) {
        desplazamientoPendiente[0] = x;
        desplazamientoPendiente[1] = z;
    }
    const float* DarDireccionDesplazamiento() const { return direccionDesplazamiento; }

    // --- panels and labels ---
    void RefrescarPaneles() {
        ++panelesRefrescados;
        RefrescarSeleccion();
    }
    int32_t DarPanelesRefrescados() const { return panelesRefrescados; }
    void MostrarPanelXtraInfo(bool ocultar);
    bool MuestraPanelXtraInfo() const;
    // The victory label "RotuloVictoria" over the game screen: the mission's success or failure.
    void MostrarRotuloVictoria(bool gano);
    void QuitarRotuloVictoria();
    // The key of the label shown; empty while hidden.
    const std::string& DarRotuloVictoria() const { return rotuloVictoria; }
    void PonerFlagsInterfaz(uint32_t nuevos) { flags = nuevos; }
    uint32_t DarFlags() const { return flags; }
    void PonerTextoDepuracion(const char* texto) { textoDepuracion = texto != nullptr ? texto : ""; }

    // --- chat ---
    void PonerDestinatarioChat(int32_t tipo, const char16_t* nombre);
    void PonerDestinatarioAlternativo(int32_t tipo) { destinatarioAlternativo = tipo; }
    int32_t DarDestinatarioChat() const { return destinatarioChat; }
    int32_t DarDestinatarioAlternativo() const { return destinatarioAlternativo; }
    const char16_t* DarNombreDestinatario() const { return nombreDestinatario.c_str(); }

    // --- input entry points (from the event manager) ---
    bool TeclaPulsada(uint32_t tecla, uint32_t datos);
    bool TeclaDoble(uint32_t tecla, uint32_t datos);
    bool TeclaSoltada(uint32_t tecla, uint32_t datos);
    bool Caracter(uint32_t caracter, uint32_t datos);
    bool MovimientoRaton(uint32_t botones, uint32_t posicion);
    bool RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y);
    bool BotonIzqPulsado(uint32_t botones, uint32_t posicion);
    bool BotonDerPulsado(uint32_t botones, uint32_t posicion);
    bool BotonCentralPulsado(uint32_t botones, uint32_t posicion);
    bool DobleClickIzq(uint32_t botones, uint32_t posicion);
    bool DobleClickDer(uint32_t botones, uint32_t posicion);
    bool DobleClickCentral(uint32_t botones, uint32_t posicion);
    bool BotonIzqSoltado(uint32_t botones, uint32_t posicion);
    bool BotonDerSoltado(uint32_t botones, uint32_t posicion);
    bool BotonCentralSoltado(uint32_t botones, uint32_t posicion);
    float DarParametroPlanificador() const { return parametroPlanificador; }
    // The number of the script's bool handle that Escape sets (-1: none).
    void PonerSemaforoEscape(int32_t numero) { semaforoEscape = numero; }
    int32_t DarSemaforoEscape() const { return semaforoEscape; }
    uint32_t DarTickBotonCentral() const { return tickBotonCentral; }

    // The game screen's press and box drag end without selecting anything.
    void CancelarPulsacion();
    // The primary press at the screen point: what lies under it is its target.
    void EmpezarPulsacion(float x, float y);
    const TResultadoPicking& DarResultadoPulsacion() const { return resultadoPulsacion; }

    // --- picking ---
    void DarElementoBajoPunto(float x, float y, TResultadoPicking* resultado) const;
    TRefEnte DarRefBajoPuntero() const { return refBajoPuntero; }

    // --- references, selection and groups ---
    TRefEnte* RegistrarRef(int32_t id, int32_t tipo, bool conMarcador);
    // Drops every reference of an entity that goes; false when none was registered.
    bool OlvidarRef(int32_t id, int32_t tipo, TMarcadorEnte* marcador);
    TRefEnte* BuscarRef(int32_t id, int32_t tipo) const;
    void SeleccionarEntePorHandle(int32_t id, bool anyadir);
    void DeseleccionarTipo(int32_t tipo);
    // Box selection between the screen corners; with a filter only the troops listed there.
    void SeleccionarCaja(float x0, float y0, float x1, float y1,
                         const std::vector<TRefEnte*>* filtro);
    void SeleccionarTodoEnPantalla(bool anyadir);
    void GuardarSeleccionAnterior();
    void RecuperarSeleccionAnterior();
    void RecuperarSeleccionGuardada();
    bool GrupoSeleccionado(int32_t grupo, bool mismoTamano) const;
    void RefrescarBotonesGrupo();
    void QuitarDeGrupo(int32_t grupo, int32_t id);
    // The entity ids of a group (0-9 the player's, 10 on the heroes'); empty outside them.
    const std::vector<int32_t>& DarGrupo(int32_t grupo) const;
    void PonerGrupo(int32_t grupo, const std::vector<int32_t>& ids);
    bool GrupoResaltado(int32_t grupo) const;
    void ActualizarMarcadores(CRenderContext* contexto);
    // The troops inside the box being dragged are highlighted for this frame.
    void ResaltarCaja(float x0, float y0, float x1, float y1);
    // The box the game screen drags, highlighted each frame while IJ_MARCO_SELECCION is set.
    void PonerCajaArrastre(float x0, float y0, float x1, float y1);
    // A facing drag to the map point: true with the heading from the press point.
    bool ArrastreOrientacion(const TVector2D& punto, float* rumbo) const;
    void SeleccionarSiguientePueblo();
    void CentrarEnSeleccion();
    // The places of the last move preview, one per planned troop.
    const std::vector<TPuntoPrevio>& DarPosicionesPrevias() const { return posicionesPrevias; }
    // The game screen's middle-button drag: its start on the map and its vector.
    void PonerArrastreCentral(const TVector2D& inicio, const TVector2D& vector);
    // Whether the facing arrow of a middle-button drag is drawn.
    void PonerFlechaOrientacion(bool mostrar) { flechaOrientacion = mostrar; }

    // --- queries on the selection ---
    bool ContieneTropa(int32_t id) const;
    bool SeleccionControlable() const;
    int32_t ContarTropasDistintas() const;
    CTropa* DarTropaUnica() const;
    bool EsPuebloUnico() const;
    CEstructura* DarEstructuraUnica() const;
    // The single selected structure when it takes rally points.
    CEstructura* DarEstructuraUnicaActiva() const;
    bool EsCenturionUnico() const;
    bool TodasConCenturion() const;
    void QuitarEstructuras();
    void QuitarAjenas();
    CEstructura* DarEstructuraMasCercanaCamara() const;
    CEnte* DarMasCercanaCamara() const;
    TRefEnte* DarSiguienteSeleccionado(TRefEnte* ref) const;
    bool HaySeleccionadasEn(const std::vector<TRefEnte*>& lista) const;
    bool AlgunaEnemigaDe(const CCivilizacion* civilizacion) const;
    bool AlgunaADistancia() const;
    bool EstadoMantenerPosicion() const;
    bool AlgunaRepara(const CEstructura* estructura) const;
    static bool TodasConMaquina(const std::vector<CTropa*>& tropas);
    static bool AlgunaPuedeConstruir(const std::vector<CTropa*>& tropas, const char* nombre);
    // The distinct troops of the selection, in selection order.
    std::vector<CTropa*> TropasSeleccionadas() const;
    const std::vector<TRefEnte*>& DarSeleccion() const { return seleccion; }
    const std::vector<TRefEnte*>& DarRefsTropas() const { return refsTropas; }
    int32_t DarNumRefs() const { return int32_t(refsEntes.size()); }
    TRefEnte* DarRefActiva() const { return refActiva; }
    void PonerRefActiva(TRefEnte* ref) { refActiva = ref; }
    CMarcadoresEntes& DarMarcadores() { return marcadores; }
    CObjetos3D& DarObjetos3DInterfaz() { return objetos3D; }

    // --- IInterfazJuego ---
    void OlvidarUnidad(int32_t id, bool especial) override;
    void RegistrarEnte(int32_t id, int32_t tipo, int32_t flag) override;
    void* RegistrarUnidad(int32_t id) override;
    void OlvidarEnte(int32_t id, void* marcador) override;
    void RefrescarSeleccion() override;
    void SeleccionarEnte(CEnte* ente, bool anyadir) override;
    void Deseleccionar(int32_t tipo) override { DeseleccionarTipo(tipo); }
    void AnyadirAviso(const TAvisoJuego& aviso) override;
    void VaciarGrupoSeleccion(int32_t grupo, uint32_t flags) override;
    void AsignarNumeroGrupo(int32_t grupo, int32_t idTropa) override;
    void NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char* nombre) override;
    IVigilanciaOrdenes* DarVigilanciaOrdenes() override { return &vigilancias; }
    IPanelTutorial* DarPanelTutorial() override { return this; }
    void AnyadirMensajeChat(int32_t tipo, const char16_t* emisor, const char16_t* texto,
                            const char16_t* destinatario) override;
    void AnyadirTextoChat(const char16_t* texto) override;
    // The shown civilization; its heroes' groups replace the old one's.
    void PonerCivilizacion(CCivilizacion* nueva) override;
    void TocarVoz(int32_t voz) override;
    CTropa* DarTropaMasCercanaCamara(const CLista<TEntradaSeleccion*>* lista) override;
    TPuntoRaton DarRaton() const override;
    uint32_t DarFlagsInterfaz() const override { return flags; }
    bool RatonBloqueado() const override { return EstaBloqueada(); }
    bool ShiftPulsado() const override;
    int32_t DarAnchoPantalla() const override;
    int32_t DarAltoPantalla() const override;
    bool EnVista(float x, float y) const override { return PuntoEnVista(x, y); }
    bool PanelContiene(float x, float y) const override;
    bool CamaraEnModoJuego() const override;
    IObjetos3D* DarObjetos3D() override { return &objetos3D; }

    CCivilizacion* DarCivilizacion() const { return civilizacionMostrada; }
    const std::vector<std::u16string>& DarLineasChat() const { return lineasChat; }
    const std::vector<std::unique_ptr<TAviso>>& DarAvisos() const { return avisos; }
    int32_t DarAvisoActual() const { return avisoActual; }
    void PonerAvisoActual(int32_t indice);
    const std::vector<int32_t>& DarVoces() const { return voces; }
    // How often the frame checked the orders panel and highlighted its page.
    int32_t DarComprobacionesPanel() const { return comprobacionesPanel; }
    int32_t DarResaltadosPanel() const { return resaltadosPanel; }
    // The codes of the orders the watches heard of, in order.
    const std::vector<int32_t>& DarOrdenesVigiladas() const { return ordenesVigiladas; }

    // --- the cursor, armed orders and orders at the pointer ---
    // The cursor of what a click would do, chosen every frame unless the cursor is hidden.
    void ElegirCursor(CRenderContext* contexto);
    // The cursor of the contextual order over the entity of the reference.
    const char* CursorContextual(CRenderContext* contexto, const TRefEnte& ref);
    // The cursor an entity under the pointer asks for; null for none.
    const char* CursorSobreEnte(CEnte* ente) const;
    // The cursor name chosen last ("NORMAL" before any).
    const char* DarCursorElegido() const { return cursorElegido; }
    // Arms an order for the next click on the map (0: none, -1: the order became impossible).
    void ArmarOrden(int32_t modo);
    void DesarmarOrden();
    void PonerNombreOrden(const char* nombre);
    // Cancels (-1) an armed order that the selection can no longer give.
    void ComprobarModoOrden();
    int32_t DarModoOrden() const { return modoOrden; }
    const char* DarNombreOrden() const { return nombreOrden.c_str(); }
    // The structure or troop type the build order places (null: none).
    void PonerConstruccion(const char* nombre);
    void ArmarConstruccion(const char* nombre);
    void ArmarReparar(bool valor);
    // The press of an order drag is forgotten.
    void AnularPulsacion();
    // The game screen's camera drag: added to the pending scroll, or the scroll stopped.
    void AnyadirDesplazamiento(float x, float z) {
        desplazamientoPendiente[0] += x;
        desplazamientoPendiente[1] += z;
    }
    void PararDesplazamiento() { direccionDesplazamiento[0] = direccionDesplazamiento[1] = 0.0f; }
    const float* DarDesplazamientoPendiente() const { return desplazamientoPendiente; }
    // The placement ghost: made at the screen point, moved every frame, blinking where the
    // structure cannot go.
    void CrearFantasma(float x, float y);
    void ActualizarFantasma();
    void ParpadearFantasma();
    const char* DarNombreEstructura() const { return nombreEstructura.c_str(); }
    int32_t DarEstadoConstruccion() const { return estadoConstruccion; }
    const TDefEstructura* DarDefEstructuraConstruir() const { return defEstructuraConstruir; }
    const TDefUnidad* DarTipoTropaConstruir() const { return tipoTropaConstruir; }
    IObjetoGrafico* DarFantasma() const { return fantasma; }
    float DarRumboPrevio() const { return rumboPrevio; }
    void PonerRumboPrevio(float rumbo) { rumboPrevio = rumbo; }
    // The screen point lies over the interface's own controls.
    bool PunteroSobreGUI(float x, float y) const;
    // Every troop of the list can reach the map point (the wall section's id, -1 none).
    bool PuedenIrA(const std::vector<TRefEnte*>& lista, float x, float z, int32_t idMuralla,
                   uint32_t opciones) const;
    // Records the press that starts an order drag: a screen point to pick (picking) or a map
    // point.
    void RegistrarPulsacion(float x, float y, bool picking, bool sinComprobar);
    // The order of a secondary click at the pointer.
    void OrdenEnPuntero(bool correr);
    // A move to the reachable cell nearest the map point.
    void OrdenMoverCercano(float x, float z, bool correr);
    void OrdenHabilidadEnPunto(float x, float z, bool opcion);
    void PonerPuntoReunion(float x, float z);
    void EnviarAvisoAliados(float x, float z);
    void OrdenMantenerPosicion(bool valor);
    void OrdenMoverLibremente();
    void OrdenCompletarEspecial();
    void OrdenRegresarFamiliar();
    void OrdenSacarEspecial(const char* texto);
    void OrdenCambioActitud(bool valor);
    // --- orders from clicks, armed order modes and unit voices ---
    // A troop (a soldier's troop) passes when cualquiera, when its civilization is played here or
    // in the all-sides debug setting; structures and other kinds always pass.
    bool EsTropaPropia(const CEnte* ente, bool cualquiera) const;
    bool EsEnteControlable(int32_t id) const;
    void ClicSeleccion(float x, float y);
    void ClicSeleccionTipo();
    void EjecutarOrdenArmada(float x, float y);
    void OrdenSobreTropa(CTropa* tropa, bool ctrl);
    void OrdenSobreTropaPorId(int32_t id);
    void OrdenSobreEstructura(CEstructura* estructura, bool ctrl);
    void OrdenSobrePueblo(CPueblo* pueblo, bool ctrl);
    // The point is a screen point with picar, else a map point (x, z).
    void OrdenMoverAPunto(TVector2D punto, int32_t idMuralla, uint32_t opciones, bool picar,
                          bool proteger);
    void EncolarMoverAPunto(TVector2D punto, uint32_t opciones, bool picar);
    void OrdenOrientarAPunto(TVector2D punto);
    void OrdenPatrullar(TVector2D punto, const TResultadoPicking& picado, bool ctrl);
    void OrdenConstruirEnPunto(TVector2D punto, uint32_t opcion);
    // Moves each selected troop 10 units ahead: by order when emitir, else directly.
    void AvanzarTropas(bool emitir);
    void DanyarTropaDepuracion(int32_t id, int32_t cantidad);
    void SeleccionarUnico(int32_t id);
    void AlternarSeleccion(int32_t id);
    void SeleccionarTipoEnPantalla(int32_t id);
    void SeleccionarPropiasEnPantalla();
    TRefEnte* BuscarRefEnte(int32_t id, int32_t tipo) const;
    void DarGuardianesZona(std::vector<TRefEnte*>* lista) const;
    bool TodasConMarcaCerebro() const;
    CVocesUnidades& DarVocesUnidades() { return vocesUnidades; }
    void VozMover(TVector2D punto, const CTropa* tropa, bool correr) override;
    void VozAtacar(TVector2D punto, const CTropa* tropa, bool ctrl) override;
    void VozOrden(TVector2D punto, const CTropa* tropa) override;
    void VozNo(TVector2D punto) override;

private:
    // The layout's reader, resources and screen stack with its game screen; 0, or the code of
    // the part that failed (nothing is then kept).
    [[nodiscard]] int32_t CrearPantallas(const char* fichero);
    void LiberarPantallas();
    void RegistrarBotonesGrupo();
    void ActualizarReloj(int32_t ticks);
    // The chat edit box of the game screen takes the interface's history.
    void DarHistorialAlChat();
    // Whether the orders panel no longer matches the selection's troops and abilities.
    bool PanelOrdenesDesfasado();
    // The orders screen's highlights of its page for the selected troops.
    void ResaltarPaginaOrdenes();
    void ActualizarPaneles();
    void IniciarCursores();
    void SoltarCursores();
    void ResetearCampos();
    CMundo* DarMundo() const;
    bool HayMundo() const;
    bool DepuracionActiva(uint32_t bits) const;
    bool TeclaAbajo(uint32_t tecla) const;
    bool ChatVisible() const;
    void PasoDesplazamiento();
    void DireccionTeclas();
    void DireccionBorde();
    void MoverCamara(bool soloPendiente);
    // Gives the camera how far the view drawn last reaches past its look-at point.
    void MedirAlcanceVista();
    void ActualizarArrastre();
    void ActualizarAvisoActual();
    // The rules of selecting one entity.
    void SeleccionarTropa(CTropa* tropa, bool anyadir);
    void SeleccionarEstructura(CEnte* estructura, bool anyadir);
    void QuitarDeLista(std::vector<TRefEnte*>& lista, const TRefEnte* ref);
    void SoltarRef(TRefEnte* ref);
    bool AnyadirASeleccion(TRefEnte* ref);
    bool GrupoSeleccionadoTropa(int32_t id) const;
    float AjustarCorteCaja(float y) const;
    bool PasaFiltroCaja(const TRefEnte& ref, const std::vector<TRefEnte*>* filtro,
                        CTropa** tropa) const;
    bool PuntoPicking(float x, float y, TResultadoPicking* resultado) const;
    void ActualizarMarcadorSoldado(CRenderContext* contexto, CUnidad* soldado);
    void ActualizarMarcadorEstructura(CRenderContext* contexto, int32_t id);
    TVector2D PuntoMiraCamara() const;
    bool PreviaActiva() const;
    void DibujarPrevia(CRenderContext* contexto);
    void PlanificarPrevia(bool orientado, float rumbo);
    float AlturaPuesto(const TPuntoPrevio& puesto) const;
    void DibujarFlechaOrientacion(CRenderContext* contexto);

    bool iniciado = false;
    bool iniciada = false;
    uint32_t flags = 0;
    int32_t argumento = 0;
    IModoJuegoInterfaz* modoJuego = nullptr;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    CGestorEventos* gestorEventos = nullptr;
    CCamara* camara = nullptr;
    std::unique_ptr<CLectorImagenes> lectorImagenes;
    std::unique_ptr<CCacheTexturas> cacheTexturas;
    std::unique_ptr<CLectorGUI> lectorGUI;
    std::unique_ptr<CGestorRecursosGUI> gestorRecursos;
    std::unique_ptr<CGestorPantallas> gestorPantallas;
    CGestorPantallas* destinoEntrada = nullptr;
    CVentanaGUI* pantallaJuego = nullptr;
    CVentanaGUI* pantallaInterfaz = nullptr;
    CFuente* fuente = nullptr;
    CMarcadoresEntes marcadores;
    CObjetos3D objetos3D;
    CVigilanciaOrdenes vigilancias;
    CGrabadorCamara grabadorCamara;

    // Every registered reference; the lists below point into it.
    std::vector<std::unique_ptr<TRefEnte>> refsEntes;
    std::vector<TRefEnte*> seleccion;
    std::vector<TRefEnte*> entesConMarcador;
    std::vector<TRefEnte*> seleccionGuardada;
    std::vector<TRefEnte*> refsTropas;
    std::vector<TRefEnte*> seleccionAnterior;

    std::vector<std::unique_ptr<TAviso>> avisos;
    int32_t avisoActual = 0;
    int32_t tickAvisoActual = 0;
    std::vector<CControlGUI*> botonesGrupo;
    std::vector<std::vector<int32_t>> grupos;
    std::vector<bool> gruposResaltados;
    CGestorRedJuego* gestorJuego = nullptr;
    CCivilizacion* civilizacionMostrada = nullptr;
    int32_t modoOrden = 0;
    TRefEnte* refActiva = nullptr;
    uint32_t tick = 0;
    TRectViewport rectVista;
    int32_t cuentaSeleccionUnica = 7;
    TRefEnte refBajoPuntero{-1, -1};
    float puntoBajoPuntero[2] = {-1.0f, -1.0f};
    float desplazamientoPendiente[2] = {};
    float direccionDesplazamiento[2] = {};
    float velocidadDesplazamiento = 0.0f;
    int32_t semaforoEscape = -1;
    TResultadoPicking resultadoPulsacion;
    int32_t tickPulsacion = -1;
    uint32_t tickBotonCentral = 0;
    float puntoBotonCentral[2] = {-1.0f, -1.0f};
    float parametroPlanificador = kParametroPlanificadorInicial;
    float cajaArrastre[4] = {};
    std::vector<TPuntoPrevio> posicionesPrevias;
    float puntoPrevio[2] = {-1.0f, -1.0f};
    float rumboPrevio = 0.0f;
    int32_t tickPrevio = -1;
    bool flechaOrientacion = true;
    TVector2D inicioArrastreCentral;
    TVector2D vectorArrastreCentral;
    std::string textoDepuracion;

    float fraccion = 0.0f;
    int32_t panelesRefrescados = 0;
    int32_t comprobacionesPanel = 0;
    int32_t resaltadosPanel = 0;
    std::string rotuloVictoria;
    int32_t destinatarioChat = CHAT_TODOS;
    int32_t destinatarioAlternativo = CHAT_TODOS;
    std::u16string nombreDestinatario;
    std::u16string reloj;
    std::string disenyo;
    // Lines typed into the chat edit box, which walks them with Up and Down.
    CEditBoxHistoricoGUI::THistorico historialChat;
    std::vector<int32_t> voces;
    std::vector<int32_t> ordenesVigiladas;

    // --- the cursor, armed orders and orders at the pointer ---
    const char* CursorPorModo(CRenderContext* contexto, const TResultadoPicking& pick,
                              bool sobreGUI);
    const char* CursorMover(bool patrullar, const TResultadoPicking& pick, bool sobreGUI) const;
    const char* CursorAtacarPunto(const TResultadoPicking& pick, bool sobreGUI) const;
    const char* CursorHabilidad(const TResultadoPicking& pick, bool sobreGUI) const;
    const char* CursorSobreEstructura(CEnte* ente) const;
    const char* CursorSobreTropa(CTropa* tropa) const;
    void ActualizarRotuloEnte(CRenderContext* contexto, bool sobreGUI);
    bool ModoOrdenImposible() const;
    bool PuedeIr(const CTropa& tropa, float x, float z, int32_t idMuralla) const;
    bool PuedeConstruirseEn(const TVector2D& punto) const;
    bool BuscarCeldaAlcanzable(const TVector2D& centro, TVector2D* hallado) const;
    void QuitarFantasma();
    std::string nombreOrden;
    const char* cursorElegido = "NORMAL";
    // The pick of the last contextual cursor: its terrain names the attack cursor's variant.
    TResultadoPicking pickCursor;
    int32_t idTooltipEnte = -1;
    TRefEnte refTooltip{-1, -1};
    // At most 255 characters, as the build order carries it.
    std::string nombreEstructura;
    int32_t estadoConstruccion = -1;
    const TDefUnidad* tipoTropaConstruir = nullptr;
    const TDefEstructura* defEstructuraConstruir = nullptr;
    IObjetoGrafico* fantasma = nullptr;
    int32_t idModeloFantasma = -1;
    int32_t contadorParpadeo = 0;
    // --- orders from clicks and unit voices ---
    // The order helpers of the clicks reach the interface's state through it.
    friend struct TOrdenesInterfaz;
    CVocesUnidades vocesUnidades;

public:
    // --- joining and distributing ---
    // The selected troops without a machine, grouped by type and civilization, each group one
    // join (ORDEN_UNIR_TROPAS) or distribute (ORDEN_DISTRIBUIR_TROPAS) order.
    void UnirDistribuir(int32_t tipo);
    // --- queries on the selection for containers, towers and abilities ---
    // Some selected troop may board the troop's carrier.
    bool PuedenEntrarEn(const CTropa* contenedor) const;
    // The tower's owner is in the game and every selected troop of another side fights at range
    // and fits in the room left.
    bool PuedenSubirATorre(const CEstructura* torre) const;
    // A defence tower with every place taken.
    static bool TorreLlena(const CEstructura* torre);
    static bool AlgunaPuedeEjecutar(const std::vector<CTropa*>& tropas,
                                    const TDefHabilidad* habilidad, int32_t idObjetivo);
    // Moves the selected wall climbers, and troops whose carrier does not move with a group,
    // into the list (normally seleccionGuardada); how many.
    int32_t ApartarRestringidas(std::vector<TRefEnte*>* lista);
    // --- village options and route points ---
    // The village panel's first and second option bytes of every selected village.
    void PonerOpcionPueblo1(uint8_t valor) { PonerOpcionPueblo(0, valor); }
    void PonerOpcionPueblo2(uint8_t valor) { PonerOpcionPueblo(1, valor); }
    // The world object under the pointer; null for none.
    CElementoVisual* ObjetoBajoPuntero();
    // A troop's route banner highlighted under the pointer leaves the selection's routes
    // (ORDEN_QUITAR_PUNTO_RUTA); false for any other object.
    bool QuitarPuntoRuta(CElementoVisual* objeto);

private:
    void UnirConTropaBajoPuntero();

public:
    // --- the orders panel (InterfazJuegoPanelOrdenes*.cpp) ---
    // What the abilities page noted of one ability: whether the troop that made the record can
    // use it and it is not active, whether the last troop that has it cannot use it, whether
    // its activation is marked, and that troop's id.
    struct TRestriccionHabilidad {
        const char* nombre = nullptr;  // interned
        uint8_t usable = 0;
        uint8_t noUsable = 0;
        uint8_t marcaActivacion = 0;
        int32_t idTropa = -1;
    };
    // The interface screen's orders panel; null without one.
    CPantallaOrdenes* DarPanelOrdenes() const;
    // Rebuilds the orders panel's page from the selection.
    void ActualizarPanelOrdenes();
    void MostrarPagina0() { MostrarPagina(0); }
    void MostrarPagina1() { MostrarPagina(1); }
    void MostrarPagina2() { MostrarPagina(2); }
    // The press of an order button with the event's kind (100 first button, 101 second).
    void PulsarBotonOrden(CBotonOrden* boton, int32_t tipoEvento);
    // An ability that needs a target is armed; any other is issued (queued with Shift).
    void UsarHabilidad(const char* nombre, bool ctrl);
    void OrdenSeleccionSimpleContenedor(int32_t contenedor, int32_t entrada);
    void OrdenSeleccionGrupoContenedor(int32_t contenedor, int32_t entrada);
    void OrdenMarcarSalida();
    void OrdenAbrirPuente();
    void OrdenSacarEspecialId(int32_t id);
    void OrdenSiguienteFormacion();
    void OrdenAbortarEntrenamiento(int32_t posicion);
    void OrdenDesencolarEntrenamiento(int32_t posicion);
    const std::vector<TRestriccionHabilidad>& DarRestriccionesHabilidad() const {
        return restriccionesHabilidad;
    }
    const std::vector<TRestriccionHabilidad>& DarRestriccionesInfo() const {
        return restriccionesInfo;
    }

private:
    void MostrarPagina(int32_t pagina);
    // The page builders fill the orders panel through it.
    friend struct TPanelOrdenes;
    // The ability buttons shown: the orders panel's, and the info zone's (not saved: the zone is
    // rebuilt after a load).
    std::vector<TRestriccionHabilidad> restriccionesHabilidad;
    std::vector<TRestriccionHabilidad> restriccionesInfo;

    // --- chat lines, notices, cinemascope, mission title and debug overlay ---
public:
    // A chat line's characters, its terminator included.
    static constexpr int32_t kLongitudLineaChat = 612;
    static constexpr int32_t kNumModelosAviso = 4;
    // The debug flags under which the cell under the pointer is described.
    static constexpr uint32_t DEPURACION_INFO_CASILLA = 0x1;

    // A chat line from the sender (empty: the game) to the recipient (a player's name for a
    // private line) of the kind (CHAT_* or 4, a system line), composed, filtered by who may read
    // it, added to the chat list and sounded. forzar: the sender is this machine's.
    void AnyadirMensajeChat(const char16_t* texto, const char16_t* emisor,
                            const char16_t* destinatario, int32_t tipo, bool forzar);
    // The same while the profile shows chat lines.
    void AnyadirMensajeChatSiActivo(const char16_t* texto, const char16_t* emisor,
                                    const char16_t* destinatario, int32_t tipo, bool forzar);
    void AnyadirMensajeChatScript(const char16_t* texto) override;
    // The line into salida (tamano characters with the terminator); left empty when the line must
    // not be shown here.
    void ComponerLineaChat(char16_t* salida, int32_t tamano, const char16_t* emisor,
                           const char16_t* destinatario, const char16_t* texto, int32_t tipo,
                           bool forzar) const;
    // Takes a new notice: dropped where the camera looks, merged with a near one of its kind, or
    // kept with its marker, sound, voice and chat line.
    void AnyadirAviso(std::unique_ptr<TAviso> aviso);
    // The notice's marker model on the minimap; none when it cannot be made.
    void CargarModeloAviso(TAviso* aviso);
    TVector2D DarPuntoUltimoAviso() const { return puntoUltimoAviso; }

    // The bands (or the fade) in or out; the interface locked and hidden while they are on.
    void ActivarCinemascope(bool activar, bool fundido);
    // The fade that closes a mission: once it is in, the game mode ends the game.
    void ActivarCinemascopeFinMision();
    // True without a game screen or bands, else whether the first bands are all in (or out).
    bool CinemascopeCompleto() const;
    // The mission title's two pictures, or none; nothing when already in that state. The script
    // handle of that number (-1: none) is set when the title has played.
    void MostrarTituloMision(bool mostrar, const char* imagen1, const char* imagen2,
                             int32_t semaforo);
    bool TituloMisionCompleto() const;
    // One world tick of the bands and the title: the handle number the title signals at this
    // tick, or -1.
    int32_t PasoEscena();
    // What lies under the screen point: the pick's line, then, on the map, the cell's terrain
    // types and flags.
    std::vector<std::string> DarLineasInfoCasilla(float x, float y) const;
    // Those lines for the pointer, for map debugging.
    void DibujarInfoCasilla(CRenderContext* contexto);
    // The replay's view switches.
    void SiguienteJugadorVista();
    void PonerJugadorVista(const char16_t* nombre);
    void ConmutarModoJuego(int32_t tipo);
    void ConmutarFlagMundo();
    void RebobinarSecuencia();

private:
    void EnvejecerAvisos();
    // Notices of troops attacked or attacking near where the camera looks stop flashing: the
    // player is already looking at them.
    void ApagarAvisosVistos();
    void LiberarModelosAviso();
    // Closes the mission title once its animation has ended.
    void CerrarTituloMision();
    // With IJ_FIN_CON_CINE, the mission ends once the closing bands are in.
    void TerminarConCinemascope();
    bool FundirAviso(const TAviso& aviso);
    void AnunciarAviso(const TAviso& aviso);
    bool AvisoSigue(TAviso& aviso) const;
    void AnyadirLineaListaChat(const char16_t* linea);
    void CerrarCinemascopes();
    void MarcarSeleccion(bool visibles);
    void DibujarModoVistaDepuracion(CRenderContext* contexto);
    void DibujarInfluenciaDepuracion(CRenderContext* contexto);
    void DibujarEstrategiaDepuracion(CRenderContext* contexto);
    // The map point under the pointer; *valido says whether the pointer is over the ground.
    TVector2D DarPuntoMapaBajoRaton(bool* valido) const;

    // The lines the chat list was given, in order.
    std::vector<std::u16string> lineasChat;
    TVector2D puntoUltimoAviso{-1.0f, -1.0f};
    // The notice marker models, loaded on first use; the pool their instances take.
    CModelo* modelosAviso[kNumModelosAviso] = {};
    CPoolMemoria memoriaModelos;
    // --- screens, panels and script services ---
public:
    // IPanelTutorial: the tutorial panel in the floating screen over datosTutorial, the tips in
    // datosConsejos.
    void CrearPanelTutorial(int32_t handleSaltar, int32_t handleSiguiente) override;
    void DestruirPanelTutorial() override;
    bool HayPanelTutorial() const override { return DarPanelTutorialGUI() != nullptr; }
    void OcultarPanelTutorial(bool ocultar) override;
    void AnyadirPasoTutorial(const char* claveTexto, const char* claveTitulo) override;
    void AnyadirTip(const char* claveTexto, const char* claveTitulo) override;
    void MostrarTip(int32_t indice) override;
    void IrAPasoTutorial(int32_t paso) override;
    const TDatosTutorial& DarDatosTutorial() const { return datosTutorial; }
    const TDatosTutorial& DarDatosConsejos() const { return datosConsejos; }
    // The panel made from the layout; null while there is none.
    CPanelTutorial* DarPanelTutorialGUI() const;
    // Builds the screens again from the layout file, keeping the tutorial panel as it was.
    // 0, or 1 with the layout in use kept.
    [[nodiscard]] int32_t CargarPantallas(const char* fichero);
    // The subtitle "Subtitulo" (a width or height below 1: the text's own), replacing any other;
    // null removes it.
    void PonerSubtitulo(const char16_t* texto, int32_t ancho, int32_t alto) override;
    CControlGUI* DarSubtitulo() const;
    // The handle the Escape key sets (set false here; null: none).
    void PonerHandleInterrupcion(CHandleBool* handle);
    CControlGUI* DarControlTimer() const;
    void MostrarTimer(bool visible, const char16_t* texto) override;
    // A progress line of the network start screen; nothing while it is closed.
    void TextoInicioRed(const char16_t* texto);
    // The player's row of the network start screen reads ready.
    void MarcarJugadorListo(const char16_t* nombre);
    CVentanaGUI* DarPantallaInicioRed() const { return pantallaInicioRed; }
    // The replay controls inside the interface screen, the orders panel hidden; or removed.
    void AbrirReproduccion();
    void CerrarReproduccion();
    // The chat edit box shown and focused with its prefix naming the recipients.
    void AbrirEntradaChat(CControlGUI* edit);
    // The recipients the chat prompt would address now (Shift held or not).
    int32_t DestinoEntradaChat() const;
    void OcultarChat(bool ocultar);
    // The training of that many soldiers of the type cannot go on: the local owner is told.
    void AvisarEntrenamientoBloqueado(const CEstructura* estructura, const TDefUnidad* tipo,
                                      int32_t numero) override;
    // Keeps refBajoPuntero: the troop of a clickable world object under the cursor, else the
    // marked entity; a lost find lingers 14 updates while the cursor stays within 35 pixels.
    void ActualizarRefBajoPuntero();

private:
    void CrearPanelTutorialEn(bool oculto);
    void QuitarControl(const char* nombre);
    CControlGUI* BuscarEnJuego(const char* nombre) const;
    CControlGUI* CrearStatic(const char* nombre, const char* estilo, const int32_t rect[4],
                             const char16_t* texto);
    void MostrarControl(const char* nombre, bool mostrar) const;

    TDatosTutorial datosTutorial;
    TDatosTutorial datosConsejos;
    CVentanaGUI* pantallaInicioRed = nullptr;
    int32_t cuentaBajoPuntero = 0;

    void PonerOpcionPueblo(int32_t indice, uint8_t valor);
    // --- selection groups, hero groups and camera jumps ---
public:
    // The selection into the group slot (added to it with anyadir); unless sinIcono, a single
    // structure or centurion with a content icon selected gives the number to that icon instead.
    void AsignarGrupo(int32_t grupo, bool anyadir, bool sinIcono);
    // The group slot's members become the selection (added to it with anyadir; with anyadir over
    // an all-selected group they are taken out).
    void SeleccionarGrupo(int32_t grupo, bool anyadir);
    void VaciarGrupo(int32_t grupo);
    // The entity leaves the ten selection groups.
    void QuitarDeGrupos(int32_t id);
    // The selected entities leave every selection group, and the info zone's icons their numbers.
    void QuitarSeleccionDeGrupos();
    // The first selection group (0 to 9) that holds the entity; -1 none.
    int32_t DarGrupoDe(int32_t id) const;
    // The group's first member; -1 for an empty group or no slot.
    int32_t PrimeroDeGrupo(int32_t grupo) const;
    // A slot after the last with its button; with conVector it gets an empty member list, which
    // is what makes it a slot that groups use. The slot's number.
    int32_t AnyadirRanuraGrupo(CControlGUI* boton, bool conVector);
    bool PuedeAsignarGrupoIcono() const;
    void AsignarGrupoIcono(int32_t grupo, bool anyadir);
    // The shown civilization's heroes, each in its slot from 10 on with its "GrupoHeroe" button.
    void ActualizarGruposHeroe(bool mostrar, bool conVectores);
    void MostrarFondosHeroe(bool mostrar);
    void QuitarGruposHeroe();
    // Every structure of the map takes the look the local player sees.
    void RefrescarVistasEstructuras();
    int32_t DarNumRanurasGrupo() const { return int32_t(grupos.size()); }
    CControlGUI* DarBotonGrupo(int32_t grupo) const;
    // Every own troop of the selection's types (with Shift added to the selection).
    void SeleccionarMismosTipos();
    // Every troop of the shown civilization that is free to act (with Shift added).
    void SeleccionarTodasPropias();
    void CentrarEnTropa(const CTropa* tropa);
    // The notice before the current one (from the first, the last) under the camera.
    void CentrarEnAvisoAnterior();
    // The camera follows the troop under the pointer, or the next selected troop.
    void SeguirReferencia(bool desdePuntero);
    // The next troop of the shown civilization's first (explorers) or second (specials) list.
    void SeleccionarSiguienteCiclo1();
    void SeleccionarSiguienteCiclo2();
    bool HayTropaSeleccionada() const;
    // Some selected troop whose familiar is the wolf (lobo) or the hawk can release it.
    bool AlgunaConFamiliarLibre(bool lobo) const;
    bool AlgunaPuedeUsar(const TDefHabilidad* habilidad) const;
    // IInterfazJuego: the camera that follows the familiar follows its master's troop instead.
    void CederCamaraAlAmo(CTropa* familiar, bool flag) override;
    // The camera that follows the replaced id (a soldier leaving or joining a troop) follows the
    // new one.
    void SeguirCambioDeId(int32_t anterior, int32_t nuevo) override;
    // IInterfazJuego: the training queue entry 0x2000 + position left.
    void OlvidarPosicionCola(int32_t posicion) override;

private:
    // The entity a group member recalls (a carrier or structure for a lone member); null none.
    CEnte* EnteDeMiembro(int32_t id, bool unico) const;
    void NotificarEntes(int32_t codigo, const std::vector<TRefEnte*>& refs);
    // What a troop taken out of the group showed: its number, and a hero's button.
    void QuitarMarcasGrupo(int32_t grupo, int32_t id, CControlGUI* boton);
    void HablarMasCercana();
    // The next selected reference a jump takes, and what it goes to: its entity, or a scout
    // troop's familiar every other time.
    TRefEnte* SiguienteSalto(CEnte** destino);
    void MirarSalto(const TVector2D& punto);
    // The entity alone selected, the scripts told; false when the id names none.
    bool SeleccionarSolo(int32_t id);

    // --- the info panel (InterfazJuegoPanelInfo.cpp) ---
public:
    class CPantallaInfo* DarPanelInfo() const;
    // Rebuilds the info panel from the selection: the info zone of a single entity, else one
    // icon per troop type.
    void ActualizarPanelInfo();
    // Selects the info zone's content icon, or deselects it when it was selected; the panel is
    // rebuilt.
    void AlternarIconoContenido(class CIconoTropa* icono);
    // The structure's queue changed: the panel is rebuilt when its info zone shows it.
    void ActualizarColaInfo(const CEstructura* estructura);

private:
    // The formations the troops can take and their abilities, as buttons of the info zone.
    void BotonesZonaInfo(const std::vector<CTropa*>& tropas);

    // --- the interface's block of a saved game (InterfazJuegoGuardado*.cpp) ---
public:
    // What a failed save or load answers: the step of the block that failed, 100 + its place.
    enum : int32_t {
        GUARDADO_MARCA_INICIO = 101,
        GUARDADO_TUTORIAL = 103,
        GUARDADO_AVISOS = 105,
        GUARDADO_GRUPOS = 106,
        GUARDADO_CIVILIZACION = 107,
        GUARDADO_REFERENCIAS = 108,
        GUARDADO_LISTAS = 109,
        GUARDADO_REFS_TROPAS = 110,
        GUARDADO_SELECCION_ANTERIOR = 111,
        GUARDADO_REF_ACTIVA = 112,
        GUARDADO_RESTRICCIONES = 113,
        GUARDADO_ESCAPE = 114,
        GUARDADO_PANEL_TUTORIAL = 115,
        GUARDADO_CAMARA = 116,
        GUARDADO_VIGILANCIAS = 117,
        GUARDADO_ESPERA = 118,
        GUARDADO_LOCUCIONES = 119,
        GUARDADO_VERSION = 120,
        GUARDADO_TICKS = 121,
        GUARDADO_VERSION_AVISOS = 122,
        GUARDADO_AVISO_ACTUAL = 123,
        GUARDADO_VELOCIDAD = 124,
        GUARDADO_CHAT = 125,
        GUARDADO_PUNTO_AVISO = 126,
        GUARDADO_MARCA_FIN = 127,
    };
    // The interface's block of a saved game, after the world, with the camera, the order watches
    // and the cut scene's companions inside: written, or read back and the screens rebuilt around
    // it. 0; 1 without an archive or a context; else the code of the first step that failed. A
    // load that fails leaves no list or reference pointing at a record it did not finish.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The cut-scene side whose synchronisation and voice-over queue the block carries (null: an
    // empty pair is stored and a loaded one dropped).
    void PonerEscena(CEscenaInterfaz* nueva) { escena = nueva; }

private:
    friend struct TGuardadoInterfaz;
    CEscenaInterfaz* escena = nullptr;

    // --- the in-game menu's tips screen ---
public:
    // The tips as the tips screen moves through them: the steps it opens stay open.
    TDatosTutorial& DarDatosConsejos() { return datosConsejos; }

    // --- the event handler of the screens' controls ---
public:
    CReceptorEventosInterfaz& DarReceptorEventos() { return receptorEventos; }

private:
    // The screen stack's listener: the clicks on the in-game widgets end there.
    CReceptorEventosInterfaz receptorEventos;

    // --- the orders panel's page across selections ---
    // An entity of the selection the orders panel last saw, with its troop type (null for none).
    struct TEntePanel {
        int32_t id = -1;
        const TDefUnidad* tipo = nullptr;
    };
    std::vector<TEntePanel> seleccionPanel;
    // The info zone's button of a selected troop's formation is shown as its pending choice.
    void ResaltarFormacionInfo();

    // --- edge arrows and the troop hover label ---
public:
    // An arrow on each edge of the view the camera scrolls towards this tick; none while the
    // middle button explores the map.
    void DibujarFlechasBorde(CRenderContext* contexto);
    bool FlechasBordeVisibles() const;
    // The hover label of the entity's troop (a soldier gives its troop) or of the structure,
    // centred above the screen point: shown, or moved and re-texted; removed for anything else
    // and with the profile's tooltips off.
    void ActualizarRotuloTropa(CEnte* ente, int32_t x, int32_t y);
    // The label's text: the owner, the troop's type and soldiers, its hit points; empty for no
    // troop.
    std::u16string TextoRotuloTropa(CEnte* ente) const;
    // A structure's label: its readable name, else its definition's name.
    static std::u16string TextoRotuloEstructura(const CEstructura& estructura);
    void QuitarRotuloTropa();
    int32_t DarIdRotuloTropa() const { return idTooltipEnte; }
    TRefEnte DarRefRotuloTropa() const { return refTooltip; }
};
