/*
 * Draws each step of the loading screen straight onto the display and presents it at once. Dibujar
 * asks Preparar for a usable display, loads the pictures by name, draws them between BeginScene
 * and EndScene and then presents. The picture collection and the context stay bound from one step
 * to the next, and Preparar binds them again when the display or its back buffer has changed. The
 * display field is set only after both bindings succeed, so null means that nothing is bound.
 */
#include "app/DibujoPantallaCarga.h"

#include "app/Aplicacion.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"

CDibujoPantallaCarga::~CDibujoPantallaCarga() {
    Liberar();
}

CDisplayDevice* CDibujoPantallaCarga::Actual() const {
    return propio != nullptr ? propio : DarDisplayDevice();
}

int32_t CDibujoPantallaCarga::DarAnchoPantalla() {
    const CDisplayDevice* actual = Actual();
    return actual != nullptr && actual->IsInit() ? int32_t(actual->DarAncho()) : 0;
}

CDisplayDevice* CDibujoPantallaCarga::Preparar() {
    CDisplayDevice* actual = Actual();
    // The zero width is refused here because the aspect ratio below divides by it; 600 high by 800
    // wide gives 0.75.
    if (actual == nullptr || !actual->IsInit() || actual->IsInactivo() ||
        actual->DarRenderDevice() == nullptr || actual->DarRenderDevice()->IsPerdido() ||
        actual->DarBackBuffer() == nullptr || actual->DarAncho() == 0) {
        return nullptr;
    }
    // A mode change may have replaced the back buffer the context was bound to.
    if (actual == display && contexto.DarObjetivo() == actual->DarBackBuffer()) {
        return display;
    }
    Liberar();
    lector.Init();
    const float aspecto = float(actual->DarAlto()) / float(actual->DarAncho());
    // A failure of either Init undoes both, so the next step starts again from nothing.
    if (coleccion.Init(&lector, actual->DarRenderDevice(), actual->DarDirectDraw()) != 0 ||
        contexto.Init(actual, actual->DarBackBuffer(), CrearVistaPorDefecto(aspecto)) != 0) {
        Liberar();
        return nullptr;
    }
    display = actual;
    return display;
}

void CDibujoPantallaCarga::Cargar(const char* nombre) {
    CImagen* imagen = nullptr;
    // A picture that cannot be loaded is not drawn; the next step tries again.
    if (nombre != nullptr && nombre[0] != '\0' && coleccion.Buscar(nombre) == nullptr) {
        // The returned picture is not kept, since drawing finds it again by its name.
        static_cast<void>(coleccion.Cargar(nombre, false, false, false, &imagen));
    }
}

void CDibujoPantallaCarga::Dibujar(const TDibujoCarga& dibujo) {
    CDisplayDevice* actual = Preparar();
    if (actual == nullptr) {
        return;
    }
    Cargar(dibujo.imagen);
    Cargar(dibujo.barra);
    if (actual->BeginScene() != 0) {
        return;
    }
    static_cast<void>(
        contexto.PonerViewport(0, 0, int32_t(actual->DarAncho()), int32_t(actual->DarAlto())));
    // Nothing is cleared: the bar goes over the picture already on the screen.
    static_cast<void>(contexto.Activar(false, 0, false, 1.0f));
    if (dibujo.imagen != nullptr) {
        coleccion.Dibujar(dibujo.imagen, float(dibujo.xImagen), float(dibujo.yImagen), &contexto);
    }
    if (dibujo.barra != nullptr && dibujo.columnas > 0) {
        // The bar grows by moving the right edge of its clip rectangle: with x 100 and 50 columns
        // it runs from 100 to 150.
        const float x = float(dibujo.x);
        const float y = float(dibujo.y);
        coleccion.DibujarRecortada(dibujo.barra, x, y, x, y, x + float(dibujo.columnas),
                                   y + float(dibujo.alto), &contexto);
    }
    contexto.Desactivar();
    static_cast<void>(actual->EndScene());
    static_cast<void>(actual->Presentar(kPresentarEsperar));
}

void CDibujoPantallaCarga::Liberar() {
    coleccion.End();
    contexto.End();
    display = nullptr;
}
