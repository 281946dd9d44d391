// The weather's drawing: the veil and lightning over the screen, rain streaks, snowflakes and
// sand grains in the box, splashes on the ground and the blowing layers of snow and sand.
#include <algorithm>
#include <cmath>

#include "base/Matriz4.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

namespace {

constexpr uint32_t kEstadoClima = 0x10002;
// An eighth of a turn, in radians (45 degrees). PonerMatrizCaja turns the box by minus this angle
// about the vertical axis and DibujarCopos uses plus this angle for its billboard axes, so the two
// must change together.
constexpr float kGiroCajaDibujo = 0.785398f;
constexpr int32_t kCeldaSalpicaduraSuelo = 21;
constexpr int32_t kCeldaSalpicaduraAgua = 22;
constexpr int32_t kCeldaVentisca = 23;
constexpr int32_t kCeldaTormentaArena = 24;
// Room for all the layers in one lock: 6 layers of at most 8 corners need 48 vertices, so 120
// leaves slack. Raising kNumCapasClima or kMaxEsquinas must keep their product within this.
constexpr uint32_t kVerticesCapas = 120;
// A clipped quad has at most 8 corners.
constexpr int32_t kMaxEsquinas = 8;

// A screen corner with its texture coordinates; clipping interpolates all four values together, so
// the picture doesn't shift when a layer is cut.
struct TPunto2 {
    float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f;
};

// One Sutherland-Hodgman pass: keeps the part of the polygon where dentro() holds.
template <typename FDentro, typename FCorte>
int32_t RecortarBorde(const TPunto2* entrada, int32_t n, TPunto2* salida, FDentro dentro,
                      FCorte corte) {
    // Each corner inside is copied, and each edge that crosses the border adds the crossing point.
    // A convex polygon gains at most one corner per pass, so a quad cut by four borders ends with
    // at most 8. The output must be a different array from the input, which is still being read.
    // An empty polygon stays empty.
    int32_t m = 0;
    for (int32_t i = 0; i < n; i++) {
        const TPunto2& a = entrada[i];
        // The modulo closes the polygon: the last corner's edge runs back to the first.
        const TPunto2& b = entrada[(i + 1) % n];
        const bool da = dentro(a);
        const bool db = dentro(b);
        if (da) {
            salida[m++] = a;
        }
        if (da != db && m < kMaxEsquinas) {
            // The cut is computed only when the two ends lie on different sides of the border, so
            // their coordinates differ and the division in corte can't be by zero. From x = -10 to
            // x = 30 with the border at 0, t is 10 / 40 = 0.25, and u running from 0 to 1 becomes
            // 0.25 there.
            const float t = corte(a, b);
            salida[m++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                           a.v + (b.v - a.v) * t};
        }
    }
    return m;
}

// The quad clipped to the rectangle; corners within 0.001 of the top or left edge are snapped
// onto it.
int32_t RecortarPoligono(TPunto2 (&p)[kMaxEsquinas], int32_t n, float x0, float y0, float x1,
                         float y1) {
    TPunto2 tmp[kMaxEsquinas];
    const auto cx = [](float borde) {
        return [borde](const TPunto2& a, const TPunto2& b) { return (borde - a.x) / (b.x - a.x); };
    };
    const auto cy = [](float borde) {
        return [borde](const TPunto2& a, const TPunto2& b) { return (borde - a.y) / (b.y - a.y); };
    };
    // The four passes bounce between p and tmp. Their even number is what leaves the result in p,
    // so a pass added or removed must keep that.
    n = RecortarBorde(p, n, tmp, [x0](const TPunto2& a) { return a.x >= x0; }, cx(x0));
    n = RecortarBorde(tmp, n, p, [x1](const TPunto2& a) { return a.x <= x1; }, cx(x1));
    n = RecortarBorde(p, n, tmp, [y0](const TPunto2& a) { return a.y >= y0; }, cy(y0));
    n = RecortarBorde(tmp, n, p, [y1](const TPunto2& a) { return a.y <= y1; }, cy(y1));
    for (int32_t i = 0; i < n; i++) {
        if (std::fabs(p[i].x - x0) < 0.001f) {
            p[i].x = x0;
        }
        if (std::fabs(p[i].y - y0) < 0.001f) {
            p[i].y = y0;
        }
    }
    return n;
}

// Depth test off for the weather's draws, back as it was when it goes.
class CSinProfundidad {
public:
    // The current depth bit is read in the initialiser list, before the body turns the test off;
    // reading it later would always restore "off". As a local object it also restores the state on
    // a draw method's early returns.
    explicit CSinProfundidad(CRenderDevice* d)
        : dispositivo(d), conZ((d->DarBitsEstado() & kBitZBuffer) != 0) {
        (void)dispositivo->PonerZBuffer(false);
    }
    ~CSinProfundidad() { (void)dispositivo->PonerZBuffer(conZ); }
    CSinProfundidad(const CSinProfundidad&) = delete;
    // A copy would restore the depth state a second time, at the end of its own life.
    CSinProfundidad& operator=(const CSinProfundidad&) = delete;

private:
    CRenderDevice* dispositivo;
    bool conZ;
};

// Null when the context, its render device or the platform device behind it is absent. Dibujar and
// DibujarSuelo check this once, which is why the private draw methods use the device without
// testing it.
CRenderDevice* DispositivoDe(CRenderContext* contexto) {
    CRenderDevice* d = contexto ? contexto->DarRenderDevice() : nullptr;
    return d && d->DarDispositivo() ? d : nullptr;
}

}  // namespace

