#pragma once
// The game's sound manager over the sound library's sample manager. Until the game's sounds land
// it plays nothing.
#include <cstdint>

class CSoundDevice;
class CGestorSonidos;

class CGestorSonidosJuego {
public:
    CGestorSonidosJuego() = default;
    ~CGestorSonidosJuego() { End(); }
    CGestorSonidosJuego(const CGestorSonidosJuego&) = delete;
    CGestorSonidosJuego& operator=(const CGestorSonidosJuego&) = delete;

    // Starts the manager on the device (null: no sound); 0 on success.
    [[nodiscard]] int32_t Init(CSoundDevice* dispositivo);
    void End();
    bool EstaIniciado() const { return iniciado_; }

    void PonerSonidoActivo(bool activo) { sonidoActivo_ = activo; }
    bool SonidoActivo() const { return sonidoActivo_; }
    void PararTodos() {}
    // The options "nopreloadsamples" and "nosonido" forbid preloading.
    void PonerPrecargaPermitida(bool permitida) { precargaPermitida_ = permitida; }
    bool PrecargaPermitida() const { return precargaPermitida_; }

    // The player's sound settings, kept for the sounds the manager plays; a type outside the
    // known ones is ignored.
    static constexpr int32_t kNumTiposVolumen = 5;
    void PonerVolumenTipo(int32_t tipo, float volumen);
    float DarVolumenTipo(int32_t tipo) const;
    void PonerBajaCalidad(bool baja) { bajaCalidad_ = baja; }
    bool BajaCalidad() const { return bajaCalidad_; }
    void PonerAcksDesactivados(bool desactivados) { acksDesactivados_ = desactivados; }
    bool AcksDesactivados() const { return acksDesactivados_; }

private:
    bool iniciado_ = false;
    bool sonidoActivo_ = true;
    bool precargaPermitida_ = true;
    bool bajaCalidad_ = false;
    bool acksDesactivados_ = false;
    float volumenes_[kNumTiposVolumen] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    CSoundDevice* dispositivo_ = nullptr;
    CGestorSonidos* gestorSonidos_ = nullptr;
};
