#pragma once
// The game screen: the whole window at the bottom of the interface's screen stack, holding the
// interface panel, the chat and the button that brings hidden panels back. It turns the mouse over
// the 3D view into interface actions: click and rectangle selection, the order at the pointer and
// armed orders, Alt-click map warnings, the camera drag with the middle button and the wheel's
// zoom. The select button is the left one and the order button the right one; INVERT_MOUSE swaps
// them, except while an order is armed, when the left button always selects.
//
// Its keys (PantallaJuegoTeclas*.cpp) are the keyboard map of a running game: selection groups,
// camera steps, interface toggles, the in-game menus, quick save and quick load, the letter
// hotkeys of the orders and the developer toggles of the game mode's debug word. While the chat
// edit box is open the keyboard is the box's. Every key runs with the game generator frozen.
#include <cstddef>
#include <cstdint>

#include "gui/VentanaGUI.h"

class CCamara;
class CGestorEventos;
class CInterfazJuego;
class CTextura;
class IModoJuegoInterfaz;
struct TTeclaRapida;

class CPantallaJuego : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaJuego";
    static constexpr const char* kBotonMostrar = "Mostrar";
    static constexpr const char* kMarcoSeleccion = "MarcoSeleccion.bmp";
    static constexpr uint32_t kColorMarco = 0x339D675A;
    // How far the select press moves before it becomes a rectangle, and how small a released
    // rectangle selects nothing.
    static constexpr int32_t kArrastreRectangulo = 16;
    static constexpr int32_t kRectanguloMinimo = 11;

    using CVentanaGUI::Init;
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    void End() override;
    void HijosCreados() override;
    void Tick(uint32_t tiempo) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta, bool dentro) override;
    void Redimensionar(int32_t ancho, int32_t alto) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    // The interface the screen serves; set by the interface once the screen is made.
    void PonerInterfaz(CInterfazJuego* nueva) { interfaz = nueva; }
    CInterfazJuego* DarInterfaz() const { return interfaz; }
    void MostrarBotonMostrar(bool mostrar);
    // Ends any drag: no press, no rectangle, no camera drag, the cursor shown, the capture freed.
    // While the interface is locked (a cut scene) the cursor stays hidden: a resize in the middle
    // of the scene would otherwise bring it and the hover labels back; the lock shows it at the end.
    void ReiniciarArrastre();
    // While a rectangle is dragged, its corners sorted; false otherwise.
    bool DarRectanguloSeleccion(float desde[2], float hasta[2]) const;
    // A child other than the screen itself lies under the point.
    bool HayHijoBajoPunto(int32_t px, int32_t py) const;

    bool ArrastraRectangulo() const { return rectangulo; }
    const float* DarDeltaAcumulado() const { return deltaAcumulado; }
    int32_t DarRuedaAcumulada() const { return ruedaAcumulada; }
    bool HayMarcoSeleccion() const { return marco != nullptr; }

    // --- keys ---
    // The quick saves of the game and of the camera track rotate through ten numbered files.
    static constexpr const char* kQuicksaveCamara = "Quicksave.cam";
    static constexpr const char* kCarpetaPartidas = "Savegame\\";
    static constexpr const char* kMenuJuego = "MenuInGame";
    // Debug bits of the game mode's word that the keys toggle; each counts as set only with
    // DEPURACION_ACTIVA.
    static constexpr uint32_t kDepuracionPaginas = 0x400000;
    static constexpr uint32_t kDepuracionPasos = 0x2000000;
    static constexpr int32_t kNumPaginasDepuracion = 5;

    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool TeclaDoble(uint32_t tecla, uint32_t datos) override;
    bool TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    bool Caracter(uint32_t caracter, uint32_t datos) override;
    // The developer overlays' page (0 to 4) and step counters, shared by the whole program.
    static int32_t DarPaginaDepuracion();
    static int32_t DarPasoDepuracion();
    // The next member of a rotating series: the path split at its file name's first '.', the
    // digit after the newest member's (0 after 9 or when none exists) put between the parts.
    static void SiguienteNombreQuicksave(const char* ruta, char* salida, size_t tamano);

private:
    CGestorEventos* Eventos() const;
    CCamara* Camara() const;
    bool Tecla(uint32_t tecla) const;
    bool CamaraDeJuego() const;
    bool HayMundo() const;
    // The button that selects (1 left, 2 right) with INVERT_MOUSE and the armed order.
    int32_t BotonSeleccion() const;
    bool* DobleDe(int32_t boton);

    void BotonCentral(int32_t px, int32_t py, bool pulsado);
    void PulsarCentral(int32_t px, int32_t py);
    void SoltarCentral();
    void PulsarSeleccion(int32_t px, int32_t py);
    void SoltarSeleccion(int32_t px, int32_t py);
    void PulsarOrden(int32_t px, int32_t py);
    void SoltarOrden(bool forzar);
    void ArrastrarCentral(int32_t px, int32_t py);
    void DesplazarCamara(float x, float y);
    void DetectarRectangulo();
    void DesplazarConExplorador();
    // Puts the pointer back inside the window when it reaches an edge, so the drag never stops.
    void EnvolverCursor();
    void SeguirTropaBajoPuntero();
    void ColocarSubtitulo(int32_t ancho, int32_t alto);

    // --- keys ---
    IModoJuegoInterfaz* Modo() const;
    // The chat edit box while it is open; null otherwise.
    CControlGUI* ChatAbierto() const;
    bool SinModificador() const;
    void TeclaCtrl(uint32_t tecla);
    void TeclaAlt(uint32_t tecla);
    void TeclaShift(uint32_t tecla);
    void TeclaSinModificador(uint32_t tecla, uint32_t datos);
    void TeclaFuncion(uint32_t tecla);
    void AbrirChat();
    void AbrirMenu(const char* nombre) const;
    void SiguientePaginaOrdenes();
    bool BitDepuracion(uint32_t bit) const;
    void ConmutarDepuracion(uint32_t bit);
    void ConmutarBitCtrl(uint32_t tecla);
    void PuntoDepuracion();
    void DarPasoSimulacion();
    void IniciarMisionConfigurada();
    void RecargarTextosJuego();
    void GuardarRapido();
    void CargarRapido();
    void GrabarPasoCamaraRapido();
    void EjecutarTeclaRapida(const TTeclaRapida& entrada, uint32_t datos);
    void EjecutarTeclaNombrada(const TTeclaRapida& entrada, uint32_t datos);

    CInterfazJuego* interfaz = nullptr;
    uint32_t ticks = 0;
    // 0 with the select button up; counts the ticks of a press not taken by a child.
    int32_t cuentaPulsacion = 0;
    float puntoPulsacion[2] = {-1.0f, -1.0f};
    float puntoCentral[2] = {-1.0f, -1.0f};
    float ultimaPosicion[2] = {};
    // Where the last mouse event put the pointer.
    float puntero[2] = {};
    float deltaAcumulado[2] = {};
    bool camaraArrastrada = false;
    bool rectangulo = false;
    bool dobleIzq = false;
    bool dobleDer = false;
    bool dobleCentral = false;
    int32_t ruedaAcumulada = 0;
    uint32_t tickRueda = 0;
    CTextura* marco = nullptr;
};
