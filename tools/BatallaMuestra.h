#pragma once
// The sample battle "Misiones\Batalla\Vado.MSS" played without a display, as the single-player
// game mode plays it: the mission loaded and started through the local game manager (which gives
// every side its visibility map), a world step, then the recorder's orders of that tick, then the
// manager's own. The orders that send both sides at each other are recorded here once, into the
// game's sequence "Misiones\Batalla\Vado.sec", and played back from it by whoever plays the battle.
//
// Header only, so the generator program, the tests and the benchmarks share it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "EscenaSinVista.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/GrabadorReproductor.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IConfiguracionJuego.h"
#include "world/IModoJuego.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace batalla_muestra {

constexpr const char* kMision = "Misiones\\Batalla\\Vado.MSS";
constexpr const char* kSecuencia = "Misiones\\Batalla\\Vado.sec";
// The game mode's start seed.
constexpr uint32_t kSemilla = 1;
// The variants of the middle difficulty, as a first game is played.
constexpr int32_t kDificultad = 1;
// The date and time the sequence's header shows in the sequence browser (2026-03-15 11:00 UTC):
// a fixed one, so the file has the same bytes on every run, and a real one, as a recorded game has.
constexpr time_t kFechaGrabacion = 1773572400;

// An order of the recording, given by the player of a side with one troop selected: an attack on
// a troop of the other side, at a run when its options say so; or, when it names an ability, the
// troop uses it at the point (on the other side's troop, when one is named); or, when it names a
// formation, the troop takes it; or, when it says so, the troop moves to the point. It is given
// at its tick, or, when it asks for the troop within some cells of the other side's troop, at
// the first tick from then on at which it stands that close, as a player waits for the moment.
struct TOrdenBatalla {
    int32_t tick;
    const char* civilizacion;
    const char* tropa;
    const char* enemiga;
    const char* objetivo;
    const char* habilidad = nullptr;
    float x = 0.0f;
    float z = 0.0f;
    int32_t opciones = 0;
    const char* formacion = nullptr;
    bool mover = false;
    float cerca = 0.0f;  // 0: at its tick, whatever the distance
};

// Both sides stand in sight of each other across the ford: every troop is sent at one of the
// other side's at once, and marches there in its formation. The Roman archers shoot at the Gallic
// chief, whom no troop takes on by itself.
constexpr TOrdenBatalla kOrdenes[] = {
    {2, "Romanos", "Cohorte", "Barbaros", "Guerreros"},
    {2, "Romanos", "Centurion", "Barbaros", "Jefe"},
    {2, "Romanos", "Sagitarios", "Barbaros", "Jefe"},
    {2, "Romanos", "Catapulta", "Barbaros", "Arqueros"},
    {2, "Barbaros", "Guerreros", "Romanos", "Cohorte"},
    {2, "Barbaros", "Hacheros", "Romanos", "Cohorte"},
    {2, "Barbaros", "Jefe", "Romanos", "Centurion"},
    {2, "Barbaros", "Arqueros", "Romanos", "Sagitarios"},
    // The Germanic scout in Rome's pay sends his wolf across the ford once he has the mana for
    // it (20, four seconds after the start): it runs at the Gauls and comes back when it sees
    // them close.
    {2, "Romanos", "Explorador", nullptr, nullptr, "SOLTAR_FAMILIAR_LOBO", 24.0f, 31.5f},
    // The second levy of each side, and Rome's Egyptian allies: the slingers and the scorpion
    // shoot at the infantry across the ford, the chariots charge the Gallic warriors at a run,
    // the horse archers and the Parthians ride at the flanks, and the pharaoh's guard meets the
    // Gallic warriors in the ford, where the wolves and the second warband fall on it.
    {2, "Romanos", "Primipilo", "Barbaros", "Guerreros"},
    {2, "Romanos", "Honderos", "Barbaros", "Hacheros"},
    {2, "Romanos", "Gladiadores", "Barbaros", "Espadones"},
    {2, "Romanos", "SagitariosEquites", "Barbaros", "Espadones"},
    {2, "Romanos", "Guardia", "Barbaros", "Guerreros"},
    {2, "Romanos", "Carros", "Barbaros", "Guerreros", nullptr, 0.0f, 0.0f, OPCION_CORRER},
    {2, "Romanos", "Partos", "Barbaros", "Hacheros"},
    {2, "Romanos", "Escorpion", "Barbaros", "Guerreros"},
    {2, "Barbaros", "Espadones", "Romanos", "Gladiadores"},
    {2, "Barbaros", "Lobos", "Romanos", "Guardia"},
    {2, "Barbaros", "Cazadores", "Romanos", "Honderos"},
    {2, "Barbaros", "Guerreros2", "Romanos", "Guardia"},
    {2, "Barbaros", "Jinetes", "Romanos", "SagitariosEquites"},
    // The Egyptian lancers on the north bank raise their spears; the Germanic hunters, come down
    // to the ford, are turned on them once they have them within shot.
    {2, "Romanos", "Lanceros", nullptr, nullptr, nullptr, 0.0f, 0.0f, 0,
     "LANCERO_EGIPCIO_LANZAS_LEVANTADAS"},
    {2, "Barbaros", "Cazadores", "Romanos", "Lanceros", nullptr, 0.0f, 0.0f, 0, nullptr, false,
     12.0f},
    // Once the Parthians ride within shot of the axemen coming over the ford, their player turns
    // them to the parting shot and sends them south along the bank: they shoot into the ford as
    // they ride.
    {2, "Romanos", "Partos", "Barbaros", "Hacheros", "DISPARO_PARTHO", 0.0f, 0.0f, 0, nullptr,
     false, 14.0f},
    {2, "Romanos", "Partos", "Barbaros", "Hacheros", nullptr, 20.0f, 41.0f, 0, nullptr, true,
     14.0f},
};

