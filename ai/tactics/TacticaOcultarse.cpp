/*
 * Sends a group to deploy at one point, given to Init or read from a record, and counts as
 * finished once the action launched by Start is over.
 */
#include "ai/tactics/TacticaOcultarse.h"

#include "ai/groups/Batallon.h"
#include "base/Archivo.h"

const char kNombreTacticaOcultarse[] = "CTacticaOcultarse";

int CTacticaOcultarse::Init(CCerebroIA* nuevoCerebro, const TVector2D& nuevoPunto) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    // The point is stored even when the group tactic's Init fails; only the result tells the
    // caller.
    punto = nuevoPunto;
    return resultado;
}

bool CTacticaOcultarse::Start() {
    if (CBatallon* grupo = DarBatallon()) {
        // A brain without an influence map refuses the deployment: the group then just stands.
        (void)grupo->Desplegar(punto, -1);
        grupo->IniciarAccion();
    }
    return true;
}

bool CTacticaOcultarse::HaTerminado() const {
    const CBatallon* grupo = DarBatallon();
    // Without a group the answer is false, so a tactic that lost its group does not finish through
    // this test.
    return grupo && grupo->HaTerminadoAccion();
}

const char* CTacticaOcultarse::GetName() const { return kNombreTacticaOcultarse; }

int32_t CTacticaOcultarse::GetTipo() const { return TACTICA_OCULTARSE; }

int CTacticaOcultarse::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaBatallon::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
