/*
 * Passes seeks, reads and size queries to one file object, which Abrir obtains from a creator and
 * Cerrar closes and returns. These calls take the same recursive mutex that Lock and Unlock
 * expose, so a thread can hold it across SetPointer and Read without deadlocking.
 */
#include "video/StreamLector.h"

#include <limits>

CStreamLector::~CStreamLector() {
    Cerrar();
}

TError CStreamLector::Abrir(const char* nombre, ICreadorFicheroDShow* creador) {
    Cerrar();
    // Set only after Cerrar, which must return the old file object to the creator that made it.
    this->creador = creador;
    if (nombre == nullptr || creador == nullptr) {
        return 1;
    }
    fichero = creador->CrearFichero(nombre);
    if (fichero == nullptr) {
        return 1;
    }
    abierto = true;
    return 0;
}

void CStreamLector::Cerrar() {
    std::lock_guard<std::recursive_mutex> guarda(cerrojo);
    if (abierto) {
        fichero->Close();
        creador->DestruirFichero(fichero);
        fichero = nullptr;
        abierto = false;
    }
}

int32_t CStreamLector::SetPointer(int64_t posicion) {
    std::lock_guard<std::recursive_mutex> guarda(cerrojo);
    if (!abierto || posicion < 0 || posicion > std::numeric_limits<uint32_t>::max()) {
        return 1;
    }
    return fichero->SetPointer(static_cast<uint32_t>(posicion)) == 0 ? 0 : 1;
}

int32_t CStreamLector::Read(void* buffer, uint32_t bytes, bool /*alineado*/, uint32_t* leidos) {
    std::lock_guard<std::recursive_mutex> guarda(cerrojo);
    *leidos = 0;
    if (abierto) {
        // The file object's result is not passed on; callers judge the read by leidos.
        fichero->Read(buffer, bytes, true, leidos);
    }
    return 0;
}

int64_t CStreamLector::Size(int64_t* disponible) {
    std::lock_guard<std::recursive_mutex> guarda(cerrojo);
    int64_t tamano = abierto ? fichero->Size() : 0;
    if (disponible != nullptr) {
        *disponible = tamano;
    }
    return tamano;
}
