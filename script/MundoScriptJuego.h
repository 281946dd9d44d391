#pragma once
// The script handles' view of a real world: civilizations are found in the world's civilization
// array by id (their index) and in its named-object table by the name the mission gave them.
// The world holds no strategies, objectives, tactics or zones yet, so those find nothing and do
// nothing, as the base answers.
#include <cstdint>

#include "script/MundoScript.h"

class CMundo;

class CMundoScriptJuego : public CMundoScript {
public:
    // Without a world every question finds nothing.
    void PonerMundo(CMundo* nuevo) { mundo = nuevo; }
    CMundo* DarMundo() const { return mundo; }

    int32_t DarIdCivilizacion(const CCivilizacion* civilizacion) override;
    CCivilizacion* BuscarCivilizacionPorId(int32_t id) override;
    CCivilizacion* BuscarCivilizacionPorNombre(const char* nombre) override;

private:
    CMundo* mundo = nullptr;
};
