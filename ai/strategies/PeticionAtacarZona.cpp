/*
 * Prepares a zone attack, either with free troops from the reserve or with those of an attack
 * already running, and launches it. The lowest cell of the influence map serves only to rank the
 * troops by nearness and is not kept in the request. Ejecutar needs just the brain and the troop
 * list that either Init leaves behind.
 */
#include "ai/strategies/PeticionAtacarZona.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "map/BuscadorCasillas.h"

namespace {

// Troops of this power or less are no use in an attack.
constexpr int32_t kMaxPotenciaInutil = 10;

}  // namespace

int CPeticionAtacarZona::Init(CCerebroIA* nuevoCerebro, CReservaTropas* reserva) {
    static_cast<void>(CPeticion::Init(nuevoCerebro, false, -1, 0));
    CMapaInfluencia* mapa = nuevoCerebro ? nuevoCerebro->DarMapaInfluencia() : nullptr;
    if (!mapa || !reserva) {
        End();
        return 1;
    }
    int32_t minima = 0;
    int32_t deseada = 0;
    CalcularPotenciasAtaque(nuevoCerebro, &minima, &deseada);
    CMundo* mundo = nuevoCerebro->DarMundo();
    CLista<int32_t> todas;
    reserva->DarTropas(&todas);
    CLista<int32_t> utiles;
    int32_t disponible = 0;
    // Only troops above the threshold count towards the available power, so a crowd of troops of
    // 10 or less cannot lift it to the minimum.
    for (auto* nodo = todas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && PotenciaTropa(tropa) > kMaxPotenciaInutil) {
            utiles.Anyadir(nodo->elemento);
            disponible += PotenciaTropa(tropa);
        }
    }
    // A revealed enemy excuses a shortfall: with a minimum of 200 and 150 available, the request
    // goes on if one is revealed and ends if not. With 0 available it ends in both cases.
    if (disponible < minima && (disponible < 1 || !nuevoCerebro->HayEnemigoRevelado())) {
        End();
        return 1;
    }
    TCasilla celda{};
    static_cast<void>(mapa->DarMinimo(&celda));
    const TVector2D punto = CentroCasilla(celda);
    CLista<int32_t> elegidas;
    static_cast<void>(
        SeleccionarTropasPorPotencia(&utiles, &elegidas, deseada, mundo, &punto, true, true));
    for (auto* nodo = elegidas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        Tropas().push_back(nodo->elemento);
    }
    return 0;
}

int CPeticionAtacarZona::Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro) {
    const int resultado = CPeticion::Init(nuevoCerebro, false, -1, 0);
    Tropas() = objetivo->DarTropas();
    return resultado;
}

// The request keeps no target, so two zone attacks count as the same whatever their troops.
bool CPeticionAtacarZona::EsIgual(const CPeticion& otra) const {
    return otra.GetTipo() == GetTipo();
}

int32_t CPeticionAtacarZona::GetTipo() const { return OBJETIVO_ATACAR_ZONA2; }

void CPeticionAtacarZona::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    // The planner's attacks choose their targets from the influence map.
    CObjetivo* objetivo = CrearObjetivoClase<CObjetivoAtacarZona2>(DarCerebro(), true);
    if (!objetivo) {
        return;
    }
    EntregarTropas(objetivo, DarTropas());
    objetivos->push_back(objetivo);
}
