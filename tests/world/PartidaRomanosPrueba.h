#pragma once
// The first campaign mission played without a display as the single-player game plays it: the
// mission loaded and started through the local game manager, a world step, then the recorder's
// orders of that tick, then the manager's own. Orders go in as the player's interface gives them:
// through the manager, with the troop alone selected, so the recorder keeps them.
#include <cstdint>
#include <string>

#include "orders/Aleatorio.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/GrabadorReproductor.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace partida_romanos {

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
// The game mode's start seed and the middle difficulty, as a first game is played.
constexpr uint32_t kSemilla = 1;
constexpr int32_t kDificultad = 1;

class CConfiguracionRomanos : public IConfiguracionJuego {
public:
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return kDificultad; }
    const char* DarFicheroMisionPartida() const override { return kMision; }
};

// The test game mode (its camera and interface stand-ins) with the manager, the recorder, the
// objectives list the script fills and the script's end noted.
class CPartidaRomanos : public CModoJuegoPrueba {
public:
    CPartidaRomanos() {
        mundo.PonerConfiguracion(&configuracion);
        mundo.PonerModoJuego(this);
    }
    ~CPartidaRomanos() override {
        grabador.End();
        gestor.End();
        mundo.Cerrar();
    }
    CPartidaRomanos(const CPartidaRomanos&) = delete;
    CPartidaRomanos& operator=(const CPartidaRomanos&) = delete;

    // The generator from the start seed, the manager and the recorder, as the game mode starts.
    // 0, or the failing step's code.
    [[nodiscard]] int32_t Preparar() {
        (void)PonerSemillaAleatorio(kSemilla);
        const int32_t resultado = gestor.Init(this);
        return resultado != 0 ? resultado : grabador.Init(&mundo, this);
    }
    // Loads the mission and starts it as the game mode does. 0, or the failing step's code.
    [[nodiscard]] int32_t Empezar() {
        if (const int32_t resultado = mundo.CargarMision(kMision, this); resultado != 0) {
            return resultado;
        }
        gestor.IniciarPartida();
        return mundo.Iniciar();
    }
    void Paso() {
        mundo.Actualizar();
        grabador.ReproducirTick(mundo.DarTicks());
        gestor.Actualizar();
    }

    CTropa* BuscarTropa(const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            if (std::string(nodo->elemento->DarNombre()) == nombre) {
                return nodo->elemento;
            }
        }
        return nullptr;
    }
    // A move to the point, as a right click on the ground gives it; false when the troop is
    // missing.
    bool Mover(const char* tropa, float x, float z) {
        CTropa* propia = BuscarTropa("Romanos", tropa);
        if (!propia) {
            return false;
        }
        TListaSeleccion seleccion;
        TEntradaSeleccion entrada{propia->DarHandle(), ENTRADA_TROPA};
        (void)seleccion.Anyadir(&entrada);
        gestor.DarOrdenMoverTropas({x, z}, 0, -1, 0.0f, -1.0f, &seleccion);
        seleccion.Vaciar();
        return true;
    }
    // An attack on the entity, as a right click on it gives it; false when the troop is missing.
    bool Atacar(const char* tropa, int32_t objetivo) {
        CTropa* propia = BuscarTropa("Romanos", tropa);
        if (!propia) {
            return false;
        }
        TListaSeleccion seleccion;
        TEntradaSeleccion entrada{propia->DarHandle(), ENTRADA_TROPA};
        (void)seleccion.Anyadir(&entrada);
        gestor.DarOrdenAtacar(objetivo, 0, &seleccion);
        seleccion.Vaciar();
        return true;
    }

    void FinalizarMision(bool conVictoria) override {
        finalizada = true;
        victoria = conVictoria;
    }
    IGrabadorOrdenes* DarGrabador() override { return &grabador; }
    bool ReproduciendoSecuencia() const override { return grabador.EstaReproduciendo(); }
    CMundo* DarMundoJuego() override { return &mundo; }
    CListaObjetivos* DarListaObjetivos() override { return &objetivos; }
    int32_t IniciarMisionJuego() override { return Empezar(); }
    CGestorRedJuego* DarGestorRedJuego() override { return &gestor; }

    CConfiguracionRomanos configuracion;
    CListaObjetivos objetivos;
    CMundo mundo;
    CGestorRedJuegoLocal gestor;
    CGrabadorReproductor grabador;
    bool finalizada = false;
    bool victoria = false;
};

}  // namespace partida_romanos
