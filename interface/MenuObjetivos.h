#pragma once
// "MenuObjetivos": the mission's objectives as the game holds them, each in the colour of how it
// stands: failed red, completed green, pending white. F9 closes it.
#include <cstdint>

#include "frontend/MenuVentana.h"

class CListaObjetivos;

class CMenuObjetivos : public CMenuVentana {
public:
    static constexpr const char* kTipo = "MenuObjetivos";

    // The list filled afresh from the game's objectives.
    void Activar() override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;

    // The inline colour code an objective's line starts with, by its state.
    static const char16_t* DarPrefijo(int32_t estado);

private:
    void Rellenar(const CListaObjetivos* objetivos) const;
};
