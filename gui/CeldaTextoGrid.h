#pragma once
// A grid cell that shows one text in a style: its background is the mix of its column's and its
// row's colours unless the style has a visible back colour.
#include <cstdint>

#include "gui/GridGUI.h"

class CEstiloGUI;

class CCeldaTextoGrid : public CCeldaGrid {
public:
    static constexpr int32_t kMaxTexto = 255;

    // Replaces the text (255 characters kept) and the style (not owned).
    void PonerTexto(const char16_t* nuevo, CEstiloGUI* nuevoEstilo);
    // The text's width and height in the style's font; -1, -1 without one.
    void DarTamanoTexto(int32_t* ancho, int32_t* alto) const;
    void Dibujar(CRenderContext* contexto, const CGridGUI& grid, int32_t px, int32_t py,
                 int32_t ancho, int32_t alto, const TBandaGrid& columna,
                 const TBandaGrid& fila) override;

    const char16_t* DarTexto() const { return texto; }
    CEstiloGUI* DarEstilo() const { return estilo; }

    // Each channel, alpha too, the halved sum of the two colours.
    static uint32_t MezclarColores(uint32_t a, uint32_t b);

private:
    char16_t texto[kMaxTexto + 1] = {};
    CEstiloGUI* estilo = nullptr;
};
