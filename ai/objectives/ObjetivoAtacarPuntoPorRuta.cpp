#include "ai/objectives/ObjetivoAtacarPuntoPorRuta.h"

#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"

int CObjetivoAtacarPuntoPorRuta::Init(CCerebroIA* nuevoCerebro, CRuta* ruta) {
    return IniciarConTactica<CTacticaAtacarPuntoPorRuta>(
        nuevoCerebro,
        [&](CTacticaAtacarPuntoPorRuta* ataque) { return ataque->Init(ruta, nuevoCerebro); });
}

CTacticaAtacarPuntoPorRuta* CObjetivoAtacarPuntoPorRuta::DarAtaque() const {
    return static_cast<CTacticaAtacarPuntoPorRuta*>(DarTactica());
}

CTactica* CObjetivoAtacarPuntoPorRuta::NuevaTactica() const {
    return new (std::nothrow) CTacticaAtacarPuntoPorRuta;
}

int CObjetivoAtacarPuntoPorRuta::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                          size_t tamMensaje) {
    return SetParamAtaque(valores, cuenta, mensaje, tamMensaje, [](CTactica* tactica, bool valor) {
        static_cast<CTacticaAtacarPuntoPorRuta*>(tactica)->PonerOfensiva(valor);
    });
}
