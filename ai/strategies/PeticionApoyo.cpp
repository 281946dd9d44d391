/*
 * Asks for troops to support a requester at a point and turns the request into a CObjetivoInterno
 * that borrows them. A new request selects its troops while it is initialised, from the reserve
 * given or, with priority, from what the objectives can spare; a renewal takes over the troops its
 * objective already has. Either way the value is worked out last, from the chosen troops' distance
 * to the point. Ejecutar later moves the troops and records where each came from.
 */
#include "ai/strategies/PeticionApoyo.h"

#include <cfloat>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/Geometria.h"
#include "troops/Tropa.h"

namespace {

// Points of two support requests closer than this (squared) are the same point.
constexpr float kDistancia2MismoPunto = 100.0f;

}  // namespace

int CPeticionApoyo::Init(CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion,
                         CReservaTropas* reserva, int32_t nuevoSolicitante,
                         const TVector2D& nuevoPunto, float distanciaMaxima, int32_t minima,
                         int32_t maxima, bool prioritario, bool esperar) {
    // Comes before the selection because it empties the troop list. The tick of 0 makes it take
    // the world's current one.
    const int resultado = CPeticion::Init(nuevoCerebro, sirve, civilizacion, 0);
    idSolicitante = nuevoSolicitante;
    punto = nuevoPunto;
    // Squared once here, as the selection compares it with the clusters' distances as they come.
    distanciaMaxima2 = distanciaMaxima * distanciaMaxima;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    esperarAlAcabar = esperar;
    // With priority the reserve is not used and may be null; otherwise a null reserve counts as a
    // failed selection. The brain is tested first because both selections dereference it.
    const bool elegidas = nuevoCerebro && (prioritario ? SeleccionarApoyoPrioritario()
                                                       : reserva && SeleccionarApoyo(reserva));
    // A selection that falls short may already have put troops in the list, so the result of 1
    // must keep the caller from using the request.
    if (!elegidas) {
        End();
        return 1;
    }
    CalcularValor();
    return resultado;
}

int CPeticionApoyo::Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro) {
    // The cast also covers a null objective, which gives null and so a result of 1.
    const auto* apoyo = dynamic_cast<const CObjetivoInterno*>(objetivo);
    if (!apoyo) {
        return 1;
    }
    const int resultado =
        CPeticion::Init(nuevoCerebro, objetivo->DarSirveAOtraCivilizacion(),
                        objetivo->DarCivilizacionServida(), objetivo->DarTickServicio());
    idSolicitante = apoyo->DarIdSolicitante();
    punto = apoyo->DarPunto();
    esperarAlAcabar = apoyo->DarEsperarAlAcabar();
    // The limits steer the selection alone, and a renewal selects nothing, so they are simply
    // zeroed.
    distanciaMaxima2 = 0.0f;
    potenciaMinima = 0;
    potenciaMaxima = 0;
    // Has to stand after the common Init, which clears the list, and before CalcularValor, which
    // measures from these troops.
    Tropas() = objetivo->DarTropas();
    CalcularValor();
    return resultado;
}

bool CPeticionApoyo::EsIgual(const CPeticion& otra) const {
    // Must come first: the static_cast below is valid just for a request of the same kind.
    if (otra.GetTipo() != GetTipo()) {
        return false;
    }
    const auto& apoyo = static_cast<const CPeticionApoyo&>(otra);
    // The tick tells requests apart only when they serve another civilization; for the own side,
    // two that differ just in tick are equal.
    if (apoyo.idSolicitante != idSolicitante ||
        apoyo.DarCivilizacionServida() != DarCivilizacionServida() ||
        apoyo.DarSirveAOtraCivilizacion() != DarSirveAOtraCivilizacion() ||
        (DarSirveAOtraCivilizacion() && apoyo.DarTick() != DarTick())) {
        return false;
    }
    // The limit of 100 is a squared distance, so points must be less than 10 apart: offsets of 6
    // and 8 give exactly 100 and count as different.
    return DistanciaPlano2(apoyo.punto, punto) < kDistancia2MismoPunto &&
           apoyo.esperarAlAcabar == esperarAlAcabar;
}

int32_t CPeticionApoyo::GetTipo() const { return OBJETIVO_APOYO; }

