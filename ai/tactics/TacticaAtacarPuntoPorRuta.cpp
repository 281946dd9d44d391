/*
 * Walks a troop group along a given route and changes its attitude when the walk is over. Init
 * keeps the route, Start hands it to the group with the wished attitude, and each Update steps the
 * group before looking for the end of its action. The wish lives in one flag, shared by Start,
 * PonerOfensiva and the save record. Init clears that flag, so PonerOfensiva counts only when it
 * is called after Init.
 */
#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"

#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaAtacarPuntoPorRuta[] = "CTacticaAtacarPuntoPorRuta";

namespace {

// How the route is walked: from its first waypoint, looking 25 cells ahead, by planned steps.
constexpr int32_t kPuntoInicialRuta = 0;
constexpr int32_t kAnticipacionRuta = 25;

int32_t ActitudDe(bool ofensiva) { return ofensiva ? E_ACTITUD_OFENSIVA : E_ACTITUD_DEFENSIVA; }

}  // namespace

int CTacticaAtacarPuntoPorRuta::Init(CRuta* nuevaRuta, CCerebroIA* nuevoCerebro) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    ofensiva = false;
    ruta = nuevaRuta;
    return 0;
}

bool CTacticaAtacarPuntoPorRuta::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    if (CBatallon* grupo = DarBatallon()) {
        grupo->RecorrerRuta(ruta, ActitudDe(ofensiva), kPuntoInicialRuta, kAnticipacionRuta, false);
        grupo->IniciarAccion();
    }
    return true;
}

void CTacticaAtacarPuntoPorRuta::Update() {
    CTacticaBatallon::Update();
    CBatallon* grupo = DarBatallon();
    // The attitude is tested first, so a group that is already offensive gets no further order.
    // Both action tests must agree before the walk counts as over.
    if (grupo && grupo->DarActitud() == E_ACTITUD_DEFENSIVA && !grupo->HayAccionEnMarcha() &&
        grupo->HaTerminadoAccion()) {
        (void)grupo->PonerActitud(E_ACTITUD_OFENSIVA);
    }
}

const char* CTacticaAtacarPuntoPorRuta::GetName() const { return kNombreTacticaAtacarPuntoPorRuta; }

int32_t CTacticaAtacarPuntoPorRuta::GetTipo() const { return TACTICA_ATACAR_PUNTO_POR_RUTA; }

void CTacticaAtacarPuntoPorRuta::AddTropa(int32_t idTropa, void*) {
    AnyadirTropaConPropiedades(idTropa, 0);
}

bool CTacticaAtacarPuntoPorRuta::HaTerminadoAccion() const {
    const CBatallon* grupo = DarBatallon();
    return grupo && grupo->HaTerminadoAccion() && !grupo->HayAccionEnMarcha();
}

void CTacticaAtacarPuntoPorRuta::PonerOfensiva(bool nueva) {
    if (nueva == ofensiva) {
        return;
    }
    ofensiva = nueva;
    CBatallon* grupo = DarBatallon();
    // Without a group the wish is only stored, and Start passes it on later. Once the action has
    // ended the attitude is left to Update.
    if (grupo && !grupo->HaTerminadoAccion()) {
        (void)grupo->PonerActitud(ActitudDe(ofensiva));
    }
}

int CTacticaAtacarPuntoPorRuta::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaBatallon::Serialize(archivo, contexto);
    }
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, DarMundo());
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&ofensiva);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
