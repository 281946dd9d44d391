// The render context's screen-space drawing: rectangles, lines, polygons, circles, textured quads
// and their clip, nine-slice frames, meshes, the debug text and the render options.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"

namespace {

using plat::Primitive;

constexpr uint32_t kEstadoColorMezcla = kEstadoTextura | kEstadoAlfa;  // 0x22
constexpr uint32_t kEstadoMezclaPuntual = kEstadoFiltroPunto | kEstadoColorMezcla;  // 0x20022
constexpr uint32_t kEstadoMarcoTexturado = kEstadoFiltroLineal | kEstadoTextura | kEstadoOpaco;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
// One twentieth of kVueltaCompleta, so a circle is drawn as about 20 chords whatever its radius.
constexpr float kPasoCirculo2D = 0.3141592f;
constexpr float kVueltaCompleta = 6.283184f;
constexpr int kLongTextoDebug = 1024;
constexpr int32_t kLadoGlifo = 8;

TVerticePantallaColor VerticeColor(float x, float y, uint32_t color) {
    TVerticePantallaColor v;
    v.x = x;
    v.y = y;
    v.color = color;
    return v;
}

TVerticePantalla VerticeTextura(float x, float y, uint32_t color, float u, float v) {
    TVerticePantalla vertice;
    vertice.x = x;
    vertice.y = y;
    vertice.color = color;
    vertice.u = u;
    vertice.v = v;
    return vertice;
}

// The quad convention: top-right, bottom-right, top-left, bottom-left, with the texture running
// from (u0, v0) at the top left to (u1, v1) at the bottom right.
void LlenarQuad(TVerticePantalla quad[4], float x1, float y1, float x2, float y2, uint32_t color,
                float u0, float v0, float u1, float v1) {
    // This zigzag order lets the four vertices go out as a triangle strip: triangles 0-1-2 and
    // 1-2-3 share the diagonal from bottom right to top left. RecortarQuad also relies on these
    // positions.
    quad[0] = VerticeTextura(x2, y1, color, u1, v0);
    quad[1] = VerticeTextura(x2, y2, color, u1, v1);
    quad[2] = VerticeTextura(x1, y1, color, u0, v0);
    quad[3] = VerticeTextura(x1, y2, color, u0, v1);
}

// One axis of the quad clip. The start edge (left or top) holds vertices a0 and a1, the end edge
// (right or bottom) b0 and b1, paired so that a0-b0 and a1-b1 cross the quad; pos and tex select
// the coordinate and texture coordinate of the axis. False when nothing is left.
bool RecortarEjeQuad(TVerticePantalla& a0, TVerticePantalla& a1, TVerticePantalla& b0,
                     TVerticePantalla& b1, float TVerticePantalla::* pos,
                     float TVerticePantalla::* tex, float inicio, float fin) {
    // Positions are compared through a0 and b0 alone, so a1 must lie level with a0 and b1 with b0,
    // and the start edge must not come after the end edge. Otherwise the shared factor k would be
    // wrong for the second pair.
    if (a0.*pos < inicio) {
        if (b0.*pos < inicio) {
            return false;
        }
        // k is the share of the quad cut off at the start. With a0 at -10, b0 at 30 and inicio 0,
        // k is 10 / 40 = 0.25, so a texture running from 0 to 1 now starts at 0.25. The divisor is
        // positive, since b0 is not before inicio and a0 is.
        const float k = (inicio - a0.*pos) / (b0.*pos - a0.*pos);
        a0.*pos = inicio;
        a1.*pos = inicio;
        a0.*tex = k * b0.*tex + (1.0f - k) * a0.*tex;
        a1.*tex = (1.0f - k) * a1.*tex + k * b1.*tex;
    } else if (a0.*pos > fin) {
        return false;
    }
    // Works from the start edge as already cut, position and texture together, so the mapping
    // stays the same. Going on from a0 at 0 with 0.25 and b0 at 30 with 1, a fin of 15 gives k =
    // 0.5 and a texture end of 0.625, which is also (15 + 10) / 40 on the uncut quad.
    if (b0.*pos > fin) {
        const float exceso = b0.*pos - fin;
        const float k = 1.0f - exceso / (b0.*pos - a0.*pos);
        b0.*pos -= exceso;
        b1.*pos -= exceso;
        b0.*tex = b0.*tex * k + a0.*tex * (1.0f - k);
        b1.*tex = b1.*tex * k + a1.*tex * (1.0f - k);
    }
    return true;
}

// The depth test off for the life of the object, then as it was.
class CSinZBuffer {
public:
    // The depth bit is read in the initializer list, before the body switches the test off; read
    // afterwards, it would be lost. The device is borrowed and must outlive the object.
    explicit CSinZBuffer(CRenderDevice* dispositivo)
        : renderDevice(dispositivo), estaba((dispositivo->DarBitsEstado() & kBitZBuffer) != 0) {
        renderDevice->PonerZBuffer(false);
    }
    ~CSinZBuffer() { renderDevice->PonerZBuffer(estaba); }
    // A copy would restore the depth test a second time, at the end of its own life, perhaps in
    // the middle of another drawing.
    CSinZBuffer(const CSinZBuffer&) = delete;
    CSinZBuffer& operator=(const CSinZBuffer&) = delete;

private:
    CRenderDevice* renderDevice;
    bool estaba;
};

// A k of 255 leaves the channel as it is and smaller values darken it: 200 with k 127 gives 99.
// Above 255 the excess is also added, so that even a black channel brightens: 40 with k 420 gives
// 65 + 165 = 230, and 0 gives 165. The 64-bit product cannot overflow, and the clamp keeps the
// result within a byte.
uint32_t EscalarCanal(uint32_t canal, int32_t k) {
    const int64_t valor = int64_t(canal) * k / 255 + (k > 255 ? k - 255 : 0);
    return static_cast<uint32_t>(std::clamp<int64_t>(valor, 0, 255));
}

}  // namespace

