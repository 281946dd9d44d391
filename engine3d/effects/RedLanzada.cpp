/*
 * Simulates and draws a thrown net: a square grid of vertices that unfolds on the way from its
 * start to a target, settles over soldiers and fades out. Each tick places the vertices in x and
 * z, marks the triangles that cover a soldier, works out raw heights and then smooths them, and
 * every stage reads what the one before it wrote. Two sets of positions take turns, so Interpolar
 * can blend the older into the newer; the box and the drawing use only that blend. PonerObjetivo
 * has to follow Init, since it brings the final size, heading and soldiers.
 */
#include "engine3d/effects/RedLanzada.h"

#include <algorithm>
#include <cmath>

#include "base/Geometria.h"
#include "base/Vector2D.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Particula.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr float kPiRed = 3.141592f;
constexpr float kCuartoVuelta = 1.570796f;
constexpr float kTamanoInicial = 0.4f;
constexpr float kPasoRejilla = 0.1f;
constexpr float kMitadRejilla = 0.5f;
constexpr float kAlturaBorde = -0.9f;
constexpr float kDesplazamientoBorde = 0.05f;
constexpr float kBandaMinima = 0.2f;
constexpr float kBandaMaxima = 0.6f;
constexpr float kEsquinas[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr float kBajadaVuelo = 0.9f;
constexpr float kHundidoTocando = 0.1f;
constexpr float kPasoAsiento = 0.08f;
constexpr float kRepeticionesTextura = 4.0f;
// Blended by source alpha, no depth writes, linear filtering.
constexpr uint32_t kEstadoRed = 0x10022;
// The four corner cells are drawn as one triangle each.
constexpr uint16_t kTriangulosEsquina[4][3] = {
    {11, 12, 1}, {9, 20, 21}, {99, 111, 100}, {108, 119, 109}};
// The farther neighbours a smoothed vertex looks at: offset and the rows and columns where it
// stays on the sheet (minimum row, maximum row, minimum column, maximum column).
struct TVecinoLejano {
    int32_t desplazamiento;
    int32_t filaMin, filaMax, columnaMin, columnaMax;
};
// An offset is 11 times the rows plus the columns, so -24 is two rows and two columns back. The
// limits 3 and 7 keep the neighbour within rows or columns 1 to 9, so border heights are not read
// here.
constexpr TVecinoLejano kVecinosLejanos[] = {
    {-24, 3, 10, 3, 10}, {-22, 3, 10, 0, 10}, {-20, 3, 10, 0, 7}, {2, 0, 10, 0, 7},
    {24, 0, 7, 0, 7},    {22, 0, 7, 0, 10},   {20, 0, 7, 3, 10},  {-2, 0, 10, 3, 10},
};
constexpr int32_t kVecinosCercanos[] = {-1, 1, -10, 10, -11, 11, -12, 12};

// Vertices are numbered row by row: with 11 to a side, vertex 25 is row 2, column 3.
int32_t Fila(int32_t k) { return k / kLadoRed; }
int32_t Columna(int32_t k) { return k % kLadoRed; }
bool EsBorde(int32_t k) {
    const int32_t r = Fila(k), c = Columna(k);
    return r == 0 || c == 0 || r == kLadoRed - 1 || c == kLadoRed - 1;
}
bool EsCeldaEsquina(int32_t r, int32_t c) {
    return (r == 0 || r == kLadoRed - 2) && (c == 0 || c == kLadoRed - 2);
}

}  // namespace

int32_t CRedLanzada::Init(CListaEfectos* nuevaLista, float x, float y, float z, float nuevoGuardado,
                          float ancho, float fondo) {
    (void)CEntidadGrafica::Init(nuevaLista);
    posicion = inicio = CrearVector3(x, y, z);
    objetivo = TVector3{};
    rumboObjetivo = 0.0f;
    // PonerObjetivo can only raise these, so the final size is at least 1 by 1.
    anchoFinal = fondoFinal = 1.0f;
    anchoInicial = kTamanoInicial * ancho;
    fondoInicial = kTamanoInicial * fondo;
    guardado = nuevoGuardado;
    factorAlfa = 0.1f;
    asiento = 0.0f;
    numSoldados = 0;
    primerObjetivo = true;
    cajaMin = cajaMax = TVector3{};
    fundido = 0;
    registro = TRegistroDibujo{};
    registro.celda = kCeldaRed;
    registro.estado.flags = kEstadoRed;
    actual = 0;
    ConstruirIndices();
    ConstruirVertices();
    return 0;
}

int CRedLanzada::Init(const TVector3& punto, float orientacion, float ancho, float fondo) {
    return Init(listaDestino, punto.x, punto.y, punto.z, orientacion, ancho, fondo);
}

