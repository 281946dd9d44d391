#pragma once
// A test of the siege of the sample mission's fort: the mission in play with each side seeing
// through its own visibility map, and the lookups its siege tests share.
#include <cstdint>

#include "combat/actions/EscalaMuralla.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

class AsedioMuestra : public PruebaMisionMuestra {
protected:
    explicit AsedioMuestra(const char* prefijo) : PruebaMisionMuestra(prefijo, true) {}

    // The troop of that id; null once it is gone.
    CTropa* BuscarTropaPorId(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }
    // The structure of that name; null when there is none.
    CEstructura* Estructura(const char* nombre) {
        const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(nombre);
        return nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    }
    // The first ladder standing against a wall; null while there is none.
    CEstructura* EscalaPuesta() {
        CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
        for (int i = 0; i < estructuras.DarNumElementos(); i++) {
            if (estructuras[i]->DarClaseEstructura() == kCodigoClaseEscalaMuralla) {
                return estructuras[i];
            }
        }
        return nullptr;
    }
};
