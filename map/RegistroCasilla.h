#pragma once
// A small cell record that other objects embed in their saved records: two 32-bit values and a
// byte, nine bytes in all.
#include <cstdint>

#include "base/Archivo.h"

struct TRegistroCasilla {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t dato = 0;
};

// The record as one block, field by field. 0 on success; 1 without an archive or a context, or
// when a value cannot be passed.
inline int SerializarRegistroCasilla(CArchivo* archivo, CContextoSerializacion* contexto,
                                     TRegistroCasilla* registro) {
    if (!archivo || !contexto || !registro) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &registro->x);
    SerializarSiOk32(archivo, contexto, &resultado, &registro->y);
    char dato = static_cast<char>(registro->dato);
    if (resultado == 0 && archivo->SerializarByte(&dato) != 0) {
        resultado = 1;
    }
    registro->dato = static_cast<uint8_t>(dato);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
