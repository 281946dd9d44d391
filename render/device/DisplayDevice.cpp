/*
 * Owns the graphics system, the primary surface, the back buffer, the depth buffer and the render
 * device, and keeps them alive through mode changes, resizes and losses. Init builds them, Liberar
 * and Restaurar drop and remake their contents, and ComprobarDispositivo, meant to run before each
 * frame, applies pending changes and repairs what was lost. DibujarSiCambia records a scene and
 * presents only what differs from the picture on screen. A null modoPantalla means a window
 * throughout, and ancho, alto and bpp describe the current render target.
 */
#include "render/device/DisplayDevice.h"

#include <vector>

#include "base/Imagen.h"
#include "platform/Window.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"
#include "render/device/SuperficiePrimaria.h"
#include "render/device/Textura.h"
#include "render/device/ZBuffer.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

constexpr uint32_t kNegroOpaco = 0xff000000;
constexpr uint32_t kCoopVentana = plat::kCoopNormal | plat::kCoopFpuSetup;
constexpr uint32_t kCoopPantallaCompleta =
    plat::kCoopFullScreen | plat::kCoopExclusive | plat::kCoopFpuSetup;
constexpr const char* kFicheroFuenteDebug = "misc\\Font8x8.tga";
// Depth of the depth buffer taken when the device offers it.
constexpr uint32_t kBitsZPreferidos = 16;

// Fills a whole surface (or the rectangle) with opaque black; a surface that cannot be filled
// only starts with what it held.
void RellenarNegro(plat::GfxSurface& superficie, const plat::Rect* rect = nullptr) {
    (void)superficie.Blt(rect, nullptr, nullptr, plat::kBltColorFill, kNegroOpaco);
}

// The display mode record of a mode change: size and depth, any refresh rate.
plat::SurfaceDesc NuevoModo(uint32_t ancho, uint32_t alto, uint32_t bpp) {
    // The refresh rate keeps the descriptor's default, though its flag is set with the others.
    plat::SurfaceDesc modo;
    modo.flags = plat::sd::Caps | plat::sd::Height | plat::sd::Width | plat::sd::PixelFormat |
                 plat::sd::RefreshRate;
    modo.width = ancho;
    modo.height = alto;
    modo.format.bitCount = bpp;
    modo.caps = plat::caps::Device3D;
    return modo;
}

// The first offered depth format of the preferred depth, else the first with any depth.
const plat::PixelFormat* ElegirFormatoZ(const std::vector<plat::PixelFormat>& formatos) {
    // Offered depths of 24, 16 and 32 give 16; offered 0, 24 and 32 give 24, from the second pass.
    // With no usable depth the result is null, which CrearZBuffer reports as a failure.
    for (const plat::PixelFormat& formato : formatos)
        if (formato.bitCount == kBitsZPreferidos) return &formato;
    for (const plat::PixelFormat& formato : formatos)
        if (formato.bitCount > 0) return &formato;
    return nullptr;
}

// The two answers that mean exclusive use of the screen is not ours. Comprobar treats WrongMode
// apart from these, because a window can recover from it at once.
bool FalloCooperativo(plat::GfxResult resultado) {
    return resultado == plat::gfxerr::NoExclusiveMode ||
           resultado == plat::gfxerr::ExclusiveModeAlreadySet;
}

}  // namespace

// Nothing is created before Init. The services may be null; they are tested before use.
CDisplayDevice::CDisplayDevice(IServiciosVentana* servicios) : servicios(servicios) {}

// Harmless when Init was never called, as End returns at once without a render device.
CDisplayDevice::~CDisplayDevice() {
    End();
}

// ---- Start and end ----

