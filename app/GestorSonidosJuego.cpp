#include "app/GestorSonidosJuego.h"

#include "sound/GestorSonidos.h"

int32_t CGestorSonidosJuego::Init(CSoundDevice* dispositivo) {
    End();
    dispositivo_ = dispositivo;
    sonidoActivo_ = true;
    precargaPermitida_ = true;
    gestorSonidos_ = CreateGestorSonidos();
    if (gestorSonidos_ == nullptr) {
        return 1;
    }
    const int32_t error = gestorSonidos_->Init(nullptr, dispositivo);
    if (error != 0) {
        End();
        return error;
    }
    iniciado_ = true;
    return 0;
}

void CGestorSonidosJuego::End() {
    DestroyGestorSonidos(gestorSonidos_);
    gestorSonidos_ = nullptr;
    dispositivo_ = nullptr;
    iniciado_ = false;
}

void CGestorSonidosJuego::PonerVolumenTipo(int32_t tipo, float volumen) {
    if (tipo >= 0 && tipo < kNumTiposVolumen) {
        volumenes_[tipo] = volumen;
    }
}

float CGestorSonidosJuego::DarVolumenTipo(int32_t tipo) const {
    return tipo >= 0 && tipo < kNumTiposVolumen ? volumenes_[tipo] : 0.0f;
}
