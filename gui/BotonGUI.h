#pragma once
// The push button ("PUSHBUTTON"): fires when the left button (or the right one, with
// F_LISTEN_RBUTTON) is released over it after a press on it, or when Space or Enter is released
// while it has the focus. It tells its parent with a widget event: 1 for the left button and the
// keys, 2 for the right button.
#include <cstdint>

#include "gui/ControlGUI.h"

// Values of the button's widget events.
constexpr int32_t kBotonPulsado = 1;
constexpr int32_t kBotonPulsadoDerecho = 2;

class CBotonGUI : public CControlGUI {
public:
    static constexpr int kMaxTitulo = 31;

    // Init with an empty caption.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    // The caption comes from the "Text" parameter, else from the given one, both looked up as a
    // text key first. Sets F_LISTEN_ENTER.
    [[nodiscard]] int32_t InitTexto(const TDescControlGUI& desc, const char* titulo,
                                    uint32_t flags, const char* parametros);
    void PonerFoco(bool foco) override;
    void PonerTexto(const char* texto) override;
    void PonerTextoW(const char16_t* texto) override;
    const char16_t* DarTexto() const override { return titulo; }

    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) override;

    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void DibujarDeshabilitado(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void DibujarPulsado(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    // Two yellow outlines, at the edge and one pixel inside.
    virtual void DibujarMarcoFoco(CRenderContext* contexto, int32_t dx, int32_t dy);
    // Fires: ST_DOWN while the parent hears the event with the value, then ST_NORMAL.
    virtual void Pulsar(uint32_t pulsado, int32_t valor);

    bool DarMarcoFoco() const { return marcoFoco; }
    void PonerMarcoFoco(bool marco) { marcoFoco = marco; }

protected:
    // The colour of the face and caption for the current state.
    uint32_t ColorEstado() const;
    // Whether the button holds its parent's mouse capture.
    bool TieneCaptura() const;
    bool EscuchaBoton(int32_t boton) const;

private:
    char16_t titulo[kMaxTitulo + 1] = {};
    bool marcoFoco = false;
};
