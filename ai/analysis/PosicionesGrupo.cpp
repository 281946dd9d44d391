/*
 * Hands a group's troop ids and a goal point to the world's group planner and returns the planned
 * points as plain 2D vectors, in the order the planner lists them.
 */
#include "ai/analysis/PosicionesGrupo.h"

#include "map/PlanificadorGrupos.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kModoPosicionesGrupo = 4;
constexpr float kAnchoFilaGrupo = 8.0f;

}  // namespace

std::vector<TVector2D> CalcularPosicionesGrupo(const std::vector<int32_t>& ids,
                                               const TVector2D& punto, CMundo* mundo) {
    std::vector<TVector2D> posiciones;
    // A refusal for whatever reason gives an empty vector, so a caller must check the size before
    // it pairs positions with ids.
    if (!mundo || ids.empty() || !EsPuntoPlanificable(punto.x, punto.z) ||
        !mundo->DarPlanificadorGrupos().EstaInicializado()) {
        return posiciones;
    }
    CLista<int32_t> handles;
    for (int32_t id : ids) {
        handles.Anyadir(id);
    }
    TDestinoPlan destino;
    destino.x = punto.x;
    destino.z = punto.z;
    TOpcionesPlan opciones;
    opciones.flags = kModoPosicionesGrupo;
    opciones.anchoFila = kAnchoFilaGrupo;
    CListaPuntosPlan resultado;
    mundo->DarPlanificadorGrupos().PlanificarTropas(destino, &handles, &resultado, &opciones);
    for (CIteradorLista<TPuntoPlan> it(&resultado); !it.Terminado(); it.Siguiente()) {
        posiciones.push_back(CrearVector2D(it.DarElemento().x, it.DarElemento().z));
    }
    return posiciones;
}
