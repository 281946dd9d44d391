// The render context's life, its viewport and frame, the submission of primitives through the
// render device's vertex pools, and the read-back of the target.
#include "render/draw/RenderContext.h"

#include <algorithm>
#include <cstring>

#include "base/GestorMemoria.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Superficie.h"
#include "render/draw/Vista.h"

namespace {

// One axis of the viewport clipped to [0, limite).
void RecortarEje(int32_t& inicio, int32_t& tam, int32_t limite) {
    if (inicio >= 0) {
        // With a limit of 640, a start of 600 and a size of 100 leave 40. A start of exactly 640
        // also ends with size 0, through the second branch.
        if (inicio > limite) {
            tam = 0;
        } else if (inicio + tam > limite) {
            tam = limite - inicio;
        }
        return;
    }
    if (inicio + tam < 0) {
        tam = 0;
        return;
    }
    // The part before 0 is cut from the size: start -20 and size 100 become start 0 and size 80.
    tam = std::min(inicio + tam, limite);
    inicio = 0;
}

// The formats whose vertices already hold screen positions; DibujarPrimitivaIndexada turns the
// device's clipping off for them.
bool EsPretransformado(uint32_t formato) {
    return formato == kFormatoPantallaColor || formato == kFormatoPantalla;
}

}  // namespace

CRenderContext::~CRenderContext() {
    End();
}

int32_t CRenderContext::Init(CDisplayDevice* displayNuevo, CSuperficie* objetivoNuevo,
                             const CVista& plantilla) {
    // A null target still goes through InitRect, so the former state is ended and the result is 1.
    if (objetivoNuevo == nullptr) {
        return InitRect(displayNuevo, nullptr, 0, 0, 0, 0, plantilla);
    }
    const int32_t ancho = static_cast<int32_t>(objetivoNuevo->DarAncho());
    const int32_t alto = static_cast<int32_t>(objetivoNuevo->DarAlto());
    return InitRect(displayNuevo, objetivoNuevo, 0, 0, ancho, alto, plantilla);
}

int32_t CRenderContext::InitRect(CDisplayDevice* displayNuevo, CSuperficie* objetivoNuevo,
                                 int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                 const CVista& plantilla) {
    // Ends an earlier use first, which destroys the old vista; the template must therefore not be
    // this context's own vista.
    End();
    // Kept as asked, without clipping; Activar clips it to the display.
    viewport = TRectViewport{x0, y0, x1 - x0, y1 - y0};
    viewportPedido = viewport;
    vista = std::make_unique<CVista>();
    vista->Configurar(plantilla);
    objetivo = objetivoNuevo;
    display = displayNuevo;
    renderDevice = display != nullptr ? display->DarRenderDevice() : nullptr;
    numFrames = 0;
    CrearTablaOrientaciones();
    // Without a target there is nothing to size the rays and the read-back by.
    if (renderDevice == nullptr || objetivo == nullptr) {
        // The vista is dropped here because End does nothing while inicializado is false.
        vista->End();
        vista.reset();
        return 1;
    }
    inicializado = true;
    return 0;
}

int32_t CRenderContext::InitHijo(CRenderContext* padreNuevo, const CVista& plantilla) {
    const int32_t resultado = Init(padreNuevo->display, padreNuevo->objetivo, plantilla);
    // Set only after Init, whose call to End would otherwise take the new parent for the one of
    // the previous use and reactivate it. The parent must be initialised already, as its display
    // and target are used here.
    padre = padreNuevo;
    padre->Desactivar();
    return resultado;
}

void CRenderContext::End() {
    if (!inicializado) {
        return;
    }
    if (padre != nullptr) {
        // With both clears off, the parent keeps what it has drawn so far while its viewport and
        // matrices are loaded again.
        padre->Activar(false, 0, false, 0.0f);
        padre = nullptr;
    }
    // A failed switch back leaves the device drawing into the old target, which nothing can mend
    // here; the next activation tries again.
    (void)display->RestaurarRenderTarget();
    vista->End();
    vista.reset();
    // Makes a further End harmless, such as the destructor's after an explicit call.
    inicializado = false;
}

int32_t CRenderContext::Activar(bool limpiarColor, uint32_t color, bool limpiarProfundidad,
                                float profundidad) {
    // The target is switched first, since the viewport and the clear that follow apply to the
    // current target. On failure nothing else is touched.
    if (const int32_t fallo = PonerObjetivo()) {
        return fallo;
    }
    // Starts from the rectangle asked for, not the clipped one, so a viewport cut by a small
    // display regains its size when the display grows.
    PonerViewportRect(viewportPedido);
    const plat::Rect rect{viewport.x, viewport.y, viewport.x + viewport.ancho,
                          viewport.y + viewport.alto};
    // Clear and viewport failures leave the frame drawable in the old viewport.
    (void)renderDevice->Clear(limpiarColor, color, limpiarProfundidad, profundidad, rect);
    // The matrices are copied at this moment: a later change to the vista reaches the device and
    // the stored matrices only at the next Activar.
    matrizVista = vista->DarVista();
    matrizProyeccion = vista->DarProyeccion();
    matrizVista.Multiplicar(matrizProyeccion, &matrizVistaProyeccion);
    renderDevice->PonerMatrizProyeccion(matrizProyeccion);
    renderDevice->PonerMatrizVista(matrizVista);
    return 0;
}

