#include "map/ZonaPradera.h"

#include <cstring>

namespace {

constexpr int kMaxCivilizacionesPradera = 8;

}  // namespace

int CZonaPradera::Init(CMundo* nuevoMundo, int filas, int columnas, int origenX, int origenZ,
                       const TDefUnidad* nuevaDefinicion) {
    End();
    if (celdas.Init(filas, columnas) != 0) {
        return 1;
    }
    if (celdas.DarCapacidad() > 0) {
        std::memset(celdas.DarElementos(), 0, static_cast<size_t>(celdas.DarCapacidad()));
    }
    mundo = nuevoMundo;
    origen[0] = origenX;
    origen[1] = origenZ;
    definicion = nuevaDefinicion;
    indice = -1;
    inicializada = true;
    return 0;
}

void CZonaPradera::End() {
    celdas.Liberar();
    inicializada = false;
}

void CZonaPradera::MarcarCasilla(int fila, int columna) {
    if (fila >= 0 && columna >= 0 && fila < celdas.DarFilas() && columna < celdas.DarColumnas()) {
        celdas[fila][columna] = kCeldaPraderaIntacta;
    }
}

bool CZonaPradera::TieneMarcaCivilizacion(int x, int z, int civilizacion) const {
    int columna = x - origen[0];
    int fila = z - origen[1];
    if (!inicializada || civilizacion < 1 || civilizacion > kMaxCivilizacionesPradera ||
        columna < 0 || fila < 0 || fila >= celdas.DarFilas() || columna >= celdas.DarColumnas()) {
        return false;
    }
    return (celdas[fila][columna] & (1u << (civilizacion - 1))) != 0;
}