// The settings the world and the recorder read: the mission and its difficulty.
class CConfiguracionBatalla : public IConfiguracionJuego {
public:
    explicit CConfiguracionBatalla(const char* fichero, int32_t nivel = kDificultad)
        : mision(fichero), dificultad(nivel) {}
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return dificultad; }
    const char* DarFicheroMisionPartida() const override { return mision; }

private:
    const char* mision;
    int32_t dificultad;
};

// A headless game of the battle, or of another mission, at the sample's difficulty unless another
// is given: no picture; the objectives the script gives and its end are noted. A script's cut
// scene holds the logic as in the game: while held, a step runs only the scenery, the script and
// the tick counter, and the scene's camera orders and voice-overs last the world ticks they last
// in the game (CEscenaSinVista).
class CPartidaBatalla : public IModoJuego {
public:
    explicit CPartidaBatalla(const char* mision = kMision, int32_t nivel = kDificultad)
        : configuracion(mision, nivel) {
        mundo.PonerConfiguracion(&configuracion);
        mundo.PonerModoJuego(this);
    }
    ~CPartidaBatalla() override {
        grabador.End();
        gestor.End();
        mundo.Cerrar();
    }
    CPartidaBatalla(const CPartidaBatalla&) = delete;
    CPartidaBatalla& operator=(const CPartidaBatalla&) = delete;

    // The generator from the game's start seed, the manager and the recorder over this game's
    // world, as the game mode starts. 0, or the failing step's code.
    [[nodiscard]] int32_t Preparar() {
        (void)PonerSemillaAleatorio(kSemilla);
        const int32_t resultado = gestor.Init(this);
        return resultado != 0 ? resultado : grabador.Init(&mundo, this);
    }
    // Loads the mission and starts it as the game mode does. 0, or the failing step's code.
    [[nodiscard]] int32_t Empezar() {
        escena.Reiniciar();
        detenida = reducida = false;
        if (const int32_t resultado =
                mundo.CargarMision(configuracion.DarFicheroMisionPartida(), this);
            resultado != 0) {
            return resultado;
        }
        gestor.IniciarPartida();
        // As the game mode: the mission's scripts make alliances on this matrix, and the teams
        // and the alliances they imply are set before the first step.
        (void)IniciarAlianzas();
        PonerColoresUnidades();
        ReconstruirEquipos();
        gestor.EstablecerAlianzasPorEquipo();
        return mundo.Iniciar();
    }
    // Plays the recorded battle from its start: the sequence restarts the mission through
    // IniciarMisionJuego. 0, or 1 when it cannot be read or the mission cannot start.
    [[nodiscard]] int32_t Reproducir() {
        const int32_t resultado = Preparar();
        return resultado != 0 ? resultado : grabador.ReproducirSecuencia(kSecuencia);
    }
    // One step of the game: the world (while a scene holds the logic, its reduced update), the
    // scene, then the orders of the tick it reached; the manager's own even while held.
    void Paso() {
        if (!detenida || reducida) {
            if (detenida) {
                mundo.ActualizarEscenarioYScript();
            } else {
                mundo.Actualizar();
            }
            escena.Paso();
            grabador.ReproducirTick(mundo.DarTicks());
        }
        gestor.Actualizar();
    }
    // Whether the player has the game: no scene holds the logic.
    bool EnJuego() const { return !detenida; }

