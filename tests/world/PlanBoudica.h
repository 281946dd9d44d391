#pragma once
// What a player does to win Boudica's revolt, each step once the one before is done: the axemen
// and the riders at the cohort that batters the gate; the host down to the supply road once the
// columns that came at the fort are beaten, the wave's archers too (a band sent off after them
// alone meets the legion alone), while the road's guide leads the carts to the town and
// the fort's archers, no longer needed on its wall, go ahead to the field before Camulodunum; to
// the Trinovantes in the forest once gathered on the road; there, with the Trinovantes who join,
// they wait for the legion, which comes after Boudica on its own; once it is beaten, to the field
// before Camulodunum, and, once gathered there, all but Boudica into the town, past the legion's
// village west of it, whose outpost calls the legion's relief cohort.
//
// The game is the caller's, headless or in the game mode: it answers `Tropa` (civilization, name:
// the troop or null), `Ticks` and gives the Iceni troop of that name `Mover` (point) and `Atacar`
// (entity) orders as the player's interface does, answering false when the troop is missing.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "base/Vector2D.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanBoudica {
public:
    explicit CPlanBoudica(TJuego& juego) : juego(juego) {}

    // Gives the orders of the next step when its moment has come; false when one failed.
    bool Paso() {
        if (!Llegado()) {
            return true;
        }
        fase++;
        return Ordenes(fase - 1);
    }
    // The steps given so far; 6 once the host was sent into the town.
    int DarFase() const { return fase; }

private:
    static constexpr const char* kHueste[] = {"Boudica", "Guerreros", "Hacheros", "Jinetes"};
    static constexpr const char* kArqueros[] = {"ArquerosCastro"};
    // Boudica watches the town's storming from the field.
    static constexpr const char* kAsalto[] = {"Guerreros", "Hacheros", "Jinetes", "ArquerosCastro"};

    bool Llegado() {
        switch (fase) {
            case 0: return juego.Ticks() >= 5;
            case 1:
                return Caidas("Romanos", {"CohorteAriete", "Vexilacion", "CohorteAsalto",
                                          "ArquerosAsalto", "Cazadores", "Batidores"});
            case 2: return Reunida({31, 47});
            case 3: return juego.Tropa("Icenos", "TrinovantesBosque") != nullptr;
            case 4: return Caidas("Legion", {"CohorteLegion", "ArquerosLegion", "JinetesLegion"});
            case 5: return Reunida({22, 30});
            default: return false;
        }
    }
    bool Ordenes(int paso) {
        switch (paso) {
            case 0: return Atacar("Hacheros", "CohorteAriete") && Atacar("Jinetes", "CohorteAriete");
            case 1: return Todos({31, 47}) && Todos({22, 30}, kArqueros);
            case 2: return Todos({19, 51});
            case 3: return juego.Mover("TrinovantesBosque", {21, 49});
            case 4: return Todos({22, 30}) && Trinovantes({21, 32});
            default: return Todos({13, 19}, kAsalto) && Trinovantes({12, 17});
        }
    }
    bool Atacar(const char* tropa, const char* enemiga) {
        const CTropa* objetivo = juego.Tropa("Romanos", enemiga);
        return objetivo && juego.Atacar(tropa, objetivo->DarHandle());
    }
    // The Trinovantes who joined, when still standing, to the point.
    bool Trinovantes(TVector2D punto) {
        return !juego.Tropa("Icenos", "TrinovantesBosque") ||
               juego.Mover("TrinovantesBosque", punto);
    }
    // Every troop of the host (or of those named) still standing to the point.
    bool Todos(TVector2D punto, std::span<const char* const> tropas = kHueste) {
        for (const char* tropa : tropas) {
            if (juego.Tropa("Icenos", tropa) && !juego.Mover(tropa, punto)) {
                return false;
            }
        }
        return true;
    }
    bool Caidas(const char* civilizacion, std::initializer_list<const char*> tropas) {
        for (const char* tropa : tropas) {
            if (juego.Tropa(civilizacion, tropa)) {
                return false;
            }
        }
        return true;
    }
    // Every troop of the host still standing within 8 cells of the point.
    bool Reunida(TVector2D punto) {
        for (const char* nombre : kHueste) {
            const CTropa* tropa = juego.Tropa("Icenos", nombre);
            if (tropa && std::hypot(tropa->DarCentroUnidades().x - punto.x,
                                    tropa->DarCentroUnidades().z - punto.z) > 8.0f) {
                return false;
            }
        }
        return true;
    }

    TJuego& juego;
    int fase = 0;
};
