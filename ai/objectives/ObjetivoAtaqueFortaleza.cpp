/*
 * Ties the shared one-tactic objective to a fortress assault: Init remembers the index and
 * supplies the callback that sets up the tactic, Update steps it, and Serializar puts the index
 * ahead of the tactic's record.
 */
#include "ai/objectives/ObjetivoAtaqueFortaleza.h"

#include "base/Archivo.h"

int CObjetivoAtaqueFortaleza::Init(CCerebroIA* nuevoCerebro, int32_t indice) {
    indiceFortaleza = indice;
    return IniciarConTactica(nuevoCerebro,
                             [nuevoCerebro, indice](CTacticaAtaqueFrontalFort* nueva) {
                                 // Reduces whatever failure code the tactic gives to 1.
                                 return nueva->Init(nuevoCerebro, indice, -1) != 0 ? 1 : 0;
                             });
}

void CObjetivoAtaqueFortaleza::Update() {
    if (tactica) {
        tactica->Update();
    }
}

int CObjetivoAtaqueFortaleza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    SerializarSiOk32(archivo, contexto, &resultado, &indiceFortaleza);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
