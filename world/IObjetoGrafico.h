#pragma once
// What the simulation asks of a graphic object of the visual world: a model instance that can be
// shown, placed and posed. The 3D engine's CObjetoGrafico implements it.
#include "base/Cuaternion.h"
#include "base/Vector3.h"

class IObjetoGrafico {
public:
    virtual ~IObjetoGrafico() = default;

    virtual void PonerVisible(bool visible) = 0;
    // Orientation and position of the model in the world.
    virtual void PonerTransformacion(const TCuaternion& orientacion, const TVector3& posicion) = 0;
    // Starts an animation by index at a frame.
    virtual void PonerAnimacion(int indice, int frameInicio, bool bucle, float velocidad) = 0;
    // The index of an animation by name; -1 when the model has none of that name.
    virtual int DarIndiceAnimacion(const char* nombre) const = 0;
    virtual int DarNumFrames(int indice) const = 0;
};
