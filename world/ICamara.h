#pragma once
// What the world asks of the game camera: to look at a map point, where it stands and looks for
// the weather, whether shadows are drawn, and the routes and named points a mission gives it. The
// interface's camera implements it.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

constexpr int kLongitudNombreCamara = 256;

// One node of a camera path: where it is and when it is reached.
struct TNodoCamara {
    TVector3 punto;
    float tiempo = 0.0f;
};

// A camera route: the path the camera follows and the path of the point it looks at.
struct TRutaCamara {
    char nombre[kLongitudNombreCamara] = {};
    CVectorDinamico<TNodoCamara> camara;
    CVectorDinamico<TNodoCamara> mira;
};

// A named camera spot: where the camera stands and where it looks.
struct TPuntoCamara {
    char nombre[kLongitudNombreCamara] = {};
    TVector3 posicion;
    TVector3 mira;
};

class ICamara {
public:
    virtual ~ICamara() = default;

    virtual void MirarPunto(const TVector2D& punto) = 0;
    virtual TVector3 DarPosicion() const = 0;
    virtual TVector3 DarDireccion() const = 0;
    // The camera keeps these; it owns them from then on.
    virtual void AnyadirRutaCamara(TRutaCamara* ruta) = 0;
    virtual void AnyadirPuntoCamara(TPuntoCamara* punto) = 0;
};
