#pragma once
// The part of the computer players' objectives that the mission load needs until the
// objectives' own work lands: the program-wide counter that numbers them.
#include <cstdint>

class CObjetivo {
public:
    // The id the next objective takes; each saved objective carries it and reading one sets it.
    static int32_t DarContador() { return contador; }
    static void PonerContador(int32_t valor) { contador = valor; }

private:
    static inline int32_t contador = 0;
};

// A newly loaded mission numbers its objectives from 0.
inline void ReiniciarContadorObjetivos() { CObjetivo::PonerContador(0); }
