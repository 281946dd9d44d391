/*
 * Gives the battalion a skirmish action at the start and reports how much of it is engaged while
 * that action is the current one.
 */
#include "ai/tactics/TacticaEscabullirse.h"

#include "ai/groups/AccionEscaramuza.h"
#include "ai/groups/Batallon.h"

const char kNombreTacticaEscabullirse[] = "CTacticaEscabullirse";

int CTacticaEscabullirse::Init(CCerebroIA* nuevoCerebro) {
    return CTacticaBatallon::Init(nuevoCerebro);
}

bool CTacticaEscabullirse::Start() {
    if (CBatallon* grupo = DarBatallon()) {
        grupo->Escaramuza();
        grupo->IniciarAccion();
    }
    return true;
}

const char* CTacticaEscabullirse::GetName() const { return kNombreTacticaEscabullirse; }

int32_t CTacticaEscabullirse::GetTipo() const { return TACTICA_ESCABULLIRSE; }

int32_t CTacticaEscabullirse::PorcentajeEnganchadas() const {
    const CBatallon* grupo = DarBatallon();
    const CAccionBatallon* accion = grupo ? grupo->DarAccion() : nullptr;
    // The type has to be checked before the cast below, because static_cast verifies nothing at
    // run time.
    if (!accion || accion->GetTipo() != ACCION_BATALLON_ESCARAMUZA) {
        return 0;
    }
    return static_cast<const CAccionBatallonEscaramuza*>(accion)->DarPorcentajeEnganchadas();
}
