#pragma once
// A render context that records what the debug views draw, each drawing as one trace: a circle
// has 1 point (a = centre, b.x = radius), a line 2 (a to b), a polygon its count (a = first
// point, b = last). Its camera looks straight down on the map: screen pixel (x, y) sees map
// point (x / 10, y / 10).
#include <cstdint>
#include <vector>

#include "base/Vector3.h"
#include "map/IRenderContext.h"

class CContextoGrabador : public IRenderContext {
public:
    struct TTrazo {
        int puntos;
        TVector3 a;
        TVector3 b;
        uint32_t color;
    };
    bool DarRayoPantalla(float x, float y, TVector3* origen, TVector3* direccion) const override {
        *origen = CrearVector3(x / 10.0f, 50.0f, y / 10.0f);
        *direccion = CrearVector3(0.0f, -1.0f, 0.0f);
        return conCamara;
    }
    void DibujarLinea3D(const TVector3& a, const TVector3& b, uint32_t color) override {
        trazos.push_back({2, a, b, color});
    }
    void DibujarCirculo3D(const TVector3& centro, float radio, const TCuaternion&,
                          uint32_t color) override {
        trazos.push_back({1, centro, CrearVector3(radio, 0.0f, 0.0f), color});
    }
    void DibujarPoligono3D(int n, const TVector3* puntos, uint32_t color) override {
        trazos.push_back({n, puntos[0], puntos[n - 1], color});
    }
    int Contar(int puntos, uint32_t color) const {
        int n = 0;
        for (const TTrazo& trazo : trazos) {
            n += trazo.puntos == puntos && trazo.color == color;
        }
        return n;
    }
    // The traces of that many points, in drawing order.
    std::vector<TTrazo> DeTipo(int puntos) const {
        std::vector<TTrazo> elegidos;
        for (const TTrazo& trazo : trazos) {
            if (trazo.puntos == puntos) {
                elegidos.push_back(trazo);
            }
        }
        return elegidos;
    }

    bool conCamara = true;
    std::vector<TTrazo> trazos;
};
