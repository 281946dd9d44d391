#pragma once
// What a player does to win the Nubian archers, each step once the one before is done: the army
// crosses by the north bridge and holds the east bank at the middle bridge's site, the general
// behind it, against the Kushite lancers sent to finish the bridge (outnumbered, these slip away
// and charge back); from tick 600 the army and the general take Faras, whose archers join them,
// and hold before it while the Kushite host hunts the general and the assault comes back for the
// village; from tick 2,400, with Faras won, down the east bank to Mirgissa; once it is won, the
// army across the cataract to Semna, the general to the west bank's foot of the ford, out of the
// reach of Semna's archers.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h).
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanNubia {
public:
    explicit CPlanNubia(TJuego& juego) : juego(juego) {}

    // Gives the orders of every step whose moment has come; false when one failed.
    bool Paso() {
        while (Llegado()) {
            if (!Ordenes(fase++)) {
                return false;
            }
        }
        return true;
    }
    // The steps given so far; 4 once the army was sent to Semna.
    int DarFase() const { return fase; }

private:
    bool Llegado() {
        switch (fase) {
            case 0: return juego.Ticks() >= 5;
            case 1: return juego.Ticks() >= 600;
            case 2: return juego.Cumplidos() >= 1 && juego.Ticks() >= 2400;
            case 3: return juego.Cumplidos() >= 2;
            default: return false;
        }
    }
    bool Ordenes(int paso) {
        switch (paso) {
            case 0: return Todos({40.0f, 46.0f}, {38.0f, 50.0f});
            case 1: return Todos({45.0f, 51.0f}, {44.0f, 53.0f});
            case 2: return Todos({45.0f, 38.0f}, {44.0f, 39.0f});
            default: return Todos({13.0f, 12.0f}, {26.0f, 26.0f});
        }
    }
    // Every troop of the army still standing to the point, the general to his.
    bool Todos(TVector2D ejercito, TVector2D general) {
        for (const char* tropa :
             {"GuardiaFaraon", "Lanceros", "LancerosTebas", "ArquerosFaras", "ArquerosMirgissa"}) {
            if (juego.Tropa("Egipcios", tropa)) {
                (void)juego.Mover(tropa, ejercito);
            }
        }
        (void)juego.Mover("General", general);
        return true;
    }

    TJuego& juego;
    int fase = 0;
};
