/*
 * Draws a flat ring of 12 textured quads whose size and opacity both follow from one number, fase.
 * Init builds a table of circle points, Actualizar only counts ticks, and Interpolar turns that
 * count plus the frame fraction into fase, which DarRadioDibujado and DarAlfa read for Dibujar. A
 * frame needs Interpolar before Dibujar, or it shows the previous phase. With ticks arriving at
 * the list's step rate, fase advances 15 a second, so the animation takes the same time at any
 * rate.
 */
#include "engine3d/effects/AnilloRango.h"

#include <algorithm>
#include <cmath>

#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Particula.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr float kPiAnillo = 3.141592f;
constexpr float kPasoAngulo = 2.0f * kPiAnillo * 0.0833333f;
constexpr float kRadioInterior = 0.8f;
// A fully grown ring starts this far into its phase: growth and flash are over.
constexpr float kDesfaseCrecido = kPiAnillo * 23.0f;
// In units of fase, growth ends at 1 / 0.09, about 11.1, the flash at about 22.2, and one pulse
// lasts about 25.1.
constexpr float kRitmoCrecer = 0.09f;
constexpr float kRitmoDestello = 0.045f;
constexpr float kRitmoPulso = 0.25f;
constexpr float kAmplitudPulso = 0.175f;
constexpr float kDestelloAlcance = 0.5f;
constexpr float kAlturaAnillo = 0.5f;
constexpr float kCajaMinima = 10.0f;
// Linear filtering, blended by source alpha, no depth writes.
constexpr uint32_t kEstadoAnillo = 0x10002;
constexpr uint32_t kVerticesAnillo = 4 * kSegmentosAnillo;
constexpr uint32_t kIndicesAnillo = 6 * kSegmentosAnillo;

float Saturar(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Suave(float s) { return 3.0f * s * s - 2.0f * s * s * s; }

}  // namespace

int32_t CAnilloRango::Init(CListaEfectos* nuevaLista, float x, float y, float z,
                           float nuevoRadio, int32_t nuevoEstilo, bool crecido) {
    (void)CEntidadGrafica::Init(nuevaLista);
    radio = nuevoRadio;
    posicion = CrearVector3(x, y, z);
    ticks = 0;
    fase = 0.0f;
    // Counted in ticks, before the conversion in Interpolar: at 15 steps a second a grown ring
    // starts at fase 72.3.
    desfase = crecido ? kDesfaseCrecido : 0.0f;
    estilo = nuevoEstilo;
    // Any style other than 1 and 2 falls back to cell 28.
    celda = nuevoEstilo == kAnilloCenturion || nuevoEstilo == kAnilloAlcance
                ? kCeldaAnillo + nuevoEstilo
                : kCeldaAnillo;
    // 13 points for 12 segments, so that Dibujar can read k + 1 on the last one without wrapping.
    for (int32_t k = 0; k <= kSegmentosAnillo; k++) {
        const float angulo = float(k) * kPasoAngulo;
        tabla[size_t(k)] = {kRadioInterior * std::cos(angulo), kRadioInterior * std::sin(angulo),
                            std::cos(angulo), std::sin(angulo)};
    }
    return 0;
}

void CAnilloRango::Actualizar(uint32_t) { ticks++; }

void CAnilloRango::Interpolar(void*, float t) {
    const uint32_t pasos = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    fase = (float(ticks) + desfase + t) * 15.0f / float(pasos);
    interpolada = true;
}

void CAnilloRango::DarCaja(TVector3* minimo, TVector3* maximo) {
    // Uses the final radius, not the drawn one, so the box already covers the ring while it grows.
    const float lado = std::max(kCajaMinima, radio);
    *minimo = CrearVector3(posicion.x - lado, posicion.y - lado, posicion.z - lado);
    *maximo = CrearVector3(posicion.x + lado, posicion.y + lado, posicion.z + lado);
}

