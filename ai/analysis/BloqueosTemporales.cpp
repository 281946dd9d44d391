/*
 * Sets the impassable flag in cells of the logic map and keeps a linked list of the bits it set,
 * so that the same bits can be cleared later. Single cells, cell lists and discs all go through
 * one marking routine, and path searches then run on a grid search bound to the same map. The
 * records live in a pool, so the marks have to be undone before that pool is reset or freed.
 */
#include "ai/analysis/BloqueosTemporales.h"

#include <algorithm>
#include <new>

#include "base/IteradorCirculo.h"
#include "map/MapaLogico.h"

int CBloqueosTemporales::Init(CMapaLogico* nuevoMapa) {
    End();
    static_cast<void>(buscadorCaminos.Init(nuevoMapa));
    mapa = nuevoMapa;
    Reiniciar();
    inicializado = true;
    return 0;
}

// The order matters: undoing reads both the records in the pool and the map, so it comes before
// the pool is freed and the map pointer dropped. A second call, such as the destructor's after an
// explicit End, does nothing.
void CBloqueosTemporales::End() {
    if (!inicializado) {
        return;
    }
    DeshacerBloqueos();
    bloqueos = TListaBloqueos{};
    pool.Liberar();
    buscadorCaminos.End();
    mapa = nullptr;
    inicializado = false;
}

void CBloqueosTemporales::Reiniciar() {
    DeshacerBloqueos();
    static_cast<void>(pool.Init(kTamBloquePool, true));
    bloqueos = TListaBloqueos{};
    bloqueos.activa = true;
}

void CBloqueosTemporales::BloquearCasilla(int32_t x, int32_t z) {
    if (!mapa || !mapa->ContieneCasilla(x, z)) {
        return;
    }
    TCasillaLogica& casilla = mapa->DarCasilla(x, z);
    uint32_t flags = 0;
    // Each word is tested before it is set. If word 0 was already blocked, only word 1 is marked
    // and flags ends as 2, so undoing leaves word 0 blocked. A cell marked twice gets no second
    // record.
    if (!(casilla.palabra[0] & FLAG_NOPASABLE)) {
        casilla.palabra[0] |= FLAG_NOPASABLE;
        flags |= BLOQUEO_PALABRA0;
    }
    if (!(casilla.palabra[1] & FLAG_NOPASABLE)) {
        casilla.palabra[1] |= FLAG_NOPASABLE;
        flags |= BLOQUEO_PALABRA1;
    }
    if (flags != 0) {
        AnotarBloqueo(x, z, flags);
    }
}

void CBloqueosTemporales::AnotarBloqueo(int32_t x, int32_t z, uint32_t flags) {
    void* memoria = pool.Reservar(sizeof(TBloqueoCasilla));
    if (!memoria) {
        // Without a record the mark could never be undone: take it back at once.
        TCasillaLogica& casilla = mapa->DarCasilla(x, z);
        // A word that this call did not mark is ANDed with all ones and stays as it was.
        casilla.palabra[0] &= (flags & BLOQUEO_PALABRA0) ? ~uint32_t(FLAG_NOPASABLE) : ~0u;
        casilla.palabra[1] &= (flags & BLOQUEO_PALABRA1) ? ~uint32_t(FLAG_NOPASABLE) : ~0u;
        return;
    }
    // Cell (5, 3) gives the key 0x00030005. The caller has already checked the cell against the
    // map.
    auto* registro = new (memoria) TBloqueoCasilla{
        uint32_t(x) | (uint32_t(z) << 16), flags, nullptr, bloqueos.cola};
    if (bloqueos.cola) {
        bloqueos.cola->siguiente = registro;
    } else {
        bloqueos.cabeza = registro;
    }
    bloqueos.cola = registro;
    bloqueos.num++;
}

void CBloqueosTemporales::BloquearPuntos(const CLista<TCelda>& celdas) {
    for (const auto* nodo = celdas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        BloquearCasilla(nodo->elemento.x, nodo->elemento.z);
    }
}

void CBloqueosTemporales::BloquearDisco(const TCelda& centro, int32_t radio) {
    CIteradorCirculoFilas filas;
    if (!mapa || filas.Init(centro, radio) != 0) {
        return;
    }
    const int32_t ultimaColumna = mapa->DarAncho() - 1;
    TCelda izquierda;
    TCelda derecha;
    while (filas.Siguiente(&izquierda, &derecha)) {
        if (izquierda.z < 0 || izquierda.z >= mapa->DarAlto()) {
            continue;
        }
        // On a wide map a row from -3 to 5 marks columns 0 to 4. A row wholly off one side clamps
        // to desde equal to hasta and marks nothing.
        const int32_t desde = std::clamp(izquierda.x, 0, ultimaColumna);
        const int32_t hasta = std::clamp(derecha.x, 0, ultimaColumna);
        for (int32_t x = desde; x < hasta; x++) {
            BloquearCasilla(x, izquierda.z);
        }
    }
}

void CBloqueosTemporales::DeshacerBloqueos() {
    if (!bloqueos.activa || !mapa) {
        return;
    }
    for (const TBloqueoCasilla* registro = bloqueos.cabeza; registro;
         registro = registro->siguiente) {
        TCasillaLogica& casilla =
            mapa->DarCasilla(int32_t(registro->clave & 0xFFFF), int32_t(registro->clave >> 16));
        if (registro->flags & BLOQUEO_PALABRA0) {
            casilla.palabra[0] &= ~uint32_t(FLAG_NOPASABLE);
        }
        if (registro->flags & BLOQUEO_PALABRA1) {
            casilla.palabra[1] &= ~uint32_t(FLAG_NOPASABLE);
        }
    }
}

bool CBloqueosTemporales::BuscarCamino(const TVector2D& inicio, const TVector2D& fin,
                                       CListaPuntos* puntos, uint32_t mascaraCasilla,
                                       uint32_t mascaraTerreno, uint8_t palabra, uint32_t tope,
                                       uint8_t* dentroTope, int32_t radioCuadrado) {
    return buscadorCaminos.BuscarCamino(inicio, fin, puntos, mascaraCasilla, mascaraTerreno,
                                        palabra, tope, dentroTope, radioCuadrado);
}

bool CBloqueosTemporales::SuavizarCamino(CListaPuntos* puntos, uint32_t mascaraCasilla,
                                         uint32_t mascaraTerreno, bool grande) const {
    return buscadorCaminos.SuavizarCamino(puntos, mascaraCasilla, mascaraTerreno,
                                          grande ? 1 : 0);
}
