/*
 * Walks a group of troops to a destination as one battalion and hands them to the objective they
 * reinforce, some as they arrive and the rest when the move ends. Init registers it with that
 * objective; the creator then adds the troops and calls Preparar and Comenzar in that order, and
 * Update delivers step by step until no troop is left. The reinforced objective is held by id and
 * looked up at each use, as it may be gone by then.
 */
#include "ai/objectives/ObjetivoRefuerzo.h"

#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaBatallon.h"
#include "base/Archivo.h"
#include "defs/TiposTropa.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// A troop counts as arrived within 10 of the destination while the move runs.
constexpr float kDistanciaLlegada2 = 100.0f;
// The move's heading is left to the planner; the group walks defensively.
constexpr float kSinRumbo = -1.0f;

const CZona* BuscarZona(CMundo* mundo, int32_t id) {
    const TEntradaZona* entrada = mundo ? mundo->DarListaZonas().BuscarPorId(id) : nullptr;
    return entrada ? entrada->zona : nullptr;
}

}  // namespace

// The bits add up, so a troop in several type groups answers several roles at once. Without type
// definitions only the centurion bit can be set.
int32_t RolesTropaRefuerzo(const CTropa* tropa, const CCerebroIA* cerebro) {
    if (!tropa) {
        return 0;
    }
    int32_t cubiertos = EsTropaCenturion(tropa, cerebro) ? ROL_CENTURION : 0;
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    if (!tipos) {
        return cubiertos;
    }
    if (tipos->TropaEnGrupo(tropa, "EXPLORADOR") ||
        tipos->TropaEnGrupo(tropa, "EXPLORADOR_RESERVA")) {
        cubiertos |= ROL_EXPLORADOR;
    }
    if (tipos->TropaEnGrupo(tropa, "ARQUERO")) cubiertos |= ROL_ARQUERO;
    if (tipos->TropaEnGrupo(tropa, "CONSTRUCTOR")) cubiertos |= ROL_CONSTRUCTOR;
    return cubiertos;
}

CObjetivoRefuerzo::~CObjetivoRefuerzo() { CObjetivoRefuerzo::End(); }

int CObjetivoRefuerzo::Init(CCerebroIA* nuevoCerebro, int32_t idReforzado,
                            const TPuntoRefuerzo& nuevoDestino, int32_t nuevosRoles) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    grupo = new (std::nothrow) CBatallon();
    if (!grupo || grupo->Init(DarMundo(), nuevoCerebro,
                              nuevoCerebro ? nuevoCerebro->DarCivilizacion() : nullptr) != 0) {
        End();
        return 1;
    }
    idObjetivoReforzado = idReforzado;
    destino = nuevoDestino;
    roles = nuevosRoles;
    // Registered last, so that an Init that fails on the battalion does not leave this id with the
    // reinforced objective.
    if (CObjetivo* reforzado = Reforzado()) {
        reforzado->AnyadirRefuerzo(DarId());
    }
    return 0;
}

void CObjetivoRefuerzo::LiberarGrupo() {
    if (grupo) {
        grupo->End();
        delete grupo;
        grupo = nullptr;
    }
}

void CObjetivoRefuerzo::End() {
    if (!EstaActivo()) {
        return;
    }
    // Finding the reinforced objective takes the brain, so this is done before the base's End.
    if (CObjetivo* reforzado = Reforzado()) {
        reforzado->QuitarRefuerzo(DarId());
    }
    LiberarGrupo();
    CObjetivo::End();
}

// Null for a negative id, which stands for no objective, without a brain, or when the brain no
// longer finds the id; callers have to check.
CObjetivo* CObjetivoRefuerzo::Reforzado() const {
    return idObjetivoReforzado >= 0 && DarCerebro()
               ? DarCerebro()->BuscarObjetivo(idObjetivoReforzado)
               : nullptr;
}

void CObjetivoRefuerzo::Preparar() {
    if (DarTropas().empty()) {
        Abortar();
    } else {
        PonerSubEstado(E_SUB_BASE_RUN);
    }
}

