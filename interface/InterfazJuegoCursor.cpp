// The cursor the pointer shows, chosen every frame from what lies under it, what is selected and
// which order waits for a click; the orders armed for that click, with the build order's
// placement ghost; whether the selection can reach a point; the press that starts an order drag;
// and the small orders that hand the selection to the game manager.
#include <algorithm>
#include <cstdio>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "frontend/IGestorCursores.h"
#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "interface/SeleccionOrden.h"
#include "map/FormaColocacion.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/presentation/IObjetos3D.h"
#include "movement/presentation/PendonTropa.h"
#include "render/draw/RenderContext.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A cursor of the terrain variants: plain, forest, meadow, shore.
struct TFamiliaCursor {
    const char* plano;
    const char* bosque;
    const char* pradera;
    const char* orilla;
};

constexpr TFamiliaCursor kMover{"MOVER", "MOVER_BOSQUE", "MOVER_PRADERA", "MOVER_ORILLA"};
constexpr TFamiliaCursor kPatrullar{"PATRULLAR", "PATRULLAR_BOSQUE", "PATRULLAR_PRADERA",
                                    "PATRULLAR_ORILLA"};
constexpr TFamiliaCursor kAtacarPunto{"ATACAR_PREDICADO", "ATACAR_BOSQUE_PREDICADO",
                                      "ATACAR_PRADERA_PREDICADO", "ATACAR_ORILLA_PREDICADO"};
constexpr TFamiliaCursor kAtacar{"ATACAR", "ATACAR_BOSQUE", "ATACAR_PRADERA", "ATACAR_ORILLA"};
// A troop on a shore shows the plain attack cursor.
constexpr TFamiliaCursor kAtacarTropa{"ATACAR", "ATACAR_BOSQUE", "ATACAR_PRADERA", "ATACAR"};
constexpr TFamiliaCursor kNormal{"NORMAL", "NORMAL_BOSQUE", "NORMAL_PRADERA", "NORMAL_ORILLA"};

constexpr const char* kCursorNormal = "NORMAL";
constexpr const char* kCursorMonigote = "MONIGOTE";
constexpr const char* kCursorProhibido = "PROHIBIDO";
constexpr const char* kCursorHabilidad = "EJECUTAR_HABILIDAD";

// Type flags read here: the type never attacks a point; the type climbs walls.
constexpr uint32_t kTipoSinAtaquePunto = 0x40000000;
constexpr uint32_t kTipoTrepaMurallas = 0x80;
// Frames between two blinks of the placement ghost (it toggles on the sixth).
constexpr int32_t kCuentaParpadeo = 5;
constexpr const char* kHabilidadLobo = "SOLTAR_FAMILIAR_LOBO";
constexpr const char* kHabilidadCuracion = "CURACION_RAPIDA";
constexpr const char* kTipoTorreAsalto = "TORRE_ASALTO";
constexpr const char* kTipoMedico = "MEDICO";
// Turns of the spiral that looks for a reachable cell, and the steps a bridge click walks.
constexpr int32_t kVueltasEspiral = 10;
constexpr int32_t kPasosPuente = 64;
constexpr float kPasoPuente = 0.5f;
// The longest structure name the build order carries.
constexpr size_t kLongNombreEstructura = 255;

// The terrain type of the map cell under the point; NO_USADO off the map.
uint32_t TerrenoEn(CMundo* mundo, float x, float z) {
    // Negative coordinates are refused before the conversion, because a cast to integer truncates
    // towards zero: -0.5 would become column 0 and pass for a cell of the map.
    if (mundo == nullptr || x < 0.0f || z < 0.0f) return NO_USADO;
    const CMapaLogico& mapa = mundo->DarMapa();
    const auto columna = int32_t(x);
    const auto fila = int32_t(z);
    if (columna >= mapa.DarAncho() || fila >= mapa.DarAlto()) return NO_USADO;
    return DarTipoTerreno(mapa.DarPalabra(columna, fila, false));
}

// Terrain without a variant of its own falls to the plain cursor, and so does NO_USADO, which
// TerrenoEn gives for points off the map.
const char* PorTerreno(const TFamiliaCursor& familia, uint32_t terreno) {
    switch (terreno) {
    case BOSQUE_CERRADO: return familia.bosque;
    case PRADERA: return familia.pradera;
    case ORILLA: return familia.orilla;
    default: return familia.plano;
    }
}

uint32_t FlagsTipoTropa(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo != nullptr ? tipo->flags : 0;
}

// The type name is compared without regard to case. A troop without a definition matches no name.
bool EsDeTipo(const CTropa& tropa, const char* nombre) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo != nullptr && CompararSinMayusculas(tipo->tipo, nombre) == 0;
}

bool LlevaMaquina(const CTropa& tropa) {
    return tropa.DarUnidadEspecial(UNIDAD_MAQUINA) != nullptr;
}

template <class Prueba>
bool Alguna(const std::vector<CTropa*>& tropas, Prueba prueba) {
    return std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* t) { return prueba(*t); });
}

// Unlike a bare all_of, an empty list fails here, so a selection without troops never satisfies a
// condition on all of them.
template <class Prueba>
bool Todas(const std::vector<CTropa*>& tropas, Prueba prueba) {
    return !tropas.empty() &&
           std::all_of(tropas.begin(), tropas.end(), [&](const CTropa* t) { return prueba(*t); });
}

// A click on a bridge orders a move along its axis, away from its centre, to the first cell off
// deep water and blocked ground.
TVector2D FueraDelPuente(CMundo* mundo, const CEstructura& puente, TVector2D punto) {
    const TVector2D centro = puente.DarPosicion2D();
    TVector2D eje = CrearVector2D(1.0f, 0.0f).Rotar(puente.DarAngulo());
    // The projection of the click on the bridge's axis tells which end is nearer. With the centre
    // at x = 10, an axis of (1, 0) and a click at x = 8 it is -2, so the axis is turned to (-1, 0)
    // and the walk goes to 7.5, 7.0 and on.
    const float lado = (punto.x - centro.x) * eje.x + (punto.z - centro.z) * eje.z;
    if (lado < 0.0f) eje = CrearVector2D(-eje.x, -eje.z);
    // The walk covers at most 64 steps of 0.5, that is 32 cells. If it meets nothing but deep
    // water and blocked ground, the last point reached is returned as it is. Leaving the map also
    // ends it, since the terrain there is NO_USADO.
    for (int32_t i = 0; i < kPasosPuente; i++) {
        const uint32_t terreno = TerrenoEn(mundo, punto.x, punto.z);
        if (terreno != AGUA_PROFUNDA && terreno != BLOQUEADO) break;
        punto = CrearVector2D(punto.x + eje.x * kPasoPuente, punto.z + eje.z * kPasoPuente);
    }
    return punto;
}

// Without a local civilization there is no view to consult, so the structure counts as known.
bool ConocidaPorLocal(const CMundo* mundo, const CEstructura& estructura) {
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    return local == nullptr || (estructura.DarEstadoVista(local->DarJugador()) & kEstructuraVista) != 0;
}

}  // namespace

