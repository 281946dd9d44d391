#pragma once
// The animated strip of every wave, wavelet and foam segment: a flat band of columns x rows
// quads placed at a position, turned by a heading, scaled by a width (along the heading) and a
// length (across it), wobbling with a travelling sine, textured with a window of one of the
// shore's wave textures, blended by a per-vertex alpha and darkened by the terrain's light. Its
// owner sets the targets once a tick; the strip blends its position between ticks.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Vector3.h"

class COlas;
class CRenderContext;

// The terrain's lighting table: (2W + 1) x (2H + 1) brightness bytes, two samples a cell.
struct TLuzTerreno {
    int32_t ancho = 0;
    int32_t alto = 0;
    const uint8_t* brillos = nullptr;
};

// The view test of a box: true when some of it may be in view.
using TPruebaVista = std::function<bool(const TVector3& minimo, const TVector3& maximo)>;
// The render context's test.
TPruebaVista PruebaVistaContexto(CRenderContext* contexto);

// Which part of which wave texture a strip shows.
struct TVentanaTextura {
    int32_t textura = 0;
    float u0 = 0.0f, u1 = 1.0f;
    float v0 = 0.0f, v1 = 1.0f;
};

// A vertex of the unit grid: position and its texture parameters along and across the strip.
struct TVerticeBaseOla {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float s = 0.0f, t = 0.0f;
};

// A vertex as drawn this frame.
struct TVerticeMallaOla {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float alfa = 1.0f;  // the wobble's factor, times the light once lit
    uint32_t color = 0xFFFFFF;
};

class CMallaOla {
public:
    // The wobble's amplitude and its phase step from one vertex to the next.
    static constexpr float kAmplitud = 0.0619f;
    static constexpr float kPasoFaseVertice = 0.9f;

    // Draws its starting phase; every position starts at the origin and alpha at 0. owner may be
    // null (drawn untextured). 0, or 1 for a grid of no quads.
    [[nodiscard]] int Init(COlas* propietario, int32_t columnas, int32_t filas, float ancho,
                           float largo, float rumbo, const TVentanaTextura& ventana, bool espejo);
    void End();
    bool EstaCargada() const { return cargada; }

    // The owner's targets for the next tick.
    void PonerSiguientePosicion(const TVector3& p) { siguiente = p; }
    void PonerAncho(float valor) { ancho = valor; }
    void PonerLargo(float valor) { largo = valor; }
    void PonerAlfa(float valor) { alfa = valor; }

    // Once a tick, after the owner set its targets.
    void Actualizar();
    // Once a frame at the tick fraction f: the drawn vertices and whether anything shows.
    void Interpolar(float f);
    // Relights the drawn vertices; nothing while hidden.
    void Iluminar(const TLuzTerreno& luz);
    // Draws the strip; nothing while hidden.
    void Dibujar(CRenderContext* contexto) const;
    // A generous box around the strip, for the view test.
    void DarCaja(TVector3* minimo, TVector3* maximo) const;

    float DarAlfa() const { return alfa; }
    float DarAncho() const { return ancho; }
    float DarLargo() const { return largo; }
    float DarAlfaInterpolada() const { return alfaInterpolada; }
    bool EstaOculta() const { return oculta; }
    float DarFase() const { return fase; }
    const TVector3& DarPosicion() const { return posicion; }
    const std::vector<TVerticeBaseOla>& DarBase() const { return base; }
    const std::vector<TVerticeMallaOla>& DarVertices() const { return vertices; }
    const std::vector<uint16_t>& DarIndices() const { return indices; }
    // The colour (with alpha) and texture coordinates vertex k is drawn with.
    uint32_t DarColorDibujo(size_t k) const;
    float DarU(size_t k) const;
    float DarV(size_t k) const;

private:
    void ConstruirMalla(bool espejo);
    void Transformar(float faseDibujo, float f);
    TVector3 PosicionInterpolada(float f) const;

    bool cargada = false;
    std::vector<uint16_t> indices;
    std::vector<TVerticeBaseOla> base;
    std::vector<TVerticeMallaOla> vertices;
    COlas* propietario = nullptr;
    int32_t columnas = 0;
    int32_t filas = 0;
    float fase = 0.0f;
    float velocidad = 0.0f;
    TVector3 posicion, anterior, siguiente, interpolada;
    float largo = 0.0f;
    float ancho = 0.0f;
    float rumbo = 0.0f;
    float alfa = 0.0f;
    float ultimaAlfa = 0.0f;
    float alfaInterpolada = 0.0f;
    bool oculta = true;
    TVentanaTextura ventana;
};

// The box holding both strips' boxes.
void UnirCajas(const CMallaOla& a, const CMallaOla& b, TVector3* minimo, TVector3* maximo);
