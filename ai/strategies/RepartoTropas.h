#pragma once
// The group manager's grouping of a weighted troop list: clusters of troops that stand near each
// other. A troop closer than 7 to one already in a cluster joins it, and the first pair left
// starts the next cluster (the grouping AgruparTropasCercanas gives troops). Clusters come in the
// order of their first pairs, pairs in the order they joined.
#include <cstdint>

#include "ai/analysis/ListasTropas.h"
#include "base/Lista.h"

class CMundo;

using CCumuloTropas = CLista<TTropaPeso>;

struct TRepartoTropas {
    TRepartoTropas() = default;
    ~TRepartoTropas() { Vaciar(); }
    TRepartoTropas(const TRepartoTropas&) = delete;
    TRepartoTropas& operator=(const TRepartoTropas&) = delete;

    // Rebuilds the clusters from the pairs. Returns 0 when it made some; 1, empty and not ready,
    // for a null or empty list or when out of memory.
    [[nodiscard]] int32_t Construir(const CLista<TTropaPeso>* pares, CMundo* mundo);
    // Sorts each cluster by ascending weight (the AI's list sort).
    void Ordenar();
    // Frees the clusters; not ready afterwards.
    void Vaciar();

    bool EstaListo() const { return listo; }
    const CLista<CCumuloTropas*>& DarCumulos() const { return cumulos; }

private:
    CLista<CCumuloTropas*> cumulos;  // owned
    bool listo = false;
};
