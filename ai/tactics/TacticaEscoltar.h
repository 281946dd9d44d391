#pragma once
#include <cstdint>

#include "ai/tactics/Tactica.h"

class CEscoltaBase;
class CTropa;

// The escort compositions a script names, by index; only kComposicionPiquerosYArqueros makes
// an escort.
constexpr int32_t kNumComposicionesEscolta = 8;
constexpr int32_t kComposicionPiquerosYArqueros = 1;

// A tactic that wraps one escort: it creates, steps, saves and frees the behaviour that guards a
// troop with recruited guards. The escort recruits and keeps its troops itself.
class CTacticaEscoltar : public CTactica {
public:
    ~CTacticaEscoltar() override;
    // The escort of the composition for the troop, started with the brain. Always 0: an escort
    // that cannot be made leaves a tactic that does nothing and holds no troop.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CTropa* escoltado, int32_t composicion,
                           CCerebroIA* nuevoCerebro);
    // The brain kept and handed to the escort, which recruits and places its guard. 1 without a
    // brain or an escort; else the escort's answer.
    [[nodiscard]] int PonerCerebro(CCerebroIA* nuevoCerebro);

    void End() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // The guards, then the escorted troop.
    void GetTropas(CLista<int32_t>* tropas) const override;
    void DebugDraw(IRenderContext* contexto) override;
    // The escort's presence, kind and record. An unknown kind fails.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CEscoltaBase* DarEscolta() const { return escolta; }

private:
    void DestruirEscolta();

    CEscoltaBase* escolta = nullptr;  // owned
};

extern const char kNombreTacticaEscoltar[];
