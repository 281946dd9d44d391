/*
 * Runs one compiled trigger and saves its state. Ejecutar and EvaluarCondicion point the caller's
 * TEstadoTrigger at this trigger's own locals block, against which DarDireccion resolves local
 * offsets. A Do block that leaves the status at TRIGGER_EJECUTANDO has ended; with another status
 * Ejecutar leaves locals and resume index as they are. Serializar takes the same state through a
 * file, with one path for saving and loading.
 */
#include "script/TriggerScript.h"

#include <algorithm>
#include <cstring>

#include "base/Archivo.h"
#include "script/EntornoScript.h"
#include "script/GuardadoScript.h"
#include "script/TablaSimbolos.h"

uint8_t* TEstadoTrigger::DarDireccion(const TSimboloScript& variable) const {
    uint8_t* bloque = variable.global ? globales : locales;
    return bloque ? bloque + variable.desplazamiento : nullptr;
}

// Looks only at the root node: a missing condition, or an expression not folded to a constant,
// gives false.
bool CTriggerScript::CondicionSiempreCierta() const {
    return condicion && condicion->clase == TERMINO_CONSTANTE && condicion->tipo == SCRIPT_BOOL &&
           condicion->logico;
}

int CTriggerScript::DarTemporales() const {
    const int enCondicion = condicion ? condicion->DarTemporales() : 0;
    // The largest need, not the sum, as condition, initialisers and statements are evaluated one
    // after another. The leading :: reaches the free functions that the member's name hides.
    return std::max({enCondicion, ::DarTemporales(inicializadores), ::DarTemporales(sentencias)});
}

void CTriggerScript::Ejecutar(TEstadoTrigger* estado) {
    estado->estado = TRIGGER_EJECUTANDO;
    estado->locales = BloqueLocales();
    if (estado->indiceReanudar == -1) {
        std::fill(locales.begin(), locales.end(), uint8_t(0));
        EjecutarInicializadores(inicializadores, estado);
        estado->indiceReanudar = 0;
    }
    EjecutarBloque(sentencias, estado);
    if (estado->estado == TRIGGER_EJECUTANDO) {
        estado->estado = TRIGGER_INACTIVO;
        estado->indiceReanudar = -1;
        OlvidarHandlesLocales();
    }
}

void CTriggerScript::OlvidarHandlesLocales() {
    for (int32_t desplazamiento : handlesLocales) {
        CEntornoScript::EscribirRanuraHandle(locales.data() + desplazamiento, nullptr);
    }
}

bool CTriggerScript::EvaluarCondicion(TEstadoTrigger* estado) {
    if (!condicion) {
        return false;
    }
    estado->locales = BloqueLocales();
    CValorScript* valor = estado->pila->DarResultado();
    EvaluarNodoScript(condicion.get(), estado, valor);
    // The conversion below only compares a handle with null, so the result can still be read after
    // discarded handles are released.
    if (estado->entorno) {
        estado->entorno->LiberarHandlesDesechados();
    }
    bool cierto = false;
    // A value with no truth, such as a pointer or void, counts as false.
    return valor->ConvertirABool(&cierto) == 0 && cierto;
}

int CTriggerScript::Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                               TEstadoTrigger* estado, CEntornoScript* entorno) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &estado->estado);
    SerializarSiOk32(archivo, contexto, &resultado, &estado->indiceReanudar);
    if (resultado == 0 && !archivo->Escribiendo()) {
        const bool estadoValido =
            estado->estado >= TRIGGER_SUSPENDIDO && estado->estado <= TRIGGER_DESTRUIDO;
        // The index may be one past the last statement: with three statements, -1 to 3 pass.
        const bool indiceValido = estado->indiceReanudar >= -1 &&
                                  estado->indiceReanudar <= int32_t(sentencias.size());
        resultado = estadoValido && indiceValido ? 0 : 1;
        estado->entorno = entorno;
        estado->locales = BloqueLocales();
    }
    // Taken after the read, so a load follows the status in the file and expects handle numbers
    // just when the save wrote them.
    const bool suspendido = estado->estado == TRIGGER_SUSPENDIDO;
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0 && archivo->SerializarBool(&activo) != 0) resultado = 1;
    if (resultado == 0) resultado = archivo->SerializarMarca();
    SerializarIgual(archivo, &resultado, tamLocales);
    SerializarBloqueScript(archivo, &resultado, BloqueLocales(), tamLocales);
    if (resultado == 0) resultado = archivo->SerializarMarca();
    if (suspendido) {
        SerializarHandlesBloque(archivo, &resultado, BloqueLocales(), handlesLocales, entorno);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

void SerializarHandlesBloque(CArchivo* archivo, int* resultado, uint8_t* bloque,
                             const std::vector<int32_t>& desplazamientos, CEntornoScript* entorno) {
    for (int32_t desplazamiento : desplazamientos) {
        if (*resultado != 0) {
            return;
        }
        uint8_t* ranura = bloque + desplazamiento;
        uint32_t valor = 0;
        std::memcpy(&valor, ranura, sizeof valor);
        // A zero slot has no number in the file, so a load needs the block's raw bytes back first:
        // they tell it how many numbers follow and for which slots.
        if (valor == 0) {
            continue;
        }
        int32_t numero = CEntornoScript::NumeroDeRanura(valor);
        SerializarSiOk32(archivo, nullptr, resultado, &numero);
        if (*resultado == 0 && !archivo->Escribiendo()) {
            CEntornoScript::EscribirRanuraHandle(ranura, entorno ? entorno->BuscarHandle(numero)
                                                                 : nullptr);
        }
    }
}
