#pragma once
// An attack by one group of troops with a launch-attack tactic, which chooses its targets either
// from the brain's influence map (the planner's attacks) or among the remembered enemies (a
// script's general attack). The objective keeps only the troops its minimum attack power needs
// and offers the rest as free troops; it runs while its tactic runs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/objectives/Objetivo.h"

class CTacticaLanzarAtaque;

class CObjetivoAtacarZona2 : public CObjetivo {
public:
    CObjetivoAtacarZona2() = default;
    ~CObjetivoAtacarZona2() override;

    // The base's initialisation, the advantages copied from the attitude, and a new tactic of
    // the influence-map variant (true) or the point variant (false). 0, or the first failing
    // step's code with the objective ended.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, bool porMapaInfluencia);

    // The tactic deleted first, then the base.
    void End() override;
    // Powers, the base step, the tactic's step; the objective follows the tactic's state.
    void Update() override;
    void Preparar() override {}
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_ATACAR_ZONA2; }
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return potenciaDeseadaAtaque; }
    bool EstaAsentado() const override { return false; }
    // The base record, then the tactic (presence, variant, record), the powers and advantages.
    // 1 for an unknown variant; a failed load leaves no tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "VENTAJA_MINIMA_ATAQUE" and "VENTAJA_DESEADA_ATAQUE" with a value; nothing else, not even
    // the base's keywords.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The tactic group's power over the desired power, at most 1; 1 while nothing is desired.
    void CalcularPrioridad() override;
    // While the tactic does not fight: the troops beyond the minimum power, in troop order.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    CTacticaLanzarAtaque* DarTactica() const { return tactica; }
    int32_t DarPotenciaMinimaAtaque() const { return potenciaMinimaAtaque; }
    float DarVentajaMinimaAtaque() const { return ventajaMinimaAtaque; }
    float DarVentajaDeseadaAtaque() const { return ventajaDeseadaAtaque; }

private:
    void CalcularPotencias();
    // The objective's state follows the tactic's after the tactic's step.
    void SeguirTactica();

    CTacticaLanzarAtaque* tactica = nullptr;  // owned
    int32_t potenciaMinimaAtaque = 0;
    int32_t potenciaDeseadaAtaque = 0;
    // Kept for scripts and saves; the powers read the attitude's own values.
    float ventajaMinimaAtaque = 0.0f;
    float ventajaDeseadaAtaque = 0.0f;
};
