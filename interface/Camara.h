#pragma once
// The game camera until its own work lands: it keeps the point it was told to look at and looks
// straight down on it from its distance, facing along the map's x axis; it
// keeps the mission's camera routes and points for the interface to play. The game mode sets its
// distance and marks its view as changed; Tick and Actualizar carry that mark into a step.
#include <cstdint>
#include <memory>
#include <vector>

#include "world/ICamara.h"

class CCamara : public ICamara {
public:
    static constexpr float kDistanciaDefecto = 40.0f;

    // Back to the default distance, looking at the map origin with nothing changed. 0.
    [[nodiscard]] int32_t Init();

    void MirarPunto(const TVector2D& punto, bool suave, bool restablecer) override;
    void PonerMapa(CMapaLogico*) override {}
    void EngancharATropa(int32_t, int32_t) override {}
    bool EstaEnModoJuego() const override { return true; }
    TVector3 DarPosicion() const override;
    TVector3 DarDireccion() const override { return CrearVector3(0.0f, -1.0f, 0.0f); }
    void AnyadirRuta(TRutaCamara* ruta) override { rutas.emplace_back(ruta); }
    void AnyadirColocacion(TColocacionCamara* punto) override { puntos.emplace_back(punto); }

    // The heading about the vertical axis, in radians; 0 faces along x.
    float DarGiro() const { return giro; }
    // The point on the ground the camera stands over.
    TVector2D DarPuntoSuelo() const { return objetivo; }
    void PonerDistancia(float nueva) { distancia = nueva; }
    float DarDistancia() const { return distancia; }
    // One 66 ms tick: the extra progress of the last tick becomes the previous one.
    void Tick(uint32_t tiempo);
    // One frame: a changed view has been taken into account.
    void Actualizar();
    int32_t DarNumTicks() const { return ticks; }
    int32_t DarNumRutas() const { return int32_t(rutas.size()); }

    // Set when the view must be built again; the two extra progress factors of a camera move.
    bool vistaCambiada = false;
    float progresoExtra = 1.0f;
    float progresoExtraAnterior = 1.0f;

private:
    TVector2D objetivo;
    float distancia = kDistanciaDefecto;
    float giro = 0.0f;
    int32_t ticks = 0;
    std::vector<std::unique_ptr<TRutaCamara>> rutas;
    std::vector<std::unique_ptr<TColocacionCamara>> puntos;
};