int32_t CDisplayDevice::Init(plat::Window* nuevaVentana, const plat::Guid* driver,
                             const plat::Guid& dispositivo, const plat::SurfaceDesc* modo,
                             uint32_t nuevosFlags, int32_t pasosPorSegundo) {
    // Must come first: End also clears the parameters, the driver and the mode, which are filled
    // in again below. A null driver or mode therefore stays null rather than keeping the value of
    // an earlier Init.
    End();
    parametros = std::make_unique<TParametrosMotor>(TParametrosMotor{0, pasosPorSegundo});
    numFallos = 0;
    flagsRender = nuevosFlags;
    DarGestorTexturas()->Reiniciar();
    // The members have to exist before anything can fail, because End takes the render device as
    // the sign that there is something to release.
    CrearMiembros();
    ventana = nuevaVentana;
    if (driver != nullptr) guidDriver = std::make_unique<plat::Guid>(*driver);
    guidDispositivo = dispositivo;
    cambioTamanoPendiente = cambioModoPendiente = false;
    bltPantallaCompleta = false;
    if (modo != nullptr) {
        modoPantalla = std::make_unique<plat::SurfaceDesc>(*modo);
        MoverVentana(modo->width, modo->height);
    }
    // The order of the tests matters: CrearDirectDraw uses the window's handle, and
    // CrearDispositivo needs the system. A failure at any point goes through End, which releases
    // whatever was made so far.
    if (ventana == nullptr || ventana->Handle() == nullptr || CrearDirectDraw() != 0 ||
        CrearDispositivo() != 0) {
        End();
        iniciado = false;
        return 1;
    }
    activo = true;
    iniciado = true;
    return 0;
}

// The members are made together by CrearMiembros, so testing the render device covers the
// unguarded calls too. What depends on the system is released first, and the system itself goes
// before the objects are deleted.
void CDisplayDevice::End() {
    if (renderDevice == nullptr) return;
    if (fuenteDebug != nullptr) fuenteDebug->Liberar();
    if (zBuffer != nullptr) zBuffer->Liberar();
    renderDevice->End();
    primaria->Liberar();
    backBuffer->Liberar();
    SoltarDirectDraw();
    BorrarMiembros();
    iniciado = false;
    activo = false;
}

// Makes the empty objects only; their surfaces come later. Liberar and Restaurar keep these same
// objects, so a pointer to one of them stays good across a device loss, until End.
void CDisplayDevice::CrearMiembros() {
    renderDevice = std::make_unique<CRenderDevice>();
    primaria = std::make_unique<CSuperficiePrimaria>();
    backBuffer = std::make_unique<CRenderBuffer>();
    zBuffer = std::make_unique<CZBuffer>();
    fuenteDebug = std::make_unique<CTextura>();
    formatosZ.clear();
    esperarSiguiente = false;
}

void CDisplayDevice::BorrarMiembros() {
    fuenteDebug.reset();
    zBuffer.reset();
    renderDevice.reset();
    backBuffer.reset();
    primaria.reset();
    formatosZ.clear();
    guidDriver.reset();
    modoPantalla.reset();
    parametros.reset();
    // Both point into the back buffer just deleted, or to a caller's surface, and must not outlive
    // this.
    targetDefecto = targetActual = nullptr;
}

// ---- The graphics system ----

int32_t CDisplayDevice::CrearDirectDraw() {
    // A failure in here may leave the system already made. The callers clean up: Init through End,
    // RecrearDirectDraw through DestruirDirectDraw.
    const plat::GfxResult creado = plat::CreateGfxSystem(guidDriver.get(), directDraw);
    // The two hardware devices get their depth buffer in video memory, any other device in system
    // memory. CrearZBuffer reads this choice.
    const bool hal = guidDispositivo == plat::kGuidHalDevice ||
                     guidDispositivo == plat::kGuidTnLHalDevice;
    memoriaZ = hal ? plat::caps::VideoMemory : plat::caps::SystemMemory;
    if (creado != plat::gfxerr::Ok) return 1;
    // A window needs no display mode. Its size and depth are read later, in
    // CrearSuperficiesVentana, from the client area and the desktop.
    if (modoPantalla == nullptr) {
        ventanaModo = true;
        return directDraw->SetCooperativeLevel(ventana->Handle(), kCoopVentana) == plat::gfxerr::Ok
                   ? 0
                   : 1;
    }
    ancho = modoPantalla->width;
    alto = modoPantalla->height;
    bpp = modoPantalla->format.bitCount;
    ventanaModo = false;
    // Exclusive use has to be granted before the display mode may be changed.
    if (directDraw->SetCooperativeLevel(ventana->Handle(), kCoopPantallaCompleta) !=
        plat::gfxerr::Ok)
        return 1;
    // The standard VGA mode flag is needed for that one old mode only.
    const uint32_t flags = ancho == 320 && alto == 200 && bpp == 8 ? plat::kModeStandardVga : 0;
    if (directDraw->SetDisplayMode(ancho, alto, bpp, modoPantalla->refreshRate, flags) !=
        plat::gfxerr::Ok)
        return 1;
    MoverVentana(ancho, alto);
    return 0;
}

