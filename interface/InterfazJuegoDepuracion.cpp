// Map debugging aids drawn inside the 3D view (what lies under the pointer with its cell's terrain
// and flags, and the name of the logic map's debug view when no scenery is drawn), and the view
// switches of the replay panel: whose eyes the replay is seen through, the uncovered terrain, the
// pause, and a restart or a replay of the recording.
#include <array>
#include <cstdio>
#include <cstring>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "base/Texto.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "render/draw/RenderContext.h"
#include "orders/Diplomacia.h"
#include "orders/GrabadorReproductor.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFFFF;
// The lines about the cell from y 20 down, 10 apart; the first line at y 10, printed last.
constexpr int32_t kYPrimeraLinea = 10;
constexpr int32_t kYLineasCasilla = 20;
constexpr int32_t kAltoLinea = 10;
// The four cell lines end at y 50 (20 + 3 * 10), so 60 is the next free row and the mode name does
// not overprint them.
constexpr int32_t kYModoVista = 60;
constexpr int kLongitudNombres = 512;

// The game mode's state bit of a paused replay.
constexpr uint32_t kModoPausado = 0x40;
// Requests of the game mode: play the mission again, play the recording again.
constexpr int32_t kPeticionReiniciar = 2;
constexpr int32_t kPeticionRepetir = 3;

// Matches the index each civilization carries, not its position in the list, and returns nullptr
// when none has it. Callers must check the result.
CCivilizacion* CivilizacionDeIndice(CMundo* mundo, int32_t indice) {
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i]->DarIndice() == indice) return civilizaciones[i];
    }
    return nullptr;
}

bool TerminaEn(const char* texto, const char* final) {
    const size_t largo = std::strlen(texto);
    const size_t corto = std::strlen(final);
    // The length test has to come first: with a text shorter than the ending, the subtraction
    // would wrap and the pointer would leave the string. For "partida.sec" (11) and ".sec" (4) the
    // comparison starts at offset 7.
    return largo >= corto && CompararSinMayusculas(texto + largo - corto, final) == 0;
}

// The values go through C variadic arguments, so each must match its format specifier, and text
// must be passed as const char*, not std::string.
template <class... T>
std::string Formato(const char* formato, T... valores) {
    // The 64 extra characters leave room for the label before a full flags text: 15 for "Flags:
    // " plus at most 511. Anything longer is cut by snprintf, not written past the end.
    char texto[kLongitudNombres + 64];
    std::snprintf(texto, sizeof(texto), formato, valores...);
    return texto;
}

std::string PrimeraLinea(const TResultadoPicking& pick, const CCivilizacion* local) {
    const double x = pick.punto[0];
    const double z = pick.punto[1];
    switch (pick.tipo) {
        case PICKING_PARED: return Formato("Pared (%f,%f)", x, z);
        case PICKING_MURALLA: {
            const auto* muralla = static_cast<const CMuralla*>(pick.muralla);
            // A wall pick may come without its wall, or a wall without its fortress. The line is
            // still produced, with id -1 and no fortress name.
            const CFortaleza* fortaleza = muralla != nullptr ? muralla->fortaleza : nullptr;
            return Formato("Muralla %d (%f,%f)   Fortaleza %s", muralla ? muralla->id : -1, x, z,
                           fortaleza != nullptr ? fortaleza->DarNombre() : "");
        }
        case PICKING_ESTRUCTURA: {
            const CEstructura* estructura = pick.estructura;
            // The life shown is the one DarVidaVista gives for the local player's index, or for -1
            // when there is no local civilization.
            const int jugador = local != nullptr ? local->DarIndice() : -1;
            return Formato("Estructura %d (%f,%f) (Vida %d)",
                           estructura ? estructura->DarHandle() : -1, x, z,
                           estructura ? estructura->DarVidaVista(jugador) : 0);
        }
        case PICKING_PRADERA: return Formato("Pradera(%f,%f)", x, z);
        // Every other pick type ends here, so there is always a first line and DibujarInfoCasilla
        // can read lineas[0] unchecked.
        default: return Formato("Casilla (%f,%f)", x, z);
    }
}

}  // namespace