// The alpha of the input is dropped and the result is fully opaque, so a translucent colour does
// not stay translucent after scaling.
uint32_t EscalarColor(uint32_t color, int32_t k) {
    const uint32_t rojo = EscalarCanal((color >> 16) & 0xFF, k);
    const uint32_t verde = EscalarCanal((color >> 8) & 0xFF, k);
    const uint32_t azul = EscalarCanal(color & 0xFF, k);
    return 0xFF000000u | rojo << 16 | verde << 8 | azul;
}

void CRenderContext::DibujarColorPantalla(Primitive tipo, const TVerticePantallaColor* vertices,
                                          uint32_t numVertices, const uint16_t* indices,
                                          uint32_t numIndices) {
    // The state goes first, so the depth bit that sinZBuffer saves is the one in force after it;
    // the guard then lasts until the primitive has been drawn.
    PonerEstado(nullptr, kEstadoColorMezcla);
    CSinZBuffer sinZBuffer(renderDevice);
    DibujarPrimitivaIndexada(tipo, kFormatoPantallaColor, vertices, numVertices, indices,
                             numIndices);
}

void CRenderContext::DibujarRectangulo(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                       uint32_t color, bool relleno) {
    const TVerticePantallaColor vertices[4] = {
        VerticeColor(p2.x, p1.y, color), VerticeColor(p2.x, p2.y, color),
        VerticeColor(p1.x, p1.y, color), VerticeColor(p1.x, p2.y, color)};
    if (relleno) {
        DibujarColorPantalla(Primitive::TriangleStrip, vertices, 4, nullptr, 0);
        return;
    }
    // The vertices are in strip order, which would cross the rectangle if joined as a line. The
    // indices walk the perimeter instead: top right, bottom right, bottom left, top left and back
    // to the start.
    static const uint16_t kContorno[5] = {0, 1, 3, 2, 0};
    DibujarColorPantalla(Primitive::LineStrip, vertices, 4, kContorno, 5);
}

