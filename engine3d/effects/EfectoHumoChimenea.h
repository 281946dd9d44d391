#pragma once
// Chimney smoke: a puff every 150 to 250 ms from one point, rising slowly, drawn after the
// scenery's blended objects.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"

class CEfectoHumoChimenea : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 60;

    // Null oscuro is false; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const bool* nuevoOscuro);
    void AplicarParametros(bool nuevoOscuro);
    bool EsOscuro() const { return oscuro; }
    void Actualizar(uint32_t tiempoMs) override;
    void PonerColor(uint32_t valor) override;
    int32_t DarPasada() const override { return 1; }
    int32_t DarTipo() const override { return 1; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

private:
    uint32_t ultima = 0;
    uint32_t siguiente = 0;
    bool oscuro = false;
    CEmisorAnillo anillo;
    CActualizadorHumo subida;
    CDibujadorHumo humo;
};
