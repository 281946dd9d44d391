#pragma once
// Where a thing is and how it is turned: orientation, then position.
#include "base/Cuaternion.h"
#include "base/Vector3.h"

struct TTransformacion {
    TCuaternion orientacion;
    TVector3 posicion;
};
