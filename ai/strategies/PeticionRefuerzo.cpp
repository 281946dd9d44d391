/*
 * Gathers reinforcements for a running objective, values them by the distance they must travel,
 * and sends each group as an objective of its own. SeleccionarRefuerzo fills the flat troop list
 * and the groups together, CalcularValor measures the route of the groups, and Ejecutar creates
 * the objectives from them. The reinforced objective is kept by id and looked up again at each
 * stage, because it may have ended in between.
 */
#include "ai/strategies/PeticionRefuerzo.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/Geometria.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The pairs of the troop-type group, fewest units first (reserve order among equals).
std::vector<CTropa*> TropasDeGrupoPorUnidades(const CReservaTropas& reserva,
                                              const CCerebroIA& cerebro, const char* grupo) {
    CLista<TTropaPeso> pares;
    reserva.DarTropasDeGrupo(&pares, cerebro.DarDefTipoTropa(), grupo);
    std::vector<CTropa*> tropas;
    for (auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.tropa) {
            tropas.push_back(nodo->elemento.tropa);
        }
    }
    // The sort has to be stable to keep the reserve's order among troops of equal size: sizes 8,
    // 3, 3 give the first 3, the second 3, then 8.
    std::stable_sort(tropas.begin(), tropas.end(), [](const CTropa* a, const CTropa* b) {
        return a->DarUnidades().DarNumElementos() < b->DarUnidades().DarNumElementos();
    });
    return tropas;
}

// The route length along the influence map's sector path; false without a route.
bool LongitudRuta(const CMapaInfluencia& mapa, const TVector2D& inicio, const TVector2D& fin,
                  const TClaseMovimiento& clase, float* longitud) {
    CLista<TVector2D> camino;
    if (!mapa.BuscarCamino(inicio, fin, &camino, nullptr, clase.mascaraCasilla,
                           clase.mascaraTerreno, clase.variante)) {
        return false;
    }
    *longitud = 0.0f;
    // Adds up the straight stretches between neighbouring points: (0,0), (3,4), (3,10) give 5 + 6
    // = 11. A path of a single point has length 0 and still counts as a route.
    for (auto* nodo = camino.DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        *longitud += std::sqrt(DistanciaPlano2(nodo->elemento, nodo->siguiente->elemento));
    }
    return true;
}

}  // namespace

int CPeticionRefuerzo::Init(CReservaTropas* reserva, const TPuntoRefuerzo& nuevoPunto,
                            int32_t nuevosRoles, int32_t minima, int32_t maxima,
                            int32_t idReforzado, CCerebroIA* nuevoCerebro) {
    static_cast<void>(CPeticion::Init(nuevoCerebro, false, -1, 0));
    // These fields are set before the selection, which reads the point, the roles, the powers and
    // the id from them.
    punto = nuevoPunto;
    roles = nuevosRoles;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    idObjetivoReforzado = idReforzado;
    grupos.clear();
    if (!reserva || !nuevoCerebro || !SeleccionarRefuerzo(reserva)) {
        End();
        return 1;
    }
    CalcularValor();
    return 0;
}

int CPeticionRefuerzo::Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro) {
    // Tested before anything changes, so an objective of another kind leaves the request as it
    // was. The cast below depends on it.
    if (objetivo->GetTipo() != OBJETIVO_REFUERZO) {
        return 1;
    }
    static_cast<void>(CPeticion::Init(nuevoCerebro, false, -1, 0));
    grupos.clear();
    const auto* refuerzo = static_cast<const CObjetivoRefuerzo*>(objetivo);
    idObjetivoReforzado = refuerzo->DarIdObjetivoReforzado();
    punto = refuerzo->DarDestino();
    roles = refuerzo->DarRoles();
    // Only the flat list is filled and the groups stay empty, so CalcularValor measures no route
    // and works with a distance of 0.
    Tropas() = objetivo->DarTropas();
    CalcularValor();
    return 0;
}

void CPeticionRefuerzo::End() {
    grupos.clear();
    CPeticion::End();
}

bool CPeticionRefuerzo::EsIgual(const CPeticion& otra) const {
    if (otra.GetTipo() != GetTipo()) {
        return false;
    }
    const auto& refuerzo = static_cast<const CPeticionRefuerzo&>(otra);
    const float dx = refuerzo.punto.x - punto.x;
    const float dz = refuerzo.punto.z - punto.z;
    // Points less than 1 apart count as the same: offsets of 0.6 and 0.6 give 0.72 and match,
    // while 1 and 0 give 1 and do not.
    return refuerzo.idObjetivoReforzado == idObjetivoReforzado && refuerzo.roles == roles &&
           refuerzo.punto.zona == punto.zona &&
           refuerzo.punto.cualquierDistancia == punto.cualquierDistancia &&
           dx * dx + dz * dz < 1.0f;
}