float CAnilloRango::DarRadioDibujado() const {
    // A radius of 20 is drawn as 10 at fase 5.56, halfway through the growth. The outer limit
    // keeps rounding from passing the radius.
    return std::min(radio * Suave(Saturar(fase * kRitmoCrecer)), radio);
}

float CAnilloRango::DarAlfa() const {
    const float e = Suave(Saturar(fase * kRitmoDestello));
    // Rises to 1 and falls back to 0. The peak comes at fase 11.1, just as the ring reaches its
    // full radius.
    float destello = Saturar(e <= 0.5f ? 2.0f * e : 2.0f * (1.0f - e));
    if (estilo == kAnilloAlcance) {
        // The pulse reaches at most 2 x 0.175 = 0.35, so this style stays at a steady 0.5 with
        // neither flash nor pulse.
        destello = kDestelloAlcance;
    }
    const float pulso = Saturar((std::sin(fase * kRitmoPulso) + 1.0f) * kAmplitudPulso);
    return std::max(destello, pulso);
}

void CAnilloRango::Dibujar(CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    // Truncated to a byte: the pulse's highest value, 0.35, gives 89, and anything below 1 / 255
    // counts as 0.
    const auto alfa = uint32_t(std::max(DarAlfa(), 0.0f) * 255.0f);
    // A ring at the pulse's low point shows nothing.
    if (!dispositivo || alfa == 0) {
        return;
    }
    TRegistroDibujo registro;
    registro.celda = celda;
    registro.estado.flags = kEstadoAnillo;
    if (lista) {
        lista->DarTexturas().AplicarCelda(dispositivo, &registro);
    } else {
        dispositivo->PonerEstado(registro.estado);
    }
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (dispositivo->BloquearVertices(kFormatoXyzColorTex, kVerticesAnillo, &datos, &bloqueado) !=
        0) {
        return;
    }
    const uint32_t color = alfa << 24 | 0xFFFFFF;
    const float r = DarRadioDibujado();
    const float y = posicion.y + kAlturaAnillo;
    auto* v = static_cast<TVerticeTextura*>(datos);
    for (int32_t k = 0; k < kSegmentosAnillo; k++, v += 4) {
        const TPuntoAnillo& a = tabla[size_t(k)];
        const TPuntoAnillo& b = tabla[size_t(k + 1)];
        // Inner edge at a and b, then outer edge at b and a. The whole texture repeats on each
        // segment, with u across the band and v along it.
        v[0] = {posicion.x + r * a.dentroX, y, posicion.z + r * a.dentroZ, color, 1.0f, 1.0f};
        v[1] = {posicion.x + r * b.dentroX, y, posicion.z + r * b.dentroZ, color, 1.0f, 0.0f};
        v[2] = {posicion.x + r * b.fueraX, y, posicion.z + r * b.fueraZ, color, 0.0f, 0.0f};
        v[3] = {posicion.x + r * a.fueraX, y, posicion.z + r * a.fueraZ, color, 0.0f, 1.0f};
    }
    plat::GfxVertexBuffer* buffer = nullptr;
    // Both failure exits come before the depth and cull changes, so they leave neither to restore.
    if (dispositivo->DesbloquearVertices(bloqueado, &buffer) != 0) {
        return;
    }
    dispositivo->QuitarMatrizMundo();
    // Depth testing is off while drawing, so the ground cannot cut into the ring. The earlier
    // setting is read first because it may already be off.
    const bool conZ = (dispositivo->DarBitsEstado() & kBitZBuffer) != 0;
    (void)dispositivo->PonerZBuffer(false);
    dispositivo->PonerModoCull(kCullNinguno);
    (void)dispositivo->DarDispositivo()->DrawIndexedPrimitiveVB(
        plat::Primitive::TriangleList, *buffer, 0, kVerticesAnillo,
        dispositivo->DarIndicesQuads(), kIndicesAnillo, 0);
    // Cull mode goes back to a fixed value, not to the one found on entry.
    dispositivo->PonerModoCull(kCullAntihorario);
    (void)dispositivo->PonerZBuffer(conZ);
}
