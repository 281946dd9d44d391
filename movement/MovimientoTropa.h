#pragma once
// A troop's movement object: the passability its troop type gives it, its destination and its
// speed. Until the movement work lands it takes destinations without walking them, so a troop
// keeps its place while its orders are recorded.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/Movimiento.h"

class CTropa;

// Troop movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_ORIENTACION_FINAL = 0x40,  // take the final heading at the end of the route
    FLAG_MOVIMIENTO_VELOCIDAD_FIJA = 0x80,     // the speed stays as set
};

// The bit added to a troop type's terrain mask for its movement.
constexpr uint32_t kMascaraTerrenoTropa = 0x100;

class CMovimientoTropa : public CMovimiento {
public:
    ~CMovimientoTropa() override { CMovimientoTropa::End(); }
    using CMovimiento::Init;
    // Belongs to the troop from then on. 0.
    int Init(CTropa* nuevaTropa);
    int DarTipo() const override { return TIPO_MOVIMIENTO_TROPA; }
    void ActualizarParado() override {}
    void ActualizarAvance() override {}
    void ActualizarGiro() override {}
    void ActualizarEstado3() override {}
    void ActualizarEstado4() override {}
    // The troop type's blocking cell flags and its terrain mask (with kMascaraTerrenoTropa).
    void TomarTransitable(uint32_t flagsNoPasables) { transitable = flagsNoPasables; }
    void TomarMascaraTerreno(uint32_t mascara) { mascaraTerreno = mascara | kMascaraTerrenoTropa; }
    // The speed is set only while it is not fixed.
    void PonerVelocidad(float nueva) override;
    // The wall section, and whether it is a gate as the troop's map tells.
    void PonerMuralla(CMuralla* muralla) override;
    // The section it stands on is a gate.
    bool EstaEnPuerta() const { return enPuerta != 0; }
    // The first slot of the laid-out formation: no rows are laid out yet, so the troop's own
    // position. Left alone without a troop.
    void DarCentroFormacion(TVector2D* punto) const;
    // The destination (point and wall section) is kept; true.
    bool PonerDestino(const TVector2D& punto, int32_t muralla);
    // The largest of its own speed and its soldiers' (only its own until soldiers move).
    float DarVelocidadActual() const { return fVelocidad; }
    // Whether a route entry lies within 0.001 of the point: no route is kept yet.
    bool EsPuntoDeRuta(const TVector2D& /*punto*/) const { return false; }
    bool EstaAvanzando() const { return nEstado != MOVIMIENTO_PARADO; }
    void PararSiAvanza() { Parar(); }

    // The heading to take when the route ends.
    void PonerOrientacionFinal(float orientacion) {
        flags |= FLAG_MOVIMIENTO_ORIENTACION_FINAL;
        orientacionFinal = orientacion;
    }
    float DarOrientacionFinal() const { return orientacionFinal; }
    uint32_t DarFlags() const { return flags; }
    CTropa* DarTropa() const { return tropa; }
    uint32_t DarTransitable() const { return transitable; }
    uint32_t DarMascaraTerreno() const { return mascaraTerreno; }
    const TVector2D* DarDestino() const override { return &destino; }
    int32_t DarMurallaDestino() const { return murallaDestino; }

private:
    CTropa* tropa = nullptr;
    uint32_t flags = 0;
    float orientacionFinal = 0.0f;
    uint32_t transitable = 0;
    uint32_t mascaraTerreno = kMascaraTerrenoTropa;
    TVector2D destino;
    int32_t murallaDestino = -1;
    uint8_t enPuerta = 0;
};
