#pragma once
// What the simulation's debug views ask of the render context: world-space lines, circles and
// polygons in one ARGB colour, and the camera ray through a screen point. The renderer's
// CRenderContext implements it; a headless run passes none, and nothing is drawn.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"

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
};
