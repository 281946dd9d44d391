#pragma once
// A ring of sparks circling a troop: sparks born on a wobbling circle every 15 ms or so, the
// circle following the troop half a move behind.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/EfectoReloj.h"
#include "engine3d/effects/EmisorParticulas.h"

class CEfectoAura : public CEfectoReloj {
public:
    static constexpr int32_t kCapacidad = 100;

    // The flag is kept; null is false; 0.
    int32_t Init(CListaEfectos* nuevaLista, const bool* nuevaBandera);
    void AplicarParametros(bool nuevaBandera);
    // The circle's radius becomes 0.35 r.
    void PonerRadio(float r);
    // The living sparks follow half of the move.
    using CEfecto::PonerPosicion;
    void PonerPosicion(float x, float y, float z) override;
    int32_t DarTipo() const override { return 17; }
    // Block value 0, when given, is the troop's size for PonerRadio.
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    float DarRadio() const { return radio; }

protected:
    // Every 15 ms at full intensity, up to 25 ms at none.
    uint32_t SiguienteIntervalo() override;

private:
    CEmisorCirculo circulo;
    CActualizadorHumo humo;
    CDibujadorChispas chispas;
    float radio = 2.0f;
    bool bandera = false;
};