// Draws the body, then a light strip one unit high along the top and a dark one a unit wide down
// the right side, which therefore must come after it. From (10, 10) to (50, 30) the light strip
// covers x 10 to 49 and y 10 to 11, the dark one x 49 to 50 and y 11 to 30. The max and min keep
// the strips inside a frame smaller than one unit.
void CRenderContext::DibujarMarcoRelieve(float x0, float y0, float x1, float y1,
                                         uint32_t color) {
    constexpr int32_t kClaro = 420, kOscuro = 127;
    const float xBorde = std::max(x0, x1 - 1.0f);
    const float yBorde = std::min(y1, y0 + 1.0f);
    DibujarRectanguloTexturado(x0, y0, x1, y1, color, nullptr, 0, kEstadoMezclaPuntual);
    DibujarRectanguloTexturado(x0, y0, xBorde, yBorde, EscalarColor(color, kClaro), nullptr, 0,
                               kEstadoMezclaPuntual);
    DibujarRectanguloTexturado(xBorde, yBorde, x1, y1, EscalarColor(color, kOscuro), nullptr, 0,
                               kEstadoMezclaPuntual);
}

void CRenderContext::DibujarLinea2D(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                    uint32_t color) {
    const TVerticePantallaColor vertices[2] = {VerticeColor(p1.x, p1.y, color),
                                               VerticeColor(p2.x, p2.y, color)};
    DibujarColorPantalla(Primitive::LineList, vertices, 2, nullptr, 0);
}

void CRenderContext::DibujarPoligono2D(int32_t n, const TPuntoPantalla* puntos, uint32_t color) {
    PonerEstado(nullptr, kEstadoColorMezcla);
    // The state set above serves the whole fan around puntos[0]; 6 points give 4 triangles, and
    // fewer than 3 give none.
    for (int32_t i = 1; i + 1 < n; i++) {
        const TVerticePantallaColor triangulo[3] = {
            VerticeColor(puntos[0].x, puntos[0].y, color),
            VerticeColor(puntos[i].x, puntos[i].y, color),
            VerticeColor(puntos[i + 1].x, puntos[i + 1].y, color)};
        DibujarPrimitiva(Primitive::TriangleList, kFormatoPantallaColor, triangulo, 3);
    }
}

void CRenderContext::DibujarPunto2D(const TPuntoPantalla& punto, uint32_t color) {
    PonerEstado(nullptr, kEstadoColorMezcla);
    const TVerticePantallaColor vertice = VerticeColor(punto.x, punto.y, color);
    DibujarPrimitiva(Primitive::PointList, kFormatoPantallaColor, &vertice, 1);
}

// Angles are in radians from the positive x axis. As screen y grows downwards, increasing angles
// run clockwise.
void CRenderContext::DibujarArcoPasos(const TPuntoPantalla& centro, float radio, uint32_t color,
                                      float inicio, float fin, float paso) {
    auto punto = [&](float a) {
        return TPuntoPantalla{centro.x + radio * std::cos(a), centro.y + radio * std::sin(a)};
    };
    // Counted steps: an angle added up step by step could stop growing before it reaches fin.
    TPuntoPantalla anterior = punto(inicio);
    // The test on paso prevents an endless loop when the step is zero. With a step of zero or less
    // no intermediate point is made, and the line after the loop draws a single chord from inicio
    // to fin.
    for (int i = 1; paso > 0.0f && inicio + paso * static_cast<float>(i) < fin; i++) {
        const TPuntoPantalla siguiente = punto(inicio + paso * static_cast<float>(i));
        DibujarLinea2D(anterior, siguiente, color);
        anterior = siguiente;
    }
    // Ends exactly on fin, whatever rounding the counted steps carry.
    DibujarLinea2D(anterior, punto(fin), color);
}

void CRenderContext::DibujarCirculo2D(const TPuntoPantalla& centro, float radio,
                                      uint32_t color) {
    DibujarArcoPasos(centro, radio, color, 0.0f, kVueltaCompleta, kPasoCirculo2D);
}

// The step is a twentieth of the span, so short and long arcs alike get about 20 chords. If fin is
// below inicio the step is negative and one straight chord is drawn.
void CRenderContext::DibujarArco2D(const TPuntoPantalla& centro, float radio, uint32_t color,
                                   float inicio, float fin) {
    DibujarArcoPasos(centro, radio, color, inicio, fin, (fin - inicio) * 0.05f);
}

