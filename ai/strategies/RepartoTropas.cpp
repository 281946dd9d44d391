#include "ai/strategies/RepartoTropas.h"

#include "ai/analysis/OrdenarListaIA.h"

int32_t TRepartoTropas::Construir(const CLista<TTropaPeso>* pares, CMundo*) {
    tropas.Vaciar();
    for (auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (!tropas.Anyadir(nodo->elemento)) {
            return 1;
        }
    }
    return 0;
}

void TRepartoTropas::Ordenar() {
    OrdenarListaIA(&tropas, [](const TTropaPeso& par) { return par.peso; });
}
