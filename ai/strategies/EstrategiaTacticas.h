#pragma once
// The strategies whose tactics the script gives them (the scripted one and the human side's).
#include <vector>

#include "ai/strategies/Estrategia.h"

class IRenderContext;

// The tactic list is theirs in order, not owned (script handles own the tactics).
class CEstrategiaConTacticas : public CEstrategia {
public:
    // Appends the tactic once and starts it when asked; 0.
    int AnyadirTactica(CTactica* tactica, bool arrancar) override;
    void QuitarTactica(const CTactica* tactica);
    // One AI step of each tactic, in the order given.
    void ActualizarTacticas();
    // Each tactic's debug view, in the order given.
    void DibujarTacticas(IRenderContext* contexto) const;
    const std::vector<CTactica*>& DarTacticas() const { return tacticas; }

protected:
    void VaciarTacticas() { tacticas.clear(); }

private:
    std::vector<CTactica*> tacticas;
};

// The strategy's tactic list when it keeps one (scripted and human side), else null.
CEstrategiaConTacticas* DarEstrategiaConTacticas(CEstrategia* estrategia);