// The caller sets the state beforehand. AjustarSubpixel receives the caller's own array, so the
// vertices should not be counted on to be unchanged afterwards.
void CRenderContext::DibujarQuad(TVerticePantalla quad[4]) {
    renderDevice->AjustarSubpixel(quad, 4);
    DibujarPrimitiva(Primitive::TriangleStrip, kFormatoPantalla, quad, 4);
}

void CRenderContext::DibujarRectanguloTexturado(const TPuntoPantalla& p1,
                                                const TPuntoPantalla& p2, uint32_t color,
                                                CSuperficie* textura, uint32_t noLeida,
                                                int32_t flags) {
    DibujarRectanguloTexturado(p1.x, p1.y, p2.x, p2.y, color, textura, noLeida, flags);
}

// The unnamed parameter is not read. The texture is stretched whole over the rectangle, and a null
// textura is accepted for plain colour, as DibujarMarcoRelieve does.
void CRenderContext::DibujarRectanguloTexturado(float x1, float y1, float x2, float y2,
                                                uint32_t color, CSuperficie* textura, uint32_t,
                                                int32_t flags) {
    PonerEstado(textura, flags);
    TVerticePantalla quad[4];
    LlenarQuad(quad, x1, y1, x2, y2, color, 0.0f, 0.0f, 1.0f, 1.0f);
    DibujarQuad(quad);
}

bool CRenderContext::RecortarQuad(TVerticePantalla quad[4], const TRectViewport& rect) {
    TVerticePantalla& tr = quad[0];
    TVerticePantalla& br = quad[1];
    TVerticePantalla& tl = quad[2];
    TVerticePantalla& bl = quad[3];
    const float x = static_cast<float>(rect.x);
    const float y = static_cast<float>(rect.y);
    // The first call pairs the left edge with the right one, the second the top with the bottom.
    // The quad is cut in place, and if either axis leaves nothing the result is false with the
    // quad possibly half cut, so its vertices must not be used then.
    return RecortarEjeQuad(tl, bl, tr, br, &TVerticePantalla::x, &TVerticePantalla::u, x,
                           x + static_cast<float>(rect.ancho)) &&
           RecortarEjeQuad(tl, tr, bl, br, &TVerticePantalla::y, &TVerticePantalla::v, y,
                           y + static_cast<float>(rect.alto));
}

void CRenderContext::DibujarQuadTexturado(const TVerticePantalla quad[4], CSuperficie* textura,
                                          uint32_t, int32_t flags) {
    PonerEstado(textura, flags);
    // Clipping writes into the vertices, so it works on a copy and the caller's const quad stays
    // intact. The state has been set by then even if the quad turns out to lie wholly outside the
    // viewport.
    TVerticePantalla recortado[4] = {quad[0], quad[1], quad[2], quad[3]};
    if (!RecortarQuad(recortado, viewport)) {
        return;
    }
    renderDevice->AjustarSubpixel(recortado, 4);
    // Left off on purpose: runs of quads (text, the interface) then switch nothing per quad.
    renderDevice->PonerZBuffer(false);
    // RecortarQuad has already cut the quad to the viewport, so there is nothing left here for the
    // device to clip.
    renderDevice->PonerClipping(false);
    DibujarDesdePool(Primitive::TriangleStrip, kFormatoPantalla, recortado, 4, nullptr, 0);
}

void CRenderContext::DibujarImagen(float x, float y, float ancho, float alto,
                                   CSuperficie* textura, uint32_t color, int32_t flags) {
    PonerEstado(textura, flags);
    TVerticePantalla quad[4];
    LlenarQuad(quad, x, y, x + ancho, y + alto, color, 0.0f, 0.0f, 1.0f, 1.0f);
    // Here the depth test comes back on return, unlike in DibujarQuadTexturado, which leaves it
    // off.
    CSinZBuffer sinZBuffer(renderDevice);
    DibujarQuad(quad);
}

void CRenderContext::DibujarTextura(const TPuntoPantalla& punto, CSuperficie* textura,
                                    uint32_t color, int32_t flags) {
    DibujarTextura(punto.x, punto.y, textura, color, flags);
}

