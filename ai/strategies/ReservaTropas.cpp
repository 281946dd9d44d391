/*
 * Keeps a snapshot of troops that could be reassigned, each paired with a weight, and answers
 * selections from it. The manager's ConstruirReserva fills it in a fixed order: Init empties it,
 * AnyadirGrupo files each batch both in one flat pair list and in a group that remembers its
 * holder, and Terminar clusters the flat list by proximity. Searches by type group, by named group
 * and OrdenarPorDistancia walk the clusters, so they find nothing before Terminar, while
 * ElegirMejorGrupo and SeleccionarTropas work on the groups. Pairs hold bare troop pointers, so
 * the snapshot is usable only while those troops exist.
 */
#include "ai/strategies/ReservaTropas.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "base/Geometria.h"
#include "defs/TiposTropa.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/Mundo.h"

namespace {

float DistanciaA(const CTropa* tropa, const TVector2D& punto) {
    return DistanciaPlano2(tropa->DarPosicion2D(), punto);
}

// Appends the pairs to the list; false when out of memory.
bool AnyadirPares(const CLista<TTropaPeso>& pares, CLista<TTropaPeso>* salida) {
    for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!salida->Anyadir(nodo->elemento)) {
            // Pairs appended before the failure stay in the list.
            return false;
        }
    }
    return true;
}

// Whether one of the mission's groups of those names lists the troop.
bool ListadaEnGrupos(const CDatosIAMision& datos, const CLista<char*>& nombres, int32_t handle) {
    for (const auto* nombre = nombres.DarCabeza(); nombre; nombre = nombre->siguiente) {
        const TGrupoTropas* grupo = datos.BuscarGrupo(nombre->elemento);
        // A name the mission has no group for is skipped, and the next name is tried.
        if (grupo && grupo->tropas.Buscar(handle)) {
            return true;
        }
    }
    return false;
}

// How SeleccionarTropas gathers: the groups still to walk, nearest first, and what it took.
struct TSeleccion {
    // A private copy of the pointers: the walk reorders and erases here while the reserve's own
    // group list stays untouched.
    std::vector<const CGrupoReserva*> grupos;
    // The troop taken up front from the best group's holder, which TomarDeValor must skip so it is
    // not taken and counted twice. Null when that group was free or no group had the type.
    const CTropa* primera = nullptr;
    int32_t reunida = 0;
    CLista<TTropaPeso>* salida = nullptr;

    void TomarPar(const TTropaPeso& par) {
        salida->Anyadir(par);
        reunida += PotenciaTropa(par.tropa);
    }
    // A free group is taken whole and leaves the walk.
    void TomarLibres(size_t indice) {
        const CGrupoPonderado& grupo = grupos[indice]->grupo;
        AnyadirPares(grupo.DarTropas(), salida);
        reunida += grupo.DarPotencia();
        // The erase moves the next group into this index, so a caller walking the vector must not
        // advance after this call.
        grupos.erase(grupos.begin() + std::ptrdiff_t(indice));
    }
    // The holder's troops of that value, while the power is short.
    void TomarDeValor(const CGrupoReserva& grupo, float valor, int32_t deseada) {
        // The power is tested before each troop, not after, so the last one may overshoot: with 10
        // wanted and 8 gathered, a troop of 5 is still taken and leaves 13.
        for (const auto* nodo = grupo.grupo.DarTropas().DarCabeza(); nodo && reunida < deseada;
             nodo = nodo->siguiente) {
            const TTropaPeso& par = nodo->elemento;
            // Exact float equality works because valor was copied from the same weights by
            // DarValoresOrdenados, not computed.
            if (par.peso == valor && PotenciaTropa(par.tropa) > 0 && par.tropa != primera) {
                TomarPar(par);
            }
        }
    }
};

// A troop the strategy keeps out of its plans (in one of its not-free groups) is never offered.
bool EsOfrecible(const CEstrategia* estrategia, const CTropa* tropa) {
    return !estrategia || estrategia->EsGrupoLibre(tropa);
}

}  // namespace

