// Ground shadows: blob quads under units and props, and banded outlines round the footprints of
// structures, laid on the ground in the terrain's light.
#include <algorithm>
#include <cmath>

#include "engine3d/models/BloqueoPool.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/scenery/EmpujeCerca.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "platform/GfxTypes.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"

namespace {

// Turns the shadow lists that Recoger filled into blended ground geometry in world coordinates,
// which is why both passes first remove the world matrix. DibujarSombras brackets the passes with
// depth writes off. The blob pass packs many objects into one vertex block, since they share one
// atlas texture. The structure pass instead asks Forma for an outline and draws it strip by strip,
// a shifted penumbra followed by the shadow itself. Both place their points with Colocacion and
// finish through DibujarLista, which unlocks the block before drawing it.
constexpr int32_t kQuadsBlob = 200;
// Ample for the longest strip: a rectangle has 20 points and a ring 26, and each is written twice,
// so at most 52 vertices are used.
constexpr uint32_t kVerticesEstructura = 1600;
constexpr uint32_t kEstadoSombra = 0x10022;
constexpr int32_t kTexturaBlob = 0;
constexpr int32_t kTexturaEstructuras = 6;
// The blob atlas: 4 x 8 cells, each a texel short of its cell.
constexpr int32_t kColumnasAtlas = 4;
constexpr float kAnchoCeldaAtlas = 0.25f;
constexpr float kAltoCeldaAtlas = 0.125f;
// One cell less 1/128 in width and 1/256 in height, so the far edge of a blob stays clear of the
// neighbouring cell.
constexpr float kAnchoUsadoAtlas = 0.2421875f;
constexpr float kAltoUsadoAtlas = 0.12109375f;
// Structure shapes.
constexpr int32_t kSombraRectangulo = 128;
constexpr int32_t kSombraEsquinas = 129;
constexpr int32_t kSombraAnillo = 130;
constexpr float kPi = 3.14159265f;

// Without full rotation just the position goes in, so the blob stays aligned to the world axes
// however the object turns. Callers read the world position back from m[12], m[13] and m[14].
TMatriz4 Colocacion(const CObjetoGrafico& objeto, bool rotacionCompleta) {
    const TTransformacion& t = objeto.DarInstancia().DarTransformacion();
    TMatriz4 m;
    if (rotacionCompleta) {
        m.DesdeTransformacion(t);
    } else {
        m.PonerTraslacion(t.posicion.x, t.posicion.y, t.posicion.z);
    }
    return m;
}

// A shape's vertex in the object's frame with its texture coordinates.
struct TPuntoSombra {
    float x = 0.0f, z = 0.0f, u = 0.0f, v = 0.0f;
};

void DibujarLista(CRenderContext* contexto, plat::Primitive tipo, CBloqueoPool& bloque,
                  uint32_t numVertices, bool indexada) {
    // Unlocking comes before the early return, so a block that ended up with no vertices is still
    // released.
    plat::GfxVertexBuffer* buffer = bloque.Desbloquear();
    plat::GfxDevice* gfx = contexto->DarRenderDevice()->DarDispositivo();
    if (!buffer || !gfx || numVertices == 0) {
        return;
    }
    if (indexada) {
        (void)gfx->DrawIndexedPrimitiveVB(tipo, *buffer, 0, numVertices,
                                          contexto->DarRenderDevice()->DarIndicesQuads(),
                                          numVertices / 4 * 6, 0);
        // Four vertices make a quad of two triangles: 8 vertices give 2 quads, 12 indices and 4
        // polygons.
        SumarPoligonosFrame(numVertices / 2);
    } else {
        (void)gfx->DrawPrimitiveVB(tipo, *buffer, 0, numVertices, 0);
        SumarPoligonosFrame(numVertices - 2);
    }
}

// The outline of a structure shape as strips of points; empty for a kind without one.
std::vector<std::vector<TPuntoSombra>> Forma(int32_t tipo, float hx, float hz) {
    std::vector<std::vector<TPuntoSombra>> tiras;
    if (tipo == kSombraRectangulo) {
        std::vector<TPuntoSombra> tira;
        // Sides go front, right, back, left, and s = 4 repeats the points of s = 0 so that the
        // corner after the fourth side is filled. Inner points (w = 0) stop 0.15 short of the
        // corner and outer ones pass it by 0.05. With hx = 2 and hz = 1 the front runs from
        // (-1.85, 1) and (-2.05, 1.4) to (1.85, 1) and (2.05, 1.4).
        for (int32_t s = 0; s < 5; s++) {
            for (int32_t j = 0; j < 4; j++) {
                const int32_t w = j % 2;
                TPuntoSombra p{0, 0, 0.25f * float(w), float(w)};
                if (s % 2 == 0) {
                    p.x = (w == 0 ? hx - 0.15f : hx + 0.05f) * (j < 2 ? -1.0f : 1.0f);
                    p.z = hz + 0.4f * float(w);
                } else {
                    p.z = (w == 0 ? hz - 0.15f : hz + 0.05f) * (j >= 2 ? -1.0f : 1.0f);
                    p.x = hx + 0.4f * float(w);
                }
                // The back and left sides are the front and right ones turned half a circle, which
                // keeps the strip's winding.
                if (s == 2 || s == 3) {
                    p.x = -p.x;
                    p.z = -p.z;
                }
                tira.push_back(p);
            }
        }
        tiras.push_back(tira);
    } else if (tipo == kSombraEsquinas) {
        // Each arm is 1.5 r long and r stops at 1: half sizes 2 and 1 give r = 0.8 and arms of
        // 1.2, while from 2.5 upwards the arms stay at 1.5.
        const float r = std::min(std::max(hx, hz) * 0.4f, 1.0f);
        const float a[8] = {0, 0.4f, 0, 0.4f, -0.15f, 0.05f, -1.5f * r, -1.5f * r};
        const float b[8] = {-1.5f * r, -1.5f * r, -0.15f, 0.05f, 0, 0.4f, 0, 0.4f};
        const float u[8] = {0, 0.25f, 0, 0.25f, 0, 0.25f, 0, 0.25f};
        const float v[8] = {0, 0, 0.75f, 0.75f, 0.75f, 0.75f, 0, 0};
        const float esquinaX[4] = {hx, -hx, -hx, hx};
        const float esquinaZ[4] = {hz, hz, -hz, -hz};
        // One L-shaped strip per corner: the same eight offsets turned by a quarter circle each
        // time, so that the arms run back along the two sides that meet there and the 0.4 band
        // points outwards.
        for (int32_t q = 0; q < 4; q++) {
            const float c = std::cos(float(q) * kPi / 2), s = std::sin(float(q) * kPi / 2);
            std::vector<TPuntoSombra> tira;
            for (int32_t j = 0; j < 8; j++) {
                tira.push_back({esquinaX[q] + a[j] * c - b[j] * s, esquinaZ[q] + a[j] * s + b[j] * c,
                                u[j], v[j]});
            }
            tiras.push_back(tira);
        }
    } else if (tipo == kSombraAnillo) {
        // A ring takes its radius from hx alone. Thirteen pairs of points 30 degrees apart close
        // it, the last pair falling on the first. The angle runs negative to give the same winding
        // as the rectangle, and v alternates between 0 and 1 so the texture meets itself at each
        // step.
        std::vector<TPuntoSombra> tira;
        const float ub = hx >= 5.0f ? 0.5f : 0.25f;
        for (int32_t g = 0; g <= 12; g++) {
            const float angulo = -float(g) * kPi / 6;
            for (int32_t i = 0; i < 2; i++) {
                const float radio = i == 0 ? hx - 0.3f : hx + 0.35f;
                tira.push_back({radio * std::cos(angulo), radio * std::sin(angulo),
                                0.25f * float(i) + ub, float(g % 2)});
            }
        }
        tiras.push_back(tira);
    }
    return tiras;
}

}  // namespace

