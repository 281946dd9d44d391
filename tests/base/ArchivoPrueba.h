#pragma once
// Test-side round trips through a save file: an archive over a temporary file in one direction
// (PasoArchivo.h), and the file's bytes read or written whole, so a test can compare or damage a saved form.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "tests/base/PasoArchivo.h"

namespace prueba {

using TBytesArchivo = std::vector<uint8_t>;

// A file of the test's temporary folder, apart per process so parallel runs do not meet.
inline std::string RutaTemporal(const char* prefijo, const char* nombre) {
    return ::testing::TempDir() + prefijo + "_" + std::to_string(getpid()) + "_" + nombre;
}

template <class TBytes = TBytesArchivo>
TBytes Leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

template <class TBytes>
void Escribir(const std::string& ruta, const TBytes& bytes) {
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Appends a 32-bit value in little-endian order.
inline void Anyadir32(TBytesArchivo* bytes, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        bytes->push_back(static_cast<uint8_t>(valor >> (8 * i)));
    }
}

}  // namespace prueba
