#pragma once
// Rings on the water around something that moves in it. The owner hands it the mover's position
// every tick; a ring is due at a steady rate and now and then when the mover's distance changes.
// An emitter-only instance draws nothing and feeds the rings of a shared visible one.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoOndaAgua : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 200;

    CEfectoOndaAgua();
    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsOndaAgua* nuevos);
    void AplicarParametros(const TParamsOndaAgua& nuevos);
    // The mover at (x, y, z): ritmo more of a ring is due, objetivo takes the rings (null: this
    // one). Whether the steady rate made a ring due.
    bool Avanzar(float x, float y, float z, float ritmo, CEfecto* objetivo);
    void Actualizar(uint32_t tiempoMs) override;
    int32_t DarTipo() const override { return 5; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    bool DarEmitir() const { return emitir != 0; }
    float DarAcumulador() const { return acumulador; }

private:
    int32_t emitir = 0;
    float acumulador = 0.0f;
    float ultimaDistancia = 0.0f;
    TParamsOndaAgua parametros;
    CEmisorAnillo anillo;
    CActualizadorAscenso ascenso;
    CDibujadorOnda onda;
};