// --- the cursor ---

void CInterfazJuego::ElegirCursor(CRenderContext* contexto) {
    IGestorCursores* cursores = DarServicioCursores();
    // While the cursor is hidden nothing is chosen, so cursorElegido keeps its last name and the
    // ghost stays as it was.
    if (cursores != nullptr && cursores->EstaOculto()) return;
    const char* nombre = kCursorNormal;
    // When input goes elsewhere than to the screen manager, the plain cursor is shown and neither
    // the hover label nor a new ghost is produced.
    if (destinoEntrada == gestorPantallas.get()) {
        const TPuntoRaton raton = DarRaton();
        const bool sobreGUI = PunteroSobreGUI(float(raton.x), float(raton.y));
        TResultadoPicking pick;
        // The pick is made here just for armed orders. With none armed, CursorContextual makes its
        // own and keeps it in pickCursor, so picking here as well would do the work twice.
        if (modoOrden != ARMADA_NINGUNA) DarElementoBajoPunto(float(raton.x), float(raton.y), &pick);
        nombre = CursorPorModo(contexto, pick, sobreGUI);
    }
    cursorElegido = nombre;
    if (cursores != nullptr) cursores->PonerCursor(nombre);
    // This must follow CursorPorModo, which creates the ghost in build mode: a ghost born this
    // frame gets its place, heading and visibility before the frame ends.
    ActualizarFantasma();
}

const char* CInterfazJuego::CursorPorModo(CRenderContext* contexto, const TResultadoPicking& pick,
                                          bool sobreGUI) {
    switch (modoOrden) {
    case ARMADA_NINGUNA: {
        if (!HayMundo()) return kCursorNormal;
        const char* nombre = kCursorNormal;
        // A selection that cannot be commanded gets no order cursors, just a sign that something
        // is under the pointer. A lone structure is let through to the contextual choice even when
        // it is not controllable.
        if (!EsPuebloUnico() && !SeleccionControlable()) {
            const int32_t tipo = refBajoPuntero.tipo;
            nombre = refBajoPuntero.id >= 0 && tipo >= REF_SOLDADO && tipo <= REF_ESTRUCTURA
                         ? kCursorMonigote
                         : kCursorNormal;
        } else {
            nombre = CursorContextual(contexto, refBajoPuntero);
        }
        ActualizarRotuloEnte(contexto, sobreGUI);
        return nombre;
    }
    case ARMADA_MOVER: return CursorMover(false, pick, sobreGUI);
    case ARMADA_PATRULLAR: return CursorMover(true, pick, sobreGUI);
    case ARMADA_ATACAR:
    // The rally point shares the cursor of the attack on a point, with its terrain variants and
    // its forbidden case.
    case ARMADA_REUNION: return CursorAtacarPunto(pick, sobreGUI);
    case ARMADA_UNIR: return "UNIR";
    case ARMADA_DESMANTELAR: return "DESMANTELAR";
    case ARMADA_ORIENTAR: return "ORIENTAR";
    case ARMADA_CORRER: return "CORRER";
    case ARMADA_PROTEGER: return "PROTEGER_PREDICADO";
    case ARMADA_AVISO: return "AVISO";
    case ARMADA_REPARAR: return "REPARAR_PREDICADO";
    case ARMADA_CONSTRUIR: {
        const TPuntoRaton raton = DarRaton();
        // Runs every frame while a build order is armed. CrearFantasma returns at once when the
        // ghost exists, so one model is made, and a creation that failed is tried again on the
        // next frame.
        CrearFantasma(float(raton.x), float(raton.y));
        return kCursorNormal;
    }
    case ARMADA_HABILIDAD: return CursorHabilidad(pick, sobreGUI);
    default: return kCursorNormal;
    }
}

// The move and patrol cursors: by terrain where the selection can go, forbidden elsewhere.
const char* CInterfazJuego::CursorMover(bool patrullar, const TResultadoPicking& pick,
                                        bool sobreGUI) const {
    const TFamiliaCursor& familia = patrullar ? kPatrullar : kMover;
    // Over the controls there is no ground to judge, so the plain variant is shown and the reach
    // test is skipped.
    if (sobreGUI) return familia.plano;
    // A wall under the pointer is refused outright, whatever the troops can climb. The two
    // conditions before PuedenIrA also keep the reach test from running on an invalid pick.
    if (pick.muralla == nullptr && pick.valido &&
        PuedenIrA(seleccion, pick.punto[0], pick.punto[1], -1, 0)) {
        return PorTerreno(familia, TerrenoEn(DarMundo(), pick.punto[0], pick.punto[1]));
    }
    return kCursorProhibido;
}

const char* CInterfazJuego::CursorAtacarPunto(const TResultadoPicking& pick, bool sobreGUI) const {
    if (sobreGUI) return kAtacarPunto.plano;
    const uint32_t terreno = TerrenoEn(DarMundo(), pick.punto[0], pick.punto[1]);
    // Something to hit makes the point acceptable even if the troops cannot walk there: a
    // structure, meadow or an entity under the pointer. Only bare ground has to pass the reach
    // test that follows.
    const bool objetivo = pick.estructura != nullptr || pick.tipo == PICKING_PRADERA ||
                          refBajoPuntero.id >= 0;
    if (objetivo) return PorTerreno(kAtacarPunto, terreno);
    if (pick.muralla == nullptr && pick.valido &&
        PuedenIrA(seleccion, pick.punto[0], pick.punto[1], -1, 0)) {
        return PorTerreno(kAtacarPunto, terreno);
    }
    return kCursorProhibido;
}

const char* CInterfazJuego::CursorHabilidad(const TResultadoPicking& pick, bool sobreGUI) const {
    // A name with no ability behind it still shows the generic ability cursor.
    if (BuscarDefHabilidad(DarNombreHabilidad(nombreOrden.c_str())) == nullptr) {
        return kCursorHabilidad;
    }
    if (CompararSinMayusculas(nombreOrden.c_str(), kHabilidadCuracion) == 0) return "CURAR";
    if (CompararSinMayusculas(nombreOrden.c_str(), kHabilidadLobo) != 0) return kCursorHabilidad;
    // For this ability the reach matters, and just for the troops able to use it: a selected troop
    // without the ability does not turn the cursor to forbidden. If none is able the list is
    // empty, and PuedenIrA accepts an empty list.
    std::vector<TRefEnte*> capaces;
    for (TRefEnte* ref : seleccion) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa != nullptr && tropa->PuedeUsarHabilidadPorNombre(nombreOrden.c_str(), -1)) {
            capaces.push_back(ref);
        }
    }
    if (sobreGUI || PuedenIrA(capaces, pick.punto[0], pick.punto[1], -1, 0)) {
        return kCursorHabilidad;
    }
    return kCursorProhibido;
}

