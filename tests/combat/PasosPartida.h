#pragma once
// What the tours over a shipped battle share: a troop found again by its id each time it is
// wanted, since a troop can die between two steps, and stepping until a state is reached.
#include <cstdint>
#include <functional>

#include "../tools/BatallaMuestra.h"
#include "troops/Tropa.h"

namespace pasos_partida {

// The troop with that id, or null once it is gone (or for -1).
inline CTropa* Tropa(batalla_muestra::CPartidaBatalla& partida, int32_t id) {
    CEnte* ente = id == -1 ? nullptr : partida.Mundo().DarTablaEntes().BuscarHandle(id);
    return ente ? ente->ComoTropa() : nullptr;
}

// Steps until the condition holds, at most that many steps; whether it held.
inline bool PasarHasta(batalla_muestra::CPartidaBatalla& partida, int pasos,
                       const std::function<bool()>& condicion) {
    for (int i = 0; i < pasos; i++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
    }
    return condicion();
}

}  // namespace pasos_partida
