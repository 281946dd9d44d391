#pragma once
// The strategy the script function CrearEstrategiaDefensiva makes: the base behaviour with a debug
// view of the script zones. Saved games store it with a type the strategy factory does not make,
// so a game holding one does not load.
#include <cstdint>

#include "ai/strategies/Estrategia.h"

class CEstrategiaDefensiva : public CEstrategia {
public:
    ~CEstrategiaDefensiva() override { End(); }
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaDefensiva; }
    int32_t GetTipo() const override { return ESTRATEGIA_DEFENSIVA; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The world's script zones.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    int Init(CMundo* mundo) { return CEstrategia::Init(mundo, nullptr); }
};
