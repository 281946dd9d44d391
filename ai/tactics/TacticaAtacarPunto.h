#pragma once
// Marches one troop group to a point on the defensive and turns it offensive once every member
// has arrived and the group is not engaged, so it does not get drawn into fights on the way.
#include "ai/tactics/TacticaBatallon.h"

// A member stands at the point within this squared distance.
constexpr float kDistancia2LlegadaPunto = 100.0f;

class CTacticaAtacarPunto : public CTacticaBatallon {
public:
    CTacticaAtacarPunto() = default;

    // Running; the point moved to the nearest cell the group can stand on, and the group's
    // defensive march there started. True.
    bool Start() override;
    // The group step (aborting on an empty group), then the arrival check and the turn to the
    // offensive.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_ATACAR_PUNTO; }
    // A live troop joins with the limits its AI properties set.
    void AddTropa(int32_t idTropa, void* datos) override;
    // The group tactic's record, then the point and the two flags. 1 without archive or
    // context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Arrived, and the group is not engaged.
    bool HaTerminadoAccion() const override;

    // The group tactic's initialisation, then the point; not arrived, not always offensive. 0,
    // or the group's error.
    int Init(const TVector2D& punto, CCerebroIA* nuevoCerebro);
    // The objective's "SiempreOfensivo": a change turns a group still on its way offensive (or
    // back to defensive) at once.
    void PonerSiempreOfensivo(bool valor);
    // The group's attack options: joint attack, attack running, run.
    void PonerAtaqueConjunto(bool valor);
    void PonerAtacarCorriendo(bool valor);
    void PonerCorrer(bool valor);

    const TVector2D& DarPunto() const { return punto; }
    bool HaLlegado() const { return llegado; }
    bool EsSiempreOfensivo() const { return siempreOfensivo; }

private:
    void PonerOpcionGrupo(uint32_t bit, bool valor);

    TVector2D punto;
    bool llegado = false;
    bool siempreOfensivo = false;
};
