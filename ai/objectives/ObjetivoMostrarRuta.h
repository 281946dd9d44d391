#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/tactics/TacticaMostrarRuta.h"

class CCivilizacion;
class CRuta;

// A guide group of the computer player that walks one of the mission's routes ahead of another
// side's troops, waiting for them as they come.
class CObjetivoMostrarRuta : public CObjetivoTacticaScript<CTacticaMostrarRuta> {
public:
    // The base initialisation, then the guide on the brain's world and civilization, the route
    // and the guided side. 0; else the objective is ended and the error returned.
    int Init(CCerebroIA* nuevoCerebro, CRuta* ruta, CCivilizacion* guiada);

    int32_t GetTipo() const override { return OBJETIVO_MOSTRAR_RUTA; }
    // "HacerLaEstatua", "PuedeHuir", "Agresivo", "ExploradoresAdelantados" with a bool set the
    // guide's flags; "RangoDeteccionTropas" and "RangoEsperaTropas" with a number r set its
    // ranges to r * r; other keywords go to the base. No keyword, or one of these without a
    // value of its type: "Parametros Incorrectos" and 1.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    CTacticaMostrarRuta* DarGuia() const { return DarTactica(); }
};
