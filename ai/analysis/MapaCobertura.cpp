/*
 * Keeps a grid of seen cells over a window of the logic map and fills it by casting lines of sight
 * from a viewpoint. Marking and counting share one walk: a line goes from the centre to each point
 * of a circle, sets the cells it passes and stops at the first cell hidden by height or closed
 * forest. Init must succeed before that walk does anything. Since counting also sets cells, the
 * saved copy lets a caller try a viewpoint and then undo it.
 */
#include "ai/analysis/MapaCobertura.h"

#include <algorithm>
#include <cstdlib>

#include "base/IteradorLinea.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"

namespace {

// Ground this much above the viewpoint hides what lies behind it.
constexpr float kAlturaOculta = 1.0f;

// Clamps one axis of a window into [0, limite): the origin moves in, the size shrinks by what
// the move and the clamping of the far end cut off, down to nothing.
void AjustarEje(int32_t limite, int32_t* inicio, int32_t* tamano) {
    // The limit must be at least 1, or the clamp's bounds would cross; Init rejects smaller maps
    // beforehand.
    const int32_t nuevoInicio = std::clamp(*inicio, 0, limite - 1);
    // A window of 20 starting at -5 moves to 0 and keeps 15. The 64-bit sums cannot overflow with
    // extreme origins or sizes.
    int64_t nuevoTamano = int64_t{*tamano} - std::abs(int64_t{nuevoInicio} - *inicio);
    const int64_t fin = int64_t{nuevoInicio} + nuevoTamano;
    const int64_t finAjustado = std::clamp<int64_t>(fin, 0, limite - 1);
    nuevoTamano -= std::abs(finAjustado - fin);
    *inicio = nuevoInicio;
    *tamano = static_cast<int32_t>(std::clamp<int64_t>(nuevoTamano, 0, INT32_MAX));
}

// Coverage cells of resolucion map cells over a size; none for an empty one.
int32_t Celdas(int32_t tamano, int32_t resolucion) {
    // Rounds up so that a partial cell at the end still counts: 10 map cells at resolution 4 give
    // 3.
    return tamano > 0 ? (tamano + resolucion - 1) / resolucion : 0;
}

}  // namespace

// Returns 0 on success and 1 on failure, after which inicializado stays false and Recorrer answers
// -1. The map and the heights are kept by pointer and must outlive the use of this object.
int CMapaCobertura::Init(const CMapaLogico* nuevoMapa, const CAlturasTerreno* nuevasAlturas,
                         const TCelda& nuevoOrigen, int32_t nuevoAncho, int32_t nuevoAlto,
                         int32_t nuevaResolucion) {
    End();
    if (!nuevoMapa || !nuevasAlturas || nuevaResolucion < 1 || nuevoMapa->DarAncho() < 1 ||
        nuevoMapa->DarAlto() < 1) {
        return 1;
    }
    mapa = nuevoMapa;
    alturas = nuevasAlturas;
    origen = nuevoOrigen;
    ancho = nuevoAncho;
    alto = nuevoAlto;
    AjustarEje(mapa->DarAncho(), &origen.x, &ancho);
    AjustarEje(mapa->DarAlto(), &origen.z, &alto);
    resolucion = nuevaResolucion;
    columnas = Celdas(ancho, resolucion);
    filas = Celdas(alto, resolucion);
    if (vistas.Init(columnas, filas) != 0) {
        return 1;
    }
    inicializado = true;
    return 0;
}

// The copy goes too, since its size belongs to the old window.
void CMapaCobertura::End() {
    vistas.End();
    copia.End();
    circulo.End();
    visitados.clear();
    visitados.shrink_to_fit();
    columnas = filas = 0;
    inicializado = false;
}

int32_t CMapaCobertura::Marcar(const TCelda& punto, int32_t radio) {
    return Recorrer(punto, radio, INT32_MAX);
}

