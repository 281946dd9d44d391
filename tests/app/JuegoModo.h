#pragma once
// The game mode as the campaign's winning plans play it (see tests/world/JuegoSinVista.h): the
// player's orders go through the game mode's order manager, as the interface gives them, with the
// Roman troop of that name alone selected.
#include <string>

#include "app/ModoAplicacionJuego.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "orders/GestorRedJuego.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace partida_prueba {

// The Roman troop of that name; null when it is missing.
inline CTropa* TropaRomana(const char* nombre) {
    CCivilizacion* romanos = DarCivilizacionLocal(0);
    for (auto* nodo = romanos ? romanos->DarTropas().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        // A troop the game makes (a priest's mirage) has no name.
        const char* suyo = nodo->elemento->DarNombre();
        if (suyo && std::string(suyo) == nombre) return nodo->elemento;
    }
    return nullptr;
}

// Gives the order through the game manager, as the interface does, with the Roman troop of that
// name alone selected. False when the troop is missing.
template <typename Orden>
bool Ordenar(CModoAplicacionJuego& modo, const char* tropa, Orden orden) {
    const CTropa* propia = TropaRomana(tropa);
    if (!propia) return false;
    TListaSeleccion seleccion;
    TEntradaSeleccion entrada{propia->DarHandle(), ENTRADA_TROPA};
    (void)seleccion.Anyadir(&entrada);
    orden(*modo.DarGestorRed(), &seleccion);
    seleccion.Vaciar();
    return true;
}

// The entity of that name; null when there is none.
inline CEnte* Ente(CModoAplicacionJuego& modo, const char* nombre) {
    const CMundo::TNodoEnte* nodo = modo.DarMundo()->DarNombresEntes().BuscarElemento(nombre);
    return nodo ? nodo->elemento : nullptr;
}

// The troop of that name of the side of that name; null when either is missing.
inline CTropa* TropaDe(CModoAplicacionJuego& modo, const char* civilizacion, const char* nombre) {
    CCivilizacion* civ = modo.DarMundo()->BuscarObjetoPorNombre(civilizacion);
    for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        const char* suyo = nodo->elemento->DarNombre();
        if (suyo && std::string(suyo) == nombre) return nodo->elemento;
    }
    return nullptr;
}

// Whether the structure of that name is down (or gone).
inline bool Caida(CModoAplicacionJuego& modo, const char* nombre) {
    const CEnte* ente = Ente(modo, nombre);
    return !ente || ente->DarTipo() != TIPO_EA ||
           static_cast<const CEstructura*>(ente)->DarVida() <= 0;
}

class CJuegoModo {
public:
    explicit CJuegoModo(CModoAplicacionJuego& modo) : modo(modo) {}
    CTropa* Tropa(const char* civilizacion, const char* nombre) {
        return TropaDe(modo, civilizacion, nombre);
    }
    int32_t Ticks() { return modo.DarTickMundo(); }
    int32_t Cumplidos() { return modo.DarListaObjetivos()->ContarCumplidos(); }
    bool Mover(const char* tropa, TVector2D punto) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenMoverTropas(punto, 0, -1, 0.0f, -1.0f, s);
        });
    }
    bool Correr(const char* tropa, TVector2D punto) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenMoverTropas(punto, OPCION_CORRER, -1, 0.0f, -1.0f, s);
        });
    }
    bool MoverAMuralla(const char* tropa, TVector2D punto) {
        const CMuralla* muralla = modo.DarMundo()->DarMapa().DarMurallaEnPunto(punto, false);
        return muralla && Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
                   g.DarOrdenMoverTropas(punto, 0, muralla->id, 0.0f, -1.0f, s);
               });
    }
    bool Atacar(const char* tropa, int32_t objetivo) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenAtacar(objetivo, 0, s);
        });
    }
    bool Embarcar(const char* tropa, int32_t maquina) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenUnirMaquina(maquina, 0, s);
        });
    }
    bool Habilidad(const char* tropa, const char* habilidad, int32_t objetivo,
                   TVector2D punto = {}) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenEjecutarHabilidad(habilidad, objetivo, punto, 0, s);
        });
    }
    bool Activar(const char* tropa, const char* habilidad) {
        return Ordenar(modo, tropa, [&](CGestorRedJuego& g, TListaSeleccion* s) {
            g.DarOrdenActivarHabilidad(habilidad, true, s);
        });
    }
    int32_t Ente(const char* nombre) {
        const CEnte* ente = partida_prueba::Ente(modo, nombre);
        return ente ? ente->DarHandle() : -1;
    }
    bool Posicion(const char* nombre, TVector2D* punto) {
        CEnte* ente = partida_prueba::Ente(modo, nombre);
        if (ente) {
            ente->DarPosicion(nullptr, punto, nullptr);
        }
        return ente != nullptr;
    }
    bool Caida(const char* nombre) { return partida_prueba::Caida(modo, nombre); }

private:
    CModoAplicacionJuego& modo;
};

}  // namespace partida_prueba
