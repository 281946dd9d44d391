#pragma once
// What a player does to take Alesia: the catapult at the gate, the first cohort into the assault
// tower, the second cohort to wait on the north side of the catapult's approach and the archers
// behind it; once the cohort is aboard, the tower to the west wall south of the gate, where it
// docks and the cohort crosses its bridge onto the walkway; once the whole cohort is out, down
// into the square. When the relief comes within a bow's reach of the archers, they meet it in
// concentrated fire; once the relief is broken on the lines (or the gate is down), the second
// cohort closes into the testudo and marches through the gate into the square.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h). Orders
// go at the first step at or past their moment, so a game mode that steps the world more than once
// between two calls loses none. Each phase waits for its state, not for a tick.
#include <cmath>
#include <cstdint>

#include "base/Vector2D.h"
#include "defs/DefFormacion.h"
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
        const bool tiro = Tiro();
        const bool dadas = SegundoAsalto() && tiro;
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
    // Within an archer's reach, short of its longest.
    static constexpr float kAlcanceArco = 13.0f;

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

    // Once the relief is broken on the lines, or the gate is down, the second cohort closes into
    // the testudo and marches on the gate and into the square under the tower's arrows.
    bool SegundoAsalto() {
        if (segundaALaPlaza || fase == 0 ||
            !(juego.Caida("PuertaAlesia") || SocorroDeshecho())) {
            return true;
        }
        segundaALaPlaza = true;
        return !juego.Tropa("Romanos", "SegundaCohorte") ||
               (juego.Formacion("SegundaCohorte", "LEGIONARIO_TORTUGA") &&
                juego.Mover("SegundaCohorte", kPlaza));
    }

    // When the relief comes within a bow's reach of the archers, they close into the
    // concentrated fire on it.
    bool Tiro() {
        const CTropa* arqueros = juego.Tropa("Romanos", "Sagitarios");
        const CTropa* socorro = juego.Tropa("Galos", "Socorro");
        if (tiro || fase == 0 || !arqueros || !socorro) {
            return true;
        }
        const TVector2D a = arqueros->DarCentroUnidades();
        const TVector2D b = socorro->DarCentroUnidades();
        if (std::hypot(a.x - b.x, a.z - b.z) > kAlcanceArco) {
            return true;
        }
        tiro = true;
        return juego.Formacion("Sagitarios", "SAGITARIO_TIRO_CONCENTRADO");
    }

    // No troop of the relief is left: the harder level sends riders with it.
    bool SocorroDeshecho() {
        return !juego.Tropa("Galos", "Socorro") && !juego.Tropa("Galos", "JinetesSocorro");
    }

    TJuego& juego;
    int fase = 0;
    bool segundaALaPlaza = false;
    bool tiro = false;
};