// Drops the system as well as the surfaces, but leaves iniciado set, so the next Comprobar sees a
// null system and builds it again.
void CDisplayDevice::DestruirDirectDraw() {
    Liberar();
    SoltarDirectDraw();
    activo = false;
}

// The screen goes back to the desktop before the system is let go of.
void CDisplayDevice::SoltarDirectDraw() {
    // The window's handle is read only when there is a system, so this can be called twice or
    // after a failed creation.
    if (directDraw != nullptr) {
        (void)directDraw->SetCooperativeLevel(ventana->Handle(), plat::kCoopNormal);
    }
    directDraw.reset();
}

// All or nothing: after a failure the system is gone too, and a later attempt starts from the
// beginning.
int32_t CDisplayDevice::RecrearDirectDraw() {
    if (CrearDirectDraw() != 0 || Restaurar() != 0) {
        DestruirDirectDraw();
        return 1;
    }
    activo = true;
    return 0;
}

// ---- Surfaces, device, depth buffer, debug font ----

int32_t CDisplayDevice::CrearSuperficies() {
    const int32_t error =
        modoPantalla != nullptr ? CrearSuperficiesPantallaCompleta() : CrearSuperficiesVentana();
    // The system cursor is hidden only once the surfaces exist, so a failed start does not take it
    // away here.
    if (error == 0 && servicios != nullptr) servicios->MostrarCursorSistema(false);
    return error;
}

int32_t CDisplayDevice::CrearSuperficiesPantallaCompleta() {
    if (servicios != nullptr) servicios->RefrescarTeclasEspeciales();
    ventanaModo = false;
    // Taken from the mode again because PonerRenderTarget may have left them at the size of
    // another target.
    ancho = modoPantalla->width;
    alto = modoPantalla->height;
    bpp = modoPantalla->format.bitCount;
    // The back buffer is not created on its own here: it is the surface attached to the primary,
    // which therefore comes first. Presenting can then flip the two.
    if (primaria->Crear(directDraw.get(), 1) != 0) return 1;
    RellenarNegro(*primaria->DarSuperficie());
    if (backBuffer->DesdeAdjunta(*primaria) != 0) return 1;
    RellenarNegro(*backBuffer->DarSuperficie());
    return 0;
}

int32_t CDisplayDevice::CrearSuperficiesVentana() {
    ventanaModo = true;
    if (primaria->Crear(directDraw.get(), 0) != 0) return 1;
    // Blits onto the primary surface stay inside the window's client area.
    if (primaria->DarSuperficie()->SetClipWindow(ventana->Handle()) != plat::gfxerr::Ok) return 1;
    // The back buffer gets the client area's size, so a present copies it without scaling. The
    // depth is the desktop's, whatever depth a mode change asked for.
    TamanoCliente(ancho, alto);
    bpp = primaria->DarFormato().DarBitsPorPixel();
    if (backBuffer->Crear(directDraw.get(), ancho, alto) != 0) return 1;
    RellenarNegro(*backBuffer->DarSuperficie());
    // In a window the primary surface is the whole desktop, so only a rectangle of the client's
    // size is blackened.
    const plat::Rect cliente{0, 0, int32_t(ancho), int32_t(alto)};
    RellenarNegro(*primaria->DarSuperficie(), &cliente);
    return 0;
}

// Each step needs the one before: the render device draws into the back buffer, and the depth
// buffer is set up through the device. The font comes last, and its failure does not count.
int32_t CDisplayDevice::CrearDispositivo() {
    if (CrearSuperficies() != 0) return 1;
    if (renderDevice->Init(directDraw.get(), guidDispositivo, backBuffer->DarSuperficie(), this,
                           flagsRender & kFlagsDisplayCalidad) != 0)
        return 1;
    if (CrearZBuffer() != 0) return 1;
    CrearFuenteDebug();
    return 0;
}

