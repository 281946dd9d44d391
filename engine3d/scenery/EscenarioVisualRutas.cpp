// Flat graphics the scenery lays on the ground for the rest of the game: route lines (a troop's
// path, a line to its target) and the interface's markers. Both are textured, blended quads at
// the points' own heights, each first drawn as a dark copy shifted aside as its drop shadow, and
// both pulse with the scenery's update counter, so they stand still while the game is paused.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine3d/scenery/EscenarioVisual.h"
#include "render/device/BufferVertices.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"

namespace {

// Linear filtering, blended by source alpha.
constexpr uint32_t kEstadoSuelo = 0x10002;
// The engine flag that draws routes and markers over everything.
constexpr uint32_t kMotorSueloSinProfundidad = 0x1;
constexpr uint32_t kColorRutaTipo2 = 0x8050FFFF;
constexpr uint32_t kColorRutaTipo3 = 0x80FFFF00;
constexpr uint32_t kColorRuta = 0x80FFFFFF;
constexpr uint32_t kSombraRuta = 0x30000000;
constexpr uint32_t kSombraRutaDelgada = 0x18000000;
constexpr uint32_t kSombraMarca = 0x7F000000;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr float kMitadAnchoRuta = 0.08f;
constexpr float kMitadAnchoDelgada = 0.05f;
constexpr float kDesplazamientoSombra[3] = {0.1f, 0.0f, -0.03f};
constexpr float kRitmoPulso = 0.15f;
constexpr float kPulsoPunto = 0.05f;
constexpr float kMitadPunto = 0.25f;
constexpr float kPulsoMarca = 0.05f;
constexpr float kDesplazamientoTextura = 0.066f;
constexpr float kCincoCuartosPi = 3.926991f;
constexpr float kMedioPi = 1.570796f;
constexpr float kRaiz2 = 1.414214f;
// Two quads (shadow and colour) for the line of a segment and two for its end's point.
constexpr int32_t kVerticesSegmento = 16;
constexpr int32_t kVerticesQuad = 4;
constexpr uint32_t kIndicesQuad = 6;
// Segments drawn at once: the render device's quad indices cover them.
constexpr int32_t kSegmentosLote = kNumQuadsIndices / 4;

// Four corners with their texture coordinates, drawn first as the shadow, then in the colour.
struct TQuadSuelo {
    TVector3 p[4];
    float u[4];
    float v[4];
};

TVerticeTextura* EscribirQuad(const TQuadSuelo& q, uint32_t color, bool sombra,
                              TVerticeTextura* v) {
    for (int k = 0; k < 4; k++) {
        const float dx = sombra ? kDesplazamientoSombra[0] : 0.0f;
        const float dy = sombra ? kDesplazamientoSombra[1] : 0.0f;
        const float dz = sombra ? kDesplazamientoSombra[2] : 0.0f;
        *v++ = TVerticeTextura{q.p[k].x + dx, q.p[k].y + dy, q.p[k].z + dz, color, q.u[k], q.v[k]};
    }
    return v;
}

TVerticeTextura* EscribirConSombra(const TQuadSuelo& q, uint32_t color, uint32_t sombra,
                                   TVerticeTextura* v) {
    return EscribirQuad(q, color, false, EscribirQuad(q, sombra, true, v));
}

uint32_t ColorRuta(int32_t tipo, bool delgada) {
    const uint32_t color = tipo == 2 ? kColorRutaTipo2 : tipo == 3 ? kColorRutaTipo3 : kColorRuta;
    if (!delgada) {
        return color;
    }
    const uint32_t alfa = (color >> 24) / 2;
    return alfa << 24 | (color & 0xFFFFFF);
}

// The band from p to q: nothing for two equal points, which give it no direction.
bool QuadSegmento(const TVector3& p, const TVector3& q, float mitad, float desplazamiento,
                  TQuadSuelo* quad) {
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float longitud = std::sqrt(dx * dx + dz * dz);
    if (!(longitud > 0.0f)) {
        return false;
    }
    const TVector3 lado = CrearVector3(-dz / longitud * mitad, 0.0f, dx / longitud * mitad);
    *quad = TQuadSuelo{{p.Sumar(lado), p.Restar(lado), q.Restar(lado), q.Sumar(lado)},
                       {0.5f, 1.0f, 1.0f, 0.5f},
                       {2.0f * longitud + desplazamiento, 2.0f * longitud + desplazamiento,
                        desplazamiento, desplazamiento}};
    return true;
}

TQuadSuelo QuadPunto(const TVector3& p, float h, int32_t tipo) {
    const float v0 = tipo == 1 ? 0.5f : 0.0f;
    return TQuadSuelo{{CrearVector3(p.x - h, p.y, p.z - h), CrearVector3(p.x + h, p.y, p.z - h),
                       CrearVector3(p.x + h, p.y, p.z + h), CrearVector3(p.x - h, p.y, p.z + h)},
                      {0.0f, 0.5f, 0.5f, 0.0f},
                      {v0, v0, v0 + 0.5f, v0 + 0.5f}};
}

// Sets the identity world, the culling and, when the engine asks for it, no depth test; the
// destructor puts culling back to counter-clockwise and the depth test on.
class CModoSuelo {
public:
    CModoSuelo(CRenderDevice* nuevo, int32_t cull, bool sinProfundidad)
        : dispositivo(nuevo), sinZ(sinProfundidad) {
        dispositivo->QuitarMatrizMundo();
        dispositivo->PonerModoCull(cull);
        if (sinZ) {
            (void)dispositivo->PonerZBuffer(false);
        }
    }
    ~CModoSuelo() {
        if (sinZ) {
            (void)dispositivo->PonerZBuffer(true);
        }
        dispositivo->PonerModoCull(kCullAntihorario);
    }
    CModoSuelo(const CModoSuelo&) = delete;
    CModoSuelo& operator=(const CModoSuelo&) = delete;

private:
    CRenderDevice* dispositivo;
    bool sinZ;
};

// Unlocks what was written and draws it as quads.
void DibujarEscritos(CRenderDevice* dispositivo, CBufferVertices* bloqueado, uint32_t vertices) {
    plat::GfxVertexBuffer* buffer = nullptr;
    if (dispositivo->DesbloquearVertices(bloqueado, &buffer) != 0 || vertices == 0) {
        return;
    }
    const uint32_t quads = vertices / kVerticesQuad;
    (void)dispositivo->DarDispositivo()->DrawIndexedPrimitiveVB(
        plat::Primitive::TriangleList, *buffer, 0, vertices, dispositivo->DarIndicesQuads(),
        quads * kIndicesQuad, 0);
}

}  // namespace

