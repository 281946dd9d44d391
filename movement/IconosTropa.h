#pragma once
// The icons a troop shows over its head (its type, and the crosses of its special soldiers),
// drawn by the interface from the troop's id. Until the interface's drawing table lands they keep
// only what they were started with and the value they display.
#include <cstdint>

class CMundo;

class CIconosTropa {
public:
    // The troop id, the world and the race of the troop type (the interface draws the race's
    // icon set). 0.
    int Init(int32_t nuevaTropa, CMundo* nuevoMundo, const char* nuevaRaza) {
        idTropa = nuevaTropa;
        mundo = nuevoMundo;
        raza = nuevaRaza;
        return 0;
    }
    void PonerValor(int32_t nuevo) { valor = nuevo; }

    int32_t DarIdTropa() const { return idTropa; }
    CMundo* DarMundo() const { return mundo; }
    const char* DarRaza() const { return raza; }
    int32_t DarValor() const { return valor; }

private:
    int32_t idTropa = -1;
    CMundo* mundo = nullptr;
    const char* raza = nullptr;
    int32_t valor = 0;
};
