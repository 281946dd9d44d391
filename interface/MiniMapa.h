#pragma once
// The minimap ("MiniMapa"): the whole map turned by -45 degrees, the camera's yaw, so that its
// cells show as a diamond inside the widget. Over the map picture of its style it draws a layer
// texture of fog and troop dots (redrawn only when the map panel asks, every fifth tick), the
// bridges and the marked structures as small icons, the outline of what the game view shows and
// the animated models of the interface's notices. Clicks and drags go to the parent as GUI events
// of kinds 100 to 104; the parent turns them into camera moves or orders. It is also the widget
// that shows the world's debug shape view over its map area.
#include <cstdint>

#include "base/Vector2D.h"
#include "gui/StaticGUI.h"
#include "interface/MiniMapaDepuracion.h"
#include "render/device/BufferVertices.h"

class CCivilizacion;
class CEstiloGUI;
class CGestorSuperficies;
class CImagen;
class CInterfazJuego;
class CMundo;
class CTextura;
class CTropa;
class IModoJuegoInterfaz;
struct TAviso;

// The mapping of map points (x, z) to the pixels of a widget of w x h showing the map turned by
// -45 degrees about its centre, the turned map's bounding box fitted to the widget; and back.
class CProyeccionMiniMapa {
public:
    // The map of ancho x alto cells in a widget of anchoWidget x altoWidget pixels.
    void Init(int32_t ancho, int32_t alto, int32_t anchoWidget, int32_t altoWidget);
    // Widget pixels of a map point.
    TPuntoPantalla MapaAWidget(float mx, float mz) const;
    // The map point of widget pixels: the exact inverse of MapaAWidget.
    TVector2D WidgetAMapa(float px, float py) const;

    // Left and top of the turned bounding box, its width and height (whole numbers).
    const int32_t* DarLimitesRotados() const { return limitesRotados; }
    const TVector2D& DarCentroMapa() const { return centroMapa; }
    const TVector2D& DarSemiRotado() const { return semiRotado; }

private:
    TVector2D centroMapa;
    TVector2D semiRotado;
    int32_t limitesRotados[4] = {};
    float anchoWidget = 0.0f;
    float altoWidget = 0.0f;
};

class CMiniMapa : public CStaticGUI, public IMiniMapaDepuracion {
public:
    static constexpr const char* kTipo = "MiniMapa";
    static constexpr const char* kEstiloMapa = "EstiloMiniMapa";
    static constexpr const char* kEstiloIconos = "RT_EstiloMinimapaEA";
    // Events sent to the parent.
    static constexpr int32_t kEventoIzquierdo = 100;
    static constexpr int32_t kEventoDerecho = 101;
    static constexpr int32_t kEventoArrastre = 102;
    static constexpr int32_t kEventoDobleIzquierdo = 103;
    static constexpr int32_t kEventoDobleDerecho = 104;
    // The layer is this fraction of the widget's size.
    static constexpr float kEscalaCapa = 0.45f;
    // Pixels the drawn quad's corners lie outside the mapped map corners.
    static constexpr float kMargenQuad = 2.0f;
    // Colours of the sides, of fog and of a troop in combat.
    static constexpr uint32_t kColorPropio = 0xFFFFFF00;
    static constexpr uint32_t kColorAliado = 0xFF00FF00;
    static constexpr uint32_t kColorEnemigo = 0xFFFF00FF;
    static constexpr uint32_t kColorNeutral = 0xFFFFFFFF;
    static constexpr uint32_t kColorNiebla = 0x88000000;
    static constexpr uint32_t kColorCombate = 0xFFFF0000;
    // Milliseconds of one logic tick for the notice clocks.
    static constexpr int32_t kMsTick = 66;

    ~CMiniMapa() override;

    // Fails (1) when the layer texture cannot be made, and when the running game has no world,
    // a map without cells, or a widget whose layer would be narrower or lower than 2 pixels.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    using CStaticGUI::Init;
    void End() override;
    void Tick(uint32_t tiempo) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    // Redraws the layer when asked to, then moves the notice models on to the frame.
    void Actualizar(float factorTick, float factorPaso) override;

