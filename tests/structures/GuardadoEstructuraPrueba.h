#pragma once
// A structure's save and load through a temporary file, for the kinds' round trips.
#include <memory>
#include <string>

#include "structures/Estructura.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace prueba {

// The structure saved to (escribir) or loaded from the file of the world; the save's result.
inline int PasarEstructura(const std::string& ruta, CMundo* mundo, CEstructura* estructura,
                           bool escribir) {
    return Pasar(ruta, escribir, [&](CArchivo* archivo) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(mundo);
        return estructura->Serializar(archivo, &contexto);
    });
}

// A new structure of the class code loaded from the bytes; null when the load fails.
inline std::unique_ptr<CEstructura> CargarEstructura(const std::string& ruta, CMundo* mundo,
                                                     int32_t codigo,
                                                     const TBytesArchivo& bytes) {
    Escribir(ruta, bytes);
    std::unique_ptr<CEstructura> cargada(CrearEstructuraPorTipo(codigo));
    if (!cargada || PasarEstructura(ruta, mundo, cargada.get(), false) != 0) {
        return nullptr;
    }
    return cargada;
}

}  // namespace prueba
