#pragma once
// The screen rectangle a recorded draw of screen vertices covers, to compare where a picture
// landed without caring for the vertex order.
#include <algorithm>
#include <cstdint>
#include <ostream>

#include "render/draw/PantallaPrueba.h"

namespace prueba {

struct TRecuadro {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool operator==(const TRecuadro&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TRecuadro& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

inline TRecuadro Recuadro(const TDibujo& dibujo) {
    const auto primero = dibujo.Vertice<TVerticePantalla>(0);
    TRecuadro r{primero.x, primero.y, primero.x, primero.y};
    for (uint32_t i = 1; i < dibujo.NumVertices(); i++) {
        const auto v = dibujo.Vertice<TVerticePantalla>(i);
        r = {std::min(r.x0, v.x), std::min(r.y0, v.y), std::max(r.x1, v.x), std::max(r.y1, v.y)};
    }
    return r;
}

}  // namespace prueba
