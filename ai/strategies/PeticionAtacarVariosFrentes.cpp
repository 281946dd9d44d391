/*
 * Turns a set of enemy targets found by one objective into an attack request and, on execution,
 * into a new objective. Init stores the point, the reach and both powers first, because the troop
 * selection reads them from the fields. Ejecutar then creates the attack from the stored targets,
 * gives it the selected troops and reports its id back to the requesting objective. It uses the
 * brain without a null check, so it needs an Init that returned 0.
 */
#include "ai/strategies/PeticionAtacarVariosFrentes.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/Geometria.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

int CPeticionAtacarVariosFrentes::Init(CCerebroIA* nuevoCerebro, CReservaTropas* reserva,
                                       int32_t nuevoSolicitante, int32_t nuevaClave,
                                       int32_t minima, int32_t maxima, float distancia2,
                                       const TVector2D& nuevoPunto,
                                       const std::vector<int32_t>* nuevosObjetivos) {
    // The list is copied through this pointer further down, so a null one has to be turned away
    // before that.
    if (!nuevosObjetivos) {
        End();
        return 1;
    }
    static_cast<void>(CPeticion::Init(nuevoCerebro, false, -1, 0));
    idSolicitante = nuevoSolicitante;
    clave = nuevaClave;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    distanciaMaxima2 = distancia2;
    punto = nuevoPunto;
    objetivosEnemigos = *nuevosObjetivos;
    if (!nuevoCerebro || !reserva || !SeleccionarAtaqueTropas(reserva)) {
        End();
        return 1;
    }
    return 0;
}

bool CPeticionAtacarVariosFrentes::SeleccionarAtaqueTropas(CReservaTropas* reserva) {
    CMundo* mundo = DarCerebro()->DarMundo();
    CLista<int32_t> handles;
    reserva->DarTropas(&handles);
    std::vector<int32_t> reunidas;
    int32_t potencia = 0;
    // Power is tested before a troop is added, so the last one may pass the maximum: with a
    // maximum of 100 and troops of 60, 30 and 40, the sums are 60, 90 and 130, and all three go.
    for (auto* nodo = handles.DarCabeza(); nodo && potencia < potenciaMaxima;
         nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && DistanciaPlano2(tropa->DarPosicion2D(), punto) <= distanciaMaxima2) {
            reunidas.push_back(nodo->elemento);
            potencia += PotenciaTropa(tropa);
        }
    }
    if (potencia < potenciaMinima) {
        return false;
    }
    // Written only once the minimum is met, so a failed selection leaves no partial list behind.
    Tropas() = reunidas;
    return true;
}

bool CPeticionAtacarVariosFrentes::EsIgual(const CPeticion& otra) const {
    CMundo* mundo = DarCerebro() ? DarCerebro()->DarMundo() : nullptr;
    if (otra.GetTipo() != GetTipo() || !mundo) {
        return false;
    }
    // The world's visit mark tells the other's targets apart in one pass over each list.
    mundo->NuevaMarcaVisita();
    // The cast relies on the type test above. Handles that no longer resolve are passed over in
    // both loops.
    for (int32_t handle : static_cast<const CPeticionAtacarVariosFrentes&>(otra).DarObjetivos()) {
        if (CEnte* ente = mundo->DarTablaEntes().BuscarHandle(handle)) {
            ente->MarcarVisitado();
        }
    }
    // One shared living target is enough: {4, 7} equals {7, 9} while 7 still exists.
    for (int32_t handle : objetivosEnemigos) {
        const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(handle);
        if (ente && ente->EstaVisitado()) {
            return true;
        }
    }
    return false;
}

int32_t CPeticionAtacarVariosFrentes::GetTipo() const { return OBJETIVO_ATACAR_VARIOS_FRENTES; }

void CPeticionAtacarVariosFrentes::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    CCerebroIA* cerebro = DarCerebro();
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    CObjetivo* solicitante = gestor ? cerebro->BuscarObjetivo(idSolicitante) : nullptr;
    if (!solicitante) {
        return;
    }
    CObjetivo* objetivo =
        CrearObjetivoClase<CObjetivoAtacarVariosFrentes>(cerebro, objetivosEnemigos);
    if (!objetivo) {
        return;
    }
    for (int32_t handle : DarTropas()) {
        gestor->AsignarTropa(handle, objetivo, false);
        static_cast<void>(objetivo->AnyadirTropa(handle, nullptr));
    }
    // The id stored under the key is that of the new objective, so this has to wait until its
    // creation has succeeded.
    solicitante->PonerRolTropa(clave, objetivo->DarId());
    objetivos->push_back(objetivo);
}
