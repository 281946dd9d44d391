/*
 * Runs one position-defence tactic on behalf of an objective. Either Init builds the tactic
 * through IniciarConTactica, from the troops' own places or from a point and a heading; from then
 * on each Update steps the base and then follows the tactic. Script parameters prefixed with
 * "Tactica" pass down to it, and the saved record keeps one order for both directions: base,
 * tactic, block mark.
 */
#include "ai/objectives/ObjetivoDefenderPosicion.h"

#include <cstring>

#include "base/Archivo.h"
#include "script/ValorScript.h"

int CObjetivoDefenderPosicion::Init(CCerebroIA* nuevoCerebro) {
    return IniciarConTactica(nuevoCerebro, [nuevoCerebro](CTacticaDefenderPosicion* nueva) {
        return nueva->InitPorTropas(nuevoCerebro);
    });
}

int CObjetivoDefenderPosicion::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto,
                                    float rumbo) {
    return IniciarConTactica(nuevoCerebro, [&](CTacticaDefenderPosicion* nueva) {
        return nueva->Init(nuevoCerebro, punto, rumbo);
    });
}

void CObjetivoDefenderPosicion::Update() {
    CObjetivo::Update();
    SeguirTactica();
}

void CObjetivoDefenderPosicion::Comenzar() {
    CObjetivoTactica::Comenzar();
    PonerSubEstado(E_SUB_BASE_RUN);
}

int CObjetivoDefenderPosicion::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                        size_t tamMensaje) {
    // The count and the type are tested before the text is read. ("Tactica", "X", 3) with cuenta 3
    // reaches the tactic as ("X", 3) with cuenta 2, while "Tactica" alone goes to the base.
    const bool paraTactica = cuenta >= 2 && valores[0].DarTipo() == SCRIPT_STRING &&
                             std::strcmp(valores[0].DarTexto(), "Tactica") == 0;
    if (!paraTactica) {
        return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    // With no tactic the call is accepted with 0 and the message is left unwritten.
    return tactica ? tactica->SetParam(valores + 1, cuenta - 1, mensaje, tamMensaje) : 0;
}

int CObjetivoDefenderPosicion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

void CObjetivoDefenderPosicion::DebugDraw(IRenderContext* contexto) {
    if (CTacticaDefenderPosicion* tactica = DarTactica()) {
        tactica->DebugDraw(contexto);
    }
}
