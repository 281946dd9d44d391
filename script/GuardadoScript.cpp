/*
 * Each step serves saving and loading with the same calls: a local starts with the live value, the
 * archive writes or replaces it, and the outcome is then copied out or compared.
 */
#include "script/GuardadoScript.h"

#include "base/Archivo.h"

void SerializarTextoScript(CArchivo* archivo, int* resultado, std::string* texto) {
    if (*resultado != 0) {
        return;
    }
    // When loading, this starting value is replaced by the stored one.
    bool presente = !texto->empty();
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (archivo->Escribiendo()) {
        if (presente && archivo->EscribirTexto(texto->c_str()) != 0) {
            *resultado = 1;
        }
        return;
    }
    char leido[kLongitudTextoGuardado + 2] = "";
    if (presente && archivo->SerializarTexto(leido, sizeof leido) != 0) {
        *resultado = 1;
    }
    *texto = leido;
}

void SerializarIgual(CArchivo* archivo, int* resultado, int32_t valor) {
    int32_t guardado = valor;
    SerializarSiOk32(archivo, nullptr, resultado, &guardado);
    if (*resultado == 0 && guardado != valor) {
        *resultado = 1;
    }
}

void SerializarBloqueScript(CArchivo* archivo, int* resultado, uint8_t* bloque, int32_t tamano) {
    if (*resultado != 0) {
        return;
    }
    bool presente = bloque != nullptr;
    // Checked before any bytes are read, so a presence mismatch leaves the block untouched;
    // loading fills existing memory and allocates none.
    if (archivo->SerializarBool(&presente) != 0 || presente != (bloque != nullptr)) {
        *resultado = 1;
        return;
    }
    if (presente && archivo->SerializarBytes(bloque, 1, tamano) != 0) {
        *resultado = 1;
    }
}
