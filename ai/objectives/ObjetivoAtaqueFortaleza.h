#pragma once
// Assaults a fortress frontally with one tactic. It never finishes by itself, and only its
// tactic steps: the base step does not run, so the troop list keeps dead troops' handles.
#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"

class CObjetivoAtaqueFortaleza : public CObjetivoTactica<CTacticaAtaqueFrontalFort> {
public:
    void Update() override;
    void Preparar() override {}
    int32_t GetTipo() const override { return OBJETIVO_ATAQUE_FORTALEZA; }
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // The base record, then the fortress and the tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}

    // The base initialisation and the assault on the fortress of that index, its target
    // chosen by the tactic. 0, or 1 when the tactic finds nothing to assault (the objective
    // ended).
    int Init(CCerebroIA* nuevoCerebro, int32_t indice);

    int32_t DarIndiceFortaleza() const { return indiceFortaleza; }

private:
    int32_t indiceFortaleza = -1;
};
