#pragma once
// The fixed names of unit base types, familiar types, abilities and structure kinds. Definitions
// keep the table's own pointer for such a name, so two names are the same exactly when their
// pointers are; an index into the table is the name's stable number for hashing and saving.

// Names in the table.
constexpr int kNumNombresInternos = 97;

// The table's own copy of the first entry equal to the name without regard to case; null when
// the name is not one of the fixed names (or is null).
const char* InternarNombre(const char* nombre);

// The place in the table of a pointer that InternarNombre returned; -1 for any other pointer.
int DarIndiceNombreInterno(const char* interno);

// The entry at a place of the table; null outside 0..kNumNombresInternos-1.
const char* DarNombreInterno(int indice);
