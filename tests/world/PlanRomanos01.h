#pragma once
// What a player does to take the Gallic fort of the first mission: the catapult at the fort's
// gate; Tito rallies the cohort beside him, which runs across the ford, out of reach of the walls'
// archers, to wait before the gate; the archers follow behind it. On the way the scout throws his
// net over the lookouts who come at the cohort, the cohort is ordered to throw its javelins at
// them while they close, and the archers shoot at the gate and, once they stand shooting, light
// their arrows. Once the gate is down, the cohort into the yard, under the arrows of the tower at
// the back of it.
//
// The game is the caller's, headless or in the game mode: it answers `Tropa` (civilization, name:
// the troop or null), `Caida` (name: whether that structure is down or gone), `Ente` (name: the
// entity id or -1) and gives the Roman troop of that name `Mover` (point), `Correr` (point: a move
// at a run), `Atacar` (entity), `Habilidad` (ability, target entity or -1) and `Activar`
// (ability: used by itself from then on) orders as the
// player's interface does, answering false when the troop is missing.
#include <cmath>
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/ComportamientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanRomanos01 {
public:
    explicit CPlanRomanos01(TJuego& juego) : juego(juego) {}

    // Gives the orders whose moment has come; false when one failed.
    bool Paso() {
        bool bien = true;
        if (!empezado) {
            empezado = true;
            bien = Inicio();
        }
        if (!red && Cerca("Explorador", "Vigias", kAlcanceRed) &&
            Puede("Explorador", "RED", "Vigias")) {
            red = true;
            bien = Lanzar("Explorador", "RED", "Vigias") && bien;
        }
        if (!pila && Cerca("PrimeraCohorte", "Vigias", kAlcancePilum) &&
            !Cerca("PrimeraCohorte", "Vigias", kMinimoPilum) && !Luchando("PrimeraCohorte") &&
            Puede("PrimeraCohorte", "PILUM", "Vigias")) {
            pila = true;
            bien = Lanzar("PrimeraCohorte", "PILUM", "Vigias") && bien;
        }
        if (!alaPuerta && Cerca("Sagitarios", "PuertaCastro", kAlcanceFuego)) {
            alaPuerta = true;
            bien = juego.Atacar("Sagitarios", juego.Ente("PuertaCastro")) && bien;
        }
        // Once they stand shooting at it: burning arrows, which they then loose by themselves
        // at structures.
        if (alaPuerta && !fuego && !juego.Caida("PuertaCastro") && Quieta("Sagitarios")) {
            fuego = true;
            bien = juego.Activar("Sagitarios", "DISPARO_FUEGO") && bien;
        }
        if (!alPatio && juego.Caida("PuertaCastro")) {
            alPatio = true;
            bien = juego.Mover("PrimeraCohorte", kPatio) && bien;
        }
        return bien;
    }
    // Whether the cohort was sent into the yard.
    bool AlPatio() const { return alPatio; }
    // The orders given so far.
    int DarOrdenes() const {
        return 5 + (red ? 1 : 0) + (pila ? 1 : 0) + (alaPuerta ? 1 : 0) + (fuego ? 1 : 0) +
               (alPatio ? 1 : 0);
    }

private:
    // Before the gate, out of reach of the walls' archers; the archers a little behind.
    static constexpr TVector2D kEspera = {30.0f, 36.0f};
    static constexpr TVector2D kArqueros = {29.0f, 38.0f};
    static constexpr TVector2D kPatio = {48.0f, 43.0f};
    // The scout casts his net this near; the javelins fly between these distances.
    static constexpr float kAlcanceRed = 8.0f;
    static constexpr float kAlcancePilum = 7.0f;
    static constexpr float kMinimoPilum = 4.0f;
    static constexpr float kAlcanceFuego = 14.0f;

    bool Inicio() {
        const int32_t puerta = juego.Ente("PuertaCastro");
        return juego.Atacar("Catapulta", puerta) &&
               juego.Habilidad("Centurion", "ACELERAR_RECUPERACION_MANA", -1) &&
               juego.Correr("PrimeraCohorte", kEspera) &&
               juego.Mover("Sagitarios", kArqueros) && juego.Mover("Explorador", kEspera);
    }
    bool Lanzar(const char* tropa, const char* habilidad, const char* enemiga) {
        const CTropa* objetivo = juego.Tropa("Barbaros", enemiga);
        return objetivo && juego.Habilidad(tropa, habilidad, objetivo->DarHandle());
    }
    // The Roman troop and the named Gallic troop or structure stand nearer than that.
    bool Cerca(const char* tropa, const char* otro, float distancia) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        TVector2D punto{};
        if (!propia || !juego.Posicion(otro, &punto)) {
            return false;
        }
        const TVector2D centro = propia->DarCentroUnidades();
        return std::hypot(centro.x - punto.x, centro.z - punto.z) < distancia;
    }
    bool Quieta(const char* tropa) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        return propia && propia->DarControl().DarEstado() == ESTADO_QUIETO;
    }
    bool Luchando(const char* tropa) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        return propia && propia->DarComportamiento() &&
               propia->DarComportamiento()->EstaEnCombate();
    }
    // The ability's button is lit for the Roman troop against the Gallic troop (none: untargeted).
    bool Puede(const char* tropa, const char* habilidad, const char* enemiga) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        const CTropa* objetivo = enemiga ? juego.Tropa("Barbaros", enemiga) : nullptr;
        return propia && (!enemiga || objetivo) &&
               propia->PuedeUsarHabilidadPorNombre(habilidad,
                                                   objetivo ? objetivo->DarHandle() : -1);
    }

    TJuego& juego;
    bool empezado = false;
    bool red = false;
    bool pila = false;
    bool alaPuerta = false;
    bool fuego = false;
    bool alPatio = false;
};
