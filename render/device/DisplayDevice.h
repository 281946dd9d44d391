#pragma once
// Everything that ties the program's one window to the graphics system: the system object, the
// cooperative level and display mode, the primary surface with its back buffer, the depth buffer,
// the render device and the 8x8 debug font. It switches between full screen and a window and
// between resolutions, presents finished frames, notices lost surfaces, resizes and mode changes
// and rebuilds the device after them, and lets drawing code render into other buffers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/Gfx.h"

class CRenderBuffer;
class CRenderDevice;
class CSuperficie;
class CSuperficiePrimaria;
class CTextura;
class CZBuffer;
namespace plat {
class Window;
}

// What the models, effects, weather, water and terrain read of the display: the engine flags the
// world sets from the profile, and the logic steps per second their per-tick rates assume.
struct TParametrosMotor {
    uint32_t flagsMotor = 0;
    int32_t pasosPorSegundo = 15;
};

// Render-device flags of Init: only these two are passed on as the render device's first
// quality flags.
constexpr uint32_t kFlagsDisplayCalidad = 0x3;
// Flags of Presentar.
constexpr uint32_t kPresentarEsperar = 0x1;  // the previous flip or blit finishes first
constexpr uint32_t kPresentarVolverEscritorio = 0x2;

// What DibujarSiCambia did with a frame.
enum class TFrameGrabado {
    SinEscena,  // the scene could not begin: nothing drawn, nothing shown
    Igual,      // the screen already shows it: nothing drawn, nothing shown
    Mostrado,   // drawn and shown
    Parcial,    // drawn again only where it differs from the frame on screen, and shown
};

// What the display device asks of the program shell, which lies above it: the special-keys lock
// renewed before a full-screen display takes the screen, and the system cursor hidden once the
// surfaces exist. Without it (tests, tools) neither happens.
class IServiciosVentana {
public:
    virtual ~IServiciosVentana() = default;
    virtual void RefrescarTeclasEspeciales() = 0;
    virtual void MostrarCursorSistema(bool mostrar) = 0;
};

class CDisplayDevice {
public:
    explicit CDisplayDevice(IServiciosVentana* servicios = nullptr);
    virtual ~CDisplayDevice();
    CDisplayDevice(const CDisplayDevice&) = delete;
    CDisplayDevice& operator=(const CDisplayDevice&) = delete;

    // Binds the display to the window on that driver (null: the primary one) and device, in full
    // screen when a mode is given, else in the window at its client size. 0, or 1 with everything
    // released.
    [[nodiscard]] int32_t Init(plat::Window* ventana, const plat::Guid* driver,
                               const plat::Guid& dispositivo, const plat::SurfaceDesc* modo,
                               uint32_t flagsRender, int32_t pasosPorSegundo);
    void End();

    // Once a frame before drawing: carries out a pending resize or mode change, rebuilds what a
    // loss took. 0 when the display can be used this frame; every failure counts.
    [[nodiscard]] int32_t ComprobarDispositivo();
    bool IsInactivo() const;
    // Three failed checks in a row: checks fail at once until the shell resets the count.
    bool IsMuerto() const { return numFallos > 2; }
    int32_t DarNumFallos() const { return numFallos; }
    void PonerNumFallos(int32_t fallos) { numFallos = fallos; }

    [[nodiscard]] int32_t BeginScene();
    [[nodiscard]] int32_t EndScene();
    // Shows the back buffer (kPresentarEsperar, kPresentarVolverEscritorio). 0, or 1.
    [[nodiscard]] int32_t Presentar(uint32_t flags);
    // The next Presentar waits as if kPresentarEsperar were given.
    void PedirEspera() { esperarSiguiente = true; }
    // Draws the frame that escena draws (it runs between the scene's begin and end) into a record
    // first, and draws and shows it only when the screen does not already show it: on a software
    // rasteriser drawing is nearly all that a still screen (menus, a wait) costs. When the back
    // buffer still holds the frame on screen, a frame that differs from it in a few clears and
    // draws (a caret that blinks) is drawn again only where they fall, and shown whole. A scene
    // that cannot begin has the window's size checked.
    [[nodiscard]] TFrameGrabado DibujarSiCambia(const std::function<void()>& escena);
    // The window lost its picture: the next frame is drawn and shown whatever it holds. Any
    // present but DibujarSiCambia's, a resize and a rebuild do the same.
    void OlvidarPantalla() { firmaPantalla.reset(); }

    // Marks a resize when the client area no longer matches the back buffer, unless the display
    // device is moving the window itself.
    void ComprobarTamanoVentana();
    // Records a mode change for the next check; nothing when it is the current state.
    void PedirCambioModo(uint32_t ancho, uint32_t alto, uint32_t bpp, bool pantallaCompleta);
    // Changes the mode at once; 0 without action when it is the current state.
    [[nodiscard]] int32_t PonerModo(uint32_t ancho, uint32_t alto, uint32_t bpp,
                                    bool pantallaCompleta);

    // Renders into another buffer, and back into the back buffer. 0, or 1.
    [[nodiscard]] int32_t PonerRenderTarget(CSuperficie* buffer);
    [[nodiscard]] int32_t RestaurarRenderTarget();

    // A full-screen video takes the window meanwhile: the graphics system is let go of, and made
    // again afterwards. 0, or 1 (the next check tries again).
    void LiberarParaVideo();
    [[nodiscard]] int32_t RestaurarTrasVideo();

