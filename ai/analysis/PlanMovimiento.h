#pragma once
// Movement plans: what cells a search of the AI's 40 x 40 area may enter. The plans the program
// uses forbid the cells covered by a set of troops, kept in a bit matrix over the plan's window
// and rebuilt every few ticks rather than on every query.
#include <cstdint>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/MatrizBits.h"

class CMundo;

// A window of cells: its lowest corner and its extent along x and z.
struct TVentanaPlan {
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t ancho = 0;
    int32_t fondo = 0;

    bool Contiene(const TCelda& celda) const {
        return celda.x >= x0 && celda.z >= z0 && celda.x < x0 + ancho && celda.z < z0 + fondo;
    }
};

class CPlanMovimiento {
public:
    virtual ~CPlanMovimiento() = default;
    // Clears the active flag; returns what it was.
    virtual bool End();
    virtual TVentanaPlan DarRectangulo() const = 0;
    // Whether the search may enter the cell.
    virtual bool AceptaCasilla(const TCelda& celda) const = 0;
    // One tick of the plan.
    virtual void Avanzar() { ticks++; }

    bool EstaActivo() const { return activo; }
    int32_t DarTicks() const { return ticks; }

protected:
    void Reiniciar() {
        activo = true;
        ticks = 0;
    }

    bool activo = false;
    int32_t ticks = 0;
};

// The plans that keep clear of the cells of a list of troops: the list of ids, the window, the
// bits of the occupied cells and when they are rebuilt next.
class CPlanTropasOcupadas : public CPlanMovimiento {
public:
    ~CPlanTropasOcupadas() override = default;

    // Appends the id unless it is negative.
    void AnyadirTropa(int32_t id);
    // Clears the bits, drops the ids of troops no longer alive and marks the square of each live
    // troop's radius (plus the margin) inside the window. Returns the next refresh tick.
    int32_t Reconstruir();
    // Rebuilds when the refresh tick comes, then counts the tick.
    void Avanzar() override;
    // Inside the window and not occupied.
    bool AceptaCasilla(const TCelda& celda) const override;
    TVentanaPlan DarRectangulo() const override { return ventana; }

    const CLista<int32_t>& DarTropas() const { return tropas; }
    int32_t DarSiguienteRefresco() const { return siguienteRefresco; }

protected:
    explicit CPlanTropasOcupadas(int32_t periodo) : periodo(periodo) {}
    // Resets the plan onto the world and window with a copy of the ids; 0, or 1 when the bits
    // cannot be set up.
    [[nodiscard]] int Preparar(CMundo* mundo, const CLista<int32_t>* handles,
                               const TVentanaPlan& ventana);
    // Extra cells around each troop.
    virtual float DarMargen() const { return 0.0f; }

private:
    void MarcarTropa(float x, float z, int32_t radio);

    CLista<int32_t> tropas;
    CMundo* mundo = nullptr;
    CMatrizBits ocupadas;
    int32_t siguienteRefresco = 0;
    TVentanaPlan ventana;
    int32_t periodo;
};

// Keeps a margin around each troop; callers set it after Init.
class CPlanEvitarTropas : public CPlanTropasOcupadas {
public:
    static constexpr int32_t kPeriodoRefresco = 20;

    CPlanEvitarTropas() : CPlanTropasOcupadas(kPeriodoRefresco) {}
    // Margin 0; rebuilds at once when a list was given. 0, or 1 when the bits cannot be set up.
    [[nodiscard]] int Init(CMundo* mundo, const CLista<int32_t>* handles,
                           const TVentanaPlan& ventana);

    void PonerMargen(float nuevo) { margen = nuevo; }
    float DarMargen() const override { return margen; }

private:
    float margen = 0.0f;
};

// A fleeing troop's plan: no margin, a shorter period, and always rebuilt by Init.
class CPlanHuida : public CPlanTropasOcupadas {
public:
    static constexpr int32_t kPeriodoRefresco = 15;

    CPlanHuida() : CPlanTropasOcupadas(kPeriodoRefresco) {}
    [[nodiscard]] int Init(CMundo* mundo, const CLista<int32_t>* handles,
                           const TVentanaPlan& ventana);
};