// --- the manager's snapshot ---

void CGestorTropasIA::ConstruirReserva(CReservaTropas* reserva,
                                       const std::vector<int32_t>* tiposExcluidos) {
    if (!reserva) {
        return;
    }
    reserva->Init(mundo);
    const CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    const CCivilizacion* civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    for (const auto& registro : asignaciones) {
        CObjetivo* objetivo = registro->objetivo;
        if (objetivo && tiposExcluidos &&
            std::ranges::find(*tiposExcluidos, objetivo->GetTipo()) != tiposExcluidos->end()) {
            // Skips the whole record, so troops held by an objective of an excluded type never
            // enter the snapshot; free troops have no type to exclude.
            continue;
        }
        CLista<TTropaPeso> pares;
        for (const int32_t handle : registro->tropas) {
            CTropa* tropa = DarTropa(mundo, handle);
            float valor = 0.0f;
            // For a held troop PuedeCederTropa both decides and fills valor, and the troop must
            // also belong to the brain's civilization. A free troop skips both tests and keeps the
            // weight 0.
            if (tropa && (!objetivo || (objetivo->PuedeCederTropa(handle, &valor) &&
                                        tropa->DarCivilizacion() == civilizacion)) &&
                EsOfrecible(estrategia, tropa)) {
                pares.Anyadir(TTropaPeso{tropa, valor});
            }
        }
        // A record with nothing to offer leaves no group, since AnyadirGrupo ignores an empty
        // list.
        reserva->AnyadirGrupo(pares, objetivo);
    }
    reserva->Terminar();
}

// --- the reserve ---

void CReservaTropas::Init(CMundo* nuevoMundo) {
    mundo = nuevoMundo;
    LiberarGrupos();
    pares.Vaciar();
    reparto.Vaciar();
    // End does nothing unless this is set, so a reserve that was never initialised can be ended
    // harmlessly.
    activo = true;
}

void CReservaTropas::AnyadirGrupo(const CLista<TTropaPeso>& nuevos, CObjetivo* titular) {
    if (!nuevos.DarCabeza() || !AnyadirPares(nuevos, &pares)) {
        return;
    }
    auto* grupo = new (std::nothrow) CGrupoReserva;
    if (!grupo) {
        return;
    }
    grupo->titular = titular;
    // A group without a holder is free and carries the id -1.
    const int32_t id = titular ? titular->DarId() : -1;
    // The list owns the group only once Anyadir succeeds; until then it must be deleted here.
    if (grupo->grupo.Init(&nuevos, id, mundo) != 0 || !grupos.Anyadir(grupo)) {
        delete grupo;
    }
}

void CReservaTropas::AnyadirTropasLibres(const CLista<CTropa*>& tropas, CObjetivo* titular,
                                        float valor) {
    CLista<TTropaPeso> nuevos;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!nuevos.Anyadir(TTropaPeso{nodo->elemento, valor})) {
            // Nothing has reached the reserve yet, so running out of memory here adds none of the
            // troops.
            return;
        }
    }
    AnyadirGrupo(nuevos, titular);
}

void CReservaTropas::AnyadirHandles(const CLista<int32_t>& handles, CObjetivo* titular,
                                   float valor) {
    CListaTropas tropas;
    HandlesATropas(&handles, &tropas, mundo, true);
    AnyadirTropasLibres(tropas, titular, valor);
}

bool CReservaTropas::Terminar() {
    // The clusters copy the pairs as they stand now; groups added later reach the cluster searches
    // only after another call. An empty reserve gives false.
    return reparto.Construir(&pares, mundo) == 0;
}

void CReservaTropas::Reordenar(bool cumulos, bool ordenarGrupos) {
    if (cumulos) {
        reparto.Ordenar();
    }
    if (ordenarGrupos) {
        for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->grupo.Ordenar();
        }
    }
    // The flat list is sorted whatever the flags say. Clusters and groups keep their own order
    // unless asked for.
    OrdenarListaIA(&pares, [](const TTropaPeso& par) { return par.peso; });
}

