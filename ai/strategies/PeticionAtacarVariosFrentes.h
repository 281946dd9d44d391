#pragma once
// The request to attack a set of enemy troops for the objective that found them: the reserve's
// troops within reach of the point, in order, up to the maximum power.
#include <cstdint>
#include <vector>

#include "ai/strategies/Peticion.h"

class CPeticionAtacarVariosFrentes : public CPeticion {
public:
    // 1, ended, without targets or when the troops within reach stay below the minimum power.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, CReservaTropas* reserva,
                           int32_t nuevoSolicitante, int32_t nuevaClave, int32_t minima,
                           int32_t maxima, float distancia2, const TVector2D& nuevoPunto,
                           const std::vector<int32_t>* nuevosObjetivos);
    bool EsIgual(const CPeticion& otra) const override;
    int32_t GetTipo() const override;
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override;

    int32_t DarIdSolicitante() const { return idSolicitante; }
    int32_t DarClave() const { return clave; }
    const std::vector<int32_t>& DarObjetivos() const { return objetivosEnemigos; }

private:
    bool SeleccionarAtaqueTropas(CReservaTropas* reserva);

    int32_t idSolicitante = -1;
    int32_t clave = 0;
    TVector2D punto{};
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    float distanciaMaxima2 = 0.0f;
    std::vector<int32_t> objetivosEnemigos;
};
