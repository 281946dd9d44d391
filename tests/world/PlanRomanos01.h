#pragma once
// What a player does to take the Gallic fort of the first mission: the catapult at the fort's
// gate; Tito rallies the cohort beside him, which runs across the ford, out of reach of the walls'
// archers, to wait before the gate; the archers follow behind it. On the way the scout throws his
// net over the lookouts who come at the cohort, the cohort is ordered to throw its javelins at
// them while they close, and the archers shoot at the gate and, once they stand shooting, light
// their arrows. The medic walks after the cohort and prays breath back into it while it waits,
// spent by its run, before the gate. The lookouts held by the net are a crowd for the catapult's
// grapeshot, after which it goes back to the gate. Once the gate is down, the cohort into the
// yard, under the arrows of the tower at the back of it.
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
#include "world/NombresInternos.h"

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
        // The lookouts held by the net stand bunched: the catapult turns on them, then loads
        // grapeshot (a new target would end it), and goes back to the gate once it is spent.
        if (red && !metralla && Puede("Catapulta", "DISPARO_METRALLA", nullptr) &&
            juego.Tropa("Barbaros", "Vigias")) {
            metralla = true;
            bien = AtacarGala("Catapulta", "Vigias") && bien;
        } else if (metralla && !cargada) {
            cargada = true;
            bien = juego.Habilidad("Catapulta", "DISPARO_METRALLA", -1) && bien;
        }
        enUso = enUso || (cargada && Activa("Catapulta", "DISPARO_METRALLA"));
        if (cargada && !vuelta &&
            (!juego.Tropa("Barbaros", "Vigias") ||
             (enUso && !Activa("Catapulta", "DISPARO_METRALLA")))) {
            vuelta = true;
            bien = juego.Atacar("Catapulta", juego.Ente("PuertaCastro")) && bien;
        }
        if (!rezo && Quieta("PrimeraCohorte") && Cerca("PrimeraCohorte", "Medico", kAlcanceRezo) &&
            SinAliento("PrimeraCohorte") &&
            Puede("Medico", "REZAR_PROJIMO", "PrimeraCohorte", "Romanos")) {
            rezo = true;
            bien = Rezar() && bien;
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
        return 6 + (red ? 1 : 0) + (pila ? 1 : 0) + (metralla ? 1 : 0) + (cargada ? 1 : 0) +
               (vuelta ? 1 : 0) + (rezo ? 1 : 0) + (alaPuerta ? 1 : 0) + (fuego ? 1 : 0) +
               (alPatio ? 1 : 0);
    }
    // Whether the medic was ordered to pray for the cohort.
    bool DioRezo() const { return rezo; }
    // Whether the catapult was sent with grapeshot at the netted lookouts.
    bool DioMetralla() const { return cargada; }

private:
    // Before the gate, out of reach of the walls' archers; the archers a little behind.
    static constexpr TVector2D kEspera = {30.0f, 36.0f};
    static constexpr TVector2D kArqueros = {29.0f, 38.0f};
    // The medic a little behind the cohort, out of the archers' way.
    static constexpr TVector2D kMedico = {27.0f, 33.0f};
    static constexpr TVector2D kPatio = {48.0f, 43.0f};
    // The scout casts his net this near; the javelins fly between these distances.
    static constexpr float kAlcanceRed = 8.0f;
    static constexpr float kAlcancePilum = 7.0f;
    static constexpr float kMinimoPilum = 4.0f;
    static constexpr float kAlcanceFuego = 14.0f;
    // The medic prays for the cohort from this near, well within the prayer's reach.
    static constexpr float kAlcanceRezo = 6.0f;

    bool Inicio() {
        const int32_t puerta = juego.Ente("PuertaCastro");
        return juego.Atacar("Catapulta", puerta) &&
               juego.Habilidad("Centurion", "ACELERAR_RECUPERACION_MANA", -1) &&
               juego.Correr("PrimeraCohorte", kEspera) &&
               juego.Mover("Sagitarios", kArqueros) && juego.Mover("Explorador", kEspera) &&
               juego.Mover("Medico", kMedico);
    }
    // The medic prays for the first cohort.
    bool Rezar() {
        const CTropa* cohorte = juego.Tropa("Romanos", "PrimeraCohorte");
        return cohorte && juego.Habilidad("Medico", "REZAR_PROJIMO", cohorte->DarHandle());
    }
    bool Lanzar(const char* tropa, const char* habilidad, const char* enemiga) {
        const CTropa* objetivo = juego.Tropa("Barbaros", enemiga);
        return objetivo && juego.Habilidad(tropa, habilidad, objetivo->DarHandle());
    }
    bool AtacarGala(const char* tropa, const char* enemiga) {
        const CTropa* objetivo = juego.Tropa("Barbaros", enemiga);
        return objetivo && juego.Atacar(tropa, objetivo->DarHandle());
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
    // The Roman troop has spent at least half its mana.
    bool SinAliento(const char* tropa) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        return propia && propia->DarMana() * 2 <= propia->DarManaMaximo();
    }
    bool Activa(const char* tropa, const char* habilidad) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        return propia && propia->DarControl().TieneHabilidadActiva(InternarNombre(habilidad));
    }
    bool Luchando(const char* tropa) {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        return propia && propia->DarComportamiento() &&
               propia->DarComportamiento()->EstaEnCombate();
    }
    // The ability's button is lit for the Roman troop against the troop of that side (Gallic
    // unless told; none: untargeted).
    bool Puede(const char* tropa, const char* habilidad, const char* enemiga,
               const char* lado = "Barbaros") {
        const CTropa* propia = juego.Tropa("Romanos", tropa);
        const CTropa* objetivo = enemiga ? juego.Tropa(lado, enemiga) : nullptr;
        return propia && (!enemiga || objetivo) &&
               propia->PuedeUsarHabilidadPorNombre(habilidad,
                                                   objetivo ? objetivo->DarHandle() : -1);
    }

    TJuego& juego;
    bool empezado = false;
    bool red = false;
    bool pila = false;
    bool metralla = false;
    bool cargada = false;
    bool enUso = false;
    bool vuelta = false;
    bool rezo = false;
    bool alaPuerta = false;
    bool fuego = false;
    bool alPatio = false;
};
