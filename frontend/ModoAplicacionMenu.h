#pragma once
// The front-end menus' application mode. Until the menus land it has no screens: every frame it
// draws is a cleared one. It starts with every game sound stopped and steps the sound manager each
// frame; every other operation keeps the base mode's behaviour.
#include <cstdint>

#include "frontend/ModoAplicacion.h"

class CDisplayDevice;

class CModoAplicacionMenu : public CModoAplicacion {
public:
    // The menus draw on the display device (null: there is nothing to draw on).
    explicit CModoAplicacionMenu(CDisplayDevice* dispositivo) : dispositivo_(dispositivo) {}

    [[nodiscard]] int32_t Init(int32_t argumento) override;
    bool Actualizar(uint32_t tiempo) override;
    void Render() override;

private:
    CDisplayDevice* dispositivo_ = nullptr;
};

// The menu mode, not yet started: what the shell creates when it switches to the menus.
CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo);