// Returns either one line, when there is no world or the point has no cell on the map, or five:
// the element picked, then terrain and flags for each of the cell's two words.
std::vector<std::string> CInterfazJuego::DarLineasInfoCasilla(float x, float y) const {
    TResultadoPicking pick;
    DarElementoBajoPunto(x, y, &pick);
    CMundo* mundo = DarMundo();
    std::vector<std::string> lineas{PrimeraLinea(pick, mundo ? mundo->DarCivilizacionLocal() : nullptr)};
    if (mundo == nullptr) return lineas;
    const CMapaLogico& mapa = mundo->DarMapa();
    TCasilla casilla;
    // The order matters: casilla is only meaningful once the conversion succeeds, and the bounds
    // test must pass before DarPalabra is asked for that cell.
    if (!CasillaDePunto(CrearVector2D(pick.punto[0], pick.punto[1]), &casilla) ||
        !mapa.ContieneCasilla(casilla.x, casilla.y)) {
        return lineas;
    }
    // The last argument selects which of the cell's two words is read; the second one feeds the
    // lines labelled Extra.
    const uint32_t palabra = mapa.DarPalabra(casilla.x, casilla.y, false);
    const uint32_t extra = mapa.DarPalabra(casilla.x, casilla.y, true);
    char flags[kLongitudNombres] = {};
    char flagsExtra[kLongitudNombres] = {};
    DarTextoFlagsCasilla(palabra, flags, kLongitudNombres);
    DarTextoFlagsCasilla(extra, flagsExtra, kLongitudNombres);
    lineas.push_back(Formato("Terreno:       %s", DarNombreTerreno(palabra)));
    lineas.push_back(Formato("TerrenoExtra:  %s", DarNombreTerreno(extra)));
    lineas.push_back(Formato("Flags:         %s", flags));
    lineas.push_back(Formato("FlagsExtra:    %s", flagsExtra));
    return lineas;
}

void CInterfazJuego::DibujarInfoCasilla(CRenderContext* contexto) {
    if (contexto == nullptr) return;
    const TPuntoRaton raton = DarRaton();
    const std::vector<std::string> lineas = DarLineasInfoCasilla(float(raton.x), float(raton.y));
    for (size_t i = 1; i < lineas.size(); i++) {
        ImprimirTextoDebug(contexto, 0, kYLineasCasilla + int32_t(i - 1) * kAltoLinea, kBlanco,
                           "%s", lineas[i].c_str());
    }
    ImprimirTextoDebug(contexto, 0, kYPrimeraLinea, kBlanco, "%s", lineas[0].c_str());
}

// Without a scenery the logic map's debug view stands in for it: its mode is named.
void CInterfazJuego::DibujarModoVistaDepuracion(CRenderContext* contexto) {
    CMundo* mundo = DarMundo();
    if (contexto == nullptr || !HayMundo() || mundo->HayEscenarioVisual()) return;
    char nombre[kLongitudNombres] = {};
    // Passing one less than the size keeps the last byte of the zeroed buffer as a terminator.
    mundo->DarMapa().DarNombreModoDepuracion(nombre, kLongitudNombres - 1);
    ImprimirTextoDebug(contexto, 0, kYModoVista, kBlanco, "%s", nombre);
}

// The point is returned whether or not the pick is valid, so valido carries the only sign of a
// miss. It is written unconditionally and must not be null.
TVector2D CInterfazJuego::DarPuntoMapaBajoRaton(bool* valido) const {
    TResultadoPicking pick;
    const TPuntoRaton raton = DarRaton();
    DarElementoBajoPunto(float(raton.x), float(raton.y), &pick);
    *valido = pick.valido;
    return CrearVector2D(pick.punto[0], pick.punto[1]);
}

