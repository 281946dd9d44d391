#pragma once
// Defends one point with a troop group, or the places where its troops stood when they were
// given to it (a spot in the open or the structure a troop garrisoned), and puts the troops back
// on them after every fight. A tactic whose group died out comes back to life when it is given a
// live troop again.
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

struct TTropaEnEstructura;
struct TTropaEnPosicion;

// Within this squared distance of the point a marching troop counts as arrived.
constexpr float kDistancia2LlegadaDefensa = 100.0f;

// Where a troop is to stand, or the structure it is to enter (-1: none); the troop is -1 for the
// single point.
struct TPlazaDefensa {
    TVector2D punto;
    float rumbo = 0.0f;
    int32_t idTropa = -1;
    int32_t idEstructura = -1;
};

// The tactic's states, as its record holds them.
enum TEstadoDefensa : int32_t {
    DEFENSA_SIN_EMPEZAR = 0,
    DEFENSA_MARCHANDO = 1,
    DEFENSA_OCUPANDO = 2,
    DEFENSA_MANTENIENDO = 3,
    DEFENSA_COMBATIENDO = 4,
};

class CTacticaDefenderPosicion : public CTacticaBatallon {
public:
    CTacticaDefenderPosicion() = default;

    // Running; a single point is marched to, own places are taken at once. True.
    bool Start() override;
    // The group step; an ended tactic whose group has a live troop again starts over. Else the
    // march, place and fight states.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_DEFENDER_POSICION; }
    // A live troop gets its place (where it stands, facing its way, the structure it is tied to)
    // unless it has one, then joins with the limits its AI properties set, allowed to flee. A
    // group holding a single point marches to it again.
    void AddTropa(int32_t idTropa, void* datos) override;
    // "ActitudBatallon" sets the attitude the group keeps from then on; every other keyword is
    // the group tactic's.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The group tactic's record, then the tactic's fields. 1 without archive or context, for a
    // place count beyond the bytes left, or for a state or attitude the tactic never holds;
    // else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The group tactic's initialisation for one point (kept inside the map) and the heading the
    // troops face there. 0, or the group's error.
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto, float rumbo);
    // The group tactic's initialisation for each troop's own place. 0, or the group's error.
    int InitPorTropas(CCerebroIA* nuevoCerebro);
    void VaciarPosiciones() { plazas.Vaciar(); }

    bool EsPuntoUnico() const { return puntoUnico; }
    const CLista<TPlazaDefensa>& DarPlazas() const { return plazas; }
    int32_t DarActitud() const { return actitud; }
    int32_t DarEstadoDefensa() const { return estadoDefensa; }
    const TVector2D& DarPuntoObjetivo() const { return puntoObjetivo; }

private:
    // The group tactic's initialisation with the shared fields reset.
    int IniciarComun(CCerebroIA* nuevoCerebro, bool unico);
    void Marchar();
    void Mantener();
    void OcuparPlazas();
    // The single point moved onto a cell the group can stand on, the troops planned around it.
    void PlanificarPuntoUnico(CLista<TTropaEnPosicion>* destinos);
    // Each live troop to its own place or structure.
    void RepartirPlazasPropias(CLista<TTropaEnPosicion>* destinos,
                               CLista<TTropaEnEstructura>* pares) const;
    const TPlazaDefensa* BuscarPlaza(int32_t idTropa) const;
    int SerializarPlazas(CArchivo* archivo);

    bool puntoUnico = true;
    CLista<TPlazaDefensa> plazas;
    TVector2D puntoObjetivo;
    // The group attitude kept through every action; offensive at first.
    int32_t actitud = 0;
    int32_t estadoDefensa = DEFENSA_SIN_EMPEZAR;
};
