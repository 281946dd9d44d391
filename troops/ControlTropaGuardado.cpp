// The controller's save and load: the base part with its action, its own fields, the queue, the
// ability in progress by name and the companions.
#include <algorithm>

#include "base/Archivo.h"
#include "combat/actions/Accion.h"
#include "troops/ControlTropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// The fewest bytes a saved record takes: its fields and an empty name.
constexpr int64_t kBytesMinimosOrden = 8 * 4 + 1 + 1 + 4 + 1;
// A saved companion: its id and squared distance.
constexpr int64_t kBytesAcompanyante = 8;
constexpr int32_t kPasoAcompanyantes = 32;

void SerializarByteCampo(CArchivo* archivo, int* resultado, uint8_t* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 1, 1) != 0) {
        *resultado = 1;
    }
}

}  // namespace

int CControlTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueSiOk(archivo, 0);
    if (resultado == 0) {
        resultado = CControlOrdenes::Serializar(archivo, contexto);
    }
    SerializarByteCampo(archivo, &resultado, &reservado);
    SerializarByteCampo(archivo, &resultado, &bloqueado);
    void* const campos[] = {&tickInicioMarcha, &esperaReagrupar, &esperaInactiva, &esperaPeriodica,
                            &banderasControl};
    for (void* campo : campos) {
        SerializarCampo32(archivo, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SerializarCola(archivo, contexto);
    }
    SerializarCampo32(archivo, &resultado, &modoTransformacion);
    SerializarCampo32(archivo, &resultado, &esperaTransformacion);
    if (resultado == 0) {
        SerializarRefHabilidad(archivo, contexto, &resultado, &habilidadEnCurso);
    }
    if (resultado == 0) {
        resultado = SerializarAcompanyantes(archivo);
    }
    if (resultado == 0 && cargando) {
        tropa = contexto->DarTropa();
    }
    resultado = SaltarBloqueSiOk(archivo, resultado);
    if (resultado != 0 && cargando) {
        // A half-read action would run on a troop that never got the rest of its state.
        BorrarAccion();
        bInicializado = false;
    }
    return resultado;
}

int CControlTropa::SerializarCola(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = colaOrdenes.DarNumElementos();
    int resultado = 0;
    SerializarCampo32(archivo, &resultado, &cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = colaOrdenes.DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
            // A name from the wire may be one character longer than a saved text holds.
            TOrdenTropa copia = nodo->elemento;
            copia.nombre[kLongitudMaximaTexto] = '\0';
            resultado = copia.Serializar(archivo, contexto);
        }
        return resultado;
    }
    colaOrdenes.Vaciar();
    if (!CuentaLegible(archivo, cuenta, kBytesMinimosOrden)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        TOrdenTropa orden;
        resultado = orden.Serializar(archivo, contexto);
        if (resultado == 0 && !colaOrdenes.Anyadir(orden)) {
            resultado = 1;
        }
    }
    return resultado;
}

int CControlTropa::SerializarAcompanyantes(CArchivo* archivo) {
    int32_t cuenta = acompanyantes.DarNumElementos();
    int resultado = 0;
    SerializarCampo32(archivo, &resultado, &cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesAcompanyante) ||
            acompanyantes.Init(std::max(cuenta, kPasoAcompanyantes), kPasoAcompanyantes) != 0) {
            return 1;
        }
        for (int32_t i = 0; i < cuenta; i++) {
            if (acompanyantes.Insertar(TAcompanyante{}, -1) != 0) {
                return 1;
            }
        }
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        SerializarCampo32(archivo, &resultado, &acompanyantes[i].id);
        SerializarFinitosSiOk(archivo, &resultado, {&acompanyantes[i].distancia2});
    }
    return resultado;
}
