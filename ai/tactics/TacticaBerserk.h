#pragma once
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

// Idle updates after which a berserk charge counts as over.
constexpr int32_t kOciosasBerserk = 30;

// A group thrown into the berserk stance: every troop attacks what it meets. It reports its work
// done once the group has had nothing in progress for more than kOciosasBerserk updates.
class CTacticaBerserk : public CTacticaBatallon {
public:
    // The group tactic's Init; no idle update counted. 0, or the group's failure.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro);

    // The berserk action given and started; the run state is left as it is.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    bool HaTerminadoAccion() const override;

    int32_t DarOciosas() const { return ociosas; }

private:
    int32_t ociosas = 0;
};

extern const char kNombreTacticaBerserk[];