// Called at the first start and after every restore. Besides the depth buffer it sets the viewport
// and makes the back buffer the current target, so drawing can begin once it returns 0.
int32_t CDisplayDevice::CrearZBuffer() {
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    if (dispositivo == nullptr) return 1;
    (void)dispositivo->SetViewport(plat::Viewport{0, 0, ancho, alto, 0.0f, 1.0f});
    formatosZ.clear();
    if (directDraw->EnumZBufferFormats(guidDispositivo, formatosZ) != plat::gfxerr::Ok) return 1;
    const plat::PixelFormat* formato = ElegirFormatoZ(formatosZ);
    if (formato == nullptr ||
        zBuffer->Crear(directDraw.get(), ancho, alto, *formato, memoriaZ) != 0 ||
        backBuffer->DarSuperficie()->AddAttachedSurface(zBuffer->DarSuperficie()) !=
            plat::gfxerr::Ok)
        return 1;
    // Liberar cleared these. The target is set on the device only after the depth buffer is
    // attached, so the device takes up a back buffer that already has one.
    targetDefecto = targetActual = backBuffer.get();
    if (dispositivo->SetRenderTarget(backBuffer->DarSuperficie(), 0) != plat::gfxerr::Ok) return 1;
    backBuffer->PonerRenderDevice(renderDevice.get());
    return 0;
}

// Without the font file the display works on; only its debug text is not drawn.
void CDisplayDevice::CrearFuenteDebug() {
    // The header is read first because its size decides how much memory the pixels need.
    int32_t anchoFuente = 0, altoFuente = 0, bits = 0;
    if (LeerInfoTGA(kFicheroFuenteDebug, anchoFuente, altoFuente, bits) != 0) return;
    // Bits are rounded up to whole bytes: 24 bits give 31 / 8 = 3 bytes, and 15 bits give 22 / 8 =
    // 2.
    std::vector<uint8_t> pixeles(BytesImagen(uint64_t(anchoFuente), uint64_t(altoFuente),
                                             uint64_t(bits + 7) / 8));
    CCreadorTexturas creador;
    // The chain stops at the first step that fails, and a texture left half made is released.
    if (LeerPixelesTGA(kFicheroFuenteDebug, pixeles.data()) != 0 ||
        creador.Init(renderDevice.get(), directDraw.get()) != 0 ||
        creador.CrearTextura(uint32_t(anchoFuente), uint32_t(altoFuente), true, true, false,
                             fuenteDebug.get(), 0, 1) != 0 ||
        creador.CargarPixeles(uint32_t(anchoFuente), uint32_t(altoFuente), uint32_t(bits),
                              pixeles.data(), fuenteDebug.get()) != 0)
        fuenteDebug->Liberar();
}

// ---- Loss and restore ----

void CDisplayDevice::Liberar() {
    // The surfaces made again hold nothing of what the screen showed.
    OlvidarPantalla();
    // States are sent only to a live device. Liberar also runs with nothing made, as when
    // CrearDirectDraw fails inside RecrearDirectDraw, and must pass through here quietly.
    if (renderDevice->IsInit() && !renderDevice->IsPerdido())
        renderDevice->PonerEstado(TEstadoRender{nullptr, nullptr, 0x10021});
    fuenteDebug->Liberar();
    formatosZ.clear();
    // The depth buffer is detached while both surfaces still exist; the next lines release them.
    if (backBuffer->Existe() && zBuffer->Existe())
        (void)backBuffer->DarSuperficie()->DeleteAttachedSurface(zBuffer->DarSuperficie().get());
    zBuffer->Liberar();
    // The render device is marked lost rather than ended, because Restaurar brings the same object
    // back with Recrear. It lets go before the back buffer it draws into is released.
    renderDevice->Perder();
    backBuffer->Liberar();
    primaria->Liberar();
    targetDefecto = targetActual = nullptr;
    activo = false;
}

// The counterpart of Liberar: it expects a living system and released surfaces, and takes the
// window or full-screen path by modoPantalla.
int32_t CDisplayDevice::Restaurar() {
    int32_t error = CrearSuperficies();
    if (error == 0) {
        const std::shared_ptr<plat::GfxSurface>& destino = backBuffer->DarSuperficie();
        error = renderDevice->Recrear(directDraw.get(), guidDispositivo, destino);
    }
    // CrearZBuffer runs only if the device came back. On failure everything is released again, so
    // Comprobar finds no primary surface and knows there is work to do.
    if (error != 0 || CrearZBuffer() != 0) {
        Liberar();
        activo = false;
        return 1;
    }
    CrearFuenteDebug();
    numFallos = 0;
    activo = true;
    return 0;
}

int32_t CDisplayDevice::LiberarYRestaurar() {
    Liberar();
    return Restaurar();
}

