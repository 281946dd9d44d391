#include "ai/strategies/ParamsCombate.h"

#include <new>

// The file is not read yet: a load gives an empty list, which is a loaded list all the same.
int CargarParamsCombate(CListaParamsCombate* lista, const char* /*fichero*/) {
    if (!lista) {
        return 1;
    }
    LiberarParamsCombate(lista);
    lista->cargada = true;
    return 0;
}

void LiberarParamsCombate(CListaParamsCombate* lista) {
    if (!lista || !lista->cargada) {
        return;
    }
    for (auto* nodo = lista->entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    lista->entradas.Vaciar();
    lista->cargada = false;
}
