/*
 * Gives the shared script-tactic base what is particular to a route attack: a callback that
 * initialises the tactic on the route, and the setter behind the offensive parameter.
 */
#include "ai/objectives/ObjetivoAtacarPuntoPorRuta.h"

int CObjetivoAtacarPuntoPorRuta::Init(CCerebroIA* nuevoCerebro, CRuta* ruta) {
    return IniciarConTactica(nuevoCerebro, [&](CTacticaAtacarPuntoPorRuta* ataque) {
        return ataque->Init(ruta, nuevoCerebro);
    });
}

int CObjetivoAtacarPuntoPorRuta::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                          size_t tamMensaje) {
    return SetParamAtaque(valores, cuenta, mensaje, tamMensaje,
                          &CTacticaAtacarPuntoPorRuta::PonerOfensiva);
}
