#pragma once
// The weapons of one unit type, in file order. The group owns its weapons.
#include "base/VectorDinamico.h"
#include "defs/LecturaDefiniciones.h"

struct TDefArma;

class CGrupoArmas {
public:
    CVectorDinamico<TDefArma*> armas;
    char tipoUnidad[kLongitudTextoDefinicion] = {};
};
