#pragma once
// The test strategy a script makes by the name "Prueba": the base behaviour, plus a village
// tactic holding one village with the side's troops and an exploration tactic with its
// explorers, both made when the brain is built and stepped after the base. Neither is saved.
#include <cstdint>

#include "ai/strategies/Estrategia.h"

class CTacticaExploracion3;
class CTacticaGestionPueblo2;

// The entity the village tactic holds when it is a structure.
extern const char kNombrePuebloPrueba[];

class CEstrategiaPrueba : public CEstrategia {
public:
    ~CEstrategiaPrueba() override;

    // Base step, then the village tactic's and the exploration tactic's.
    void Update() override;
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaPrueba; }
    // Both tactics freed, then the base.
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Base; then, when the side has troops and the world villages, the two tactics made and the
    // troops shared between them: explorers explore, the rest hold the village.
    void IniciarCerebro() override;
    // Draws nothing.
    void DibujarDebug(IRenderContext*, const TVector2D*) override {}
    int32_t GetTipo() const override { return ESTRATEGIA_PRUEBA; }

    // No attitude file of its own; no tactics.
    int Init(CMundo* mundo);
    const CTacticaGestionPueblo2* DarTacticaPueblo() const { return pueblo; }
    const CTacticaExploracion3* DarTacticaExploracion() const { return exploracion; }

private:
    void LiberarTacticas();
    // The named structure, else the village nearest the point; -1 when there is neither.
    int32_t ElegirPueblo(const TVector2D& punto) const;
    void RepartirTropas();

    CTacticaGestionPueblo2* pueblo = nullptr;       // owned
    CTacticaExploracion3* exploracion = nullptr;    // owned
};
