/*
 * Computes the unit directions of ladder and tower accesses and passes access records through an
 * archive. One sequence of calls serves saving and loading alike, so the field order is the data
 * format. A holder's access goes through SerializarAccesoPropio, which puts a presence flag before
 * that sequence.
 */
#include "map/AccesoMuralla.h"

#include <new>

#include "base/Archivo.h"
#include "map/Muralla.h"
#include "world/ContextoSerializacion.h"

namespace {

constexpr float kLongitudMinima = 1e-6f;

TVector2D Unitario(const TVector2D& desde, const TVector2D& hasta) {
    TVector2D d = hasta.Diferencia(desde);
    float longitud = d.Modulo();
    // The length test avoids a division by nearly zero. From (0, 0) to (3, 4) the length is 5 and
    // the result (0.6, 0.8).
    return longitud < kLongitudMinima ? CrearVector2D(0.0f, 0.0f) : d.Escalar(1.0f / longitud);
}

}  // namespace

void TAccesoMuralla::PonerPuntosUnitarios(const TVector2D& a, const TVector2D& b) {
    puntoA = a;
    puntoB = b;
    direccion = Unitario(a, b);
    entradas[0] = Unitario(b, a);
    entradas[1] = direccion;
}

int TAccesoMuralla::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarRefMuralla(archivo, contexto, &resultado, &muralla, contexto->DarMundo());
    SerializarRefMuralla(archivo, contexto, &resultado, &otraMuralla, contexto->DarMundo());
    SerializarSiOk32(archivo, contexto, &resultado, &tipo);
    SerializarSiOk32(archivo, contexto, &resultado, &handle);
    SerializarSiOk32(archivo, contexto, &resultado, &extra);
    TVector2D* puntos[] = {&puntoA, &puntoB, &direccion, &entradas[0], &entradas[1]};
    for (TVector2D* punto : puntos) {
        SerializarSiOk64(archivo, contexto, &resultado, punto);
    }
    // The closing block call runs only when everything before it succeeded.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void LiberarAccesoSuelto(TAccesoMuralla* acceso) {
    // An access with no starting section counts as loose and is deleted; otraMuralla is not asked.
    if (acceso && !(acceso->muralla && acceso->muralla->TieneAcceso(acceso))) {
        delete acceso;
    }
}

void SerializarAccesoPropio(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TAccesoMuralla** acceso) {
    if (*resultado != 0) {
        return;
    }
    bool presente = *acceso != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (!presente) {
        return;
    }
    // A failed read leaves the new object in *acceso, so the holder still has it to free.
    if (!archivo->Escribiendo()) {
        *acceso = new (std::nothrow) TAccesoMuralla;
        if (!*acceso) {
            *resultado = 1;
            return;
        }
    }
    *resultado = (*acceso)->Serializar(archivo, contexto);
}
