#pragma once
// The doubly linked list used everywhere, with its walking iterator. A list never frees what its
// items point to: the owner releases them before or after emptying the list.
#include <new>
#include <type_traits>

#include "base/GestorMemoria.h"

// A node keeps its value inline, followed by the links. Nodes of pointers and 32-bit values are
// exactly one memory-manager cell.
template <class T>
struct TNodoLista {
    T elemento;
    TNodoLista* siguiente;
    TNodoLista* anterior;
};
static_assert(sizeof(TNodoLista<void*>) == kTamCelda);
static_assert(sizeof(TNodoLista<int>) == kTamCelda);

template <class T>
class CIteradorLista;

template <class T>
class CLista {
    static_assert(std::is_trivially_copyable_v<T>, "list items are plain values");

public:
    using TNodo = TNodoLista<T>;

    CLista() { inicializada = true; }
    // Frees the nodes only.
    virtual ~CLista() {
        if (inicializada) {
            LiberarNodos();
        }
    }
    CLista(const CLista&) = delete;
    CLista& operator=(const CLista&) = delete;

    // Frees every node (items untouched) and leaves the list empty. Does nothing on a list whose
    // initialised flag is clear. The walk counter is kept.
    virtual void Vaciar() {
        if (inicializada) {
            LiberarNodos();
        }
    }
    // Frees every node without looking at the initialised flag; the list is then empty.
    void LiberarNodos() {
        TNodo* nodo = cabeza;
        while (nodo) {
            TNodo* siguiente = nodo->siguiente;
            Liberar(nodo);
            nodo = siguiente;
        }
        cabeza = cola = nullptr;
        numElementos = 0;
    }
    // Empties the list through Vaciar and starts it anew with no walks under way. Returns 0.
    int Init() {
        Vaciar();
        inicializada = true;
        cabeza = cola = nullptr;
        recorridos = 0;
        numElementos = 0;
        return 0;
    }

    // Appends the item at the tail. Returns its node, or null (list unchanged) when out of memory.
    TNodo* Anyadir(const T& elemento) {
        TNodo* nodo = NuevoNodo(elemento);
        if (!nodo) {
            return nullptr;
        }
        nodo->anterior = cola;
        if (cola) {
            cola->siguiente = nodo;
        } else {
            cabeza = nodo;
        }
        cola = nodo;
        numElementos++;
        return nodo;
    }
    TNodo* AnyadirAlFinal(const T& elemento) { return Anyadir(elemento); }
    // Inserts the item before the given node (at the tail when the node is null). Returns the new
    // node, or null (list unchanged) when out of memory.
    TNodo* InsertarAntes(const T& elemento, TNodo* antesDe) {
        if (!antesDe) {
            return Anyadir(elemento);
        }
        TNodo* nodo = NuevoNodo(elemento);
        if (!nodo) {
            return nullptr;
        }
        nodo->siguiente = antesDe;
        nodo->anterior = antesDe->anterior;
        if (antesDe->anterior) {
            antesDe->anterior->siguiente = nodo;
        } else {
            cabeza = nodo;
        }
        antesDe->anterior = nodo;
        numElementos++;
        return nodo;
    }
    // The first node, from the head, whose item equals the given one; null when none.
    TNodo* Buscar(const T& elemento) const {
        for (TNodo* nodo = cabeza; nodo; nodo = nodo->siguiente) {
            if (nodo->elemento == elemento) {
                return nodo;
            }
        }
        return nullptr;
    }
    // Unlinks and frees a node of this list.
    void QuitarNodo(TNodo* nodo) {
        if (!nodo) {
            return;
        }
        if (nodo->anterior) {
            nodo->anterior->siguiente = nodo->siguiente;
        } else {
            cabeza = nodo->siguiente;
        }
        if (nodo->siguiente) {
            nodo->siguiente->anterior = nodo->anterior;
        } else {
            cola = nodo->anterior;
        }
        Liberar(nodo);
        numElementos--;
    }
    // QuitarNodo, giving the count left.
    int Quitar(TNodo* nodo) {
        QuitarNodo(nodo);
        return numElementos;
    }

    TNodo* DarCabeza() const { return cabeza; }
    TNodo* DarCola() const { return cola; }
    int DarNumElementos() const { return numElementos; }
    // How many iterators are walking the list now.
    int DarRecorridos() const { return recorridos; }
    bool EstaInicializada() const { return inicializada; }

protected:
    static TNodo* NuevoNodo(const T& elemento) {
        void* memoria = Reservar(sizeof(TNodo));
        return memoria ? new (memoria) TNodo{elemento, nullptr, nullptr} : nullptr;
    }

    TNodo* cabeza = nullptr;
    TNodo* cola = nullptr;
    bool inicializada = false;
    int recorridos = 0;
    int numElementos = 0;

    friend class CIteradorLista<T>;
};

// A walk over a list from its head. While bound, the list's walk counter counts it.
template <class T>
class CIteradorLista {
public:
    CIteradorLista() = default;
    explicit CIteradorLista(CLista<T>* lista) { Init(lista); }
    ~CIteradorLista() { End(); }
    CIteradorLista(const CIteradorLista&) = delete;
    CIteradorLista& operator=(const CIteradorLista&) = delete;

    // Unbinds the previous list and binds this one, at its head. Returns 1 for a null list
    // (the iterator stays unbound), else 0.
    int Init(CLista<T>* nueva) {
        End();
        if (!nueva) {
            return 1;
        }
        lista = nueva;
        lista->recorridos++;
        actual = lista->cabeza;
        return 0;
    }
    // Steps to the next node. Returns false when the walk is over.
    bool Siguiente() {
        if (actual) {
            actual = actual->siguiente;
        }
        return actual != nullptr;
    }
    // Unbinds the list, returning it (null when none was bound).
    CLista<T>* End() {
        CLista<T>* ligada = lista;
        if (lista) {
            lista->recorridos--;
            lista = nullptr;
        }
        actual = nullptr;
        return ligada;
    }

    bool Terminado() const { return actual == nullptr; }
    TNodoLista<T>* DarNodo() const { return actual; }
    // The item of the current node; only while the walk is not over.
    T& DarElemento() const { return actual->elemento; }

private:
    TNodoLista<T>* actual = nullptr;
    CLista<T>* lista = nullptr;
};
