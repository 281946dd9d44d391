#pragma once
// The attack behaviour of a catapult and its crew: the ballista's cycle, but the crew brings the
// ammunition in a step of its own (state 2), the stone flies the arc over walls, a rapid-fire
// ability shortens the crew's gestures while a load runs, and the back-row loaders face outwards
// from the second column on.
#include "combat/ComportamientoTropaBallesta.h"

class CComportamientoTropaCatapulta : public CComportamientoTropaBallesta {
public:
    static constexpr int32_t kTipo = 3;

    CComportamientoTropaCatapulta() : CComportamientoTropaBallesta(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }

    void DejarDeAtacar(bool forzado) override;
    int32_t DarValorMaquina() const override { return 1; }
    // A stone flies over whatever stands in the way.
    bool LineaDeTiroLibre() const override { return true; }

protected:
    void EmpezarCarga() override;
    void CargarEstado1() override;
    void CargarEstado2() override;
    void TerminarDisparo() override;
    bool ColumnaIzquierda(int32_t columna) const override { return columna == 0; }
};