const char* CInterfazJuego::CursorContextual(CRenderContext* /*contexto*/, const TRefEnte& ref) {
    const TPuntoRaton raton = DarRaton();
    TResultadoPicking pick;
    DarElementoBajoPunto(float(raton.x), float(raton.y), &pick);
    // Stored before the early returns below because CursorSobreEstructura and CursorSobreTropa
    // take the terrain of their attack cursors from it. Calling them without this step would use
    // the pick of an earlier frame.
    pickCursor = pick;
    if (PunteroSobreGUI(float(raton.x), float(raton.y)) || (flags & IJ_ARRASTRE) != 0) {
        return kCursorNormal;
    }
    const bool reproduciendo = modoJuego != nullptr && modoJuego->ReproduciendoSecuencia();
    // The reference is resolved again here, so an entity that has left the world since the pointer
    // met it gives null and no order cursor.
    CEnte* ente = ref.id >= 0 ? ResolverId(DarMundo(), ref.id) : nullptr;
    if (!reproduciendo && ente != nullptr) {
        // A null name means that no order applies to the entity, and the choice goes on below,
        // where a valid reference shows the figure cursor.
        if (const char* nombre = CursorSobreEnte(ente)) return nombre;
    }
    if (ref.id >= 0 && ref.tipo >= REF_SOLDADO && ref.tipo <= REF_ESTRUCTURA) {
        return kCursorMonigote;
    }
    const uint32_t terreno = TerrenoEn(DarMundo(), pick.punto[0], pick.punto[1]);
    if (!seleccion.empty() && !reproduciendo) {
        const bool alcanzable = pick.muralla == nullptr && pick.valido &&
                                PuedenIrA(seleccion, pick.punto[0], pick.punto[1], -1, 0);
        // Unreachable ground is forbidden, except meadow when some selected troop fights at range:
        // that spot keeps its terrain cursor although the troops cannot walk onto it.
        if (!alcanzable && !(AlgunaADistancia() && pick.tipo == PICKING_PRADERA)) {
            return kCursorProhibido;
        }
    }
    return PorTerreno(kNormal, terreno);
}

const char* CInterfazJuego::CursorSobreEnte(CEnte* ente) const {
    if (ente == nullptr || seleccion.empty()) return nullptr;
    // The type is tested before the entity is handed on, because CursorSobreEstructura casts it to
    // a structure without checking again.
    if (ente->DarTipo() == TIPO_EA) return CursorSobreEstructura(ente);
    if (CTropa* tropa = TropaDeEnte(ente)) return CursorSobreTropa(tropa);
    return nullptr;
}

// Tests go from the most special to the most general: the selected structure itself, defence
// towers, whatever can be attacked, then the friendly uses by type. Null means no order fits.
// Moving the attack test above the tower branch would take the assault cursor away from enemy
// towers.
const char* CInterfazJuego::CursorSobreEstructura(CEnte* ente) const {
    auto* estructura = static_cast<CEstructura*>(ente);
    const bool esLaSeleccionada = seleccion.size() == 1 &&
                                  seleccion.front()->tipo == REF_ESTRUCTURA &&
                                  seleccion.front()->id == estructura->DarHandle();
    if (esLaSeleccionada) return nullptr;
    CMundo* mundo = DarMundo();
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    const int32_t jugador = local != nullptr ? local->DarJugador() : -1;
    const auto repara = [&]() -> const char* {
        return AlgunaRepara(estructura) ? "REPARAR" : nullptr;
    };
    const auto construye = [&]() {
        return Alguna(tropas, [](const CTropa& t) { return t.PuedeConstruir(); });
    };
    const int32_t tipo = estructura->DarTipoEstructura();
    // An enemy tower is stormed if the whole selection can go up and attacked otherwise. For a
    // tower of the selection's own side, troops that all have machines stay out, others enter
    // while there is room, and a full tower can just be repaired.
    if (tipo == TORRE_DEFENSA) {
        if (AlgunaEnemigaDe(estructura->DarCivilizacion())) {
            return PuedenSubirATorre(estructura) ? "ASALTAR_TORRE" : "ATACAR_TORRE";
        }
        if (TodasConMaquina(tropas)) return kCursorMonigote;
        if (!TorreLlena(estructura)) return "ASALTAR_TORRE";
        return repara();
    }
    const CCivilizacion* vista = jugador >= 0 ? estructura->DarCivilizacionVista(jugador) : nullptr;
    // Being open to attack is not enough: the structure must also be hostile, or be seen by this
    // player under a civilization that is neither the local one nor its ally.
    const bool atacable = local != nullptr && estructura->EsAtacablePara(jugador) &&
                          (estructura->EsHostilPara(local) ||
                           (vista != nullptr && vista != local && !CivilizacionesAliadas(vista, local)));
    if (atacable) return PorTerreno(kAtacar, TerrenoEn(mundo, pickCursor.punto[0], pickCursor.punto[1]));
    switch (tipo) {
    case PUERTA: {
        // A gate with some seen life but without the seen mark gives null, so CursorContextual
        // falls back to the figure cursor; in the other cases the gate shows the plain one.
        const bool oculta = estructura->DarVidaVista(jugador) > 0 &&
                            (estructura->DarEstadoVista(jugador) & kEstructuraVista) == 0;
        return oculta ? nullptr : kCursorNormal;
    }
    case PUEBLO: {
        const auto* pueblo = static_cast<const CPueblo*>(estructura);
        const CEstructura* guarnicion = pueblo->DarGuarnicionVisible(jugador);
        // With no garrison visible to the player the village offers building one, provided some
        // selected troop can build. The entry test further down uses the garrison pointer, so this
        // return has to stay before it.
        if (guarnicion == nullptr) return construye() ? "BUILD_GARRISON" : nullptr;
        // Entry needs three things at once: a garrison of the local side, a lone centurion
        // selected, and no troop already held in the village, which -1 stands for.
        const bool entra = guarnicion->DarCivilizacion() == local && EsCenturionUnico() &&
                           pueblo->DarTropaRetenida() == -1;
        return entra ? "ENTRAR_PUEBLO" : nullptr;
    }
    case ANDAMIO:
        // A scaffold for a bridge is answered by builders, one for other structures by troops that
        // repair.
        if (static_cast<const CAndamio*>(estructura)->ConstruyePuente()) {
            return construye() ? "CONSTRUIR_PUENTE" : nullptr;
        }
        return repara();
    default: return repara();
    }
}

