/*
 * Keeps a grid cell's text in a fixed buffer and draws it over a background taken from the grid's
 * bands or left to the style. The style is borrowed, so it must outlive its use here. Without one
 * the cell paints its background and no text.
 */
#include "gui/CeldaTextoGrid.h"

#include <algorithm>
#include <string>

#include "gui/EstiloGUI.h"
#include "gui/WidgetsGUI.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"

void CCeldaTextoGrid::PonerTexto(const char16_t* nuevo, CEstiloGUI* nuevoEstilo) {
    // The cut at 255 leaves room for the terminator in the array of 256.
    const int32_t n = std::min(LongitudAncha(nuevo), kMaxTexto);
    std::char_traits<char16_t>::copy(texto, nuevo != nullptr ? nuevo : u"", size_t(n));
    texto[n] = u'\0';
    estilo = nuevoEstilo;
}

void CCeldaTextoGrid::DarTamanoTexto(int32_t* ancho, int32_t* alto) const {
    *ancho = *alto = -1;
    if (estilo != nullptr && estilo->fuente != nullptr) {
        estilo->fuente->MedirTextoW(0, 0, nullptr, nullptr, ancho, alto,
                                    EstiloTextoGUI(*estilo, estilo->colorTexto), texto);
    }
}

uint32_t CCeldaTextoGrid::MezclarColores(uint32_t a, uint32_t b) {
    uint32_t mezcla = 0;
    for (int desplazamiento = 0; desplazamiento < 32; desplazamiento += 8) {
        const uint32_t canalA = (a >> desplazamiento) & 0xff;
        const uint32_t canalB = (b >> desplazamiento) & 0xff;
        // Halving rounds down: 0xff and 0x00 give 0x7f. Working per channel keeps a carry out of
        // the next one.
        const uint32_t canal = (canalA + canalB) / 2;
        mezcla |= canal << desplazamiento;
    }
    return mezcla;
}

void CCeldaTextoGrid::Dibujar(CRenderContext* contexto, const CGridGUI&, int32_t px, int32_t py,
                              int32_t ancho, int32_t alto, const TBandaGrid& columna,
                              const TBandaGrid& fila) {
    if (estilo == nullptr || (estilo->colorFondo >> 24) == 0) {
        contexto->DibujarRectangulo({float(px), float(py)}, {float(px + ancho), float(py + alto)},
                                    MezclarColores(columna.color, fila.color), true);
    }
    if (estilo == nullptr) {
        return;
    }
    // A frame height of 0 means the cell's: with py 100, top margin 4 and alto 20, the box starts
    // at 104 and is 20 high.
    const int32_t caja[4] = {px + estilo->marcoTexto[0], py + estilo->marcoTexto[1], ancho,
                             estilo->marcoTexto[3] != 0 ? estilo->marcoTexto[3] : alto};
    DibujarTextoCajaGUI(contexto, *estilo, texto, caja, estilo->colorTexto);
}
