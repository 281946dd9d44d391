#pragma once
// Magic sparks of abilities: sparks from a rectangle or from any number of points, rising on
// slanted lines (or drifting in a whirl for clase 3) at a steady rate that slows with the
// intensity. The clase picks the spark cell, the sizes and the lives.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/EfectoReloj.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoMagia : public CEfectoReloj {
public:
    static constexpr int32_t kCapacidad = 200;

    // Null parameters are the defaults; the turbulence is not used; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsMagia* nuevos);
    void AplicarParametros(const TParamsMagia& nuevos);
    void PonerIntensidad(float valor) override;
    void PonerAngulo(float valor);
    void PonerEscala(float valor);
    // Clases 2 and 3 stand 1.0 higher.
    using CEfecto::PonerPosicion;
    void PonerPosicion(float x, float y, float z) override;
    // A new source of the effect's own at p.
    void AgregarFoco(const TVector3& p);
    void QuitarFocos() { focos.VaciarFocos(); }
    // A source of its own that follows the owner's point; the point's activo takes its id.
    void AnyadirPunto(TPuntoEfecto* punto) override;
    void QuitarPunto(TPuntoEfecto* punto) override;
    int32_t DarTipo() const override { return 13; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;
    // The block number is the clase.
    [[nodiscard]] int32_t ConfigurarBloque(int32_t numero, CListaEfectos* nuevaLista,
                                           CTurbulencia* viento,
                                           const TParametrosEfecto* bloque) override;

    float DarIntervaloMinimo() const { return intervaloMinimo; }
    float DarIntervaloMaximo() const { return intervaloMaximo; }
    const TParamsMagia& DarParametros() const { return parametros; }
    int32_t DarNumFocos() const { return focos.DarNumFocos(); }

protected:
    // At full intensity every interval is the minimum.
    uint32_t SiguienteIntervalo() override;

private:
    float Alzado() const;

    float intervaloMinimo = 1.0f;
    float intervaloMaximo = 2.5f;
    float angulo = 0.0f;
    TParamsMagia parametros;
    float escala = 0.5f;
    CEmisorRectangulo rectangulo;
    CEmisorFocos focos;
    CActualizadorEspiral espiral;
    CActualizadorRemolino remolino;
    CDibujadorChispas chispas;
};
