#pragma once
// What the world asks of the game camera: to look at a map point, where it stands and looks for
// the weather, and whether shadows are drawn. The interface's camera implements it.
#include "base/Vector2D.h"
#include "base/Vector3.h"

class ICamara {
public:
    virtual ~ICamara() = default;

    virtual void MirarPunto(const TVector2D& punto) = 0;
    virtual TVector3 DarPosicion() const = 0;
    virtual TVector3 DarDireccion() const = 0;
    virtual bool DibujaSombras() const = 0;
};