void CClima::PonerMatrizCaja(CRenderDevice* d) const {
    TMatriz4 giro;
    giro.PonerRotacionY(-kGiroCajaDibujo);
    TMatriz4 traslacion;
    // Only x and z follow the centre. The height is left at 0, so the y of drops, flakes and
    // splashes is already a world height.
    traslacion.PonerTraslacion(centro.x, 0.0f, centro.z);
    TMatriz4 mundo;
    giro.Multiplicar(traslacion, &mundo);
    d->PonerMatrizMundo(mundo);
}

void CClima::PonerEstadoTextura(CRenderDevice* d) const {
    TEstadoRender estadoRender;
    estadoRender.textura0 = textura.get();
    estadoRender.flags = kEstadoClima;
    d->PonerEstado(estadoRender);
}

// Expects four consecutive vertices per quad from the start of the lock, matching the device's
// shared quad indices: 10 quads use 40 vertices and 60 indices.
void CClima::DibujarQuads(CRenderDevice* d, CBufferVertices* bloqueado, int32_t quads) const {
    plat::GfxVertexBuffer* buffer = nullptr;
    // The unlock stands first in the condition so that it runs even with zero quads; testing the
    // count first would leave the buffer locked.
    if (d->DesbloquearVertices(bloqueado, &buffer) != 0 || quads == 0) {
        return;
    }
    PonerMatrizCaja(d);
    (void)d->DarDispositivo()->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0,
                                                      uint32_t(4 * quads), d->DarIndicesQuads(),
                                                      uint32_t(6 * quads), 0);
}

// With the depth test off, the order of the calls decides what covers what: veil first, then drops
// or grains, then the blowing layers. Culling is off meanwhile and is left counter-clockwise
// afterwards, whatever mode was set before.
void CClima::Dibujar(CRenderContext* contexto) {
    CRenderDevice* d = DispositivoDe(contexto);
    if (!iniciado || !d || Apagado()) {
        return;
    }
    d->PonerModoCull(kCullNinguno);
    if (tipo == kClimaNieve) {
        DibujarCopos(contexto, false);
        // Must follow DibujarCopos, which counts the flakes it wrote in dibujados. 750 flakes
        // drawn with a gust strength of 1 give a level of 0.5; without a gust the level is 0 and
        // the layers are skipped.
        DibujarCapas(contexto, std::min(float(dibujados) * DarFuerzaRafaga() / 1500.0f, 1.0f),
                     kCeldaVentisca);
    } else if (tipo == kClimaArena) {
        DibujarVelo(contexto, DarNivelVelo());
        DibujarCopos(contexto, true);
        DibujarCapas(contexto, std::min(DarFuerzaRafaga(), 1.0f), kCeldaTormentaArena);
    } else {
        DibujarVelo(contexto, DarNivelVelo());
        DibujarLluvia(contexto);
    }
    d->PonerModoCull(kCullAntihorario);
}

