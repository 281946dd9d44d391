#pragma once
// The render context as the simulation's debug views use it until the render device's own work
// lands: world-space lines, circles and polygons in one ARGB colour, and the camera ray through a
// screen point. Without a device it draws nothing and has no rays; a renderer (or a test) gives
// the real one.
#include <cstdint>

#include "base/Vector3.h"

class CRenderContext {
public:
    virtual ~CRenderContext() = default;

    virtual void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) {}
    // A circle on the ground plane around the centre.
    virtual void DibujarCirculo3D(const TVector3&, float, uint32_t) {}
    // A filled polygon, as a fan of triangles.
    virtual void DibujarPoligono3D(int, const TVector3*, uint32_t) {}
    // The camera's ray through the screen point (pixels); false without a camera.
    virtual bool DarRayoPantalla(float, float, TVector3*, TVector3*) const { return false; }
};
