#include "ai/groups/Batallon.h"

void CBatallon::RecorrerTropas(CIteradorLista<int32_t>* iterador) {
    if (iterador) {
        iterador->Init(&tropas);
    }
}
