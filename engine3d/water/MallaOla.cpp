/*
 * Animates and draws one textured strip that ripples, fades and moves. Init builds a unit grid in
 * base, and Transformar scales, turns and shifts it into vertices in world coordinates with the
 * ripple added. Actualizar advances the state by a tick, Interpolar rebuilds the vertices for a
 * moment between ticks, Iluminar tints them and Dibujar sends them to the device. Iluminar
 * multiplies into values that Interpolar resets, so it belongs once after each Interpolar and
 * before Dibujar. Bounding boxes and a view test for culling complete the set.
 */
#include "engine3d/water/MallaOla.h"

#include <algorithm>
#include <cmath>

#include "engine3d/water/Olas.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr float kVuelta = 6.2831853f;
constexpr float kAceleracionFase = 0.25f;
constexpr float kVelocidadFase = 0.3f;

}  // namespace

int CMallaOla::Init(COlas* nuevoPropietario, int32_t nuevasColumnas, int32_t nuevasFilas,
                    float nuevoAncho, float nuevoLargo, float nuevoRumbo,
                    const TVentanaTextura& nuevaVentana, bool espejo) {
    // Emptied before the size check, so a refused size leaves the strip unloaded and Dibujar skips
    // it.
    End();
    if (nuevasColumnas < 1 || nuevasFilas < 1) return 1;
    propietario = nuevoPropietario;
    columnas = nuevasColumnas;
    filas = nuevasFilas;
    ancho = nuevoAncho;
    largo = nuevoLargo;
    rumbo = nuevoRumbo;
    ventana = nuevaVentana;
    fase = AleatorioPresentacion01() * kVuelta;
    velocidad = 0.0f;
    posicion = anterior = siguiente = interpolada = TVector3{};
    alfa = ultimaAlfa = alfaInterpolada = 0.0f;
    oculta = true;
    // Transformar walks base and writes into vertices, so the grid has to exist first.
    ConstruirMalla(espejo);
    Transformar(fase, 0.0f);
    cargada = true;
    return 0;
}

void CMallaOla::End() {
    indices.clear();
    base.clear();
    vertices.clear();
    cargada = false;
}

// The unit grid trails behind its position along the heading (x from -1 to 0) and is centred
// a little ahead across it.
void CMallaOla::ConstruirMalla(bool espejo) {
    const auto a = static_cast<float>(columnas);
    const auto b = static_cast<float>(filas);
    // One vertex more than cells each way: 2 columns by 8 rows give 3 x 9 = 27 vertices and 2 x 8
    // x 6 = 96 indices. The indices are 16 bits wide, so a grid must stay within 65536 vertices.
    base.resize(static_cast<size_t>((columnas + 1) * (filas + 1)));
    vertices.assign(base.size(), TVerticeMallaOla{});
    for (int32_t i = 0; i <= filas; i++) {
        for (int32_t j = 0; j <= columnas; j++) {
            TVerticeBaseOla& v = base[static_cast<size_t>(i * (columnas + 1) + j)];
            const float fila = static_cast<float>(i) / b;
            v.x = -static_cast<float>(j) / a;
            v.z = fila - (b + 1.0f) / (2.0f * b);
            // Mirrored, s climbs from 1 to 2; otherwise it falls from 0 to -1. With a window of 0
            // to 1 both ends are whole numbers, so strips laid end to end meet at the same place
            // of a repeating texture.
            v.s = espejo ? 1.0f + fila : -fila;
            v.t = static_cast<float>(j) / a;
        }
    }
    indices.clear();
    for (int32_t i = 0; i < filas; i++) {
        for (int32_t j = 0; j < columnas; j++) {
            const auto e = static_cast<uint16_t>(i * (columnas + 1) + j);
            const auto fila = static_cast<uint16_t>(columnas + 1);
            indices.insert(indices.end(), {e, static_cast<uint16_t>(e + fila),
                                           static_cast<uint16_t>(e + fila + 1), e,
                                           static_cast<uint16_t>(e + fila + 1),
                                           static_cast<uint16_t>(e + 1)});
        }
    }
}