const char* CInterfazJuego::CursorSobreTropa(CTropa* tropa) const {
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (local == nullptr) return nullptr;
    if (seleccion.size() == 1) {
        const TRefEnte& unica = *seleccion.front();
        // A selected structure gives no order on troops, and a troop gives none on itself. The
        // comparison is between resolved troops, so hovering a soldier of the selected troop
        // counts as hovering the troop.
        if (unica.tipo == REF_ESTRUCTURA || ResolverTropa(mundo, unica) == tropa) return nullptr;
    }
    const CCivilizacion* suya = tropa->DarCivilizacion();
    const bool aliada = suya == local || (suya != nullptr && CivilizacionesAliadas(suya, local));
    // Troops of a defeated civilization, or of none, are not attack targets and go on to the
    // friendly cursors below.
    if (!aliada && suya != nullptr && !suya->EstaDerrotada()) {
        return PorTerreno(kAtacarTropa, TerrenoEn(mundo, pickCursor.punto[0], pickCursor.punto[1]));
    }
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    if (EsDeTipo(*tropa, kTipoTorreAsalto)) {
        return PuedenEntrarEn(tropa) ? "ENTRAR_TORRE_ASALTO" : nullptr;
    }
    // Healing needs the medic to be the only selected troop and the target to be short of full
    // life. A medic within a larger group, or one over an unhurt troop, shows the protect cursor.
    const bool medicoSolo = tropas.size() == 1 && EsDeTipo(*tropas.front(), kTipoMedico);
    return medicoSolo && !tropa->TieneVidaMaxima() ? "CURAR" : "PROTEGER";
}

// The hover label names the entity under the pointer; it goes over the controls and while the
// cursor is hidden. A troop under the pointer is highlighted and labelled above the middle of its
// soldiers on screen, so the label does not hide them; a structure is labelled at the pointer.
void CInterfazJuego::ActualizarRotuloEnte(CRenderContext* contexto, bool sobreGUI) {
    const IGestorCursores* cursores = DarServicioCursores();
    const bool oculto = cursores != nullptr && cursores->EstaOculto();
    // When the cursor is hidden, the pointer is over the controls or the reference is stale, the
    // entity becomes null, and that null is passed to the label below.
    CEnte* ente = refBajoPuntero.id >= 0 && !oculto && !sobreGUI
                      ? ResolverId(DarMundo(), refBajoPuntero.id)
                      : nullptr;
    CTropa* tropa = ente != nullptr ? TropaDeEnte(ente) : nullptr;
    if (tropa == nullptr) {
        const TPuntoRaton raton = DarRaton();
        ActualizarRotuloTropa(ente, raton.x, raton.y);
        return;
    }
    tropa->Resaltar(false);
    int32_t rectangulo[4] = {};
    tropa->DarRectanguloPantalla(rectangulo, contexto);
    // The rectangle is used as left, top, width and height: left 100 with width 60 puts the label
    // at x = 130, level with the top edge.
    ActualizarRotuloTropa(tropa, rectangulo[0] + rectangulo[2] / 2, rectangulo[1]);
}

// --- arming ---

void CInterfazJuego::ArmarOrden(int32_t modo) {
    if (modo == ARMADA_CONSTRUIR) {
        // A press left from an earlier drag would pin the ghost to the old point, since
        // ActualizarFantasma prefers a recorded press to the pointer. The heading starts again
        // from 0 for each new building.
        AnularPulsacion();
        rumboPrevio = 0.0f;
    }
    PonerConstruccion(nullptr);
    // The entity label goes while an order waits.
    if (modo != ARMADA_NINGUNA) QuitarRotuloTropa();
    modoOrden = modo;
}

void CInterfazJuego::DesarmarOrden() {
    ArmarOrden(ARMADA_NINGUNA);
    // The flag is cleared here and not in ArmarOrden, so changing from one armed order to another
    // keeps it.
    flags &= ~IJ_ESPERA_MAYUSCULAS;
}

// Null is stored as an empty string, so later readers can take c_str() without a check.
void CInterfazJuego::PonerNombreOrden(const char* nombre) {
    nombreOrden = nombre != nullptr ? nombre : "";
}

void CInterfazJuego::ComprobarModoOrden() {
    // Writes the mode directly instead of going through ArmarOrden, so the armed building and its
    // ghost are not cleared by this change. The impossible mode then shows the plain cursor
    // through the default case of CursorPorModo.
    if (ModoOrdenImposible()) modoOrden = ARMADA_IMPOSIBLE;
}

// The modes differ in how many troops must fail. Moving and joining are impossible as soon as one
// troop cannot do it; attacking a point when all of them lack it or nothing is selected;
// repairing, building and abilities when not a single troop is able. With no troops selected,
// moving and joining are therefore not impossible, while the last three are.
bool CInterfazJuego::ModoOrdenImposible() const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    const bool vacia = seleccion.empty();
    const char* estructura = nombreEstructura.c_str();
    const char* habilidad = nombreOrden.c_str();
    switch (modoOrden) {
    case ARMADA_MOVER: return Alguna(tropas, [](const CTropa& t) { return !t.PuedeMoverse(); });
    case ARMADA_ATACAR:
        return vacia || Todas(tropas, [](const CTropa& t) {
                   return (FlagsTipoTropa(t) & kTipoSinAtaquePunto) != 0;
               });
    case ARMADA_UNIR:
        return Alguna(tropas, [](const CTropa& t) {
            return !t.PuedeUnirTropas(ORDEN_UNIR_TROPAS, nullptr);
        });
    case ARMADA_REPARAR:
        return !Alguna(tropas, [](const CTropa& t) { return t.PuedeReparar(nullptr); });
    case ARMADA_CONSTRUIR:
        return !Alguna(tropas, [&](const CTropa& t) { return t.PuedeConstruirTipo(estructura); });
    case ARMADA_HABILIDAD:
        return !Alguna(tropas, [&](const CTropa& t) {
            return t.PuedeUsarHabilidadPorNombre(habilidad, -1);
        });
    default: return false;
    }
}

void CInterfazJuego::ArmarConstruccion(const char* nombre) {
    // The order matters: ArmarOrden clears the pending building, so setting the name first would
    // lose it.
    ArmarOrden(ARMADA_CONSTRUIR);
    PonerConstruccion(nombre);
}

// A lone troop with a machine repairs its own machine at once; otherwise repair waits for a
// click.
void CInterfazJuego::ArmarReparar(bool valor) {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    // Both sizes are needed. A lone structure has one reference but no troop, and several soldiers
    // of one troop give one troop but several references. The first test also guards front().
    if (seleccion.size() == 1 && tropas.size() == 1 && LlevaMaquina(*tropas.front())) {
        CTropa& tropa = *tropas.front();
        // The troop is its own target, and the requested on or off value goes along as 1 or 0.
        // This path returns without touching the armed mode.
        static_cast<void>(tropa.Reparar(tropa.DarHandle(), valor ? 1u : 0u));
        return;
    }
    ArmarOrden(ARMADA_REPARAR);
}

