#pragma once
// The one sort of the computer players. Every peer must order equal keys the same way, so the AI
// sorts with this fixed two-pass sort and never with a library sort, whose order of equal keys
// may differ between standard libraries.
//
// First every entry after the head whose key is strictly before the head's swaps its value with
// the head, so the head ends holding a first key; then an insertion pass from the third entry
// moves each value back past every entry whose key it is strictly before. Equal keys end in the
// order the two passes leave them, which need not be the input order. Values move between the
// entries: a list keeps its nodes. A highest-first sort passes the reversed order.
#include <functional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Lista.h"

namespace ordenar_lista_ia {

template <class T, class K>
struct TEntrada {
    K clave;
    T valor;
};

// The two passes over entries whose keys were taken once, so a costly key (a troop looked up by
// its id, a distance) is computed once per entry and not once per comparison.
template <class T, class K, class Antes>
void OrdenarEntradas(std::vector<TEntrada<T, K>>& entradas, Antes& antes) {
    const size_t num = entradas.size();
    for (size_t i = 1; i < num; ++i) {
        if (antes(entradas[i].clave, entradas[0].clave)) {
            std::swap(entradas[i], entradas[0]);
        }
    }
    for (size_t i = 2; i < num; ++i) {
        TEntrada<T, K> movida = std::move(entradas[i]);
        size_t j = i;
        // The head holds a first key, so it stops the walk; the bound only guards an order that
        // is not strict.
        while (j > 0 && antes(movida.clave, entradas[j - 1].clave)) {
            entradas[j] = std::move(entradas[j - 1]);
            --j;
        }
        entradas[j] = std::move(movida);
    }
}

template <class T, class Clave>
using TClave = std::decay_t<std::invoke_result_t<Clave&, const T&>>;

}  // namespace ordenar_lista_ia

// Swaps the items of two nodes of the list; the nodes keep their places and links, as in the
// sorts. A null list or node, or the same node twice, changes nothing.
template <class T>
void IntercambiarElementos(CLista<T>* lista, TNodoLista<T>* a, TNodoLista<T>* b) {
    if (lista && a && b && a != b) {
        std::swap(a->elemento, b->elemento);
    }
}

// Sorts the values in place by the key the function gives each value, in the strict order
// `antes` (smaller first by default). Fewer than two values: nothing happens.
template <class T, class Clave, class Antes = std::less<>>
void OrdenarListaIA(std::span<T> valores, Clave clave, Antes antes = {}) {
    using namespace ordenar_lista_ia;
    if (valores.size() < 2) {
        return;
    }
    std::vector<TEntrada<T, TClave<T, Clave>>> entradas;
    entradas.reserve(valores.size());
    for (const T& valor : valores) {
        entradas.push_back({clave(valor), valor});
    }
    OrdenarEntradas(entradas, antes);
    for (size_t i = 0; i < valores.size(); ++i) {
        valores[i] = entradas[i].valor;
    }
}

// The same over a list: the nodes stay where they are and their items move. A null list is left
// alone.
template <class T, class Clave, class Antes = std::less<>>
void OrdenarListaIA(CLista<T>* lista, Clave clave, Antes antes = {}) {
    using namespace ordenar_lista_ia;
    if (!lista || lista->DarNumElementos() < 2) {
        return;
    }
    std::vector<TEntrada<T, TClave<T, Clave>>> entradas;
    entradas.reserve(size_t(lista->DarNumElementos()));
    for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        entradas.push_back({clave(nodo->elemento), nodo->elemento});
    }
    OrdenarEntradas(entradas, antes);
    auto* nodo = lista->DarCabeza();
    for (const auto& entrada : entradas) {
        nodo->elemento = entrada.valor;
        nodo = nodo->siguiente;
    }
}
