#pragma once
// Writes .CTG table files for tests and fuzz seeds: the 28-byte header field by field,
// little-endian (magic ".CTG", version, w, a, an ignored word, b, c), then the data bytes as
// given, whatever the dimensions say, so that a test can write a file that lies about them.
//
// Header only.
#include <cstdint>
#include <vector>

#include "EscritorEscenario.h"

namespace ctg_muestra {

struct TCabeceraCTG {
    uint32_t magia = 0x4754432Eu;
    int32_t version = 1;
    int32_t w = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

inline std::vector<uint8_t> EscribirCTG(const TCabeceraCTG& cabecera, const std::vector<uint8_t>& datos) {
    escenario_muestra::CEscritorBytes bytes;
    bytes.Palabra(cabecera.magia).Entero(cabecera.version).Entero(cabecera.w).Entero(cabecera.a);
    bytes.Entero(0).Entero(cabecera.b).Entero(cabecera.c);
    for (uint8_t dato : datos) bytes.Byte(dato);
    return bytes.Bytes();
}

}  // namespace ctg_muestra