// Leaves estadoConstruccion at -1 for nothing pending, 0 for a structure found by its exact name,
// and 1 for the rest. The unit path does not reset defEstructuraConstruir, so it relies on an
// earlier call with null, which ArmarConstruccion gets through ArmarOrden.
void CInterfazJuego::PonerConstruccion(const char* nombre) {
    // The old ghost goes first in all cases because it shows the previous building; CrearFantasma
    // would keep it as long as the pointer is set.
    QuitarFantasma();
    if (nombre == nullptr) {
        defEstructuraConstruir = nullptr;
        tipoTropaConstruir = nullptr;
        estadoConstruccion = -1;
        nombreEstructura.clear();
        return;
    }
    // Cut to what the build order carries.
    nombreEstructura.assign(nombre, std::min(std::char_traits<char>::length(nombre),
                                             kLongNombreEstructura));
    if (TDefEstructura* definicion = BuscarDefEstructura(nombreEstructura.c_str())) {
        defEstructuraConstruir = definicion;
        tipoTropaConstruir = nullptr;
        estadoConstruccion = 0;
        return;
    }
    tipoTropaConstruir = BuscarDefUnidad(nombreEstructura.c_str());
    if (tipoTropaConstruir == nullptr) {
        // A people's own variant of the named kind, after the first troop that can build.
        for (const CTropa* tropa : TropasSeleccionadas()) {
            const TDefUnidad* tipo = tropa->DarDefUnidad();
            if (!tropa->PuedeConstruir() || tipo == nullptr) continue;
            // The unit variant is tried before the structure one. The break after it makes the
            // first capable troop decide: if its people have neither, later troops of other
            // peoples are not consulted and both definitions stay empty.
            tipoTropaConstruir = BuscarDefUnidadPorIdentificador(nombreEstructura.c_str(), tipo->raza);
            if (tipoTropaConstruir == nullptr) {
                defEstructuraConstruir =
                    BuscarDefEstructuraDeRaza(nombreEstructura.c_str(), tipo->raza);
            }
            break;
        }
    }
    estadoConstruccion = 1;
}

// --- the placement ghost ---

void CInterfazJuego::QuitarFantasma() {
    CMundo* mundo = DarMundo();
    IEscenarioVisual* escenario = mundo != nullptr ? mundo->DarEscenarioVisual() : nullptr;
    // The scene owns the model and destroys it by its id; the pointer kept here is just a view of
    // it. Both are forgotten even when the scene has already gone, so no later frame uses a dead
    // model.
    if (fantasma != nullptr && escenario != nullptr) escenario->DestruirObjetoGrafico(idModeloFantasma);
    fantasma = nullptr;
    idModeloFantasma = -1;
}

void CInterfazJuego::CrearFantasma(float x, float y) {
    // Creates the model once per armed building. With neither definition set there is nothing to
    // show, which is also what keeps the name choice below from reading a null unit type.
    if (fantasma != nullptr || (defEstructuraConstruir == nullptr && tipoTropaConstruir == nullptr)) {
        return;
    }
    CMundo* mundo = DarMundo();
    IEscenarioVisual* escenario = mundo != nullptr ? mundo->DarEscenarioVisual() : nullptr;
    if (escenario == nullptr) return;
    TResultadoPicking pick;
    DarElementoBajoPunto(x, y, &pick);
    const char* nombre = defEstructuraConstruir != nullptr ? defEstructuraConstruir->representacion
                                                           : tipoTropaConstruir->motor;
    const TDefVisual* visual = BuscarDefVisual(nombre);
    // The model comes from the first entry of the visual definition's normal list. If the
    // definition, the list or that entry is missing, the name itself is taken as the model's.
    const char* modelo = visual != nullptr && visual->normal.DarNumElementos() > 0 &&
                                 visual->normal[0] != nullptr
                             ? visual->normal[0]->objeto
                             : nombre;
    const int32_t id = escenario->CrearObjetoGrafico(kCarpetaModelos, modelo);
    IObjetoGrafico* objeto = id >= 0 ? escenario->DarObjetoGrafico(id) : nullptr;
    // The members are set after this check, so a failed creation leaves the ghost empty and the
    // next frame can try again.
    if (objeto == nullptr) return;
    fantasma = objeto;
    idModeloFantasma = id;
    fantasma->PonerVisible(true);
    TCuaternion giro = CrearCuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    // The pick holds ground x, ground z and height in that order, while the scene wants the height
    // in the middle, hence indexes 0, 2, 1.
    fantasma->PonerTransformacion(giro, CrearVector3(pick.punto[0], pick.punto[2], pick.punto[1]));
}

void CInterfazJuego::ActualizarFantasma() {
    if (fantasma == nullptr) return;
    const TPuntoRaton raton = DarRaton();
    if (PunteroSobreGUI(float(raton.x), float(raton.y))) {
        fantasma->PonerVisible(false);
        // Over the controls the ghost is hidden and the place is marked as not valid, so the last
        // good spot on the ground does not remain accepted.
        flags &= ~IJ_CONSTRUCCION_VALIDA;
        return;
    }
    TResultadoPicking pick;
    // A coordinate other than -1 means a press has been recorded. The ghost then stays at the
    // pressed point while the pointer moves, instead of following it.
    const bool presionado = resultadoPulsacion.punto[0] != -1.0f || resultadoPulsacion.punto[1] != -1.0f;
    if (presionado) {
        pick = resultadoPulsacion;
    } else {
        DarElementoBajoPunto(float(raton.x), float(raton.y), &pick);
    }
    const TVector2D punto = CrearVector2D(pick.punto[0], pick.punto[1]);
    CMundo* mundo = DarMundo();
    if (mundo == nullptr) return;
    CMapaLogico& mapa = mundo->DarMapa();
    const bool giraEnAgua = defEstructuraConstruir != nullptr &&
                            (defEstructuraConstruir->flags & FLAG_ROTABLE) != 0;
    // A rotatable structure on deep water takes its heading from the water, so this step has to
    // come before PuedeConstruirseEn, which tests the fit with rumboPrevio. If the map gives no
    // orientation, the previous heading is kept.
    if (TerrenoEn(mundo, punto.x, punto.z) == AGUA_PROFUNDA && giraEnAgua) {
        float angulo = 0.0f;
        const bool hayAgua = mapa.DarOrientacionAgua(punto, &angulo);
        if (hayAgua) rumboPrevio = angulo;
        flags = hayAgua ? flags | IJ_CONSTRUCCION_VALIDA : flags & ~IJ_CONSTRUCCION_VALIDA;
    }
    if (PuedeConstruirseEn(punto)) {
        fantasma->PonerVisible(pick.valido);
        flags |= IJ_CONSTRUCCION_VALIDA;
    } else {
        ParpadearFantasma();
        flags &= ~IJ_CONSTRUCCION_VALIDA;
    }
    TCuaternion giro;
    // The model turns by the negated heading, while the map test receives rumboPrevio with its own
    // sign; changing one without the other would make the drawn ghost disagree with the tested
    // footprint.
    giro.RotacionY(-rumboPrevio);
    fantasma->PonerTransformacion(giro, CrearVector3(punto.x, pick.punto[2], punto.z));
}

