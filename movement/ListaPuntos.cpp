/*
 * Reads or writes a list of points, SerializarListaPuntos choosing the helper from the archive's
 * direction. Both helpers keep the same order, count then coordinates, and stop at the first step
 * that fails.
 */
#include "movement/ListaPuntos.h"

#include <cstdint>

#include "base/Archivo.h"

namespace {

// Two 32-bit coordinates, so a count of 100 is checked against 800 bytes.
constexpr int64_t kBytesPunto = 8;

int LeerPuntos(CArchivo* archivo, CLista<TVector2D>* lista) {
    lista->Vaciar();
    int32_t cuenta = 0;
    if (archivo->SerializarEntero32(&cuenta) != 0 || !CuentaLegible(archivo, cuenta, kBytesPunto)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        TVector2D punto;
        // A point that fails to load or to be added discards those already read, so the caller
        // gets no half list.
        if (SerializarPunto(archivo, &punto) != 0 || !lista->Anyadir(punto)) {
            lista->Vaciar();
            return 1;
        }
    }
    return 0;
}

int EscribirPuntos(CArchivo* archivo, CLista<TVector2D>* lista) {
    int32_t cuenta = lista->DarNumElementos();
    int resultado = archivo->SerializarEntero32(&cuenta);
    for (TNodoLista<TVector2D>* nodo = lista->DarCabeza(); nodo && resultado == 0;
         nodo = nodo->siguiente) {
        resultado = archivo->SerializarEntero32(&nodo->elemento.x);
        if (resultado == 0) {
            resultado = archivo->SerializarEntero32(&nodo->elemento.z);
        }
    }
    return resultado;
}

}  // namespace

int SerializarListaPuntos(CArchivo* archivo, CLista<TVector2D>* lista) {
    if (!archivo || !lista) {
        return 1;
    }
    return archivo->Escribiendo() ? EscribirPuntos(archivo, lista) : LeerPuntos(archivo, lista);
}
