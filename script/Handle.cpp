/*
 * Implements the objects a script waits on or keeps data in: a common base, then semaphore, flag,
 * timer and buffer. Scripts obtain buffers and flags by name through CrearHandleScript, while
 * loading rebuilds handles from a stored type number through CrearPorTipo. EstaActivado gives each
 * kind's condition. In saved data the derived classes serialize the base part first and their own
 * fields after it, so reading and writing must keep the same order.
 */
#include "script/Handle.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "script/HandleMundo.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"
#include "script/ValorScript.h"

namespace {

const char kNombreSemaforo[] = "CHandleSemaforo";
const char kNombreBool[] = "CHandleBool";
const char kNombreTimer[] = "CHandleTrgTimer";
const char kNombreBuffer[] = "CHandleTrgBuffer";


}  // namespace

CHandle::~CHandle() {
    CHandle::End();
}

int CHandle::Init() {
    // End runs first, so a reused handle starts from a closed state and does not keep its old
    // number.
    End();
    inicializado = true;
    numero = -1;
    return 0;
}

void CHandle::End() {
    inicializado = false;
}

// A kind that does not override this has no condition to wait for and counts as activated at once.
bool CHandle::EstaActivado(CProgramaScript*) {
    return true;
}

int CHandle::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Derived classes call this first and rely on its error: they must not touch the archive
    // directly until the result is known to be 0.
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &numero);
    if (resultado == 0 && !archivo->Escribiendo()) {
        inicializado = true;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

void CHandle::Imprimir(char* texto, size_t tamano, const CProgramaScript*) const {
    // Printed as unsigned hexadecimal, so a number of -1 appears as ffffffff.
    std::snprintf(texto, tamano, "%x ", unsigned(numero));
}

// The type numbers are stored in saved games, so a new kind needs a case here to be loadable. The
// object returned has not been initialized and belongs to the caller; null means an unknown type
// or no memory.
CHandle* CHandle::CrearPorTipo(int32_t tipo) {
    switch (tipo) {
    case HANDLE_SEMAFORO:
        return new (std::nothrow) CHandleSemaforo;
    case HANDLE_BOOL:
        return new (std::nothrow) CHandleBool;
    case HANDLE_CIVILIZACION:
        return new (std::nothrow) CHandleTrgCiv;
    case HANDLE_TACTICA:
        return new (std::nothrow) CHandleTrgTactica;
    case HANDLE_ESTRATEGIA:
        return new (std::nothrow) CHandleTrgEstrategia;
    case HANDLE_TIMER:
        return new (std::nothrow) CHandleTrgTimer;
    case HANDLE_ZONA:
        return new (std::nothrow) CHandleTrgZona;
    case HANDLE_BUFFER:
        return new (std::nothrow) CHandleTrgBuffer;
    case HANDLE_OBJETIVO:
        return new (std::nothrow) CHandleTrgObjetivo;
    default:
        return nullptr;
    }
}

int CHandleSemaforo::Init(int32_t cuentaInicial) {
    const int resultado = CHandle::Init();
    cuenta = cuentaInicial;
    return resultado;
}

bool CHandleSemaforo::EstaActivado(CProgramaScript*) {
    // Only exactly zero activates it; a count that goes below zero does not.
    return cuenta == 0;
}

const char* CHandleSemaforo::DarNombre() const {
    return kNombreSemaforo;
}

int CHandleSemaforo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    return resultado;
}

int CHandleBool::Init() {
    const int resultado = CHandle::Init();
    valor = false;
    return resultado;
}

bool CHandleBool::EstaActivado(CProgramaScript*) {
    return valor;
}

const char* CHandleBool::DarNombre() const {
    return kNombreBool;
}

int CHandleBool::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&valor);
    }
    return resultado;
}

void CHandleBool::Imprimir(char* texto, size_t tamano, const CProgramaScript*) const {
    CopiarTextoCortado(texto, tamano, valor ? "ACTIVO" : "INACTIVO");
}

int CHandleTrgTimer::Init(int32_t duracionMs) {
    const int resultado = CHandle::Init();
    duracion = duracionMs;
    inicio = -1;
    return resultado;
}

int32_t CHandleTrgTimer::Transcurrido(int32_t reloj) const {
    // Subtracting as unsigned keeps the difference right when the clock wraps: from 2147483647 to
    // -2147483648 is 1 ms, where signed subtraction would overflow.
    return int32_t(uint32_t(reloj) - uint32_t(inicio));
}

bool CHandleTrgTimer::EstaActivado(CProgramaScript* programa) {
    const int32_t reloj = programa ? programa->DarReloj() : 0;
    // Time runs from the first query, not from Init, and that query answers false even for a
    // duration of 0. The comparison is strict: 1000 ms started at 5000 is still pending at 6000
    // and activated at 6001.
    if (inicio == -1) {
        inicio = reloj;
        return false;
    }
    return duracion < Transcurrido(reloj);
}

const char* CHandleTrgTimer::DarNombre() const {
    return kNombreTimer;
}

int CHandleTrgTimer::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &duracion);
    SerializarSiOk32(archivo, contexto, &resultado, &inicio);
    return resultado;
}

