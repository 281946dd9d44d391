/*
 * Passes troops, leader and start on to one owned flight tactic and answers script flags from its
 * outcome. Init makes the tactic, which troops and leader then reach through TropaAnyadida and
 * PonerCenturion. The objective can exist without a tactic, so each use tests the pointer first.
 */
#include "ai/objectives/ObjetivoHuida.h"

#include <cstring>

#include "ai/objectives/TacticaPropia.h"
#include "base/Archivo.h"

int CObjetivoHuida::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto) {
    static_cast<void>(CObjetivo::Init(nuevoCerebro));
    tactica = std::make_unique<CTacticaHuidaLista>();
    // A tactic that fails to start is dropped and Init still answers 0; the objective then accepts
    // troops but moves none.
    if (tactica->Init(nuevoCerebro, punto) != 0) {
        tactica.reset();
    }
    centurion = -1;
    return 0;
}

void CObjetivoHuida::End() {
    if (!EstaActivo()) {
        return;
    }
    tactica.reset();
    centurion = -1;
    CObjetivo::End();
}

void CObjetivoHuida::Comenzar() {
    if (tactica) {
        tactica->Start();
    }
}

bool CObjetivoHuida::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoHuida::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        tactica->QuitarTropa(idTropa);
    }
}

void CObjetivoHuida::PonerCenturion(int32_t idTropa) {
    // The handle is kept here even when no tactic can take it.
    centurion = idTropa;
    if (tactica) {
        tactica->PonerLider(idTropa);
    }
}

// If the leader is lost, "EventoCenturion" is true and "HaLlegadoCenturion" false. Without a
// tactic both are false.
bool CObjetivoHuida::GetFlag(const char* nombre) const {
    if (nombre && std::strcmp(nombre, "EventoCenturion") == 0) {
        return tactica && (tactica->HaLlegado() || tactica->EstaPerdido());
    }
    if (nombre && std::strcmp(nombre, "HaLlegadoCenturion") == 0) {
        return tactica && tactica->HaLlegado();
    }
    return CObjetivo::GetFlag(nombre);
}

int CObjetivoHuida::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    SerializarSiOk32(archivo, contexto, &resultado, &centurion);
    if (resultado == 0) resultado = SerializarTacticaPropia(archivo, contexto, &tactica);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

void CObjetivoHuida::DebugDraw(IRenderContext* contexto) {
    if (tactica) {
        tactica->DebugDraw(contexto);
    }
}
