#include "ai/tactics/TacticaBerserk.h"

#include "ai/groups/Batallon.h"
#include "base/Archivo.h"

const char kNombreTacticaBerserk[] = "CTacticaBerserk";

int CTacticaBerserk::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    ociosas = 0;
    return 0;
}

bool CTacticaBerserk::Start() {
    if (CBatallon* grupo = DarBatallon()) {
        grupo->Atacar();
        grupo->IniciarAccion();
    }
    return true;
}

void CTacticaBerserk::Update() {
    CTacticaBatallon::Update();
    const CBatallon* grupo = DarBatallon();
    ociosas = grupo && grupo->HayAccionEnMarcha() ? 0 : ociosas + 1;
}

const char* CTacticaBerserk::GetName() const { return kNombreTacticaBerserk; }

int32_t CTacticaBerserk::GetTipo() const { return TACTICA_BERSERK; }

bool CTacticaBerserk::HaTerminadoAccion() const { return ociosas > kOciosasBerserk; }

int CTacticaBerserk::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaBatallon::Serialize(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ociosas);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
