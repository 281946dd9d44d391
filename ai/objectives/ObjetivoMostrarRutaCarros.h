#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"

class CCivilizacion;

// A column of carts with their escorts that the computer player drives along the mission's
// routes ahead of another side's troops. The carts and escorts come from the script's
// parameters, not from the troops given to the objective.
class CObjetivoMostrarRutaCarros : public CObjetivoTacticaScript<CTacticaMostrarRutaCarros> {
public:
    // The base initialisation, then the column for the guided side. 0; else the objective is
    // ended and the error returned.
    int Init(CCerebroIA* nuevoCerebro, CCivilizacion* guiada);

    int32_t GetTipo() const override { return OBJETIVO_MOSTRAR_RUTA_CARROS; }
    // "ANIADIR_CONVOY" (cart, escort group, route names) and "QUITAR_CONVOY" (cart name) add
    // and remove a cart, answering the column's result; "RangoDeteccionTropas" and
    // "RangoCercaniaARuta" with a number set the column's ranges as given; other keywords go to
    // the base. Each failure writes its own message (none for a cart to remove that is no
    // troop) and answers 1.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    CTacticaMostrarRutaCarros* DarColumna() const { return DarTactica(); }

private:
    int AnyadirConvoy(const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje);
    int QuitarConvoy(const CValorScript* valores, int cuenta, char* mensaje, size_t tamMensaje);
};
