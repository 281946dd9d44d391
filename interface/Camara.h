#pragma once
// The game camera until the interface's own work lands: it keeps the point it was told to look
// at and looks straight down on it from a fixed height, with shadows drawn; it keeps the
// mission's camera routes and points for the interface to play.
#include <memory>
#include <vector>

#include "world/ICamara.h"

class CCamara : public ICamara {
public:
    void MirarPunto(const TVector2D& punto) override { objetivo = punto; }
    TVector3 DarPosicion() const override { return CrearVector3(objetivo.x, kAltura, objetivo.z); }
    TVector3 DarDireccion() const override { return CrearVector3(0.0f, -1.0f, 0.0f); }
    bool DibujaSombras() const override { return true; }
    void AnyadirRutaCamara(TRutaCamara* ruta) override { rutas.emplace_back(ruta); }
    void AnyadirPuntoCamara(TPuntoCamara* punto) override { puntos.emplace_back(punto); }

private:
    static constexpr float kAltura = 40.0f;

    TVector2D objetivo;
    std::vector<std::unique_ptr<TRutaCamara>> rutas;
    std::vector<std::unique_ptr<TPuntoCamara>> puntos;
};
