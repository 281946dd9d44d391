#pragma once
// A world's entity table filled up to a number of free slots, so that whatever is created next
// runs out of ids; the slots are given back when it goes.
#include <cstdint>
#include <vector>

#include "world/Ente.h"
#include "world/TablaEntes.h"

class CTablaLlenaPrueba {
public:
    CTablaLlenaPrueba(CTablaEntes* nuevaTabla, int32_t libres) : tabla(nuevaTabla) {
        while (tabla->DarNumVivos() < kNumSlotsEntes - libres) {
            const int32_t id = tabla->RegistrarNuevo(&relleno);
            if (id == -1) {
                break;
            }
            ids.push_back(id);
        }
    }
    ~CTablaLlenaPrueba() { Vaciar(); }
    CTablaLlenaPrueba(const CTablaLlenaPrueba&) = delete;
    CTablaLlenaPrueba& operator=(const CTablaLlenaPrueba&) = delete;

    // The slots taken go back to the table.
    void Vaciar() {
        for (int32_t id : ids) {
            tabla->Quitar(id);
        }
        ids.clear();
    }

private:
    // What the taken slots hold: nothing a lookup of the test's entities ever finds.
    class CRelleno : public CEnte {
    public:
        int DarCodigoClase() const override { return 0; }
    };

    CTablaEntes* tabla;
    CRelleno relleno;
    std::vector<int32_t> ids;
};
