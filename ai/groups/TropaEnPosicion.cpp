/*
 * Saves or loads one troop handle with its point and heading, stopping at the first step that
 * fails.
 */
#include "ai/groups/TropaEnPosicion.h"

#include "base/Archivo.h"

int SerializarTropaEnPosicion(TTropaEnPosicion* entrada, CArchivo* archivo,
                              CContextoSerializacion* contexto) {
    if (!entrada || !archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &entrada->idTropa);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &entrada->punto);
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &entrada->rumbo);
    }
    // The closing block step runs only if every field went through.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
