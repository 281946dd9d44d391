#pragma once
// What a set of viewpoints sees of a rectangular window of the map, one bit per coverage cell of
// a few map cells. Marking a viewpoint casts straight lines from it to the points of a circle and
// sets the bits of the cells each line crosses, until the line meets ground a full unit above
// the viewpoint or, seen from outside a closed forest, a closed-forest cell. The village analysis
// spreads lookout points with it so that each one sees new ground.
#include <cstdint>
#include <vector>

#include "base/Celda.h"
#include "base/IteradorCirculo.h"
#include "base/MatrizBits.h"

class CAlturasTerreno;
class CMapaLogico;
class CTropa;

class CMapaCobertura {
public:
    // A cleared window of ancho x alto map cells from origen, clamped into the map (the size
    // shrinks by what the clamping cuts off), at resolucion map cells per coverage cell. 0; 1
    // without a map or heights, with a resolution below 1 or when out of memory. A window the
    // clamping leaves empty has no coverage cells.
    [[nodiscard]] int Init(const CMapaLogico* mapa, const CAlturasTerreno* alturas,
                           const TCelda& origen, int32_t ancho, int32_t alto,
                           int32_t resolucion);
    void End();
    void Limpiar() { vistas.Limpiar(); }

    // Marks what is seen from a map cell within radio map cells; the number of bits it newly
    // set, or -1 for a cell outside the window.
    int32_t Marcar(const TCelda& punto, int32_t radio);
    // Marcar from the troop's cell (its position truncated) with its vision radius; -1 without
    // a troop.
    int32_t MarcarTropa(const CTropa* tropa);
    // Marks the same way until more than limite bits were newly set: the line that passes the
    // limit stops there, and every later line at the first bit it sets. The count, or -1 outside
    // the window.
    int32_t Contar(const TCelda& punto, int32_t radio, int32_t limite);

    // Keeps a snapshot of the bits (made on first use); 0, or 1 when out of memory.
    [[nodiscard]] int GuardarCopia();
    // Puts the snapshot back; 1, nothing changed, without one.
    [[nodiscard]] int RestaurarCopia();

    // The terrain type of map cell (columna, fila): from the top bits of its second word with
    // palabra, else its terrain byte; 0 outside the map.
    static uint32_t DarTipoTerreno(const CMapaLogico& mapa, int32_t fila, int32_t columna,
                                   bool palabra);

    bool EstaInicializado() const { return inicializado; }
    int32_t DarAncho() const { return ancho; }
    int32_t DarAlto() const { return alto; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    const TCelda& DarOrigen() const { return origen; }
    // Coverage cell (c, r) was seen; it must lie in the window.
    bool EstaVista(int32_t c, int32_t r) const { return vistas.Leer(c, r); }

private:
    // The walk Marcar and Contar share.
    int32_t Recorrer(const TCelda& punto, int32_t radio, int32_t limite);
    // Keeps the circle of radius rho around the centre, rebuilding it only for another radius.
    bool PrepararCirculo(const TCelda& centro, int32_t rho);
    // Where the line towards a circle point ends: from inside a forest, halfway when the
    // midpoint is forest too; then clamped into the window.
    TCelda FinLinea(const TCelda& centro, const TCelda& puntoCirculo, bool enBosque) const;
    TCelda CasillaMapa(const TCelda& celda) const;
    bool EsBosque(const TCelda& celda) const;
    bool EsVisible(const TCelda& celda, float alturaVista, bool enBosque) const;

    bool inicializado = false;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t columnas = 0;
    int32_t filas = 0;
    TCelda origen;
    int32_t resolucion = 1;
    CMatrizBits vistas;
    // Made by the first snapshot.
    CMatrizBits copia;
    CIteradorCirculo circulo;
    const CMapaLogico* mapa = nullptr;
    const CAlturasTerreno* alturas = nullptr;
    // The cells one walk has been through, over the square around its centre; kept to reuse
    // its room.
    std::vector<uint8_t> visitados;
};
