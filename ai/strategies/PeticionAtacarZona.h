#pragma once
// The request to attack the weakest zone of the influence map with the troops nearest to it.
#include <cstdint>
#include <vector>

#include "ai/strategies/Peticion.h"

class CPeticionAtacarZona : public CPeticion {
public:
    // From the generator: free troops of more than 10 power, nearest the map's lowest cell first,
    // up to the desired attack power. 1 when they stay below the minimum and either have no power
    // or no enemy is revealed; 1 without an influence map.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, CReservaTropas* reserva);
    // From the running zone attack, with its troops.
    [[nodiscard]] int Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro);
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;
};