uint32_t CEscenarioVisual::DarLuzTerreno(float x, float z) const {
    if (!terreno || terreno->DarColumnas() <= 0 || terreno->DarFilas() <= 0) {
        return 0;
    }
    // NaN fails every comparison: it takes the first sample.
    x = x > 0.0f ? std::min(x, float(terreno->DarColumnas() - 1)) : 0.0f;
    z = z > 0.0f ? std::min(z, float(terreno->DarFilas() - 1)) : 0.0f;
    // Brightness is sampled twice per cell, so x = 3.3 reads column 7. The multiplication copies
    // the byte into red, green and blue: 0x80 becomes 0x808080, with alpha left at 0 for the
    // caller to add.
    const uint8_t luz = terreno->DarBrillo(int32_t(std::lround(2 * x)), int32_t(std::lround(2 * z)));
    return uint32_t(luz) * 0x010101u;
}

void CEscenarioVisual::DibujarSombras(CRenderContext* contexto) {
    if (sombrasBlob.empty() && sombrasEstructuras.empty()) {
        return;
    }
    plat::GfxDevice* gfx = DarRenderDevice()->DarDispositivo();
    // Lives until the function returns, so it spans both shadow passes.
    CEmpujeCerca empuje(contexto, kEmpujeSombras);
    (void)gfx->SetRenderState(plat::rs::ZWriteEnable, 0);
    DibujarSombrasBlob(contexto, sombrasBlob);
    DibujarSombrasEstructuras(contexto, sombrasEstructuras);
    (void)gfx->SetRenderState(plat::rs::ZWriteEnable, 1);
}