void CEscenarioVisual::DibujarRuta(CRenderContext* contexto, const TVector3* puntos,
                                   int32_t numPuntos, int32_t tipo, bool delgada) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    if (!dispositivo || !puntos || numPuntos < 2) {
        return;
    }
    const TParametrosMotor* parametros = display->DarParametrosMotor();
    const bool sinZ = parametros && (parametros->flagsMotor & kMotorSueloSinProfundidad) != 0;
    const float pasos = parametros && parametros->pasosPorSegundo > 0
                            ? float(parametros->pasosPorSegundo)
                            : 15.0f;
    const float f = interpolacion;
    const float s = (float(actualizaciones) + f) * 15.0f / pasos;
    const float desplazamiento = (s * f + (1.0f - f) * (s - 1.0f)) * kDesplazamientoTextura;
    const float h = std::sin(s * kRitmoPulso) * kPulsoPunto + kMitadPunto;
    const float mitad = delgada ? kMitadAnchoDelgada : kMitadAnchoRuta;
    const uint32_t color = ColorRuta(tipo, delgada);
    const uint32_t sombra = delgada ? kSombraRutaDelgada : kSombraRuta;
    dispositivo->PonerEstado({DarTexturaFX(kTexturaFXLinea), nullptr, kEstadoSuelo});
    CModoSuelo modo(dispositivo, kCullNinguno, sinZ);
    for (int32_t primero = 0; primero + 1 < numPuntos; primero += kSegmentosLote) {
        const int32_t segmentos = std::min(numPuntos - 1 - primero, kSegmentosLote);
        void* datos = nullptr;
        CBufferVertices* bloqueado = nullptr;
        if (dispositivo->BloquearVertices(kFormatoXyzColorTex,
                                          uint32_t(segmentos * kVerticesSegmento), &datos,
                                          &bloqueado) != 0) {
            return;
        }
        auto* v = static_cast<TVerticeTextura*>(datos);
        auto* const comienzo = v;
        for (int32_t i = primero; i < primero + segmentos; i++) {
            TQuadSuelo quad;
            if (QuadSegmento(puntos[i], puntos[i + 1], mitad, desplazamiento, &quad)) {
                v = EscribirConSombra(quad, color, sombra, v);
            }
            v = EscribirConSombra(QuadPunto(puntos[i + 1], h, tipo), color, sombra, v);
        }
        DibujarEscritos(dispositivo, bloqueado, uint32_t(v - comienzo));
    }
}

