#pragma once
// The exploring weights of an attitude set for a test: the distance one alone, so that the grid
// ranks its cells by distance only (the farthest first for a positive weight) and no cell is
// ever refreshed as seen.
#include "ai/strategies/ActitudIA.h"

inline void SoloFactorDistancia(TActitudIA* actitud, float valor) {
    actitud->explorarResolucion = 10;
    actitud->explorarFactorDistancia = valor;
    for (float* factor :
         {&actitud->explorarFactorDistOtros, &actitud->explorarFactorCuadrosLibres,
          &actitud->explorarFactorEstructuras, &actitud->explorarFactorPueblos,
          &actitud->explorarFactorVisibilidad, &actitud->explorarFactorRandom,
          &actitud->explorarFactorPosInicio, &actitud->explorarFactorEnemigos,
          &actitud->explorarFactorVistaYa}) {
        *factor = 0.0f;
    }
}
