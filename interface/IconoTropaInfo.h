#pragma once
// The large icons of the info zone: the picture of the shown troop or structure with its bars
// beside it. The troop's icon also answers clicks, sending the troop's id to its parent as the
// in-game widgets' events (100 and 101, 102 and 103 for double clicks).
#include <cstdint>

#include "gui/StaticGUI.h"

class CMundo;

// What both large icons share: the shown entity, the picture at the style's cell and the bar
// columns (a block of the bottom 5 pixels and a fill rising from there with the fraction).
class CIconoZonaInfo : public CStaticGUI {
public:
    static constexpr int32_t kAnchoBarra = 4;
    static constexpr int32_t kBaseBarra = 5;
    static constexpr uint32_t kColorMana = 0xFF00C0FF;

    void PonerEnte(int32_t id) { ente = id; }
    int32_t DarEnte() const { return ente; }
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    // The height of a column of the fraction (clamped to 0..1) in an icon of that height.
    static int32_t AltoBarra(float fraccion, int32_t alto);

protected:
    CMundo* DarMundo() const;
    // A column kAnchoBarra wide at x0 in the icon's rectangle at (x0, y0).
    void DibujarBarra(CRenderContext* contexto, int32_t x0, int32_t y0, float fraccion,
                      uint32_t color) const;
    // The entity's bars over the picture at (x0, y0).
    virtual void DibujarBarras(CRenderContext* contexto, int32_t x0, int32_t y0) = 0;

    int32_t ente = -1;
};

class CIconoTropaInfo : public CIconoZonaInfo {
public:
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;

protected:
    // Units left in the hit points' colour at the left, stamina at the right.
    void DibujarBarras(CRenderContext* contexto, int32_t x0, int32_t y0) override;

private:
    void Notificar(int32_t tipo);
};
