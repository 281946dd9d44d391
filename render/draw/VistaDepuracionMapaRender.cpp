/*
 * Draws simple 2D debug shapes into a render texture it owns. A target must exist before Empezar
 * can open the render context on it; shapes are then passed on until Terminar closes the context.
 * The flags conObjetivo, registrado and dibujando record which steps are in effect, so that each
 * can be undone once and in any state.
 */
#include "render/draw/VistaDepuracionMapaRender.h"

#include <new>

#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/draw/Vista.h"

namespace {

// The view is cleared to this before its shapes are drawn.
constexpr uint32_t kFondo = 0x00000000u;

TPuntoPantalla Pantalla(const TPuntoVistaDepuracion& punto) {
    return TPuntoPantalla{punto.x, punto.y};
}

}  // namespace

CVistaDepuracionMapaRender::~CVistaDepuracionMapaRender() {
    // The context closes before its target is released, and the device forgets this object before
    // it is gone. Quitar asks the display for its device, so the display must outlive this object.
    Terminar();
    Quitar();
    DestruirObjetivo();
}

int CVistaDepuracionMapaRender::Init(CDisplayDevice* nuevoDisplay) {
    display = nuevoDisplay;
    CRenderDevice* dispositivo = display ? display->DarRenderDevice() : nullptr;
    if (!dispositivo) {
        return 1;
    }
    return creador.Init(dispositivo, display->DarDirectDraw());
}

int CVistaDepuracionMapaRender::CrearObjetivo(int32_t ancho, int32_t alto) {
    // The old target goes first, even when the new size is then refused, so a failure leaves no
    // target.
    DestruirObjetivo();
    if (!display || ancho <= 0 || alto <= 0) {
        return 1;
    }
    const int resultado = creador.CrearTexturaRender(static_cast<uint32_t>(ancho),
                                                     static_cast<uint32_t>(alto), true, true,
                                                     display, &objetivo);
    conObjetivo = resultado == 0;
    return resultado;
}

void CVistaDepuracionMapaRender::DestruirObjetivo() {
    // The context draws on objetivo, so an open drawing is closed before the texture is released.
    Terminar();
    objetivo.Liberar();
    conObjetivo = false;
}

int CVistaDepuracionMapaRender::Registrar() {
    CRenderDevice* dispositivo = display ? display->DarRenderDevice() : nullptr;
    if (!dispositivo) {
        return 1;
    }
    // A repeated call returns 0 without registering the object a second time.
    const int resultado = registrado ? 0 : dispositivo->RegistrarRecurso(this);
    registrado = resultado == 0;
    return resultado;
}

void CVistaDepuracionMapaRender::Quitar() {
    CRenderDevice* dispositivo = display ? display->DarRenderDevice() : nullptr;
    if (registrado && dispositivo) {
        (void)dispositivo->QuitarRecurso(this);
    }
    registrado = false;
}

bool CVistaDepuracionMapaRender::Empezar() {
    Terminar();
    if (!conObjetivo || contexto.Init(display, &objetivo, CrearVistaPorDefecto(1.0f)) != 0) {
        return false;
    }
    if (contexto.Activar(true, kFondo, true, 1.0f) != 0) {
        // Undoes the Init above; Terminar would not do it, since dibujando is still false.
        contexto.End();
        return false;
    }
    dibujando = true;
    return true;
}

void CVistaDepuracionMapaRender::Linea(const TPuntoVistaDepuracion& a,
                                       const TPuntoVistaDepuracion& b, uint32_t color) {
    // Outside a successful Empezar and its Terminar, shapes are silently dropped, so callers need
    // not check before each one.
    if (dibujando) {
        contexto.DibujarLinea2D(Pantalla(a), Pantalla(b), color);
    }
}

void CVistaDepuracionMapaRender::Rectangulo(const TPuntoVistaDepuracion& a,
                                            const TPuntoVistaDepuracion& b, uint32_t color,
                                            bool relleno) {
    if (dibujando) {
        contexto.DibujarRectangulo(Pantalla(a), Pantalla(b), color, relleno);
    }
}

void CVistaDepuracionMapaRender::Circulo(const TPuntoVistaDepuracion& centro, float radio,
                                         uint32_t color) {
    if (dibujando) {
        contexto.DibujarCirculo2D(Pantalla(centro), radio, color);
    }
}

void CVistaDepuracionMapaRender::Terminar() {
    // Makes repeated calls harmless, which Empezar, DestruirObjetivo and the destructor rely on.
    if (!dibujando) {
        return;
    }
    contexto.Desactivar();
    contexto.End();
    dibujando = false;
}

IVistaDepuracionMapa* CrearVistaDepuracionMapaRender(CDisplayDevice* display) {
    // The caller owns the result. It is null when allocation fails or the display gives no device.
    auto* vista = new (std::nothrow) CVistaDepuracionMapaRender;
    if (vista && vista->Init(display) != 0) {
        delete vista;
        return nullptr;
    }
    return vista;
}
