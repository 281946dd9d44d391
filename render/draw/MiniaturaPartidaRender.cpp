/*
 * Draws the world into a temporary render texture and copies the picture into the caller's buffer.
 * Dibujar checks its inputs and makes the texture, DibujarEn draws one frame on it through a
 * render context of its own, and Leer fetches the picture while that texture is still the device's
 * target. The caller's pixels are written only once a picture of the asked size has been read.
 */
#include "render/draw/MiniaturaPartidaRender.h"

#include <cstring>

#include "base/GestorMemoria.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/TexturaRender.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "render/textures/CreadorTexturas.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kFondo = 0xFF000000u;

}  // namespace

bool CMiniaturaPartidaRender::Dibujar(CMundo* mundo, int32_t ancho, int32_t alto,
                                      uint32_t* pixeles) {
    CRenderDevice* dispositivo = display != nullptr ? display->DarRenderDevice() : nullptr;
    if (mundo == nullptr || vista == nullptr || pixeles == nullptr || ancho <= 0 || alto <= 0 ||
        dispositivo == nullptr || display->IsInactivo()) {
        return false;
    }
    CCreadorTexturas creador;
    CTexturaRender objetivo;
    if (creador.Init(dispositivo, display->DarDirectDraw()) != 0 ||
        creador.CrearTexturaRender(uint32_t(ancho), uint32_t(alto), true, true, display,
                                   &objetivo) != 0) {
        return false;
    }
    const bool hecho = DibujarEn(&objetivo, mundo, ancho, alto, pixeles);
    objetivo.Liberar();
    return hecho;
}

bool CMiniaturaPartidaRender::DibujarEn(CTexturaRender* objetivo, CMundo* mundo, int32_t ancho,
                                        int32_t alto, uint32_t* pixeles) {
    CRenderContext contexto;
    if (contexto.Init(display, objetivo, *vista) != 0) {
        return false;
    }
    // This changes the context's own vista, not the game's. It has to come before Activar, which
    // loads the vista's matrices into the device.
    contexto.DarVista()->PonerVentana(-1.0f, 1.0f, 1.0f, -1.0f);
    // A scene already open (a save asked for from inside a frame) is drawn in as it is.
    const bool escena = display->BeginScene() == 0;
    bool hecho = false;
    if (contexto.Activar(true, kFondo, true, 1.0f) == 0) {
        mundo->Render(&contexto);
        hecho = Leer(&contexto, ancho, alto, pixeles);
        contexto.Desactivar();
    }
    // Only a scene opened by this call is closed; one that was already open belongs to the frame
    // around it.
    if (escena) {
        static_cast<void>(display->EndScene());
    }
    contexto.End();
    return hecho;
}

// A picture of another size than asked is no preview.
bool CMiniaturaPartidaRender::Leer(CRenderContext* contexto, int32_t ancho, int32_t alto,
                                   uint32_t* pixeles) {
    uint32_t leidoAncho = 0;
    uint32_t leidoAlto = 0;
    uint32_t* leidos = nullptr;
    const bool hecho = contexto->CapturarImagen(&leidoAncho, &leidoAlto, &leidos) == 0 &&
                       leidoAncho == uint32_t(ancho) && leidoAlto == uint32_t(alto);
    // The viewport is clipped to the display, so a preview 800 wide on a display 640 wide comes
    // back 640 wide and is refused before the copy.
    if (hecho) {
        std::memcpy(pixeles, leidos, size_t(ancho) * size_t(alto) * 4);
    }
    Liberar(leidos);
    return hecho;
}
