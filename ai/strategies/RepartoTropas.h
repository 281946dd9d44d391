#pragma once
// The group manager's grouping of a weighted troop list. Until the manager's own rule lands it
// keeps every pair in one list.
#include <cstdint>

#include "ai/analysis/ListasTropas.h"
#include "base/Lista.h"

class CMundo;

struct TRepartoTropas {
    // Rebuilds the grouping from the pairs, in their order. Returns 0, or 1 when out of memory;
    // a null list gives an empty grouping.
    [[nodiscard]] int32_t Construir(const CLista<TTropaPeso>* pares, CMundo* mundo);
    // Sorts each list by ascending weight.
    void Ordenar();
    const CLista<TTropaPeso>& DarTropas() const { return tropas; }

private:
    CLista<TTropaPeso> tropas;
};
