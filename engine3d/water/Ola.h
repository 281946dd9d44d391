#pragma once
// A breaking wave and a wavelet: each runs from its start point toward its end point, thickens,
// breaks into foam and fades. Per tick it sets the targets of its two strips, the front and the
// foam, which draw it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Vector3.h"
#include "engine3d/water/MallaOla.h"

class COlas;
class CRenderContext;

class COla {
public:
    static constexpr int32_t kEsperando = 0;
    static constexpr int32_t kAcercandose = 1;
    static constexpr int32_t kRompiendo = 2;
    static constexpr int32_t kColumnas = 2;
    static constexpr int32_t kFilas = 8;

    virtual ~COla() = default;
    // From inicio toward fin with length tamano, its strips showing the wave texture of that
    // index of the owner (which may be null); runs its first tick. 0, or a strip's failure.
    [[nodiscard]] int Init(COlas* propietario, const TVector3& inicio, const TVector3& fin,
                           float tamano, int32_t textura);
    virtual void Actualizar();

    // Per frame: the strips' drawn vertices, their light, and the strips drawn front first.
    void Interpolar(float f);
    void Iluminar(const TLuzTerreno& luz);
    void Dibujar(CRenderContext* contexto) const;
    // Both strips' boxes together, recomputed after a tick moved them.
    void DarCaja(TVector3* minimo, TVector3* maximo);

    bool Terminada() const { return terminada; }
    int32_t DarEstado() const { return estado; }
    const TVector3& DarPosicion() const { return posicion; }
    float DarLargo() const { return largo; }
    float DarAnchoMaximo() const { return anchoMaximo; }
    const CMallaOla& DarFrente() const { return frente; }
    const CMallaOla& DarEspuma() const { return espuma; }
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

    CMallaOla frente;
    CMallaOla espuma;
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
    bool cajaCambiada = true;
    TVector3 cajaMinimo, cajaMaximo;
};

// A wavelet keeps its speed, slower the longer it is, and carries its foam on its front.
class COnda : public COla {
public:
    [[nodiscard]] int Init(COlas* propietario, const TVector3& inicio, const TVector3& fin,
                           float tamano, int32_t textura);

protected:
    float PasoAcercandose() const override { return 0.05f / std::max(largo, 0.8f); }
    float PasoRompiendo() const override { return PasoAcercandose(); }
    float RetrasoEspuma() const override { return 0.0f; }
    float CrecimientoRotura() const override { return 0.015f / (largo * 0.5f); }
};
