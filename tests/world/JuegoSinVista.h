#pragma once
// A headless game as the campaign's winning plans play it: it answers `Tropa` (civilization, name:
// the troop or null), `Ticks` and `Cumplidos` (the mission's objectives done), and gives the
// player's troop of that name `Mover` (point), `Correr` (point), `MoverAMuralla` (a point on a
// wall section), `Atacar` (entity), `Embarcar` (a machine troop), `Habilidad` (ability, entity -1
// for none, and a point) and `Activar` (ability) orders through the game's order manager,
// answering false when the troop is missing; it finds an entity by its name (`Ente`, `Posicion`,
// `Caida`). The game mode's counterpart is tests/app/JuegoModo.h.
#include <cstdint>
#include <string>
#include <utility>

#include "../tools/BatallaMuestra.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/Estructura.h"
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
    // A move at a run.
    bool Correr(const char* tropa, TVector2D punto) {
        return batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa, [&](auto* s) {
            partida.Gestor().DarOrdenMoverTropas(punto, OPCION_CORRER, -1, 0.0f, -1.0f, s);
        });
    }
    // The ability used at the entity (-1: none) or at the point, as its button does.
    bool Habilidad(const char* tropa, const char* habilidad, int32_t objetivo,
                   TVector2D punto = {}) {
        return batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa, [&](auto* s) {
            partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, objetivo, punto, 0, s);
        });
    }
    // The ability switched on to be used by itself, as a right click on its button does.
    bool Activar(const char* tropa, const char* habilidad) {
        return batalla_muestra::OrdenarTropa(&partida, jugador.c_str(), tropa, [&](auto* s) {
            partida.Gestor().DarOrdenActivarHabilidad(habilidad, true, s);
        });
    }
    // The entity of that name: its id (-1 when there is none), its position, whether it is a
    // structure that is down or gone.
    int32_t Ente(const char* nombre) {
        const CEnte* ente = BuscarEnte(nombre);
        return ente ? ente->DarHandle() : -1;
    }
    bool Posicion(const char* nombre, TVector2D* punto) {
        CEnte* ente = BuscarEnte(nombre);
        if (ente) {
            ente->DarPosicion(nullptr, punto, nullptr);
        }
        return ente != nullptr;
    }
    bool Caida(const char* nombre) {
        const CEnte* ente = BuscarEnte(nombre);
        const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        return !estructura || estructura->DarVida() <= 0;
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

private:
    CEnte* BuscarEnte(const char* nombre) {
        const CMundo::TNodoEnte* nodo = partida.Mundo().DarNombresEntes().BuscarElemento(nombre);
        return nodo ? nodo->elemento : nullptr;
    }

    batalla_muestra::CPartidaBatalla& partida;
    std::string jugador;
};
