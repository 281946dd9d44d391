#include "app/Temporizador.h"

#include "platform/Time.h"

namespace {

class CRelojSistema final : public CReloj {
public:
    uint32_t DarTicks() override { return plat::TickCount(); }
    void Dormir(uint32_t milisegundos) override { plat::SleepMs(milisegundos); }
};

}  // namespace

CReloj* DarRelojSistema() {
    static CRelojSistema reloj;
    return &reloj;
}

int32_t CTemporizador::Init(bool relojReal, int32_t pasoFijo) {
    iniciado_ = true;
    relojReal_ = relojReal;
    relojFijo_ = reloj_->DarTicks();
    inicioFrame_ = relojFijo_;
    pasoFijo_ = pasoFijo;
    duracionPaso_ = kDuracionPaso;
    return 0;
}

uint32_t CTemporizador::Leer(bool relojReal, uint32_t esperaMinima) {
    if (!relojReal) {
        return relojFijo_;
    }
    uint32_t ahora = reloj_->DarTicks();
    // Sleeps through the wait: a sleep that overshoots only starts the frame a little later, and
    // a spin would keep a core busy in every idle frame.
    while (esperaMinima != 0 && ahora - inicioFrame_ < esperaMinima) {
        reloj_->Dormir(esperaMinima - (ahora - inicioFrame_));
        ahora = reloj_->DarTicks();
    }
    return ahora;
}

void CTemporizador::MarcarInicioFrame() {
    inicioFrame_ = reloj_->DarTicks();
}

void CTemporizador::PonerReloj(CReloj* reloj) {
    reloj_ = reloj != nullptr ? reloj : DarRelojSistema();
}

CTemporizador* DarTemporizador() {
    static CTemporizador temporizador;
    return &temporizador;
}
