#pragma once
// The request to conquer a village the memory knows: the troops the reserve gathers around the
// best-placed centurion until they reach the village's minimum attack power.
#include <cstdint>
#include <vector>

#include "ai/strategies/Peticion.h"

class CPeticionConquistaPueblo : public CPeticion {
public:
    ~CPeticionConquistaPueblo() override { CPeticionConquistaPueblo::End(); }

    // From a need or the generator: the village must stand; for another civilization the
    // minimum power asked is at most 10000. 1, ended, when the reserve falls short.
    [[nodiscard]] int Init(CReservaTropas* reserva, CElementoMemoria* elemento,
                           CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion);
    // From the running conquest objective, with its troops whatever their power. 1 when its
    // village is gone.
    [[nodiscard]] int Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro);
    void End() override;
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;

    CElementoMemoria* DarPueblo() const { return pueblo; }
    float DarValor() const { return valor; }
    int32_t DarPotencia() const { return potencia; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaDeseada() const { return potenciaDeseada; }
    const std::vector<std::vector<int32_t>>& DarGrupos() const { return grupos; }

private:
    // The village evaluation over the groups; 0 when it cannot be made.
    void CalcularValor();

    CElementoMemoria* pueblo = nullptr;
    float valor = 0.0f;
    std::vector<std::vector<int32_t>> grupos;
    int32_t potencia = 0;
    int32_t potenciaMinima = 0;
    int32_t potenciaDeseada = 0;
};

// The value the rules compare: raised for a renewal.
float ValorPeticionConquista(const CPeticionConquistaPueblo& peticion);