int32_t CPeticionRefuerzo::GetTipo() const { return OBJETIVO_REFUERZO; }

// Fills the named roles first and then adds clusters by distance. A false result can leave troops
// already taken in the lists, so the caller has to end the request.
bool CPeticionRefuerzo::SeleccionarRefuerzo(CReservaTropas* reserva) {
    CCerebroIA* cerebro = DarCerebro();
    const CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    const CObjetivo* reforzado = cerebro->BuscarObjetivo(idObjetivoReforzado);
    // Troops that already belong to the reinforced objective are left out, since sending them
    // would add nothing to it. Without that objective or a troop manager, no troop counts as held.
    const auto retenida = [&](const CTropa* tropa) {
        return reforzado && gestor && gestor->DarObjetivoDeTropa(tropa->DarHandle()) == reforzado;
    };
    int32_t tomada = 0;
    // The one place where troops are taken. It keeps the flat list, the groups and the power sum
    // in step, and each call makes one group, which later becomes one objective.
    const auto tomar = [&](std::vector<CTropa*> tropas) {
        std::vector<int32_t> grupo;
        for (const CTropa* tropa : tropas) {
            Tropas().push_back(tropa->DarHandle());
            grupo.push_back(tropa->DarHandle());
            tomada += PotenciaTropa(tropa);
        }
        grupos.push_back(std::move(grupo));
    };
    // Goes through the troops from the smallest up and takes the first that is not held, so a held
    // one does not make the role fail.
    const auto tomarPrimeraDeGrupo = [&](const char* nombre) {
        for (CTropa* tropa : TropasDeGrupoPorUnidades(*reserva, *cerebro, nombre)) {
            if (!retenida(tropa)) {
                tomar({tropa});
                return true;
            }
        }
        return false;
    };
    const auto yaTomada = [&](const CTropa* tropa) {
        return std::find(DarTropas().begin(), DarTropas().end(), tropa->DarHandle()) !=
               DarTropas().end();
    };
    const TVector2D centro = CrearVector2D(punto.x, punto.z);
    // Tries just the one troop the reserve returns for the point. If that troop is held or already
    // taken, the role stays unfilled and no other candidate is sought.
    const auto tomarMasCercana = [&](const char* nombre) {
        CTropa* tropa = reserva->BuscarTropaDeGrupo(cerebro->DarDefTipoTropa(), nombre, centro);
        if (!tropa || retenida(tropa) || yaTomada(tropa)) {
            return false;
        }
        tomar({tropa});
        return true;
    };
    if ((roles & ROL_EXPLORADOR) != 0) {
        // An explorer is wanted, and nothing else.
        return tomarPrimeraDeGrupo("EXPLORADOR");
    }
    // Any requested role that cannot be filled fails the whole selection. The power of the troops
    // taken here counts towards both the maximum and the minimum below.
    if (((roles & ROL_CENTURION) != 0 && !tomarMasCercana("CENTURION")) ||
        ((roles & ROL_ARQUERO) != 0 && !tomarPrimeraDeGrupo("ARQUERO")) ||
        ((roles & ROL_CONSTRUCTOR) != 0 && !tomarMasCercana("CONSTRUCTOR"))) {
        return false;
    }
    CLista<TCumuloDistancia> cumulos;
    reserva->OrdenarPorDistancia(&cumulos, centro);
    // Clusters are taken whole, so the sum may pass the maximum: with a maximum of 100 and 30 from
    // the roles, clusters of 50 and 60 give 80 and then 140, and the loop stops.
    for (auto* nodo = cumulos.DarCabeza(); nodo && tomada < potenciaMaxima;
         nodo = nodo->siguiente) {
        std::vector<CTropa*> tropas;
        for (auto* par = nodo->elemento.cumulo->DarCabeza(); par; par = par->siguiente) {
            CTropa* tropa = par->elemento.tropa;
            // A troop taken for its kind already is not handed over twice.
            if (tropa && PotenciaTropa(tropa) > 0 && !retenida(tropa) && !yaTomada(tropa)) {
                tropas.push_back(tropa);
            }
        }
        if (!tropas.empty()) {
            tomar(std::move(tropas));
        }
    }
    // Reached only without the explorer role, so a lone explorer is accepted whatever its power.
    return tomada >= potenciaMinima;
}

