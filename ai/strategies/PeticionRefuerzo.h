#pragma once
// The request to reinforce an objective at a point: troops of the kinds its role bits name, then
// clusters of near troops up to the maximum power, each taken troop or cluster one group.
#include <cstdint>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Peticion.h"

class CPeticionRefuerzo : public CPeticion {
public:
    ~CPeticionRefuerzo() override { CPeticionRefuerzo::End(); }

    // From a reinforcement need; the reserve's brain is the request's. 1, ended, when the
    // selection falls short.
    [[nodiscard]] int Init(CReservaTropas* reserva, const TPuntoRefuerzo& nuevoPunto,
                           int32_t nuevosRoles, int32_t minima, int32_t maxima,
                           int32_t idReforzado, CCerebroIA* nuevoCerebro);
    // From the running reinforcement objective, with its troops. 1 for another kind.
    [[nodiscard]] int Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro);
    void End() override;
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;

    int32_t DarIdObjetivoReforzado() const { return idObjetivoReforzado; }
    int32_t DarRoles() const { return roles; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    const TPuntoRefuerzo& DarPunto() const { return punto; }
    float DarValor() const { return valor; }
    const std::vector<std::vector<int32_t>>& DarGrupos() const { return grupos; }

private:
    bool SeleccionarRefuerzo(CReservaTropas* reserva);
    void CalcularValor();

    int32_t idObjetivoReforzado = -1;
    int32_t roles = 0;
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    TPuntoRefuerzo punto;
    float valor = 0.0f;
    std::vector<std::vector<int32_t>> grupos;
};

// The value the rules compare: raised for a renewal.
float ValorPeticionRefuerzo(const CPeticionRefuerzo& peticion);
