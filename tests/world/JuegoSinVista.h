#pragma once
// A headless game as the campaign's winning plans play it: it answers `Tropa` (civilization, name:
// the troop or null), `Ticks` and `Cumplidos` (the mission's objectives done), and gives the
// player's troop of that name `Mover` (point), `Atacar` (entity) and `Habilidad` (ability, target
// entity or -1) orders through the game's order manager, answering false when the troop is
// missing. The game mode's counterpart lives beside the game-mode victory tests.
#include <cstdint>
#include <string>
#include <utility>

#include "../tools/BatallaMuestra.h"
#include "base/Vector2D.h"
#include "troops/Tropa.h"

class CJuegoSinVista {
public:
    CJuegoSinVista(batalla_muestra::CPartidaBatalla& partida, std::string jugador)
        : partida(partida), jugador(std::move(jugador)) {}
    CTropa* Tropa(const char* civilizacion, const char* nombre) {
        return partida.BuscarTropa(civilizacion, nombre);
    }
    int32_t Ticks() { return partida.Mundo().DarTicks(); }
    int32_t Cumplidos() { return partida.Objetivos().ContarCumplidos(); }
    bool Mover(const char* tropa, TVector2D punto) {
        return batalla_muestra::MoverTropa(&partida, jugador.c_str(), tropa, punto);
    }
    bool Atacar(const char* tropa, int32_t objetivo) {
        return batalla_muestra::AtacarEnte(&partida, jugador.c_str(), tropa, objetivo);
    }
    bool Habilidad(const char* tropa, const char* habilidad, int32_t objetivo) {
        return Ordenar(tropa, [&](TListaSeleccion* s) {
            partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, objetivo, {0.0f, 0.0f}, 0, s);
        });
    }

private:
    template <typename FOrden>
    bool Ordenar(const char* tropa, FOrden orden) {
        return batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa, orden);
    }

    batalla_muestra::CPartidaBatalla& partida;
    std::string jugador;
};
