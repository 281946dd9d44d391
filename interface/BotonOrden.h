#pragma once
// An order button ("ORDEN"): an icon button of the orders panel or of the info panel. It carries
// the order code and the icon cell it was made with, tells its parent which mouse button fired it,
// and for abilities that can run by themselves shows whether their automatic use is on, over the
// overlay style "EstiloGestionAutomatica".
#include <cstdint>

#include "gui/BotonGUI.h"

class CEstiloGUI;

// The kinds of the events the in-game widgets send.
constexpr int32_t kEventoClicIzquierdo = 100;
constexpr int32_t kEventoClicDerecho = 101;
constexpr int32_t kEventoDobleClicIzquierdo = 102;
constexpr int32_t kEventoDobleClicDerecho = 103;
constexpr int32_t kEventoOtroBoton = 255;

// What an order button carries for its press: the order code and its icon cell (column in the low
// 16 bits, row in the high ones).
struct TParametroOrden {
    int32_t codigo = -1;
    int32_t celda = 0;
};

class CBotonOrden : public CBotonGUI {
public:
    static constexpr const char* kTipo = "ORDEN";
    static constexpr const char* kEstiloAutomatico = "EstiloGestionAutomatica";

    CBotonOrden() = default;
    ~CBotonOrden() override;

    // The button as the layout or a panel describes it; the parameter block, when given, is
    // copied into the button. Loads the overlay style.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    void End() override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void DibujarTooltip(int32_t px, int32_t py) override;
    // Sends kind 100 (left), 101 (right) or 255 (another button) with the value 1.
    void Pulsar(uint32_t pulsado, int32_t boton) override;
    // The automatic overlay at the button: the pulsing icon while automatic use is on, then the
    // overlay style's face of the flag.
    void DibujarCara(CRenderContext* contexto, int32_t dx, int32_t dy);

    // The localized text of that index is the tooltip when the button has no text of its own
    // (-1: none).
    void PonerIndiceTooltip(int32_t indice) { indiceTooltip = indice; }
    int32_t DarIndiceTooltip() const { return indiceTooltip; }
    void PonerAutomaticaPosible(bool posible) { automaticaPosible = posible; }
    bool EsAutomaticaPosible() const { return automaticaPosible; }
    void PonerAutomatica(bool activa) { automatica = activa; }
    bool EsAutomatica() const { return automatica; }
    int32_t DarCodigo() const { return orden.codigo; }
    int32_t DarCelda() const { return orden.celda; }
    const CEstiloGUI* DarEstiloAutomatico() const { return estiloAutomatico; }

    // The pulsing tint of an icon whose automatic use is on, at that frame time in milliseconds.
    static uint32_t ColorPulso(uint32_t tiempo);

private:
    void SoltarEstiloAutomatico();
    void DibujarSuperpuesto(CRenderContext* contexto, const int32_t rect[4]);

    TParametroOrden orden;
    int32_t indiceTooltip = -1;
    bool automaticaPosible = false;
    bool automatica = false;
    CEstiloGUI* estiloAutomatico = nullptr;
};
