#pragma once
// A computer player's strategy as the world reaches it: a player marks a point on the map for
// everybody or for its allies, and each strategy concerned hears of it. The strategies answer
// nothing yet: the base hears and does nothing. Its troop manager holds the troops it is given.
#include "ai/strategies/GestorTropasIA.h"
#include "base/Vector2D.h"

class CCivilizacion;

class CEstrategia {
public:
    virtual ~CEstrategia() = default;

    // The civilization marked the point on the map.
    virtual void RecibirAviso(CCivilizacion* /*civilizacion*/, const TVector2D& /*punto*/) {}

    CGestorTropasIA& DarGestorTropas() { return gestorTropas; }
    // Every troop of the strategy is to attack; the strategy keeps the call until its own
    // planning lands.
    virtual void TodosAlAtaque() { todosAlAtaque = true; }
    bool DarTodosAlAtaque() const { return todosAlAtaque; }

private:
    CGestorTropasIA gestorTropas;
    bool todosAlAtaque = false;
};
