#pragma once
// The recording render context with a screen: map point (x, z) projects to pixel (10x, 10z), as
// its camera sees it, and the texts printed are kept with their pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/map/ContextoGrabador.h"

class CContextoConTextos : public CContextoGrabador {
public:
    struct TTexto {
        int32_t x;
        int32_t y;
        std::string texto;
    };
    bool ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const override {
        pantalla->x = punto.x * 10.0f;
        pantalla->y = punto.z * 10.0f;
        return true;
    }
    void ImprimirTexto(int32_t x, int32_t y, uint32_t, const char* texto) override {
        textos.push_back({x, y, texto});
    }

    std::vector<TTexto> textos;
};
