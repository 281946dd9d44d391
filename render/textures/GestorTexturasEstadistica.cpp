// The statistics' debug overlay, apart so that only a program that draws it links the context.
#include "render/draw/RenderContext.h"
#include "render/textures/GestorTexturas.h"

namespace {

constexpr int32_t kAltoLinea = 10;

// Pairs a category with the printf-style text of its line; the text must hold exactly one %d,
// because one int32_t is passed with it.
struct TLineaCategoria {
    int32_t categoria;
    const char* formato;
};

// The order the overlay lists the categories in.
constexpr TLineaCategoria kLineas[] = {
    {TEXTURA_MISC, "NumBytes Texture_Misc: %d"},
    {TEXTURA_PBA, "NumBytes Texture_PBA: %d"},
    {TEXTURA_FONT, "NumBytes Texture_FONT: %d"},
    {TEXTURA_GUI_IMG, "NumBytes Texture_GUI_IMG: %d"},
    {TEXTURA_GUI_TEXT, "NumBytes Texture_GUI_TEXT: %d"},
    {TEXTURA_CACHE_SUELO, "NumBytes Texture_CACHE_SUELO: %d"},
    {TEXTURA_PALETA_SUELO, "NumBytes Texture_PALETA_SUELO: %d"},
    {TEXTURA_EFECTOS, "NumBytes Texture_EFECTOS: %d"},
};

}  // namespace

// Each category line scans all the records again through SumaCategoria, so 100 records cost 800
// visits per call.
void CGestorTexturas::DibujarEstadistica(CRenderContext* contexto, int32_t x, int32_t y,
                                         uint32_t color) const {
    // The casts match %d; a total of 2^31 bytes or more therefore prints as negative.
    ImprimirTextoDebug(contexto, x, y, color,
                       "Texturas video: %d, Texturas sistema: %d, RenderBuffers: %d",
                       int32_t(bytesTexturasVideo), int32_t(bytesTexturasSistema),
                       int32_t(bytesRenderBuffers));
    for (const TLineaCategoria& linea : kLineas) {
        // Moves down before printing: the totals stay at y and the categories run from y + 10 to y
        // + 80.
        y += kAltoLinea;
        ImprimirTextoDebug(contexto, x, y, color, linea.formato,
                           int32_t(SumaCategoria(linea.categoria)));
    }
}
