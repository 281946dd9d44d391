#pragma once
// The base of every element of the 2D interface: a rectangle relative to its parent window, a
// flag word (the state in bits 0-3 and independent flags), a name, an id, an optional shared
// style, an optional tooltip and an optional outline. Windows (gui/VentanaGUI.h) add children and
// the routing of input; simple widgets derive from this class directly.
#include <cstdint>

#include "base/Texto.h"
#include "base/Vector2D.h"

class CEstiloGUI;
class CGestorRecursosGUI;
class CRenderContext;
class CSuperficie;
class CVentanaGUI;
struct TRectViewport;

// The flag word, with the names the .GUI files give its bits.
constexpr uint32_t ST_NONE = 0x0;  // not initialised: inert
constexpr uint32_t ST_NORMAL = 0x1;
constexpr uint32_t ST_PUSHED = 0x2;
constexpr uint32_t ST_DOWN = 0x3;
constexpr uint32_t ST_MASK = 0xf;
constexpr uint32_t F_LISTEN_RBUTTON = 0x10;
constexpr uint32_t F_LISTEN_ENTER = 0x20;
constexpr uint32_t F_PANTALLA = 0x80000000;
constexpr uint32_t F_DISABLED = 0x1000;
constexpr uint32_t F_HIDDEN = 0x2000;
constexpr uint32_t F_ROLLOVER = 0x4000;
constexpr uint32_t F_HASFOCUS = 0x8000;
constexpr uint32_t F_TABSTOP = 0x10000;
constexpr uint32_t F_WANTKEYS = 0x20000;
constexpr uint32_t F_RADIO = 0x40000;
constexpr uint32_t F_NOFOCUS = 0x80000;
constexpr uint32_t F_NOMOUSE = 0x100000;
constexpr uint32_t F_KILL = 0x200000;
constexpr uint32_t F_DIALOG = 0x400000;
constexpr uint32_t F_TRANSPARENTE = 0x800000;
constexpr uint32_t F_USEENTER = 0x1000000;
constexpr uint32_t F_USEESC = 0x2000000;
constexpr uint32_t F_AUTOFOCUS = 0x4000000;
constexpr uint32_t F_DEVELOPER = 0x20000000;
constexpr uint32_t F_DEVELOPER_DISABLE = 0x40000000;
constexpr uint32_t F_HASTOOLTIP = 0x10000000;
// Set by a popup dialog on itself; no .GUI name.
constexpr uint32_t F_POPUP = 0x8000000;

// The names of the flag word for "*GFLAGS", in the files' order.
constexpr int kNumNombresFlagsGUI = 26;
extern const TValorNombre kNombresFlagsGUI[kNumNombresFlagsGUI];

// Mouse buttons of BotonRaton and DobleClick.
constexpr int32_t kBotonIzquierdo = 1;
constexpr int32_t kBotonDerecho = 2;
constexpr int32_t kBotonCentral = 4;

// The largest size in pixels, or count of steps, that a layout's numbers give a widget: far
// beyond any screen, and small enough that a widget's sums and products of them stay in 32 bits.
constexpr int32_t kMaxMedidaGUI = 65536;
// A number of a layout file within [minimo, kMaxMedidaGUI].
int32_t AcotarMedidaGUI(int64_t valor, int32_t minimo = -kMaxMedidaGUI);

// Room of a control's name (31 characters kept) and of its style name.
constexpr int kTamNombreControl = 32;
constexpr int kTamNombreEstiloControl = 256;

// What Init receives; every pointer may be null.
struct TDescControlGUI {
    CVentanaGUI* padre = nullptr;
    const int32_t* rect = nullptr;  // x, y, w, h
    const char* nombre = nullptr;
    int32_t id = -1;
    const char* nombreEstilo = nullptr;
    void* parametro = nullptr;  // kept as given, never read
    int32_t texX = 0;
    int32_t texY = 0;
    const char16_t* tooltip = nullptr;
};

// One value of a .GUI rectangle and how it is measured against the parent.
enum class EModoPosicionGUI : int32_t {
    Absoluta = 0,
    Porcentaje = 1,  // '%': per cent of the parent's size
    Centrada = 2,    // '^'
    DesdeFinal = 3,  // '>': from the far edge
};
struct TPosicionGUI {
    int32_t valor = 0;
    EModoPosicionGUI modo = EModoPosicionGUI::Absoluta;
};

