#pragma once
// What the world and the camera sequences ask of the game camera: to look at a map point, to move
// to one, to follow a troop or stop, the logic map it clamps to and follows the ground of, where
// it stands and looks for the weather, whether shadows are drawn, and the routes and placements a
// mission gives it. The interface's camera implements it.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CMapaLogico;

constexpr int kLongitudNombreCamara = 256;

// One key point of a camera route: where it is and when it is reached (seconds).
struct TNodoCamara {
    TVector3 punto;
    float tiempo = 0.0f;
};

// A named camera route: the key points of the point looked at and of the eye.
struct TRutaCamara {
    char nombre[kLongitudNombreCamara] = {};
    CVectorDinamico<TNodoCamara> mira;
    CVectorDinamico<TNodoCamara> camara;
};

// A named camera placement: where the camera looks and where it stands.
struct TColocacionCamara {
    char nombre[kLongitudNombreCamara] = {};
    TVector3 mira;
    TVector3 posicion;
};

class ICamara {
public:
    virtual ~ICamara() = default;

    // Looks at the ground point (x, z); suave blends from the old view over one tick,
    // restablecer brings back the standard angles and zoom.
    virtual void MirarPunto(const TVector2D& punto, bool suave, bool restablecer) = 0;
    // The running game's logic map, or null outside a game.
    virtual void PonerMapa(CMapaLogico* mapa) = 0;
    // Follows the entity (kind 1: an entity id) while the local player sees it.
    virtual void EngancharATropa(int32_t tipo, int32_t id) = 0;
    // Moves the look-at point to (x, z) at velocidad map units per tick; stops any movement.
    virtual void MoverAPunto(const TVector2D& punto, float velocidad) = 0;
    virtual void PararMovimiento() = 0;
    // The ground point looked at (the free camera: under its eye).
    virtual TVector2D DarPuntoSuelo() const = 0;
    // Game camera (true) or free camera placed by scripts (false).
    virtual bool EstaEnModoJuego() const = 0;
    // The eye and its viewing direction of the current frame.
    virtual TVector3 DarPosicion() const = 0;
    virtual TVector3 DarDireccion() const = 0;
    // The camera keeps these; it owns them from then on.
    virtual void AnyadirRuta(TRutaCamara* ruta) = 0;
    virtual void AnyadirColocacion(TColocacionCamara* colocacion) = 0;
};
