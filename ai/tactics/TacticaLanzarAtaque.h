#pragma once
// Tactics that throw one group of troops, again and again, at the nearest target it can reach by
// land: an enemy the brain remembers (the point variant) or a front cell of the brain's influence
// map (the influence variant, which falls back to the remembered enemies while the map shows no
// front). The base holds the whole behaviour; a variant only says how it numbers itself, its
// default periods and where its candidates come from.
//
// A failed choice costs a retry: after five in a row the tactic reports itself finished but keeps
// looking every retry period, and comes back to running as soon as a target turns up. A group
// without a live troop aborts it for good.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/groups/Batallon.h"
#include "ai/tactics/Tactica.h"
#include "base/Vector2D.h"

// What an attack order is doing.
enum TFaseLanzarAtaque : int32_t {
    // No order was ever given: the group only holds its troops.
    E_LANZAR_SIN_ORDEN = 0,
    // The order was given and the group is setting off.
    E_LANZAR_ORDEN_DADA = 1,
    // The group is on its way.
    E_LANZAR_EN_MARCHA = 2,
};

// The variants an owner stores to make the right class again on load.
enum : int32_t {
    VARIANTE_LANZAR_MAPA_INFLUENCIA = 0,
    VARIANTE_LANZAR_PUNTO = 1,
};

// Failed choices allowed before the tactic calls itself finished.
constexpr int32_t kReintentosLanzarAtaque = 5;

class CTacticaLanzarAtaque : public CTactica {
public:
    ~CTacticaLanzarAtaque() override;

    // Tactic Init, then the group on the world for the civilization; periods below 1 take the
    // variant's defaults. 0, or the first failing step's code.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCivilizacion* civilizacion,
                           CCerebroIA* nuevoCerebro, int32_t nuevoPeriodoAtaque,
                           int32_t nuevoPeriodoEspera);

    void End() override;
    // Chooses the first target; true.
    bool Start() override;
    void Update() override;
    void GetTropas(CLista<int32_t>* lista) const override;
    bool TieneTropas() const override;
    // A troop arriving while an attack runs stops the group's orders, so that the next update
    // aims again with it. The data is not read.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    bool EstaCombatiendo() const override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "MoverFisico" (any letter case) with a bool: the group runs, also into attacks. 0 always.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    virtual int32_t DarVariante() const = 0;
    // Default periods, in AI ticks.
    virtual int32_t DarPeriodoAtaque() const = 0;
    virtual int32_t DarPeriodoEspera() const = 0;
    // The variant's target, false when none is reachable.
    virtual bool ElegirObjetivo(TVector2D* punto) = 0;

    // The summed power of the group's live troops.
    int32_t DarPotencia() const { return grupo.DarPotencia(); }
    const CBatallon& DarGrupo() const { return grupo; }
    CBatallon& DarGrupo() { return grupo; }
    int32_t DarFase() const { return fase; }
    int32_t DarCuenta() const { return cuenta; }
    int32_t DarPeriodoAtaqueActual() const { return periodoAtaque; }
    int32_t DarPeriodoEsperaActual() const { return periodoEspera; }
    int32_t DarReintentos() const { return reintentos; }
    const TVector2D& DarObjetivo() const { return objetivo; }

protected:
    // The candidates at the enemies the brain remembers, in the memory's order.
    std::vector<TVector2D> CandidatosMemoria() const;
    // The nearest candidate, by squared distance from the group's accessible centre, that the
    // group can walk to, moved to its passable cell.
    bool ElegirAlcanzable(std::vector<TVector2D> candidatos, TVector2D* punto) const;

private:
    // A new target and the group sent at it; on failure a retry spent and the wait set.
    bool ElegirDestino();
    // Phases 1 and 2: whether the current order is over and a new target is due.
    bool OrdenAgotada();

    CBatallon grupo;
    int32_t fase = E_LANZAR_SIN_ORDEN;
    int32_t cuenta = 0;
    int32_t periodoAtaque = 0;
    int32_t periodoEspera = 0;
    TVector2D objetivo{};
    int32_t reintentos = kReintentosLanzarAtaque;
};

// Targets among the enemy troops the brain remembers.
class CTacticaLanzarAtaquePunto : public CTacticaLanzarAtaque {
public:
    ~CTacticaLanzarAtaquePunto() override = default;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    int32_t DarVariante() const override { return VARIANTE_LANZAR_PUNTO; }
    int32_t DarPeriodoAtaque() const override { return 150; }
    int32_t DarPeriodoEspera() const override { return 30; }
    bool ElegirObjetivo(TVector2D* punto) override;
};

// Targets among the front cells of the brain's influence map.
class CTacticaLanzarAtaqueMapaInfluencia : public CTacticaLanzarAtaque {
public:
    ~CTacticaLanzarAtaqueMapaInfluencia() override = default;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    int32_t DarVariante() const override { return VARIANTE_LANZAR_MAPA_INFLUENCIA; }
    int32_t DarPeriodoAtaque() const override { return 300; }
    int32_t DarPeriodoEspera() const override { return 30; }
    bool ElegirObjetivo(TVector2D* punto) override;
};

// The class names GetName answers.
extern const char kNombreTacticaLanzarAtaquePunto[];
extern const char kNombreTacticaLanzarAtaqueMapaInfluencia[];

// An empty tactic of the stored variant; null for any other value.
CTacticaLanzarAtaque* CrearTacticaLanzarAtaque(int32_t variante);

// An owner's launch tactic in its record: a presence byte, then the variant and the tactic's
// own record. A load replaces (and frees) what the pointer held with a new tactic of the stored
// variant. 0; 1 for an unknown variant; else the first failing step's code, the partly loaded
// tactic freed and the pointer null.
[[nodiscard]] int SerializarTacticaLanzarAtaque(CArchivo* archivo,
                                                CContextoSerializacion* contexto,
                                                CTacticaLanzarAtaque** tactica);
