#pragma once
// A mission strategy that sends its scouts exploring once the mission has settled: the base
// behaviour, plus an exploration tactic that takes the side's explorers at the strategy's 15th
// update and is stepped while it runs. It also carries a village tactic and an attack tactic that
// the mission never starts: they stay uninitialised and are only ended with the strategy. Its
// record keeps each of the three that runs, so that a loaded game goes on exploring (the 15th
// update does not come again); records of older saved games have none and load without them.
#include <cstdint>

#include "ai/strategies/Estrategia.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TacticaLanzarAtaque.h"

// The update at which the explorers are sent out.
constexpr int32_t kUpdateExploracionFendri = 15;
// The saved-game version from which the record carries the tactics.
constexpr int32_t kVersionTacticasFendri = 13;

class CEstrategiaFendri : public CEstrategia {
public:
    ~CEstrategiaFendri() override;

    // Base step; at the 15th the explorers are taken; then the exploration while it runs.
    void Update() override;
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaFendri; }
    // When initialised: the three tactics ended, then the base.
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The brain's influence map.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    int32_t GetTipo() const override { return ESTRATEGIA_FENDRI; }

    // No attitude file of its own.
    int Init(CMundo* mundo);
    const CTacticaGestionPueblo2& DarTacticaPueblo() const { return pueblo; }
    const CTacticaLanzarAtaqueMapaInfluencia& DarTacticaAtaque() const { return ataque; }
    const CTacticaExploracion3& DarTacticaExploracion() const { return exploracion; }

private:
    void EnviarExploradores();
    void TerminarTacticas();
    // Each of the three tactics: a presence byte, then the record of one that runs.
    [[nodiscard]] int SerializarTacticas(CArchivo* archivo, CContextoSerializacion* contexto);

    CTacticaGestionPueblo2 pueblo;
    // Kept in the record; nothing sets it.
    bool bandera = false;
    CTacticaLanzarAtaqueMapaInfluencia ataque;
    CTacticaExploracion3 exploracion;
};