    bool IsInit() const { return iniciado; }
    CRenderDevice* DarRenderDevice() const { return renderDevice.get(); }
    plat::GfxSystem* DarDirectDraw() const { return directDraw.get(); }
    // Size and depth of the current render target.
    uint32_t DarAncho() const { return ancho; }
    uint32_t DarAlto() const { return alto; }
    uint32_t DarBpp() const { return bpp; }
    bool IsVentana() const { return ventanaModo; }
    // The debug font's texture (holds no surface when "misc\Font8x8.tga" was unusable).
    CTextura* DarFuenteDebug() const { return fuenteDebug.get(); }
    CSuperficie* DarRenderTarget() const { return targetActual; }
    CRenderBuffer* DarBackBuffer() const { return backBuffer.get(); }
    CSuperficiePrimaria* DarPrimaria() const { return primaria.get(); }
    // Depth formats the device offered when the depth buffer was last made.
    const std::vector<plat::PixelFormat>& DarFormatosZ() const { return formatosZ; }
    TParametrosMotor* DarParametrosMotor() const { return parametros.get(); }
    bool DarBltPantallaCompleta() const { return bltPantallaCompleta; }
    void PonerBltPantallaCompleta(bool activo) { bltPantallaCompleta = activo; }

private:
    void CrearMiembros();
    void BorrarMiembros();
    [[nodiscard]] int32_t CrearDirectDraw();
    void DestruirDirectDraw();
    void SoltarDirectDraw();
    [[nodiscard]] int32_t RecrearDirectDraw();
    [[nodiscard]] int32_t CrearSuperficies();
    [[nodiscard]] int32_t CrearSuperficiesPantallaCompleta();
    [[nodiscard]] int32_t CrearSuperficiesVentana();
    [[nodiscard]] int32_t CrearDispositivo();
    [[nodiscard]] int32_t CrearZBuffer();
    void CrearFuenteDebug();
    void Liberar();
    [[nodiscard]] int32_t Restaurar();
    [[nodiscard]] int32_t LiberarYRestaurar();
    [[nodiscard]] int32_t Comprobar();
    [[nodiscard]] int32_t AplicarCambiosPendientes();
    [[nodiscard]] int32_t CambiarModo(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                                      bool pantallaCompleta);
    [[nodiscard]] int32_t CambiarModoMismoTipo(bool pantallaCompleta);
    void PonerModoPantallaCompleta(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp);
    void MoverVentana(uint32_t nuevoAncho, uint32_t nuevoAlto);
    bool ModoActual(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                    bool pantallaCompleta) const;
    void TamanoCliente(uint32_t& anchoCliente, uint32_t& altoCliente) const;
    [[nodiscard]] int32_t EsperarPresentacion(bool blit);
    // Presentar, of the whole back buffer or of the area alone (null: the whole).
    [[nodiscard]] int32_t Mostrar(uint32_t flags, const plat::Rect* area);
    [[nodiscard]] int32_t PresentarPantallaCompleta(bool esperar, const plat::Rect* area);
    [[nodiscard]] int32_t PresentarVentana(bool esperar, const plat::Rect* area);
    // Whether presenting leaves the back buffer as it was, so that it still holds the frame shown.
    bool ConservaBackBuffer() const;
    // Where the recorded frame differs from the one on screen; empty when that is not known.
    std::optional<plat::Rect> AreaCambiada() const;
    // The recorded frame is not drawn: only its states reach the device.
    void DejarSinDibujar();

    bool iniciado = false;
    std::shared_ptr<plat::GfxSystem> directDraw;
    std::unique_ptr<CRenderDevice> renderDevice;
    std::unique_ptr<CSuperficiePrimaria> primaria;
    std::unique_ptr<CRenderBuffer> backBuffer;
    std::unique_ptr<CZBuffer> zBuffer;
    uint32_t ancho = 0, alto = 0, bpp = 0;
    uint32_t memoriaZ = plat::caps::SystemMemory;
    std::vector<plat::PixelFormat> formatosZ;
    plat::Window* ventana = nullptr;
    bool ventanaModo = true;
    std::unique_ptr<CTextura> fuenteDebug;
    std::unique_ptr<plat::Guid> guidDriver;
    plat::Guid guidDispositivo;
    // Present exactly when the display runs in full screen.
    std::unique_ptr<plat::SurfaceDesc> modoPantalla;
    bool activo = false;
    int32_t numFallos = 0;
    bool cambioTamanoPendiente = false, cambioModoPendiente = false;
    uint32_t anchoPedido = 0, altoPedido = 0, bppPedido = 0;
    bool pantallaCompletaPedida = false;
    uint32_t flagsRender = 0;
    bool bltPantallaCompleta = false;
    bool moviendoVentana = false;
    CSuperficie* targetDefecto = nullptr;
    CSuperficie* targetActual = nullptr;
    std::unique_ptr<TParametrosMotor> parametros;
    bool esperarSiguiente = false;
    IServiciosVentana* servicios = nullptr;
    plat::FrameRecord grabacion;
    // The signature of the recorded frame the screen shows; empty when that is not known.
    std::optional<uint64_t> firmaPantalla;
    // Its clears and draws, when they can be compared with another frame's.
    std::vector<plat::DrawMark> marcasPantalla;
    bool marcasValidas = false;
};