// Some selected troop builds there (a bridge always passes this question) and the armed
// structure fits at the ghost's heading.
bool CInterfazJuego::PuedeConstruirseEn(const TVector2D& punto) const {
    const bool puente = defEstructuraConstruir != nullptr && defEstructuraConstruir->tipo != nullptr &&
                        CompararSinMayusculas(defEstructuraConstruir->tipo, "PUENTE") == 0;
    const char* nombre = nombreEstructura.c_str();
    // The bridge test short-circuits, so a bridge does not even need a troop in the selection at
    // this point; the map still decides whether it fits.
    const bool alguna = puente || Alguna(TropasSeleccionadas(), [&](const CTropa& t) {
                            return t.PuedeColocarConstruccion(nombre, punto);
                        });
    if (!alguna) return false;
    // What is not a structure has no footprint to test, so the troop's own answer is final.
    if (defEstructuraConstruir == nullptr) return true;
    const TFormaColocacion forma = DarFormaColocacion(defEstructuraConstruir);
    // The world is used without a check, so this must be called with one present;
    // ActualizarFantasma returns earlier when there is none.
    return DarMundo()->DarMapa().PuedeColocarEstructura(&forma, tipoTropaConstruir, punto,
                                                         rumboPrevio, true);
}

void CInterfazJuego::ParpadearFantasma() {
    // After a toggle the counter is 5; five calls bring it to 0 and the sixth toggles again. It
    // advances just while the place is refused, so the blink resumes from where it stopped.
    if (contadorParpadeo == 0) {
        contadorParpadeo = kCuentaParpadeo;
        flags ^= IJ_FANTASMA_VISIBLE;
    } else {
        --contadorParpadeo;
    }
    if (fantasma != nullptr) fantasma->PonerVisible((flags & IJ_FANTASMA_VISIBLE) != 0);
}

// --- the pointer and the selection's reach ---

bool CInterfazJuego::PunteroSobreGUI(float x, float y) const {
    // The network start screen covers everything, so while it shows, every point counts as being
    // over the controls.
    if (MuestraInicioRed() || PanelContiene(x, y)) return true;
    if (pantallaJuego == nullptr) return false;
    // The children are searched in coordinates relative to the game screen: with the screen at x =
    // 100, a pointer at 130 is looked up at 30.
    return pantallaJuego->DarHijoBajoRaton(int32_t(x) - pantallaJuego->DarX(),
                                           int32_t(y) - pantallaJuego->DarY()) != nullptr;
}

// A single troop that cannot go refuses the point for the whole list. References that resolve to
// no troop are ignored, so an empty list or one of structures is accepted; callers that need a
// mover must check for one.
bool CInterfazJuego::PuedenIrA(const std::vector<TRefEnte*>& lista, float x, float z,
                               int32_t idMuralla, uint32_t /*opciones*/) const {
    for (const TRefEnte* ref : lista) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa != nullptr && !PuedeIr(*tropa, x, z, idMuralla)) return false;
    }
    return true;
}

bool CInterfazJuego::PuedeIr(const CTropa& tropa, float x, float z, int32_t idMuralla) const {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    CMundo* mundo = DarMundo();
    if (tipo == nullptr || mundo == nullptr) return false;
    const bool trepa = (tipo->flags & kTipoTrepaMurallas) != 0;
    // A destination on a given wall needs either a formation for walls or the ability to climb.
    // Callers pass -1 when no particular wall is meant, which skips this test.
    if (idMuralla >= 0 && tipo->DarFormacionMuralla() == nullptr && !trepa) return false;
    const CMapaLogico& mapa = mundo->DarMapa();
    const TVector2D punto = CrearVector2D(x, z);
    // Troops with a machine or a formation wider than 2 are tested as large ones, so ground that
    // lets a narrow troop through can still refuse them.
    const bool grande = LlevaMaquina(tropa) || tropa.DarAnchoFormacion() > 2.0f;
    if (!mapa.EsPuntoTransitable(punto, tipo->flagsNoPasables, tipo->mascaraTerreno, grande)) {
        return false;
    }
    // The cell is read further down, so points off the map must leave here. They count as
    // reachable once the map has called them passable, which is why BuscarCeldaAlcanzable checks
    // ContienePunto itself.
    if (x < 0.0f || z < 0.0f || int32_t(x) >= mapa.DarAncho() || int32_t(z) >= mapa.DarAlto()) {
        return true;
    }
    const uint32_t palabra = mapa.DarPalabra(int32_t(x), int32_t(z), false);
    const bool enMuralla = DarTipoTerreno(palabra) == MURALLA && trepa;
    // The fortress rule applies to the inside of a fortress and, for climbers, to the top of a
    // wall. Other ground is settled by the passability test above.
    if (!enMuralla && (palabra & FLAG_INTERIOR_FORTALEZA) == 0) return true;
    const CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(punto);
    if (fortaleza == nullptr) return true;
    const CCivilizacion* civilizacion = tropa.DarCivilizacion();
    const int32_t jugador = civilizacion != nullptr ? civilizacion->DarJugador() : -1;
    // A fortress can be entered if the troop is already in it, if its player owns it, or if it is
    // seen by all (-1) or by that player. The test for jugador >= 0 keeps a troop without a
    // civilization, whose player is -1, from matching a fortress without an owner.
    return fortaleza == mapa.DarFortalezaEnPunto(tropa.DarPosicion2D()) ||
           (jugador >= 0 && fortaleza->DarDuenyo() == jugador) || fortaleza->EsVistaPor(-1) ||
           fortaleza->EsVistaPor(jugador);
}

// --- the press of an order drag ---

void CInterfazJuego::AnularPulsacion() {
    resultadoPulsacion = TResultadoPicking{};
    tickPulsacion = -1;
    flags &= ~IJ_ARRASTRE;
}

// Records where an order drag starts. With picking, x and y are pointer coordinates; without it
// they are already ground coordinates. A refused press leaves the earlier result in place and
// raises IJ_PULSACION_ANULADA.
void CInterfazJuego::RegistrarPulsacion(float x, float y, bool picking, bool sinComprobar) {
    // Just a build order that names a unit type can be dragged; for other names the press is
    // marked as annulled.
    if (modoOrden == ARMADA_CONSTRUIR && BuscarDefUnidad(nombreEstructura.c_str()) == nullptr) {
        flags |= IJ_PULSACION_ANULADA;
        return;
    }
    // An entity under the pointer is the target of the click, so no drag starts there, except for
    // moving and building, which are about the ground.
    const bool enteDebajo = refBajoPuntero.id >= 0 && modoOrden != ARMADA_MOVER &&
                            modoOrden != ARMADA_CONSTRUIR;
    if (seleccion.empty() || EsPuebloUnico() || enteDebajo) return;
    TResultadoPicking resultado;
    int32_t idMuralla = -1;
    if (picking) {
        DarElementoBajoPunto(x, y, &resultado);
        if (resultado.tipo == PICKING_MURALLA && resultado.muralla != nullptr) {
            idMuralla = static_cast<const CMuralla*>(resultado.muralla)->id;
        }
    } else {
        resultado.punto[0] = x;
        resultado.punto[1] = y;
        resultado.valido = true;
        // Without a pick the kind of ground is rebuilt from the map cell. The wall's id stays -1
        // here, so the reach test treats the point as not bound to a particular wall.
        resultado.tipo = TerrenoEn(DarMundo(), x, y) == MURALLA ? PICKING_MURALLA : PICKING_SUELO;
    }
    if (!sinComprobar && !PuedenIrA(seleccion, resultado.punto[0], resultado.punto[1], idMuralla, 0)) {
        flags |= IJ_PULSACION_ANULADA;
        flags &= ~IJ_ARRASTRE;
        return;
    }
    resultadoPulsacion = resultado;
    tickPulsacion = int32_t(tick);
    flags &= ~IJ_ARRASTRE;
}

