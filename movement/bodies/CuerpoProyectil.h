#pragma once
// The visible side of a projectile: its model, pointed along its flight, its shadow, the smoke
// trail of a fire arrow and the flame of a fire weapon's shot. While the projectile is still held
// it also plays the machine's loading and shooting gestures, and when a shot's gesture ends it
// has the shooting troop release its prepared projectile.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"
#include "world/IGestorEfectos.h"

class CProyectil;

// The body factory's number of the projectile body.
constexpr int32_t kCuerpoProyectil = 28;
// Effect types of the trail and the flame.
constexpr int32_t kEfectoFuego = 0;
constexpr int32_t kEfectoHumoFlecha = 2;
// The trail sits this far ahead of the projectile along the model's forward axis.
constexpr float kAdelantoHumoFlecha = 0.17f;

class CCuerpoProyectil : public CCuerpo {
public:
    using CCuerpo::Init;
    // The model of the visual name at the position, turned by the heading, with the definition's
    // shadow; no effect yet. 0, or the base's error.
    [[nodiscard]] int Init(CProyectil* nuevo, const char* visual, const TVector3& posicion,
                           float orientacion);
    // Both effects go, then the model.
    void LiberarModelo() override;
    // Effects follow the projectile, a finished shot gesture releases the machine's projectile,
    // the clock runs, and the model shows or hides with the projectile.
    void Actualizar() override;
    // Placed between the last two ticks; the trail and flame start or go as the projectile
    // asks.
    void ActualizarInterpolado(float factor, float b) override;
    // A newly started animation is not caught up.
    void Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) override;
    int32_t DarTipo() const override { return kCuerpoProyectil; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The shooter's loading pose, once.
    void Cargar();
    // The shot gesture, once; its end releases the projectile.
    void Disparar();
    // Flying, looped.
    void Volar(bool aleatorio);
    // The clock has reached the current animation's length; it ends the shot gesture.
    bool AnimacionTerminada();
    // The model's rotation for the heading: along the arc's velocity in flight, tilted with a
    // machine that still holds it, else turned by the heading.
    TCuaternion DarOrientacion(float orientacion, float factor) const;

    bool EstaDisparando() const { return disparando; }
    const TVector3& DarVelocidad() const { return velocidad; }
    void PonerVelocidad(const TVector3& nueva) { velocidad = nueva; }
    const TManejadorEfecto& DarHumo() const { return humo; }
    const TManejadorEfecto& DarFuego() const { return fuego; }
    const TVector3& DarPosicionActual() const { return posicionActual; }

private:
    IGestorEfectos* DarGestor() const;
    void PonerSombra();
    void ColocarModelo(const TCuaternion& orientacion, const TVector3& posicion);
    // An effect whose instance has ended is forgotten; the trail sits ahead along the model's
    // forward axis.
    void SeguirEfecto(TManejadorEfecto* efecto, float adelanto);
    void MostrarEfectos(bool mostrado);
    void MantenerEfecto(TManejadorEfecto* efecto, bool mantener, int32_t tipo);
    void LiberarEfecto(TManejadorEfecto* efecto);
    void LanzarProyectilPreparado() const;
    bool DebeLlevarHumo() const;
    bool DebeLlevarFuego() const;

    bool disparando = false;
    CProyectil* proyectil = nullptr;  // not owned
    TVector3 velocidad;
    TManejadorEfecto humo;
    TManejadorEfecto fuego;
    uint8_t reservado = 0;
    TVector3 posicionAnterior;
    TVector3 posicionActual;
    float orientacionAnterior = 0.0f;
    float orientacionActual = 0.0f;
    TCuaternion rotacion;
};
