#pragma once
// A graphic object of the visual scenery until the 3D engine's own work lands: a model instance
// with no model yet, so it draws nothing and has no animations.
#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "world/IObjetoGrafico.h"

class CObjetoGrafico : public IObjetoGrafico {
public:
    void PonerVisible(bool) override {}
    void PonerTransformacion(const TCuaternion&, const TVector3&) override {}
    void PonerAnimacion(int, int, bool, float) override {}
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }
};
