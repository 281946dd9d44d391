#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/objectives/ObjetivoTactica.h"

class CRuta;
class CTacticaAtacarPuntoPorRuta;

// The objective's troops walk one of the mission's routes as one group, defensively, and attack
// once the route is behind them.
class CObjetivoAtacarPuntoPorRuta : public CObjetivoTactica {
public:
    // The base initialisation, then the route attack. 0; else the objective is ended and the
    // error returned.
    int Init(CCerebroIA* nuevoCerebro, CRuta* ruta);

    int32_t GetTipo() const override { return OBJETIVO_ATACAR_PUNTO_POR_RUTA; }
    // "SiempreOfensivo" with a bool: the walk's offensive wish; "Tactica": the rest to the
    // attack's own parameters (CObjetivoTactica::SetParamAtaque).
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    CTacticaAtacarPuntoPorRuta* DarAtaque() const;

protected:
    CTactica* NuevaTactica() const override;
};
