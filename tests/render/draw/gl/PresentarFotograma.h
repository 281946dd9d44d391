#pragma once
// One frame of a screen test: drawn over a cleared back buffer of the test's display, read back
// and presented, as FotogramaEnPantallaX wants its frames.
#include <cstdint>

#include "render/device/DisplayDevice.h"
#include "render/draw/PantallaPrueba.h"
#include "render/draw/gl/PruebaGl.h"

namespace prueba {

// The back buffer's read-back of what dibujar drew over the background colour, once presented;
// empty when the device fails.
template <typename FDibujar>
TImagen PresentarFotograma(CPantallaPrueba& pantalla, uint32_t fondo, FDibujar dibujar) {
    CRenderContext& contexto = pantalla.contexto;
    if (pantalla.display.BeginScene() != 0 || contexto.Activar(true, fondo, true, 1.0f) != 0) {
        return {};
    }
    dibujar(&contexto);
    TImagen dibujada = CapturarOpaca(contexto);
    (void)contexto.Desactivar();
    if (pantalla.display.EndScene() != 0 || pantalla.display.Presentar(kPresentarEsperar) != 0) {
        return {};
    }
    return dibujada;
}

}  // namespace prueba
