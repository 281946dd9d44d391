#pragma once
// A band of troops pulled back to safety: to the exit point of a village its side already holds
// (the one with the cheapest route through the influence map), else to where the influence map is
// strongest. The troops run to a script zone round that place; those that reach it join the
// village's conquest objective.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/TacticaHuir.h"
#include "base/Vector2D.h"

struct TClaseMovimiento;

class CObjetivoRetirada : public CObjetivo {
public:
    // Radius of the zone made round the destination.
    static constexpr float kRadioZona = 30.0f;

    CObjetivoRetirada() = default;
    ~CObjetivoRetirada() override { CObjetivoRetirada::End(); }

    // The base's Init; no tactic, no zone, the destination (0, 0). For a given village conquest
    // objective the retreat goes to its village's exit point and hands the troops to it; 1 when
    // that village is no structure (the objective's id is kept). 0 otherwise.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, const CObjetivo* conquista);

    // The tactic ends and the zone leaves the world's list.
    void End() override;
    // The base step; then the tactic steps and the troops inside the zone are handed over, or,
    // without a tactic, another start.
    void Update() override;
    void Preparar() override {}
    // With a living troop: the destination (unless given), the zone round it and the flight of
    // every troop to it.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_RETIRADA; }
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    bool EstoyCombatiendo() const override;
    // The base record, the tactic, the destination, the zone and the village objective.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Every living troop, each of value 0: the troop manager may take any at any time.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    const CTacticaHuir* DarTactica() const { return tactica.get(); }
    const TVector2D& DarPuntoRetirada() const { return puntoRetirada; }
    int32_t DarZonaRetirada() const { return zonaRetirada; }
    int32_t DarIdObjetivoPueblo() const { return idObjetivoPueblo; }

private:
    // A settled village conquest of the strategy and its village's exit point.
    struct TPuebloAsentado {
        int32_t idObjetivo;
        TVector2D salida;
    };

    std::vector<TPuebloAsentado> BuscarPueblosAsentados() const;
    // The held village the troops reach at least cost; false when none has a route.
    bool ElegirPueblo(const std::vector<TPuebloAsentado>& pueblos, const TVector2D& centro,
                      const TClaseMovimiento& clase);
    // The strongest point of the influence map.
    void PuntoSeguro();
    void CrearTactica();
    void EntregarTropasEnZona();
    void QuitarZona();

    std::unique_ptr<CTacticaHuir> tactica;
    TVector2D puntoRetirada{};
    int32_t zonaRetirada = -1;
    int32_t idObjetivoPueblo = -1;
};
