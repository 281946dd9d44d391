/*
 * Owns one escort and passes the tactic's calls on to it. Init creates it by composition, and
 * PonerCerebro then hands it the brain. Update, GetTropas and DebugDraw do nothing while there is
 * no escort.
 */
#include "ai/tactics/TacticaEscoltar.h"

#include "ai/groups/Escolta.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaEscoltar[] = "CTacticaEscoltar";

CTacticaEscoltar::~CTacticaEscoltar() { DestruirEscolta(); }

void CTacticaEscoltar::DestruirEscolta() {
    delete escolta;
    escolta = nullptr;
}

int CTacticaEscoltar::Init(CMundo* nuevoMundo, CTropa* escoltado, int32_t composicion,
                           CCerebroIA* nuevoCerebro) {
    End();
    // End frees the escort only while the tactic is active, so one left by an earlier Init is
    // freed here.
    DestruirEscolta();
    if (!nuevoMundo || !escoltado || composicion < 0 || composicion >= kNumComposicionesEscolta) {
        return 0;
    }
    (void)CTactica::Init(nuevoCerebro);
    escolta = CrearEscolta(composicion);
    if (!escolta) {
        return 0;
    }
    if (escolta->Init(nuevoMundo) != 0) {
        DestruirEscolta();
        return 0;
    }
    // The escorted troop has to be known before the brain arrives, because the escort recruits and
    // places its guard on receiving it.
    escolta->PonerIdEscoltado(escoltado->DarHandle());
    (void)PonerCerebro(nuevoCerebro);
    return 0;
}

int CTacticaEscoltar::PonerCerebro(CCerebroIA* nuevoCerebro) {
    if (!nuevoCerebro || !escolta) {
        return 1;
    }
    cerebro = nuevoCerebro;
    return escolta->PonerCerebro(nuevoCerebro);
}

void CTacticaEscoltar::End() {
    if (activa) {
        DestruirEscolta();
    }
    CTactica::End();
}

void CTacticaEscoltar::Update() {
    if (escolta) {
        escolta->Actualizar();
    }
}

const char* CTacticaEscoltar::GetName() const { return kNombreTacticaEscoltar; }

int32_t CTacticaEscoltar::GetTipo() const { return TACTICA_ESCOLTAR; }

void CTacticaEscoltar::GetTropas(CLista<int32_t>* tropas) const {
    if (escolta && tropas) {
        (void)escolta->DarTropas(tropas);
    }
}

void CTacticaEscoltar::DebugDraw(IRenderContext* contexto) {
    if (escolta) {
        escolta->DibujarDebug(contexto);
    }
}

int CTacticaEscoltar::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    // On loading, the context gets the world before the escort's own record is read.
    if (!archivo->Escribiendo()) {
        contexto->PonerMundo(mundo);
    }
    bool conEscolta = escolta != nullptr;
    if (archivo->SerializarBool(&conEscolta) != 0) {
        return 1;
    }
    if (conEscolta) {
        // On loading without an escort the 0 is only a place to read into; the recorded kind
        // replaces it and decides which escort is built.
        int32_t tipo = escolta ? escolta->GetTipo() : 0;
        SerializarSiOk32(archivo, contexto, &resultado, &tipo);
        if (resultado == 0 && !archivo->Escribiendo()) {
            DestruirEscolta();
            escolta = CrearEscolta(tipo);
            resultado = escolta ? 0 : 1;
        }
        if (resultado == 0) {
            resultado = escolta->Serializar(archivo, contexto);
        }
    } else if (!archivo->Escribiendo()) {
        // A record saved without an escort also removes the one held before loading.
        DestruirEscolta();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
