#pragma once
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

// A group that deploys in hiding around a point and waits there; its objective asks when the
// deployment is over.
class CTacticaOcultarse : public CTacticaBatallon {
public:
    // The group tactic's Init; the point kept. 0, or the group's failure.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto);

    // The group deploys around the point, no troop left out, and starts. True.
    bool Start() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    bool HaTerminadoAccion() const override { return false; }

    // The deployment is over (the group's action finished). Hides the run-state query of the
    // same name on purpose: owners reach that one through CTactica.
    bool HaTerminado() const;
    const TVector2D& DarPunto() const { return punto; }

private:
    TVector2D punto{0.0f, 0.0f};
};

extern const char kNombreTacticaOcultarse[];
