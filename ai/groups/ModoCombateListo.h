#pragma once
// The smart combat mode, as far as it goes today: its type (1, the default mode), a step that
// finishes every pass at once without an order, and the base record. Its preparation and
// assignment steps, spread over several ticks, come with the smart mode's own code.
#include "ai/groups/ModoCombateGrupo.h"

class CModoCombateListo : public CModoCombateGrupo {
public:
    int32_t GetTipo() const override { return MODO_COMBATE_LISTO; }
};
