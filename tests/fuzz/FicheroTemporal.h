#pragma once
// The fuzz input written to a file of the process's own, since the readers read files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/base/PasoArchivo.h"

class CContextoSerializacion;

namespace fuzz {

// Writes the bytes as the file at ruta, replacing what was there; false on failure.
inline bool EscribirBytes(const std::string& ruta, const uint8_t* datos, size_t tamano) {
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool escrito = tamano == 0 || std::fwrite(datos, tamano, 1, f) == 1;
    return std::fclose(f) == 0 && escrito;
}

// Writes the bytes to /tmp/varnholt_fuzz_<pid>_<nombre> and gives its path ("" on failure).
inline std::string EscribirTemporal(const char* nombre, const uint8_t* datos, size_t tamano) {
    std::string ruta = "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_" + nombre;
    return EscribirBytes(ruta, datos, tamano) ? ruta : "";
}

// The input written to a file of the process's own and handed to probar with the path of a
// second file, for a save; both files go afterwards.
template <class FProbar>
void ConFicheros(const char* nombre, const uint8_t* datos, size_t tamano, FProbar probar) {
    const std::string entrada = EscribirTemporal(nombre, datos, tamano);
    if (entrada.empty()) {
        return;
    }
    const std::string salida = entrada + ".otra";
    probar(entrada, salida);
    std::remove(entrada.c_str());
    std::remove(salida.c_str());
}

// objeto->Serializar over the file with the caller's context: a save when escribir, else a load.
template <class T>
int Pasar(const std::string& ruta, bool escribir, T* objeto, CContextoSerializacion* contexto) {
    return prueba::Pasar(ruta, escribir,
                         [&](CArchivo* archivo) { return objeto->Serializar(archivo, contexto); });
}

}  // namespace fuzz
