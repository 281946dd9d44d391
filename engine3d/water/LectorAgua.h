#pragma once
// A cursor over a water file held in memory: little-endian fields read one by one, each checked
// against the bytes left, so that a short or lying file ends the read instead of the program.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Vector3.h"

class CLectorAgua {
public:
    CLectorAgua(const uint8_t* datos, size_t tamano) : datos(datos), tamano(tamano) {}

    size_t DarPosicion() const { return posicion; }
    size_t DarRestante() const { return tamano - posicion; }
    const uint8_t* DarActual() const { return datos + posicion; }
    bool Saltar(size_t n) {
        if (n > DarRestante()) return false;
        posicion += n;
        return true;
    }
    bool IrA(size_t nueva) {
        if (nueva > tamano) return false;
        posicion = nueva;
        return true;
    }
    bool Leer(void* salida, size_t n) {
        if (n > DarRestante()) return false;
        // Nothing to copy may come with no buffer (an empty block's data).
        if (n == 0) return true;
        std::memcpy(salida, datos + posicion, n);
        posicion += n;
        return true;
    }
    bool LeerU8(uint8_t* v) { return Leer(v, 1); }
    bool LeerU16(uint16_t* v) {
        uint8_t b[2];
        if (!Leer(b, 2)) return false;
        *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool LeerU32(uint32_t* v) {
        uint8_t b[4];
        if (!Leer(b, 4)) return false;
        *v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool LeerI32(int32_t* v) {
        uint32_t u = 0;
        if (!LeerU32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool LeerFloat(float* v) {
        uint32_t u = 0;
        if (!LeerU32(&u)) return false;
        std::memcpy(v, &u, sizeof(float));
        return true;
    }
    bool LeerPunto(TVector3* p) { return LeerFloat(&p->x) && LeerFloat(&p->y) && LeerFloat(&p->z); }
    // A count of records of at least tamRegistro bytes each that the bytes left can hold.
    bool LeerCuenta(int32_t* n, size_t tamRegistro) {
        if (!LeerI32(n) || *n < 0) return false;
        return tamRegistro == 0 || static_cast<size_t>(*n) <= DarRestante() / tamRegistro;
    }

private:
    const uint8_t* datos;
    size_t tamano;
    size_t posicion = 0;
};
