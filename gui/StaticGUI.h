#pragma once
// The static text ("STATIC"): a window that shows a text over its style's background (texture,
// picture, animated bitmap or colour, optionally glowing), wraps it with F_TEXTWRAP and scrolls it
// with a vertical scroll bar that shows only when the lines do not fit.
#include <cstdint>

#include "gui/VentanaGUI.h"

class CImagenAnimadaDXT;
class CSliderGUI;

class CStaticGUI : public CVentanaGUI {
public:
    // Pixels a wrapped line keeps clear of the box's right edge.
    static constexpr int32_t kMargenAjuste = 5;
    // Width of a scroll bar whose style gives none.
    static constexpr int32_t kAnchoBarraPorDefecto = 10;

    ~CStaticGUI() override;

    // A nested window: the events it passes up reach its parent.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    using CVentanaGUI::Init;
    // The text from "Text", else the default one, each looked up as a text key. 1 when the
    // animated bitmap's player cannot be made.
    [[nodiscard]] virtual int32_t InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                            uint32_t flags, const char* parametros);
    void End() override;
    void Tick(uint32_t tiempo) override;
    void PonerTexto(const char* texto) override;
    void PonerTextoW(const char16_t* texto) override;
    const char16_t* DarTexto() const override { return texto; }
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    void Actualizar(float factorTick, float factorPaso) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // 1 + the line feeds of the text.
    int32_t ContarLineas() const;
    CSliderGUI* DarBarra() const { return barra; }
    bool BarraVisible() const { return barraVisible; }
    int32_t DarPrimeraLinea() const { return primeraLinea; }
    int32_t DarLineasVisibles() const { return lineasVisibles; }

protected:
    // The text box {x, y, w, h} inside the control, from "*MARCOTEXTO" (0: the control's size).
    void CajaTexto(int32_t caja[4]) const;
    // The width the text wraps to, less the bar's when it shows.
    int32_t AnchoAjuste() const;
    // Shows or hides the bar with the range of the given line count.
    void AjustarBarra(int32_t lineas);
    // The scroll bar, shown or hidden by the shown flag, over the rectangle {x, y, w, h}.
    void DibujarBarra(CRenderContext* contexto, const int32_t rect[4]) const;
    // The style background over {x, y, w, h}.
    void DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const;
    // The text from the first visible line.
    const char16_t* TextoVisible() const;
    void ReemplazarTexto(const char16_t* nuevo);
    uint32_t ColorTexto() const;
    // The lines the text box holds in the style's font (0 without one).
    void MedirLineasVisibles();
    // The line height of the style's font scaled (0 without a font).
    int32_t AltoLinea() const;

    char16_t* texto = nullptr;
    CImagenAnimadaDXT* animacion = nullptr;
    CSliderGUI* barra = nullptr;
    int32_t primeraLinea = 0;
    int32_t lineasVisibles = 0;
    bool barraVisible = false;
    int32_t brilloX = 0;
    int32_t brilloY = 0;
    uint32_t colorBrillo = 0;

private:
    [[nodiscard]] int32_t CrearAnimacion();
    [[nodiscard]] int32_t CrearBarra();
    // The text wrapped to the width: a line feed in place of the last space before each line
    // would come within the margin, the spaces that begin the next line dropped.
    void Ajustar(const char16_t* original, int32_t ancho);
    int32_t AnchoLinea(const char16_t* inicio, int32_t longitud) const;
    void TerminarStatic();
};
