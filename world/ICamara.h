#pragma once
// What the world and the camera sequences ask of the game camera: to look at a map point, to move
// to one, to follow a troop or stop, the logic map it clamps to and follows the ground of, where
// it stands and looks for the weather, whether shadows are drawn, and the routes and placements a
// mission gives it. The interface's camera implements it.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"

class CHandleBool;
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

    // --- what mission scripts place and queue; a camera without them ignores them ---
    // The game camera (true) again, or the free camera.
    virtual void PonerModoJuego(bool /*juego*/) {}
    // The free camera at the position, looking along the direction, at the point, or with the
    // three orientation values.
    virtual void MirarLibrePosDireccion(const TVector3& /*posicion*/,
                                        const TVector3& /*direccion*/) {}
    virtual void MirarLibrePosPunto(const TVector3& /*posicion*/, const TVector3& /*punto*/) {}
    virtual void MirarLibrePosOrientacion(const TVector3& /*posicion*/, float /*a*/, float /*b*/,
                                          float /*c*/) {}
    // Queued orders: stand at a position looking at a point; look at a point or move the eye to
    // one at a key time (seconds, made into paths by CrearSplines); move the eye along the key
    // points given; back to the game camera or not; a pause of milliseconds; a look at the
    // named entity (nothing for an unknown name); a named route; a flight around an entity.
    virtual void EncolarColocacion(const TVector3& /*posicion*/, const TVector3& /*mira*/) {}
    virtual void EncolarPuntoMira(const TVector3& /*punto*/, float /*tiempo*/) {}
    virtual void EncolarPuntoPosicion(const TVector3& /*punto*/, float /*tiempo*/) {}
    virtual void EncolarRecorridoPosicion(const TNodoCamara* /*nodos*/, int32_t /*numero*/) {}
    virtual void EncolarModoJuego(bool /*juego*/) {}
    virtual void EncolarPausa(float /*ms*/) {}
    virtual void EncolarMirarEnte(const char* /*nombre*/) {}
    virtual void EncolarTrayectoria(const char* /*nombre*/, bool /*desdeAnterior*/,
                                    bool /*volver*/, float /*tiempoInicial*/,
                                    float /*tiempoVuelta*/) {}
    virtual void EncolarTrayectoriaMirarEnte(const char* /*nombre*/, bool /*desdeAnterior*/,
                                             bool /*volver*/, float /*tiempoInicial*/,
                                             float /*tiempoVuelta*/) {}
    // The placement of that name (any letter case); null for none.
    virtual TColocacionCamara* BuscarColocacion(const char* /*nombre*/) const { return nullptr; }
    // Key points into paths; the queue run from its head, or emptied.
    virtual void CrearSplines() {}
    virtual void EjecutarOrdenes() {}
    virtual void VaciarOrdenes() {}
    // The handle, set false, that the camera sets true once its queue has run out.
    virtual void PonerHandleFin(CHandleBool* /*handle*/) {}
};
