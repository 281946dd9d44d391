#pragma once
// The human side's strategy, so that scripts can run tactics with the player's troops: a brain
// without parts, only its tactics stepped, almost nothing saved. The objectives scripts give it
// are never stepped by it.
#include <cstdint>

#include "ai/strategies/EstrategiaTacticas.h"

class CEstrategiaPlayer : public CEstrategiaConTacticas {
public:
    ~CEstrategiaPlayer() override { End(); }
    const char* GetName() const override { return kNombreEstrategiaPlayer; }
    int32_t GetTipo() const override { return ESTRATEGIA_PLAYER; }
    void Update() override;
    void End() override;
    void IniciarCerebro() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Only for the local civilization: its name as a line of text, then each tactic's view.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    // No attitude and no acknowledgements. 0.
    int Init(CMundo* mundo);
};