class CControlGUI {
public:
    CControlGUI() = default;
    virtual ~CControlGUI();
    CControlGUI(const CControlGUI&) = delete;
    CControlGUI& operator=(const CControlGUI&) = delete;

    // Reads one rectangle value ("10", "-4", "%50", "^0", ">20"; "<n" reads as 0). False when
    // its first character is none of those: the rectangle is invalid.
    static bool LeerPosicion(const char* texto, TPosicionGUI* posicion);
    // x, y, w, h from four values inside a parent of that size.
    static void CalcularRect(const TPosicionGUI valores[4], int32_t anchoPadre,
                             int32_t altoPadre, int32_t rect[4]);

    // Starts the control from its description; 0 (a style that cannot be had leaves none).
    [[nodiscard]] virtual int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                                       const char* parametros);
    // Removes its tooltip, releases its style and returns to ST_NONE. May run more than once.
    virtual void End();
    // The resource manager of the screen the control is in; null without a parent.
    virtual CGestorRecursosGUI* DarGestor() const;
    // Whether the point, in the parent's coordinates, lies on the control.
    virtual bool ContienePunto(int32_t px, int32_t py) const;
    virtual void Tick(uint32_t tiempo);
    virtual void PerderCaptura();
    virtual void PonerFoco(bool foco);
    virtual void PonerTexto(const char* texto);
    virtual void PonerTextoW(const char16_t* texto);
    virtual const char16_t* DarTexto() const;

    // Input; each answers whether it handled the event. Points are in the parent's coordinates;
    // dentro says whether the caller found the mouse over this control.
    virtual bool TeclaPulsada(uint32_t tecla, uint32_t datos);
    virtual bool TeclaDoble(uint32_t tecla, uint32_t datos);
    virtual bool TeclaSoltada(uint32_t tecla, uint32_t datos);
    virtual bool Caracter(uint32_t caracter, uint32_t datos);
    virtual bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro);
    // pulsado: bit 0 set on a press, clear on a release.
    virtual bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro);
    virtual bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro);
    virtual bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta, bool dentro);

    virtual void Redimensionar(int32_t ancho, int32_t alto);
    // Draws with the parent's origin at (dx, dy) in the current viewport.
    virtual void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy);
    virtual void DibujarDeshabilitado(CRenderContext* contexto, int32_t dx, int32_t dy);
    virtual void DibujarPulsado(CRenderContext* contexto, int32_t dx, int32_t dy);
    // Per frame; both factors come unchanged from the screen stack's owner.
    virtual void Actualizar(float factorTick, float factorPaso);
    // Posts the tooltip beside the control's top-right corner.
    virtual void DibujarTooltip(int32_t px, int32_t py);
    // One tick of the tooltip timer with the last mouse position.
    virtual void ActualizarTooltip(int32_t px, int32_t py);

    // Replaces the outline with a copy of the points (relative to the control's origin).
    void PonerSilueta(const TVector2D* puntos, int32_t numPuntos);
    // Replaces the tooltip text with a copy (null or empty: none).
    void PonerTooltipTexto(const char16_t* texto);
    // Adds the positions of every ancestor (not the control's own).
    void SumarPosicionPadres(int32_t* px, int32_t* py) const;

    // One textured quad of the rectangle {x, y, w, h} in the colour: stretched, the whole
    // texture; else one texel per pixel from (texelX, texelY). Clipped, the rectangle is first
    // cut to the viewport and the texel origin moves with its left and top edges. Nothing without
    // a texture or below one pixel. Draw mode 0 picks the usual one for stretched or one-to-one.
    void DibujarTextura(CRenderContext* contexto, const int32_t rect[4], uint32_t color,
                        CSuperficie* textura, int32_t texelX, int32_t texelY, int32_t modo,
                        bool estirar, bool recortar) const;
    // DibujarTextura with the style's texture, stretched under F_TEXSCALE, clipped.
    void DibujarTexturaEstilo(CRenderContext* contexto, const int32_t rect[4], uint32_t color,
                              int32_t texelX, int32_t texelY, int32_t modo) const;
    // The style's whole texture as a nine-part frame: corners of bordeX by bordeY pixels (and
    // texels), edges and centre stretched; the texel cell is not used.
    void DibujarMarco(CRenderContext* contexto, const int32_t rect[4], uint32_t color,
                      int32_t texelX, int32_t texelY, int32_t bordeX, int32_t bordeY,
                      int32_t modo) const;
    // Plays a sound code at full volume through the game's sound manager (0: nothing).
    static void TocarSonido(uint32_t codigo);

    CVentanaGUI* DarPadre() const { return padre; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    void AnyadirFlags(uint32_t mascara) { flags |= mascara; }
    void QuitarFlags(uint32_t mascara) { flags &= ~mascara; }
    bool TieneFlags(uint32_t mascara) const { return (flags & mascara) != 0; }
    uint32_t DarEstado() const { return flags & ST_MASK; }
    void PonerEstado(uint32_t estado) { flags = (flags & ~ST_MASK) | (estado & ST_MASK); }
    bool Inicializado() const { return DarEstado() != ST_NONE; }

    int32_t DarX() const { return x; }
    int32_t DarY() const { return y; }
    int32_t DarAncho() const { return w; }
    int32_t DarAlto() const { return h; }
    void PonerPosicion(int32_t nx, int32_t ny) { x = nx, y = ny; }
    void PonerTamano(int32_t nw, int32_t nh) { w = nw, h = nh; }
    const char* DarNombre() const { return nombre; }
    const char* DarNombreEstilo() const { return nombreEstilo; }
    int32_t DarId() const { return id; }
    void PonerId(int32_t nuevo) { id = nuevo; }
    int32_t DarTexX() const { return texX; }
    int32_t DarTexY() const { return texY; }
    void PonerCeldaTextura(int32_t celdaX, int32_t celdaY) { texX = celdaX, texY = celdaY; }
    CEstiloGUI* DarEstilo() const { return estilo; }
    void* DarParametro() const { return parametro; }
    uint32_t DarColorForzado() const { return colorForzado; }
    void PonerColorForzado(uint32_t color) { colorForzado = color; }
    const char16_t* DarTooltipTexto() const { return textoTooltip; }
    int32_t DarIdTooltip() const { return idTooltip; }
    int32_t DarRetardoTooltip() const { return retardoTooltip; }
    void PonerRetardoTooltip(int32_t retardo) { retardoTooltip = retardo; }
    int32_t DarContadorTooltip() const { return contadorTooltip; }
    bool DarRatonDentro() const { return ratonDentro; }
    const TVector2D* DarSilueta() const { return silueta; }
    int32_t DarNumPuntosSilueta() const { return numPuntosSilueta; }

protected:
    // The control's answer to a mouse event: inside and not transparent.
    bool RespuestaRaton(bool dentro) const { return dentro && !TieneFlags(F_TRANSPARENTE); }
    // Removes a posted tooltip from the cursor manager.
    void QuitarTooltipPuesto();
    // The style of the style name, from the resource manager (none without one), and its
    // release.
    void TomarEstilo();
    void DevolverEstilo();
    // The style's texture (null without one) and whether it is drawn stretched.
    CSuperficie* DarTexturaEstilo() const;
    bool TexturaEstiloEstirada() const;
    // Ends the control once (both End and the destructor call it).
    void TerminarControl();

    CVentanaGUI* padre = nullptr;
    uint32_t flags = ST_NONE;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    char nombre[kTamNombreControl] = {};
    char nombreEstilo[kTamNombreEstiloControl] = {};
    int32_t id = -1;
    int32_t texX = 0;
    int32_t texY = 0;
    int32_t idTooltip = -1;
    int32_t retardoTooltip = 0;
    char16_t* textoTooltip = nullptr;
    int32_t contadorTooltip = 0;
    bool ratonDentro = false;
    CEstiloGUI* estilo = nullptr;
    void* parametro = nullptr;
    uint32_t colorForzado = 0;
    TVector2D* silueta = nullptr;
    int32_t numPuntosSilueta = 0;
};