// Gives up the whole system while a video plays. ComprobarDispositivo should not run before
// RestaurarTrasVideo, since Comprobar makes the system again whenever it is null.
void CDisplayDevice::LiberarParaVideo() {
    if (iniciado) DestruirDirectDraw();
}

int32_t CDisplayDevice::RestaurarTrasVideo() {
    // A system that is still there was not given up, so there is nothing to restore and this
    // counts as success.
    if (!iniciado || directDraw != nullptr) return 0;
    return RecrearDirectDraw();
}

// ---- The check of every frame ----

int32_t CDisplayDevice::ComprobarDispositivo() {
    if (!iniciado) return 1;
    // numFallos counts failed checks in a row. From three on, Comprobar is no longer called from
    // here; a successful Restaurar reached another way, such as through PonerModo, sets the count
    // back to 0.
    if (numFallos >= 3 || Comprobar() != 0) {
        OlvidarPantalla();
        activo = false;
        ++numFallos;
        return 1;
    }
    activo = true;
    numFallos = 0;
    return 0;
}

// Goes from the widest cause to the narrowest: requested changes, a missing system, who owns the
// screen, then lost surfaces. Each step relies on the earlier ones having passed.
int32_t CDisplayDevice::Comprobar() {
    if (AplicarCambiosPendientes() != 0) return 1;
    if (directDraw == nullptr && RecrearDirectDraw() != 0) return 1;
    const plat::GfxResult cooperativo = directDraw->TestCooperativeLevel();
    // Another program owns the screen: try again next frame.
    if (FalloCooperativo(cooperativo)) return 1;
    if (cooperativo == plat::gfxerr::WrongMode && ventanaModo) {
        // The desktop changed its mode under the window.
        DestruirDirectDraw();
        if (RecrearDirectDraw() != 0) return 1;
    }
    // Existe is asked first because a released surface cannot be asked whether it is lost.
    const bool perdidas = !primaria->Existe() || !backBuffer->Existe() ||
                          primaria->DarSuperficie()->IsLost() != plat::gfxerr::Ok ||
                          backBuffer->DarSuperficie()->IsLost() != plat::gfxerr::Ok;
    if (perdidas && LiberarYRestaurar() != 0) return 1;
    return 0;
}

// Tests for a null render device, so it can be asked before Init and after End.
bool CDisplayDevice::IsInactivo() const {
    return !activo || renderDevice == nullptr || renderDevice->IsPerdido();
}

int32_t CDisplayDevice::AplicarCambiosPendientes() {
    int32_t error = 0;
    if (cambioTamanoPendiente) {
        uint32_t anchoCliente = 0, altoCliente = 0;
        TamanoCliente(anchoCliente, altoCliente);
        // The size is compared again because the window may have returned to it since the request:
        // dragged from 800 to 900 and back to 800, it needs no new surfaces.
        if (anchoCliente != ancho || altoCliente != alto) error = LiberarYRestaurar();
    } else if (cambioModoPendiente) {
        error = CambiarModo(anchoPedido, altoPedido, bppPedido, pantallaCompletaPedida);
    }
    // Cleared after a failure as well, so the same request is not repeated on the next frame;
    // Comprobar repairs from the state that is left.
    cambioTamanoPendiente = cambioModoPendiente = false;
    return error;
}

