/*
 * Moves a troop order in and out of two forms: the archive, through Serializar, and a flat
 * little-endian record, through EscribirBytes and LeerBytes. The two byte methods mirror each
 * other offset by offset, so a change to one needs the same change in the other. The archive form
 * keeps its own field sequence and leaves out relleno.
 */
#include "troops/OrdenTropa.h"

#include <bit>
#include <cstring>

#include "base/Archivo.h"
#include "base/OrdenBytes.h"

namespace {

// Lowest byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
void PonerLE32(uint8_t* destino, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        destino[i] = static_cast<uint8_t>(valor >> (8 * i));
    }
}

// Keeps the exact bit pattern of the float, with no rounding or conversion.
void PonerRealLE(uint8_t* destino, float valor) {
    PonerLE32(destino, std::bit_cast<uint32_t>(valor));
}

int32_t EnteroLE(const uint8_t* origen) {
    return static_cast<int32_t>(ValorLE32(origen));
}

float RealLE(const uint8_t* origen) {
    return std::bit_cast<float>(ValorLE32(origen));
}

// One step of a save sequence: runs only while no step has failed, and keeps the first failure.
template <class TPaso>
void Seguir(int* resultado, TPaso paso) {
    if (*resultado == 0 && paso() != 0) {
        *resultado = 1;
    }
}

}  // namespace

int TOrdenTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &codigo);
    // The order's point must be a place; its other values are whatever the order carries.
    SerializarFinitosSiOk(archivo, &resultado, {&x, &z});
    // The array order is the order in the archive. Pointers to void let floats and integers share
    // one loop, which works because each field is 32 bits wide.
    void* const campos[] = {&extra, &parametro, &valor, &reservado, &tipoAccion};
    for (void* campo : campos) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    Seguir(&resultado, [&] { return archivo->SerializarBytes(&bandera, 1, 1); });
    Seguir(&resultado, [&] { return archivo->SerializarBytes(&notificar, 1, 1); });
    SerializarSiOk32(archivo, contexto, &resultado, &opciones);
    Seguir(&resultado, [&] { return SaltarBloqueArchivo(archivo); });
    Seguir(&resultado, [&] { return archivo->SerializarTexto(nombre, kTamNombreOrden); });
    Seguir(&resultado, [&] { return SaltarBloqueArchivo(archivo); });
    Seguir(&resultado, [&] { return SaltarBloqueArchivo(archivo); });
    return resultado;
}

// The destination must hold 40 + kTamNombreOrden bytes: eight 32-bit values, four single bytes at
// 32 to 35, opciones at 36 and the name from 40.
void TOrdenTropa::EscribirBytes(uint8_t* destino) const {
    PonerLE32(destino + 0, static_cast<uint32_t>(codigo));
    PonerRealLE(destino + 4, x);
    PonerRealLE(destino + 8, z);
    PonerRealLE(destino + 12, extra);
    PonerRealLE(destino + 16, parametro);
    PonerLE32(destino + 20, static_cast<uint32_t>(valor));
    PonerLE32(destino + 24, static_cast<uint32_t>(reservado));
    PonerLE32(destino + 28, static_cast<uint32_t>(tipoAccion));
    destino[32] = bandera;
    destino[33] = notificar;
    destino[34] = relleno[0];
    destino[35] = relleno[1];
    PonerLE32(destino + 36, opciones);
    std::memcpy(destino + 40, nombre, kTamNombreOrden);
}

void TOrdenTropa::LeerBytes(const uint8_t* origen) {
    codigo = EnteroLE(origen + 0);
    x = RealLE(origen + 4);
    z = RealLE(origen + 8);
    extra = RealLE(origen + 12);
    parametro = RealLE(origen + 16);
    valor = EnteroLE(origen + 20);
    reservado = EnteroLE(origen + 24);
    tipoAccion = EnteroLE(origen + 28);
    bandera = origen[32];
    notificar = origen[33];
    relleno[0] = origen[34];
    relleno[1] = origen[35];
    opciones = ValorLE32(origen + 36);
    std::memcpy(nombre, origen + 40, kTamNombreOrden);
    // Forces a terminator, so a name that fills the whole field loses its last character instead
    // of running on.
    nombre[kTamNombreOrden - 1] = 0;
}
