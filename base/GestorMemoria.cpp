#include "base/GestorMemoria.h"

#include <cstdlib>
#include <new>

namespace {

// The manager lives for the whole process and is never destroyed: objects that free memory
// during static destruction still find it. Its blocks go back with CGestorMemoria::End.
union UAlmacenGestor {
    constexpr UAlmacenGestor() : gestor() {}
    ~UAlmacenGestor() {}
    CGestorMemoria gestor;
};
constinit UAlmacenGestor gAlmacen;

}  // namespace

CGestorMemoria& DarGestorMemoria() {
    return gAlmacen.gestor;
}

void* Reservar(size_t tam) {
    return gAlmacen.gestor.Reservar(tam);
}

void Liberar(void* p) {
    gAlmacen.gestor.Liberar(p);
}

int CGestorMemoria::Init(bool usarPool) {
    End();
    if (usarPool) {
        int error = pool.Init(kTamBloqueCeldas, false);
        if (error != 0) {
            return error;
        }
    }
    cabeza = cola = nullptr;
    iniciado = true;
    this->usarPool = usarPool;
    return 0;
}

void CGestorMemoria::End() {
    if (!iniciado) {
        return;
    }
    cabeza = cola = nullptr;
    pool.Liberar();
    iniciado = false;
    usarPool = false;
}

void* CGestorMemoria::Reservar(size_t tam) {
    if (tam == 0) {
        return nullptr;
    }
    if (usarPool && tam == kTamCelda) {
        return TomarCelda();
    }
    return std::malloc(tam);
}

void CGestorMemoria::Liberar(void* p) {
    if (!p) {
        return;
    }
    if (usarPool && EsCelda(p)) {
        DevolverCelda(p);
    } else {
        std::free(p);
    }
}

bool CGestorMemoria::EsCelda(const void* p) const {
    return pool.ContieneEnBloqueNuevo(p) || pool.Contiene(p);
}

// The oldest freed cell first; a new one from the pool when none is free.
void* CGestorMemoria::TomarCelda() {
    TCelda* celda = cabeza;
    if (!celda) {
        return pool.Reservar(kTamCelda);
    }
    cabeza = celda->siguiente;
    if (cabeza) {
        cabeza->anterior = nullptr;
    } else {
        cola = nullptr;
    }
    return celda;
}

void CGestorMemoria::DevolverCelda(void* p) {
    TCelda* celda = new (p) TCelda;  // the first word keeps what the last owner wrote
    celda->siguiente = nullptr;
    celda->anterior = cola;
    if (cola) {
        cola->siguiente = celda;
    } else {
        cabeza = celda;
    }
    cola = celda;
}