// The scene's calls are recorded first and played afterwards in one of three ways: states only
// when the picture is the same, within a rectangle when a part changed, or in full.
TFrameGrabado CDisplayDevice::DibujarSiCambia(const std::function<void()>& escena) {
    if (renderDevice == nullptr) return TFrameGrabado::SinEscena;
    renderDevice->EmpezarGrabacion(grabacion);
    const bool empezada = BeginScene() == 0;
    if (empezada) {
        escena();
        static_cast<void>(EndScene());
    }
    renderDevice->TerminarGrabacion();
    if (!empezada) {
        // Nothing reached the record; it is dropped.
        static_cast<void>(grabacion.Play(false));
        // A scene that cannot begin may come from a window whose size changed.
        ComprobarTamanoVentana();
        return TFrameGrabado::SinEscena;
    }
    const std::optional<uint64_t> firma = grabacion.Signature();
    // The first test matters: two empty optionals compare equal, so a frame without a signature
    // would otherwise pass for the one on screen.
    if (firma.has_value() && firma == firmaPantalla) {
        DejarSinDibujar();
        return TFrameGrabado::Igual;
    }
    // No value means that the change cannot be narrowed down and the whole frame is drawn. An
    // empty rectangle means that nothing visible changed.
    const std::optional<plat::Rect> area = AreaCambiada();
    const bool comparable = grabacion.Comparable();
    if (area.has_value() && plat::IsEmpty(*area)) {
        // Only states that no clear or draw used changed: the picture is the same.
        DejarSinDibujar();
        // The new signature is kept though nothing was drawn, so the next frame like this one is
        // recognised by the quicker test above.
        firmaPantalla = firma;
        marcasPantalla = grabacion.Marks();
        return TFrameGrabado::Igual;
    }
    const plat::GfxResult jugado =
        area.has_value() ? grabacion.PlayWithin(*area) : grabacion.Play(true);
    // Mostrar forgets the signature before presenting. If playing or presenting fails it stays
    // forgotten, and the next frame is drawn in full.
    const bool mostrado = Mostrar(kPresentarEsperar, area.has_value() ? &*area : nullptr) == 0;
    if (jugado == plat::gfxerr::Ok && mostrado) {
        firmaPantalla = firma;
        marcasPantalla = grabacion.Marks();
        // Marks from a frame that cannot be compared must not serve as the base of the next
        // partial redraw.
        marcasValidas = comparable;
    }
    return area.has_value() ? TFrameGrabado::Parcial : TFrameGrabado::Mostrado;
}

void CDisplayDevice::DejarSinDibujar() {
    // The device still takes the frame's states, which the render device's cache now holds,
    // and the cache is left as a present leaves it, so the next frame records alike.
    static_cast<void>(grabacion.Play(false));
    renderDevice->PonerEstado(TEstadoRender{});
}

// A blit leaves its source as it was; a flip does where the driver says so.
bool CDisplayDevice::ConservaBackBuffer() const {
    // A partial redraw paints only the changed rectangle, so the rest of the back buffer must
    // still hold the previous frame. Where that is not certain, AreaCambiada gives no area.
    if (ventanaModo || bltPantallaCompleta) return true;
    plat::DriverCaps hardware, emulacion;
    return directDraw != nullptr &&
           directDraw->GetCaps(hardware, emulacion) == plat::gfxerr::Ok &&
           (hardware.caps2 & plat::kCaps2FlipKeepsBackBuffer) != 0;
}

std::optional<plat::Rect> CDisplayDevice::AreaCambiada() const {
    // Four things are needed: a known picture on screen, usable marks from it, a comparable new
    // frame, and a back buffer that still holds the old one.
    if (!firmaPantalla.has_value() || !marcasValidas || !grabacion.Comparable() ||
        !ConservaBackBuffer())
        return std::nullopt;
    return plat::ChangedArea(marcasPantalla, grabacion.Marks());
}

void CDisplayDevice::ComprobarTamanoVentana() {
    // Forgotten even if the size turns out unchanged, so the next frame is drawn and presented in
    // full.
    OlvidarPantalla();
    if (moviendoVentana || ventana == nullptr) return;
    uint32_t anchoCliente = 0, altoCliente = 0;
    TamanoCliente(anchoCliente, altoCliente);
    if (anchoCliente != ancho || altoCliente != alto) {
        // Only noted here; the surfaces are rebuilt at the next ComprobarDispositivo. The newer
        // request replaces a pending mode change, as PedirCambioModo does the other way round.
        cambioTamanoPendiente = true;
        cambioModoPendiente = false;
    }
}

// ---- Modes ----

bool CDisplayDevice::ModoActual(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                                bool pantallaCompleta) const {
    return nuevoAncho == ancho && nuevoAlto == alto && nuevoBpp == bpp &&
           pantallaCompleta == !ventanaModo;
}

// Puts the change off until the next ComprobarDispositivo, so surfaces are not replaced in the
// middle of a frame. PonerModo makes the change at once.
void CDisplayDevice::PedirCambioModo(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                                     bool pantallaCompleta) {
    if (ModoActual(nuevoAncho, nuevoAlto, nuevoBpp, pantallaCompleta)) return;
    anchoPedido = nuevoAncho;
    altoPedido = nuevoAlto;
    bppPedido = nuevoBpp;
    pantallaCompletaPedida = pantallaCompleta;
    cambioModoPendiente = true;
    cambioTamanoPendiente = false;
}

