/*
 * Sends a group offensively along a route, restarts the walk on ping-pong and cyclic routes, and
 * raises an alert after a quiet spell. Init stores the route and the alert time, Start gives the
 * first order, and Update does the rest step by step. The alert is a countdown: a step with an
 * action under way refills it, quiet steps drain it, and reaching zero sets the flag that GetFlag
 * answers for.
 */
#include "ai/tactics/TacticaPatrullarGrupo.h"

#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "script/ValorScript.h"
#include "troops/Ruta.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaPatrullarGrupo[] = "CTacticaPatrullarGrupo";

namespace {

// From wherever the group joins the route, by planned steps.
constexpr int32_t kSinPuntoInicial = -1;
constexpr int32_t kAnticipacionInicial = 25;
constexpr int32_t kAnticipacionRepetida = 1;

}  // namespace

int CTacticaPatrullarGrupo::Init(CCerebroIA* nuevoCerebro, CRuta* nuevaRuta,
                                 int32_t nuevoTiempoAlerta) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    alertado = false;
    ruta = nuevaRuta;
    // A time of 0 would refill the countdown with 0, which Update does not count down, so the
    // alert could not come; hence the default.
    tiempoAlerta = nuevoTiempoAlerta > 0 ? nuevoTiempoAlerta : kTiempoAlertaPatrulla;
    cuentaAlerta = 0;
    return 0;
}

// Uses batallon unchecked: both callers test it first.
void CTacticaPatrullarGrupo::Recorrer(int32_t anticipacion) {
    batallon->RecorrerRuta(ruta, E_ACTITUD_OFENSIVA, kSinPuntoInicial, anticipacion, false);
    batallon->IniciarAccion();
}

bool CTacticaPatrullarGrupo::Start() {
    if (batallon) {
        Recorrer(kAnticipacionInicial);
    }
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

void CTacticaPatrullarGrupo::Update() {
    CTacticaBatallon::Update();
    if (estado != E_BASE_RUN || !batallon) {
        return;
    }
    // With a time of 150, the last step with an action leaves 150 and the 150th quiet step after
    // it raises the alert. An action in between starts the count over. Update does not lower the
    // flag again; Init does.
    if (batallon->HayAccionEnMarcha()) {
        cuentaAlerta = tiempoAlerta;
    } else if (cuentaAlerta > 0 && --cuentaAlerta == 0) {
        alertado = true;
    }
    const bool repite =
        ruta && (ruta->DarModo() == RUTA_PING_PONG || ruta->DarModo() == RUTA_CICLICA);
    if (repite && batallon->HaTerminadoAccion()) {
        Recorrer(kAnticipacionRepetida);
    }
}

const char* CTacticaPatrullarGrupo::GetName() const { return kNombreTacticaPatrullarGrupo; }

int32_t CTacticaPatrullarGrupo::GetTipo() const { return TACTICA_PATRULLAR_GRUPO; }

bool CTacticaPatrullarGrupo::GetFlag(const char* nombre) const {
    return nombre && CompararSinMayusculas(nombre, "Alertado") == 0 && alertado;
}

int CTacticaPatrullarGrupo::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    CParejaBandosGrupo* pareja = batallon ? batallon->DarParametros() : nullptr;
    if (pareja && EsParamMoverFisico(valores, cuenta)) {
        pareja->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, valores[1].DarBool());
    }
    return 0;
}

// Reading and writing share these calls, so their order is the record's format.
int CTacticaPatrullarGrupo::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaBatallon::Serialize(archivo, contexto);
    }
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, DarMundo());
    if (resultado == 0 && archivo->SerializarBool(&alertado) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAlerta);
    SerializarSiOk32(archivo, contexto, &resultado, &tiempoAlerta);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
