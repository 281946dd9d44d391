/*
 * Sorts waiting troops into position-holding tactics and drives those tactics as one. Colocar is
 * the way in for a troop, Actualizar steps the groups and drops the spent ones, and the other
 * calls pass an order or a question on to the groups. The vector owns every tactic, so dropping an
 * entry destroys it.
 */
#include "ai/objectives/GruposEspera.h"

#include <algorithm>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "troops/Tropa.h"

namespace {

// A troop joins a group closer than this (squared).
constexpr float kDistancia2Espera = 100.0f;
// The smallest record of a group: its block steps at least.
constexpr int64_t kBytesMinimosGrupo = 4;

}  // namespace

// The first group in range wins, not the nearest. Distances are compared squared and strictly: a
// troop 6 and 8 cells off gives 36 + 64 = 100 and starts its own group.
void CGruposEspera::Colocar(CCerebroIA* cerebro, int32_t idTropa, bool defensivo) {
    const CTropa* tropa = cerebro ? BuscarTropaViva(cerebro->DarMundo(), idTropa) : nullptr;
    if (!tropa) {
        return;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    for (const auto& grupo : grupos) {
        if (DistanciaPlano2(grupo->GetPosicion(), posicion) < kDistancia2Espera) {
            grupo->AddTropa(idTropa, nullptr);
            return;
        }
    }
    auto grupo = std::make_unique<CTacticaMantenerPosicion>();
    // A failed Init discards the new tactic, and the troop is left in no group.
    if (grupo->Init(cerebro, nullptr, 0, defensivo) != 0) {
        return;
    }
    grupo->AddTropa(idTropa, nullptr);
    grupo->Start();
    if (defensivo) {
        grupo->PonerActitudDefensiva(true);
    }
    grupos.push_back(std::move(grupo));
}

void CGruposEspera::Actualizar() {
    for (auto& grupo : grupos) {
        grupo->Update();
        if (grupo->HaTerminado() && !grupo->TieneTropas()) {
            // Only emptied here, because erasing would invalidate the running loop; the null
            // entries go afterwards in one pass. A finished group that still has troops stays.
            grupo.reset();
        }
    }
    std::erase(grupos, nullptr);
}

void CGruposEspera::Comenzar() {
    for (const auto& grupo : grupos) {
        grupo->Start();
    }
}

bool CGruposEspera::QuitarTropa(int32_t idTropa) {
    bool quitada = false;
    for (const auto& grupo : grupos) {
        // The call stands left of the || so that it runs for every group; the other way round, the
        // first success would skip the rest.
        quitada = grupo->QuitarTropa(idTropa) || quitada;
    }
    return quitada;
}

void CGruposEspera::PonerDefensivo(bool defensivo) {
    for (const auto& grupo : grupos) {
        grupo->PonerDefensivo(defensivo);
        grupo->PonerActitudDefensiva(defensivo);
    }
}

bool CGruposEspera::Combatiendo() const {
    return std::any_of(grupos.begin(), grupos.end(),
                       [](const auto& grupo) { return grupo->EstaCombatiendo(); });
}

int CGruposEspera::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    auto cuenta = static_cast<int32_t>(grupos.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        grupos.clear();
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosGrupo)) {
            return 1;
        }
        for (int32_t i = 0; i < cuenta; ++i) {
            grupos.push_back(std::make_unique<CTacticaMantenerPosicion>());
        }
    }
    for (const auto& grupo : grupos) {
        if (resultado == 0) resultado = grupo->Serialize(archivo, contexto);
    }
    // Only a load clears: after a failed save the groups are still the live ones in play.
    if (resultado != 0 && !archivo->Escribiendo()) {
        grupos.clear();
    }
    return resultado;
}

void CGruposEspera::DebugDraw(IRenderContext* contexto) const {
    for (const auto& grupo : grupos) {
        grupo->DebugDraw(contexto);
    }
}
