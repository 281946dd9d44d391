#include "ai/strategies/RepartoTropas.h"

#include <vector>

#include "ai/analysis/OrdenarListaIA.h"
#include "world/ConsultasMundo.h"

namespace {

// Each pair as a world pair whose value is its index, so the world's grouping places the very
// pairs, a troop held twice with two weights included. False when out of memory.
bool Indexar(const CLista<TTropaPeso>& pares, std::vector<TTropaPeso>* copia,
             CListaParesTropa* indices) {
    for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TParTropa par{nodo->elemento.tropa, static_cast<int32_t>(copia->size())};
        copia->push_back(nodo->elemento);
        if (!indices->Anyadir(par)) {
            return false;
        }
    }
    return true;
}

// A new cluster of the grouped indices' pairs at the tail. False when out of memory.
bool AnyadirCumulo(const CListaParesTropa& grupo, const std::vector<TTropaPeso>& copia,
                   CLista<CCumuloTropas*>* cumulos) {
    auto* cumulo = new (std::nothrow) CCumuloTropas;
    if (!cumulo || !cumulos->Anyadir(cumulo)) {
        delete cumulo;
        return false;
    }
    for (const auto* nodo = grupo.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!cumulo->Anyadir(copia[size_t(nodo->elemento.valor)])) {
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t TRepartoTropas::Construir(const CLista<TTropaPeso>* pares, CMundo*) {
    Vaciar();
    if (!pares || !pares->DarCabeza()) {
        return 1;
    }
    std::vector<TTropaPeso> copia;
    copia.reserve(size_t(pares->DarNumElementos()));
    CListaParesTropa indices;
    CGruposPares grupos;
    bool completo = Indexar(*pares, &copia, &indices);
    if (completo) {
        AgruparParesCercanos(&indices, &grupos);
        // The grouping stops, leaving pairs behind, when out of memory.
        completo = !indices.DarCabeza();
    }
    for (const auto* grupo = grupos.DarCabeza(); completo && grupo; grupo = grupo->siguiente) {
        completo = AnyadirCumulo(*grupo->elemento, copia, &cumulos);
    }
    LiberarListaDeListasPares(&grupos);
    if (!completo) {
        Vaciar();
        return 1;
    }
    listo = true;
    return 0;
}

void TRepartoTropas::Ordenar() {
    for (auto* nodo = cumulos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        OrdenarListaIA(nodo->elemento, [](const TTropaPeso& par) { return par.peso; });
    }
}

void TRepartoTropas::Vaciar() {
    for (auto* nodo = cumulos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    cumulos.Vaciar();
    listo = false;
}
