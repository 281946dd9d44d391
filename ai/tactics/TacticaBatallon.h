#pragma once
// The base of the tactics that command exactly one AI troop group: the tactic's troop operations
// become the group's, the tactic aborts once its group has no live troop, and every group tactic
// shares one set of script keywords (the group's attitude, what it protects and attacks, how it
// attacks, and limits on single troops).
#include "ai/tactics/Tactica.h"

class CBatallon;

// Radius around the group's mean position within which HayEnemigosCerca looks.
constexpr float kRadioEnemigosCerca = 20.0f;

class CValorScript;

// The group attitude the value after the keyword names ("Ofensiva", "Defensiva", "Inapelable",
// with case). 0; 1 with "La actitud debe ser una cadena" or "La actitud no existe" in the
// caller's text, the attitude untouched.
int LeerActitudScript(const CValorScript* valores, int cuenta, int32_t* actitud, char* mensaje,
                      size_t tamMensaje);

class CTacticaBatallon : public CTactica {
public:
    CTacticaBatallon() = default;
    ~CTacticaBatallon() override;

    // When active: the group ended and freed, then the base. Again: nothing.
    void End() override;
    // Steps the group, then aborts when it has no live troop (also before any came).
    void Update() override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    bool TieneTropas() const override;
    // A live troop (not a structure or a stale handle) joins while the group accepts troops;
    // the data is not used.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    // The group runs an action and its controller is engaged.
    bool EstaCombatiendo() const override;
    // The group's accessible position; (0, 0) without a group.
    TVector2D GetPosicion() const override;
    // The base record, a presence byte and the group's record. 1 without archive or context or
    // when a loaded group cannot be made; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The troop-group keywords ("ActitudBatallon" ... "ParamsAIDistancia"), compared with case.
    // 0 when applied or not one of them; 1 with the keyword's message. Without a group: 0 and
    // nothing changed.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void DebugDraw(IRenderContext* contexto) override;

    // Whether the group's current action is done (true without an action); false without a
    // group.
    virtual bool HaTerminadoAccion() const;
    // Whether an enemy troop stands within kRadioEnemigosCerca of the mean position of the
    // group's live troops; false without a group.
    virtual bool HayEnemigosCerca() const;

    // The base initialisation, then a new group on the brain's world and civilization. 0, or
    // the group's error (the tactic ended, no group kept).
    int Init(CCerebroIA* nuevoCerebro);
    CBatallon* DarBatallon() const { return batallon; }

protected:
    // A live troop joins the group with a member record filled from its AI properties, the own
    // bits given set on it; nothing without a group.
    void AnyadirTropaConPropiedades(int32_t idTropa, uint32_t bitsPropios);

    // Owned; null before Init or a load, and after End.
    CBatallon* batallon = nullptr;
};

// An owned group ended and freed; null afterwards.
void TerminarBatallonPropio(CBatallon** batallon);
// An owned group as a tactic's record holds it: a presence byte, then the group's own record.
// Loading replaces the group (freed) with a new one, or with null when absent. 0, 1
// when the group cannot be made, else the first error.
[[nodiscard]] int SerializarBatallonPropio(CArchivo* archivo, CContextoSerializacion* contexto,
                                           CBatallon** batallon);
