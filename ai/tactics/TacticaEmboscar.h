#pragma once
// A computer player's group that lies in ambush on the spot: when enemies come into sight it
// hides near the nearest one and sends a small bait troop to draw it in, then strikes whoever
// attacks the bait. It finishes once it has waited without seeing an enemy.
#include <cstdint>

#include "ai/tactics/TacticaEmboscadaComun.h"

// The ambush's states.
enum TEstadoEmboscar : int32_t {
    EMBOSCAR_ESPERANDO = FASE_EMBOSCADA_BUSCANDO,
    EMBOSCAR_DESPLEGANDO = FASE_EMBOSCADA_DESPLEGANDO,
    EMBOSCAR_OCULTO = FASE_EMBOSCADA_OCULTA,
    EMBOSCAR_CAMPO_ABIERTO = FASE_EMBOSCADA_CAMPO_ABIERTO,
    EMBOSCAR_COMBATIENDO = FASE_EMBOSCADA_COMBATIENDO,
};

// What the bait is doing.
enum TFaseCebo : int32_t {
    CEBO_NINGUNO = 0,
    CEBO_ATRAYENDO = 1,
    // It reached its enemy and runs back to the ambush point.
    CEBO_VOLVIENDO_TRAS_CONTACTO = 2,
    // It strayed too far without contact and walks back.
    CEBO_VOLVIENDO_SIN_CONTACTO = 3,
};

// Ticks the ambush waits for enemies after Init.
constexpr int32_t kEsperaInicialEmboscar = 30;
// Milliseconds it waits again after a fight or the open field.
constexpr int32_t kEsperaVueltaEmboscar = 2000;
// A bait troop of this many soldiers or more is split, and the bait is the split-off troop.
constexpr int32_t kSoldadosDividirCebo = 5;
constexpr int32_t kSoldadosCebo = 4;
// Squared distances: the bait turns back near its enemy, or when it strays from the ambush.
constexpr float kDistanciaContactoCebo = 56.25f;
constexpr float kDistanciaAlejamientoCebo = 144.0f;

class CTacticaEmboscar : public CTacticaEmboscadaComun {
public:
    // Ends what ran, every field back to its first value, the group made and the base Init;
    // with world and civilization the group runs and attacks together. 0, or 1 (no group kept)
    // when something is missing or the group cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                           CCerebroIA* nuevoCerebro);

    bool Start() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // The troop joins; a live explorer keeps out of fights.
    void AddTropa(int32_t idTropa, void* datos) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarFaseCebo() const { return faseCebo; }
    int32_t DarCebo() const { return cebo; }
    bool DarCeboDistancia() const { return ceboDistancia; }
    const TVector2D& DarPuntoEmboscada() const { return puntoEmboscada; }
    int32_t DarEnemigoAtraido() const { return enemigoAtraido; }
    int32_t DarVidaCebo() const { return vidaCebo; }

protected:
    const char* NombreTiempoCombate() const override;
    bool ObjetivoRelanzable() const override { return objetivo >= 0; }
    void Correr() override;
    float FactorVision() const override { return 1.5f; }
    void PasoBuscando() override;
    void PasoDesplegando() override;
    void PasoOculto() override;
    void PasoCampoAbierto() override;
    void PasoCombatiendo() override;

private:
    // The weakest troop by type power that is not an explorer, from the ranged troops when
    // there are two or more; a big one gives a split-off troop. Null when none or refused.
    CTropa* ElegirCebo();
    // The bait ordered at the enemy, which it lures from then on.
    void EnviarCebo(CTropa* tropa, const CTropa& enemigo);
    // The bait brought back near its enemy or when it strays; a bait back without contact lures
    // the enemy nearest the ambush point.
    void ConducirCebo();
    // The troop the bait's first attacker is, once the bait was hurt or ran back from contact.
    CTropa* AtacanteDelCebo();
    // The live troop of the id; a dead one empties the id.
    CTropa* Resolver(int32_t* id);

    int32_t faseCebo = CEBO_NINGUNO;
    int32_t esperaVuelta = kEsperaVueltaEmboscar;
    int32_t cebo = -1;
    bool ceboDistancia = false;
    TVector2D puntoEmboscada{};
    int32_t enemigoAtraido = -1;
    int32_t vidaCebo = 0;
};

extern const char kNombreTacticaEmboscar[];