// The value stays 0 when the reinforced objective no longer exists. Otherwise it comes from the
// mean route length of the groups, weighted by their power.
void CPeticionRefuerzo::CalcularValor() {
    valor = 0.0f;
    CCerebroIA* cerebro = DarCerebro();
    if (!cerebro || !cerebro->BuscarObjetivo(idObjetivoReforzado)) {
        return;
    }
    float distancia = 0.0f;
    CMapaInfluencia* mapa = cerebro->DarMapaInfluencia();
    // When any distance will do, or without an influence map, the distance stays 0 and no path is
    // searched.
    if (!punto.cualquierDistancia && mapa) {
        CMundo* mundo = cerebro->DarMundo();
        const TVector2D destino = CrearVector2D(punto.x, punto.z);
        float suma = 0.0f;
        int32_t potenciaTotal = 0;
        for (const std::vector<int32_t>& grupo : grupos) {
            CLista<int32_t> handles;
            TVector2D centro{};
            int32_t vivas = 0;
            for (int32_t handle : grupo) {
                handles.Anyadir(handle);
                if (const CTropa* tropa = BuscarTropaViva(mundo, handle)) {
                    centro.x += tropa->DarPosicion2D().x;
                    centro.z += tropa->DarPosicion2D().z;
                    ++vivas;
                }
            }
            const int32_t potencia = PotenciaListaHandles(&handles, mundo);
            potenciaTotal += potencia;
            // A group without living troops has no centre, and the divisions below would be by
            // zero.
            if (vivas == 0) {
                continue;
            }
            centro.x /= static_cast<float>(vivas);
            centro.z /= static_cast<float>(vivas);
            TClaseMovimiento clase;
            DarClaseMovimientoListaHandles(&handles, mundo, &clase);
            float longitud = 0.0f;
            if (LongitudRuta(*mapa, centro, destino, clase, &longitud)) {
                suma += static_cast<float>(potencia) * longitud;
            }
        }
        // With routes of 100 for a group of power 30 and 20 for one of power 10, the mean is (3000
        // + 200) / 40 = 80. The test keeps a total power of 0 from being a divisor.
        distancia = potenciaTotal > 0 ? suma / static_cast<float>(potenciaTotal) : 0.0f;
    }
    // The curve's result is taken from 1, so the higher the proportion it gives, the lower the
    // value of the request.
    valor = 1.0f - CurvaProporcion(distancia, cerebro->DarActitud()->evalRefuerzoMaxDistancia);
}

void CPeticionRefuerzo::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    CCerebroIA* cerebro = DarCerebro();
    if (!cerebro->BuscarObjetivo(idObjetivoReforzado)) {
        return;
    }
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    const auto crear = [&]() -> CObjetivo* {
        return CrearObjetivoClase<CObjetivoRefuerzo>(cerebro, idObjetivoReforzado, punto, roles);
    };
    if ((roles & ROL_EXPLORADOR) != 0) {
        // The selection for this role makes a single group with a single troop, so the first
        // handle of the first group is the explorer. It is looked up again because it may have
        // died since.
        const CTropa* explorador =
            grupos.empty() || grupos.front().empty()
                ? nullptr
                : BuscarTropaViva(cerebro->DarMundo(), grupos.front().front());
        // Only a living explorer of exactly one unit takes this path. A larger one goes on to the
        // general loop below.
        if (explorador && explorador->DarUnidades().DarNumElementos() == 1) {
            if (CObjetivo* objetivo = crear()) {
                if (gestor) {
                    gestor->AsignarTropa(explorador->DarHandle(), objetivo, true);
                }
                static_cast<void>(objetivo->AnyadirTropa(explorador->DarHandle(), nullptr));
                objetivos->push_back(objetivo);
            }
            // Leaves even when no objective could be created, so the loop below does not try the
            // same explorer again.
            return;
        }
    }
    // Three groups give three objectives with the same point, roles and reinforced id. If one
    // cannot be created, only its group is skipped and the others still go.
    for (const std::vector<int32_t>& grupo : grupos) {
        if (grupo.empty()) {
            continue;
        }
        if (CObjetivo* objetivo = crear()) {
            EntregarTropas(objetivo, grupo);
            objetivos->push_back(objetivo);
        }
    }
}

// A value of 0, as when the reinforced objective is gone, stays 0 for a renewal too, because the
// factor only multiplies.
float ValorPeticionRefuerzo(const CPeticionRefuerzo& peticion) {
    return peticion.DarValor() * FactorEnCurso(peticion);
}