    // The map panel binds the map picture (style "EstiloMiniMapa") and the extra picture; an
    // empty or null name leaves that one as it is.
    void PonerImagenes(const char* estiloMapa, const char* imagen);
    // The layer is redrawn at the next frame.
    void PedirRedibujo() { redibujar = true; }
    bool DarRedibujar() const { return redibujar; }
    CMundo* DarMundo() const { return mundo; }
    // The map's size in cells, as the minimap maps it.
    float DarAnchoMapa() const { return anchoMapa; }
    float DarAltoMapa() const { return altoMapa; }
    // Widget pixels of a map point, and its inverse.
    TPuntoPantalla MapaAWidget(float mx, float mz) const { return proyeccion.MapaAWidget(mx, mz); }
    TVector2D WidgetAMapa(float px, float py) const { return proyeccion.WidgetAMapa(px, py); }
    const CProyeccionMiniMapa& DarProyeccion() const { return proyeccion; }
    // The last click or drag position relative to the widget's corner; (-1, -1) before any.
    const TPuntoPantalla& DarPosicionPulsacion() const { return posicionPulsacion; }
    // Whether the interface's event handler takes the drag events.
    bool DarArrastreValido() const { return arrastreValido; }
    void PonerArrastreValido(bool valido) { arrastreValido = valido; }
    void AlternarImagenExtra() { mostrarImagenExtra = !mostrarImagenExtra; }
    bool MuestraImagenExtra() const { return mostrarImagenExtra; }
    CTextura* DarTexturaCapa() const { return textura; }
    // The layer's size as asked (tw x th).
    int32_t DarAnchoCapa() const { return anchoCapa; }
    int32_t DarAltoCapa() const { return altoCapa; }
    const TVerticePantalla* DarVertices() const { return vertices; }
    // The colour of a troop on the layer at this tick, as the local civilization sees it.
    uint32_t ColorTropa(const CTropa& tropa, const CCivilizacion* local, bool colorJugador) const;

    // IMiniMapaDepuracion.
    void PonerVistaDepuracion(CVistaDepuracionMapa* vista) override { vistaDepuracion = vista; }
    CVistaDepuracionMapa* DarVistaDepuracion() const override { return vistaDepuracion; }
    TRectViewport DarAreaMapa() const override;
    void DibujarDepuracion(CRenderContext* contexto) override;

private:
    // The interface and game mode of the game screen this widget lies in; null outside one.
    CInterfazJuego* BuscarInterfaz() const;
    IModoJuegoInterfaz* Modo() const;
    [[nodiscard]] int32_t CrearTextura();
    void ConstruirQuad();
    void LiberarRecursos();
    void Notificar(int32_t tipo, int32_t valor);
    void AnotarPulsacion(int32_t px, int32_t py, bool acotar);
    bool TieneCaptura() const;
    // Whether the game mode's debug word shows everything (0x8 with 0x100 or 0x20000).
    bool DepuracionVerTodo() const;

    // --- the layer (MiniMapaCapa.cpp) ---
    void RedibujarCapa();
    void DibujarNiebla(uint32_t* pixeles, int32_t pitch, const CCivilizacion* local) const;
    void DibujarTropas(uint32_t* pixeles, int32_t pitch, const CCivilizacion* local) const;
    void PuntoTropa(uint32_t* pixeles, int32_t pitch, const CTropa& tropa, uint32_t color) const;
    // The side's colour (own, ally, enemy or neutral, or the player colour) as seen by local.
    uint32_t ColorBando(const CCivilizacion* bando, const CCivilizacion* local,
                        bool colorJugador) const;

    // --- drawing (MiniMapaDibujo.cpp) ---
    void DibujarCapa(CRenderContext* contexto, float sx, float sy);
    void DibujarIconos(CRenderContext* contexto, float sx, float sy);
    void DibujarContornoVista(CRenderContext* contexto, float sx, float sy) const;
    void DibujarAvisos(CRenderContext* contexto, float sx, float sy) const;
    // The notice clocks: a tick (factor < 0) or the frame at that tick factor.
    void AvanzarAvisos(float factor, bool tick);

public:
    // A notice marker's step in milliseconds at a tick or at a frame's fraction of the tick, and
    // its clocks moved past that step.
    static int32_t PasoAviso(const TAviso& aviso, float factor, bool tick);
    static void AvanzarRelojesAviso(TAviso* aviso, int32_t paso, bool tick);

private:
    CInterfazJuego* interfaz = nullptr;
    TPuntoPantalla posicionPulsacion{-1.0f, -1.0f};
    CTextura* textura = nullptr;
    CGestorSuperficies* superficies = nullptr;
    CImagen* imagenExtra = nullptr;
    CMundo* mundo = nullptr;
    bool redibujar = false;
    float altoMapa = 0.0f;
    float anchoMapa = 0.0f;
    int32_t altoCeldas = 0;
    int32_t anchoCeldas = 0;
    CProyeccionMiniMapa proyeccion;
    int32_t anchoCapa = 0;
    int32_t altoCapa = 0;
    TVerticePantalla vertices[4];
    TVerticePantalla verticesPantalla[4];
    CVistaDepuracionMapa* vistaDepuracion = nullptr;
    CEstiloGUI* estiloIconos = nullptr;
    bool arrastreValido = false;
    bool mostrarImagenExtra = false;
    bool capturaPendiente = false;
    bool registradoDepuracion = false;
};