void CRenderContext::DibujarTextura(float x, float y, CSuperficie* textura, uint32_t color,
                                    int32_t flags) {
    // The rectangle takes its size from the texture, so a null one has to be turned away before
    // DarAncho and DarAlto are called.
    if (textura == nullptr) {
        return;
    }
    DibujarRectanguloTexturado(x, y, x + static_cast<float>(textura->DarAncho()),
                               y + static_cast<float>(textura->DarAlto()), color, textura, 0,
                               flags);
}

void CRenderContext::DibujarMallaTexturada2D(uint32_t numIndices, const uint16_t* indices,
                                             uint32_t numVertices, TVerticePantalla* vertices,
                                             CSuperficie* textura, int32_t flags) {
    // The vertices are already in screen coordinates. They are adjusted in the caller's array, not
    // in a copy, so drawing the same array again would adjust it again.
    renderDevice->QuitarMatrizMundo();
    renderDevice->AjustarSubpixel(vertices, static_cast<int32_t>(numVertices));
    PonerEstado(textura, flags);
    CSinZBuffer sinZBuffer(renderDevice);
    DibujarPrimitivaIndexada(Primitive::TriangleList, kFormatoPantalla, vertices, numVertices,
                             indices, numIndices);
}

void CRenderContext::DibujarMallaTexturada3D(uint32_t numIndices, const uint16_t* indices,
                                             uint32_t numVertices,
                                             const TVerticeTextura* vertices,
                                             CSuperficie* textura, int32_t flags) {
    // Removing the matrix makes the vertices count as world coordinates. There is no subpixel
    // adjustment or depth guard here, as both belong to the screen-space drawing.
    renderDevice->QuitarMatrizMundo();
    PonerEstado(textura, flags);
    DibujarPrimitivaIndexada(Primitive::TriangleList, kFormatoXyzColorTex, vertices, numVertices,
                             indices, numIndices);
}

