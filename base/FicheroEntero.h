#pragma once
// A whole file read into memory, for the binary formats that are parsed from a byte block.
#include <cstdint>
#include <vector>

// The bytes of the file (plain or archive entry, as AbrirFichero finds it) in place of what the
// vector held. 0, or 1 when it cannot be opened, measured or read whole (the vector is then
// empty).
[[nodiscard]] int LeerFicheroEntero(const char* nombre, std::vector<uint8_t>* datos);
