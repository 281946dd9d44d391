#pragma once
// Defends a point, or the places where its troops stand, with one position-defence tactic.
#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaDefenderPosicion.h"

class CObjetivoDefenderPosicion : public CObjetivoTactica<CTacticaDefenderPosicion> {
public:
    // The base step, then the tactic's end reaches the objective.
    void Update() override;
    void Preparar() override {}
    // The tactic starts; the objective runs.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_DEFENDER_POSICION; }
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // The base record, then the tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "Tactica" with a keyword and its values goes to the tactic (its answer and message); any
    // other call is the base's.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}

    // The base initialisation and a tactic that defends the troops' own places. 0, or the
    // first error (the objective ended).
    int Init(CCerebroIA* nuevoCerebro);
    // The same with a tactic that defends the point, its troops facing the heading (radians).
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto, float rumbo);
    // The tactic's debug view.
    void DebugDraw(IRenderContext* contexto) override;
};