// --- orders that hand the selection over ---

void CInterfazJuego::OrdenHabilidadEnPunto(float x, float z, bool opcion) {
    const IGestorCursores* cursores = DarServicioCursores();
    if ((cursores != nullptr && cursores->EstaOculto()) || gestorJuego == nullptr) return;
    CMundo* mundo = DarMundo();
    if (mundo == nullptr) return;
    const TVector2D punto = CrearVector2D(x, z);
    // A stale reference gives a null entity and from there no target, in which case the ability is
    // aimed at the ground.
    const CTropa* objetivo = refBajoPuntero.id >= 0 ? TropaDeEnte(ResolverId(mundo, refBajoPuntero.id))
                                                    : nullptr;
    const CMuralla* muralla = mundo->DarMapa().DarMurallaEnPunto(punto, false);
    const char* nombre = nombreOrden.c_str();
    const bool encolar = ShiftPulsado();
    CSeleccionOrden lista(seleccion);
    // A troop under the pointer skips these checks. Without one, the ability must accept a plain
    // point or, failing that, accept walls and have one at the point; otherwise no order is sent.
    if (objetivo == nullptr) {
        const TDefHabilidad* habilidad = BuscarDefHabilidad(DarNombreHabilidad(nombre));
        if (habilidad == nullptr) return;
        if ((habilidad->condiciones & FLAG_CONDICION_TARGET_PUNTO_VALIDO) == 0) {
            if ((habilidad->condiciones & FLAG_CONDICION_TARGET_MURALLA) == 0 || muralla == nullptr) {
                return;
            }
            if (encolar) {
                TOrdenTropa orden =
                    TOrdenesInterfaz::Encolada(OT_HABILIDAD_MURALLA, punto, opcion ? 1u : 0u);
                CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombre);
                // The queued form carries the wall's id in the order's value; the immediate call
                // below gives the name and the point.
                orden.valor = muralla->id;
                gestorJuego->DarOrdenEncolarOrden(orden, lista.Lista());
            } else {
                gestorJuego->DarOrdenEjecutarHabilidadMuralla(nombre, punto, opcion ? 1 : 0,
                                                              lista.Lista());
            }
            return;
        }
    }
    // An id of -1 goes with an ability that accepts a valid point: the point alone is then the
    // target.
    const int32_t id = objetivo != nullptr ? objetivo->DarHandle() : -1;
    if (encolar) {
        TOrdenTropa orden = TOrdenesInterfaz::Encolada(OT_HABILIDAD, punto, opcion ? 1u : 0u);
        CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombre);
        orden.valor = id;
        gestorJuego->DarOrdenEncolarOrden(orden, lista.Lista());
    } else {
        gestorJuego->DarOrdenEjecutarHabilidad(nombre, id, punto, opcion ? 1 : 0, lista.Lista());
    }
}

// The local civilization's index, or the selected structure's owner under the all-sides debug
// setting.
void CInterfazJuego::PonerPuntoReunion(float x, float z) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CMundo* mundo = DarMundo();
    // Blocked ground takes no rally point. Points off the map do not stop here, since their
    // terrain is NO_USADO.
    if (TerrenoEn(mundo, x, z) == BLOQUEADO) return;
    const CCivilizacion* civilizacion = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (DepuracionActiva(DEPURACION_VER_OCULTAS) && !seleccion.empty()) {
        if (const CEstructura* estructura = ResolverEstructura(mundo, *seleccion.front())) {
            civilizacion = estructura->DarCivilizacion();
        }
    }
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenRallyPoint(CrearVector2D(x, z),
                                    civilizacion != nullptr ? civilizacion->DarIndice() : -1,
                                    lista.Lista());
}

void CInterfazJuego::EnviarAvisoAliados(float x, float z) {
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (gestorJuego == nullptr || local == nullptr) return;
    gestorJuego->DarOrdenAvisoMapaAliados(uint8_t(local->DarIndice()), CrearVector2D(x, z));
}

void CInterfazJuego::OrdenMantenerPosicion(bool valor) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    if (ShiftPulsado()) {
        // With Shift the order joins the queue with an empty point, and the on or off state
        // travels in its value as 1 or 0.
        TOrdenTropa orden = TOrdenesInterfaz::Encolada(OT_MANTENER_POSICION, {}, 0);
        orden.valor = valor ? 1 : 0;
        gestorJuego->DarOrdenEncolarOrden(orden, lista.Lista());
        return;
    }
    gestorJuego->DarOrdenHoldPosition(valor, lista.Lista());
}

void CInterfazJuego::OrdenMoverLibremente() {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    if (ShiftPulsado()) {
        gestorJuego->DarOrdenEncolarOrden(TOrdenesInterfaz::Encolada(OT_MOVER_LIBREMENTE, {}, 0),
                                          lista.Lista());
        return;
    }
    gestorJuego->DarOrdenMoverLibremente(lista.Lista());
}

void CInterfazJuego::OrdenCompletarEspecial() {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenCompletaEspecial(lista.Lista());
}

void CInterfazJuego::OrdenRegresarFamiliar() {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenRegresarFamiliar(lista.Lista());
}

void CInterfazJuego::OrdenSacarEspecial(const char* texto) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    int valor = -1;
    // The text must start with a number: "12" gives 12, while null or "abc" gives -1. The reset
    // covers the case where nothing could be read.
    if (texto == nullptr || std::sscanf(texto, "%d", &valor) != 1) valor = -1;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenSacarTropaEspecial(valor, lista.Lista());
}

// The village panel's two option bytes, kept by every selected village; no order.
void CInterfazJuego::PonerOpcionPueblo(int32_t indice, uint8_t valor) {
    for (const TRefEnte* ref : seleccion) {
        CEstructura* estructura = ResolverEstructura(DarMundo(), *ref);
        // The type is checked before the cast to a village, so other structures in the selection
        // are passed over.
        if (estructura != nullptr && estructura->DarTipoEstructura() == PUEBLO) {
            static_cast<CPueblo*>(estructura)->PonerFlagPanel(indice, valor != 0);
        }
    }
}

CElementoVisual* CInterfazJuego::ObjetoBajoPuntero() {
    CRenderContext* contexto = modoJuego != nullptr ? modoJuego->DarContextoRender() : nullptr;
    if (contexto == nullptr) return nullptr;
    const TPuntoRaton raton = DarRaton();
    // Returns null both when no object lies under the pointer and when there is no render context
    // to search with.
    return objetos3D.BuscarEnPunto(float(raton.x), float(raton.y), contexto);
}

