#pragma once
// Hunts down and captures enemy troops with one hunt tactic, keeping a minimum power: troops
// beyond it are free for the troop manager to take elsewhere.
#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaCazaYCaptura.h"

class CObjetivoCazaYCaptura : public CObjetivoTactica<CTacticaCazaYCaptura> {
public:
    // The base step, then the tactic's end reaches the objective.
    void Update() override;
    void Preparar() override {}
    int32_t GetTipo() const override { return OBJETIVO_CAZA_Y_CAPTURA; }
    // A role given with the troop names its squad in the hunt.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // {the troop's squad, 0} while the tactic holds the troop; none otherwise.
    std::unique_ptr<TRolTropa> DarRolTropa(int32_t idTropa) const override;
    // The minimum power (never below 0): the desired advantage would scale an estimate of the
    // enemy's power that is always 0.
    int32_t PotenciaDeseada() const override;
    bool EstaAsentado() const override { return true; }
    // The base record, then the tactic, the two advantages and the minimum power.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "VENTAJA_MINIMA_ATAQUE", "VENTAJA_DESEADA_ATAQUE" (the value read as a float whatever
    // its type) and "POTMIN_CAZA_Y_CAPTURA" (truncated). 1 with "Parametros Incorrectos"
    // without a keyword and a value, with "Parametro desconocido" for any other keyword.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // In list order, the troops kept until their power reaches the minimum; every later one is
    // free with value 0.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // The base initialisation, the hunt tactic, and the advantages and minimum power of the
    // side's attitude. 0, or the first error (the objective ended).
    int Init(CCerebroIA* nuevoCerebro);

    float DarVentajaMinima() const { return ventajaMinima; }
    float DarVentajaDeseada() const { return ventajaDeseada; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }

private:
    float ventajaMinima = 0.0f;
    float ventajaDeseada = 0.0f;
    int32_t potenciaMinima = 0;
};
