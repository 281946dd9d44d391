#pragma once
// The soldier as the logic map sees it until the troops' own work lands: the cell it stands in.
#include <cstdint>

#include "world/Ente.h"

class CUnidad : public CEnte {
public:
    int Init(CMundo* mundo) {
        int resultado = CEnte::Init(mundo);
        PonerTipo(TIPO_UNIDAD);
        return resultado;
    }
    int DarCodigoClase() const override { return 13; }

    int32_t DarCasillaX() const { return casillaX; }
    int32_t DarCasillaY() const { return casillaY; }
    void PonerCasillaActual(int32_t x, int32_t y) {
        casillaX = x;
        casillaY = y;
    }

private:
    int32_t casillaX = 0;
    int32_t casillaY = 0;
};
