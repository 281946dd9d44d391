#pragma once
// A still line of foam along a polyline: per segment a lower and an upper strip, the upper one
// pulsing with a phase of its own.
#include <cstdint>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/water/MallaOla.h"

class COlas;
class CRenderContext;

struct TSegmentoEspuma {
    CMallaOla inferior;
    CMallaOla superior;
    TVector3 posicion;
    float fase = 0.0f;
    float velocidad = 0.0f;
    bool visible = true;
    TVector3 cajaMinimo, cajaMaximo;
    bool cajaCambiada = true;
};

class CLineaEspuma {
public:
    // 0, or 1 with fewer than 2 points. The strips show the owner's wave texture of that index
    // (the owner may be null). Runs one tick.
    [[nodiscard]] int Init(COlas* propietario, const std::vector<TVector3>& puntos,
                           int32_t textura);
    void Actualizar();
    // Per frame: which segments are in view, lighting those (luz may be null: left unlit).
    void CalcularVisibles(const TLuzTerreno* luz, CRenderContext* contexto);
    void ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz);
    void Interpolar(float f);
    void Dibujar(CRenderContext* contexto) const;
    // Red lines between the points.
    void DibujarDepuracion(CRenderContext* contexto) const;

    const std::vector<TSegmentoEspuma>& DarSegmentos() const { return segmentos; }
    int32_t DarTextura() const { return textura; }

private:
    std::vector<TVector3> puntos;
    std::vector<TSegmentoEspuma> segmentos;
    int32_t textura = 0;
};
