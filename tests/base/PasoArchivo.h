#pragma once
// One pass of a save or load routine over a file: the archive that unit tests and fuzz targets
// both run their saved forms through.
#include <functional>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"

namespace prueba {

// Runs the save/load operation over the file in that direction; returns its result.
inline int Pasar(const std::string& ruta, bool escribir,
                 const std::function<int(CArchivo*)>& operacion) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(
        AbrirFichero(ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
    archivo.PonerEscribiendo(escribir);
    const int resultado = operacion(&archivo);
    archivo.Cerrar();
    return resultado;
}

}  // namespace prueba
