#pragma once
// A troop's body (body type 29): it has no model of its own; it keeps the troop's drawn position
// between ticks and draws the troop's debug view. Until the troop body lands it follows its troop
// per tick and draws nothing.
#include <cstdint>

#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"
#include "world/IGestorEfectos.h"

class CMundo;
class CTropa;

constexpr int32_t kCuerpoDepuracionTropa = 29;

class CDepuracionTropa : public CCuerpo {
public:
    int32_t DarTipo() const override { return kCuerpoDepuracionTropa; }
    // Belongs to the troop of the world from then on. 0.
    [[nodiscard]] int Init(CTropa* nuevaTropa, CMundo* nuevoMundo);
    // Takes the troop's position.
    void Actualizar() override;

    CTropa* DarTropa() const { return tropa; }
    const TVector3& DarPosicion() const { return posicion; }
    // The troop's shared water ring, which its soldiers' rings follow; id 0 none. Until the
    // troop body lands nothing starts it.
    const TManejadorEfecto& DarOndaAgua() const { return ondaAgua; }
    void PonerOndaAgua(const TManejadorEfecto& nueva) { ondaAgua = nueva; }

private:
    CTropa* tropa = nullptr;
    CMundo* mundo = nullptr;
    TVector3 posicion;
    TManejadorEfecto ondaAgua;
};
