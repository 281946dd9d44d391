#pragma once
// The recording render context with a screen: map point (x, z) projects to pixel (10x, 10z), as
// its camera sees it, and the texts printed are kept with their pixel. It counts the polygons
// wound to face down: the renderer culls those, so a view above the ground never shows them.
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
    void DibujarPoligono3D(int n, const TVector3* puntos, uint32_t color) override {
        CContextoGrabador::DibujarPoligono3D(n, puntos, color);
        if (n < 3) return;
        const TVector3 u = CrearVector3(puntos[1].x - puntos[0].x, 0.0f, puntos[1].z - puntos[0].z);
        const TVector3 v = CrearVector3(puntos[2].x - puntos[0].x, 0.0f, puntos[2].z - puntos[0].z);
        // The y of u x v: positive when the polygon faces up.
        if (u.z * v.x - u.x * v.z <= 0.0f) ++carasAbajo;
    }
    void ImprimirTexto(int32_t x, int32_t y, uint32_t, const char* texto) override {
        textos.push_back({x, y, texto});
    }

    std::vector<TTexto> textos;
    int carasAbajo = 0;
};
