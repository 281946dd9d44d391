/*
 * Saves and loads a docked siege tower, and on destruction frees the access it still owns.
 */
#include "map/EngancheTorre.h"

#include "base/Archivo.h"
#include "map/AccesoMuralla.h"
#include "world/ContextoSerializacion.h"

TEngancheTorre::~TEngancheTorre() { LiberarAccesoSuelto(acceso); }

int TEngancheTorre::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &handle);
    SerializarAccesoPropio(archivo, contexto, &resultado, &acceso);
    // Only a load that succeeded takes the container, which must be a CFortaleza because the cast
    // is unchecked.
    if (resultado == 0 && !archivo->Escribiendo()) {
        fortaleza = static_cast<CFortaleza*>(contexto->DarContenedor());
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
