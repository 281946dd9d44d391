#pragma once
// A burning building: a fire with black smoke over it, turned and tinted together.
#include <cstdint>

#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EfectoFuego.h"
#include "engine3d/effects/EfectoHumoNegro.h"
#include "world/ParametrosEfectos.h"

class CEfectoFuegoConHumoNegro
    : public CEfectoCompuestoDoble<TParamsEfectoFuego, TParamsEfectoHumo> {
public:
    // Null records are the defaults; 0 or the first part's failure.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsEfectoFuego* fuego,
                 const TParamsEfectoHumo* humo);
    void PonerAngulo(float valor);
    // Both parts take it; the black smoke still draws in white.
    void PonerColor(uint32_t valor) override;
    int32_t DarTipo() const override { return 7; }

    CEfectoFuego& DarFuego() { return llamas; }
    CEfectoHumoNegro& DarHumo() { return humo; }

protected:
    int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                    const TParamsEfectoFuego& nuevoFuego,
                    const TParamsEfectoHumo& nuevoHumo) override {
        return Init(nuevaLista, viento, &nuevoFuego, &nuevoHumo);
    }

private:
    CEfectoFuego llamas;
    CEfectoHumoNegro humo;
    float angulo = 0.0f;
};
