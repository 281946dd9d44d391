#pragma once
// The map panel ("PantallaMapa") of the interface panel: it holds the minimap and the four buttons
// that jump to the notices, explorers, special troops and villages. It binds the world's minimap
// pictures to the minimap, asks it to redraw its layer every fifth tick, and turns points of the
// interface panel into map points through the minimap's mapping.
#include <cstdint>

#include "base/Vector2D.h"
#include "gui/VentanaGUI.h"

class CMiniMapa;

// The buttons of ActivarBoton.
enum : int32_t {
    BOTON_MAPA_AVISOS = 0,
    BOTON_MAPA_EXPLORADORES = 1,
    BOTON_MAPA_ESPECIALES = 2,
    BOTON_MAPA_PUEBLOS = 3,
};

class CPantallaMapa : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaMapa";
    // Ticks between two redraws of the minimap's layer.
    static constexpr uint32_t kTicksRefresco = 5;
    static constexpr int32_t kNumBotones = 4;

    using CVentanaGUI::Init;
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    void End() override;
    void HijosCreados() override;
    void Tick(uint32_t tiempo) override;

    // Enables (clears F_DISABLED) or disables the button of the kind; nothing for another kind or
    // a button the layout lacks.
    void ActivarBoton(int32_t tipo, bool activo);
    // The map point under a point of the parent's coordinates; (-1, -1) without a minimap.
    TVector2D MinimapaAMapa(float px, float py) const;
    // Whether the point (the parent's coordinates) lies on the minimap's diamond.
    bool MinimapaContienePunto(int32_t px, int32_t py) const;

    CMiniMapa* DarMiniMapa() const { return miniMapa; }
    uint32_t DarTicks() const { return ticks; }

private:
    CControlGUI* Boton(int32_t tipo) const;

    CMiniMapa* miniMapa = nullptr;
    uint32_t ticks = 0;
    uint32_t ultimoRefresco = 0;
};