// The position is truncated to a map cell; -1 without a troop, as for a point outside the window.
int32_t CMapaCobertura::MarcarTropa(const CTropa* tropa) {
    if (!tropa) {
        return -1;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    return Marcar(TCelda{static_cast<int32_t>(posicion.x), static_cast<int32_t>(posicion.z)},
                  tropa->DarRadioVision());
}

// Newly seen cells stay set in vistas, so a second call from the same point no longer counts them.
// GuardarCopia before and RestaurarCopia after leave the grid as it was.
int32_t CMapaCobertura::Contar(const TCelda& punto, int32_t radio, int32_t limite) {
    return Recorrer(punto, radio, limite);
}

// The copy's grid is created at the first save and reused by later ones until End.
int CMapaCobertura::GuardarCopia() {
    if (!copia.EsValida() && copia.Init(columnas, filas) != 0) {
        return 1;
    }
    return copia.Copiar(vistas);
}

int CMapaCobertura::RestaurarCopia() {
    if (!copia.EsValida()) {
        return 1;
    }
    return vistas.Copiar(copia);
}

// Takes the row before the column, the reverse of the map's own calls. A cell outside the map
// gives 0 without being read.
uint32_t CMapaCobertura::DarTipoTerreno(const CMapaLogico& mapa, int32_t fila, int32_t columna,
                                        bool palabra) {
    if (!mapa.ContieneCasilla(columna, fila)) {
        return 0;
    }
    return palabra ? ::DarTipoTerreno(mapa.DarCasilla(columna, fila).palabra[1])
                   : mapa.DarTerreno(columna, fila);
}

int32_t CMapaCobertura::Recorrer(const TCelda& punto, int32_t radio, int32_t limite) {
    if (!inicializado) {
        return -1;
    }
    const TCelda centro{(punto.x - origen.x) / resolucion, (punto.z - origen.z) / resolucion};
    // Cells left of or above the origin by less than a coverage cell divide to 0 too.
    if (punto.x < origen.x || punto.z < origen.z || centro.x >= columnas || centro.z >= filas) {
        return -1;
    }
    // Whole coverage cells only: radius 10 at resolution 4 gives 2, a 5 x 5 visited square with
    // the centre at index 2 + 2 * 5 = 12.
    const int32_t rho = radio / resolucion;
    if (!PrepararCirculo(centro, rho)) {
        return 0;
    }
    const int64_t lado = 2 * int64_t{rho} + 1;
    visitados.assign(static_cast<size_t>(lado * lado), 0);
    const bool enBosque = EsBosque(centro);
    const float alturaVista = alturas->DarAlturaCasilla(punto.x, punto.z);
    const TCelda* puntos = circulo.DarPuntos();
    int32_t cuenta = 0;
    // Every point but the last, which repeats one the circle already gave.
    for (int i = 0; i + 1 < circulo.DarNumPuntos(); i++) {
        const TCelda puntoCirculo{centro.x + puntos[i].x, centro.z + puntos[i].z};
        CIteradorLinea linea;
        linea.Init(centro, FinLinea(centro, puntoCirculo, enBosque));
        TCelda celda;
        linea.Primero(&celda);
        do {
            // Tested before the visited check, so each line stops at its own obstacle; the hiding
            // cell itself is not marked.
            if (!EsVisible(celda, alturaVista, enBosque)) {
                break;
            }
            uint8_t& visitado = visitados[static_cast<size_t>(
                (celda.x - centro.x + rho) + (celda.z - centro.z + rho) * lado)];
            if (visitado) {
                // In a do-while this jumps to the condition, so the line still advances to its
                // next cell.
                continue;
            }
            visitado = 1;
            if (!vistas.Leer(celda.x, celda.z)) {
                vistas.Poner(celda.x, celda.z);
                cuenta++;
                if (cuenta > limite) {
                    break;
                }
            }
        } while (linea.Siguiente(&celda));
    }
    return cuenta;
}

// The circle's points are offsets from the centre, so one of the same radius serves again at
// another place.
bool CMapaCobertura::PrepararCirculo(const TCelda& centro, int32_t rho) {
    if (circulo.DarNumPuntos() > 0 && circulo.DarRadio() == rho) {
        circulo.PonerCentro(centro);
        return true;
    }
    // A radius below one coverage cell has no circle: nothing is seen.
    return circulo.Init(centro, rho) == 0;
}

// From inside closed forest a line is cut to half its length when the halfway cell is closed
// forest as well: from (10, 10) towards (16, 10) it ends at (13, 10). The final clamp keeps the
// end inside the coverage grid.
TCelda CMapaCobertura::FinLinea(const TCelda& centro, const TCelda& puntoCirculo,
                                bool enBosque) const {
    TCelda fin = puntoCirculo;
    if (enBosque) {
        const TCelda medio{centro.x + (puntoCirculo.x - centro.x) / 2,
                           centro.z + (puntoCirculo.z - centro.z) / 2};
        if (EsBosque(medio)) {
            fin = medio;
        }
    }
    fin.x = std::clamp(fin.x, 0, columnas - 1);
    fin.z = std::clamp(fin.z, 0, filas - 1);
    return fin;
}

// One map cell, the lowest corner, stands for the whole coverage cell in the height and forest
// tests: origin 20, resolution 4 and cell 3 give 32.
TCelda CMapaCobertura::CasillaMapa(const TCelda& celda) const {
    return TCelda{origen.x + resolucion * celda.x, origen.z + resolucion * celda.z};
}

bool CMapaCobertura::EsBosque(const TCelda& celda) const {
    const TCelda casilla = CasillaMapa(celda);
    return DarTipoTerreno(*mapa, casilla.z, casilla.x, false) == BOSQUE_CERRADO;
}

// Seen from height 10, ground at 10.9 is visible and ground at 11 is not. Closed forest hides a
// cell only from a viewer standing outside such forest.
bool CMapaCobertura::EsVisible(const TCelda& celda, float alturaVista, bool enBosque) const {
    const TCelda casilla = CasillaMapa(celda);
    return alturas->DarAlturaCasilla(casilla.x, casilla.z) < alturaVista + kAlturaOculta &&
           (enBosque || !EsBosque(celda));
}
