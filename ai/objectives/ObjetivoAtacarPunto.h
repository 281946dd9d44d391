#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "base/Vector2D.h"

// The objective's troops march to a point as one group and attack there.
class CObjetivoAtacarPunto : public CObjetivoTacticaScript<CTacticaAtacarPunto> {
public:
    // The base initialisation, then the point attack. 0; else the objective is ended and the
    // error returned.
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto);

    int32_t GetTipo() const override { return OBJETIVO_ATACAR_PUNTO; }
    // "SiempreOfensivo" with a bool: the attack's always-offensive setting; "Tactica": the rest
    // to the attack's own parameters (SetParamAtaque).
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    CTacticaAtacarPunto* DarAtaque() const { return DarTactica(); }
};
