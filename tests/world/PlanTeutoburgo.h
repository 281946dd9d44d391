#pragma once
// What a player does to win the Teutoburg forest, looking at the field every second:
// - the scout throws his net over the first enemy within its reach;
// - ten seconds in, as Varo's column reaches the woods, the axemen throw their axes at the nearest
//   of its foot and then fall on it; half a minute in, the warriors and the southern axemen go for
//   the second cohort and the archers leave the north wood;
// - the warriors go into their frenzy once they fight, the archers loose their quick volleys once
//   they stand and shoot;
// - the druid, beside Arminio and from the ambush on walking toward the column, says each prayer
//   once, as his mana and the enemies within his reach allow: he blinds one, clouds the ground
//   where one stands, robs one of its mana and sets the wolves of the wood on one;
// - from a minute on, every band still standing and the horsemen go for what is left of the
//   column, Varo first, again every twenty seconds; Arminio stays in the wood.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h). Orders
// go at the first step at or past their tick, so a game mode that steps the world more than once
// between two calls loses none. A band that has fallen, or a target that has, is left out. An
// ability order that did not take is given again at the next look, as a player clicks again.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/Vector2D.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefHabilidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanTeutoburgo {
public:
    explicit CPlanTeutoburgo(TJuego& juego) : juego(juego) {}

    // Gives the orders whose moment has come.
    void Paso() {
        const int32_t tick = juego.Ticks();
        if (tick >= siguienteVistazo) {
            siguienteVistazo = tick + kPasosVistazo;
            Red();
            Hachas(tick);
            Modificador("Guerreros", "FRENESI", true);
            Modificador("Arqueros", "DISPARO_RAPIDO", false);
            Rezar();
        }
        if (!emboscada && tick >= kTickEmboscada) {
            emboscada = true;
            Atacar("Guerreros", "SegundaCohorte");
            Atacar("HacherosSur", "SegundaCohorte");
            (void)juego.Mover("Arqueros", TVector2D{26.0f, 46.0f});
        }
        if (tick >= siguienteAsalto) {
            siguienteAsalto += kIntervaloAsaltos;
            Asaltar();
        }
    }

