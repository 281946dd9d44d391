#pragma once
// The front end's application mode: the menus shown at start, between games and when a game ends.
// It owns what the menus draw with (render context, camera, surfaces, pictures), its window input
// and network receivers and the menu controller with its screen stack. Every road from the menus
// into a game ends in the shell's switch to the game mode.
#include <cstdint>
#include <memory>

#include "frontend/GestorMenus.h"
#include "frontend/ModoAplicacion.h"
#include "frontend/ReceptorEventosMenu.h"
#include "frontend/ReceptorRedMenu.h"

class CCacheTexturas;
class CCamara;
class CDisplayDevice;
class CGestorSuperficies;
class CLectorImagenes;
class CRenderContext;
class CSuperficie;

class CModoAplicacionMenu : public CModoAplicacion {
public:
    static constexpr const char* kFicheroRazas = "Def\\DefRazas.dat";
    static constexpr const char* kFicheroEstructuras = "Def\\DefEstructuras.dat";
    static constexpr const char* kFicheroCursores = "Def\\CursoresMenu.dat";
    static constexpr const char* kCursorMenu = "FLECHA_MENU";
    static constexpr int32_t kAnchoMenus = 1024;
    static constexpr int32_t kAltoMenus = 768;
    static constexpr uint32_t kColorFondo = 0x008888FF;
    // Rows of the overlay text above the bottom edge.
    static constexpr int32_t kMargenTexto = 10;
    // The overlay text's buffer.
    static constexpr int32_t kLongTextoOculto = 256;

    // The menus draw on the display device (null: there is nothing to draw on).
    explicit CModoAplicacionMenu(CDisplayDevice* dispositivo);
    ~CModoAplicacionMenu() override;

    // 0, or the first failing step's code with the mode ended. The display mode is set whatever
    // happened to the definitions and the drawing objects.
    [[nodiscard]] int32_t Init(int32_t argumento) override;
    bool End() override;
    // One logic step: the controller's switch and tick, the sound, a pending pop.
    bool Actualizar(uint32_t tiempo) override;
    void Interpolar(float fraccion) override;
    // Draws and shows the frame only when the screen does not already show it: an idle menu
    // costs next to nothing.
    void Render() override;
    // The window lost its picture: the next frame is drawn and shown whatever it holds.
    void PedirRedibujo();
    CGestorSuperficies* DarGestorSuperficies() override { return superficies.get(); }

    // The top screen goes at the next logic step.
    void PedirDesapilar() { peticionDesapilar = 0; }
    int32_t DarPeticionDesapilar() const { return peticionDesapilar; }

    CDisplayDevice* DarDisplay() const { return display; }
    CGestorMenus& DarGestorMenus() { return gestorMenus; }
    CReceptorEventosMenu& DarReceptorEventos() { return receptorEventos; }
    CReceptorRedMenu& DarReceptorRed() { return receptorRed; }
    CRenderContext& DarContexto() { return *contexto; }
    CCacheTexturas& DarCacheTexturas() { return *cacheTexturas; }
    CLectorImagenes* DarLectorImagenes() { return lectorImagenes.get(); }
    // The overlay text, decoded (the program's name and version).
    static void DarTextoSuperpuesto(char* buffer, int32_t n);

private:
    // Step 2 of Init: definitions, camera, render context. 0 or the failing code.
    [[nodiscard]] int32_t IniciarDibujo();
    // Step 5: controller, receivers, surfaces, pictures. 0 or the failing code.
    [[nodiscard]] int32_t IniciarMiembros();
    // Step 6: sound, device registration, the window's receiver, cursors.
    void Conectar();
    bool DispositivoListo() const;
    CSuperficie* Objetivo() const;
    void DibujarEscena();

    CDisplayDevice* display = nullptr;
    // Held apart so that the shell and the tests need not see the drawing headers.
    std::unique_ptr<CRenderContext> contexto;
    std::unique_ptr<CCamara> camara;
    std::unique_ptr<CGestorSuperficies> superficies;
    CReceptorEventosMenu receptorEventos;
    std::unique_ptr<CLectorImagenes> lectorImagenes;
    std::unique_ptr<CCacheTexturas> cacheTexturas;
    CGestorMenus gestorMenus;
    CReceptorRedMenu receptorRed;
    int32_t peticionDesapilar = -1;
    bool registrado = false;
};

// The menu mode, not yet started: what the shell creates when it switches to the menus.
CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo);
