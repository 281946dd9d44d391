#pragma once
// What the frame tests on the OpenGL device share: SDL's video started once for the suite on
// Mesa's software renderer, and the back buffer read back whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "base/GestorMemoria.h"
#include "render/draw/ImagenPrueba.h"
#include "render/draw/RenderContext.h"

namespace prueba {

// For a suite's SetUpTestSuite. SDL stays up: unloading the GL driver before the leak check
// would hide its allocations' module from the suppressions.
inline void IniciarVideoGl() {
    unsetenv("SDL_VIDEODRIVER");
    // llvmpipe's compiled code deadlocks the leak checker's slow unwinder; softpipe compiles
    // nothing.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

// The context's viewport of the back buffer, opaque (the back buffer has no alpha).
inline TImagen CapturarOpaca(CRenderContext& contexto) {
    TImagen captura;
    uint32_t* pixels = nullptr;
    EXPECT_EQ(contexto.CapturarImagen(&captura.ancho, &captura.alto, &pixels), 0);
    captura.pixels.assign(pixels, pixels + size_t(captura.ancho) * captura.alto);
    Liberar(pixels);
    for (uint32_t& pixel : captura.pixels) {
        pixel |= 0xFF000000;
    }
    return captura;
}

}  // namespace prueba
