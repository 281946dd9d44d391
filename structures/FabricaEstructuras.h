#pragma once
// The structures' factory by save-game class code, which a saved game's load fills through each
// structure's own save routine.
#include <cstdint>

class CEstructura;

// A new, empty structure of the class with that code; null for any other code.
CEstructura* CrearEstructuraPorTipo(int32_t codigo);
