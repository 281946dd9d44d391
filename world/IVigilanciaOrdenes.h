#pragma once
// The script order watches: a player's order to some entities fires the watches of its key
// whose filters match. The interface implements it; a headless world has none.
#include <cstdint>

// One entity an order went to: its id and its entity type.
struct TEnteVigilado {
    int32_t id = -1;
    int32_t tipo = 0;
};

class IVigilanciaOrdenes {
public:
    virtual ~IVigilanciaOrdenes() = default;
    // The order of the watch key went to the n entities of the list; nombre is the ability the
    // order names, null for none.
    virtual void NotificarOrden(int32_t clave, const TEnteVigilado* lista, int32_t n,
                                const char* nombre) = 0;
};