// While its debug view is on, the influence map of the first computer player that has one, with
// the value under the pointer.
void CInterfazJuego::DibujarInfluenciaDepuracion(CRenderContext* contexto) {
    CMundo* mundo = DarMundo();
    if (contexto == nullptr || !HayMundo() || DarModoDepuracionInfluencia() == 0) return;
    bool valido = false;
    const TVector2D punto = DarPuntoMapaBajoRaton(&valido);
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CEstrategia* estrategia = civilizaciones[i]->DarEstrategia();
        const CCerebroIA* cerebro = estrategia != nullptr ? estrategia->DarCerebro() : nullptr;
        // A true result from DibujarDebug ends the search, so at most one map is drawn.
        // Civilizations without a strategy or brain, or whose brain returns false, are passed
        // over.
        if (cerebro != nullptr && cerebro->DibujarDebug(contexto, &punto)) {
            return;
        }
    }
}

// While the AI's debug views are on, the local civilization's strategy draws its own, reading the
// keys held and the map point under the pointer through the context.
void CInterfazJuego::DibujarEstrategiaDepuracion(CRenderContext* contexto) {
    CMundo* mundo = DarMundo();
    // Each missing link turns the next pointer null, so the single test of estrategia below covers
    // no world, no local civilization and no strategy.
    CCivilizacion* local = HayMundo() ? mundo->DarCivilizacionLocal() : nullptr;
    CEstrategia* estrategia = local != nullptr ? local->DarEstrategia() : nullptr;
    if (contexto == nullptr || estrategia == nullptr || !DepuracionActiva(DEPURACION_VISTAS_IA)) return;
    std::array<uint8_t, kNumTeclasDepuracion> teclas{};
    for (uint32_t tecla = 0; tecla < kNumTeclasDepuracion; tecla++) {
        teclas[tecla] = TeclaAbajo(tecla) ? 1 : 0;
    }
    bool valido = false;
    const TVector2D punto = DarPuntoMapaBajoRaton(&valido);
    // The context must have the keys and the point before the strategy draws. A null point tells
    // it that the pointer is not over a valid place.
    contexto->PonerEntradaDepuracion(teclas, valido ? &punto : nullptr);
    estrategia->DibujarDebug(contexto, valido ? &punto : nullptr);
    // Cleared again because punto is a local variable: its address must not stay in the context
    // after this method returns, nor should later drawing see these keys.
    contexto->PonerEntradaDepuracion({}, nullptr);
}

// --- the replay's view switches ---

void CInterfazJuego::SiguienteJugadorVista() {
    CMundo* mundo = DarMundo();
    // This default is set before the replay checks, so it remains even when the method then
    // returns without switching.
    if (civilizacionMostrada == nullptr && mundo != nullptr) {
        civilizacionMostrada = mundo->DarCivilizacionLocal();
    }
    std::vector<const TJugador*> jugadores;
    for (auto* nodo = DarDiplomacia().jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        jugadores.push_back(nodo->elemento);
    }
    const size_t numero = jugadores.size();
    if (modoJuego == nullptr || !modoJuego->ReproduciendoSecuencia() || numero < 2 ||
        mundo == nullptr) {
        return;
    }
    const TJugador* actual = DarJugadorDeCivilizacion(civilizacionMostrada);
    // The search starts one past the current player, or at 0 if that player is not in the list.
    // With three players and the current one at index 2, desde is 3 and the order tried is 0, 1,
    // 2; the current player comes last and is chosen again if no other qualifies.
    size_t desde = 0;
    for (size_t i = 0; i < numero; i++) {
        if (jugadores[i] == actual) desde = i + 1;
    }
    for (size_t paso = 0; paso < numero; paso++) {
        const TJugador* jugador = jugadores[(desde + paso) % numero];
        const CCivilizacion* civilizacion =
            CivilizacionDeIndice(mundo, jugador->DarPrimeraCivilizacion());
        if (civilizacion != nullptr && !civilizacion->EstaDerrotada()) {
            PonerJugadorVista(civilizacion->DarNombreAncho());
            return;
        }
    }
}

