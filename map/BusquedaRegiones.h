#pragma once
// A set of regions for the computer player's searches (regions to leave out, regions to avoid,
// regions near a place). Keyed by the leaf's creation number, so that nothing depends on where
// the leaves happen to lie in memory.
#include "base/TablaHashEnteros.h"
#include "map/PlanificadorRegiones.h"

class TConjuntoRegiones {
public:
    TConjuntoRegiones() { tabla.Init(); }

    // Adds the leaf; 0, or 1 when it was there already or memory ran out.
    int Anyadir(TNodoRegion* hoja) {
        int resultado = tabla.Insertar(hoja->serie, hoja);
        numElementos += resultado == 0 ? 1 : 0;
        return resultado;
    }
    bool Contiene(const TNodoRegion* hoja) const { return tabla.Buscar(hoja->serie) == hoja; }
    void Quitar(const TNodoRegion* hoja) {
        if (Contiene(hoja) && tabla.Quitar(hoja->serie) == 0) {
            numElementos--;
        }
    }
    void Vaciar() {
        tabla.Init();
        numElementos = 0;
    }
    int DarNumElementos() const { return numElementos; }

private:
    CTablaHashEnteros<TNodoRegion*> tabla;
    int numElementos = 0;
};
