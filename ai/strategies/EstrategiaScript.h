#pragma once
// A computer player the mission script drives: the script creates its objectives and tactics;
// the strategy steps the objectives, carries out every troop request its settled objectives'
// needs make, and steps the tactics.
#include <cstdint>
#include <vector>

#include "ai/strategies/EstrategiaTacticas.h"

class CEstrategiaScript : public CEstrategiaConTacticas {
public:
    ~CEstrategiaScript() override { End(); }
    // The base step, then the requests, then the tactics.
    void Update() override;
    const char* GetName() const override { return kNombreEstrategiaScript; }
    int32_t GetTipo() const override { return ESTRATEGIA_SCRIPT; }
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Only for the local civilization.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    // A notice from a civilization without a strategy (a human side) is answered
    // "*NO_DISPONIBLE"; no need is placed.
    void RecibirAviso(CCivilizacion* civilizacion, const TVector2D& punto) override;
    int Init(CMundo* mundo, const char* ficheroActitud);

private:
    // The settled objectives' troop needs become requests, all carried out at once.
    void AtenderPeticiones();
    bool HayNecesidades() const;
    // Each request in order: its acknowledgement, its objectives, then it is deleted; the new
    // objectives are prepared, started and added.
    void EjecutarPeticiones(std::vector<CPeticion*>* peticiones);
};
