#pragma once
// One enemy slot of a computer player's troop group: the enemy the group faces, whom it is
// fighting and which of the group's troops were sent against it. The group fills its slots at
// each evaluation of the situation; the toolkit only reads them.
#include <cstdint>

#include "base/Lista.h"

struct THuecoEnemigo {
    // Its place in the group's slot array.
    int32_t indice = 0;
    int32_t idEnemigo = -1;
    // At the evaluation, the entity the enemy is attacking when it is among those it is engaged
    // with; during a combat pass the ids of the own troops sent against the enemy follow.
    CLista<int32_t> entes;
    // The enemy is visible to the group's player.
    uint8_t visible = 0;
    // The enemy troop has a live target; 0 for an enemy that is no troop.
    uint8_t combatiendo = 0;
};