bool CPeticionApoyo::SeleccionarApoyo(CReservaTropas* reserva) {
    CMundo* mundo = DarCerebro()->DarMundo();
    // Working copies that count down what is still needed and what may still be taken; the members
    // keep the original limits.
    int32_t minima = potenciaMinima;
    int32_t maxima = potenciaMaxima;
    CLista<TCumuloDistancia> cumulos;
    reserva->OrdenarPorDistancia(&cumulos, punto);
    for (auto* nodo = cumulos.DarCabeza(); nodo && maxima >= 1; nodo = nodo->siguiente) {
        const TCumuloDistancia& cumulo = nodo->elemento;
        // Skips the cluster instead of ending the loop, so the range test holds whatever the order
        // of the list.
        if (cumulo.distancia > distanciaMaxima2) {
            continue;
        }
        CLista<int32_t> handles;
        for (auto* par = cumulo.cumulo->DarCabeza(); par; par = par->siguiente) {
            if (par->elemento.tropa) {
                handles.Anyadir(par->elemento.tropa->DarHandle());
            }
        }
        int32_t potencia = PotenciaListaTropas(cumulo.cumulo);
        CLista<int32_t> tomadas;
        // A cluster weaker than the room left is taken whole; one that equals or exceeds it is
        // picked from. With a maximum of 100, a cluster of 60 goes in whole and leaves 40, so a
        // next one of 70 is only partly used.
        if (potencia < maxima) {
            for (auto* h = handles.DarCabeza(); h; h = h->siguiente) {
                tomadas.Anyadir(h->elemento);
            }
        } else {
            potencia =
                SeleccionarTropasPorPotencia(&handles, &tomadas, maxima, mundo, &punto, true, true);
        }
        for (auto* h = tomadas.DarCabeza(); h; h = h->siguiente) {
            Tropas().push_back(h->elemento);
        }
        minima -= potencia;
        maxima -= potencia;
    }
    // Success means the minimum was covered. A minimum of 0 or less is met even when no troop was
    // taken.
    return minima < 1;
}

bool CPeticionApoyo::SeleccionarApoyoPrioritario() {
    CCerebroIA* cerebro = DarCerebro();
    const CEstrategia* estrategia = cerebro->DarEstrategia();
    if (!estrategia) {
        return false;
    }
    // Only what the objectives could spare: the free troops stay for the planner's own uses.
    CReservaTropas prescindibles;
    prescindibles.Init(cerebro->DarMundo());
    for (CObjetivo* objetivo : estrategia->DarObjetivos()) {
        // An objective in combat gives up nothing, whatever the priority.
        if (objetivo->EstoyCombatiendo()) {
            continue;
        }
        std::vector<int32_t> ids;
        objetivo->DarTropasPrescindibles(&ids, true);
        CLista<int32_t> handles;
        for (int32_t id : ids) {
            handles.Anyadir(id);
        }
        prescindibles.AnyadirHandles(handles, objetivo, 0.0f);
    }
    // The reserve is completed after the last handles go in and before the selection reads it.
    static_cast<void>(prescindibles.Terminar());
    // The reserve dies on return, which is harmless to the request: it keeps handles, not pointers
    // into the clusters.
    return SeleccionarApoyo(&prescindibles);
}

void CPeticionApoyo::CalcularValor() {
    const float distancia = DistanciaTropasAPunto(DarCerebro(), DarTropas(), punto);
    const float maxima = DarCerebro()->DarActitud()->evalRefuerzoMaxDistancia;
    // FLT_MAX marks troops that are all dead or have no route, and such support is worth 0 without
    // going through the curve.
    valor = distancia == FLT_MAX ? 0.0f : 1.0f - CurvaProporcion(distancia, maxima);
}

void CPeticionApoyo::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    CCerebroIA* cerebro = DarCerebro();
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    // The list has been emptied by now, so leaving here or after a failed Init hands the caller no
    // objective.
    if (!gestor) {
        return;
    }
    auto* objetivo = new CObjetivoInterno;
    if (objetivo->Init(cerebro, DarCivilizacionServida(), idSolicitante, punto,
                       esperarAlAcabar) != 0) {
        delete objetivo;
        return;
    }
    for (int32_t handle : DarTropas()) {
        // The troop keeps the role its current objective gave it, and where it came from: a
        // troop another support borrowed goes back where that support took it.
        const CObjetivo* actual = gestor->DarObjetivoDeTropa(handle);
        // Role and origin are read before AsignarTropa, since after it the troop no longer belongs
        // to the objective that knows them.
        const std::unique_ptr<TRolTropa> rol = actual ? actual->DarRolTropa(handle) : nullptr;
        const auto* prestada = dynamic_cast<const CObjetivoInterno*>(actual);
        // A troop of objective 7 lent to support 9 is recorded here with origin 7, not 9. One that
        // no objective holds gets -1.
        const int32_t origen = prestada ? prestada->DarOrigenTropa(handle)
                               : actual ? actual->DarId()
                                        : -1;
        gestor->AsignarTropa(handle, objetivo, true);
        // The role copy is destroyed at the end of each pass, so the pointer is good for the
        // length of this call.
        static_cast<void>(objetivo->AnyadirTropaPrestada(handle, origen, rol.get()));
    }
    objetivos->push_back(objetivo);
}

// The factor is applied here and not in CalcularValor because the renewal mark is set after Init.
// A value of 0.5 with an advantage of 1.2 weighs 0.6 as a renewal and 0.5 as a new request.
float ValorPeticionApoyo(const CPeticionApoyo& peticion) {
    return peticion.DarValor() * FactorEnCurso(peticion);
}
