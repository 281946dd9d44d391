/*
 * Copies accepted messages to the heap, stamps them with the clock, and lets Sacar hand out the
 * head of the list once Listo agrees. Listo tests loss, latency and lag against that same clock,
 * so polling Sacar is also what drives the loss flips.
 */
#include "orders/ColaRetardo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/GestorMemoria.h"

void LiberarMensajeRetenido(TMensajeRetenido& mensaje) {
    Liberar(mensaje.datos);
    mensaje.datos = nullptr;
    mensaje.tamano = 0;
}

void CColaRetardo::Init() {
    End();
    periodoPerdida = 0;
    duracionPerdida = 0;
    inicioPerdida = 0;
    ultimoCambio = 0;
    perdiendo = false;
    latencia = 0;
    lag = 0;
    inicioLag = 0;
}

void CColaRetardo::End() {
    for (auto* nodo = mensajes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The payload goes first, because its pointer lives in the struct freed next.
        LiberarMensajeRetenido(*nodo->elemento);
        Liberar(nodo->elemento);
    }
    mensajes.Vaciar();
}

void CColaRetardo::PonerReloj(TRelojRed nuevo) {
    reloj = nuevo ? nuevo : plat::TickCount;
}

int32_t CColaRetardo::Encolar(const uint8_t* datos, int32_t tamano, int32_t emisor,
                              int32_t receptor) {
    if (tamano < 0 || mensajes.DarNumElementos() >= kMaxMensajesRetenidos) {
        return 1;
    }
    void* memoria = Reservar(sizeof(TMensajeRetenido));
    if (!memoria) {
        return 1;
    }
    auto* mensaje = new (memoria) TMensajeRetenido{nullptr, Ahora(), tamano, emisor, receptor};
    if (tamano > 0) {
        mensaje->datos = static_cast<uint8_t*>(Reservar(static_cast<size_t>(tamano)));
        if (mensaje->datos) {
            std::memcpy(mensaje->datos, datos, static_cast<size_t>(tamano));
        }
    }
    // Either failure releases both blocks, so a refused message leaves nothing behind.
    if ((tamano > 0 && !mensaje->datos) || !mensajes.Anyadir(mensaje)) {
        LiberarMensajeRetenido(*mensaje);
        Liberar(mensaje);
        return 1;
    }
    return 0;
}

bool CColaRetardo::Sacar(TMensajeRetenido& mensaje) {
    auto* nodo = mensajes.DarCabeza();
    if (!nodo || !Listo(*nodo->elemento)) {
        return false;
    }
    TMensajeRetenido* retenido = nodo->elemento;
    mensajes.QuitarNodo(nodo);
    // This copies the payload pointer, not the bytes, so only the struct is freed below. Whatever
    // the caller's mensaje held before is overwritten.
    mensaje = *retenido;
    Liberar(retenido);
    return true;
}

bool CColaRetardo::Listo(const TMensajeRetenido& mensaje) {
    const uint32_t ahora = Ahora();
    if (duracionPerdida > 0 && ahora - inicioPerdida <= static_cast<uint32_t>(duracionPerdida)) {
        // At most one flip per call, however many periods have passed since the last one.
        if (ahora - ultimoCambio >= static_cast<uint32_t>(std::max(periodoPerdida, 0))) {
            perdiendo = !perdiendo;
            ultimoCambio = ahora;
        }
        if (perdiendo) {
            return false;
        }
    }
    // With latency 100, a message stamped 5000 waits at 5099 and passes at 5100. A stamp of
    // 0xFFFFFFF0 read at 0x10 gives 32, so the wrap does no harm.
    if (latencia > 0 && ahora - mensaje.llegada < static_cast<uint32_t>(latencia)) {
        return false;
    }
    return lag <= 0 || ahora - inicioLag >= static_cast<uint32_t>(lag);
}

void CColaRetardo::PonerPerdida(int32_t periodo, int32_t duracion) {
    periodoPerdida = periodo;
    duracionPerdida = duracion;
    inicioPerdida = Ahora();
    ultimoCambio = inicioPerdida;
    perdiendo = false;
}

void CColaRetardo::PonerLag(int32_t ms) {
    lag = ms;
    inicioLag = Ahora();
}
