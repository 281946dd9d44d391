#pragma once
// Where an order takes effect: one executor per order type turns the decoded fields and the
// selection into operations on the world's troops, soldiers, structures and civilizations. Every
// peer runs the same executors over the same orders, so nothing here reads the local player, the
// clock or anything outside the simulation. Executors never report failure: each troop operation
// checks by itself whether the troop can take the order.
#include <cstdint>

#include "orders/CodificadorOrdenes.h"

class CEnte;
class CEstructura;
class CMundo;
class CTropa;

// How an executor reads the selection.
enum TReglaSeleccion : int32_t {
    REGLA_NINGUNA,   // the order names what it acts on
    REGLA_T,         // troop entries that resolve to a troop
    REGLA_TS,        // those, and soldier entries acting on the soldier's troop
    REGLA_A,         // every entry that resolves to a troop, whatever its kind
    REGLA_S,         // the first entry, a structure entry resolving to a structure
    REGLA_E,         // every entry that resolves to an entity
};

class CControladorJuego {
public:
    // The world whose entities the orders name; its game mode gives the pause, the step and the
    // interface. 0.
    int Init(CMundo* nuevoMundo);
    void End() { inicializado = false; }
    bool EstaInicializado() const { return inicializado; }
    // The selection of the order being executed; not owned.
    void PonerSeleccion(TListaSeleccion* lista) { seleccion = lista; }
    CMundo* DarMundo() const { return mundo; }

    // Runs the executor of the type over its decoded values; a type without one does nothing.
    // The values may change (the ability order's point), and what is left is what is recorded.
    void Ejecutar(int32_t tipo, TValoresOrden* valores);

    // The entities the rule gives over the selection, in list order.
    template <class F>
    void ParaCadaTropa(TReglaSeleccion regla, F hacer);
    // Every entry that resolves to an entity, with its entry.
    template <class F>
    void ParaCadaEnte(F hacer);
    CEstructura* DarEstructuraSeleccionada() const;
    CEnte* ResolverEntrada(const TEntradaSeleccion& entrada) const;

private:
    CTropa* TropaDeEntrada(TReglaSeleccion regla, const TEntradaSeleccion& entrada) const;

    bool inicializado = false;
    TListaSeleccion* seleccion = nullptr;
    CMundo* mundo = nullptr;
    int32_t reservado = 0;
};

template <class F>
void CControladorJuego::ParaCadaTropa(TReglaSeleccion regla, F hacer) {
    for (TNodoLista<TEntradaSeleccion*>* nodo = seleccion ? seleccion->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (CTropa* tropa = nodo->elemento ? TropaDeEntrada(regla, *nodo->elemento) : nullptr) {
            hacer(tropa);
        }
    }
}

template <class F>
void CControladorJuego::ParaCadaEnte(F hacer) {
    for (TNodoLista<TEntradaSeleccion*>* nodo = seleccion ? seleccion->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (CEnte* ente = nodo->elemento ? ResolverEntrada(*nodo->elemento) : nullptr) {
            hacer(ente, *nodo->elemento);
        }
    }
}
