#pragma once
// A set of troops with a weight each, kept by the computer player's group manager together with
// the figures it reads often: the troops' power, the sum and mean of the weights, whether any
// weight is positive and the troops' mean position. It tells the manager once that it was
// rebuilt.
#include <cstdint>

#include "ai/analysis/ListasTropas.h"
#include "ai/strategies/RepartoTropas.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CMundo;

class CGrupoPonderado {
public:
    // Builds the manager's grouping from the pairs and passes on its error (no pair makes no
    // cluster), leaving the rest as it was. Then copies the pairs in order, takes the figures,
    // keeps the id, marks the group changed and returns 0.
    [[nodiscard]] int32_t Init(const CLista<TTropaPeso>* tropas, int32_t id, CMundo* mundo);

    // The mean of the weights (over the positive ones) or their sum.
    float DarPeso(bool media) const { return media ? mediaPesos : sumaPesos; }
    // Whether the group was rebuilt since the last call.
    bool HaCambiado();
    // A troop of the group has that unit type name.
    bool ContieneTipo(const char* tipo) const;
    // The first pair whose troop has that type name; {null, 0} when none.
    TTropaPeso BuscarPorTipo(const char* tipo) const;
    // Squared distance from the troops' centre to the point.
    float DistanciaCuadrada(const TVector2D& punto) const;
    // Sorts the pairs by ascending weight, then the grouping's lists.
    void Ordenar();

    int32_t DarId() const { return id; }
    const CLista<TTropaPeso>& DarTropas() const { return tropas; }
    const TRepartoTropas& DarReparto() const { return reparto; }
    TVector2D DarCentro() const { return centro; }
    int32_t DarPotencia() const { return potencia; }
    bool HayPositivos() const { return hayPositivos; }

private:
    int32_t id = 0;
    CLista<TTropaPeso> tropas;
    TRepartoTropas reparto;
    bool cambiado = false;
    TVector2D centro{};
    int32_t potencia = 0;
    float sumaPesos = 0.0f;
    float mediaPesos = 0.0f;
    bool hayPositivos = false;
};
