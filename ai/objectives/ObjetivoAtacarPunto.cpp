#include "ai/objectives/ObjetivoAtacarPunto.h"

#include "ai/tactics/TacticaAtacarPunto.h"

int CObjetivoAtacarPunto::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto) {
    return IniciarConTactica<CTacticaAtacarPunto>(
        nuevoCerebro,
        [&](CTacticaAtacarPunto* ataque) { return ataque->Init(punto, nuevoCerebro); });
}

CTacticaAtacarPunto* CObjetivoAtacarPunto::DarAtaque() const {
    return static_cast<CTacticaAtacarPunto*>(DarTactica());
}

CTactica* CObjetivoAtacarPunto::NuevaTactica() const {
    return new (std::nothrow) CTacticaAtacarPunto;
}

int CObjetivoAtacarPunto::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    return SetParamAtaque(valores, cuenta, mensaje, tamMensaje, [](CTactica* tactica, bool valor) {
        static_cast<CTacticaAtacarPunto*>(tactica)->PonerSiempreOfensivo(valor);
    });
}
