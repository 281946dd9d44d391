/*
 * Reads scenario data through a CFichero, measuring each request against the file's size before
 * any byte is taken. Single values, blocks, skips and counts all pass through Quedan, and one
 * flag, fallado, which no method clears, carries a failure to later calls. A caller can therefore
 * read a whole record and test HaFallado once before acting on the values.
 */
#include "world/FicheroEscenario.h"

#include <cstring>

#include "base/Fichero.h"

CFicheroEscenario::CFicheroEscenario(CFichero* nuevo) : fichero(nuevo) {
    // A size that cannot be told leaves nothing to check the counts against.
    tamano = fichero ? fichero->DarTamano() : -1;
    fallado = tamano < 0;
}

bool CFicheroEscenario::Quedan(int64_t n) {
    if (fallado) {
        return false;
    }
    const int64_t posicion = fichero->DarPosicion();
    // Comparing with the bytes left, instead of adding n to the position, keeps a huge n from
    // overflowing. With a size of 100 and a position of 96, n of 4 passes and 5 fails.
    if (n < 0 || posicion < 0 || n > tamano - posicion) {
        fallado = true;
    }
    return !fallado;
}

void CFicheroEscenario::LeerBytes(void* destino, size_t n) {
    if (!Quedan(static_cast<int64_t>(n)) || fichero->Leer(destino, 1, n) != n) {
        fallado = true;
        std::memset(destino, 0, n);
    }
}

int32_t CFicheroEscenario::LeerEntero() {
    return Quedan(4) ? fichero->LeerEntero() : 0;
}

float CFicheroEscenario::LeerFloat() {
    return Quedan(4) ? fichero->LeerFloat() : 0.0f;
}

uint8_t CFicheroEscenario::LeerByte() {
    return Quedan(1) ? fichero->LeerByte() : 0;
}

TVector2D CFicheroEscenario::LeerPunto2D() {
    const float x = LeerFloat();
    const float z = LeerFloat();
    return CrearVector2D(x, z);
}

TVector3 CFicheroEscenario::LeerPunto3D() {
    const float x = LeerFloat();
    const float y = LeerFloat();
    const float z = LeerFloat();
    return CrearVector3(x, y, z);
}

void CFicheroEscenario::Saltar(int64_t n) {
    if (Quedan(n) && fichero->Posicionar(n, FICHERO_DESDE_ACTUAL)) {
        fallado = true;
    }
}

int32_t CFicheroEscenario::LeerCuenta(int64_t tamRegistro) {
    const int32_t cuenta = LeerEntero();
    // The product is 64-bit: a cuenta of 1000 with records of 44 bytes needs 44000 bytes left.
    if (cuenta < 0 || !Quedan(cuenta * tamRegistro)) {
        fallado = true;
        return 0;
    }
    return cuenta;
}

void CFicheroEscenario::LeerNombre(char* destino, size_t capacidad) {
    destino[0] = '\0';
    const uint8_t longitud = LeerByte();
    // A length equal to capacidad already fails, since the terminator needs a byte; a capacity of
    // 256 takes any length byte.
    if (fallado || longitud >= capacidad) {
        fallado = true;
        return;
    }
    LeerBytes(destino, longitud);
    destino[longitud] = '\0';
}

void CFicheroEscenario::LeerCabecera(TCabeceraBloque* cabecera) {
    if (!fallado && LeerCabeceraBloque(*cabecera, fichero) != 0) {
        fallado = true;
    }
}

void CFicheroEscenario::SaltarFinBloque(const TCabeceraBloque& cabecera) {
    if (fallado) {
        return;
    }
    const int64_t fin = cabecera.inicio + static_cast<int64_t>(cabecera.tamano);
    if (fichero->DarPosicion() > fin || ::SaltarFinBloque(cabecera, fichero) != 0) {
        fallado = true;
    }
}
