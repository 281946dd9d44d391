#pragma once
// The render context until the render device's own work lands. For the simulation's debug views
// it draws nothing and has no camera, so no ray comes from it.
#include <cstdint>

#include "base/Vector3.h"
#include "map/IRenderContext.h"

class CRenderContext : public IRenderContext {
public:
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) override {}
    void DibujarCirculo3D(const TVector3&, float, uint32_t) override {}
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
};
