/*
 * Runs a group to the centre of a zone and finishes once its move has ended or the troops counted
 * inside match the group's members. Init binds the civilization and the zone, Start gives the
 * order, and Update steps the group and rebuilds the list of troops inside. Without a group or a
 * zone Start gives no order, and Update does no more than empty that list.
 */
#include "ai/tactics/TacticaHuir.h"

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/Zona.h"

const char kNombreTacticaHuir[] = "CTacticaHuir";

namespace {
// The move takes the heading the group arrives with.
constexpr float kSinRumbo = -1.0f;
}  // namespace

// The tactic is ended first, so it can be set up again over an earlier use. Both pointers are
// cleared before the checks, so a failed call leaves neither the old civilization nor the old zone
// behind.
int CTacticaHuir::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                       CCerebroIA* nuevoCerebro, CZona* nuevaZona) {
    End();
    civilizacion = nullptr;
    zona = nullptr;
    if (!nuevoMundo || !nuevaCivilizacion || !nuevoCerebro || !nuevaZona ||
        CTacticaBatallon::Init(nuevoCerebro) != 0) {
        End();
        return 1;
    }
    civilizacion = nuevaCivilizacion;
    zona = nuevaZona;
    dentro.Vaciar();
    return 0;
}

bool CTacticaHuir::Start() {
    if (CBatallon* grupo = DarBatallon(); grupo && zona) {
        grupo->MoverAPunto(zona->DarCentro(), kSinRumbo, E_ACTITUD_INAPELABLE);
        grupo->IniciarAccion();
        grupo->PonerCorrer(true);
    }
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

void CTacticaHuir::Update() {
    // Emptied before the early return, so the list never keeps troops from an earlier step.
    dentro.Vaciar();
    CBatallon* grupo = DarBatallon();
    if (estado != E_BASE_RUN || !grupo || !zona) {
        return;
    }
    grupo->Update();
    if (grupo->HaTerminadoAccion()) {
        Finalizar();
    }
    const CZona* destino = zona;
    // The lambda holds a copy of the zone pointer instead of capturing this.
    grupo->DarTropasQueCumplen(
        [destino](const TVector2D& posicion) { return destino->Contiene(posicion); }, &dentro);
    if (dentro.DarNumElementos() == grupo->NumMiembros(0, false)) {
        Finalizar();
    }
}

void CTacticaHuir::End() {
    if (activa) {
        dentro.Vaciar();
    }
    CTacticaBatallon::End();
}

const char* CTacticaHuir::GetName() const { return kNombreTacticaHuir; }

int32_t CTacticaHuir::GetTipo() const { return TACTICA_HUIR; }

int CTacticaHuir::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                           size_t tamMensaje) {
    return CTactica::SetParam(valores, cuenta, mensaje, tamMensaje);
}

int CTacticaHuir::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The civilization is not in the record: on loading it is taken from the brain, so this
        // has to follow the base's Serialize.
        civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    }
    if (resultado == 0) {
        SerializarRefZona(archivo, contexto, &resultado, &zona,
                          mundo ? &mundo->DarListaZonas() : nullptr);
    }
    if (resultado == 0 && archivo->SerializarListaEnteros(&dentro) != 0) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