    // The troop of that name in the side of that name; null when either is missing.
    CTropa* BuscarTropa(const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            // A familiar's troop (the scout's wolf) has no name.
            const char* nombreTropa = nodo->elemento->DarNombre();
            if (nombreTropa && std::strcmp(nombreTropa, nombre) == 0) {
                return nodo->elemento;
            }
        }
        return nullptr;
    }

    CMundo& Mundo() { return mundo; }
    CGestorRedJuegoLocal& Gestor() { return gestor; }
    CGrabadorReproductor& Grabador() { return grabador; }
    const CListaObjetivos& Objetivos() const { return objetivos; }
    // Whether the script ended the mission, and with whose victory.
    bool Finalizada() const { return finalizada; }
    bool Victoria() const { return victoria; }

    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return &escena; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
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
    IEscenaInterfaz* DarEscenaInterfaz() override { return &escena; }
    // The logic held with only the world's reduced update (PararLogica), or with none at all.
    void BloquearComportamientos(bool bloquear) override { detenida = bloquear; }
    void PararLogica(bool parar) override { detenida = reducida = parar; }

private:
    CConfiguracionBatalla configuracion;
    CListaObjetivos objetivos;
    CMundo mundo;
    CGestorRedJuegoLocal gestor;
    CGrabadorReproductor grabador;
    CEscenaSinVista escena{&mundo};
    bool detenida = false;
    bool reducida = false;
    bool finalizada = false;
    bool victoria = false;
};

// Gives the order through the game's manager, as the player's interface does, with that side's
// troop of that name alone selected. False when the troop is missing.
template <typename FOrden>
bool OrdenarTropa(CPartidaBatalla* partida, const char* civilizacion, const char* tropa,
                  FOrden orden) {
    CTropa* propia = partida->BuscarTropa(civilizacion, tropa);
    if (!propia) {
        return false;
    }
    TListaSeleccion seleccion;
    TEntradaSeleccion entrada{propia->DarHandle(), ENTRADA_TROPA};
    (void)seleccion.Anyadir(&entrada);
    orden(&seleccion);
    seleccion.Vaciar();
    return true;
}

// A move of the troop to the point.
inline bool MoverTropa(CPartidaBatalla* partida, const char* civilizacion, const char* tropa,
                       TVector2D punto) {
    return OrdenarTropa(partida, civilizacion, tropa, [&](TListaSeleccion* seleccion) {
        partida->Gestor().DarOrdenMoverTropas(punto, 0, -1, 0.0f, -1.0f, seleccion);
    });
}

// An attack of the troop on the entity.
inline bool AtacarEnte(CPartidaBatalla* partida, const char* civilizacion, const char* tropa,
                       int32_t objetivo) {
    return OrdenarTropa(partida, civilizacion, tropa, [&](TListaSeleccion* seleccion) {
        partida->Gestor().DarOrdenAtacar(objetivo, 0, seleccion);
    });
}

// Whether the ability is aimed at a troop, so that its order names the other side's one.
inline bool HabilidadContraTropa(const char* nombre) {
    const TDefHabilidad* habilidad = BuscarDefHabilidad(DarNombreHabilidad(nombre));
    return habilidad && (habilidad->condiciones & (FLAG_CONDICION_TARGET_TROPA_ENEMIGA |
                                                   FLAG_CONDICION_TARGET_TROPA)) != 0;
}

// Gives the order through that manager, as the player's interface does, with the troop alone
// selected. False when a troop it names is missing.
inline bool DarOrden(CPartidaBatalla* partida, const TOrdenBatalla& orden,
                     CGestorRedJuego* gestor) {
    CTropa* tropa = partida->BuscarTropa(orden.civilizacion, orden.tropa);
    CTropa* enemiga = orden.objetivo ? partida->BuscarTropa(orden.enemiga, orden.objetivo) : nullptr;
    if (!tropa || (orden.objetivo && !enemiga)) {
        return false;
    }
    TListaSeleccion seleccion;
    TEntradaSeleccion entrada{tropa->DarHandle(), ENTRADA_TROPA};
    (void)seleccion.Anyadir(&entrada);
    const TVector2D punto{orden.x, orden.z};
    if (orden.habilidad) {
        const int32_t blanco =
            enemiga && HabilidadContraTropa(orden.habilidad) ? enemiga->DarHandle() : -1;
        gestor->DarOrdenEjecutarHabilidad(orden.habilidad, blanco, punto, orden.opciones,
                                          &seleccion);
    } else if (orden.formacion) {
        gestor->DarOrdenCambioFormaGrupo(orden.formacion, &seleccion);
    } else if (orden.mover) {
        gestor->DarOrdenMoverTropas(punto, orden.opciones, -1, 0.0f, -1.0f, &seleccion);
    } else if (enemiga) {
        gestor->DarOrdenAtacar(enemiga->DarHandle(), orden.opciones, &seleccion);
    }
    seleccion.Vaciar();
    return true;
}

