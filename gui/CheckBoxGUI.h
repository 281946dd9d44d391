#pragma once
// The check box ("CHECKBOX"): checked is the state ST_DOWN, unchecked ST_NORMAL. A press of the
// left button toggles it and tells the parent (widget event 0); Space toggles it silently.
#include <cstdint>

#include "gui/ControlGUI.h"

// Value of the check box's widget event.
constexpr int32_t kCheckBoxCambiado = 0;

class CCheckBoxGUI : public CControlGUI {
public:
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void DibujarDeshabilitado(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void DibujarPulsado(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    bool Marcado() const { return DarEstado() == ST_DOWN; }
    void Marcar(bool marcado) { PonerEstado(marcado ? ST_DOWN : ST_NORMAL); }

private:
    void Alternar();
};
