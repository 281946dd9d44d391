// The start of a game set up from a player list (skirmish or network): the players'
// civilizations and starting troops, the alliances by team and the computer players' strategies.
// Every machine of a network game runs it alike from the same setup and random state.
#include <cstring>
#include <vector>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/PlanificadorGrupos.h"
#include "orders/Aleatorio.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IConfiguracionJuego.h"
#include "world/IPantallaCarga.h"
#include "world/Mundo.h"

namespace {

// A civilization's wide name holds this many characters.
constexpr int kLongNombreCivilizacion = 128;
// While this program option is set, CrearJugadoresIA leaves the computer players without a
// strategy.
constexpr const char* kOpcionSinIA = "NoActivarIA";
// The starting troops are placed as the setup always placed them: points held by others count
// as free, rows one cell wide, a height tolerance of one, no heading, natural scale.
constexpr TOpcionesPlan kOpcionesColocacion = {OPCION_PLAN_SIN_OCUPACION, nullptr, 1.0f, 1.0f,
                                               nullptr, 0.0f, 1.0f};

// The settings' game setup as one range; empty without settings.
struct TSetup {
    // Borrowed from the settings and not freed here; null goes with a count of zero.
    const TJugadorPartida* jugadores = nullptr;
    int32_t cuenta = 0;
};

// The callers loop on cuenta alone, so a missing world, missing settings and a missing player list
// come back alike as the empty range, not as an error.
TSetup DarSetup(CMundo* mundo) {
    const IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    if (!configuracion || !configuracion->DarJugadoresPartida()) {
        return {};
    }
    return {configuracion->DarJugadoresPartida(), configuracion->DarNumJugadoresPartida()};
}

// The name passed on here ties a setup entry to its civilization: EstablecerAlianzasPorEquipo and
// CrearJugadoresIA find it again by searching for the entry's name. Returns null when the world
// creates no civilization.
CCivilizacion* CrearCivilizacionJugador(CMundo* mundo, const TJugadorPartida& jugador) {
    char nombre[kLongTextoJugadorPartida];
    AEstrechoN(nombre, jugador.nombre, kLongTextoJugadorPartida);
    CCivilizacion* civilizacion = mundo->CrearCivilizacion(nombre, jugador.raza, jugador.color,
                                                           jugador.cpu ? "CPU" : "HUMANA");
    if (!civilizacion) {
        return nullptr;
    }
    if (!jugador.cpu) {
        char16_t ancho[kLongNombreCivilizacion];
        civilizacion->PonerNombreAncho(CopiarTextoW(ancho, jugador.nombre, kLongNombreCivilizacion));
    }
    civilizacion->PonerHumana(!jugador.cpu);
    // The casts drop the fraction, so 120.7 is stored as 120; the troops are created and planned
    // from the uncut position.
    civilizacion->PonerPosicionInicial(int32_t(jugador.posicion[0]), int32_t(jugador.posicion[1]));
    civilizacion->PonerEquipo(jugador.equipo);
    return civilizacion;
}

// The entries that name a unit type, each a troop at the start with its mana full.
std::vector<CTropa*> CrearTropasIniciales(CMundo* mundo, CCivilizacion* civilizacion,
                                          const TJugadorPartida& jugador) {
    std::vector<CTropa*> tropas;
    // All the player's troops are created on this one spot; CrearJugadorPartida spreads them
    // afterwards over the planned points.
    const TVector3 inicio{jugador.posicion[0], 0.0f, jugador.posicion[1]};
    for (int32_t i = 0; jugador.tropas && i < jugador.numTropas; i++) {
        const TTropaInicial& entrada = jugador.tropas[i];
        const TDefUnidad* def = BuscarDefUnidad(entrada.nombre);
        // A skipped entry leaves no gap in the result: the entries A, unknown, B give the troops
        // A, B, so an index into tropas does not match one into jugador.tropas.
        if (!def || !def->formacionEstandar) {
            continue;
        }
        CTropa* tropa = mundo->CrearTropa(civilizacion, 0.0f, inicio, entrada.valor,
                                          entrada.nombre, def->formacionEstandar->identificador,
                                          false);
        if (tropa) {
            tropa->LlenarMana();
            tropas.push_back(tropa);
        }
    }
    return tropas;
}

}  // namespace

void CGestorRedJuego::IniciarPartida() {
    IPantallaCarga* pantalla = DarServicioPantallaCarga();
    if (pantalla) {
        pantalla->CambiarFaseCargaPartida();
    }
    CMundo* mundo = DarMundo();
    const TSetup setup = DarSetup(mundo);
    // One flag for the whole setup, not one per player: the first troop placed on a fortress takes
    // it, and no later troop of any player takes another. The order of the setup list therefore
    // matters.
    bool fortalezaTomada = false;
    for (int32_t i = 0; i < setup.cuenta; i++) {
        CrearJugadorPartida(setup.jugadores[i], &fortalezaTomada);
        // Advances once per setup entry, even for one whose civilization or troops could not be
        // created, so that the steps add up to setup.cuenta.
        if (pantalla) {
            pantalla->AvanzarJugadorCarga();
        }
    }
}

