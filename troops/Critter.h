#pragma once
// A critter until the critters' own work lands: an animal or villager, a soldier of its own type
// that belongs to no troop.
#include "troops/Unidad.h"

class CCritter : public CUnidad {
public:
    int Init(CMundo* mundo) override {
        int resultado = CUnidad::Init(mundo);
        PonerTipo(TIPO_CRITTER);
        return resultado;
    }
    int DarCodigoClase() const override { return kCodigoClaseCritter; }
};
