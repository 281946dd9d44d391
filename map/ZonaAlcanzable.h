#pragma once
// The cells a mover of one class can walk to from a start point, when they are few: a flood fill
// over the passable cells through all eight neighbours, which no path search over cells gets
// beyond, given up past a bound so that open ground costs little. Path tests repeated from one
// start then answer "no" at once for goals outside a small closed area, which a search from a
// sealed pocket only finds out by exhausting the pocket every time.
#include <vector>

#include "base/MatrizBits.h"
#include "map/MapaLogico.h"

class CZonaAlcanzable {
public:
    // Cells a closed zone may hold; past them the fill gives up and excludes nothing.
    static constexpr int kMaxCeldas = 16384;

    // Fills from the start point for the class, unless the last fill was that one.
    void Explorar(const CMapaLogico& mapa, const TVector2D& inicio, const TClaseMovimiento& clase);
    // True only when the last fill was from that start for that class and closed within the
    // bound, and the goal's cell is a passable one outside it: no search from the start that
    // moves over passable cells alone (the start being passable) reaches that cell.
    bool Excluye(const TVector2D& inicio, const TClaseMovimiento& clase,
                 const TVector2D& meta) const;

private:
    bool EsLaExplorada(const CMapaLogico& otroMapa, const TCasilla& otroInicio,
                       const TClaseMovimiento& otraClase) const;
    bool Rellenar();

    const CMapaLogico* mapa = nullptr;
    TCasilla casillaInicio;
    TClaseMovimiento clase;
    bool cerrada = false;
    CMatrizBits dentro;
    std::vector<TCasilla> pila;
};
