/*
 * Keeps an ordered list of tactics owned elsewhere and passes update and drawing calls on to them.
 * The calls go straight through the stored pointers, so a tactic must be taken out before it is
 * destroyed.
 */
#include "ai/strategies/EstrategiaTacticas.h"

#include <algorithm>

#include "ai/tactics/Tactica.h"

int CEstrategiaConTacticas::AnyadirTactica(CTactica* tactica, bool arrancar) {
    if (!tactica || std::find(tacticas.begin(), tacticas.end(), tactica) != tacticas.end()) {
        return 0;
    }
    tacticas.push_back(tactica);
    if (arrancar) {
        (void)tactica->Start();
    }
    return 0;
}

void CEstrategiaConTacticas::QuitarTactica(const CTactica* tactica) {
    std::erase(tacticas, tactica);
}

void CEstrategiaConTacticas::ActualizarTacticas() {
    for (CTactica* tactica : tacticas) {
        tactica->Update();
    }
}

void CEstrategiaConTacticas::DibujarTacticas(IRenderContext* contexto) const {
    for (CTactica* tactica : tacticas) {
        tactica->DebugDraw(contexto);
    }
}

CEstrategiaConTacticas* DarEstrategiaConTacticas(CEstrategia* estrategia) {
    if (!estrategia) {
        return nullptr;
    }
    // The names are compared by address, not by text: GetName must return the constant itself. A
    // match is what makes the static_cast valid.
    const char* nombre = estrategia->GetName();
    return nombre == kNombreEstrategiaScript || nombre == kNombreEstrategiaPlayer
               ? static_cast<CEstrategiaConTacticas*>(estrategia)
               : nullptr;
}