// Finds the civilization by name and makes its player the local one. A null or unknown name, or no
// world, leaves the view as it was.
void CInterfazJuego::PonerJugadorVista(const char16_t* nombre) {
    CMundo* mundo = DarMundo();
    CCivilizacion* civilizacion =
        mundo != nullptr && nombre != nullptr ? mundo->BuscarCivilizacionPorNombre(nombre) : nullptr;
    if (civilizacion == nullptr) return;
    if (TJugador* jugador = DarJugadorDeCivilizacion(civilizacion)) {
        // The two resets bracket the change of local player: the first runs while the old player
        // is still local, the second and the troop refresh once the new one is in place. Moving
        // PonerJugadorLocal out of the middle would run them for the wrong player.
        mundo->ReiniciarVisibilidad(true, false);
        PonerJugadorLocal(jugador);
        mundo->ReiniciarVisibilidad(false, false);
        mundo->RefrescarVisibilidadTropas();
    }
    // Runs even when the civilization has no player, in which case only the civilization shown
    // changes.
    PonerCivilizacion(civilizacion);
}

// The debug flag in the game mode holds the state. It is inverted first and the same new value is
// handed to the world, so the two agree; without a world only the flag changes.
void CInterfazJuego::ConmutarFlagMundo() {
    if (modoJuego == nullptr) return;
    const uint32_t depuracion = modoJuego->DarFlagsDepuracion();
    const bool descubrir =
        !FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO);
    modoJuego->PonerFlagsDepuracion(descubrir ? depuracion | DEPURACION_TERRENO_DESCUBIERTO
                                              : depuracion & ~DEPURACION_TERRENO_DESCUBIERTO);
    if (CMundo* mundo = DarMundo()) mundo->ConmutarTerrenoDescubierto(descubrir);
}

// Type 0 toggles the pause, 1 toggles the three-step flag, 2 asks for a restart and 3 for a
// repeat. Any other value is ignored.
void CInterfazJuego::ConmutarModoJuego(int32_t tipo) {
    if (modoJuego == nullptr) return;
    const uint32_t depuracion = modoJuego->DarFlagsDepuracion();
    const CGrabadorReproductor* grabador = modoJuego->DarGrabadorReproductor();
    const char* fichero = grabador != nullptr ? grabador->DarNombre() : "";
    switch (tipo) {
        case 0:
            // The pause lives in two places, the step-by-step debug flag and the mode's paused
            // bit. The debug flag alone decides the direction, and both are written together so
            // they stay in step.
            if (FlagDepuracion(depuracion, DEPURACION_PASO_A_PASO)) {
                modoJuego->PonerFlagsDepuracion(depuracion & ~DEPURACION_PASO_A_PASO);
                modoJuego->PonerFlagsModo(modoJuego->DarFlagsModo() & ~kModoPausado);
            } else {
                // Entering the pause also drops any step already requested, so an old request does
                // not carry over into it.
                modoJuego->PonerFlagsDepuracion((depuracion | DEPURACION_PASO_A_PASO) &
                                                ~DEPURACION_PASO_PEDIDO);
                modoJuego->PonerFlagsModo(modoJuego->DarFlagsModo() | kModoPausado);
            }
            return;
        case 1:
            modoJuego->PonerFlagsDepuracion(
                FlagDepuracion(depuracion, DEPURACION_TRES_PASOS)
                    ? depuracion & ~DEPURACION_TRES_PASOS
                    : depuracion | DEPURACION_TRES_PASOS);
            return;
        case 2:
        case 3:
            // Both requests carry the recorder's file name and differ only in their number; the
            // result is discarded on purpose.
            static_cast<void>(modoJuego->PonerPeticion(
                tipo == 2 ? kPeticionReiniciar : kPeticionRepetir, fichero, 0));
            return;
        default: return;
    }
}

// The replay panel's rewind: a recorded sequence is played again, a mission started again.
void CInterfazJuego::RebobinarSecuencia() {
    const CGrabadorReproductor* grabador =
        modoJuego != nullptr ? modoJuego->DarGrabadorReproductor() : nullptr;
    // The ending of the recording's name decides: "partida.sec" gives type 3, another ending or no
    // recorder gives 2. Without a game mode the call has no effect, since ConmutarModoJuego checks
    // for it.
    ConmutarModoJuego(grabador != nullptr && TerminaEn(grabador->DarNombre(), ".sec") ? 3 : 2);
}