void CRedLanzada::ConstruirIndices() {
    size_t n = 0;
    for (int32_t r = 0; r < kLadoRed - 1; r++) {
        for (int32_t c = 0; c < kLadoRed - 1; c++) {
            if (EsCeldaEsquina(r, c)) {
                continue;
            }
            const auto a = uint16_t(kLadoRed * r + c);
            // Two triangles share the diagonal from a to a + 12; cell 1 gives 1, 12, 13 and 1, 13,
            // 2.
            for (uint16_t i : {a, uint16_t(a + 11), uint16_t(a + 12), a, uint16_t(a + 12),
                               uint16_t(a + 1)}) {
                indices[n++] = i;
            }
        }
    }
    // The triangle 11, 12, 1 leaves out vertex 0, and the others leave out 10, 110 and 120, which
    // cuts the corners off. With the 192 triangles above this makes 196.
    for (const auto& triangulo : kTriangulosEsquina) {
        for (uint16_t i : triangulo) {
            indices[n++] = i;
        }
    }
}

// Border vertices hang lower and are shifted a little at random (x first); the band around each
// corner folds in while the net flies.
void CRedLanzada::ConstruirVertices() {
    for (int32_t k = 0; k < kVerticesRed; k++) {
        TVerticeRed& v = vertices[size_t(k)];
        v = TVerticeRed{};
        v.reposoX = float(Fila(k)) * kPasoRejilla - kMitadRejilla;
        v.reposoZ = float(Columna(k)) * kPasoRejilla - kMitadRejilla;
        if (EsBorde(k)) {
            v.alturaBase = kAlturaBorde;
            v.reposoX += AzarEfectos() * kDesplazamientoBorde - kDesplazamientoBorde / 2.0f;
            v.reposoZ += AzarEfectos() * kDesplazamientoBorde - kDesplazamientoBorde / 2.0f;
        }
        for (const auto& esquina : kEsquinas) {
            const float dx = v.reposoX - esquina[0], dz = v.reposoZ - esquina[1];
            const float d = std::sqrt(dx * dx + dz * dz);
            // One corner in range is enough: the middle of an edge is about 0.5 from two corners
            // and folds, the centre is about 0.71 from all four and does not.
            if (d > kBandaMinima && d < kBandaMaxima) {
                v.banda = true;
                break;
            }
        }
    }
}

void CRedLanzada::PonerObjetivo(float x, float y, float z, const TVector3* nuevos,
                                int32_t cuenta, float rumbo, float ancho, float fondo) {
    objetivo = CrearVector3(x, y, z);
    rumboObjetivo = rumbo;
    // The final size never shrinks between targets: a width of 3 gives 4, and a later width of 2
    // leaves it at 4.
    anchoFinal = std::max(anchoFinal, ancho + 1.0f);
    fondoFinal = std::max(fondoFinal, fondo + 1.0f);
    numSoldados = nuevos ? std::clamp(cuenta, 0, kMaxSoldadosRed) : 0;
    for (int32_t i = 0; i < numSoldados; i++) {
        soldados[size_t(2 * i)] = nuevos[i].x;
        soldados[size_t(2 * i + 1)] = nuevos[i].z;
    }
    if (primerObjetivo) {
        Actualizar(0);
        primerObjetivo = false;
    }
}

// A flight of no length has arrived.
float CRedLanzada::DarProgreso() const {
    const float distancia = inicio.Restar(objetivo).Modulo();
    // Written as a negation so that a distance that is not a number also counts as arrived.
    if (!(distancia > 0.0f) || !std::isfinite(distancia)) {
        return 1.0f;
    }
    // Distance from the start over the whole length: 5 of 20 gives 0.25, and overshooting is held
    // at 1.
    const float s = posicion.Restar(inicio).Modulo() / distancia;
    return std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
}

int32_t CRedLanzada::Pasos() const {
    const uint32_t pasos = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    // 15 steps a second give 7; the floor of 1 keeps DarAlfa from dividing by 0.
    return std::max(int32_t(pasos / 2), 1);
}

// --- per tick ---

void CRedLanzada::Actualizar(uint32_t) {
    if (!IsActivo()) {
        return;
    }
    const int32_t conjunto = actual;
    const float s = DarProgreso();
    TVector3 p = posicion;
    p.y -= kBajadaVuelo * (1.0f - s);
    Colocar(conjunto, s, p);
    Cubrir(conjunto);
    Alzar(conjunto, s, p);
    Alisar(conjunto);
    // Opacity stays near 0.2 for much of the flight, 0.23 halfway, and is full from about s =
    // 0.96.
    factorAlfa = std::min(std::pow(s, 5.0f) + 0.2f, 1.0f);
    // Settling runs from the first step, not from the landing, and is complete after 13 ticks.
    asiento = std::min(asiento + kPasoAsiento, 1.0f);
    // From here actual names the older set and 1 - actual the one just written, which is how
    // Interpolar reads them.
    actual = 1 - conjunto;
    Fundir();
}

