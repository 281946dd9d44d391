#pragma once
// The request to explore with every explorer the reserve holds.
#include <cstdint>
#include <vector>

#include "ai/strategies/Peticion.h"

class CPeticionExploracion : public CPeticion {
public:
    // The common start, then the explorers' handles as the troops.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, const std::vector<int32_t>& exploradores);
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;
};
