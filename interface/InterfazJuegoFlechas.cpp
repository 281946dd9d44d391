// The screen-edge scroll arrows: while the view scrolls, an arrow on each edge it moves towards,
// one picture pointing up turned to that edge by its texture coordinates.
#include <cstdint>

#include "frontend/Configuracion.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr const char* kTexturaFlecha = "Imagenes\\Interfaz\\FlechaBorde.tga";
// Along the edge and across it, in pixels.
constexpr float kLargoFlecha = 128.0f;
constexpr float kFondoFlecha = 32.0f;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
// The corners top-left, top-right, bottom-left, bottom-right as two triangles.
constexpr uint16_t kIndicesQuad[6] = {0, 1, 3, 0, 3, 2};

// One edge: its scroll flag, and the texture coordinates of the quad's corners (in the order
// above) that turn the picture's top, its tip, to that edge.
struct TBorde {
    uint32_t flag;
    bool vertical;
    float u[4];
    float v[4];
};
constexpr TBorde kBordes[] = {
    {IJ_SCROLL_Z_MAS, false, {0, 1, 0, 1}, {0, 0, 1, 1}},
    {IJ_SCROLL_Z_MENOS, false, {0, 1, 0, 1}, {1, 1, 0, 0}},
    {IJ_SCROLL_X_MENOS, true, {0, 0, 1, 1}, {0, 1, 0, 1}},
    {IJ_SCROLL_X_MAS, true, {0, 0, 1, 1}, {1, 0, 1, 0}},
};

// The quad's top-left corner: centred on its edge of the view, inside it.
void Esquina(const TBorde& borde, const TRectViewport& vista, float* x, float* y) {
    const float ancho = float(vista.ancho);
    const float alto = float(vista.alto);
    if (borde.vertical) {
        *x = float(vista.x) + (borde.flag == IJ_SCROLL_X_MAS ? ancho - kFondoFlecha : 0.0f);
        *y = float(vista.y) + (alto - kLargoFlecha) / 2.0f;
    } else {
        *x = float(vista.x) + (ancho - kLargoFlecha) / 2.0f;
        *y = float(vista.y) + (borde.flag == IJ_SCROLL_Z_MENOS ? alto - kFondoFlecha : 0.0f);
    }
}

void DibujarFlecha(CRenderContext* contexto, const TBorde& borde, const TRectViewport& vista,
                   CSuperficie* textura) {
    float x = 0.0f;
    float y = 0.0f;
    Esquina(borde, vista, &x, &y);
    const float ancho = borde.vertical ? kFondoFlecha : kLargoFlecha;
    const float alto = borde.vertical ? kLargoFlecha : kFondoFlecha;
    TVerticePantalla quad[4];
    for (int i = 0; i < 4; i++) {
        quad[i].x = x + (i % 2 == 1 ? ancho : 0.0f);
        quad[i].y = y + (i >= 2 ? alto : 0.0f);
        quad[i].color = kBlanco;
        quad[i].u = borde.u[i];
        quad[i].v = borde.v[i];
    }
    contexto->DibujarMallaTexturada2D(6, kIndicesQuad, 4, quad, textura, kFlagsPorDefecto);
}

}  // namespace

bool CInterfazJuego::FlechasBordeVisibles() const {
    const bool explorando = DarConfiguracion()->MOUSE_EXPLORER && gestorEventos != nullptr &&
                            gestorEventos->BotonCentralAbajo();
    return !explorando && (flags & (IJ_SCROLL_Z_MAS | IJ_SCROLL_Z_MENOS | IJ_SCROLL_X_MENOS |
                                    IJ_SCROLL_X_MAS)) != 0;
}

void CInterfazJuego::DibujarFlechasBorde(CRenderContext* contexto) {
    if (contexto == nullptr || !FlechasBordeVisibles()) return;
    CSuperficie* textura = objetos3D.CargarTextura(kTexturaFlecha);
    for (const TBorde& borde : kBordes) {
        if ((flags & borde.flag) != 0) DibujarFlecha(contexto, borde, rectVista, textura);
    }
}
