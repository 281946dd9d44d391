/*
 * Gives the shared script-tactic base what is particular to a point attack: a callback that
 * initialises the tactic on its point, and the setter behind the offensive parameter.
 */
#include "ai/objectives/ObjetivoAtacarPunto.h"

int CObjetivoAtacarPunto::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto) {
    return IniciarConTactica(nuevoCerebro, [&](CTacticaAtacarPunto* ataque) {
        return ataque->Init(punto, nuevoCerebro);
    });
}

int CObjetivoAtacarPunto::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    return SetParamAtaque(valores, cuenta, mensaje, tamMensaje,
                          &CTacticaAtacarPunto::PonerSiempreOfensivo);
}
