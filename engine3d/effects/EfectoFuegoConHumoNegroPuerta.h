#pragma once
// A burning gate: two fires with black smoke, one on each leaf, that swing out and forward as the
// gate opens and back as it closes, along the world's x axis.
#include <cstdint>

#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EfectoFuegoConHumoNegro.h"
#include "world/ParametrosEfectos.h"

enum TEstadoPuertaFuego : int32_t {
    PUERTA_FUEGO_CERRADA = 0,
    PUERTA_FUEGO_ABRIENDO = 1,
    PUERTA_FUEGO_ABIERTA = 2,
    PUERTA_FUEGO_CERRANDO = 3,
};

class CEfectoFuegoConHumoNegroPuerta
    : public CEfectoCompuestoDoble<TParamsEfectoFuego, TParamsEfectoHumo> {
public:
    // The leaves' fires are half as wide and deep as the record's. Both leaves are set up; 0 or
    // the first failure.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsEfectoFuego* fuego,
                 const TParamsEfectoHumo* humo);
    void Abrir() { estado = PUERTA_FUEGO_ABRIENDO; }
    void Cerrar() { estado = PUERTA_FUEGO_CERRANDO; }
    // The gate's modes: opening (1) or closing (3).
    void PonerModo(int32_t modo) override;
    // Only the gate's own point: the leaves are placed by each update.
    using CEfectoCompuesto::PonerPosicion;
    void PonerPosicion(float x, float y, float z) override { CEfecto::PonerPosicion(x, y, z); }
    void Actualizar(uint32_t tiempoMs) override;
    int32_t DarTipo() const override { return 12; }

    int32_t DarEstado() const { return estado; }
    float DarApertura() const { return apertura; }
    CEfectoFuegoConHumoNegro& DarHoja(int32_t i) { return hojas[i]; }

protected:
    int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                    const TParamsEfectoFuego& nuevoFuego,
                    const TParamsEfectoHumo& nuevoHumo) override {
        return Init(nuevaLista, viento, &nuevoFuego, &nuevoHumo);
    }

private:
    void AvanzarEstado();
    void ColocarHojas();

    TParamsEfectoFuego fuegoHojas;  // the record with its rectangle halved
    CEfectoFuegoConHumoNegro hojas[2];
    int32_t estado = PUERTA_FUEGO_CERRADA;
    float apertura = 0.0f;
};
