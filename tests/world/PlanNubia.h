#pragma once
// What a player does to win the Nubian archers, each step once the one before is done: the guard
// and both lancer troops clear the north bridge of the Kushite lancers while the general waits at
// its foot; once they are gone, the army and the general take Faras, whose archers join them, and
// hold before it while the Kushite host hunts the general and the assault comes back for the
// village; from tick 2,400, with Faras won, down the east bank to Mirgissa; once it is won, across
// the cataract to Semna.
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
            case 1: return juego.Tropa("Kush", "Pontoneros") == nullptr;
            case 2: return juego.Cumplidos() >= 1 && juego.Ticks() >= 2400;
            case 3: return juego.Cumplidos() >= 2;
            default: return false;
        }
    }
    bool Ordenes(int paso) {
        switch (paso) {
            case 0:
                return AlPuente("GuardiaFaraon") && AlPuente("LancerosTebas") &&
                       AlPuente("Lanceros") && juego.Mover("General", TVector2D{25.0f, 55.0f});
            case 1: return Todos({45.0f, 51.0f}, {44.0f, 53.0f});
            case 2: return Todos({45.0f, 38.0f}, {44.0f, 39.0f});
            default: return Todos({13.0f, 12.0f}, {18.0f, 14.0f});
        }
    }
    // The troop goes for the bridge's lancers, if any are left.
    bool AlPuente(const char* tropa) {
        const CTropa* pontoneros = juego.Tropa("Kush", "Pontoneros");
        return !pontoneros || juego.Atacar(tropa, pontoneros->DarHandle());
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