void CHandleTrgTimer::Imprimir(char* texto, size_t tamano,
                               const CProgramaScript* programa) const {
    const int32_t reloj = programa ? programa->DarReloj() : 0;
    // Printing does not start the timer, unlike EstaActivado. With 1000 ms started at 5000, a
    // clock of 5400 shows 600 ms left.
    if (inicio == -1) {
        std::snprintf(texto, tamano, "MS:%d, No inicializado", duracion);
    } else if (duracion < Transcurrido(reloj)) {
        std::snprintf(texto, tamano, "MS:%d, FINALIZADO", duracion);
    } else {
        std::snprintf(texto, tamano, "MS:%d, Faltan: %d ms", duracion,
                      int32_t(uint32_t(duracion) - uint32_t(Transcurrido(reloj))));
    }
}

CHandleTrgBuffer::~CHandleTrgBuffer() {
    CHandleTrgBuffer::End();
}

// Does not release an earlier block, so datos must already be free of one or it would leak. Sizes
// outside the limits are refused, and tamano changes only after the allocation succeeds, keeping
// it in step with datos.
int CHandleTrgBuffer::Reservar(int32_t bytes) {
    if (bytes < kTamMinimoBufferScript || bytes > kTamMaximoBufferScript) {
        return 1;
    }
    datos = static_cast<uint8_t*>(::Reservar(size_t(bytes)));
    if (!datos) {
        return 1;
    }
    std::fill(datos, datos + bytes, uint8_t(0));
    tamano = bytes;
    return 0;
}

int CHandleTrgBuffer::Init(int32_t bytes) {
    CHandle::Init();
    if (Reservar(bytes) != 0) {
        End();
        return 1;
    }
    return 0;
}

void CHandleTrgBuffer::End() {
    ::Liberar(datos);
    // Clearing both fields keeps a later End, such as the destructor's, from releasing the same
    // block again.
    datos = nullptr;
    tamano = 0;
    CHandle::End();
}

const char* CHandleTrgBuffer::DarNombre() const {
    return kNombreBuffer;
}

int CHandleTrgBuffer::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CHandle::Serializar(archivo, contexto);
    int32_t tam = tamano;
    int32_t repetido = tamano;
    SerializarSiOk32(archivo, contexto, &resultado, &tam);
    SerializarSiOk32(archivo, contexto, &resultado, &repetido);
    if (resultado == 0 && !archivo->Escribiendo()) {
        ::Liberar(datos);
        datos = nullptr;
        tamano = 0;
        // Both sizes must agree: the block read next is exactly that long.
        resultado = tam == repetido ? Reservar(tam) : 1;
    }
    // A refused size or failed allocation leaves no block and skips the read.
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(datos, 1, tamano);
    }
    return resultado;
}

CHandle* CrearHandleScript(const CValorScript* argumentos, int cuenta) {
    if (cuenta < 1) {
        DiagnosticoScript("CrearHandleScript necesita al menos el nombre del handle");
        return nullptr;
    }
    char tipo[kTamCargaValor] = "";
    argumentos[0].ConvertirATexto(tipo, sizeof tipo);
    if (CompararSinMayusculas(tipo, "Buffer") == 0) {
        float pedido = 0.0f;
        // The size counts only when there are exactly two arguments and the second is a float;
        // otherwise the default applies. Clamping brings it into the range Reservar accepts, so
        // Init can then fail only for lack of memory.
        const bool conTamano = cuenta == 2 && argumentos[1].DarTipo() == SCRIPT_FLOAT &&
                               argumentos[1].ConvertirAFloat(&pedido) == 0;
        int32_t bytes = conTamano ? TruncarFloatScript(pedido) : kTamBufferScriptPorDefecto;
        bytes = std::clamp(bytes, kTamMinimoBufferScript, kTamMaximoBufferScript);
        CHandleTrgBuffer* buffer = new (std::nothrow) CHandleTrgBuffer;
        if (buffer && buffer->Init(bytes) != 0) {
            delete buffer;
            buffer = nullptr;
        }
        return buffer;
    }
    if (CompararSinMayusculas(tipo, "Bool") == 0) {
        CHandleBool* handle = new (std::nothrow) CHandleBool;
        if (handle) {
            handle->Init();
        }
        return handle;
    }
    DiagnosticoScript("Handle [%s] no reconocido!!!!", tipo);
    return nullptr;
}

// Stores presence, type and then the handle's own data. Loading expects *handle to be null on
// entry: an absent handle leaves it as it was, and a present one overwrites it without deleting.
// The new object belongs to the caller.
int SerializarHandlePolimorfico(CArchivo* archivo, CContextoSerializacion* contexto,
                                CHandle** handle, CMundoScript* mundo) {
    bool presente = *handle != nullptr;
    int resultado = archivo->SerializarBool(&presente);
    if (resultado != 0 || !presente) {
        return resultado;
    }
    int32_t tipo = archivo->Escribiendo() ? (*handle)->DarTipo() : -1;
    if (archivo->SerializarEntero32(&tipo) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        *handle = CHandle::CrearPorTipo(tipo);
        if (!*handle) {
            return 1;
        }
        (*handle)->PonerMundo(mundo);
    }
    resultado = (*handle)->Serializar(archivo, contexto);
    // Only a handle created by this load is deleted; when saving, the live object stays even if
    // writing fails.
    if (resultado != 0 && !archivo->Escribiendo()) {
        delete *handle;
        *handle = nullptr;
    }
    return resultado;
}
