#pragma once
// The front-end menus' application mode. Until the menus land it has no screens: every frame it
// draws is cleared to black through its render context, with the menu arrow over it. It starts
// with every game sound stopped and the menu cursor set, and steps the sound manager each frame;
// every other operation keeps the base mode's behaviour.
#include <cstdint>
#include <memory>

#include "frontend/ModoAplicacion.h"
#include "render/textures/LectorImagenes.h"

class CDisplayDevice;
class CFrameVacio;

class CModoAplicacionMenu : public CModoAplicacion {
public:
    static constexpr const char* kFicheroCursores = "Def\\CursoresMenu.dat";
    static constexpr const char* kCursorMenu = "FLECHA_MENU";

    // The menus draw on the display device (null: there is nothing to draw on).
    explicit CModoAplicacionMenu(CDisplayDevice* dispositivo);
    ~CModoAplicacionMenu() override;

    [[nodiscard]] int32_t Init(int32_t argumento) override;
    bool Actualizar(uint32_t tiempo) override;
    bool End() override;
    void Render() override;

    const CFrameVacio& DarFrame() const { return *frame_; }
    // Where the cursor pictures are read from.
    CLectorImagenes* DarLectorCursores() { return &lectorCursores_; }

private:
    void IniciarCursores();

    CDisplayDevice* dispositivo_ = nullptr;
    std::unique_ptr<CFrameVacio> frame_;
    CLectorImagenes lectorCursores_;
};

// The menu mode, not yet started: what the shell creates when it switches to the menus.
CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo);
