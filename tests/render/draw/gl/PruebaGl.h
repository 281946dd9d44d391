#pragma once
// What the frame tests on the OpenGL device share: SDL's video started once for the suite on
// Mesa's software renderer, a window for the display, the back buffer read back whole or a pixel
// at a time, and a small back buffer with a texture creator over the sample data tree.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/device/Textura.h"
#include "render/draw/ImagenPrueba.h"
#include "render/draw/PantallaPrueba.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"
#include "tests/CarpetasPrueba.h"

namespace prueba {

// For a suite's SetUpTestSuite. SDL stays up: unloading the GL driver before the leak check
// would hide its allocations' module from the suppressions.
inline void IniciarVideoGl() {
    unsetenv("SDL_VIDEODRIVER");
    // The reference pictures are softpipe's: llvmpipe rasterizes edges apart from it.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

// A hidden window for a display on OpenGL, the default backend.
inline void CrearVentanaGl(plat::Window& ventana, int ancho, int alto) {
    plat::SetGfxBackend(nullptr);
    ASSERT_EQ(ventana.Create("prueba", ancho, alto), 0) << SDL_GetError();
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

// The display's back buffer pixel as 0xRRGGBB, read through a lock of the surface; 0xDEADBEEF
// when the lock fails.
inline uint32_t PixelBackBuffer(CDisplayDevice& display, uint32_t x, uint32_t y) {
    plat::GfxSurface& superficie = *display.DarBackBuffer()->DarSuperficie();
    plat::SurfaceDesc desc;
    if (superficie.Lock(nullptr, desc, plat::kLockWait | plat::kLockReadOnly) != plat::gfxerr::Ok) {
        return 0xDEADBEEF;
    }
    uint32_t pixel = 0;
    std::memcpy(&pixel,
                static_cast<const uint8_t*>(desc.memory) + y * uint32_t(desc.pitch) + x * 4,
                sizeof pixel);
    (void)superficie.Unlock();
    return pixel & 0xFFFFFF;
}

// A 128 x 96 back buffer on OpenGL in a hidden window, a context over it and a texture creator,
// with the sample data tree as the data root for the test's length.
class CPruebaFotogramaGl : public testing::Test {
protected:
    static constexpr int kAncho = 128;
    static constexpr int kAlto = 96;

    static void SetUpTestSuite() { IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        ASSERT_EQ(creador.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    }
    void TearDown() override {
        creador.End();
        PonerRaizDatos(raizAnterior.c_str());
    }

    CRenderContext& Contexto() { return pantalla.contexto; }
    // A 32-bit texture with alpha holding the pixels.
    void CrearTextura(CTextura* textura, uint32_t ancho, uint32_t alto,
                      const std::vector<uint32_t>& pixels) {
        ASSERT_EQ(creador.CrearTextura(ancho, alto, true, true, false, textura, 0, 1), 0);
        ASSERT_EQ(creador.CargarPixeles(ancho, alto, 32, pixels.data(), textura), 0);
    }

    std::string raizAnterior;
    CPantallaPrueba pantalla;
    CCreadorTexturas creador;
};

}  // namespace prueba
