/*
 * Numbers the cells around a point along a square spiral and takes the first one a movement class
 * may stand on, so the result is near in rings, not necessarily nearest in a straight line.
 */
#include "ai/analysis/CasillasAccesibles.h"

#include "map/MapaLogico.h"

TVector2D DesplazamientoEspiral(int32_t n) {
    if (n <= 0) {
        return TVector2D{};
    }
    // Ring k holds candidates 4k(k - 1) + 1 to 4k(k + 1).
    int32_t k = 1;
    while (4 * k * (k + 1) < n) {
        k++;
    }
    // The place within the ring, from 0; each side takes 2k steps. For n = 12, k is 2 and i is 3,
    // which gives (1, 2) on the top edge.
    const int32_t i = n - 4 * k * (k - 1) - 1;
    int32_t x = 0;
    int32_t z = 0;
    if (i <= 2 * k) {
        x = -k + i;
        z = k;
    } else if (i <= 4 * k) {
        x = k;
        z = k - (i - 2 * k);
    } else if (i <= 6 * k) {
        x = k - (i - 4 * k);
        z = -k;
    } else {
        x = -k;
        z = -k + (i - 6 * k);
    }
    return CrearVector2D(float(x), float(z));
}

bool BuscarCasillaAccesibleCercana(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                   const CMapaLogico& mapa, TVector2D* punto) {
    const TVector2D inicio = *punto;
    for (int32_t n = 0; n <= kPasosCasillaAccesible; n++) {
        const TVector2D desplazamiento = DesplazamientoEspiral(n);
        const TVector2D candidato =
            CrearVector2D(inicio.x + desplazamiento.x, inicio.z + desplazamiento.z);
        if (mapa.EsPuntoTransitable(candidato, mascaraCasilla, mascaraTerreno, grande)) {
            *punto = candidato;
            return true;
        }
    }
    return false;
}
