#pragma once
// The group actions that give each troop its own order instead of a formation move: every troop
// to the destination its tactic chose, then on to a second one or into a structure (type 3);
// the group split into up to three hidden ambush parties around a point (type 9).
#include <cstdint>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Emboscada.h"
#include "ai/groups/TropaEnPosicion.h"
#include "base/Lista.h"

// A troop that is to enter a structure.
struct TTropaEnEstructura {
    int32_t idTropa = -1;
    int32_t idEstructura = -1;
};

// Type 3. A troop listed twice in the destinations goes to its first point, then to its second.
class CAccionBatallonDestinosTropas : public CAccionBatallon {
public:
    // The base initialisation; the destinations copied (a troop's second entry moved to the
    // second destinations), the pairs copied when given; each member's place is its
    // destination, else its reference point, and a paired structure's entrance overrides it.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const CLista<TTropaEnPosicion>* nuevosDestinos,
             const CLista<TTropaEnEstructura>* nuevosPares, int32_t nuevaActitud);
    // When initialised, the lists emptied; then the base End.
    void End() override;
    void Update() override;
    // Every destination entry is reached.
    bool HaTerminado() override;
    // Each live troop to its destination, the paired ones into their structures; entries of
    // gone troops dropped.
    void Start() override;
    void DibujarDebug(IRenderContext* contexto) override;
    bool AdmiteTropas() override { return true; }
    void TropaAnyadida(TMiembroBatallon* miembro) override;
    int32_t GetTipo() const override { return ACCION_BATALLON_DESTINOS_TROPAS; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CLista<TTropaEnPosicion>& DarDestinos() const { return destinos; }
    const CLista<TTropaEnPosicion>& DarSegundosDestinos() const { return segundos; }
    const CLista<TTropaEnEstructura>& DarPares() const { return pares; }

private:
    // The troop is gone, or idle with nowhere left to go, or idle within 0.1 of the point.
    bool EstaAlcanzada(const TTropaEnPosicion& entrada) const;
    // Troops idle at their first destination go on to their second; gone troops' entries drop.
    void AvanzarEtapas();
    const TTropaEnPosicion* BuscarDestino(const CLista<TTropaEnPosicion>& lista,
                                          int32_t idTropa) const;
    void Vaciar();

    CLista<TTropaEnPosicion> destinos;
    CLista<TTropaEnPosicion> segundos;
    CLista<TTropaEnEstructura> pares;
};

// Type 9: no state after its start; done when every troop's orders are carried out.
class CAccionBatallonDesplegar : public CAccionBatallon {
public:
    // The parties placed around the point from the group's troops but the one left out
    // (-1: none). 1, the action ended, when the group's brain has no influence map.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const TVector2D& punto, int32_t tropaExcluida);
    void End() override;
    void Update() override { CAccionBatallon::Update(); }
    bool HaTerminado() override;
    // The forest, meadow and general parties sent in turn; at the first that fails the whole
    // group stops, which destroys this action.
    void Start() override;
    bool AdmiteTropas() override { return false; }
    int32_t GetTipo() const override { return ACCION_BATALLON_DESPLEGAR; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const TEmboscada& DarEmboscada() const { return emboscada; }

private:
    // With a place: every listed live troop brought there, false when none lives or one cannot
    // go. Without one: every listed live troop stopped.
    bool EnviarPartida(const TPartidaEmboscada& partida);
    void Vaciar();

    TEmboscada emboscada;
};
