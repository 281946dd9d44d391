#include "app/Temporizador.h"

#include "platform/Time.h"

namespace {

class CRelojSistema final : public CReloj {
public:
    uint32_t DarTicks() override { return plat::TickCount(); }
    void Ceder() override { plat::SleepMs(0); }
    void Dormir(uint32_t milisegundos) override { plat::SleepMs(milisegundos); }
};

// What the frame wait spins instead of sleeping.
constexpr uint32_t kMargenEspera = 1;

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
    while (esperaMinima != 0 && ahora - inicioFrame_ < esperaMinima) {
        // Sleep through most of the wait and spin the last millisecond: a sleep may overshoot.
        const uint32_t resto = esperaMinima - (ahora - inicioFrame_);
        if (resto > kMargenEspera) {
            reloj_->Dormir(resto - kMargenEspera);
        } else {
            reloj_->Ceder();
        }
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