void CClima::DibujarSuelo(CRenderContext* contexto) {
    CRenderDevice* d = DispositivoDe(contexto);
    if (!iniciado || !d || Apagado() || tipo != kClimaLluvia) {
        return;
    }
    d->PonerModoCull(kCullNinguno);
    DibujarSalpicaduras(contexto);
    d->PonerModoCull(kCullAntihorario);
}

// Fills the viewport with one coloured quad given directly in screen coordinates. A failed lock or
// unlock only skips the draw, and control still reaches the line that turns clipping back on.
void CClima::DibujarVelo(CRenderContext* contexto, float nivel) {
    const uint32_t color = DarColorVelo(nivel);
    if (color == 0) {
        return;
    }
    CRenderDevice* d = contexto->DarRenderDevice();
    CSinProfundidad sinZ(d);
    TEstadoRender estadoRender;
    estadoRender.flags = kEstadoClima;
    d->PonerEstado(estadoRender);
    if (relampago != 0 && tiempoFrame <= 300) {
        d->PedirEspera();
    }
    (void)d->PonerClipping(false);
    TRectViewport vista;
    contexto->DarViewport(&vista);
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    plat::GfxVertexBuffer* buffer = nullptr;
    if (d->BloquearVertices(kFormatoPantalla, 4, &datos, &bloqueado) == 0) {
        const auto x0 = float(vista.x), y0 = float(vista.y);
        const auto x1 = float(vista.x + vista.ancho), y1 = float(vista.y + vista.alto);
        auto* v = static_cast<TVerticePantalla*>(datos);
        // Corners go top left, top right, bottom left, bottom right, the zigzag a triangle strip
        // needs to cover the rectangle with two triangles.
        v[0] = {x0, y0, 0.0f, 1.0f, color, 0.0f, 0.0f};
        v[1] = {x1, y0, 0.0f, 1.0f, color, 1.0f, 0.0f};
        v[2] = {x0, y1, 0.0f, 1.0f, color, 0.0f, 1.0f};
        v[3] = {x1, y1, 0.0f, 1.0f, color, 1.0f, 1.0f};
        if (d->DesbloquearVertices(bloqueado, &buffer) == 0) {
            (void)d->DarDispositivo()->DrawPrimitiveVB(plat::Primitive::TriangleStrip, *buffer, 0,
                                                       4, 0);
        }
    }
    (void)d->PonerClipping(true);
}

void CClima::DibujarLluvia(CRenderContext* contexto) {
    CRenderDevice* d = contexto->DarRenderDevice();
    CSinProfundidad sinZ(d);
    PonerEstadoTextura(d);
    // The amount of rain is itself the number of streaks drawn, held to the drops that exist. The
    // test for n < 1 comes before the lock, so an empty buffer is never requested.
    const int32_t n = std::min(cantidad, int32_t(gotas.size()));
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (n < 1 || d->BloquearVertices(kFormatoXyzColorTex, uint32_t(3 * n), &datos, &bloqueado) != 0) {
        return;
    }
    auto* v = static_cast<TVerticeTextura*>(datos);
    for (int32_t i = 0; i < n; i++, v += 3) {
        const TGotaLluvia& g = gotas[size_t(i)];
        // A streak is one thin triangle: the tip at the drop and a base 0.048 wide, 0.24 lower,
        // shifted sideways by inclinacion. With a lean of 0.1 the base corners lie at x + 0.124
        // and x + 0.076.
        v[0] = {g.x, g.y, g.z - 0.01f, 0xFFFFFFFFu, 0.5f, 0.0f};
        v[1] = {g.x + inclinacion + 0.024f, g.y - 0.24f, g.z, 0xFFFFFFFFu, 0.0f, 1.0f};
        v[2] = {g.x + inclinacion - 0.024f, g.y - 0.24f, g.z, 0xFFFFFFFFu, 1.0f, 1.0f};
    }
    plat::GfxVertexBuffer* buffer = nullptr;
    if (d->DesbloquearVertices(bloqueado, &buffer) != 0) {
        return;
    }
    PonerMatrizCaja(d);
    (void)d->DarDispositivo()->DrawPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0,
                                               uint32_t(3 * n), 0);
}

