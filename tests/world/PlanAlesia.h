#pragma once
// What a player does to take Alesia: the catapult at the gate, the first cohort into the assault
// tower, the second cohort to wait on the north side of the catapult's approach and the archers
// behind it; once the cohort is aboard, the tower to the west wall south of the gate, where it
// docks and the cohort crosses its bridge onto the walkway; once the whole cohort is out, down
// into the square. Should the gate be down first, the second cohort into the square too.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h). Orders
// go at the first step at or past their moment, so a game mode that steps the world more than once
// between two calls loses none. Each phase waits for its state, not for a tick.
#include <cstdint>

#include "base/Vector2D.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanAlesia {
public:
    // The point of the west wall, south of the gate, that the tower is sent against.
    static constexpr TVector2D kMuro{34.5f, 26.5f};

    explicit CPlanAlesia(TJuego& juego) : juego(juego) {}

    // Gives the orders whose moment has come; false when an order could not be given.
    bool Paso() {
        bool dadas = PuertaCaida();
        switch (fase) {
        case 0:
            return Empezar() && dadas;
        case 1:
            return AlMuro() && dadas;
        case 2:
            return ALaPlaza() && dadas;
        default:
            return dadas;
        }
    }
    // 0 before the first orders, 1 while the cohort boards, 2 while the tower takes it to the wall
    // and it crosses onto the walkway, 3 once it is sent from the walkway into the square.
    int DarFase() const { return fase; }

private:
    static constexpr TVector2D kPlaza{43.0f, 32.0f};

    bool Empezar() {
        const int32_t puerta = juego.Ente("PuertaAlesia");
        const CTropa* torre = juego.Tropa("Romanos", "TorreAsalto");
        fase = 1;
        return puerta >= 0 && torre && juego.Atacar("Catapulta", puerta) &&
               juego.Embarcar("PrimeraCohorte", torre->DarHandle()) &&
               juego.Mover("SegundaCohorte", TVector2D{25.0f, 38.0f}) &&
               juego.Mover("Sagitarios", TVector2D{26.0f, 34.0f});
    }

    // Once the cohort is aboard, the tower goes; a tower or a cohort lost on the way ends the
    // phase.
    bool AlMuro() {
        const CTropa* torre = juego.Tropa("Romanos", "TorreAsalto");
        const CTropa* cohorte = juego.Tropa("Romanos", "PrimeraCohorte");
        if (torre && cohorte &&
            !(torre->DarOcupacion() && torre->DarOcupacion()->ContieneTropa(cohorte))) {
            return true;
        }
        fase = 2;
        return !torre || !cohorte || juego.MoverAMuralla("TorreAsalto", kMuro);
    }

    // Once the tower has let the whole cohort out over its bridge, the cohort goes down into the
    // square.
    bool ALaPlaza() {
        const CTropa* torre = juego.Tropa("Romanos", "TorreAsalto");
        const COcupacionTorreAsalto* ocupacion = torre ? torre->DarOcupacion() : nullptr;
        if (ocupacion && !(ocupacion->PuenteAbierto() && ocupacion->EstaVacia() &&
                           ocupacion->DarIdSaliendo() == -1)) {
            return true;
        }
        fase = 3;
        return !juego.Tropa("Romanos", "PrimeraCohorte") || juego.Mover("PrimeraCohorte", kPlaza);
    }

    // When the gate is down, the second cohort goes into the square as well.
    bool PuertaCaida() {
        if (segundaALaPlaza || fase == 0 || !juego.Caida("PuertaAlesia")) {
            return true;
        }
        segundaALaPlaza = true;
        return juego.Mover("SegundaCohorte", kPlaza);
    }

    TJuego& juego;
    int fase = 0;
    bool segundaALaPlaza = false;
};
