#include "troops/CerebroTropa.h"

#include <new>

int CCerebroTropa::Init(CTropa* nuevaTropa) {
    tropa = nuevaTropa;
    flags = CEREBRO_DEFENSIVO;
    numDestinos = 0;
    return CCerebro::Init();
}

uint32_t CCerebroTropa::PonerActitudOfensiva(bool valor) {
    flags = valor ? (flags & ~CEREBRO_DEFENSIVO) | CEREBRO_OFENSIVO : flags & ~CEREBRO_OFENSIVO;
    return flags;
}

uint32_t CCerebroTropa::PonerActitudDefensiva(bool valor) {
    flags = valor ? (flags & ~CEREBRO_OFENSIVO) | CEREBRO_DEFENSIVO : flags & ~CEREBRO_DEFENSIVO;
    return flags;
}

void CCerebroTropa::PonerSinEnfrentamiento(bool valor) {
    flags = valor ? flags | CEREBRO_SIN_ENFRENTAMIENTO : flags & ~CEREBRO_SIN_ENFRENTAMIENTO;
}

void CCerebroTropa::GuardarDestino(const TVector2D& punto, int32_t idMuralla) {
    destino = punto;
    murallaDestino = idMuralla;
    numDestinos = 1;
}

void CCerebroTropa::AnyadirDestino(const TVector2D& punto, int32_t idMuralla) {
    destino = punto;
    murallaDestino = idMuralla;
    numDestinos++;
}

CCerebroTropa* CrearCerebro(int32_t tipo) {
    switch (tipo) {
    case kTipoCerebroTropa:
        return new (std::nothrow) CCerebroTropa;
    case kTipoCerebroFamiliar:
        return new (std::nothrow) CCerebroFamiliar;
    default:
        return nullptr;
    }
}