void CGestorRedJuego::CrearJugadorPartida(const TJugadorPartida& jugador, bool* fortalezaTomada) {
    CMundo* mundo = DarMundo();
    CCivilizacion* civilizacion = CrearCivilizacionJugador(mundo, jugador);
    if (!civilizacion) {
        return;
    }
    const std::vector<CTropa*> tropas = CrearTropasIniciales(mundo, civilizacion, jugador);
    // The civilization stays in the world without troops; only the placing is left out.
    if (tropas.empty()) {
        return;
    }
    // The planner works with handles, listed here in the order of tropas.
    CLista<int32_t> ids;
    for (CTropa* tropa : tropas) {
        ids.Anyadir(tropa->DarHandle());
    }
    TDestinoPlan destino;
    destino.x = jugador.posicion[0];
    destino.z = jugador.posicion[1];
    CListaPuntosPlan puntos;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(destino, &ids, &puntos,
                                                          &kOpcionesColocacion);
    size_t i = 0;
    // Points and troops are paired by order, and the shorter list ends the loop: with five troops
    // and three points, the last two stay where they were created. The planner's result is ignored
    // because a plan without points places nothing.
    for (CIteradorLista<TPuntoPlan> it(&puntos); !it.Terminado() && i < tropas.size();
         it.Siguiente(), i++) {
        ColocarTropaInicial(tropas[i], it.DarElemento(), !jugador.cpu, fortalezaTomada);
    }
}

void CGestorRedJuego::ColocarTropaInicial(CTropa* tropa, const TPuntoPlan& punto, bool humana,
                                          bool* fortalezaTomada) {
    // Every row's places go along: places left at the start would keep the soldiers there.
    tropa->PonerPosicion(TVector3{punto.x, 0.0f, punto.z}, true, -1, false);
    tropa->Recolocar();
    // A human troop led by a centurion keeps its own way of fighting.
    if (humana && tropa->DarIdCenturion() < 0) {
        (void)tropa->MantenerPosicion();
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            (void)cerebro->PonerActitudOfensiva(true);
        }
    }
    // Tested only after the troop has been moved and set up, so a fortress already taken does not
    // keep later troops from being placed.
    if (*fortalezaTomada) {
        return;
    }
    CMapaLogico& mapa = DarMundo()->DarMapa();
    // The search uses the troop's planned point, not the player's starting position, so it is the
    // troop standing on the fortress that claims it for its civilization.
    if (const CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(CrearVector2D(punto.x, punto.z))) {
        mapa.PonerDuenyoFortaleza(fortaleza->DarNombre(), tropa->DarCivilizacion());
        *fortalezaTomada = true;
    }
}

// Needs the civilizations that IniciarPartida creates; a pair with one of them missing is passed
// over. As j starts after i, each pair is seen once: teams 1, 2, 1 ally only entries 0 and 2.
void CGestorRedJuego::EstablecerAlianzasPorEquipo() {
    CMundo* mundo = DarMundo();
    const TSetup setup = DarSetup(mundo);
    for (int32_t i = 0; i < setup.cuenta; i++) {
        for (int32_t j = i + 1; j < setup.cuenta; j++) {
            if (setup.jugadores[i].equipo != setup.jugadores[j].equipo) {
                continue;
            }
            CCivilizacion* a = mundo->BuscarCivilizacionPorNombre(setup.jugadores[i].nombre);
            CCivilizacion* b = mundo->BuscarCivilizacionPorNombre(setup.jugadores[j].nombre);
            if (a && b && !CivilizacionesAliadas(a, b)) {
                CrearAlianza(a, b, false);
            }
        }
    }
}

// Computer players are handled in setup order with at most one random draw each. The draws advance
// the shared random state, so their order and number must be the same on every machine.
void CGestorRedJuego::CrearJugadoresIA() {
    CMundo* mundo = DarMundo();
    const IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    if (!configuracion || configuracion->HayOpcionPrograma(kOpcionSinIA)) {
        return;
    }
    const TSetup setup = DarSetup(mundo);
    for (int32_t i = 0; i < setup.cuenta; i++) {
        if (!setup.jugadores[i].cpu) {
            continue;
        }
        CCivilizacion* civilizacion = mundo->BuscarCivilizacionPorNombre(setup.jugadores[i].nombre);
        // Passed over before the draw, so a missing civilization uses up no random number.
        if (!civilizacion) {
            continue;
        }
        auto* estrategia = new CEstrategiaEscaramuza;
        (void)estrategia->Init(mundo, SortearActitud(), 1);
        // The order matters to the callees: the strategy is initialized, then handed to the
        // civilization, and only then is its brain started. Nothing here keeps or deletes the
        // pointer afterwards.
        civilizacion->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
    }
}

// Picks one of the world's attitudes at random. With an empty list it returns null without
// drawing, and CrearJugadoresIA passes that null on to Init.
const char* CGestorRedJuego::SortearActitud() {
    CLista<char*>& actitudes = DarMundo()->DarActitudesCPU();
    const int32_t cuenta = actitudes.DarNumElementos();
    if (cuenta == 0) {
        return nullptr;
    }
    int32_t indice = AleatorioEntero(cuenta);
    // A draw equal to the count would lead one past the end, so it counts as the last entry: with
    // three attitudes, a draw of 3 becomes index 2.
    if (indice == cuenta) {
        indice = cuenta - 1;
    }
    CIteradorLista<char*> it(&actitudes);
    for (int32_t i = 0; i < indice; i++) {
        it.Siguiente();
    }
    return it.DarElemento();
}
