#include "render/RenderDeviceEnum.h"

#include <SDL.h>

namespace {

// The size of the main window: the device starts windowed at it.
constexpr TModoPantalla kModoInicial{1024, 768, 32};

}  // namespace

int32_t CRenderDeviceEnum::Init() {
    iniciado_ = true;
    return 0;
}

int32_t CRenderDeviceEnum::ElegirDispositivo(TDispositivoElegido& eleccion) const {
    if (!iniciado_) {
        return 1;
    }
    eleccion = TDispositivoElegido{0, 0, kModoInicial};
    return 0;
}

bool CRenderDeviceEnum::HayModo(int32_t ancho, int32_t alto, int32_t bpp) const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    const int modos = SDL_GetNumDisplayModes(0);
    if (modos <= 0) {
        return true;
    }
    for (int i = 0; i < modos; ++i) {
        SDL_DisplayMode modo;
        if (SDL_GetDisplayMode(0, i, &modo) != 0 || modo.w != ancho || modo.h != alto) {
            continue;
        }
        // The GL drawable takes 16 and 32 bits alike over a 24- or 32-bit display.
        const int bits = int(SDL_BITSPERPIXEL(modo.format));
        if (bits == bpp || bpp == 16 || bpp == 32) {
            return true;
        }
    }
    return false;
}
