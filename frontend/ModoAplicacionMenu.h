#pragma once
// The front-end menus' application mode. Until the menus land it has no screens: every frame it
// draws is a cleared one, and every other operation keeps the base mode's behaviour.
#include <cstdint>

#include "app/ModoAplicacion.h"

class CModoAplicacionMenu : public CModoAplicacion {
public:
    CModoAplicacionMenu() = default;

    int32_t Init(int32_t argumento) override;
    void Render() override;

    // Tests make the next Init fail.
    static void SimularFalloInit(bool fallar);
};