// Shared by snow and dust. Snow draws the flakes whose state is in use or fading out; dust ignores
// the state and takes a number of grains that grows with the gust.
void CClima::DibujarCopos(CRenderContext* contexto, bool polvo) {
    CRenderDevice* d = contexto->DarRenderDevice();
    CSinProfundidad sinZ(d);
    PonerEstadoTextura(d);
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    // The turn table is tested before locking, so returning here leaves no buffer locked. The lock
    // covers every flake because the number to be drawn is known only after the loop.
    if (tablaGiros.empty() ||
        d->BloquearVertices(kFormatoXyzColorTex, 4 * kNumCoposClima, &datos, &bloqueado) != 0) {
        return;
    }
    // The billboard's axes in box coordinates.
    TMatriz4 giro;
    giro.PonerRotacionY(kGiroCajaDibujo);
    TMatriz4 ejes;
    const CVista* vista = contexto->DarVista();
    giro.Multiplicar(vista ? vista->DarVistaInversa() : TMatriz4{}, &ejes);
    const TVector3 a = CrearVector3(ejes.m[0], ejes.m[1], ejes.m[2]);
    const TVector3 b = CrearVector3(ejes.m[4], ejes.m[5], ejes.m[6]);
    static constexpr float kU0[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    static constexpr float kV0[4] = {0.0f, 0.0f, 0.5f, 0.5f};
    const float rafaga = DarFuerzaRafaga();
    // A gust of 0.5 gives 750 grains. The loop's second limit keeps a strength above 1 within the
    // locked vertices and off the extra last entry of copos.
    const int32_t n = polvo ? int32_t(rafaga * 1500.0f) : kNumCoposClima;
    dibujados = 0;
    auto* v = static_cast<TVerticeTextura*>(datos);
    for (int32_t i = 0; i < n && i < kNumCoposClima; i++) {
        const TCopo& c = copos[size_t(i)];
        if (!polvo && c.estado != kCopoEnUso && c.estado != kCopoApagandose) {
            // Skipping does not advance v, so the written quads stay contiguous, as DibujarQuads
            // needs.
            continue;
        }
        // Snow fades in over the two units next to the box's edge at z = -10: at z = -9 the factor
        // is 0.5, and from -8 on it is 1. Dust takes the gust's strength instead.
        const float fade = polvo ? rafaga : (c.z <= -8.0f ? (c.z + 10.0f) * 0.5f : 1.0f);
        float alfa = fade * 255.0f;
        if (c.fase > 0.8f) {
            // The opacity ramps over the first and last fifth of the phase, 1275 being 255 / 0.2.
            // With fade at 1, a phase of 0.9 or 0.1 gives an alpha of 127, and the ramps meet the
            // full 255 at 0.8 and 0.2.
            alfa = (0.19999999f - (c.fase - 0.8f)) * fade * 1275.0001f;
        } else if (c.fase < 0.19999999f) {
            alfa = c.fase * fade * 1275.0001f;
        }
        // A flake beyond z = -10 has a negative fade; without the clamp to 0 its alpha would wrap
        // to a large value when shifted.
        const uint32_t color = uint32_t(std::max(int32_t(alfa), 0)) << 24 | 0xFFFFFFu;
        // Turns the angle in radians into one of the 256 rows of tablaGiros; the mask wraps angles
        // beyond a full turn and negative ones. 3.141592 gives 127, whose corners are entries 508
        // to 511.
        const int32_t fila = int32_t(c.derivaX * 255.0f / 6.283184f) & 255;
        // The texture is used as a 2 x 2 grid of pictures. Choosing by the flake's index rather
        // than by draw order lets a flake keep its picture when others are skipped: flake 6 takes
        // the one at (0, 0.5).
        const float u0 = kU0[i % 4], v0 = kV0[i % 4];
        const float uv[4][2] = {{u0, v0}, {u0 + 0.5f, v0}, {u0 + 0.5f, v0 + 0.5f}, {u0, v0 + 0.5f}};
        for (int32_t j = 0; j < 4; j++) {
            const float s = tablaGiros[size_t(4 * fila + j)][0] * 0.045f;
            const float t = tablaGiros[size_t(4 * fila + j)][1] * 0.045f;
            // Combines the turned corner with the two axes. With perpendicular axes of unit
            // length, the quad is a square of side 0.09 centred on the flake.
            v[j] = {c.x + (s - t) * a.x + (s + t) * b.x, c.y + (s - t) * a.y + (s + t) * b.y,
                    c.z + (s - t) * a.z + (s + t) * b.z, color, uv[j][0], uv[j][1]};
        }
        v += 4;
        dibujados++;
    }
    DibujarQuads(d, bloqueado, dibujados);
}

// Leaves the depth test as it finds it, unlike the other draws. Both kinds of splash go out in one
// draw call, each quad taking the texture coordinates of its own cell.
void CClima::DibujarSalpicaduras(CRenderContext* contexto) {
    CRenderDevice* d = contexto->DarRenderDevice();
    TRegistroDibujo celdas[2];
    // Slot 0 is water and slot 1 is ground, the same numbering as TSalpicadura::variante, which
    // picks the slot below.
    celdas[0].celda = kCeldaSalpicaduraAgua;
    celdas[1].celda = kCeldaSalpicaduraSuelo;
    for (TRegistroDibujo& r : celdas) {
        r.estado.flags = kEstadoClima;
        if (lista) {
            lista->DarTexturas().AplicarCelda(d, &r);
        } else {
            CTexturasEfectos::CalcularCoordenadas(&r);
            d->PonerEstado(r.estado);
        }
    }
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (numSalpicaduras < 1 || d->BloquearVertices(kFormatoXyzColorTex,
                                                   uint32_t(4 * numSalpicaduras), &datos,
                                                   &bloqueado) != 0) {
        return;
    }
    auto* v = static_cast<TVerticeTextura*>(datos);
    int32_t n = 0;
    // numSalpicaduras must not exceed the size of salpicaduras, as the index is not checked here.
    for (int32_t i = 0; i < numSalpicaduras; i++) {
        const TSalpicadura& s = salpicaduras[size_t(i)];
        if (!s.visible) {
            continue;
        }
        // As the phase falls from 1 to 0 the splash spreads from a half-width of 0.08 to 0.18 and
        // fades out; at 0.5 it is 0.13 with an alpha of 127.
        const float o = (1.0f - s.fase) * 0.1f + 0.08f;
        const uint32_t color = uint32_t(std::max(int32_t(s.fase * 255.0f), 0)) << 24 | 0xFFFFFFu;
        const TRegistroDibujo& r = celdas[s.variante == 0 ? 0 : 1];
        v[0] = {s.x - o, s.y, s.z - o, color, r.u[0], r.v[0]};
        v[1] = {s.x + o, s.y, s.z - o, color, r.u[1], r.v[1]};
        v[2] = {s.x + o, s.y, s.z + o, color, r.u[2], r.v[2]};
        v[3] = {s.x - o, s.y, s.z + o, color, r.u[3], r.v[3]};
        v += 4;
        n++;
    }
    DibujarQuads(d, bloqueado, n);
}

// Draws the layers as one indexed triangle list, cutting each to the viewport itself, which is why
// the device's clipping is off meanwhile. Callers cap nivel at 1.
void CClima::DibujarCapas(CRenderContext* contexto, float nivel, int32_t celda) {
    if (nivel <= 0.0f) {
        return;
    }
    CRenderDevice* d = contexto->DarRenderDevice();
    CSinProfundidad sinZ(d);
    (void)d->PonerClipping(false);
    TRegistroDibujo registro;
    registro.celda = celda;
    registro.estado.flags = kEstadoClima;
    if (lista) {
        lista->DarTexturas().AplicarCelda(d, &registro);
    } else {
        d->PonerEstado(registro.estado);
    }
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (d->BloquearVertices(kFormatoPantalla, kVerticesCapas, &datos, &bloqueado) != 0) {
        (void)d->PonerClipping(true);
        return;
    }
    TRectViewport vista;
    contexto->DarViewport(&vista);
    float w = float(vista.ancho), h = float(vista.alto);
    // Even at full level a layer has an alpha of only 50 out of 255, so the scene shows through;
    // 0.5 gives 25.
    const uint32_t color = uint32_t(50.0f * nivel) << 24 | 0xFFFFFFu;
    auto* v = static_cast<TVerticePantalla*>(datos);
    // A clipped polygon of n corners makes n - 2 triangles, so the worst case is 6 layers x 6
    // triangles x 3 = 108 indices.
    uint16_t indices[kNumCapasClima * (kMaxEsquinas - 2) * 3];
    int32_t numVertices = 0, numIndices = 0;
    static constexpr float kUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const TCapaClima& capa : capas) {
        const float cx = float(vista.ancho) * capa.x;
        const float cy = float(vista.alto) * capa.y;
        // w and h carry over from one layer to the next, so the scales multiply: two layers of
        // scale 0.5 are sized by 0.5 and then 0.25 of the viewport. The order of capas therefore
        // matters.
        w *= capa.escala;
        h *= capa.escala;
        TPunto2 p[kMaxEsquinas];
        for (int32_t j = 0; j < 4; j++) {
            const float phi = capa.angulo + float(j) * 1.570796f;
            // The corners are a quarter turn apart. At angle 0 they lie w to either side and h
            // above and below the centre, so w and h are half sizes. The turn is applied before
            // the stretch by w and h.
            p[j] = {cx + (std::cos(phi) - std::sin(phi)) * w,
                    cy + (std::sin(phi) + std::cos(phi)) * h, kUV[j][0], kUV[j][1]};
        }
        const int32_t n = RecortarPoligono(p, 4, float(vista.x), float(vista.y),
                                           float(vista.x + vista.ancho),
                                           float(vista.y + vista.alto));
        // A fan around the polygon's first corner: 5 corners give (0,1,2), (0,2,3) and (0,3,4). It
        // must run before the vertex loop, while numVertices is still this layer's first vertex. A
        // layer wholly outside the viewport has n = 0 and adds nothing.
        for (int32_t k = 1; k + 1 < n; k++) {
            indices[numIndices++] = uint16_t(numVertices);
            indices[numIndices++] = uint16_t(numVertices + k);
            indices[numIndices++] = uint16_t(numVertices + k + 1);
        }
        for (int32_t k = 0; k < n; k++) {
            v[numVertices++] = {p[k].x, p[k].y, 0.0f, 1.0f, color, p[k].u, p[k].v};
        }
    }
    plat::GfxVertexBuffer* buffer = nullptr;
    // The unlock is evaluated first, so the buffer is released even when every layer was clipped
    // away.
    if (d->DesbloquearVertices(bloqueado, &buffer) == 0 && numIndices > 0) {
        (void)d->DarDispositivo()->DrawIndexedPrimitiveVB(
            plat::Primitive::TriangleList, *buffer, 0, uint32_t(numVertices), indices,
            uint32_t(numIndices), 0);
    }
    (void)d->PonerClipping(true);
}