void CRenderContext::DibujarMarcoTexturado(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                           int32_t bx, int32_t by, CSuperficie* textura,
                                           uint32_t relleno) {
    // The corners are truncated to whole pixels before the size is taken, so the frame ends at the
    // truncated p2: from 10.7 to 50.9 it starts at 10 and is 40 wide.
    TRectViewport rect{static_cast<int32_t>(p1.x), static_cast<int32_t>(p1.y), 0, 0};
    rect.ancho = static_cast<int32_t>(p2.x) - rect.x;
    rect.alto = static_cast<int32_t>(p2.y) - rect.y;
    // The part of the frame inside the viewport.
    const int32_t izquierda = std::max(rect.x, viewport.x);
    const int32_t arriba = std::max(rect.y, viewport.y);
    const int32_t derecha = std::min(rect.x + rect.ancho, viewport.x + viewport.ancho);
    const int32_t abajo = std::min(rect.y + rect.alto, viewport.y + viewport.alto);
    // A frame wholly outside the viewport would give a negative size; it becomes zero.
    const int32_t ancho = std::max(0, derecha - izquierda);
    const int32_t alto = std::max(0, abajo - arriba);

    // Gives the four grid positions along one axis: start 100, size 200 and border 16 yield 100,
    // 116, 284 and 300. If the size is under two borders, the inner cuts meet and the centre
    // vanishes: size 30 with border 20 yields 100, 110, 110 and 130.
    auto cortes = [](int32_t inicio, int32_t tam, int32_t borde, float c[4]) {
        int32_t v[4] = {inicio, inicio + borde, inicio + tam - borde, inicio + tam};
        v[2] = std::min(v[2], v[3]);
        v[1] = std::max(v[1], v[0]);
        v[1] = std::min(v[1], v[2]);
        for (int i = 0; i < 4; i++) {
            c[i] = static_cast<float>(v[i]);
        }
    };
    // Texture positions matching the cuts: a border of 16 in a texture of 64 gives 0, 0.25, 0.75
    // and 1, so an unsqueezed corner is drawn at its own size. With no texture the size is 0, and
    // hay avoids the division.
    auto coordenadas = [](int32_t borde, uint32_t tamTextura, float c[4]) {
        const float t = static_cast<float>(tamTextura);
        const bool hay = tamTextura > 0;
        c[0] = 0.0f;
        c[1] = hay ? static_cast<float>(borde) / t : 0.0f;
        c[2] = hay ? (t - static_cast<float>(borde)) / t : 0.0f;
        c[3] = hay ? 1.0f : 0.0f;
    };
    float xs[4], ys[4], us[4], vs[4];
    // The cuts are laid on the visible part, so a frame reaching past the viewport has its border
    // drawn along the viewport's edge.
    cortes(izquierda, ancho, bx, xs);
    cortes(arriba, alto, by, ys);
    coordenadas(bx, textura != nullptr ? textura->DarAncho() : 0, us);
    coordenadas(by, textura != nullptr ? textura->DarAlto() : 0, vs);

    TVerticePantalla vertices[16];
    for (int i = 0; i < 16; i++) {
        // The grid runs row by row, four vertices to a row: vertex 6 is column 2 of row 1. The
        // indices below depend on this numbering.
        vertices[i] = VerticeTextura(xs[i % 4], ys[i / 4], kBlanco, us[i % 4], vs[i / 4]);
    }
    // The eight border cells; the centre is left for the fill.
    static const uint16_t kBordes[48] = {0,  1,  4,  4,  1,  5,  1,  2,  5,  5,  2,  6,
                                         2,  3,  6,  6,  3,  7,  4,  5,  8,  8,  5,  9,
                                         6,  7,  10, 10, 7,  11, 8,  9,  12, 12, 9,  13,
                                         9,  10, 13, 13, 10, 14, 10, 11, 14, 14, 11, 15};
    DibujarMallaTexturada2D(48, kBordes, 16, vertices, textura, kEstadoMarcoTexturado);
    // A fill with zero alpha means no fill. Otherwise it covers the centre cell, 5-6-10-9 in the
    // grid, which the border indices skip.
    if ((relleno >> 24) != 0) {
        DibujarRectangulo(TPuntoPantalla{xs[1], ys[1]}, TPuntoPantalla{xs[2], ys[2]}, relleno,
                          true);
    }
}

void CRenderContext::ImprimirOpcionesRender(int32_t x, int32_t y) {
    static const char* const kModos[] = {"Subpixel DX", "Subpixel OpenGL", "Subpixel FSAA"};
    const int32_t modo = renderDevice->DarModoSubpixel();
    // The range check protects the array access; the names must stay in the order of the mode
    // constants, starting at kSubpixelDX.
    if (modo >= kSubpixelDX && modo <= kSubpixelFSAA) {
        ImprimirTextoDebug(this, x, y, kBlanco, "%s", kModos[modo - kSubpixelDX]);
    }
    const uint32_t calidad = renderDevice->DarFlagsCalidad();
    const struct {
        bool activa;
        const char* texto;
    } opciones[] = {{renderDevice->DarGestionTexturas(), "Texture Manage"},
                    {(calidad & kCalidadTexturasBajas) != 0, "Low quality textures"},
                    {(calidad & kCalidadSinMipmap) != 0, "No filtro trilineal"}};
    // Only active options take a line, so the list has no gaps: with y at 100 and the first and
    // third active, they go at 110 and 120. The row at y stays reserved for the mode even when
    // none is printed.
    int32_t linea = y;
    for (const auto& opcion : opciones) {
        if (opcion.activa) {
            linea += 10;
            ImprimirTextoDebug(this, x, linea, kBlanco, "%s", opcion.texto);
        }
    }
}

// True as soon as one point lies outside, so a shape partly inside also counts. The right and
// bottom limits are exclusive, coordinates are truncated towards zero before the test, and an
// empty list gives false.
bool CRenderContext::PuntosFueraDeRect(int32_t n, const TPuntoPantalla* puntos,
                                       const TRectViewport& rect) {
    for (int32_t i = 0; i < n; i++) {
        const int32_t x = static_cast<int32_t>(puntos[i].x);
        const int32_t y = static_cast<int32_t>(puntos[i].y);
        if (x < rect.x || x >= rect.x + rect.ancho || y < rect.y || y >= rect.y + rect.alto) {
            return true;
        }
    }
    return false;
}