void CMallaOla::Actualizar() {
    fase += velocidad;
    // The phase stands still in the first tick and then runs at a steady pace.
    velocidad = std::max(velocidad - kAceleracionFase, kVelocidadFase);
    ultimaAlfa = alfa;
    // Saved before siguiente replaces it, so that Interpolar can blend from the old position to
    // the new one.
    anterior = posicion;
    posicion = siguiente;
}

// Alpha blends between the last two ticks the way the position does, from the older to the
// newer value as f runs from 0 to 1.
void CMallaOla::Interpolar(float f) {
    alfaInterpolada = (1.0f - f) * ultimaAlfa + f * alfa;
    // An alpha that truncates to 0 of 255 hides the strip: 0.003 gives 0.765 and is hidden, 0.004
    // gives 1.02 and is shown.
    oculta = static_cast<int32_t>(alfaInterpolada * 255.0f) == 0;
    // velocidad is what the next tick will add to the phase, so the ripple at f = 1 joins the next
    // tick's at f = 0 without a jump.
    Transformar(fase + f * velocidad, f);
}

TVector3 CMallaOla::PosicionInterpolada(float f) const {
    return anterior.Escalar(1.0f - f).Sumar(posicion.Escalar(f));
}

void CMallaOla::Transformar(float faseDibujo, float f) {
    interpolada = PosicionInterpolada(f);
    const float c = std::cos(rumbo);
    const float d = std::sin(rumbo);
    for (size_t k = 0; k < base.size(); k++) {
        const TVerticeBaseOla& b = base[k];
        // The phase offset per vertex index makes the ripple run through the strip instead of
        // shifting it as a whole.
        const float w = std::sin(faseDibujo + kPasoFaseVertice * static_cast<float>(k));
        const float x = b.x * ancho + kAmplitud * w;
        const float z = b.z * largo + kAmplitud * w;
        TVerticeMallaOla& v = vertices[k];
        v.x = x * c - z * d + interpolada.x;
        v.y = b.y + interpolada.y;
        v.z = x * d + z * c + interpolada.z;
        // Runs from 0.2 at the bottom of the ripple up to 1, which it reaches once w is 0.6.
        v.alfa = std::min(0.5f * w + 0.7f, 1.0f);
        v.color = 0xFFFFFF;
    }
}

// Every vertex reads the sample nearest to it, held inside the table: the box encloses the
// strip, so only strips near the map's edge ever need the clamp.
void CMallaOla::Iluminar(const TLuzTerreno& luz) {
    if (oculta || !luz.brillos || luz.ancho < 1 || luz.alto < 1) return;
    const auto maxX = static_cast<float>(luz.ancho - 1);
    const auto maxZ = static_cast<float>(luz.alto - 1);
    for (TVerticeMallaOla& v : vertices) {
        const float x = std::clamp(v.x, 0.0f, maxX);
        const float z = std::clamp(v.z, 0.0f, maxZ);
        // Samples lie half a unit apart, 2 * ancho + 1 to a row. With ancho 256, a vertex at x
        // 10.3 and z 4 reads column 21 of row 8, which is index 513 * 8 + 21 = 4125.
        const auto i = static_cast<int32_t>(std::lround(2.0f * x));
        const auto j = static_cast<int32_t>(std::lround(2.0f * z));
        const uint32_t l = luz.brillos[static_cast<size_t>((2 * luz.ancho + 1) * j + i)];
        v.color = (l << 16) | (l << 8) | l;
        v.alfa = v.alfa * static_cast<float>(l) / 255.0f;
    }
}

// Multiplies the vertex alpha by that of the whole strip: 0.7 and 0.5 give 89.25, cut to 89 in the
// top byte.
uint32_t CMallaOla::DarColorDibujo(size_t k) const {
    const TVerticeMallaOla& v = vertices[k];
    const auto a = static_cast<uint32_t>(v.alfa * alfaInterpolada * 255.0f);
    return (a << 24) | (v.color & 0xFFFFFFu);
}

