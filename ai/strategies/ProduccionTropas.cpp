#include "ai/strategies/ProduccionTropas.h"

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "world/ContextoSerializacion.h"

namespace {

// Room of a unit type name read from a record, terminator included.
constexpr int kLongitudNombreUnidad = 256;

// A unit type name as text; loading finds the unit definition of that name, and a name no unit
// has fails.
int SerializarTipoUnidad(CArchivo* archivo, const char* tipo, TDefUnidad** unidad) {
    char nombre[kLongitudNombreUnidad] = {};
    if (archivo->Escribiendo()) {
        CopiarTextoCortado(nombre, sizeof nombre, tipo ? tipo : "");
    }
    if (archivo->SerializarTexto(nombre, sizeof nombre) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return 0;
    }
    *unidad = BuscarDefUnidad(nombre);
    return *unidad ? 0 : 1;
}

// The order's name to train behind a presence byte; loading points it at the *TIPO of the unit
// definition of that name.
int SerializarNombreEntrenar(CArchivo* archivo, const char** nombre) {
    bool presente = *nombre != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        *nombre = nullptr;
        return 0;
    }
    TDefUnidad* unidad = nullptr;
    if (SerializarTipoUnidad(archivo, *nombre, &unidad) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        *nombre = unidad->tipo;
    }
    return 0;
}

}  // namespace

int SerializarRefObjetivo(CArchivo* archivo, CCerebroIA* cerebro, CObjetivo** objetivo) {
    bool presente = *objetivo != nullptr;
    int32_t id = presente ? (*objetivo)->DarId() : -1;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(&id) != 0)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return 0;
    }
    *objetivo = presente && cerebro ? cerebro->BuscarObjetivo(id) : nullptr;
    return presente && !*objetivo ? 1 : 0;
}

int TEstructuraEntrenamientoIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &estructura);
    if (resultado == 0) {
        resultado = SerializarRefObjetivo(archivo, contexto->DarCerebroIA(), &duenyo);
    }
    for (int32_t* campo : {&ultimaEntrega, &ultimoInicio, &reservado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int TOrdenEntrenamiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const char* tipo = unidad ? unidad->tipo : nullptr;
    if (SaltarBloqueArchivo(archivo) != 0 || SerializarTipoUnidad(archivo, tipo, &unidad) != 0 ||
        SerializarNombreEntrenar(archivo, &nombreEntrenar) != 0) {
        return 1;
    }
    int resultado = 0;
    for (int32_t* campo : {&numeroCola, &numero, &tropa, &estado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&enEstructura);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &destino);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&paraMaquina);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &peticion);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
