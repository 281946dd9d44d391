/*
 * Copies camera orders and reads or writes them through an archive. Both jobs treat the scalar
 * fields directly and hand the two optional paths to a helper each, since a path may be absent and
 * is owned by one order alone.
 */
#include "interface/OrdenCamara.h"

#include <new>

#include "base/Archivo.h"

namespace {

// Only a built path is copied.
std::unique_ptr<CRecorridoCamara> CopiarRecorrido(const std::unique_ptr<CRecorridoCamara>& r) {
    // An order copied before its path is built therefore has none, and TieneRecorrido can turn
    // false in the copy.
    if (!r || !r->EstaConstruido()) {
        return nullptr;
    }
    auto copia = std::make_unique<CRecorridoCamara>();
    copia->Copiar(*r);
    return copia;
}

int SerializarRecorrido(CArchivo* archivo, CContextoSerializacion* contexto,
                        std::unique_ptr<CRecorridoCamara>* recorrido) {
    bool presente = *recorrido != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // Loading replaces any path already held, with an empty one to fill or with null. The
        // nothrow form turns lack of memory into an error result instead of an exception.
        recorrido->reset(presente ? new (std::nothrow) CRecorridoCamara : nullptr);
        if (presente && !*recorrido) {
            return 1;
        }
    }
    return presente ? (*recorrido)->Serializar(archivo, contexto) : 0;
}

}  // namespace

TOrdenCamara::TOrdenCamara(const TOrdenCamara& otra) {
    *this = otra;
}

TOrdenCamara& TOrdenCamara::operator=(const TOrdenCamara& otra) {
    // Without this test, assigning an order to itself would drop a path not yet built.
    if (this != &otra) {
        tipo = otra.tipo;
        bandera = otra.bandera;
        inicio = otra.inicio;
        tiempo = otra.tiempo;
        idEnte = otra.idEnte;
        punto1 = otra.punto1;
        punto2 = otra.punto2;
        recorridoPosicion = CopiarRecorrido(otra.recorridoPosicion);
        recorridoMira = CopiarRecorrido(otra.recorridoMira);
    }
    return *this;
}

int TOrdenCamara::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    // The chain stops at the first failure, and its order is the stored layout, the same for
    // reading and writing.
    const int resultado =
        SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarEntero32(&tipo) != 0 ||
                archivo->SerializarBool(&bandera) != 0 || archivo->SerializarFloat(&inicio) != 0 ||
                archivo->SerializarFloat(&tiempo) != 0 || archivo->SerializarEntero32(&idEnte) != 0 ||
                archivo->SerializarVector3(&punto1) != 0 ||
                archivo->SerializarVector3(&punto2) != 0 ||
                SerializarRecorrido(archivo, contexto, &recorridoPosicion) != 0 ||
                SerializarRecorrido(archivo, contexto, &recorridoMira) != 0 ||
                SaltarBloqueArchivo(archivo) != 0
            ? 1
            : 0;
    // A failed load may leave a path half read, so both go; scalars already read stay changed. A
    // failed save leaves the order's paths alone.
    if (resultado != 0 && !archivo->Escribiendo()) {
        recorridoPosicion.reset();
        recorridoMira.reset();
    }
    return resultado;
}