void CReservaTropas::End() {
    if (!activo) {
        return;
    }
    LiberarGrupos();
    // The troops may die after this step: nothing of them is kept.
    pares.Vaciar();
    reparto.Vaciar();
    activo = false;
}

void CReservaTropas::LiberarGrupos() {
    for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The list holds plain pointers, so emptying it alone would leak the groups.
        delete nodo->elemento;
    }
    grupos.Vaciar();
}

// --- selections ---

void CReservaTropas::DarTropas(CLista<int32_t>* salida) const {
    salida->Vaciar();
    for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // A pair without a troop still yields an entry, -1, so the output matches the pair list
        // position by position.
        salida->Anyadir(nodo->elemento.tropa ? nodo->elemento.tropa->DarHandle() : -1);
    }
}

CTropa* CReservaTropas::BuscarTropaDeGrupo(const CDefTipoTropa* tipo, const char* grupo,
                                           const TVector2D& punto) const {
    const CGrupoTipoTropa* buscado = tipo ? tipo->BuscarGrupo(grupo) : nullptr;
    if (!buscado) {
        return nullptr;
    }
    CTropa* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (const auto* cumulo = DarCumulos().DarCabeza(); cumulo; cumulo = cumulo->siguiente) {
        for (const auto* nodo = cumulo->elemento->DarCabeza(); nodo; nodo = nodo->siguiente) {
            CTropa* tropa = nodo->elemento.tropa;
            if (!tropa || !buscado->ContieneTropa(tropa)) {
                continue;
            }
            const float distancia = DistanciaA(tropa, punto);
            // The first match is accepted at any distance, and on a tie the earlier troop stays.
            if (!mejor || distancia < mejorDistancia) {
                mejor = tropa;
                mejorDistancia = distancia;
            }
        }
    }
    return mejor;
}

void CReservaTropas::DarTropasDeGrupo(CLista<TTropaPeso>* salida, const CDefTipoTropa* tipo,
                                      const char* grupo) const {
    salida->Vaciar();
    if (!tipo) {
        return;
    }
    for (const auto* cumulo = DarCumulos().DarCabeza(); cumulo; cumulo = cumulo->siguiente) {
        for (const auto* nodo = cumulo->elemento->DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (tipo->TropaEnGrupo(nodo->elemento.tropa, grupo)) {
                salida->Anyadir(nodo->elemento);
            }
        }
    }
}

void CReservaTropas::DarTropasDeGruposNombrados(CLista<TTropaPeso>* salida,
                                                const CLista<char*>& nombres) const {
    salida->Vaciar();
    const CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    if (!datos) {
        return;
    }
    for (const auto* cumulo = DarCumulos().DarCabeza(); cumulo; cumulo = cumulo->siguiente) {
        for (const auto* nodo = cumulo->elemento->DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento.tropa;
            if (tropa && ListadaEnGrupos(*datos, nombres, tropa->DarHandle())) {
                // Added once per pair, even when several of the named groups list the troop.
                salida->Anyadir(nodo->elemento);
            }
        }
    }
}

void CReservaTropas::OrdenarPorDistancia(CLista<TCumuloDistancia>* salida,
                                         const TVector2D& punto) const {
    salida->Vaciar();
    for (const auto* nodo = DarCumulos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CCumuloTropas* cumulo = nodo->elemento;
        if (!cumulo->DarCabeza()) {
            // An empty cluster has no centre to measure from.
            continue;
        }
        TVector2D centro{};
        CentroListaTropas(cumulo, &centro);
        salida->Anyadir(TCumuloDistancia{cumulo, DistanciaPlano2(centro, punto),
                                         MediaValores(cumulo, true)});
    }
    OrdenarListaIA(salida, [](const TCumuloDistancia& entrada) {
        // Weight stretches distance: a cluster at 10 with mean 0.5 scores 20 and sorts behind one
        // at 15 with mean 0, which scores 15.
        return (2.0f * entrada.media + 1.0f) * entrada.distancia;
    });
}