private:
    static constexpr const char* kJugador = "Queruscos";
    static constexpr int32_t kTickHachas = 150;
    static constexpr int32_t kTickEmboscada = 450;
    static constexpr int32_t kPrimerAsalto = 1050;
    static constexpr int32_t kIntervaloAsaltos = 300;
    // How often the player looks at the field.
    static constexpr int32_t kPasosVistazo = 15;
    // How far each looks for an enemy: the scout's net, the axemen's walk up to their throw,
    // the druid's prayers.
    static constexpr float kAlcanceRed = 9.5f;
    static constexpr float kAlcanceHachas = 14.0f;
    static constexpr float kAlcanceDruida = 9.0f;
    // How far a band sees the column it walks toward.
    static constexpr float kVista = 25.0f;
    // The druid's prayers in the order he says them, the mana each wants, and the one he lays
    // on the ground where the enemy stands.
    static constexpr const char* kRezos[] = {"CEGAR_TROPA", "CEGAR_ZONA", "REZAR_ROBAR",
                                             "CRIATURAS_BOSQUE"};
    static constexpr int32_t kManaRezos[] = {75, 80, 40, 50};
    static constexpr int32_t kRezoEnPunto = 1;
    // The column, which must fall to the last troop, its leader first.
    static constexpr const char* kColumna[] = {"Varo",           "GuardiaVaro",    "PrimeraCohorte",
                                               "SegundaCohorte", "TerceraCohorte", "Sagitarios"};
    // The enemies' foot, at which axes are thrown.
    static constexpr const char* kInfanteria[] = {"PrimeraCohorte", "SegundaCohorte", "TerceraCohorte",
                                                  "GuardiaVaro",    "Batidores",      "Reserva"};
    // Every enemy a player looks for round his troops.
    static constexpr const char* kEnemigos[] = {
        "Varo",          "GuardiaVaro",      "PrimeraCohorte", "SegundaCohorte",
        "TerceraCohorte", "Sagitarios",      "ExploradorRomano", "Batidores",
        "Equites",       "PatrullaVelites",  "PatrullaVelites2", "PatrullaSagitarios",
        "Reserva",       "Prefecto",         "GuarnicionAliso", "Ronda",
        "Acecho",        "AcechoLegionarios", "ArquerosAliso",  "Vigia"};

    // The scout throws his net over the nearest enemy within its reach, once: his net, once
    // thrown, is no ability in progress, so his busy controller tells that it flies.
    void Red() {
        const CTropa* explorador = juego.Tropa(kJugador, "ExploradorQuerusco");
        if (!explorador || red) {
            return;
        }
        if (explorador->DarControl().DarAccion()) {
            red = true;
            return;
        }
        const CTropa* enemigo = Cercano(*explorador, kAlcanceRed, kEnemigos, [&](const CTropa& otra) {
            return explorador->PuedeUsarHabilidadPorNombre("RED", otra.DarHandle());
        });
        if (enemigo) {
            (void)juego.Habilidad("ExploradorQuerusco", "RED", enemigo->DarHandle(),
                                  enemigo->DarPosicion2D());
        }
    }

    // The axemen walk up to the nearest enemy foot, throw their axes once it is within their
    // throw, and charge it once the axes are out.
    void Hachas(int32_t tick) {
        const CTropa* hacheros = juego.Tropa(kJugador, "Hacheros");
        if (!hacheros || carga || tick < kTickHachas) {
            return;
        }
        if (hacheros->DarHabilidadAccion()) {
            lanzando = true;
            return;
        }
        if (lanzando) {
            carga = true;
            if (const CTropa* blanco = Cercano(*hacheros, kAlcanceHachas, kInfanteria)) {
                (void)juego.Atacar("Hacheros", blanco->DarHandle());
            }
            return;
        }
        const CTropa* aTiro = Cercano(*hacheros, kAlcanceHachas, kInfanteria, [&](const CTropa& otra) {
            return hacheros->PuedeUsarHabilidadPorNombre("FRANCISCAS", otra.DarHandle());
        });
        if (aTiro) {
            (void)juego.Habilidad("Hacheros", "FRANCISCAS", aTiro->DarHandle(),
                                  aTiro->DarPosicion2D());
        } else if (const CTropa* enemigo = Cercano(*hacheros, kAlcanceHachas, kInfanteria)) {
            if (enemigo->DarHandle() != idBlancoHachas) {
                idBlancoHachas = enemigo->DarHandle();
                (void)juego.Atacar("Hacheros", idBlancoHachas);
            }
        }
    }

    // Switches the ability on while the band fights hand to hand (or, for shooters, stands and
    // shoots) and has the mana for it.
    void Modificador(const char* banda, const char* habilidad, bool cuerpoACuerpo) {
        const CTropa* tropa = juego.Tropa(kJugador, banda);
        const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
        if (!comportamiento || tropa->TieneHabilidadActiva(habilidad) ||
            tropa->DarMana() < tropa->DarManaMaximo() * 3 / 5) {
            return;
        }
        const bool lucha = cuerpoACuerpo ? comportamiento->EstaEnCombate()
                                         : comportamiento->DarIdObjetivoActual() != -1 &&
                                               tropa->DarControl().DarEstado() == ESTADO_QUIETO;
        if (lucha) {
            (void)juego.Habilidad(banda, habilidad, -1, tropa->DarPosicion2D());
        }
    }

    // The druid says each of his prayers once: the first not yet said that he has the mana for
    // and may say on an enemy within reach; with none, he waits in the wood until the ambush,
    // then walks toward the column.
    void Rezar() {
        const CTropa* druida = juego.Tropa(kJugador, "Druida");
        constexpr int32_t kTodos = (1 << std::size(kRezos)) - 1;
        if (!druida || dichos == kTodos) {
            return;
        }
        // His heals, which he says by himself, are no prayer of the player's.
        if (const TDefHabilidad* accion = druida->DarHabilidadAccion()) {
            for (size_t i = 0; i < std::size(kRezos); i++) {
                dichos |= std::strcmp(accion->nombre, kRezos[i]) == 0 ? 1 << i : 0;
            }
            return;
        }
        for (size_t i = 0; i < std::size(kRezos); i++) {
            if ((dichos & (1 << i)) == 0 && druida->DarMana() >= kManaRezos[i] &&
                Usar(*druida, "Druida", kRezos[i], kAlcanceDruida, kEnemigos,
                     static_cast<int32_t>(i) == kRezoEnPunto)) {
                return;
            }
        }
        if (juego.Ticks() >= kTickEmboscada) {
            Acercarse(*druida, "Druida");
        }
    }

    // The band's ability on the nearest enemy of those names it may use it on within that reach
    // (on the ground where it stands, for an ability aimed at a point); whether there was one.
    template <size_t N>
    bool Usar(const CTropa& tropa, const char* banda, const char* habilidad, float alcance,
              const char* const (&nombres)[N], bool enPunto) {
        // The ground takes any point within reach.
        const CTropa* blanco = Cercano(tropa, alcance, nombres, [&](const CTropa& otra) {
            return enPunto || tropa.PuedeUsarHabilidadPorNombre(habilidad, otra.DarHandle());
        });
        return blanco && juego.Habilidad(banda, habilidad, enPunto ? -1 : blanco->DarHandle(),
                                         blanco->DarPosicion2D());
    }

    // The band walks toward the nearest troop of the column in sight.
    void Acercarse(const CTropa& tropa, const char* banda) {
        if (const CTropa* columna = Cercano(tropa, kVista, kColumna)) {
            (void)juego.Mover(banda, columna->DarPosicion2D());
        }
    }

    // Every band goes for the first troop of the column still standing.
    void Asaltar() {
        for (const char* romana : kColumna) {
            if (juego.Tropa("Romanos", romana)) {
                for (const char* banda : {"Jinetes", "Hacheros", "HacherosSur", "Guerreros"}) {
                    Atacar(banda, romana);
                }
                return;
            }
        }
    }

    // The enemy troop of those names nearest the troop within that reach, of those the
    // condition takes, or null.
    template <size_t N, class FCondicion>
    const CTropa* Cercano(const CTropa& tropa, float alcance, const char* const (&nombres)[N],
                          FCondicion condicion) {
        const CTropa* cercano = nullptr;
        float mejor = alcance * alcance;
        for (const char* nombre : nombres) {
            for (const char* civilizacion : {"Romanos", "Auxiliares"}) {
                const CTropa* otra = juego.Tropa(civilizacion, nombre);
                if (!otra) {
                    continue;
                }
                const TVector2D d = otra->DarPosicion2D().Diferencia(tropa.DarPosicion2D());
                if (d.x * d.x + d.z * d.z < mejor && condicion(*otra)) {
                    mejor = d.x * d.x + d.z * d.z;
                    cercano = otra;
                }
            }
        }
        return cercano;
    }
    template <size_t N>
    const CTropa* Cercano(const CTropa& tropa, float alcance, const char* const (&nombres)[N]) {
        return Cercano(tropa, alcance, nombres, [](const CTropa&) { return true; });
    }

    void Atacar(const char* banda, const char* romana) {
        if (const CTropa* objetivo = juego.Tropa("Romanos", romana)) {
            (void)juego.Atacar(banda, objetivo->DarHandle());
        }
    }

    TJuego& juego;
    bool emboscada = false;
    bool red = false;
    bool lanzando = false;
    bool carga = false;
    int32_t idBlancoHachas = -1;
    // The druid's prayers said, a bit each.
    int32_t dichos = 0;
    int32_t siguienteVistazo = 0;
    int32_t siguienteAsalto = kPrimerAsalto;
};
