#include "interface/Camara.h"

int32_t CCamara::Init() {
    objetivo = TVector2D{};
    distancia = kDistanciaDefecto;
    giro = 0.0f;
    ticks = 0;
    vistaCambiada = false;
    progresoExtra = 1.0f;
    progresoExtraAnterior = 1.0f;
    return 0;
}

void CCamara::MirarPunto(const TVector2D& punto, bool /*suave*/, bool /*restablecer*/) {
    objetivo = punto;
    vistaCambiada = true;
}

TVector3 CCamara::DarPosicion() const {
    return CrearVector3(objetivo.x, distancia, objetivo.z);
}

void CCamara::Tick(uint32_t /*tiempo*/) {
    progresoExtraAnterior = progresoExtra;
    ++ticks;
}

void CCamara::Actualizar() {
    vistaCambiada = false;
}
