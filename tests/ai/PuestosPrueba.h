#pragma once
// Defence posts a test owns, listed as the village management lists them; each new post takes
// the next key.
#include <memory>
#include <vector>

#include "ai/tactics/PuestoDefensa.h"
#include "base/Lista.h"

struct TPuestosPrueba {
    TPuestoDefensa* Anyadir() {
        propios.push_back(std::make_unique<TPuestoDefensa>());
        TPuestoDefensa* puesto = propios.back().get();
        puesto->clave = static_cast<int32_t>(propios.size()) - 1;
        (void)lista.Anyadir(puesto);
        return puesto;
    }

    std::vector<std::unique_ptr<TPuestoDefensa>> propios;
    CLista<TPuestoDefensa*> lista;
};
