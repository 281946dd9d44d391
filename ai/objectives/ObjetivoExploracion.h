#pragma once
// Keeps explorers in the field with one exploring tactic, settled or not, made when the
// objective is prepared. It never ends by itself, asks for explorers when it lacks them and
// offers its strongest troops beyond the wanted number to the rest of the AI.
#include <memory>
#include <utility>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/TacticaExploracion.h"

class CObjetivoExploracion : public CObjetivo {
public:
    ~CObjetivoExploracion() override { CObjetivoExploracion::End(); }

    void End() override;
    // The base step, the tactic's, then the explorer request.
    void Update() override;
    // The tactic made with the weights a script gave before, and given every troop.
    void Preparar() override;
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_EXPLORACION; }
    // Explorers are never expendable.
    void DarTropasPrescindibles(std::vector<int32_t>* lista, bool vaciar) const override;
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool HaTerminado() const override { return false; }
    bool EstaAsentado() const override { return true; }
    // The base record, then the settled flag, the tactic and the wanted explorers. A load
    // makes the tactic the flag names; 1 for a flag other than 0 or 1, and then no tactic is
    // kept.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "MAX_TROPAS_EXPLORANDO" (a value that is no number changes nothing), "PuedeMoverse"
    // (once prepared; only the unsettled tactic takes it) and the "EXPLORAR_..." weights (kept
    // for the tactic until it is made). Other keywords go to the base.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void CalcularPrioridad() override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // The base initialisation, settled or not, and the wanted explorers of the side's
    // attitude. 0, or the base's error (the objective ended).
    int Init(CCerebroIA* nuevoCerebro, bool acomodada);

    CTacticaExploracion* DarTactica() const { return tactica.get(); }
    bool EsAcomodada() const { return acomodada; }
    int32_t DarExploradoresDeseados() const { return exploradoresDeseados; }

private:
    std::unique_ptr<CTacticaExploracion> NuevaTactica() const;

    bool acomodada = false;
    std::unique_ptr<CTacticaExploracion> tactica;
    int32_t exploradoresDeseados = 0;
    // The "EXPLORAR_..." values given before the tactic exists, in order: parameter, value.
    std::vector<std::pair<int32_t, float>> parametrosPendientes;
};