void CEscenarioVisual::DibujarSombrasBlob(CRenderContext* contexto,
                                          const std::vector<CObjetoGrafico*>& lista) {
    CRenderDevice* dispositivo = DarRenderDevice();
    dispositivo->QuitarMatrizMundo();
    TEstadoRender estado;
    estado.textura0 = DarTexturaFX(kTexturaBlob);
    estado.flags = kEstadoSombra;
    dispositivo->PonerEstado(estado);
    size_t siguiente = 0;
    while (siguiente < lista.size()) {
        CBloqueoPool bloque(contexto, kFormatoXyzColorTex, 4 * kQuadsBlob);
        // A failed lock gives up the remaining blobs for this frame.
        if (!bloque.Bloqueado()) {
            return;
        }
        auto* v = bloque.Vertices<TVerticeTextura>();
        uint32_t n = 0;
        // The index carries on from block to block, and n grows by four at a time, so it stops
        // exactly at the block's end. A list of 450 visible blobs goes out as 200, 200 and 50.
        for (; siguiente < lista.size() && n < 4 * kQuadsBlob; siguiente++) {
            const CObjetoGrafico& o = *lista[siguiente];
            const uint32_t alfa = uint32_t(o.DarIntensidadSombra() * 255.0f);
            if (alfa == 0) {
                continue;
            }
            const uint32_t color = alfa << 24 | 0xFFFFFFu;
            const int32_t celda = o.DarTipoSombra();
            // The shadow kind is the cell number, counted along the rows: kind 6 is column 2 of
            // row 1, so its corner is at (0.5, 0.125).
            const float cu = float(celda % kColumnasAtlas) * kAnchoCeldaAtlas;
            const float cv = float(celda / kColumnasAtlas) * kAltoCeldaAtlas;
            const float hx = o.DarMitadAnchoSombra(), hz = o.DarMitadFondoSombra();
            const TPuntoSombra esquinas[4] = {
                {-hx, hz, cu, cv},
                {hx, hz, cu + kAnchoUsadoAtlas, cv},
                {hx, -hz, cu + kAnchoUsadoAtlas, cv + kAltoUsadoAtlas},
                {-hx, -hz, cu, cv + kAltoUsadoAtlas}};
            const TMatriz4 m = Colocacion(o, o.DarSombraRotable());
            // One height, taken at the object's position, serves all four corners, so the blob
            // stays flat even on a slope.
            const float y = o.DarSombraSigueTerreno() && terreno
                                ? terreno->DarAltura(m.m[12], m.m[14])
                                : m.m[13];
            for (const TPuntoSombra& e : esquinas) {
                TVector3 p;
                CrearVector3(e.x, 0.0f, e.z).TransformarPunto(m, &p);
                v[n++] = TVerticeTextura{p.x, y, p.z, color, e.u, e.v};
            }
        }
        DibujarLista(contexto, plat::Primitive::TriangleList, bloque, n, true);
    }
}