int32_t CRenderContext::Desactivar() {
    // Each call counts, including the one InitHijo makes on the parent.
    numFrames++;
    (void)display->RestaurarRenderTarget();
    return 0;
}

int32_t CRenderContext::PonerObjetivo() {
    return display->PonerRenderTarget(objetivo);
}

int32_t CRenderContext::PonerViewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The request is stored before clipping for the next Activar. On a 640 x 480 display, (600,
    // 0)-(700, 100) is kept 100 wide here while viewport becomes 40 wide.
    viewportPedido = TRectViewport{x0, y0, x1 - x0, y1 - y0};
    viewport = viewportPedido;
    RecortarEje(viewport.x, viewport.ancho, DarAnchoPantalla());
    RecortarEje(viewport.y, viewport.alto, DarAltoPantalla());
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    // When nothing is left the device keeps its former viewport, but the viewport member already
    // holds the empty rectangle.
    if (viewport.ancho <= 0 || viewport.alto <= 0 || dispositivo == nullptr) {
        return 1;
    }
    plat::Viewport vp;
    // The casts cannot meet a negative start: clipping leaves one only together with size 0, which
    // has just been refused.
    vp.x = static_cast<uint32_t>(viewport.x);
    vp.y = static_cast<uint32_t>(viewport.y);
    vp.width = static_cast<uint32_t>(viewport.ancho);
    vp.height = static_cast<uint32_t>(viewport.alto);
    return dispositivo->SetViewport(vp) == plat::gfxerr::Ok ? 0 : 1;
}

int32_t CRenderContext::PonerViewportRect(const TRectViewport& rect) {
    return PonerViewport(rect.x, rect.y, rect.x + rect.ancho, rect.y + rect.alto);
}

TParametrosMotor* CRenderContext::DarParametrosTiempo() const {
    return renderDevice->DarParametrosTiempo();
}

// The display's size, which limits the viewport; DarAnchoObjetivo gives the target's, which may
// differ for a render texture.
int32_t CRenderContext::DarAnchoPantalla() const {
    return static_cast<int32_t>(display->DarAncho());
}

int32_t CRenderContext::DarAltoPantalla() const {
    return static_cast<int32_t>(display->DarAlto());
}

int32_t CRenderContext::DarAnchoObjetivo() const {
    return static_cast<int32_t>(objetivo->DarAncho());
}

int32_t CRenderContext::DarAltoObjetivo() const {
    return static_cast<int32_t>(objetivo->DarAlto());
}

// Fills the 32 corner orders, applying the mirrors before the turns. The order matters: entry 9
// mirrors 0, 1, 2, 3 into 1, 0, 3, 2 and then turns it into 0, 2, 1, 3, whereas turning first
// would give 3, 1, 2, 0.
void CRenderContext::CrearTablaOrientaciones() {
    for (int32_t e = 0; e < 32; e++) {
        int32_t* o = orientaciones[e];
        int32_t esquinas[4] = {0, 1, 2, 3};
        if (e & 8) {
            std::swap(esquinas[0], esquinas[1]);
            std::swap(esquinas[2], esquinas[3]);
        }
        if (e & 16) {
            std::swap(esquinas[0], esquinas[2]);
            std::swap(esquinas[1], esquinas[3]);
        }
        // The low bits add up instead of excluding each other: 7 makes 1 + 2 + 3 = 6 turns, which
        // equals 2.
        const int32_t giros = (e & 1) + (e & 2) + ((e & 4) ? 3 : 0);
        for (int32_t g = 0; g < giros; g++) {
            // Built aside because each new corner is read from the old order; one turn makes 0, 1,
            // 2, 3 into 1, 3, 0, 2.
            const int32_t girada[4] = {esquinas[1], esquinas[3], esquinas[0], esquinas[2]};
            std::copy(girada, girada + 4, esquinas);
        }
        std::copy(esquinas, esquinas + 4, o);
    }
}

void CRenderContext::PonerEstado(CSuperficie* textura, int32_t flags) {
    TEstadoRender estado;
    estado.textura0 = textura;
    // The default marker is replaced before the cast, so it never reaches the render device as a
    // flag word.
    estado.flags = flags == kFlagsPorDefecto ? kEstadoPantalla : static_cast<uint32_t>(flags);
    renderDevice->PonerEstado(estado);
}

