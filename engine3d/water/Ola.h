#pragma once
// A breaking wave and a wavelet: each runs from its start point toward its end point, thickens,
// breaks into foam and fades. Per tick it sets the targets of its two strips, the front and the
// foam, which draw it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Vector3.h"

// What a wave sets on one of its strips each tick.
struct TTiraOla {
    float alfa = 0.0f;
    float ancho = 0.0f;  // along the heading
    float largo = 0.0f;  // across it, along the coast
    TVector3 posicion;
    bool espejo = false;
};

class COla {
public:
    static constexpr int32_t kEsperando = 0;
    static constexpr int32_t kAcercandose = 1;
    static constexpr int32_t kRompiendo = 2;

    virtual ~COla() = default;
    // From inicio toward fin with length tamano; runs its first tick.
    void Init(const TVector3& inicio, const TVector3& fin, float tamano);
    virtual void Actualizar();

    bool Terminada() const { return terminada; }
    int32_t DarEstado() const { return estado; }
    const TVector3& DarPosicion() const { return posicion; }
    float DarLargo() const { return largo; }
    float DarAnchoMaximo() const { return anchoMaximo; }
    const TTiraOla& DarFrente() const { return frente; }
    const TTiraOla& DarEspuma() const { return espuma; }
    float DarRotura() const { return rotura; }

protected:
    // The front's step along the heading in states 1 and 2, the foam's offset behind it and the
    // break's growth per tick.
    virtual float PasoAcercandose() const { return 0.05f; }
    virtual float PasoRompiendo() const { return 0.09f * std::sin(rotura * 0.3f + 2.8f); }
    virtual float RetrasoEspuma() const { return 0.09f; }
    virtual float CrecimientoRotura() const { return 0.015f; }

    float anchoMaximo = 2.7f;
    float largo = 0.0f;

private:
    void Acercarse();
    void Romper();
    TVector3 Rumbo() const;

    TTiraOla frente;
    TTiraOla espuma;
    TVector3 inicio, fin, posicion, posicionEspuma;
    float rumbo = 0.0f;
    float crecimientoLargo = 0.0f;
    float ancho = 0.05f;
    float alfa = 0.0f;
    float crecimientoAlfa = 0.0f;
    float rotura = 0.4f;
    int32_t estado = kEsperando;
    int32_t retraso = 0;
    bool terminada = false;
};

// A wavelet keeps its speed, slower the longer it is, and carries its foam on its front.
class COnda : public COla {
public:
    void Init(const TVector3& inicio, const TVector3& fin, float tamano);

protected:
    float PasoAcercandose() const override { return 0.05f / std::max(largo, 0.8f); }
    float PasoRompiendo() const override { return PasoAcercandose(); }
    float RetrasoEspuma() const override { return 0.0f; }
    float CrecimientoRotura() const override { return 0.015f / (largo * 0.5f); }
};