// The sheet unfolded, turned and fluttering around the position, in x and z.
void CRedLanzada::Colocar(int32_t conjunto, float s, const TVector3& p) {
    const float w = 1.0f - s;
    const float a = 1.0f - 0.3f * std::sin(kPiRed * s);
    const float ancho = a * (w * anchoInicial + s * anchoFinal);
    const float fondo = a * (w * fondoInicial + s * fondoFinal);
    // The net makes a quarter turn, fast at first: halfway, w * w is 0.25 and three quarters of
    // the turn are done.
    const float theta = (rumboObjetivo + kCuartoVuelta) * (1.0f - w * w) + rumboObjetivo * w * w;
    const float coseno = std::cos(theta), seno = std::sin(theta);
    // The corner bands stay at 0.55 until s is about 0.44, reach 0.64 at 0.5 and are open from
    // 0.7.
    const float pliegue = std::max(0.55f, std::pow(std::min(s + 0.3f, 1.0f), 2.0f));
    for (TVerticeRed& v : vertices) {
        // Each vertex moves on by its own 0.2 to 0.5, so the waves drift apart.
        v.fase += 0.3f * AzarEfectos() + 0.2f;
        const float x = v.reposoX * ancho, z = v.reposoZ * fondo;
        float xg = x * coseno - z * seno, zg = x * seno + z * coseno;
        if (v.banda) {
            xg *= pliegue;
            zg *= pliegue;
        }
        v.posiciones[conjunto].x = xg + p.x;
        v.posiciones[conjunto].z = zg + p.z;
    }
}

void CRedLanzada::Cubrir(int32_t conjunto) {
    tocando.fill(false);
    for (int32_t t = 0; t < kTriangulosRed; t++) {
        TVector2D esquinas[3];
        for (int32_t i = 0; i < 3; i++) {
            const TVector3& q = vertices[indices[size_t(3 * t + i)]].posiciones[conjunto];
            // Heights are left out: a soldier counts as covered once the triangle is over him in
            // plan, however high it still is.
            esquinas[i] = TVector2D{q.x, q.z};
        }
        bool cubierto = false;
        for (int32_t i = 0; i < numSoldados && !cubierto; i++) {
            cubierto = PuntoEnPoligono2D(esquinas, 3, soldados[size_t(2 * i)],
                                         soldados[size_t(2 * i + 1)]);
        }
        cubiertos[size_t(t)] = cubierto;
        if (cubierto) {
            for (int32_t i = 0; i < 3; i++) {
                tocando[indices[size_t(3 * t + i)]] = true;
            }
        }
    }
}

// Every vertex's raw height: its wave, the flight's flutter and sag, and the settling onto the
// ground or onto the soldiers it touches.
void CRedLanzada::Alzar(int32_t conjunto, float s, const TVector3& p) {
    const float w = 1.0f - s;
    const float s6 = std::pow(s, 6.0f);
    for (int32_t k = 0; k < kVerticesRed; k++) {
        TVerticeRed& v = vertices[size_t(k)];
        const bool toca = tocando[size_t(k)];
        // Inner waves stay between 0 and 0.2; the border has none.
        const float onda = EsBorde(k) ? 0.0f
                                      : 0.04f * std::cos(221.3f * v.reposoZ + 1.4f * v.fase) +
                                            0.06f * std::sin(v.fase + 100.0f * v.reposoX) + 0.1f;
        const float b = toca ? v.alturaBase : -1.0f;
        v.posiciones[conjunto].y = toca ? 1.0f : 0.0f;
        // On arrival with asiento at 1, an untouched inner vertex ends at p.y + onda, and a
        // touched border one at p.y - 0.9 + 1, so 0.1 above p.y. The sixth power keeps b small
        // until the end: halfway its factor is about 0.016.
        v.altura = onda + 0.6f * w * std::sin(0.7f * v.fase) + (p.y - 0.5f) * (1.0f - asiento) +
                   b * s6 - 0.8f * v.alturaBase * asiento * w + asiento * p.y + 1.0f;
    }
}

