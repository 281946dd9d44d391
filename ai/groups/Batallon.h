#pragma once
// A computer player's troop group, as far as the troop toolkit walks it: its members' troop ids
// in the order they joined. The group's actions, formations and escorts come with its own code.
#include <cstdint>

#include "base/Lista.h"

class CBatallon {
public:
    // The troop joins the group's members.
    void AnyadirTropa(int32_t idTropa) { tropas.Anyadir(idTropa); }
    // Starts the iterator on the members' troop ids.
    void RecorrerTropas(CIteradorLista<int32_t>* iterador);

private:
    CLista<int32_t> tropas;
};
