#pragma once
// The slider ("SLIDER"), also the scroll bar of texts and lists: a track between two end buttons
// with a thumb whose place shows a position from 0 to the maximum. Keys, the wheel, the end
// buttons (repeating while held) and dragging the thumb move it; each move tells the parent
// (widget event 0), and a press also sends event 1.
#include <cstdint>

#include "gui/ControlGUI.h"

// Values of the slider's widget events.
constexpr int32_t kSliderMovido = 0;
constexpr int32_t kSliderPulsado = 1;

class CSliderGUI : public CControlGUI {
public:
    // Without "arg": positions 0 to 100, the thumb the style's size, horizontal.
    static constexpr int32_t kMaximoPorDefecto = 100;
    // Milliseconds between two steps of a held end button.
    static constexpr uint32_t kPeriodoRepeticion = 10;

    // Reads "arg" as maximum, position, horizontal and thumb size, then InitSlider.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    // A thumb size of 0 takes the style's TEXBLOCKH; a negative one is a percentage of the
    // track. The thickness becomes the style's TEXBLOCKW.
    [[nodiscard]] int32_t InitSlider(const TDescControlGUI& desc, int32_t maximo,
                                     int32_t posicion, bool horizontal, int32_t tamPulgar,
                                     uint32_t flags, const char* parametros);
    void Tick(uint32_t tiempo) override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    int32_t DarMaximo() const { return maximo; }
    // A new maximum keeps the position within it.
    void PonerMaximo(int32_t nuevo);
    int32_t DarPosicion() const { return posicion; }
    // Limited to [0, maximum]; tells nobody.
    void PonerPosicion(int32_t nueva);
    bool EsHorizontal() const { return horizontal; }
    int32_t DarTamPulgar() const { return tamPulgar; }

    // Geometry along the slider, in pixels.
    int32_t DarExtremo() const;  // each end button's length (TEXBLOCKH)
    int32_t DarPista() const;
    int32_t DarRecorrido() const;
    int32_t DarLargoPulgar() const;
    int32_t DarOffsetPulgar() const;
    // The thumb's rectangle {x, y, w, h} in the parent's coordinates.
    void DarRectPulgar(int32_t rect[4]) const;

    // The position a point gives from a drag origin: d over the travel, rounded half down by
    // magnitude, added to the start position; minimo asks at least one step towards the point.
    static int32_t PosicionDesdeDesplazamiento(int32_t inicio, int32_t desplazamiento,
                                               int32_t recorrido, int32_t maximo, bool minimo);

private:
    // Auto-repeat bits.
    static constexpr uint32_t kRepitiendo = 0x1;
    static constexpr uint32_t kRepiteMas = 0x2;
    static constexpr uint32_t kRepiteMenos = 0x4;

    // Moves to the position (limited) and tells the parent value 0.
    void Mover(int32_t nueva);
    void Notificar(int32_t valor);
    bool TieneCaptura() const;
    int32_t Largo() const { return horizontal ? w : h; }
    // Where along the slider a point lies, from the slider's start.
    int32_t Coordenada(int32_t px, int32_t py) const { return horizontal ? px - x : py - y; }
    void Pulsar(int32_t px, int32_t py);
    // One quad of the style texture cell along the slider, turned for a vertical one.
    void DibujarCelda(CRenderContext* contexto, int32_t inicio, int32_t largo, int32_t celda,
                      uint32_t color, int32_t dx, int32_t dy, bool desplazado) const;
    void DibujarPlano(CRenderContext* contexto, int32_t ox, int32_t oy, uint32_t color) const;

    uint32_t repeticion = 0;
    int32_t maximo = kMaximoPorDefecto;
    bool horizontal = true;
    int32_t tamPulgar = 0;
    int32_t posicion = 0;
    int32_t arrastreX = 0;
    int32_t arrastreY = 0;
    int32_t arrastrePosicion = 0;
    bool arrastrePista = false;
    uint32_t tiempoRepeticion = 0;
    bool primerTick = false;
};