// Borders keep their height, vertices on a soldier sit just below theirs, and the rest sag
// towards the highest of their neighbours.
void CRedLanzada::Alisar(int32_t conjunto) {
    for (int32_t k = 0; k < kVerticesRed; k++) {
        TVerticeRed& v = vertices[size_t(k)];
        float& y = v.posiciones[conjunto].y;
        if (EsBorde(k)) {
            y = v.altura;
            continue;
        }
        if (tocando[size_t(k)]) {
            y = v.altura - kHundidoTocando;
            continue;
        }
        float d = -HUGE_VALF;
        for (int32_t desplazamiento : kVecinosCercanos) {
            // Reads altura, which this pass does not change, so the order of the vertices does not
            // matter.
            d = std::max(d, vertices[size_t(k + desplazamiento)].altura);
        }
        float e = 0.0f;
        const int32_t r = Fila(k), c = Columna(k);
        for (const TVecinoLejano& n : kVecinosLejanos) {
            if (r >= n.filaMin && r <= n.filaMax && c >= n.columnaMin && c <= n.columnaMax) {
                e = std::max(e, vertices[size_t(k + n.desplazamiento)].altura);
            }
        }
        // The weights add up to 1, so a sheet that is level at 2 stays at 2.
        y = 0.35f * v.altura + 0.455f * d + 0.195f * e;
    }
}

// Once handed over, the net fades out over half a second of ticks, then is done.
void CRedLanzada::Fundir() {
    if (!IsParando()) {
        return;
    }
    const int32_t n = Pasos();
    fundido = std::min(fundido + 1, n);
    if (fundido >= n) {
        // Clearing activo is what lets the list delete a net handed to it with EntregarEntidad.
        activo = false;
        parando = false;
    }
}

// --- per frame ---

void CRedLanzada::Interpolar(void*, float t) {
    for (int32_t k = 0; k < kVerticesRed; k++) {
        TVerticeRed& v = vertices[size_t(k)];
        const TVector3& viejo = v.posiciones[actual];
        const TVector3& nuevo = v.posiciones[1 - actual];
        v.interpolada = viejo.Escalar(1.0f - t).Sumar(nuevo.Escalar(t));
        if (k == 0) {
            cajaMin = cajaMax = v.interpolada;
        }
        cajaMin = CrearVector3(std::min(cajaMin.x, v.interpolada.x),
                               std::min(cajaMin.y, v.interpolada.y),
                               std::min(cajaMin.z, v.interpolada.z));
        cajaMax = CrearVector3(std::max(cajaMax.x, v.interpolada.x),
                               std::max(cajaMax.y, v.interpolada.y),
                               std::max(cajaMax.z, v.interpolada.z));
    }
    interpolada = true;
}

void CRedLanzada::DarCaja(TVector3* minimo, TVector3* maximo) {
    *minimo = cajaMin;
    *maximo = cajaMax;
}

uint32_t CRedLanzada::DarAlfa() const {
    float c = std::min(factorAlfa + 0.2f, 1.0f);
    if (IsParando() || !IsActivo()) {
        c *= 1.0f - float(fundido) / float(Pasos());
    }
    // Held at 0 because fundido could exceed Pasos() if the step rate drops during the fade, and a
    // negative value does not convert to unsigned.
    return uint32_t(std::max(c, 0.0f) * 255.0f);
}

void CRedLanzada::Dibujar(CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    if (!dispositivo) {
        return;
    }
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    if (dispositivo->BloquearVertices(kFormatoXyzColorTex, kVerticesRed, &datos, &bloqueado) !=
        0) {
        return;
    }
    const uint32_t color = DarAlfa() << 24 | 0xFFFFFF;
    auto* salida = static_cast<TVerticeTextura*>(datos);
    for (int32_t k = 0; k < kVerticesRed; k++) {
        const TVector3& p = vertices[size_t(k)].interpolada;
        // Taken from the plain grid and the final size, so neither the border shift nor the
        // unfolding moves the texture on the sheet; a final width of 3 runs u from -6 to 6.
        const float u = (float(Fila(k)) * kPasoRejilla - kMitadRejilla) * anchoFinal *
                        kRepeticionesTextura;
        const float v = (float(Columna(k)) * kPasoRejilla - kMitadRejilla) * fondoFinal *
                        kRepeticionesTextura;
        salida[k] = TVerticeTextura{p.x, p.y, p.z, color, u, v};
    }
    plat::GfxVertexBuffer* buffer = nullptr;
    if (dispositivo->DesbloquearVertices(bloqueado, &buffer) != 0) {
        return;
    }
    if (lista) {
        lista->DarTexturas().AplicarCelda(dispositivo, &registro);
    } else {
        dispositivo->PonerEstado(registro.estado);
    }
    // The vertices are already world positions, so a leftover world matrix would move them twice.
    dispositivo->QuitarMatrizMundo();
    // The net is seen from both sides; counterclockwise culling is set again after the draw.
    dispositivo->PonerModoCull(kCullNinguno);
    (void)dispositivo->DarDispositivo()->DrawIndexedPrimitiveVB(
        plat::Primitive::TriangleList, *buffer, 0, kVerticesRed, indices.data(), kIndicesRed, 0);
    dispositivo->PonerModoCull(kCullAntihorario);
}
