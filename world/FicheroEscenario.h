#pragma once
// A scenario file open for reading, with the checks all four scenario readers share. The formats
// carry counts, sizes and lengths that the program trusts to allocate and index: each read is
// measured against the bytes the file has left, so a damaged or truncated file fails its reader
// with a clear error instead of a huge allocation or a read of zeros. Once a read fails the file
// stays failed and every further read gives 0.
#include <cstddef>
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"

class CFichero;
struct TCabeceraBloque;

class CFicheroEscenario {
public:
    explicit CFicheroEscenario(CFichero* fichero);

    int32_t LeerEntero();
    float LeerFloat();
    uint8_t LeerByte();
    // float32 x, float32 z.
    TVector2D LeerPunto2D();
    // float32 x, y, z.
    TVector3 LeerPunto3D();
    // Exactly n bytes into the buffer; fails when the file has fewer left.
    void LeerBytes(void* destino, size_t n);
    void Saltar(int64_t n);
    // A count of records at least tamRegistro bytes each: fails (0) for a negative count or one
    // whose records cannot fit in the bytes left.
    int32_t LeerCuenta(int64_t tamRegistro);
    // A length byte and that many characters, terminated; fails when they do not fit in
    // capacidad - 1 characters. The bytes read end at the first zero byte.
    void LeerNombre(char* destino, size_t capacidad);
    // A chunk header whose size stays inside the file.
    void LeerCabecera(TCabeceraBloque* cabecera);
    // Moves to the chunk's end; fails when the contents read ran past it.
    void SaltarFinBloque(const TCabeceraBloque& cabecera);

    // Whether n more bytes can be read; marks the file failed when not.
    bool Quedan(int64_t n);
    // Whether a check failed; the reader's result then is 1.
    bool HaFallado() const { return fallado; }
    void Fallar() { fallado = true; }

private:

    CFichero* fichero = nullptr;
    int64_t tamano = -1;
    bool fallado = false;
};

// The result of a reader that ran over the file: 0, or 1 after a failed check.
[[nodiscard]] inline int ResultadoLectura(const CFicheroEscenario& fichero) {
    return fichero.HaFallado() ? 1 : 0;
}
