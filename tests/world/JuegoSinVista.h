#pragma once
// A headless game as the campaign's winning plans play it: it answers `Tropa` (civilization, name:
// the troop or null), `Ticks` and `Cumplidos` (the mission's objectives done), and gives the
// player's troop of that name `Mover` (point), `MoverAMuralla` (a point on a wall section),
// `Atacar` (entity) and `Embarcar` (a machine troop) orders through the game's order manager,
// answering false when the troop is missing; `Ente` (name) is the entity of that name or null.
// The game mode's counterpart lives beside the game-mode victory tests.
#include <cstdint>
#include <string>
#include <utility>

#include "../tools/BatallaMuestra.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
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
    bool MoverAMuralla(const char* tropa, TVector2D punto) {
        const CMuralla* muralla = partida.Mundo().DarMapa().DarMurallaEnPunto(punto, false);
        return muralla && batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa,
                                                        [&](TListaSeleccion* s) {
                                                            partida.Gestor().DarOrdenMoverTropas(
                                                                punto, 0, muralla->id, 0.0f, -1.0f, s);
                                                        });
    }
    bool Embarcar(const char* tropa, int32_t maquina) {
        return batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa, [&](TListaSeleccion* s) {
            partida.Gestor().DarOrdenUnirMaquina(maquina, 0, s);
        });
    }
    CEnte* Ente(const char* nombre) {
        const CMundo::TNodoEnte* nodo = partida.Mundo().DarNombresEntes().BuscarElemento(nombre);
        return nodo ? nodo->elemento : nullptr;
    }

private:
    batalla_muestra::CPartidaBatalla& partida;
    std::string jugador;
};
