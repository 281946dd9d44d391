#pragma once
// Hunts listed enemy troops with a pool of troops: at a fixed period the free troops nearest to
// the next target, enough of them to reach the attack power, become a new troop group sent after
// that target, which re-aims every 30 ticks while the target keeps moving. An attack whose target
// dies or is reached gives its troops back to the pool. It never finishes by itself.
#include <cstdint>

#include "ai/tactics/Tactica.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CBatallon;
class CTropa;

// The name a script gives the auxiliary troop group holds at most one less.
constexpr int kTamGrupoAuxiliar = 256;
// Defaults of the attack's timing and strength.
constexpr int32_t kIntervaloReapuntar = 30;
constexpr int32_t kPeriodoAtaque = 300;
constexpr int32_t kPotenciaAtaque = 5000;
// A target that moved farther than this (squared, in cells) from the last attack point is
// followed.
constexpr float kDistancia2Reapuntar = 9.0f;

// One running attack: its own troop group after one target.
struct TAtaqueTropas {
    // Owned.
    CBatallon* batallon = nullptr;
    // A soldier of the target troop, which follows it through splits.
    int32_t idUnidadObjetivo = -1;
    int32_t idTropaObjetivo = -1;
    // Ticks left to the next re-aim.
    int32_t cuentaAtras = 0;
    TVector2D ultimoPuntoAtaque;
};

class CTacticaAtacarTropas : public CTactica {
public:
    CTacticaAtacarTropas() = default;
    ~CTacticaAtacarTropas() override;

    // When active: every attack's group ended and freed, then the base.
    void End() override;
    // Running; true.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_ATACAR_TROPAS; }
    // Every troop given, free or in an attack.
    void GetTropas(CLista<int32_t>* tropas) const override;
    // The troop was given to the tactic (free or in an attack).
    bool ContieneTropa(int32_t idTropa) const override;
    // A troop given to the tactic still lives: an owner that drops tactics without troops must
    // not drop their attacks with them.
    bool TieneTropas() const override;
    // A live troop joins the pool, defensive; the next target choice starts over.
    void AddTropa(int32_t idTropa, void* datos) override;
    // The record below after the base one. 1 without archive or context; else the first error
    // (a count beyond the bytes left is one).
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "TiempoParaAtaque" (seconds), "PotenciaAtaque" and "GrupoAuxiliar", any letter case;
    // anything else changes nothing. Always 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    // The base initialisation; empty lists, default timing and power, the first launch on the
    // first step. 0.
    int Init(CCerebroIA* nuevoCerebro);
    // The troop of the entity (a troop, or a soldier's troop) becomes a target through its first
    // soldier. Anything else, or a troop without soldiers, adds nothing; false then.
    bool AnyadirObjetivo(int32_t idEnte);

    int32_t DarTick() const { return tick; }
    int32_t DarSiguienteAtaque() const { return siguienteAtaque; }
    int32_t DarPeriodoAtaque() const { return periodoAtaque; }
    int32_t DarPotenciaAtaque() const { return potenciaAtaque; }
    const char* DarGrupoAuxiliar() const { return grupoAuxiliar; }
    const CLista<int32_t>& DarTropasLibres() const { return libres; }
    const CLista<int32_t>& DarObjetivos() const { return objetivos; }
    const CLista<TAtaqueTropas*>& DarAtaques() const { return ataques; }

private:
    // True when the attack is over: its troops went back to the pool and its group was freed.
    bool ActualizarAtaque(TAtaqueTropas* ataque);
    void LanzarAtaque();
    // The unit and troop of the next target in turn; false when there is none this time.
    bool ElegirObjetivo(int32_t* idUnidad, CTropa** tropa);
    void PurgarObjetivos();
    // Where the group goes to reach the target troop.
    TVector2D PuntoAtaque(const CTropa* objetivo, const CBatallon* batallon) const;
    // The group may attack only the one-soldier troops among the targets.
    void RenovarRestringidas(CBatallon* batallon) const;
    void Mover(CBatallon* batallon, const TVector2D& punto) const;
    // Tops the pool up from the auxiliary troop group up to the attack power.
    void ReclutarAuxiliares();
    // The group of the attack ended and freed.
    static void LiberarAtaque(TAtaqueTropas* ataque);
    void LiberarAtaques();
    [[nodiscard]] int SerializarAtaques(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarAtaque(TAtaqueTropas* ataque, CArchivo* archivo,
                                       CContextoSerializacion* contexto);

    int32_t tick = 0;
    int32_t siguienteAtaque = 1;
    int32_t intervaloReapuntar = kIntervaloReapuntar;
    int32_t periodoAtaque = kPeriodoAtaque;
    int32_t potenciaAtaque = kPotenciaAtaque;
    CCivilizacion* civilizacion = nullptr;
    CLista<int32_t> tropas;
    CLista<int32_t> libres;
    CLista<int32_t> objetivos;
    // Owned records.
    CLista<TAtaqueTropas*> ataques;
    int32_t siguienteObjetivo = 0;
    char grupoAuxiliar[kTamGrupoAuxiliar] = {};
};