void CEscenarioVisual::DibujarSombrasEstructuras(CRenderContext* contexto,
                                                 const std::vector<CObjetoGrafico*>& lista) {
    CRenderDevice* dispositivo = DarRenderDevice();
    dispositivo->QuitarMatrizMundo();
    TEstadoRender estado;
    estado.textura0 = DarTexturaFX(kTexturaEstructuras);
    estado.flags = kEstadoSombra;
    for (const CObjetoGrafico* o : lista) {
        const std::vector<std::vector<TPuntoSombra>> tiras =
            Forma(o->DarTipoSombra(), o->DarMitadAnchoSombra(), o->DarMitadFondoSombra());
        if (tiras.empty()) {
            continue;
        }
        const TVector3& d = o->DarDesplazamientoSombra();
        TMatriz4 desplazamiento, principal, penumbra, mover;
        desplazamiento.PonerTraslacion(d.x, 0.0f, d.z);
        // The object's own offset and the penumbra's fixed shift are multiplied on opposite sides
        // of the placement. Swapping an order changes whether that shift turns with the object.
        desplazamiento.Multiplicar(Colocacion(*o, true), &principal);
        mover.PonerTraslacion(0.1f, 0.0f, -0.03f);
        principal.Multiplicar(mover, &penumbra);
        const float base = (o->DarSombraSigueTerreno() && terreno
                                ? terreno->DarAltura(principal.m[12], principal.m[14])
                                : principal.m[13]) +
                           d.y;
        const float intensidad = o->DarIntensidadSombra();
        const bool esquinas = o->DarTipoSombra() == kSombraEsquinas;
        if (esquinas) {
            // Corner strips wind the opposite way to the rectangle and the ring, so culling has to
            // be off for them.
            dispositivo->PonerModoCull(kCullNinguno);
        }
        for (const std::vector<TPuntoSombra>& tira : tiras) {
            dispositivo->PonerEstado(estado);
            CBloqueoPool bloque(contexto, kFormatoXyzColorTex, kVerticesEstructura);
            if (!bloque.Bloqueado()) {
                // Leaves the strip loop rather than the method, so that culling is still restored
                // below.
                break;
            }
            auto* v = bloque.Vertices<TVerticeTextura>();
            uint32_t n = 0;
            for (int copia = 0; copia < 2; copia++) {
                const TMatriz4& m = copia == 0 ? penumbra : principal;
                // The penumbra has about a quarter of the shadow's strength: intensity 0.5 gives
                // alpha 31 against 127. It is written first so the shadow blends over it.
                const uint32_t alfa = uint32_t(intensidad * (copia == 0 ? 63.0f : 255.0f));
                for (const TPuntoSombra& s : tira) {
                    TVector3 p;
                    CrearVector3(s.x, 0.0f, s.z).TransformarPunto(m, &p);
                    // The penumbra is black, while the shadow takes the terrain's brightness at
                    // each point and so varies along the outline.
                    const uint32_t luz = copia == 0 ? 0 : DarLuzTerreno(p.x, p.z);
                    v[n++] = TVerticeTextura{p.x, base, p.z, luz | alfa << 24, s.u, s.v};
                }
            }
            DibujarLista(contexto, plat::Primitive::TriangleStrip, bloque, n, false);
        }
        if (esquinas) {
            dispositivo->PonerModoCull(kCullAntihorario);
        }
    }
}
