#pragma once
// Saved lists of structure references: the map's typed lists and a fortress's gates, roofs, hooks
// and barracks keep their structures as (entity handle, class code) pairs.
#include <cstdint>

#include "base/Archivo.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"

// A class code that takes any structure.
constexpr int32_t kCualquierClaseEstructura = -1;

// A count, then each entry as two raw 32-bit values, -1 and -1 for an empty entry. Loading makes
// the list empty (capacity 32, step 32) and keeps, in order, the entries that still name a
// structure of the list's class (any class for kCualquierClaseEstructura). Does nothing when
// *resultado already holds an error; leaves 1 on failure.
template <class T>
void SerializarListaEstructuras(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado, CVectorDinamico<T*>* lista, int32_t codigoLista) {
    constexpr int64_t kBytesReferencia = 8;
    int32_t cuenta = lista->DarNumElementos();
    if (*resultado != 0 || archivo->SerializarEntero32(&cuenta) != 0) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo() &&
        (!CuentaLegible(archivo, cuenta, kBytesReferencia) ||
         lista->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0)) {
        *resultado = 1;
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        T* estructura = archivo->Escribiendo() ? (*lista)[i] : nullptr;
        int32_t handle = estructura ? estructura->DarHandle() : -1;
        int32_t codigo = estructura ? estructura->DarCodigoClase() : -1;
        SerializarSiOk32(archivo, contexto, resultado, &handle);
        SerializarSiOk32(archivo, contexto, resultado, &codigo);
        if (*resultado != 0 || archivo->Escribiendo() ||
            (codigoLista != kCualquierClaseEstructura && codigo != codigoLista)) {
            continue;
        }
        estructura = static_cast<T*>(ResolverRefEstructura(codigo, handle, contexto->DarMundo()));
        if (estructura && lista->Insertar(estructura, -1) != 0) {
            *resultado = 1;
        }
    }
}
