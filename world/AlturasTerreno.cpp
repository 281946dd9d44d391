#include "world/AlturasTerreno.h"

#include <cstdint>

#include "base/GestorMemoria.h"

namespace {

// The logic map's own bound on cells: a grid never needs more than the map it lies under.
constexpr int64_t kMaxCasillas = 0x7FFFFFF;

}  // namespace

int CAlturasTerreno::Init(int nuevoAncho, int nuevoAlto) {
    End();
    if (nuevoAncho <= 0 || nuevoAlto <= 0 ||
        static_cast<int64_t>(nuevoAncho) * nuevoAlto > kMaxCasillas) {
        return 1;
    }
    size_t numCasillas = static_cast<size_t>(nuevoAncho) * nuevoAlto;
    alturas = static_cast<float*>(Reservar(numCasillas * sizeof(float)));
    if (!alturas) {
        return 1;
    }
    for (size_t i = 0; i < numCasillas; i++) {
        alturas[i] = 0.0f;
    }
    ancho = nuevoAncho;
    alto = nuevoAlto;
    return 0;
}

void CAlturasTerreno::End() {
    Liberar(alturas);
    alturas = nullptr;
    ancho = 0;
    alto = 0;
}

void CAlturasTerreno::PonerAlturaCasilla(int x, int z, float altura) {
    if (Contiene(x, z)) {
        alturas[Indice(x, z)] = altura;
    }
}

float CAlturasTerreno::DarAlturaCasilla(int x, int z) const {
    return Contiene(x, z) ? alturas[Indice(x, z)] : 0.0f;
}

float CAlturasTerreno::DarAltura(float x, float z) const {
    // Negative points and NaN have no cell; far ones are outside any grid.
    if (!(x >= 0.0f && z >= 0.0f && x < static_cast<float>(ancho) &&
          z < static_cast<float>(alto))) {
        return 0.0f;
    }
    return DarAlturaCasilla(static_cast<int>(x), static_cast<int>(z));
}
