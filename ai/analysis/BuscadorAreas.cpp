/*
 * Divides a rectangle of the logic map into square blocks and groups the blocks that pass a
 * terrain or passability test into connected patches. A search first reduces the map to one bit
 * per block, then scans those bits and flood-fills from each one still set, clearing bits as it
 * goes so that no block is counted twice. The order of calls is an Init form, then the optional
 * seeds, then the search, which can be repeated because it works on its own bit matrix.
 */
#include "ai/analysis/BuscadorAreas.h"

#include "base/MatrizBits.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"

namespace {

// Room of the fill's work list, and the step it grows by.
constexpr int kBloquesPendientes = 64;

// Blocks of paso cells needed to cover the cells from desde to hasta; none when hasta < desde.
int32_t Bloques(int32_t desde, int32_t hasta, int32_t paso) {
    const int32_t celdas = hasta - desde + 1;
    // Rounds up: cells 10 to 20 with paso 4 are 11 cells and give 3 blocks. The last block then
    // covers cells 18 to 21, one past hasta, and that extra cell is tested like the others.
    return celdas > 0 ? (celdas + paso - 1) / paso : 0;
}

TCelda Ajustada(const CMapaLogico& mapa, const TCelda& celda) {
    TCasilla casilla{celda.x, celda.z};
    mapa.AjustarCasilla(&casilla);
    return TCelda{casilla.x, casilla.y};
}

}  // namespace

int CBuscadorAreas::InitPorTerreno(int32_t tipo, int32_t nuevoPaso, const TCelda& desde,
                                   const TCelda& hasta, int32_t nuevaAreaMinima,
                                   int32_t nuevaAreaMaxima, const CMapaLogico* nuevoMapa) {
    if (Iniciar(nuevoPaso, desde, hasta, nuevaAreaMinima, nuevaAreaMaxima, nuevoMapa) != 0) {
        return 1;
    }
    porTerreno = true;
    tipoTerreno = tipo;
    pasabilidad = TClaseMovimiento{};
    return 0;
}

int CBuscadorAreas::InitPorPaso(const TClaseMovimiento& nuevaPasabilidad, int32_t nuevoPaso,
                                const TCelda& desde, const TCelda& hasta,
                                int32_t nuevaAreaMinima, int32_t nuevaAreaMaxima,
                                const CMapaLogico* nuevoMapa) {
    if (Iniciar(nuevoPaso, desde, hasta, nuevaAreaMinima, nuevaAreaMaxima, nuevoMapa) != 0) {
        return 1;
    }
    porTerreno = false;
    tipoTerreno = 0;
    pasabilidad = nuevaPasabilidad;
    return 0;
}

int CBuscadorAreas::Iniciar(int32_t nuevoPaso, const TCelda& desde, const TCelda& hasta,
                            int32_t nuevaAreaMinima, int32_t nuevaAreaMaxima,
                            const CMapaLogico* nuevoMapa) {
    // This also empties the seeds, so PonerSemillas has to be called after Init. When the checks
    // below fail, the object stays uninitialised and BuscarAreas returns 1.
    End();
    if (!nuevoMapa || nuevoPaso < 1) {
        return 1;
    }
    // The map is kept by pointer and read during each search, so it must outlive the use of this
    // object.
    mapa = nuevoMapa;
    celdaMin = Ajustada(*mapa, desde);
    celdaMax = Ajustada(*mapa, hasta);
    paso = nuevoPaso;
    columnas = Bloques(celdaMin.x, celdaMax.x, paso);
    filas = Bloques(celdaMin.z, celdaMax.z, paso);
    areaMinima = nuevaAreaMinima;
    areaMaxima = nuevaAreaMaxima;
    inicializado = true;
    return 0;
}

void CBuscadorAreas::End() {
    semillas.Vaciar();
    inicializado = false;
}

// If a copy fails, the partial list is dropped, because a half-filled one would silently narrow
// the next searches.
int CBuscadorAreas::PonerSemillas(const CLista<TCelda>* lista) {
    semillas.Vaciar();
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (!semillas.Anyadir(nodo->elemento)) {
            semillas.Vaciar();
            return 1;
        }
    }
    return 0;
}

bool CBuscadorAreas::MarcarSemillas(CMatrizBits* bloques) const {
    for (auto* nodo = semillas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TCelda& semilla = nodo->elemento;
        // Left of or above the rectangle the division would round into the first block.
        if (semilla.x < celdaMin.x || semilla.z < celdaMin.z) {
            continue;
        }
        const int32_t c = (semilla.x - celdaMin.x) / paso;
        const int32_t r = (semilla.z - celdaMin.z) / paso;
        // The test is by block, so a seed slightly past celdaMax still counts if the last block
        // covers it. With a minimum of 10, paso 4 and 3 columns, column 21 falls in block 2 and
        // column 22 is ignored.
        if (c < columnas && r < filas) {
            bloques->Poner(c, r);
        }
    }
    // Answers for the seeds given, not for those that landed. If all of them lie outside the
    // rectangle, the search finds nothing instead of covering the whole rectangle.
    return semillas.DarNumElementos() > 0;
}

