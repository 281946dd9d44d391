/*
 * Remembers one flood fill over passable cells and uses it to rule out goals. Explorar fills again
 * only when the map, start cell or class differ from the last fill; Excluye just reads that
 * result, so it answers false until a matching fill has closed within the bound.
 */
#include "map/ZonaAlcanzable.h"

void CZonaAlcanzable::Explorar(const CMapaLogico& nuevoMapa, const TVector2D& inicio,
                               const TClaseMovimiento& nuevaClase) {
    TCasilla c;
    if (!CasillaDePunto(inicio, &c) || EsLaExplorada(nuevoMapa, c, nuevaClase)) {
        return;
    }
    // The key is stored even if the fill then gives up, so the same open start is not filled again
    // on the next call.
    mapa = &nuevoMapa;
    casillaInicio = c;
    clase = nuevaClase;
    cerrada = Rellenar();
}

bool CZonaAlcanzable::Excluye(const TVector2D& inicio, const TClaseMovimiento& otraClase,
                              const TVector2D& meta) const {
    TCasilla c;
    TCasilla m;
    // cerrada is tested first because mapa is null until the first fill.
    return cerrada && CasillaDePunto(inicio, &c) && EsLaExplorada(*mapa, c, otraClase) &&
           CasillaDePunto(meta, &m) && mapa->EsCasillaTransitable(m.x, m.y, clase) &&
           !dentro.Leer(m.x, m.y);
}

bool CZonaAlcanzable::EsLaExplorada(const CMapaLogico& otroMapa, const TCasilla& otroInicio,
                                    const TClaseMovimiento& otraClase) const {
    // The map is compared by address, not by content.
    return mapa == &otroMapa && casillaInicio.x == otroInicio.x &&
           casillaInicio.y == otroInicio.y && clase.mascaraCasilla == otraClase.mascaraCasilla &&
           clase.mascaraTerreno == otraClase.mascaraTerreno &&
           clase.variante == otraClase.variante;
}

// True when the fill ended within the bound.
bool CZonaAlcanzable::Rellenar() {
    if (!mapa->EsCasillaTransitable(casillaInicio.x, casillaInicio.y, clase) ||
        dentro.Init(mapa->DarAncho(), mapa->DarAlto()) != 0) {
        return false;
    }
    dentro.Poner(casillaInicio.x, casillaInicio.y);
    pila.assign(1, casillaInicio);
    int celdas = 1;
    while (!pila.empty()) {
        const TCasilla c = pila.back();
        pila.pop_back();
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) {
                const TCasilla v{c.x + dx, c.y + dy};
                if (!mapa->EsCasillaTransitable(v.x, v.y, clase) || dentro.Leer(v.x, v.y)) {
                    continue;
                }
                // The start already counts as 1, so a zone may hold exactly 16384 cells; one more
                // gives up and leaves dentro partial, which a false cerrada keeps from being read.
                if (++celdas > kMaxCeldas) {
                    return false;
                }
                // Marking on push rather than on pop puts each cell on the stack only once.
                dentro.Poner(v.x, v.y);
                pila.push_back(v);
            }
        }
    }
    return true;
}
