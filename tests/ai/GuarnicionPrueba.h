#pragma once
// A structure that holds troops in its occupancy, as a garrison does, and lets one out when
// asked, noting which.
#include <cstdint>
#include <vector>

#include "structures/Estructura.h"
#include "structures/Ocupacion.h"

class CGuarnicionPrueba : public CEstructura {
public:
    using CEstructura::PonerOcupacion;
    void QuitarTropa(int32_t idTropa) override {
        bool tortuga = false;
        DarOcupacion()->SacarTropa(idTropa, &tortuga);
        liberadas.push_back(idTropa);
    }
    std::vector<int32_t> liberadas;
};