// Whether the order is due now: its tick is reached and, when it asks for it, its troop stands
// within those cells of the other side's troop.
inline bool OrdenDebida(CPartidaBatalla* partida, const TOrdenBatalla& orden) {
    if (partida->Mundo().DarTicks() < orden.tick) {
        return false;
    }
    if (orden.cerca <= 0.0f) {
        return true;
    }
    const CTropa* tropa = partida->BuscarTropa(orden.civilizacion, orden.tropa);
    const CTropa* enemiga = partida->BuscarTropa(orden.enemiga, orden.objetivo);
    if (!tropa || !enemiga) {
        return false;
    }
    const TVector2D d = tropa->DarPosicion2D().Diferencia(enemiga->DarPosicion2D());
    return d.x * d.x + d.z * d.z <= orden.cerca * orden.cerca;
}

// The orders that set the sides at each other at the start: the attacks and formations given at
// their tick.
inline bool OrdenDeSalida(const TOrdenBatalla& orden) {
    return !orden.habilidad && !orden.mover && orden.cerca <= 0.0f;
}

// The same through the game's own manager.
inline bool DarOrden(CPartidaBatalla* partida, const TOrdenBatalla& orden) {
    return DarOrden(partida, orden, &partida->Gestor());
}

// Steps a battle may take: the bound only stops one that never ends.
constexpr int32_t kPasosMaximos = 6000;

// The soldiers of every side still alive, by which the fallen are counted.
inline int32_t SoldadosVivos(CMundo& mundo) {
    int32_t vivos = 0;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            vivos += u->elemento->DarVida() > 0 ? 1 : 0;
        }
    });
    return vivos;
}

// Plays the mission from its start with the orders given when they are due, recording them as
// the game mode does, until the script ends the battle; mirar sees the world after every step.
// An order the manager refuses (its target out of sight or reach) is given again on the next
// steps, as a player clicks again, until it is recorded. True when the game starts, every order
// is recorded and the script ends the battle within kPasosMaximos steps.
template <class FMirar>
bool JugarGrabando(CPartidaBatalla* partida, FMirar mirar) {
    if (partida->Preparar() != 0 || partida->Grabador().EmpezarGrabacion() != 0 ||
        partida->Empezar() != 0) {
        return false;
    }
    bool dadas[std::size(kOrdenes)] = {};
    // The orders of a tick are given once the world reached it, where a replay runs them.
    while (!partida->Finalizada() && partida->Mundo().DarTicks() < kPasosMaximos) {
        partida->Paso();
        for (size_t i = 0; i < std::size(kOrdenes); i++) {
            if (dadas[i] || !OrdenDebida(partida, kOrdenes[i])) {
                continue;
            }
            const int32_t grabadas = partida->Grabador().DarNumOrdenesGrabadas();
            (void)DarOrden(partida, kOrdenes[i]);
            partida->Gestor().Actualizar();
            dadas[i] = partida->Grabador().DarNumOrdenesGrabadas() > grabadas;
        }
        mirar(partida->Mundo());
    }
    return std::all_of(std::begin(dadas), std::end(dadas), [](bool dada) { return dada; }) &&
           partida->Finalizada() &&
           partida->Grabador().DarNumOrdenesGrabadas() == int32_t(std::size(kOrdenes));
}

// Records the whole battle and saves its sequence under that name as the game's own save of a
// sequence does: the end record and the final tick where the script ended the battle, so that a
// replay runs to the same end. 0; 1 when the battle cannot be recorded whole or the file cannot
// be written.
inline int32_t GrabarBatalla(const char* fichero) {
    CPartidaBatalla partida;
    const bool grabada = JugarGrabando(&partida, [](CMundo&) {});
    return grabada && partida.Grabador().GuardarSecuencia(fichero) == 0 ? 0 : 1;
}

}  // namespace batalla_muestra