int32_t CDisplayDevice::PonerModo(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                                  bool pantallaCompleta) {
    if (!iniciado) return 1;
    if (ModoActual(nuevoAncho, nuevoAlto, nuevoBpp, pantallaCompleta)) return 0;
    return CambiarModo(nuevoAncho, nuevoAlto, nuevoBpp, pantallaCompleta);
}

int32_t CDisplayDevice::CambiarModo(uint32_t nuevoAncho, uint32_t nuevoAlto, uint32_t nuevoBpp,
                                    bool pantallaCompleta) {
    // Keeps size messages caused by the change from being taken for a resize by the user.
    moviendoVentana = true;
    int32_t error = 0;
    // Window to window, or full screen to full screen, keeps the system and remakes only the
    // surfaces. From window to full screen, true is compared with !true, so the other branch
    // builds a new system with the other cooperative level.
    if (directDraw != nullptr && pantallaCompleta == !ventanaModo) {
        Liberar();
        // Left null for a window; CrearSuperficies and CrearDirectDraw choose their path by it.
        modoPantalla.reset();
        if (pantallaCompleta) PonerModoPantallaCompleta(nuevoAncho, nuevoAlto, nuevoBpp);
        error = CambiarModoMismoTipo(pantallaCompleta);
        if (error == 0) {
            // The window is sized before Restaurar, which reads the client area to size the back
            // buffer.
            if (!pantallaCompleta) MoverVentana(nuevoAncho, nuevoAlto);
            error = Restaurar();
        }
    } else {
        if (directDraw != nullptr) DestruirDirectDraw();
        modoPantalla.reset();
        if (pantallaCompleta) PonerModoPantallaCompleta(nuevoAncho, nuevoAlto, nuevoBpp);
        MoverVentana(nuevoAncho, nuevoAlto);
        error = RecrearDirectDraw();
    }
    moviendoVentana = false;
    return error;
}

// The full-screen half of a change that keeps the kind: the new display mode. 0, or 1.
int32_t CDisplayDevice::CambiarModoMismoTipo(bool pantallaCompleta) {
    // A window keeps the desktop's mode, so there is nothing to set.
    if (!pantallaCompleta) return 0;
    ventanaModo = false;
    if (directDraw->TestCooperativeLevel() != plat::gfxerr::Ok ||
        directDraw->SetDisplayMode(ancho, alto, bpp, 0, 0) != plat::gfxerr::Ok)
        return 1;
    MoverVentana(ancho, alto);
    return 0;
}

void CDisplayDevice::PonerModoPantallaCompleta(uint32_t nuevoAncho, uint32_t nuevoAlto,
                                               uint32_t nuevoBpp) {
    modoPantalla = std::make_unique<plat::SurfaceDesc>(NuevoModo(nuevoAncho, nuevoAlto, nuevoBpp));
    // CambiarModoMismoTipo sets the display mode from these fields, so they must be filled in
    // before it runs.
    ancho = nuevoAncho;
    alto = nuevoAlto;
    bpp = nuevoBpp;
}

// Sizes the window's client area; the size message this causes is not a user's resize.
void CDisplayDevice::MoverVentana(uint32_t nuevoAncho, uint32_t nuevoAlto) {
    // The earlier value is put back rather than false, because CambiarModo calls this with the
    // flag already set and needs it to stay set until it ends.
    const bool antes = moviendoVentana;
    moviendoVentana = true;
    if (ventana != nullptr) ventana->SetClientSize(int(nuevoAncho), int(nuevoAlto));
    moviendoVentana = antes;
}

void CDisplayDevice::TamanoCliente(uint32_t& anchoCliente, uint32_t& altoCliente) const {
    int w = 0, h = 0;
    ventana->ClientSize(w, h);
    // Clamped before the cast: -1 would otherwise become 4294967295.
    anchoCliente = uint32_t(w > 0 ? w : 0);
    altoCliente = uint32_t(h > 0 ? h : 0);
}

// ---- Frames ----

int32_t CDisplayDevice::BeginScene() {
    return renderDevice != nullptr ? renderDevice->BeginScene() : 1;
}

int32_t CDisplayDevice::EndScene() {
    return renderDevice != nullptr ? renderDevice->EndScene() : 1;
}

int32_t CDisplayDevice::Presentar(uint32_t flags) {
    return Mostrar(flags, nullptr);
}

