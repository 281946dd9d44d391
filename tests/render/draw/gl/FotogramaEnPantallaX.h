#pragma once
// A frame test's picture as the player sees it: the frame drawn on the OpenGL device is presented
// into the test's window until the X display over that window shows it, and the display's capture
// is the picture. Include it last: Xlib's short macros would rename GoogleTest's and the game's
// own names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "render/draw/gl/ImagenReferencia.h"
#include "tests/platform/PantallaX.h"

namespace prueba {

// Two pictures of one size whose channels differ by no more than the references allow.
inline bool ImagenesIguales(const TImagen& a, const TImagen& b) {
    if (a.ancho != b.ancho || a.alto != b.alto) return false;
    for (size_t i = 0; i < a.pixels.size(); i++) {
        if (!CanalesCerca(a.pixels[i], b.pixels[i])) return false;
    }
    return true;
}

// Frames are drawn and presented (presentar returns the back buffer's read-back, empty when the
// device fails) until the screen over the window of that title shows the last one, at most for
// the time given; vista gets the screen's picture.
template <typename FPresentar>
testing::AssertionResult FotogramaEnPantallaX(FPresentar presentar, TImagen* vista,
                                              std::chrono::milliseconds plazo,
                                              const char* titulo = "contexto") {
    const PantallaX pantallaX;
    if (!pantallaX.Abierta()) return testing::AssertionFailure() << "no X display";
    const auto fin = std::chrono::steady_clock::now() + plazo;
    do {
        const TImagen dibujada = presentar();
        if (dibujada.pixels.empty()) return testing::AssertionFailure() << "the frame failed";
        TCapturaX captura;
        const Window ventana = pantallaX.BuscarVentana(titulo);
        if (ventana != 0 && pantallaX.Capturar(ventana, captura) &&
            uint32_t(captura.ancho) == dibujada.ancho && uint32_t(captura.alto) == dibujada.alto) {
            vista->ancho = dibujada.ancho;
            vista->alto = dibujada.alto;
            vista->pixels.resize(captura.pixeles.size());
            for (size_t i = 0; i < captura.pixeles.size(); i++) {
                vista->pixels[i] = 0xFF000000u | captura.pixeles[i];
            }
            if (ImagenesIguales(dibujada, *vista)) return testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < fin);
    return testing::AssertionFailure() << "the screen never showed the frame";
}

}  // namespace prueba
