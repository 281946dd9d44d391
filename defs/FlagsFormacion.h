#pragma once
// The formation flags a formation file can name, by their place in the reader's table.
#include <cstdint>

int DarNumeroFlagsFormacion();
// The flag's name; null outside the table.
const char* DarNombreFlagFormacion(int indice);
// The flag's bit; 0 outside the table.
uint32_t DarValorFlagFormacion(int indice);
