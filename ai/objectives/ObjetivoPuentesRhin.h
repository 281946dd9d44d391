#pragma once
// Fights for a bridge. The troops attack across it; when the enemy remembered near the bridge
// clearly outweighs the own side there they slip away, from there they charge berserk once the
// skirmish has engaged, or attack again once the balance is back, and a berserk charge that has
// gone quiet slips away again. While it fights it brings reinforcements of a named troop group in
// timed windows, as reinforcement objectives. It finishes once the attacking group stands on a
// bridge of its own side, and never gives a troop away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/Tactica.h"

class CObjetivoPuentesRhin : public CObjetivo {
public:
    CObjetivoPuentesRhin() = default;
    ~CObjetivoPuentesRhin() override;

    // The tactic and the priority group's name go, then the base.
    void End() override;
    void Update() override;
    void Preparar() override {}
    // The tactic starts; the reinforcements' reference point is then the attack's access point.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_PUENTES_RHIN; }
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    // Settled: the troop manager can take troops only from the free list, which stays empty.
    bool EstaAsentado() const override { return true; }
    // The base record, the tactic by type, the points, powers, settings, group name and window
    // timing. 0; 1 without archive or context or for a tactic type no class answers; else the
    // first error. A failed load keeps no tactic and no group name.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "GrupoPrioritario" (a text), "MaxPotRefuerzo", "MinPeriodoRefuerzos",
    // "MaxPeriodoRefuerzos", "VecesPedirRefuerzos", "DuracionVez" (seconds for the periods and
    // the window), "VentajaQuieroPedirRefuerzos", "VentajaEnemigaHuir" (numbers); any other call
    // goes to the base. 1 with "Parametros Incorrectos" for one of these without its value.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }

    // The base initialisation (its failure answered), the defaults, the bridge at the place (a
    // scaffold that builds one standing there, else the structure under it) and a new bridge
    // attack on it. 0; 1 without a structure there or when the attack cannot be made (the
    // objective ended).
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& lugar);

    CTactica* DarTactica() const { return tactica.get(); }
    const TVector2D& DarPuntoPuente() const { return puntoPuente; }
    const TVector2D& DarPuntoTactica() const { return puntoTactica; }
    bool EstaTerminado() const { return terminado; }
    int32_t DarPotenciaPropia() const { return potenciaPropia; }
    int32_t DarPotenciaEnemiga() const { return potenciaEnemiga; }
    const char* DarGrupoPrioritario() const { return grupoPrioritario; }
    float DarVentajaPedirRefuerzos() const { return ventajaPedirRefuerzos; }
    float DarVentajaEnemigaHuir() const { return ventajaEnemigaHuir; }
    int32_t DarMaxPotRefuerzo() const { return maxPotRefuerzo; }
    int32_t DarMinPeriodoRefuerzos() const { return minPeriodoRefuerzos; }
    int32_t DarMaxPeriodoRefuerzos() const { return maxPeriodoRefuerzos; }
    int32_t DarVecesPedirRefuerzos() const { return vecesPedirRefuerzos; }
    int32_t DarDuracionVez() const { return duracionVez; }
    int32_t DarPotenciaRestante() const { return potenciaRestante; }
    int32_t DarTicksVentana() const { return ticksVentana; }
    int32_t DarTicksSiguienteVentana() const { return ticksSiguienteVentana; }

private:
    // The settings' defaults, no window, no powers, no group name.
    void PonerValoresPorDefecto();
    void LiberarGrupoPrioritario();
    // Own (allied) troops standing near the bridge and the enemy remembered there.
    void CalcularPotencias();
    // The window countdowns, and a request for what the enemy's advantage calls for.
    void PasoRefuerzos();
    void DecidirTactica();
    // The current tactic's troops pass to a new, started tactic of the type; nothing when the
    // current one is of that type already or the new one cannot be made.
    void CambiarTactica(int32_t tipo);
    std::unique_ptr<CTactica> NuevaTactica(int32_t tipo) const;
    // Up to the amount of the priority group's troops go as reinforcements (see the window).
    void PedirRefuerzos(int32_t cantidad);
    // The priority group's live troops that are not this objective's and that no reinforcement
    // objective holds, in the group's order; their summed power in *potencia.
    std::vector<int32_t> Candidatas(int32_t* potencia) const;
    // Cluster by cluster, nearest the bridge first, troops until the amount is covered; the power
    // sent.
    int32_t EnviarPorCumulos(const std::vector<int32_t>& candidatas, int32_t cantidad,
                             const TPuntoRefuerzo& punto);
    // A new reinforcement objective of this one at the point, with the troops, prepared, started
    // and handed to the strategy.
    void EnviarRefuerzo(const std::vector<int32_t>& ids, const TPuntoRefuerzo& punto);

    std::unique_ptr<CTactica> tactica;
    TVector2D puntoPuente{};
    TVector2D puntoTactica{};
    bool terminado = false;
    int32_t potenciaPropia = 0;
    int32_t potenciaEnemiga = 0;
    char* grupoPrioritario = nullptr;  // owned
    float ventajaPedirRefuerzos = 1.5f;
    float ventajaEnemigaHuir = 2.0f;
    int32_t maxPotRefuerzo = 100000;
    int32_t minPeriodoRefuerzos = 900;
    int32_t maxPeriodoRefuerzos = 900;
    int32_t vecesPedirRefuerzos = 100;
    int32_t duracionVez = 300;
    int32_t potenciaRestante = 100000;
    int32_t ticksVentana = 0;
    int32_t ticksSiguienteVentana = 0;
};
