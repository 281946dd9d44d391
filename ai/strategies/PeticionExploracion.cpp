/*
 * Carries a ready list of explorers from Init to a newly created exploration objective, keeping
 * the handles even when the common start reports a failure.
 */
#include "ai/strategies/PeticionExploracion.h"

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/CerebroIA.h"

int CPeticionExploracion::Init(CCerebroIA* nuevoCerebro,
                               const std::vector<int32_t>& exploradores) {
    const int resultado = CPeticion::Init(nuevoCerebro, false, -1, 0);
    Tropas() = exploradores;
    return resultado;
}

// Only the type is compared, so two explorations are the same request even with different
// explorers.
bool CPeticionExploracion::EsIgual(const CPeticion& otra) const {
    return otra.GetTipo() == GetTipo();
}

int32_t CPeticionExploracion::GetTipo() const { return OBJETIVO_EXPLORACION; }

void CPeticionExploracion::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    CObjetivo* objetivo = CrearObjetivoIniciado(OBJETIVO_EXPLORACION, DarCerebro());
    if (!objetivo) {
        return;
    }
    EntregarTropas(objetivo, DarTropas());
    objetivos->push_back(objetivo);
}
