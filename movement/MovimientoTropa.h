#pragma once
// A troop's movement object: the passability its troop type gives it, its destination and its
// speed. Until the movement work lands it takes destinations without walking them, so a troop
// keeps its place while its orders are recorded.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/Movimiento.h"

class CTropa;

// The bit added to a troop type's terrain mask for its movement.
constexpr uint32_t kMascaraTerrenoTropa = 0x100;

class CMovimientoTropa : public CMovimiento {
public:
    // Belongs to the troop from then on. 0.
    int Init(CTropa* nuevaTropa);
    // The troop type's blocking cell flags and its terrain mask (with kMascaraTerrenoTropa).
    void TomarTransitable(uint32_t flagsNoPasables) { transitable = flagsNoPasables; }
    void TomarMascaraTerreno(uint32_t mascara) { mascaraTerreno = mascara | kMascaraTerrenoTropa; }
    // The speed is set only while it is not fixed.
    void PonerVelocidad(float nueva) override;
    // The wall section, and whether it is a gate as the troop's map tells.
    void PonerMuralla(int32_t id) override;
    // The section it stands on is a gate.
    bool EstaEnPuerta() const { return enPuerta != 0; }
    // The first slot of the laid-out formation: no rows are laid out yet, so the troop's own
    // position. Left alone without a troop.
    void DarCentroFormacion(TVector2D* punto) const;
    // The destination (point and wall section) is kept; true.
    bool PonerDestino(const TVector2D& punto, int32_t muralla);
    // The largest of its own speed and its soldiers' (only its own until soldiers move).
    float DarVelocidadActual() const { return velocidad; }
    // Whether a route entry lies within 0.001 of the point: no route is kept yet.
    bool EsPuntoDeRuta(const TVector2D& /*punto*/) const { return false; }
    bool EstaAvanzando() const { return estado != MOVIMIENTO_PARADO; }
    void PararSiAvanza() { Parar(); }

    CTropa* DarTropa() const { return tropa; }
    uint32_t DarTransitable() const { return transitable; }
    uint32_t DarMascaraTerreno() const { return mascaraTerreno; }
    const TVector2D& DarDestino() const { return destino; }
    int32_t DarMurallaDestino() const { return murallaDestino; }

private:
    CTropa* tropa = nullptr;
    uint32_t transitable = 0;
    uint32_t mascaraTerreno = kMascaraTerrenoTropa;
    TVector2D destino;
    int32_t murallaDestino = -1;
    uint8_t enPuerta = 0;
};
