#pragma once
// The millisecond timer of the main loop. The clock it reads is replaceable, so the loop can run
// on a clock that tests move by hand.
#include <cstdint>

// A millisecond clock that wraps like a 32-bit tick count.
class CReloj {
public:
    virtual ~CReloj() = default;
    virtual uint32_t DarTicks() = 0;
    virtual void Dormir(uint32_t milisegundos) = 0;
};

// The system's monotonic clock.
CReloj* DarRelojSistema();

class CTemporizador {
public:
    // Length of one logic step.
    static constexpr int32_t kDuracionPaso = 66;
    // Default advance of the recording mode's clock per frame.
    static constexpr int32_t kPasoFijoDefecto = 40;

    // Starts the timer: the fixed clock and the frame start take the tick count. Returns 0.
    int32_t Init(bool relojReal, int32_t pasoFijo);
    void End() { iniciado_ = false; }
    bool EstaIniciado() const { return iniciado_; }

    // Without the real clock, the fixed clock at once. Otherwise sleeps until at least
    // esperaMinima ms have passed since the frame start, then gives the tick count.
    uint32_t Leer(bool relojReal, uint32_t esperaMinima);
    void MarcarInicioFrame();
    // The recording mode's clock moves on by the fixed step.
    void AvanzarRelojFijo() { relojFijo_ += uint32_t(pasoFijo_); }

    void PonerPasoFijo(int32_t pasoFijo) { pasoFijo_ = pasoFijo; }
    int32_t DarPasoFijo() const { return pasoFijo_; }
    int32_t DarDuracionPaso() const { return duracionPaso_; }
    // A step shorter than a millisecond would never let the loop draw.
    void PonerDuracionPaso(int32_t duracion) { duracionPaso_ = duracion > 0 ? duracion : 1; }
    uint32_t DarRelojFijo() const { return relojFijo_; }
    uint32_t DarInicioFrame() const { return inicioFrame_; }

    // The clock read from now on; null gives the system's clock back.
    void PonerReloj(CReloj* reloj);
    CReloj* DarReloj() const { return reloj_; }

private:
    CReloj* reloj_ = DarRelojSistema();
    bool iniciado_ = false;
    bool relojReal_ = true;
    uint32_t relojFijo_ = 0;
    int32_t pasoFijo_ = kPasoFijoDefecto;
    uint32_t inicioFrame_ = 0;
    int32_t duracionPaso_ = kDuracionPaso;
};

// The program's timer.
CTemporizador* DarTemporizador();