void CReservaTropas::DarValoresOrdenados(CLista<float>* salida) const {
    salida->Vaciar();
    for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Keeps one entry per distinct weight: 2, 0, 2, 1 becomes 0, 1, 2, so SeleccionarTropas
        // makes a single pass for each.
        if (!salida->Buscar(nodo->elemento.peso)) {
            salida->Anyadir(nodo->elemento.peso);
        }
    }
    OrdenarListaIA(salida, [](float valor) { return valor; });
}

const CGrupoReserva* CReservaTropas::ElegirMejorGrupo(const char* tipo,
                                                      const TVector2D& punto) const {
    const CGrupoReserva* mejor = nullptr;
    float mejorPuntuacion = 0.0f;
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CGrupoPonderado& grupo = nodo->elemento->grupo;
        if (!grupo.ContieneTipo(tipo)) {
            continue;
        }
        float puntuacion = grupo.DistanciaCuadrada(punto);
        if (grupo.HayPositivos()) {
            // Lowest score wins. A squared distance of 100 with weight 1 becomes 300 and loses to
            // an unweighted group at 200.
            puntuacion *= 2.0f * grupo.DarPeso(true) + 1.0f;
        }
        if (!mejor || puntuacion < mejorPuntuacion) {
            mejor = nodo->elemento;
            mejorPuntuacion = puntuacion;
        }
    }
    return mejor;
}

int32_t CReservaTropas::SeleccionarTropas(const char* tipo, const TVector2D& punto,
                                          int32_t potencia, CLista<TTropaPeso>* salida) const {
    TSeleccion seleccion;
    // Pairs are appended to salida, which is not emptied first, unlike in the other selections.
    seleccion.salida = salida;
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        seleccion.grupos.push_back(nodo->elemento);
    }
    OrdenarListaIA(std::span(seleccion.grupos),
                   [&punto](const CGrupoReserva* g) { return g->grupo.DistanciaCuadrada(punto); });
    if (const CGrupoReserva* mejor = ElegirMejorGrupo(tipo, punto)) {
        std::erase(seleccion.grupos, mejor);
        // The best group is chosen by weighted distance and by type, so it need not be the
        // nearest; it is moved to the front to be walked first.
        seleccion.grupos.insert(seleccion.grupos.begin(), mejor);
        if (mejor->titular) {
            // A holder gives up just one troop of the type here, and its others wait for their
            // weight's turn. This first take happens whatever potencia is.
            const TTropaPeso primera = mejor->grupo.BuscarPorTipo(tipo);
            seleccion.TomarPar(primera);
            seleccion.primera = primera.tropa;
        } else {
            seleccion.TomarLibres(0);
        }
    }
    CLista<float> valores;
    DarValoresOrdenados(&valores);
    // Cheapest weights go first across all groups, nearest group first within a weight. With 10
    // wanted, a near holder offering power 4 at weight 0 and 6 at weight 2, and a far one offering
    // 6 at weight 1, the near 4 and the far 6 are taken.
    for (const auto* valor = valores.DarCabeza(); valor && seleccion.reunida < potencia;
         valor = valor->siguiente) {
        size_t i = 0;
        while (i < seleccion.grupos.size() && seleccion.reunida < potencia) {
            const CGrupoReserva& grupo = *seleccion.grupos[i];
            if (grupo.titular) {
                seleccion.TomarDeValor(grupo, valor->elemento, potencia);
                i++;
            } else {
                // Free groups ignore the current weight and go whole when reached; the index stays
                // because the next group slides into it.
                seleccion.TomarLibres(i);
            }
        }
    }
    // May fall short of potencia when the groups run out, or exceed it through the last troop or
    // free group taken.
    return seleccion.reunida;
}
