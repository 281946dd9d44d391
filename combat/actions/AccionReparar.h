#pragma once
// A damaged structure, or a troop's machine, is repaired and its fire put out. On a troop the
// action walks the troop to the target and then sends its soldiers to work a few at a time, as
// many as the target lets work at once; on a soldier it walks the soldier to the repair point
// and makes the target its work target (the soldier's work step does the mending). A troop
// attacked in close combat stops repairing.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CEnte;

// What the repair reads of its target at each step.
struct TObjetivoReparacion {
    TVector2D punto;
    int32_t idMuralla = -1;
    int32_t vida = 0;
    int32_t vidaMaxima = 0;
    int32_t fuego = 0;
    int32_t limite = 0;
    int32_t trabajadores = 0;
    bool maquina = false;
};

// Ticks between the checks at work.
constexpr int32_t kEsperaReparar = 10;

class CAccionReparar : public CAccion {
public:
    ~CAccionReparar() override;

    // The troop or soldier repairs the target. 0; 1 without a target or for another doer.
    [[nodiscard]] int Iniciar(CEnte* hacedor, const CEnte* objetivo);
    // A soldier lets its work target go and rests.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarObjetivo() const { return nObjetivo; }
    int32_t DarEspera() const { return nEspera; }
    // The target's values for the doer; false when the target can no longer be repaired.
    bool Resolver(TObjetivoReparacion* objetivo) const;

private:
    bool ResolverMaquina(const CEnte* ente, TObjetivoReparacion* objetivo) const;
    void ResolverEstructura(const CEnte* ente, TObjetivoReparacion* objetivo) const;

    // --- a soldier ---
    bool PasoUnidad();
    void PasoUnidadAcercamiento(const TObjetivoReparacion& objetivo, float radio2);
    void PasoUnidadTrabajo(const TObjetivoReparacion& objetivo, float radio2);
    void VolverAFormacion();
    int32_t IdMurallaUnidad() const;

    // --- a troop ---
    bool PasoTropa();
    // false when the troop refused to go.
    bool PasoTropaAcercamiento(const TObjetivoReparacion& objetivo);
    bool PasoTropaTrabajo(const TObjetivoReparacion& objetivo);
    bool IrAlPunto(const TObjetivoReparacion& objetivo);
    bool TropaEnPunto(const TObjetivoReparacion& objetivo) const;
    void EnviarReparadores(const TObjetivoReparacion& objetivo);
    void RetirarReparadores();
    // Someone attacks the troop in close combat.
    bool AtacadaCuerpoACuerpo() const;

    int32_t nObjetivo = -1;
    int32_t nEspera = 0;
};
