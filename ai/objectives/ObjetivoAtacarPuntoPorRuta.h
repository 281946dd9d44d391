#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"

class CRuta;

// The objective's troops walk one of the mission's routes as one group, defensively, and attack
// once the route is behind them.
class CObjetivoAtacarPuntoPorRuta : public CObjetivoTacticaScript<CTacticaAtacarPuntoPorRuta> {
public:
    // The base initialisation, then the route attack. 0; else the objective is ended and the
    // error returned.
    int Init(CCerebroIA* nuevoCerebro, CRuta* ruta);

    int32_t GetTipo() const override { return OBJETIVO_ATACAR_PUNTO_POR_RUTA; }
    // "SiempreOfensivo" with a bool: the walk's offensive wish; "Tactica": the rest to the
    // attack's own parameters (SetParamAtaque).
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    CTacticaAtacarPuntoPorRuta* DarAtaque() const { return DarTactica(); }
};
