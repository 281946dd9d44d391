#pragma once
// The soldiers' factory by save-game class code, which a saved game's load fills through each
// soldier's own save routine.
#include <cstdint>

class CUnidad;

// A new, empty soldier (13) or critter (14); null for any other code or when out of memory.
CUnidad* CrearUnidadPorTipo(int32_t codigo);