int32_t CDisplayDevice::Mostrar(uint32_t flags, const plat::Rect* area) {
    // Whatever is presented, the recorded signature no longer vouches for the screen.
    // DibujarSiCambia sets it again after a success.
    firmaPantalla.reset();
    // A one-time request to wait. It is cleared below whether or not the present works.
    if (esperarSiguiente) flags |= kPresentarEsperar;
    const bool esperar = (flags & kPresentarEsperar) != 0;
    int32_t error = 1;
    // While the display is inactive or its surfaces are released, error keeps its starting 1 and
    // nothing is touched.
    if (activo && primaria != nullptr && primaria->Existe() && backBuffer->Existe())
        error = ventanaModo ? PresentarVentana(esperar, area)
                            : PresentarPantallaCompleta(esperar, area);
    esperarSiguiente = false;
    if (error != 0) return 1;
    // Shows the surface the desktop draws on, so that windows and dialogs of the system can be
    // seen.
    if ((flags & kPresentarVolverEscritorio) != 0) (void)directDraw->FlipToGDISurface();
    // The next state request sets its states again.
    renderDevice->PonerEstado(TEstadoRender{});
    return 0;
}

// Polls the primary surface until the previous flip or blit is done; 0, or 1 on another failure.
int32_t CDisplayDevice::EsperarPresentacion(bool blit) {
    plat::GfxSurface& superficie = *primaria->DarSuperficie();
    plat::GfxResult estado;
    // Only the answer that drawing goes on repeats the loop; a lost surface gives another result
    // and ends it with 1.
    do {
        estado = blit ? superficie.GetBltStatus(plat::kStatusIsDone)
                      : superficie.GetFlipStatus(plat::kStatusIsDone);
    } while (estado == plat::gfxerr::WasStillDrawing);
    return estado == plat::gfxerr::Ok ? 0 : 1;
}

// A part goes by a blit, which shows only that part; a flip shows the whole back buffer.
int32_t CDisplayDevice::PresentarPantallaCompleta(bool esperar, const plat::Rect* area) {
    const bool blit = bltPantallaCompleta || area != nullptr;
    // The wait asks about the same kind of operation as the one about to be made.
    if (esperar && EsperarPresentacion(blit) != 0) return 1;
    plat::GfxSurface& superficie = *primaria->DarSuperficie();
    if (blit) {
        // The same rectangle serves as source and target, so the part lands where it was drawn;
        // null stands for the whole surface. A blit refused because the hardware is busy counts as
        // a failure.
        return superficie.Blt(area, backBuffer->DarSuperficie().get(), area,
                              plat::kBltDoNotWait, 0) == plat::gfxerr::Ok
                   ? 0
                   : 1;
    }
    // A flip that does not happen only shows this frame later.
    (void)superficie.Flip(esperar ? plat::kFlipDoNotWait
                                  : plat::kFlipDoNotWait | plat::kFlipNoVSync);
    return 0;
}

int32_t CDisplayDevice::PresentarVentana(bool esperar, const plat::Rect* area) {
    if (esperar && EsperarPresentacion(true) != 0) return 1;
    // A whole frame still needs an explicit rectangle, because the primary surface is larger than
    // the window.
    const plat::Rect rect =
        area != nullptr ? *area : plat::Rect{0, 0, int32_t(ancho), int32_t(alto)};
    return primaria->DarSuperficie()->Blt(&rect, backBuffer->DarSuperficie().get(), &rect,
                                          plat::kBltDoNotWait, 0) == plat::gfxerr::Ok
               ? 0
               : 1;
}

// ---- Render targets ----

int32_t CDisplayDevice::PonerRenderTarget(CSuperficie* buffer) {
    if (buffer == nullptr || renderDevice == nullptr) return 1;
    // Already current: the device is not touched, and this counts as success.
    if (buffer == targetActual) return 0;
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    if (dispositivo == nullptr ||
        dispositivo->SetRenderTarget(buffer->DarSuperficie(), 0) != plat::gfxerr::Ok)
        return 1;
    // Changed only after the device accepted the target, so a failure leaves the old one in force.
    // PresentarVentana and the resize check read the same fields, so RestaurarRenderTarget has to
    // come before them.
    ancho = buffer->DarAncho();
    alto = buffer->DarAlto();
    bpp = buffer->DarFormato().DarBitsPorPixel();
    targetActual = buffer;
    return 0;
}

int32_t CDisplayDevice::RestaurarRenderTarget() {
    // Between Liberar and Restaurar the default target is null, and this returns 1.
    return PonerRenderTarget(targetDefecto);
}
