/*
 * Exercises a doubly linked list template and its iterator: adding, inserting, removing, searching
 * and emptying, plus the count of traversals in progress that iterators keep on the list.
 * Elementos does the structural checks, walking the links and comparing the ends and the count, so
 * tests that alter the list pass it through there. Other tests cover who owns the items and which
 * nodes the memory manager places in cells.
 */
#include "base/Lista.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/ConGestorMemoria.h"

namespace {

class ListaTest : public ConGestorMemoria {};

// The items from head to tail, checking the backward links on the way.
template <class T>
std::vector<T> Elementos(const CLista<T>& lista) {
    std::vector<T> elementos;
    const TNodoLista<T>* anterior = nullptr;
    for (const TNodoLista<T>* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Each node must point back to the one just visited, and the head to null.
        EXPECT_EQ(nodo->anterior, anterior);
        elementos.push_back(nodo->elemento);
        anterior = nodo;
    }
    // After the walk anterior is the last node, or null for an empty list, which is what the tail
    // has to be in both cases.
    EXPECT_EQ(lista.DarCola(), anterior);
    EXPECT_EQ(lista.DarNumElementos(), static_cast<int>(elementos.size()));
    return elementos;
}

// Returns void because the ASSERT macros leave the function with a plain return.
void Llenar(CLista<int>& lista, const std::vector<int>& elementos) {
    for (int elemento : elementos) {
        ASSERT_NE(lista.Anyadir(elemento), nullptr);
    }
}

TEST_F(ListaTest, AnyadirEnlazaAlFinal) {
    CLista<int> lista;
    EXPECT_TRUE(lista.EstaInicializada());
    EXPECT_EQ(Elementos(lista), std::vector<int>{});

    TNodoLista<int>* nodo = lista.Anyadir(7);
    EXPECT_EQ(nodo->elemento, 7);
    lista.AnyadirAlFinal(8);
    lista.Anyadir(9);
    EXPECT_EQ(Elementos(lista), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(lista.DarCabeza(), nodo);
}

TEST_F(ListaTest, InsertarAntes) {
    struct Caso {
        int antesDe;  // index of the node, -1 for none
        std::vector<int> resultado;
    };
    const Caso casos[] = {
        {0, {5, 10, 20, 30}},
        {1, {10, 5, 20, 30}},
        {2, {10, 20, 5, 30}},
        {-1, {10, 20, 30, 5}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.antesDe);
        CLista<int> lista;
        Llenar(lista, {10, 20, 30});
        TNodoLista<int>* nodo = lista.DarCabeza();
        for (int i = 0; nodo && i < caso.antesDe; i++) {
            nodo = nodo->siguiente;
        }
        // With -1 the node passed is null and the 5 goes to the end. With 2 the loop has stopped
        // at the node of 30, so the result is 10, 20, 5, 30.
        TNodoLista<int>* nuevo = lista.InsertarAntes(5, caso.antesDe < 0 ? nullptr : nodo);
        EXPECT_EQ(nuevo->elemento, 5);
        EXPECT_EQ(Elementos(lista), caso.resultado);
    }
}

TEST_F(ListaTest, QuitarNodoReenlazaSusVecinos) {
    struct Caso {
        std::vector<int> inicial;
        int indice;
        std::vector<int> resultado;
    };
    const Caso casos[] = {
        {{10, 20, 30}, 0, {20, 30}},
        {{10, 20, 30}, 1, {10, 30}},
        {{10, 20, 30}, 2, {10, 20}},
        {{10}, 0, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.indice);
        CLista<int> lista;
        Llenar(lista, caso.inicial);
        TNodoLista<int>* nodo = lista.DarCabeza();
        for (int i = 0; i < caso.indice; i++) {
            nodo = nodo->siguiente;
        }
        // Quitar returns how many items remain: 2 after taking one of three, 0 after taking the
        // only one, when head and tail must both become null.
        EXPECT_EQ(lista.Quitar(nodo), static_cast<int>(caso.resultado.size()));
        EXPECT_EQ(Elementos(lista), caso.resultado);
    }
}

TEST_F(ListaTest, BuscarDaElPrimerNodoConEseElemento) {
    int a = 1;
    int b = 1;  // equal value, another object: lists of pointers compare identity
    CLista<int*> lista;
    TNodoLista<int*>* primero = lista.Anyadir(&a);
    TNodoLista<int*>* conB = lista.Anyadir(&b);
    lista.Anyadir(&a);

    // The address of a is in the list twice; the search runs from the head and gives the earlier
    // node.
    EXPECT_EQ(lista.Buscar(&a), primero);
    EXPECT_EQ(lista.Buscar(&b), conB);
    EXPECT_EQ(lista.Buscar(nullptr), nullptr);
}

TEST_F(ListaTest, VaciarLiberaNodosNoElementosYGuardaLosRecorridos) {
    int items[3] = {1, 2, 3};
    CLista<int*> lista;
    for (int& item : items) {
        lista.Anyadir(&item);
    }
    // Building the iterator on the list raises its traversal count to 1, and it stays attached
    // while the list is emptied.
    CIteradorLista<int*> recorrido(&lista);

    lista.Vaciar();
    EXPECT_EQ(lista.DarCabeza(), nullptr);
    EXPECT_EQ(lista.DarCola(), nullptr);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    EXPECT_EQ(lista.DarRecorridos(), 1);
    // The list holds pointers only, so emptying it must leave the objects they point to intact.
    EXPECT_EQ(items[1], 2);

    lista.Anyadir(&items[0]);
    EXPECT_EQ(lista.Init(), 0);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    // Init goes further than Vaciar: it also sets the traversal count back to 0.
    EXPECT_EQ(lista.DarRecorridos(), 0);
}

// A list that also frees its items, as owning lists of other subsystems do.
class CListaPropietaria : public CLista<int*> {
public:
    void Vaciar() override {
        for (TNodo* nodo = cabeza; nodo; nodo = nodo->siguiente) {
            Liberar(nodo->elemento);
        }
        // The base version runs last because it frees the nodes the loop above has just walked.
        CLista<int*>::Vaciar();
    }
};

TEST_F(ListaTest, InitVaciaPorLaOperacionVirtual) {
    CListaPropietaria lista;
    // The items come from Reservar because the override gives them back with Liberar.
    lista.Anyadir(static_cast<int*>(Reservar(sizeof(int))));
    lista.Anyadir(static_cast<int*>(Reservar(sizeof(int))));

    lista.Init();  // the items would leak if Init skipped the override
    EXPECT_EQ(lista.DarNumElementos(), 0);
}

// Its 12 bytes are more than a pointer takes, so the node around it is expected to fall outside
// the cells.
struct TTriple {
    int32_t a, b, c;
};

TEST_F(ListaTest, NodosDePunterosYEnterosSonCeldas) {
    CLista<void*> punteros;
    CLista<int32_t> enteros;
    CLista<TTriple> triples;
    CGestorMemoria& gestor = DarGestorMemoria();

    EXPECT_TRUE(gestor.EsCelda(punteros.Anyadir(nullptr)));
    EXPECT_TRUE(gestor.EsCelda(enteros.Anyadir(-4)));
    TNodoLista<TTriple>* triple = triples.Anyadir({1, 2, 3});
    EXPECT_FALSE(gestor.EsCelda(triple));
    EXPECT_EQ(triple->elemento.c, 3);
}

TEST_F(ListaTest, ListaDePuntosGuardaElValor) {
    struct TPunto {
        float x, z;
    };
    CLista<TPunto> camino;
    // These fractions are exact in binary, so the values can be compared with plain equality.
    camino.Anyadir({1.5f, 2.5f});
    camino.InsertarAntes({0.25f, 0.5f}, camino.DarCabeza());

    EXPECT_EQ(camino.DarCabeza()->elemento.x, 0.25f);
    EXPECT_EQ(camino.DarCola()->elemento.z, 2.5f);
}

TEST_F(ListaTest, RecorridoEnOrdenConElContadorSubido) {
    CLista<int> lista;
    Llenar(lista, {1, 2, 3});

    std::vector<int> vistos;
    CIteradorLista<int> it;
    ASSERT_EQ(it.Init(&lista), 0);
    EXPECT_EQ(lista.DarRecorridos(), 1);
    for (; !it.Terminado(); it.Siguiente()) {
        vistos.push_back(it.DarElemento());
        // Lives for one pass only: its destructor lowers the count again, so each pass sees 2 and
        // the loop ends with 1.
        CIteradorLista<int> anidado(&lista);
        EXPECT_EQ(lista.DarRecorridos(), 2);
    }
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lista.DarRecorridos(), 1);
    EXPECT_FALSE(it.Siguiente());  // stays over

    // End detaches the iterator and returns the list it was on. A second End has no list, returns
    // null and must not lower the count again.
    EXPECT_EQ(it.End(), &lista);
    EXPECT_EQ(lista.DarRecorridos(), 0);
    EXPECT_EQ(it.End(), nullptr);
    EXPECT_EQ(lista.DarRecorridos(), 0);
}

TEST_F(ListaTest, RecorridoPermiteQuitarElNodoActual) {
    CLista<int> lista;
    Llenar(lista, {1, 2, 3, 4});

    CIteradorLista<int> it(&lista);
    while (!it.Terminado()) {
        TNodoLista<int>* nodo = it.DarNodo();
        // The iterator moves on before the node is removed, because it needs that node's link to
        // find the next one. When 4 is removed the traversal is already over.
        it.Siguiente();
        if (nodo->elemento % 2 == 0) {
            lista.QuitarNodo(nodo);
        }
    }
    EXPECT_EQ(Elementos(lista), (std::vector<int>{1, 3}));
}

}  // namespace
