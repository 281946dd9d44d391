#pragma once
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

// A group that skirmishes: every troop fights the enemies in its own sight from the best cell
// it can reach, slipping away from those that come too close.
class CTacticaEscabullirse : public CTacticaBatallon {
public:
    // The group tactic's Init. 0, or the group's failure.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro);

    // The skirmishing action given and started; the run state is left as it is. True.
    bool Start() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;

    // The share of engaged troops the skirmishing action reports, in percent; 0 under any
    // other action or without one.
    int32_t PorcentajeEnganchadas() const;
};

extern const char kNombreTacticaEscabullirse[];
