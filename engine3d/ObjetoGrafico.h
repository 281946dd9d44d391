#pragma once
// A graphic object of the visual world as the logic map's objects use it until the 3D engine's
// own work lands: a model instance that can be shown, placed and posed. The base object draws
// nothing; a renderer (or a test) gives the real one.
#include "base/Cuaternion.h"
#include "base/Vector3.h"

class CObjetoGrafico {
public:
    virtual ~CObjetoGrafico() = default;

    virtual void PonerVisible(bool visible) { this->visible = visible; }
    // Orientation and position of the model in the world.
    virtual void PonerTransformacion(const TCuaternion& orientacion, const TVector3& posicion) {
        this->orientacion = orientacion;
        this->posicion = posicion;
    }
    // Starts an animation by index at a frame.
    virtual void PonerAnimacion(int indice, int frameInicio, bool /*bucle*/, float /*velocidad*/) {
        animacion = indice;
        frame = frameInicio;
    }
    // The index of an animation by name; -1 when the model has none of that name.
    virtual int DarIndiceAnimacion(const char*) const { return -1; }
    virtual int DarNumFrames(int) const { return 0; }

    bool EsVisible() const { return visible; }
    const TCuaternion& DarOrientacion() const { return orientacion; }
    const TVector3& DarPosicion() const { return posicion; }
    int DarAnimacion() const { return animacion; }
    int DarFrame() const { return frame; }

private:
    bool visible = false;
    TCuaternion orientacion;
    TVector3 posicion;
    int animacion = -1;
    int frame = 0;
};
