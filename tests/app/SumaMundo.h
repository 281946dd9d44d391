#pragma once
// The checksum of a world the lock-step tests compare: FNV-1a 64 of what the simulation decides,
// that is every troop's side, place and soldiers (place and hit points), the world tick and the
// generator's state. A saved game's bytes would not do: they also hold what this machine's player
// sees, which differs from peer to peer by design.
#include <cstdint>
#include <cstring>

#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace suma_mundo {

class CSumaFnv {
public:
    template <class T>
    void Anyadir(const T& valor) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &valor, sizeof(T));
        for (unsigned char b : bytes) {
            suma = (suma ^ b) * 1099511628211ull;
        }
    }
    uint64_t Dar() const { return suma; }

private:
    uint64_t suma = 14695981039346656037ull;
};

inline uint64_t Suma(CMundo& mundo) {
    CSumaFnv suma;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        suma.Anyadir(civilizaciones[i]->DarIndice());
        for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
            const CTropa* tropa = t->elemento;
            suma.Anyadir(tropa->DarHandle());
            suma.Anyadir(tropa->DarPosicion2D());
            for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                suma.Anyadir(u->elemento->DarPosicion3D());
                suma.Anyadir(u->elemento->DarVida());
            }
        }
    }
    suma.Anyadir(mundo.DarTicks());
    suma.Anyadir(DarSemillaAleatorio());
    return suma.Dar();
}

}  // namespace suma_mundo
