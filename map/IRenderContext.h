#pragma once
// What the simulation's debug views and troop overlays ask of the render context: world-space
// lines, circles and polygons in one ARGB colour, the camera ray through a screen point, the
// projection of a world point onto the screen, and the screen rectangles, raised frames, textured
// quads and debug text of the overlays; the debug views also read the keys held and the map point
// under the cursor through it. The renderer's CRenderContext implements it; a headless run passes
// none, and nothing is drawn. The screen operations draw nothing and project nothing
// unless implemented, so that a fake implements only what it watches.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"

// A rectangle of texture coordinates: the corners (u0, v0) top-left to (u1, v1) bottom-right.
struct TRectTextura {
    float u0 = 0.0f, v0 = 0.0f;
    float u1 = 1.0f, v1 = 1.0f;
};

// A point on the render target, in pixels.
struct TPuntoPantalla {
    float x = 0.0f;
    float y = 0.0f;
};

struct TRectViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
};

// Given to an operation that takes a flag word: the screen-space default, kEstadoPantalla.
constexpr int32_t kFlagsPorDefecto = -1;

// Clip flags of a projected point.
constexpr uint32_t kClipCerca = 0x1, kClipLejos = 0x2, kClipIzquierda = 0x4, kClipDerecha = 0x8,
                   kClipArriba = 0x10, kClipAbajo = 0x20;

class CSuperficie;

class IRenderContext {
public:
    virtual ~IRenderContext() = default;

    virtual void DibujarLinea3D(const TVector3& desde, const TVector3& hasta, uint32_t color) = 0;
    // A circle in the plane y = 0 of the orientation, around the centre: the identity lays it on
    // the ground.
    virtual void DibujarCirculo3D(const TVector3& centro, float radio,
                                  const TCuaternion& orientacion, uint32_t color) = 0;
    // A filled polygon, as a fan of triangles.
    virtual void DibujarPoligono3D(int numPuntos, const TVector3* puntos, uint32_t color) = 0;
    // The camera's ray through the screen point (pixels); false when there is no camera.
    virtual bool DarRayoPantalla(float x, float y, TVector3* origen,
                                 TVector3* direccion) const = 0;
    // Whether the point lies in the view volume; a context that knows no view sees it all.
    virtual bool EstaEnVista(const TVector3& /*punto*/) const { return true; }

    // True and the viewport pixel when the point lies in the view volume.
    virtual bool ProyectarPunto(const TVector3& /*punto*/, TPuntoPantalla* /*pantalla*/) const {
        return false;
    }
    // The clip flags of the point; the screen point is always written.
    virtual uint32_t ProyectarPuntoClip(const TVector3& /*punto*/,
                                        TPuntoPantalla* pantalla) const {
        *pantalla = TPuntoPantalla{};
        return kClipCerca;
    }
    virtual void DarViewport(TRectViewport* viewport) const { *viewport = TRectViewport{}; }
    // 1 when nothing is left of the viewport.
    virtual int32_t PonerViewport(int32_t /*x0*/, int32_t /*y0*/, int32_t /*x1*/,
                                  int32_t /*y1*/) {
        return 1;
    }
    virtual void DibujarRectangulo(const TPuntoPantalla& /*p1*/, const TPuntoPantalla& /*p2*/,
                                   uint32_t /*color*/, bool /*relleno*/) {}
    virtual void DibujarMarcoRelieve(float /*x0*/, float /*y0*/, float /*x1*/, float /*y1*/,
                                     uint32_t /*color*/) {}
    // A screen quad between the corners with that part of the texture (null: plain colour),
    // clipped to the viewport with its texture coordinates, in the blend state of the flags.
    virtual void DibujarQuadTexturado2D(const TPuntoPantalla& /*p1*/,
                                        const TPuntoPantalla& /*p2*/,
                                        const TRectTextura& /*coordenadas*/, uint32_t /*color*/,
                                        CSuperficie* /*textura*/, int32_t /*flags*/) {}
    virtual void ImprimirTexto(int32_t /*x*/, int32_t /*y*/, uint32_t /*color*/,
                               const char* /*texto*/) {}

    // The debug views' input for this frame. A key by its virtual key code (a letter is its
    // capital's code); none is held unless implemented.
    virtual bool TeclaPulsada(uint32_t /*tecla*/) const { return false; }
    // The map point under the cursor; false when the cursor is over no ground.
    virtual bool DarPuntoCursor(TVector2D* /*punto*/) const { return false; }
};