void CObjetivoRefuerzo::Comenzar() {
    // A destination that accepts any distance needs no march: TropasLlegadas then reports all
    // troops on the first running step.
    if (GetEstado() != E_BASE_RUN || DarSubEstado() != E_SUB_BASE_RUN ||
        destino.cualquierDistancia || !grupo) {
        return;
    }
    if (CParejaBandosGrupo* pareja = grupo->DarParametros()) {
        pareja->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, true);
    }
    grupo->MoverAPunto(CrearVector2D(destino.x, destino.z), kSinRumbo, E_ACTITUD_DEFENSIVA);
    grupo->IniciarAccion();
}

bool CObjetivoRefuerzo::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    const CTropa* tropa = BuscarTropaViva(DarMundo(), idTropa);
    if (!tropa || !grupo) {
        return true;
    }
    grupo->AnyadirTropa(idTropa);
    const CDefTipoTropa* tipos = DarCerebro() ? DarCerebro()->DarDefTipoTropa() : nullptr;
    // Asked for only after the battalion has taken the troop, since the flags below go on its
    // member record there.
    CParejaBandosTropa* miembro = grupo->DarDatosMiembro(idTropa);
    if (miembro && tipos && tipos->TropaEnGrupo(tropa, "CENTURION")) {
        miembro->PonerBitsPropios(PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR, true);
    }
    return true;
}

void CObjetivoRefuerzo::TropaQuitada(int32_t idTropa) {
    if (grupo) {
        grupo->QuitarTropa(idTropa);
    }
}

void CObjetivoRefuerzo::DarDestinoRefuerzo(TVector2D* punto) const {
    *punto = CrearVector2D(destino.x, destino.z);
}

void CObjetivoRefuerzo::Update() {
    CObjetivo::Update();
    if (GetEstado() != E_BASE_RUN) {
        return;
    }
    if (grupo) {
        grupo->Update();
    }
    CObjetivo* reforzado = Reforzado();
    // Checked before the delivery, which needs a receiver.
    if (!reforzado || !TieneTropasVivas()) {
        Abortar();
        return;
    }
    Entregar(TropasLlegadas(), reforzado);
    if (DarTropas().empty()) {
        Finalizar();
    }
}

std::vector<int32_t> CObjetivoRefuerzo::TropasLlegadas() const {
    // Once the battalion's action has ended, all troops count as arrived wherever they stand, so
    // stragglers are delivered too.
    if (destino.cualquierDistancia || !grupo || grupo->HaTerminadoAccion()) {
        return DarTropas();
    }
    CLista<int32_t> ids;
    const CZona* zona = destino.zona != -1 ? BuscarZona(DarMundo(), destino.zona) : nullptr;
    // A zone that is not set or cannot be found falls back to the distance test, whose limit of
    // 100 is the square of 10.
    if (zona) {
        grupo->DarTropasQueCumplen([zona](const TVector2D& p) { return zona->Contiene(p); },
                                   &ids);
    } else {
        grupo->DarTropasCerca(CrearVector2D(destino.x, destino.z), kDistanciaLlegada2, &ids);
    }
    std::vector<int32_t> llegadas;
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        llegadas.push_back(nodo->elemento);
    }
    return llegadas;
}

// The ids come from TropasLlegadas by value, so QuitarTropa can shrink this objective's own list
// while the loop runs. A troop leaves here before it joins the other, so that it is not held by
// both.
void CObjetivoRefuerzo::Entregar(const std::vector<int32_t>& ids, CObjetivo* reforzado) {
    // The brain needs no check, because the reinforced objective was found through it.
    CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas();
    for (int32_t idTropa : ids) {
        if (gestor) {
            gestor->AsignarTropa(idTropa, reforzado, true);
        }
        // A troop the manager had no record of still leaves this objective.
        if (TieneTropa(idTropa)) {
            QuitarTropa(idTropa);
        }
        static_cast<void>(reforzado->AnyadirTropa(idTropa, nullptr));
    }
}

int CObjetivoRefuerzo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = AbrirRegistro(archivo, contexto, MARCO_ANTES);
    SerializarSiOk32(archivo, contexto, &resultado, &roles);
    if (resultado == 0) resultado = SerializarBatallonPropio(archivo, contexto, &grupo);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivoReforzado);
    if (resultado == 0) resultado = destino.Serializar(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // A failed load drops the battalion, which may be only partly read; a failed save keeps it.
    if (resultado != 0 && !archivo->Escribiendo()) {
        LiberarGrupo();
    }
    return resultado;
}
