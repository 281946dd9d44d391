#pragma once
// What a player does to win the Teutoburg forest, looking at the field every second:
// - the scout throws his net over the first enemy within its reach;
// - the bands wait hidden in the thick of the woods until a troop of Varo's column comes into the
//   north wood: then the warriors, the southern axemen and the horsemen fall on the nearest troop
//   of the column, the archers come up behind the north wood, and the northern axemen throw their
//   axes at the nearest of its foot and then fall on it;
// - the warriors go into their frenzy once they fight, the archers loose their quick volleys once
//   they stand and shoot;
// - the druid, beside Arminio, says each prayer once from the ambush on, as his mana and the
//   enemies within his reach allow, walking toward the column when he has the mana and none is
//   near: he sets the wolves of the wood on one, blinds one, clouds the ground where one stands
//   and robs one of its mana;
// - twenty seconds after the ambush, and again every twenty seconds, every band still standing and
//   the horsemen go for what is left of the column, Varo first; Arminio stays in the wood, and an
//   enemy that comes near him draws the northern axemen and the horsemen.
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

    // The tick the ambush was sprung, -1 before.
    int32_t TickEmboscada() const { return tickEmboscada; }

    // Gives the orders whose moment has come.
    void Paso() {
        const int32_t tick = juego.Ticks();
        if (tick < siguienteVistazo) {
            return;
        }
        siguienteVistazo = tick + kPasosVistazo;
        Red();
        if (tickEmboscada < 0 && ColumnaEnElBosque()) {
            tickEmboscada = tick;
            Emboscada();
        }
        if (tickEmboscada < 0) {
            return;
        }
        Hachas();
        Modificador("Guerreros", "FRENESI", true);
        Modificador("Arqueros", "DISPARO_RAPIDO", false);
        Rezar();
        if (tick >= tickEmboscada + kPrimerAsalto && tick >= siguienteAsalto) {
            siguienteAsalto = tick + kIntervaloAsaltos;
            Asaltar();
        }
        Guardia();
    }

private:
    static constexpr const char* kJugador = "Queruscos";
    // After the ambush, when the bands go for what is left of the column, and how often.
    static constexpr int32_t kPrimerAsalto = 300;
    static constexpr int32_t kIntervaloAsaltos = 300;
    // The column is in the north wood when one of its troops is this near the wood's heart.
    static constexpr TVector2D kBosqueNorte{26.0f, 39.0f};
    static constexpr float kDentroBosque = 9.0f;
    // How often the player looks at the field.
    static constexpr int32_t kPasosVistazo = 15;
    // How far each looks for an enemy: the scout's net, the axemen's walk up to their throw,
    // the druid's prayers.
    static constexpr float kAlcanceRed = 9.5f;
    static constexpr float kAlcanceHachas = 14.0f;
    static constexpr float kAlcanceDruida = 9.0f;
    // The cloud is laid where the player clicks, however far the druid stands: any enemy in
    // sight will do.
    static constexpr float kAlcanceNube = 20.0f;
    // How far a band sees the column it walks toward.
    static constexpr float kVista = 25.0f;
    // Farther than anything on the map.
    static constexpr float kLejos = 100.0f;
    // An enemy this near Arminio draws his guard.
    static constexpr float kAmenaza = 10.0f;
    // The druid's prayers in the order he says them, the mana each wants, and the one he lays
    // on the ground where the enemy stands. The wolves come first, while the column is in the
    // wood they come out of.
    static constexpr const char* kRezos[] = {"CRIATURAS_BOSQUE", "CEGAR_TROPA", "CEGAR_ZONA",
                                             "REZAR_ROBAR"};
    static constexpr int32_t kManaRezos[] = {100, 75, 80, 40};
    static constexpr int32_t kRezoEnPunto = 2;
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

    // Whether a troop of the column has come into the north wood, where the ambush waits.
    bool ColumnaEnElBosque() {
        for (const char* romana : kColumna) {
            if (const CTropa* tropa = juego.Tropa("Romanos", romana)) {
                const TVector2D d = tropa->DarPosicion2D().Diferencia(kBosqueNorte);
                if (d.x * d.x + d.z * d.z < kDentroBosque * kDentroBosque) {
                    return true;
                }
            }
        }
        return false;
    }

    // The ambush: the bands of the south wood and the horsemen fall on the nearest troop of
    // the column, and the archers come up behind the north wood.
    void Emboscada() {
        for (const char* banda : {"Guerreros", "HacherosSur", "Jinetes"}) {
            if (const CTropa* tropa = juego.Tropa(kJugador, banda)) {
                if (const CTropa* blanco = Cercano(*tropa, kLejos, kColumna)) {
                    (void)juego.Atacar(banda, blanco->DarHandle());
                }
            }
        }
        (void)juego.Mover("Arqueros", TVector2D{26.0f, 46.0f});
    }

    // The axemen walk up to the nearest enemy foot, throw their axes once it is within their
    // throw, and charge it once the axes are out.
    void Hachas() {
        const CTropa* hacheros = juego.Tropa(kJugador, "Hacheros");
        if (!hacheros || carga) {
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
        bool puede = false;
        for (size_t i = 0; i < std::size(kRezos); i++) {
            if ((dichos & (1 << i)) != 0 || druida->DarMana() < kManaRezos[i]) {
                continue;
            }
            puede = true;
            const bool enPunto = static_cast<int32_t>(i) == kRezoEnPunto;
            if (Usar(*druida, "Druida", kRezos[i], enPunto ? kAlcanceNube : kAlcanceDruida,
                     kEnemigos, enPunto)) {
                return;
            }
        }
        // Short of mana he waits where he stands rather than walk into the fight.
        if (puede) {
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

    // The enemy nearest Arminio within reach of him draws his guard: the northern axemen and
    // the horsemen leave what they fight for it, once for each enemy.
    void Guardia() {
        const CTropa* arminio = juego.Tropa(kJugador, "Arminio");
        const CTropa* amenaza = arminio ? Cercano(*arminio, kAmenaza, kEnemigos) : nullptr;
        if (!amenaza || amenaza->DarHandle() == idAmenaza) {
            return;
        }
        idAmenaza = amenaza->DarHandle();
        for (const char* banda : {"Hacheros", "Jinetes"}) {
            (void)juego.Atacar(banda, idAmenaza);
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
    int32_t tickEmboscada = -1;
    bool red = false;
    bool lanzando = false;
    bool carga = false;
    int32_t idBlancoHachas = -1;
    int32_t idAmenaza = -1;
    // The druid's prayers said, a bit each.
    int32_t dichos = 0;
    int32_t siguienteVistazo = 0;
    int32_t siguienteAsalto = 0;
};