// The banner the pointer highlights names the route point: its place and wall section.
bool CInterfazJuego::QuitarPuntoRuta(CElementoVisual* objeto) {
    // The class test has to precede the cast, since the object under the pointer can be of another
    // kind. True is returned just when an order was sent.
    if (objeto == nullptr || objeto->DarClase() != ELEMENTO_PENDONES || gestorJuego == nullptr) {
        return false;
    }
    const TPendon* pendon = static_cast<const CPendonTropa*>(objeto)->DarResaltado();
    if (pendon == nullptr) return false;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenQuitarPuntoRuta(CrearVector2D(pendon->posicion.x, pendon->posicion.z),
                                         pendon->idMuralla, lista.Lista());
    return true;
}

void CInterfazJuego::OrdenCambioActitud(bool valor) {
    if (gestorJuego == nullptr) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenCambioActitud(valor, lista.Lista());
}

// --- the order of a secondary click ---

void CInterfazJuego::OrdenEnPuntero(bool correr) {
    const IGestorCursores* cursores = DarServicioCursores();
    const TPuntoRaton raton = DarRaton();
    const float x = float(raton.x);
    const float y = float(raton.y);
    if ((cursores != nullptr && cursores->EstaOculto()) || !HayMundo() || PunteroSobreGUI(x, y)) {
        return;
    }
    CMundo* mundo = DarMundo();
    TResultadoPicking pick;
    DarElementoBajoPunto(x, y, &pick);
    CEnte* ente = refBajoPuntero.id >= 0 ? ResolverId(mundo, refBajoPuntero.id) : nullptr;
    TVector2D punto = CrearVector2D(pick.punto[0], pick.punto[1]);
    bool enPunto = false;
    // During a drag the entities under the pointer are ignored and the click goes on as a ground
    // order, so a drag that ends over a troop does not turn into an order on it.
    if ((flags & IJ_ARRASTRE) == 0) {
        if (CTropa* tropa = TropaDeEnte(ente)) {
            OrdenSobreTropa(tropa, correr);
            return;
        }
        // The structure hit by the pick comes first; the hovered entity serves when the pick found
        // none.
        CEstructura* estructura = pick.estructura;
        if (estructura == nullptr && ente != nullptr && ente->DarTipo() == TIPO_EA) {
            estructura = static_cast<CEstructura*>(ente);
        }
        if (estructura != nullptr && estructura->DarTipoEstructura() == PUENTE) {
            // A bridge is not a target but a way across, so the click becomes a ground point
            // beyond it. From here on punto is in ground coordinates, which enPunto records.
            punto = FueraDelPuente(mundo, *estructura, punto);
            enPunto = true;
        } else if (estructura != nullptr) {
            // A click on a structure the local side does not know gives no order at all, not even
            // a move, because the return is outside the condition.
            if (ConocidaPorLocal(mundo, *estructura)) OrdenSobreEstructura(estructura, correr);
            return;
        }
    }
    const uint32_t opciones = correr ? kOpcionBoton | kOpcionCorrer : kOpcionBoton;
    if (ShiftPulsado() && SeleccionControlable()) {
        // A route banner under the pointer leaves the route; other objects take no order.
        CElementoVisual* objeto = ObjetoBajoPuntero();
        if (objeto == nullptr) {
            // The last argument says which kind of point is passed: true for the raw pointer
            // position, false for the ground point worked out for a bridge.
            EncolarMoverAPunto(enPunto ? punto : CrearVector2D(x, y), opciones, !enPunto);
        } else {
            static_cast<void>(QuitarPuntoRuta(objeto));
        }
        return;
    }
    if (!EsPuebloUnico()) {
        const int32_t idMuralla = pick.tipo == PICKING_MURALLA && pick.muralla != nullptr
                                      ? static_cast<const CMuralla*>(pick.muralla)->id
                                      : -1;
        OrdenMoverAPunto(enPunto ? punto : CrearVector2D(x, y), idMuralla, opciones, !enPunto,
                         false);
        return;
    }
    // EsPuebloUnico has just proved that there is exactly one reference, so front() is valid here.
    // A structure that does not train leaves the pointer null and the click does nothing.
    const auto* pueblo = dynamic_cast<const CEstructuraEntrenamiento*>(
        ResolverEstructura(mundo, *seleccion.front()));
    if (pueblo != nullptr && pick.valido) PonerPuntoReunion(pick.punto[0], pick.punto[1]);
}

void CInterfazJuego::OrdenMoverCercano(float x, float z, bool correr) {
    TVector2D punto = CrearVector2D(x, z);
    // The given point is kept when the whole selection can reach it. If the spiral finds no cell
    // either, the order still goes out with the original point.
    if (!PuedenIrA(seleccion, x, z, -1, 0)) {
        TVector2D hallado;
        if (BuscarCeldaAlcanzable(punto, &hallado)) {
            // The press is reset before the found cell is written into it; the other way round the
            // reset would erase the cell.
            AnularPulsacion();
            resultadoPulsacion.punto[0] = hallado.x;
            resultadoPulsacion.punto[1] = hallado.z;
            punto = hallado;
        }
    }
    const uint32_t opciones = correr ? kOpcionBoton | kOpcionCorrer : kOpcionBoton;
    if (ShiftPulsado() && SeleccionControlable()) {
        EncolarMoverAPunto(punto, opciones, false);
        return;
    }
    OrdenMoverAPunto(punto, -1, opciones, false, false);
}

// A square spiral of legs 1, 1, 2, 2 ... 10, 10 cells going +x, -z, -x, +z: the first cell on the
// map the selection can reach.
bool CInterfazJuego::BuscarCeldaAlcanzable(const TVector2D& centro, TVector2D* hallado) const {
    static constexpr int32_t kPasos[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    CMundo* mundo = DarMundo();
    if (mundo == nullptr) return false;
    const CMapaLogico& mapa = mundo->DarMapa();
    TVector2D punto = centro;
    int32_t direccion = 0;
    for (int32_t largo = 1; largo <= kVueltasEspiral; largo++) {
        // From (5, 5) the first cells tried are (6, 5), (6, 4), (5, 4), (4, 4), (4, 5) and (4, 6).
        // The direction advances after each leg and the length after every two, which makes 110
        // cells in all. The centre is not tried, as the caller has already refused it.
        for (int32_t tramo = 0; tramo < 2; tramo++, direccion = (direccion + 1) % 4) {
            for (int32_t paso = 0; paso < largo; paso++) {
                punto.x += float(kPasos[direccion][0]);
                punto.z += float(kPasos[direccion][1]);
                // ContienePunto is needed because PuedeIr can accept points off the map. On
                // failure the output is left unwritten, so it may be read just after a true
                // result.
                if (mapa.ContienePunto(punto) && PuedenIrA(seleccion, punto.x, punto.z, -1, 0)) {
                    *hallado = punto;
                    return true;
                }
            }
        }
    }
    return false;
}