void ImprimirTextoDebug(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                        const char* formato, ...) {
    CTextura* fuente = contexto->DarDisplayDevice()->DarFuenteDebug();
    if (fuente == nullptr || !fuente->Existe()) {
        return;
    }
    // Longer text is cut: the line holds at most kLongTextoDebug - 1 characters.
    char texto[kLongTextoDebug];
    va_list argumentos;
    va_start(argumentos, formato);
    std::vsnprintf(texto, sizeof(texto), formato, argumentos);
    va_end(argumentos);

    CRenderDevice* renderDevice = contexto->DarRenderDevice();
    // One state and one depth guard serve the whole string, which is why the characters go through
    // DibujarQuad, which sets neither.
    contexto->PonerEstado(fuente, kFlagsPorDefecto);
    CSinZBuffer sinZBuffer(renderDevice);
    for (const char* c = texto; *c != '\0'; c++, x += kLadoGlifo) {
        // Taken as signed bytes, as the font's rows start at the space.
        const int32_t glifo = static_cast<int8_t>(*c) - 32;
        // The font is a grid of 16 columns by 8 rows. For 'A', code 65, glifo is 33: column 1, row
        // 2, so u runs from 1/16 to 2/16 and v from 2/8 to 3/8.
        const float columna = static_cast<float>(glifo % 16);
        const float fila = static_cast<float>(glifo / 16);
        TVerticePantalla quad[4];
        LlenarQuad(quad, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(x + kLadoGlifo), static_cast<float>(y + kLadoGlifo), color,
                   columna / 16.0f, fila / 8.0f, (columna + 1.0f) / 16.0f, (fila + 1.0f) / 8.0f);
        contexto->DibujarQuad(quad);
    }
}

void CRenderContext::DibujarQuadTexturado2D(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                            const TRectTextura& coordenadas, uint32_t color,
                                            CSuperficie* textura, int32_t flags) {
    // Top-right, bottom-right, top-left, bottom-left.
    TVerticePantalla quad[4];
    const float xs[4] = {p2.x, p2.x, p1.x, p1.x};
    const float ys[4] = {p1.y, p2.y, p1.y, p2.y};
    const float us[4] = {coordenadas.u1, coordenadas.u1, coordenadas.u0, coordenadas.u0};
    const float vs[4] = {coordenadas.v0, coordenadas.v1, coordenadas.v0, coordenadas.v1};
    for (int i = 0; i < 4; i++) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].color = color;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    // Going through DibujarQuadTexturado clips the quad to the viewport and leaves the depth test
    // off afterwards; the 0 fills its unread parameter.
    DibujarQuadTexturado(quad, textura, 0, flags);
}

void CRenderContext::ImprimirTexto(int32_t x, int32_t y, uint32_t color, const char* texto) {
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    ImprimirTextoDebug(this, x, y, color, "%s", texto);
}

void CRenderContext::PonerEntradaDepuracion(
    const std::array<uint8_t, kNumTeclasDepuracion>& teclas, const TVector2D* punto) {
    // The keys are copied, so the caller's array need not outlive the call. A null punto means
    // there is no cursor and also clears the previous position.
    teclasDepuracion = teclas;
    hayPuntoCursor = punto != nullptr;
    puntoCursor = punto ? *punto : TVector2D{};
}

bool CRenderContext::TeclaPulsada(uint32_t tecla) const {
    // The bound is tested first, so an out-of-range key counts as not pressed instead of reading
    // past the array.
    return tecla < kNumTeclasDepuracion && teclasDepuracion[tecla] != 0;
}

bool CRenderContext::DarPuntoCursor(TVector2D* punto) const {
    // A null punto is allowed, to ask just whether there is a cursor; without one, the caller's
    // point is left untouched.
    if (hayPuntoCursor && punto) {
        *punto = puntoCursor;
    }
    return hayPuntoCursor;
}
