/*
 * Carries out the group orders that need no route: a formation move to a point, a move that then
 * holds the point, waiting, and the stances. Each Init runs the base one and then sets its own
 * fields. The mover sends its troops in Start, while the point holder sends them in Init and is
 * then driven by its state in Update. Holding, waiting and the stances step the group's movement
 * controller. Saving runs base first, own fields next and CerrarCampos last, in one order for
 * reading and writing.
 */
#include "ai/groups/AccionesDirectas.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/MovimientoGrupo.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A free troop of a holding group farther than this (squared) from its place goes back.
constexpr float kDistancia2Recolocar = 0.1f;

// An earlier error makes this a no-op, so a chain of calls stops touching the archive at the first
// failure and that code is the one returned.
void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    if (*resultado == 0) {
        *resultado = SerializarPunto(archivo, punto);
    }
}

void PasarFinito(CArchivo* archivo, int* resultado, float* valor) {
    if (*resultado == 0) {
        *resultado = SerializarFinito(archivo, valor);
    }
}

// With no group or no controller there is simply no step, and the controller's result is dropped.
void ActualizarMovimiento(CBatallon* batallon) {
    if (CMovimientoGrupo* movimiento = batallon ? batallon->DarMovimientoGrupo() : nullptr) {
        (void)movimiento->Actualizar();
    }
}

}  // namespace

// --- type 5 ---

int CAccionBatallonMover::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                               CCivilizacion* nuevaCivilizacion, const TVector2D& punto,
                               float nuevoRumbo, int32_t nuevaActitud) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    // Gives live members an assigned place before Start sends any order; a member whose troop is
    // gone keeps the place it had.
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (const CTropa* tropa = DarTropa(nodo->elemento)) {
            nodo->elemento->plaza = tropa->DarPosicion2D();
            nodo->elemento->plazaAsignada = 1;
        }
    }
    objetivo = punto;
    if (mundo) {
        mundo->DarMapa().AjustarPunto(&objetivo);
    }
    rumbo = nuevoRumbo;
    actitud = nuevaActitud;
    apoyoMutuo = 0;
    return resultado;
}

void CAccionBatallonMover::End() {
    if (inicializada) {
        AjustarVelocidades();
    }
    CAccionBatallon::End();
}

void CAccionBatallonMover::Update() {
    (void)ComprobarCombate();
    CAccionBatallon::Update();
}

bool CAccionBatallonMover::HaTerminado() { return TodasEnPlaza(0, 0); }

void CAccionBatallonMover::Start() {
    // Uses the stored target, so the troops head for the point clamped in Init and not for the one
    // the caller gave.
    EnviarAPunto(objetivo, rumbo, apoyoMutuo != 0, true, 0, 0, RumboDado(rumbo));
}

void CAccionBatallonMover::TropaAnyadida(TMiembroBatallon* miembro) {
    ColocarTropaAnyadida(miembro, objetivo, rumbo);
}

// Target, heading and the one-byte support flag follow the base fields; changing this order breaks
// the layout for existing saves.
int CAccionBatallonMover::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CAccionBatallon::Serialize(archivo, contexto);
    PasarPunto(archivo, &resultado, &objetivo);
    PasarFinito(archivo, &resultado, &rumbo);
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(&apoyoMutuo, 1, 1);
    }
    return CerrarCampos(archivo, resultado);
}

// --- type 4 ---

int CAccionBatallonOcuparPosicion::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                        CCivilizacion* nuevaCivilizacion, const TVector2D& punto,
                                        float nuevoRumbo, int32_t nuevaActitud) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    objetivo = punto;
    rumbo = nuevoRumbo;
    // This class has no Start of its own, so the march has to be ordered here.
    EnviarAPunto(objetivo, rumbo, false, true, 0, 0, RumboDado(rumbo));
    estado = EN_CAMINO;
    actitud = nuevaActitud;
    return resultado;
}

void CAccionBatallonOcuparPosicion::Update() {
    // From here on neither the combat check nor Recolocar runs, so a troop drawn away from its
    // place by a fight is not called back by this action.
    if (estado == EN_POSICION) {
        // The group holds the point; its controller fights for it.
        ActualizarMovimiento(batallon);
        return;
    }
    (void)ComprobarCombate();
    // Arrival is tested first. Stragglers are sent one by one only when the formation movement has
    // stopped with somebody still out of place, so single orders do not cut across a march.
    if (TodasEnPlaza(0, 0)) {
        estado = EN_POSICION;
    } else if (!MovimientoEnMarcha()) {
        Recolocar();
    }
}

void CAccionBatallonOcuparPosicion::Recolocar() {
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        // The limit is a squared distance: a troop 0.3 from its place (0.09) is left alone, one
        // 0.4 away (0.16) is sent back.
        if (tropa && EstaTropaLibre(tropa) && RutaPlanificadaTropa(tropa) &&
            tropa->DarPosicion2D().Diferencia(nodo->elemento->plaza).ModuloCuadrado() >
                kDistancia2Recolocar) {
            (void)tropa->Mover(nodo->elemento->plaza, 0, -1);
        }
    }
}

bool CAccionBatallonOcuparPosicion::HaTerminado() {
    // Places are checked again even after arrival, so a holding group that has been drawn apart
    // counts as unfinished until it is back.
    return estado == EN_POSICION && TodasEnPlaza(0, 0);
}

void CAccionBatallonOcuparPosicion::TropaAnyadida(TMiembroBatallon* miembro) {
    // A newcomer is placed only during the march; once the group holds the point, this action
    // gives it no order.
    if (estado == EN_CAMINO) {
        ColocarTropaAnyadida(miembro, objetivo, rumbo);
    }
}

int CAccionBatallonOcuparPosicion::Serialize(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = CAccionBatallon::Serialize(archivo, contexto);
    PasarPunto(archivo, &resultado, &objetivo);
    PasarFinito(archivo, &resultado, &rumbo);
    // The state is saved so that a group already holding its point does so again after a load,
    // instead of starting as on the way.
    SerializarSiOk32(archivo, contexto, &resultado, &estado);
    return CerrarCampos(archivo, resultado);
}

// --- type 0 ---

int CAccionBatallonEsperar::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                 CCivilizacion* nuevaCivilizacion, bool ofensiva) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    actitud = ofensiva ? E_ACTITUD_OFENSIVA : E_ACTITUD_DEFENSIVA;
    return resultado;
}

// Neither the combat check nor the base Update is called: a waiting group acts only through its
// controller.
void CAccionBatallonEsperar::Update() { ActualizarMovimiento(batallon); }

int CAccionBatallonEsperar::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CerrarCampos(archivo, CAccionBatallon::Serialize(archivo, contexto));
}

// --- types 10 and 13 ---

void CAccionBatallonPostura::Update() {
    ActualizarMovimiento(batallon);
    CAccionBatallon::Update();
}

// Both stances share this, as neither has fields; the type number that CBatallon writes before the
// action tells them apart on load.
int CAccionBatallonPostura::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CerrarCampos(archivo, CAccionBatallon::Serialize(archivo, contexto));
}

int CAccionBatallonDefender::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                  CCivilizacion* nuevaCivilizacion) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    actitud = E_ACTITUD_DEFENSIVA;
    return resultado;
}

int CAccionBatallonAtacar::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                CCivilizacion* nuevaCivilizacion) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    actitud = E_ACTITUD_OFENSIVA;
    return resultado;
}
