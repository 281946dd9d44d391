#pragma once
// What a player does to win the Teutoburg forest: half a minute in, the axemen fall on the first
// cohort of Varo's column, the warriors and the southern axemen on the second, while the archers
// leave the north wood; from a minute on, every band still standing and the horsemen go for Varo,
// again every twenty seconds; Arminio stays in the wood.
//
// The game is the caller's, headless or in the game mode (see tests/world/JuegoSinVista.h). Orders
// go at the first step at or past their tick, so a game mode that steps the world more than once
// between two calls loses none. A band that has fallen, or a target that has, is left out.
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/Tropa.h"

template <class TJuego>
class CPlanTeutoburgo {
public:
    explicit CPlanTeutoburgo(TJuego& juego) : juego(juego) {}

    // Gives the orders whose moment has come.
    void Paso() {
        const int32_t tick = juego.Ticks();
        if (!emboscada && tick >= kTickEmboscada) {
            emboscada = true;
            Atacar("Hacheros", "PrimeraCohorte");
            Atacar("Guerreros", "SegundaCohorte");
            Atacar("HacherosSur", "SegundaCohorte");
            (void)juego.Mover("Arqueros", TVector2D{26.0f, 46.0f});
        }
        if (tick >= siguienteAsalto) {
            siguienteAsalto += kIntervaloAsaltos;
            for (const char* banda : {"Jinetes", "Hacheros", "HacherosSur", "Guerreros"}) {
                Atacar(banda, "Varo");
            }
        }
    }

private:
    static constexpr int32_t kTickEmboscada = 450;
    static constexpr int32_t kPrimerAsalto = 1050;
    static constexpr int32_t kIntervaloAsaltos = 300;

    void Atacar(const char* banda, const char* romana) {
        if (const CTropa* objetivo = juego.Tropa("Romanos", romana)) {
            (void)juego.Atacar(banda, objetivo->DarHandle());
        }
    }

    TJuego& juego;
    bool emboscada = false;
    int32_t siguienteAsalto = kPrimerAsalto;
};
