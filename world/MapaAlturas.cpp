#include "world/MapaAlturas.h"

#include <cmath>

#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace {

// Far beyond any grid, yet small enough that rounding to an int is defined.
constexpr float kCoordenadaMaxima = 1.0e9f;

bool Redondear(float valor, int* resultado) {
    if (!(std::fabs(valor) < kCoordenadaMaxima)) {
        return false;  // NaN or far off the grid
    }
    *resultado = static_cast<int>(std::lround(valor));
    return true;
}

}  // namespace

CMapaAlturas CMapaAlturas::DelMundo(const CMundo* mundo) {
    return CMapaAlturas(mundo ? &mundo->DarAlturasTerreno() : nullptr);
}

float CMapaAlturas::DarAltura(int columna, int fila) const {
    return alturas ? alturas->DarAlturaCasilla(columna, fila) : 0.0f;
}

float CMapaAlturas::DarAlturaMasCercana(const TVector2D& punto) const {
    int columna = 0;
    int fila = 0;
    if (!Redondear(punto.x, &columna) || !Redondear(punto.z, &fila)) {
        return 0.0f;
    }
    return DarAltura(columna, fila);
}
