#pragma once
// The request to support a point (for an objective of this or another civilization): clusters
// of near troops within reach, up to the maximum power.
#include <cstdint>
#include <vector>

#include "ai/strategies/Peticion.h"

class CPeticionApoyo : public CPeticion {
public:
    // From a support need: a priority one takes only what the objectives could spare. 1, ended,
    // when the selection falls short of the minimum power.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion,
                           CReservaTropas* reserva, int32_t idSolicitante,
                           const TVector2D& nuevoPunto, float distanciaMaxima, int32_t minima,
                           int32_t maxima, bool prioritario, bool esperar);
    // From the running support objective, with its troops. 1 for another kind.
    [[nodiscard]] int Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro);
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;

    int32_t DarIdSolicitante() const { return idSolicitante; }
    TVector2D DarPunto() const { return punto; }
    float DarDistanciaMaxima2() const { return distanciaMaxima2; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    bool DarEsperarAlAcabar() const { return esperarAlAcabar; }
    float DarValor() const { return valor; }

private:
    bool SeleccionarApoyo(CReservaTropas* reserva);
    bool SeleccionarApoyoPrioritario();
    void CalcularValor();

    int32_t idSolicitante = -1;
    TVector2D punto{};
    float distanciaMaxima2 = 0.0f;
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    bool esperarAlAcabar = false;
    float valor = 0.0f;
};

// The value the rules compare: raised for a renewal.
float ValorPeticionApoyo(const CPeticionApoyo& peticion);