int CBuscadorAreas::BuscarAreas(CLista<TArea>* lista) const {
    if (!lista || !inicializado) {
        return 1;
    }
    lista->Vaciar();
    if (columnas == 0 || filas == 0) {
        return 0;
    }
    CMatrizBits bloques;
    if (bloques.Init(columnas, filas) != 0) {
        return 1;
    }
    // The matrix serves twice: it holds the seeded blocks first, and the loop below overwrites
    // each bit with the result of the block's test. Blocks without a seed keep a clear bit, so a
    // patch cannot grow through them.
    const bool haySemillas = MarcarSemillas(&bloques);
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t r = 0; r < filas; r++) {
            if (haySemillas && !bloques.Leer(c, r)) {
                continue;
            }
            if (BloquePasa(c, r)) {
                bloques.Poner(c, r);
            } else {
                bloques.Quitar(c, r);
            }
        }
    }
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t r = 0; r < filas; r++) {
            if (!bloques.Leer(c, r)) {
                continue;
            }
            TArea area;
            if (Rellenar(c, r, &bloques, &area) != 0) {
                return 1;
            }
            // The minimum is exclusive: with areaMinima 2, a patch of 2 blocks is dropped and one
            // of 3 is reported.
            if (area.tamano > areaMinima && !lista->Anyadir(area)) {
                return 1;
            }
        }
    }
    return 0;
}

bool CBuscadorAreas::BloquePasa(int32_t c, int32_t r) const {
    const int32_t x0 = celdaMin.x + paso * c;
    const int32_t y0 = celdaMin.z + paso * r;
    for (int32_t x = x0; x < x0 + paso; x++) {
        for (int32_t y = y0; y < y0 + paso; y++) {
            if (!CeldaPasa(x, y)) {
                return false;
            }
        }
    }
    return true;
}

bool CBuscadorAreas::CeldaPasa(int32_t x, int32_t y) const {
    if (!porTerreno) {
        return mapa->EsCasillaTransitable(x, y, pasabilidad);
    }
    // Because a cell off the map counts as type 0, a search for type 0 also accepts the part of a
    // block that hangs over the map's edge.
    const int32_t tipo = mapa->ContieneCasilla(x, y) ? mapa->DarTerreno(x, y) : 0;
    return tipo == tipoTerreno;
}

// The caller passes a block whose bit is set, so at least one block is counted and the means at
// the end never divide by zero.
int CBuscadorAreas::Rellenar(int32_t c, int32_t r, CMatrizBits* bloques, TArea* area) const {
    // Last in, first out; a block put on it by several neighbours is counted once, when its bit
    // is still set.
    CVectorDinamico<TCelda> pendientes;
    if (pendientes.Init(kBloquesPendientes, kBloquesPendientes) != 0 ||
        pendientes.Insertar(TCelda{c, r}, -1) != 0) {
        return 1;
    }
    int64_t sumaColumnas = 0;
    int64_t sumaFilas = 0;
    int32_t tamano = 0;
    while (pendientes.DarNumElementos() > 0) {
        const int ultimo = pendientes.DarNumElementos() - 1;
        const TCelda bloque = pendientes[ultimo];
        pendientes.QuitarEn(ultimo);
        if (!bloques->Leer(bloque.x, bloque.z)) {
            continue;
        }
        // Cleared before the size limit is tested, so a block never counts in two patches.
        bloques->Quitar(bloque.x, bloque.z);
        sumaColumnas += bloque.x;
        sumaFilas += bloque.z;
        tamano++;
        // The blocks not yet taken keep their bits, so the caller's scan starts new patches from
        // them. With a limit of 4, a straight column of 10 blocks is split into patches of 4, 4
        // and 2.
        if (areaMaxima != -1 && tamano >= areaMaxima) {
            break;
        }
        const TCelda vecinos[4] = {{bloque.x, bloque.z + 1},
                                   {bloque.x, bloque.z - 1},
                                   {bloque.x + 1, bloque.z},
                                   {bloque.x - 1, bloque.z}};
        for (const TCelda& vecino : vecinos) {
            if (vecino.x >= 0 && vecino.x < columnas && vecino.z >= 0 && vecino.z < filas &&
                bloques->Leer(vecino.x, vecino.z) && pendientes.Insertar(vecino, -1) != 0) {
                return 1;
            }
        }
    }
    area->tamano = tamano;
    // Block columns 2, 3 and 3 sum to 8, and 8 / 3 gives 2; with a minimum of 10 and paso 4, x is
    // 10 + 8 + 2 = 20. The centre of a bent or ring-shaped patch can fall on a block outside it.
    area->x = celdaMin.x + paso * static_cast<int32_t>(sumaColumnas / tamano) + paso / 2;
    area->y = celdaMin.z + paso * static_cast<int32_t>(sumaFilas / tamano) + paso / 2;
    return 0;
}