float CMallaOla::DarU(size_t k) const { return ventana.u0 + (ventana.u1 - ventana.u0) * base[k].s; }

float CMallaOla::DarV(size_t k) const { return ventana.v0 + (ventana.v1 - ventana.v0) * base[k].t; }

void CMallaOla::Dibujar(CRenderContext* contexto) const {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    plat::GfxDevice* gfx = dispositivo ? dispositivo->DarDispositivo() : nullptr;
    if (oculta || !cargada || !gfx) return;
    // The vertices are already in world coordinates, so a world matrix would move them twice.
    dispositivo->QuitarMatrizMundo();
    if (propietario) {
        propietario->PonerTextura(ventana.textura, dispositivo);
    } else {
        dispositivo->PonerEstado({nullptr, nullptr, kEstadoPantalla});
    }
    dispositivo->PonerModoCull(kCullNinguno);
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    const auto numVertices = static_cast<uint32_t>(vertices.size());
    if (dispositivo->BloquearVertices(kFormatoXyzColorTex, numVertices, &datos, &buffer) == 0) {
        auto* destino = static_cast<TVerticeTextura*>(datos);
        for (size_t k = 0; k < vertices.size(); k++) {
            destino[k] = {vertices[k].x, vertices[k].y, vertices[k].z, DarColorDibujo(k), DarU(k),
                          DarV(k)};
        }
        plat::GfxVertexBuffer* salida = nullptr;
        if (dispositivo->DesbloquearVertices(buffer, &salida) == 0) {
            (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *salida, 0,
                                              numVertices, indices.data(),
                                              static_cast<uint32_t>(indices.size()), 0);
        }
    }
    // Set again even when the buffer could not be locked, so that later draws do not inherit the
    // disabled culling.
    dispositivo->PonerModoCull(kCullAntihorario);
}

namespace {

TVector3 Minimo(const TVector3& a, const TVector3& b) {
    return CrearVector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

TVector3 Maximo(const TVector3& a, const TVector3& b) {
    return CrearVector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

// A roomy box around the last interpolated position, turned with the heading and flat in y. The
// margin takes in the ripple and the grid lying to one side of its position: a strip 0.6 wide and
// 4 long gets half extents of 4.05 and 9.76.
void CMallaOla::DarCaja(TVector3* minimo, TVector3* maximo) const {
    const float hx = (ancho + 2.1f) * 1.5f;
    const float hz = (largo + 2.1f) * 1.6f;
    const float c = std::cos(rumbo);
    const float d = std::sin(rumbo);
    const float esquinas[4][2] = {{hx, hz}, {hx, -hz}, {-hx, hz}, {-hx, -hz}};
    for (int k = 0; k < 4; k++) {
        const float x = esquinas[k][0] * c - esquinas[k][1] * d + interpolada.x;
        const float z = esquinas[k][1] * c + esquinas[k][0] * d + interpolada.z;
        const TVector3 p = CrearVector3(x, interpolada.y, z);
        if (k == 0) {
            *minimo = *maximo = p;
            continue;
        }
        *minimo = Minimo(*minimo, p);
        *maximo = Maximo(*maximo, p);
    }
}

void UnirCajas(const CMallaOla& a, const CMallaOla& b, TVector3* minimo, TVector3* maximo) {
    TVector3 minimoB, maximoB;
    a.DarCaja(minimo, maximo);
    // Kept in locals, because the outputs already hold the box of a.
    b.DarCaja(&minimoB, &maximoB);
    *minimo = Minimo(*minimo, minimoB);
    *maximo = Maximo(*maximo, maximoB);
}

TPruebaVista PruebaVistaContexto(CRenderContext* contexto) {
    // Captures the bare pointer, so the context must outlive the returned test. Any answer other
    // than kVisibleFuera counts as in view.
    return [contexto](const TVector3& minimo, const TVector3& maximo) {
        return contexto->TestCaja(minimo, maximo) != kVisibleFuera;
    };
}
