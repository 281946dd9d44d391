#pragma once
// The receiver of the main window's input: the window hands every message it cares about to one
// receiver, which the active application mode installs. It sits below the shell so that the
// in-game interface's event manager can derive from it; the shell's window installs how a
// receiver that ends leaves it.
#include <cstdint>

#include "platform/Window.h"

// The region of the client area to paint.
struct TInfoPintar {
    int32_t izquierda = 0;
    int32_t arriba = 0;
    int32_t derecha = 0;
    int32_t abajo = 0;
};

class CReceptorEventos {
public:
    CReceptorEventos() = default;
    virtual ~CReceptorEventos();
    CReceptorEventos(const CReceptorEventos&) = delete;
    CReceptorEventos& operator=(const CReceptorEventos&) = delete;

    virtual int32_t Init();
    virtual void End();

    virtual void TeclaPulsada(uint32_t /*tecla*/, uint32_t /*datos*/) {}
    virtual void TeclaSoltada(uint32_t /*tecla*/, uint32_t /*datos*/) {}
    virtual void Tamano(uint32_t /*tipo*/, int32_t /*ancho*/, int32_t /*alto*/) {}
    virtual void MovimientoRaton(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    // botonesYDelta: the button word in the low 16 bits, the signed wheel delta in the high 16.
    virtual void RuedaRaton(uint32_t /*botonesYDelta*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void MensajeEspecial(uintptr_t /*parametro1*/, intptr_t /*parametro2*/) {}
    virtual void BotonIzqPulsado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void BotonDerPulsado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void BotonCenPulsado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void DobleClickIzq(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void DobleClickDer(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void DobleClickCen(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void BotonIzqSoltado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void BotonDerSoltado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    virtual void BotonCenSoltado(uint32_t /*botones*/, uint32_t /*posicion*/) {}
    // caracter: one UTF-16 unit; a character beyond the BMP arrives as two calls.
    virtual void Caracter(uint32_t /*caracter*/, uint32_t /*datos*/) {}
    virtual void CambioModoPantalla(int32_t /*ancho*/, int32_t /*alto*/, int32_t /*bpp*/) {}
    virtual void Activar(bool /*activada*/) {}
    virtual void Pintar(const TInfoPintar& /*pintura*/) {}
    virtual void CapturaPerdida(int32_t /*valor*/) {}
    virtual void ActualizarTeclas() {}

    bool EstaActivo() const { return activo_; }

private:
    bool activo_ = false;
};

// How a receiver that ends or goes away leaves the window that holds it; null (the default): no
// window holds receivers.
using FSoltarReceptor = void (*)(CReceptorEventos* receptor);
void PonerSoltarReceptor(FSoltarReceptor soltar);
