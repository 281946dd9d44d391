#pragma once
// The structures' factory by save-game class code, which a saved game's load fills through each
// structure's own save routine. Until the structures' own work lands it makes the classes the
// logic map knows.
#include <cstdint>

class CEstructura;

// A new, empty structure of the class with that code; null for any other code, and for the
// ladder (2), which has no form here yet.
CEstructura* CrearEstructuraPorTipo(int32_t codigo);
