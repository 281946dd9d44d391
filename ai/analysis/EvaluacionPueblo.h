#pragma once
// How good a target a village is for a set of troop groups, as a computer player's rules choose
// the next village to attack: a weighted mean of five factors in [0, 1] (its inhabitants, how
// much the side needs villages, how easy it is to hold, how strong the enemies remembered near
// it are, how costly the way there is through the influence map), weighted by the attitude.
// Also the attack powers an objective must gather before it attacks a village.
#include <cstdint>
#include <vector>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CCerebroIA;
class CMemoriaIA;
class CTropa;
class CElementoMemoria;

// Remembered enemies strictly within this many cells of a village defend it.
constexpr float kRadioPotenciaPueblo = 50.0f;
// The path cost of a village the groups cannot reach.
constexpr float kCosteSinCamino = 1e10f;

// One evaluation, built on the stack.
struct TEvaluacionPueblo {
    // The village and where the groups' attack starts from: their troop nearest to the village
    // among those that carry a centurion, else their mean position, clamped into the map; and
    // their combined movement class. 1 when the id names no standing village, else 0.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, int32_t id,
                           const CLista<CLista<CTropa*>*>* grupos);
    // Nothing to release.
    void End() {}
    // The score in [0, 1]; -1 when the village, or the brain's memory of it or its influence
    // map, is missing.
    float EvaluarPueblo() const;

    bool inicializado = false;
    CCerebroIA* cerebro = nullptr;
    int32_t idPueblo = -1;
    TVector2D posicionPueblo{};  // its entry point
    TVector2D origen{};
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    uint8_t grande = 0;
    int32_t numCenturiones = 0;
};

// The power of the enemies remembered strictly within kRadioPotenciaPueblo of the element's
// village, and the minimum and desired powers an attack on it must gather: that power times the
// attitude's advantages, raised to the attitude's floors (higher ones for a village the player
// has never seen since the element's first update). Each output may be null. False, nothing
// written, when the village no longer stands.
bool CalcularPotenciaAtaquePueblo(const CElementoMemoria* elemento, CCerebroIA* cerebro,
                                  int32_t* potenciaPueblo, int32_t* potenciaMinima,
                                  int32_t* potenciaDeseada);

// The inhabitants the player knows in the standing villages of the memory's elements.
int32_t SumarHabitantes(const std::vector<CElementoMemoria*>& elementos, int32_t jugador);
