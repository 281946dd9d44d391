#pragma once
// The steps the village's and its buildings' saves take: each passes its field while no error is
// set, so the first error stays.
#include <cstdint>

#include "base/Archivo.h"

struct TPasoGuardadoPueblo {
    CArchivo* archivo = nullptr;
    int resultado = 0;

    bool Bien() const { return resultado == 0; }
    bool Leyendo() const { return !archivo->Escribiendo(); }
    void Bloque() {
        if (Bien()) resultado = SaltarBloqueArchivo(archivo);
    }
    void Entero(void* valor) {
        if (Bien() && archivo->SerializarEntero32(valor) != 0) resultado = 1;
    }
    void Byte(uint8_t* valor) {
        if (Bien() && archivo->SerializarBytes(valor, 1, 1) != 0) resultado = 1;
    }
    void Texto(char* texto, int tamano) {
        if (Bien() && archivo->SerializarTexto(texto, tamano) != 0) resultado = 1;
    }
    // A presence byte, read back as 0 or 1.
    bool Presencia(bool presente) {
        uint8_t byte = presente ? 1 : 0;
        Byte(&byte);
        return Bien() && byte != 0;
    }
    // A count of items of at least that many bytes each; false when it cannot go on.
    bool Cuenta(int32_t* cuenta, int64_t bytes) {
        Entero(cuenta);
        if (Bien() && Leyendo() && !CuentaLegible(archivo, *cuenta, bytes)) resultado = 1;
        return Bien();
    }
};
