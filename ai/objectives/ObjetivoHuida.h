#pragma once
// A band of troops escorted round one leader troop (the centurion) to a place by the escorted
// flight tactic. The concrete kinds say where the place is and what happens there; both are
// settled from the start and never give a troop away unless the move is forced.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/TacticaHuidaLista.h"

class CObjetivoHuida : public CObjetivo {
public:
    ~CObjetivoHuida() override { CObjetivoHuida::End(); }

    // The base's Init; the flight tactic made for the point (none when it cannot be set up);
    // no leader. 0.
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto);
    // The tactic ends; no leader.
    void End() override;
    void Preparar() override {}
    // The flight starts.
    void Comenzar() override;
    // Every troop given follows the leader; the role is not read.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // Taking the leader away marks it arrived (alive) or lost.
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // None: only a forced move takes a troop away.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }
    // The base record, the leader, the tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "EventoCenturion": the leader arrived or was lost; "HaLlegadoCenturion": it arrived; any
    // other name the base's.
    bool GetFlag(const char* nombre) const override;

    // The troop leads the flight from now on.
    void PonerCenturion(int32_t idTropa);
    int32_t DarCenturion() const { return centurion; }
    const CTacticaHuidaLista* DarTactica() const { return tactica.get(); }

    // The flight tactic's debug view, when there is a tactic.
    void DebugDraw(IRenderContext* contexto) override;

protected:
    CTacticaHuidaLista* Tactica() { return tactica.get(); }

private:
    std::unique_ptr<CTacticaHuidaLista> tactica;
    int32_t centurion = -1;
};
