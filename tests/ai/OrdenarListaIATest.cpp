/*
 * Checks the sort and the item swap behind it, on arrays and on linked lists. One table of cases
 * drives both: each entry is copied into a vector and into a CLista, sorted through the matching
 * Ordenar overload, and read back as a string of labels to compare with the expected one. The list
 * tests also record node addresses before the call, because the items have to move between nodes
 * that stay linked as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ai/analysis/OrdenarListaIA.h"
#include "base/Lista.h"

namespace {

// The label plays no part in the ordering, so it tells apart entries whose keys are equal.
struct TValor {
    int clave = 0;
    char etiqueta = 0;
};

int ClaveDe(const TValor& valor) { return valor.clave; }

std::string Etiquetas(std::span<const TValor> valores) {
    std::string etiquetas;
    for (const TValor& valor : valores) {
        etiquetas += valor.etiqueta;
    }
    return etiquetas;
}

std::string Etiquetas(const CLista<TValor>& lista) {
    std::string etiquetas;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        etiquetas += nodo->elemento.etiqueta;
    }
    return etiquetas;
}

struct CasoOrden {
    const char* nombre;
    std::vector<TValor> entrada;
    // True sorts with std::greater<>; false leaves out the comparator and so tests the default,
    // lowest first.
    bool deMayorAMenor;
    const char* esperado;
};

// Worked by hand through both passes. The equal keys of b and c, and of b and d, end in the
// order the passes leave them, not in the input order.
const CasoOrden kCasosOrden[] = {
    {"empty", {}, false, ""},
    {"one entry", {{7, 'a'}}, false, "a"},
    {"already sorted", {{1, 'a'}, {2, 'b'}, {3, 'c'}}, false, "abc"},
    {"equal keys swap places", {{5, 'a'}, {3, 'b'}, {3, 'c'}, {1, 'd'}}, false, "dcba"},
    {"all keys equal", {{4, 'a'}, {4, 'b'}, {4, 'c'}}, false, "abc"},
    {"highest first", {{1, 'a'}, {5, 'b'}, {3, 'c'}, {5, 'd'}}, true, "bdca"},
};

// Passing no comparator at all, rather than std::less<>, keeps the default argument under test.
void Ordenar(std::span<TValor> valores, bool deMayorAMenor) {
    if (deMayorAMenor) {
        OrdenarListaIA(valores, ClaveDe, std::greater<>());
    } else {
        OrdenarListaIA(valores, ClaveDe);
    }
}

void Ordenar(CLista<TValor>* lista, bool deMayorAMenor) {
    if (deMayorAMenor) {
        OrdenarListaIA(lista, ClaveDe, std::greater<>());
    } else {
        OrdenarListaIA(lista, ClaveDe);
    }
}

TEST(OrdenarListaIATest, ArraysAndListsEndInTheOrderOfTheTwoPasses) {
    for (const CasoOrden& caso : kCasosOrden) {
        // Sorted as a copy, since the table is const and the list below is filled from the same
        // unsorted input.
        std::vector<TValor> valores = caso.entrada;
        Ordenar(std::span<TValor>(valores), caso.deMayorAMenor);
        EXPECT_EQ(Etiquetas(valores), caso.esperado) << caso.nombre;

        CLista<TValor> lista;
        std::vector<CLista<TValor>::TNodo*> nodos;
        for (const TValor& valor : caso.entrada) {
            nodos.push_back(lista.Anyadir(valor));
        }
        Ordenar(&lista, caso.deMayorAMenor);
        EXPECT_EQ(Etiquetas(lista), caso.esperado) << caso.nombre;
        // The values moved, the nodes did not.
        auto* nodo = lista.DarCabeza();
        // The label check above has already fixed the length, so this walk only compares
        // addresses; the null guard keeps a short list from being dereferenced.
        for (auto* esperado : nodos) {
            EXPECT_EQ(nodo, esperado) << caso.nombre;
            nodo = nodo ? nodo->siguiente : nullptr;
        }
    }
}

TEST(OrdenarListaIATest, SwappingTwoNodesMovesTheirItemsAndKeepsTheNodes) {
    CLista<TValor> lista;
    std::vector<CLista<TValor>::TNodo*> nodos;
    // A std::string rather than a bare literal, whose closing zero would add a fifth node.
    for (char etiqueta : std::string("abcd")) {
        nodos.push_back(lista.Anyadir(TValor{0, etiqueta}));
    }
    // The rows build on each other: every swap acts on the list as the row before left it, so
    // their order matters. From abcd, swapping nodes 0 and 2 gives cbad, swapping them again gives
    // abcd, and nodes 2 and 3 give abdc, which the last three rows must leave as it is.
    const struct {
        const char* nombre;
        CLista<TValor>* lista;
        CLista<TValor>::TNodo* a;
        CLista<TValor>::TNodo* b;
        const char* esperado;
    } casos[] = {
        {"head with the third", &lista, nodos[0], nodos[2], "cbad"},
        {"back again, the other way round", &lista, nodos[2], nodos[0], "abcd"},
        {"neighbours at the tail", &lista, nodos[2], nodos[3], "abdc"},
        {"the same node", &lista, nodos[1], nodos[1], "abdc"},
        {"no second node", &lista, nodos[1], nullptr, "abdc"},
        {"no list", nullptr, nodos[0], nodos[1], "abdc"},
    };
    for (const auto& caso : casos) {
        IntercambiarElementos(caso.lista, caso.a, caso.b);
        EXPECT_EQ(Etiquetas(lista), caso.esperado) << caso.nombre;
    }
    auto* nodo = lista.DarCabeza();
    for (auto* esperado : nodos) {
        EXPECT_EQ(nodo, esperado) << "the nodes stay where they were";
        nodo = nodo ? nodo->siguiente : nullptr;
    }
}

TEST(OrdenarListaIATest, NoListIsLeftAlone) {
    // The cast gives the template a list type to deduce from; a bare nullptr has none. Returning
    // normally is the whole check.
    OrdenarListaIA(static_cast<CLista<TValor>*>(nullptr), ClaveDe);
}

}  // namespace