void CEscenarioVisual::DibujarMarca(CRenderContext* contexto, const TVector3& posicion,
                                    const float (&celda)[4], float tamano, float angulo,
                                    bool centrada, CTextura* textura) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    if (!dispositivo) {
        return;
    }
    const TParametrosMotor* parametros = display->DarParametrosMotor();
    const bool sinZ = parametros && (parametros->flagsMotor & kMotorSueloSinProfundidad) != 0;
    const float h =
        tamano * (1.0f + kPulsoMarca * std::sin(float(actualizaciones) * kRitmoPulso)) / 2.0f;
    TVector3 centro = posicion;
    if (!centrada) {
        centro.x += std::cos(angulo) * h;
        centro.z += std::sin(angulo) * h;
    }
    // Corners from the back left round to the front, the cell's top at the front.
    TQuadSuelo quad{{}, {celda[0], celda[0], celda[2], celda[2]},
                    {celda[3], celda[1], celda[1], celda[3]}};
    for (int k = 0; k < 4; k++) {
        const float a = angulo + kCincoCuartosPi + float(k) * kMedioPi;
        quad.p[k] = CrearVector3(centro.x + std::cos(a) * h * kRaiz2, posicion.y,
                                 centro.z + std::sin(a) * h * kRaiz2);
    }
    dispositivo->PonerEstado({textura, nullptr, kEstadoSuelo});
    CModoSuelo modo(dispositivo, kCullHorario, sinZ);
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (dispositivo->BloquearVertices(kFormatoXyzColorTex, 2 * kVerticesQuad, &datos,
                                      &bloqueado) != 0) {
        return;
    }
    EscribirConSombra(quad, kBlanco, kSombraMarca, static_cast<TVerticeTextura*>(datos));
    DibujarEscritos(dispositivo, bloqueado, 2 * kVerticesQuad);
}

// Troop routes are white; a closed one runs back to its first point.
void CEscenarioVisual::DibujarLineaRuta(const TVector3* puntos, int32_t numPuntos, bool cerrada,
                                        bool noSeleccionada) {
    if (!contextoFrame || !puntos || numPuntos < 2) {
        return;
    }
    if (!cerrada) {
        DibujarRuta(contextoFrame, puntos, numPuntos, 0, noSeleccionada);
        return;
    }
    std::vector<TVector3> cerrados(puntos, puntos + numPuntos);
    cerrados.push_back(puntos[0]);
    DibujarRuta(contextoFrame, cerrados.data(), int32_t(cerrados.size()), 0, noSeleccionada);
}
