// The render context's world-space debug drawing: lines, circles and filled polygons in world
// coordinates, for the simulation's debug views.
#include <cmath>

#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

using plat::Primitive;

constexpr float kDosPi = 6.28318530718f;
constexpr int kSegmentosCirculo = 60;

TVerticeColor VerticeMundo(const TVector3& p, uint32_t color) {
    TVerticeColor v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.color = color;
    return v;
}

}  // namespace

// The world matrix is removed first because a and b are already world coordinates, and
// DibujarSegmentoLocal draws under whatever matrix is in force.
void CRenderContext::DibujarLinea3D(const TVector3& a, const TVector3& b, uint32_t color) {
    PonerEstado(nullptr, 0);
    renderDevice->QuitarMatrizMundo();
    DibujarSegmentoLocal(a, b, color);
}

// Sets neither state nor matrix, so the caller must do both first; DibujarCirculo3D does so once
// for its whole ring.
void CRenderContext::DibujarSegmentoLocal(const TVector3& a, const TVector3& b, uint32_t color) {
    const TVerticeColor linea[2] = {VerticeMundo(a, color), VerticeMundo(b, color)};
    DibujarPrimitiva(Primitive::LineList, kFormatoXyzColor, linea, 2);
}

// The ring is built in the local XZ plane around the origin; the matrix made from orientacion and
// centro turns and moves it into place, and is still set on return.
void CRenderContext::DibujarCirculo3D(const TVector3& centro, float radio,
                                      const TCuaternion& orientacion, uint32_t color) {
    PonerEstado(nullptr, kEstadoTextura | kEstadoOpaco);
    TMatriz4 mundo;
    mundo.DesdeCuaternion(orientacion, centro);
    renderDevice->PonerMatrizMundo(mundo);
    auto punto = [radio](float a) {
        return CrearVector3(radio * std::cos(a), 0.0f, radio * std::sin(a));
    };
    const float paso = kDosPi / kSegmentosCirculo;
    TVector3 anterior = punto(0.0f);
    // The strict bound stops short of the full turn, and the segment after the loop closes the
    // ring at kDosPi. A step is 6 degrees.
    for (int i = 1; paso * static_cast<float>(i) < kDosPi; i++) {
        const TVector3 siguiente = punto(paso * static_cast<float>(i));
        DibujarSegmentoLocal(anterior, siguiente, color);
        anterior = siguiente;
    }
    DibujarSegmentoLocal(anterior, punto(kDosPi), color);
}

void CRenderContext::DibujarPoligono3D(int numPuntos, const TVector3* puntos, uint32_t color) {
    PonerEstado(nullptr, kEstadoTextura | kEstadoAlfa);
    renderDevice->QuitarMatrizMundo();
    // Triangles fan out from puntos[0], which suits convex outlines: 5 points give 3 triangles,
    // fewer than 3 draw nothing.
    for (int i = 1; i + 1 < numPuntos; i++) {
        const TVerticeColor triangulo[3] = {VerticeMundo(puntos[0], color),
                                            VerticeMundo(puntos[i], color),
                                            VerticeMundo(puntos[i + 1], color)};
        DibujarPrimitiva(Primitive::TriangleList, kFormatoXyzColor, triangulo, 3);
    }
}