void CRenderContext::DibujarDesdePool(plat::Primitive tipo, uint32_t formato,
                                      const void* vertices, uint32_t numVertices,
                                      const uint16_t* indices, uint32_t numIndices) {
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    if (dispositivo == nullptr || numVertices == 0 ||
        renderDevice->BloquearVertices(formato, numVertices, &datos, &buffer) != 0) {
        return;
    }
    // The format alone fixes how many bytes are read, so the caller's vertex struct must match it:
    // four vertices of format 0x44 take 4 * 20 = 80 bytes.
    std::memcpy(datos, vertices, size_t(numVertices) * TamanoVertice(formato));
    plat::GfxVertexBuffer* salida = nullptr;
    // The buffer has to be unlocked before the device may draw from it; this also yields the
    // device buffer that both draws use.
    if (renderDevice->DesbloquearVertices(buffer, &salida) != 0) {
        return;
    }
    // A draw the device refuses leaves nothing to undo: the frame just lacks it.
    if (indices != nullptr) {
        (void)dispositivo->DrawIndexedPrimitiveVB(tipo, *salida, 0, numVertices, indices,
                                                  numIndices, 0);
    } else {
        (void)dispositivo->DrawPrimitiveVB(tipo, *salida, 0, numVertices, 0);
    }
}

void CRenderContext::DibujarPrimitiva(plat::Primitive tipo, uint32_t formato,
                                      const void* vertices, uint32_t numVertices) {
    // The null indices select the draw without indices in DibujarDesdePool.
    DibujarPrimitivaIndexada(tipo, formato, vertices, numVertices, nullptr, 0);
}

void CRenderContext::DibujarPrimitivaIndexada(plat::Primitive tipo, uint32_t formato,
                                              const void* vertices, uint32_t numVertices,
                                              const uint16_t* indices, uint32_t numIndices) {
    // Screen vertices are already where they land: the device must not clip them again.
    const bool pretransformado = EsPretransformado(formato);
    if (pretransformado) {
        renderDevice->PonerClipping(false);
    }
    DibujarDesdePool(tipo, formato, vertices, numVertices, indices, numIndices);
    // Clipping is turned on whatever it was before, so a caller that had it off must turn it off
    // again.
    if (pretransformado) {
        renderDevice->PonerClipping(true);
    }
}

int32_t CRenderContext::CapturarImagen(uint32_t* ancho, uint32_t* alto, uint32_t** pixels) {
    *ancho = 0;
    *alto = 0;
    *pixels = nullptr;
    renderDevice->VaciarGrabacion();
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    std::shared_ptr<plat::GfxSurface> superficie;
    // Reads whatever target the device has current, not the objetivo member, so the call belongs
    // between Activar and Desactivar.
    if (display->IsInactivo() || dispositivo == nullptr ||
        dispositivo->GetRenderTarget(superficie) != plat::gfxerr::Ok || superficie == nullptr) {
        return 1;
    }
    // Waits, without yielding, until a pending flip of the surface is done, so that the lock sees
    // a finished picture.
    while (superficie->GetFlipStatus(plat::kStatusIsDone) == plat::gfxerr::WasStillDrawing) {
    }
    plat::SurfaceDesc bloqueo;
    if (superficie->Lock(nullptr, bloqueo, plat::kLockWait | plat::kLockReadOnly) !=
        plat::gfxerr::Ok) {
        return 1;
    }
    // The viewport lies within the display, which is normally the target's size; a smaller
    // target gives only what it holds.
    const uint32_t w = std::min(static_cast<uint32_t>(viewport.ancho), bloqueo.width);
    // An 800 x 600 viewport over a 256 x 256 target gives 256 x 256 pixels. The viewport's own x
    // and y play no part.
    const uint32_t h = std::min(static_cast<uint32_t>(viewport.alto), bloqueo.height);
    CFormatoPixel formato;
    formato.Init(bloqueo.format);
    // Ownership passes to the caller through pixels. The rows are packed, with w pixels of 4 bytes
    // each and no padding.
    auto* destino = static_cast<uint32_t*>(Reservar(size_t(w) * h * 4));
    const auto* origen = static_cast<const uint8_t*>(bloqueo.memory);
    for (uint32_t fila = 0; fila < h; fila++) {
        // Source rows are a pitch apart, which can be more than their pixels take, so the picture
        // cannot be copied in one block.
        const uint8_t* linea = origen + size_t(fila) * static_cast<uint32_t>(bloqueo.pitch);
        // Pixels of 32 bits are copied unchanged, top byte included; other depths are converted
        // row by row.
        if (formato.DarBitsPorPixel() == 32) {
            std::memcpy(destino + size_t(fila) * w, linea, size_t(w) * 4);
        } else {
            formato.ConvertirA32(destino + size_t(fila) * w, linea, w);
        }
    }
    (void)superficie->Unlock();
    *ancho = w;
    *alto = h;
    *pixels = destino;
    return 0;
}
