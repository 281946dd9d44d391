// Orders from clicks on the game view: the selection clicks, the contextual orders of a click on
// a troop, a structure, a village or the ground, the armed order modes carried out at the next
// click, and the developer's shortcuts. Every order ends in one issue method of the game
// manager; with Shift the troops get a record queued behind their current orders instead.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "gui/VentanaGUI.h"
#include "frontend/IGestorCursores.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "interface/SeleccionOrden.h"
#include "map/MapaLogico.h"
#include "movement/presentation/IconosTropa.h"
#include "movement/presentation/IObjetos3D.h"
#include "render/draw/RenderContext.h"
#include "map/Muralla.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Troop state bits: a troop that takes no orders from clicks, and a familiar.
constexpr uint32_t kEstadoSinOrdenes = 0x1000;
// Tested against a troop's state word, never its type flags. DanyarTropaDepuracion leaves troops
// with this bit unharmed.
constexpr uint32_t kEstadoFamiliar = 0x200000;
// Type flags: a zone guardian, a builder.
constexpr uint32_t kTipoGuardianZona = 0x800;
// Read from the unit definition through FlagsTipo, so it must not be mixed with the kEstado bits,
// which belong to the troop's own word. ListasPueblo uses it to tell builders from the rest.
constexpr uint32_t kTipoConstructor = 0x200;

// The developer's step ahead: 10 units, at most 10 degrees of turning in steps of 5.
constexpr float kAvance = 10.0f;
// Five degrees in radians, because PuntoDelante feeds the heading straight to cos and sin.
constexpr float kPasoGiro = 0.0872664626f;
// Steps to each side of the heading: with 2, PuntoDelante tries 2 * 2 + 1 = 5 directions.
constexpr int32_t kPasosGiro = 2;

// The pick's second coordinate is the map's z, not a height.
TVector2D Punto(const TResultadoPicking& pick) { return CrearVector2D(pick.punto[0], pick.punto[1]); }

// Gives the id of the fortress wall section that was picked, else -1, the value that the move and
// patrol orders take for no wall. The kind is tested before the cast, since the pointer only means
// a section for that kind.
int32_t IdMurallaDe(const TResultadoPicking& pick) {
    return pick.tipo == PICKING_MURALLA && pick.muralla != nullptr
               ? static_cast<const CMuralla*>(pick.muralla)->id
               : -1;
}

bool CarriesMaquina(const CTropa& tropa) { return tropa.DarIdMaquina() != -1; }

// A troop without a definition yields 0, so every type flag test on it fails instead of reading a
// null definition.
uint32_t FlagsTipo(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo != nullptr ? tipo->flags : 0;
}

// Appends while keeping the order and refusing repeats. It compares addresses, so two records of
// the same entity count as different; RefsTropas brings them to one record first.
void Anyadir(std::vector<TRefEnte*>* lista, TRefEnte* ref) {
    if (std::find(lista->begin(), lista->end(), ref) == lista->end()) lista->push_back(ref);
}

// The index in the world's list of the meadow area whose grass the local player sees at the
// point; -1 for none.
int32_t IndicePradera(CMundo* mundo, TVector2D punto) {
    // Without a world or a local player nobody sees any grass, and the answer is the same -1 as
    // for a point off the meadows.
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (local == nullptr) return -1;
    // Meadows number the players from 1.
    const CZonaPradera* zona = mundo->DarZonaPraderaEnPunto(punto, local->DarJugador() + 1);
    // The attack order names the meadow by its position in this list, so the zone found at the
    // point is looked up again by address.
    CVectorDinamico<CZonaPradera*>& praderas = mundo->DarPraderas();
    // The zone is part of the loop's condition: with no meadow at the point the loop never starts
    // and -1 is returned.
    for (int32_t i = 0; zona != nullptr && i < praderas.DarNumElementos(); i++) {
        if (praderas[i] == zona) return i;
    }
    return -1;
}

// Picks the press kinds a queued move accepts: ground, a meadow or a fortress wall section.
bool AceptaEncolar(const TResultadoPicking& pick) {
    // Troops and structures are refused here because orders on them go by id through SobreEnte,
    // not by a point.
    return pick.valido && (pick.tipo == PICKING_SUELO || pick.tipo == PICKING_PRADERA ||
                           pick.tipo == PICKING_MURALLA);
}

// The issue methods' flag of a bool.
int32_t Flag(bool valor) { return valor ? 1 : 0; }

}  // namespace


// --- helpers ---

// Cleared, heading -1, no target, no action unless stated, notifying its watches when started,
// with the option word.
TOrdenTropa TOrdenesInterfaz::Encolada(int32_t codigo, TVector2D punto, uint32_t opciones,
                                       int32_t accion) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.x = punto.x;
    orden.z = punto.z;
    // EncolarMoverAPunto replaces this with the planner parameter; the other queued orders keep
    // -1.
    orden.parametro = -1.0f;
    // This field's meaning depends on the order: callers put in it the target's id, the wall
    // section's id or the meadow's index. Left alone, it says there is none.
    orden.valor = -1;
    orden.tipoAccion = accion;
    orden.notificar = 1;
    orden.opciones = opciones;
    return orden;
}

// Reduces the selection to its troops, each once and in selection order; structures and entities
// that are gone drop out. The contextual orders count on this: they use the troop of each returned
// reference without testing it for null.
std::vector<TRefEnte*> TOrdenesInterfaz::RefsTropas(const CInterfazJuego& ij) {
    std::vector<TRefEnte*> refs;
    for (TRefEnte* ref : ij.seleccion) {
        CTropa* tropa = ResolverTropa(ij.DarMundo(), *ref);
        if (tropa == nullptr) continue;
        // Anyadir tells references apart by address, so the interface's own record for the troop's
        // handle is preferred. Two selection entries that lead to one troop then collapse into
        // one. Without such a record the selection's entry stands in.
        TRefEnte* propia = ij.BuscarRef(tropa->DarHandle(), REF_TROPA);
        Anyadir(&refs, propia != nullptr ? propia : ref);
    }
    return refs;
}

// Sends one record to be queued for all the given references. It does not test gestorJuego, so
// that must be set before the call.
void TOrdenesInterfaz::Encolar(CInterfazJuego& ij, const TOrdenTropa& orden,
                               const std::vector<TRefEnte*>& refs) {
    CSeleccionOrden lista(refs);
    ij.gestorJuego->DarOrdenEncolarOrden(orden, lista.Lista());
}

// A structure or a gone entity last in the selection has no troop to stop the queueing.
bool TOrdenesInterfaz::Encolando(const CInterfazJuego& ij) {
    // Without Shift the order replaces the current ones, whatever is selected.
    if (!ij.TeclaAbajo(plat::VK_SHIFT)) return false;
    // Only the last entry of the selection is asked, so a troop that takes no orders matters here
    // only when it was selected last.
    const CTropa* ultima =
        ij.seleccion.empty() ? nullptr : ResolverTropa(ij.DarMundo(), *ij.seleccion.back());
    return ultima == nullptr || (ultima->DarFlags() & kEstadoSinOrdenes) == 0;
}

// Leaves a marker at the destination of a move, at height 0. Nothing is left while the game mode
// plays a sequence; having no game mode counts as not playing one.
void TOrdenesInterfaz::Banderin(CInterfazJuego& ij, TVector2D punto) {
    CMundo* mundo = ij.DarMundo();
    if (mundo == nullptr || (ij.modoJuego != nullptr && ij.modoJuego->ReproduciendoSecuencia())) {
        return;
    }
    static_cast<void>(
        mundo->AnyadirMarcador(0, CrearVector3(punto.x, 0.0f, punto.z), TCuaternion(), nullptr));
}

// Turns a move's point into a pick. With picar the point is on the screen and is looked up in the
// scene; without it the point is already on the map and the pick is filled in by hand. A drag then
// overrides either result, which is why opciones is passed by address: callers must read it after
// this call, not before.
TResultadoPicking TOrdenesInterfaz::Objetivo(CInterfazJuego& ij, TVector2D punto,
                                             int32_t idMuralla, bool picar, uint32_t* opciones) {
    TResultadoPicking pick;
    if (picar) {
        ij.DarElementoBajoPunto(punto.x, punto.z, &pick);
    } else {
        pick.punto[0] = punto.x;
        pick.punto[1] = punto.z;
        pick.valido = true;
        CMundo* mundo = ij.DarMundo();
        // The id is looked up in the map again; one that no longer names a section leaves a pick
        // without a wall, so the order becomes one to the bare point.
        const CMuralla* muralla = idMuralla != -1 && mundo != nullptr
                                      ? mundo->DarMapa().DarMurallaPorId(idMuralla)
                                      : nullptr;
        if (muralla != nullptr) {
            pick.tipo = PICKING_MURALLA;
            pick.muralla = muralla;
        }
    }
    // After a drag the destination is where the button went down, and the option bit tells the
    // caller to take the dragged heading as well. Pressing at (40, 25) and releasing at (46, 25)
    // sends the troops to (40, 25). The whole pick is replaced, so a wall id passed in is dropped
    // too.
    if ((ij.flags & IJ_ARRASTRE) != 0 && ij.resultadoPulsacion.valido) {
        pick = ij.resultadoPulsacion;
        *opciones |= kOpcionRumboArrastre;
    }
    return pick;
}

// The common way out for orders aimed at an entity. Issued at once, the order is whatever emitir
// calls; queued, it is the record made from codigo. The two must therefore name the same order, or
// Shift would give a different one. The target travels as an id, never as a pointer.
template <class FEmitir>
void TOrdenesInterfaz::SobreEnte(CInterfazJuego& ij, int32_t codigo, int32_t id, bool ctrl,
                                 const std::vector<TRefEnte*>& refs, bool encolar,
                                 FEmitir emitir) {
    // A list left empty by the split orders nobody.
    if (refs.empty()) return;
    if (encolar) {
        // The point stays at zero, as the target is an entity. Only repairing and the two kinds of
        // building state an action; attack, heal, protect, join and enter leave it at -1.
        TOrdenTropa orden = Encolada(codigo, {}, uint32_t(Flag(ctrl)),
                                     codigo == OT_REPARAR       ? kAccionReparar
                                     : codigo == OT_CONSTRUIR || codigo == OT_CONSTRUIR_GUARNICION
                                         ? kAccionConstruir
                                         : -1);
        orden.valor = id;
        Encolar(ij, orden, refs);
        return;
    }
    // Built only on the immediate path; the queued path makes its own list inside Encolar.
    CSeleccionOrden lista(refs);
    emitir(ij.gestorJuego, id, Flag(ctrl), lista.Lista());
}

// The same definition, or one of a group the target's type names or shares; a type of no
// group joins nobody by its group.
bool TOrdenesInterfaz::MismoTipo(const CTropa& tropa, const CTropa& objetivo) {
    // The test compares addresses, so troops sharing one definition match without looking at
    // names.
    const TDefUnidad* suyo = tropa.DarDefUnidad();
    const TDefUnidad* buscado = objetivo.DarDefUnidad();
    if (suyo == buscado) return true;
    // The empty group is refused before the comparison, since two types without a group would
    // otherwise match each other through their empty texts.
    if (suyo == nullptr || buscado == nullptr || suyo->grupoSeleccion[0] == '\0') return false;
    // Letter case is ignored. The test is not symmetric: with a target of type A that has no
    // group, a troop whose group is "A" matches; with the roles swapped, the type A troop has no
    // group and fails.
    return CompararSinMayusculas(suyo->grupoSeleccion, buscado->tipo) == 0 ||
           CompararSinMayusculas(suyo->grupoSeleccion, buscado->grupoSeleccion) == 0;
}

// Collects the troops whose markers fall inside the view rectangle, in the order in which the
// markers are found. It does not filter by side or state; its callers do that.
std::vector<CTropa*> TOrdenesInterfaz::TropasEnPantalla(const CInterfazJuego& ij) {
    const TRectViewport& vista = ij.rectVista;
    std::vector<CTropa*> tropas;
    for (const TRefEnte& ref :
         ij.marcadores.BuscarEnRectangulo(float(vista.x), float(vista.y),
                                          float(vista.x + vista.ancho), float(vista.y + vista.alto))) {
        CTropa* tropa = ResolverTropa(ij.DarMundo(), ref);
        // Several markers can lead to the same troop, which must appear once, or callers that
        // count the candidates would be misled.
        if (tropa != nullptr && std::find(tropas.begin(), tropas.end(), tropa) == tropas.end()) {
            tropas.push_back(tropa);
        }
    }
    return tropas;
}

// Looks for a place to step to, straight ahead first and then ever further to the sides, and takes
// the first one the troop can stand on. When all five directions are blocked it returns false and
// leaves punto untouched.
bool TOrdenesInterfaz::PuntoDelante(const CTropa& tropa, TVector2D* punto) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    const CMapaLogico* mapa = tropa.DarMapa();
    if (tipo == nullptr || mapa == nullptr) return false;
    const TVector2D centro = tropa.DarPosicion2D();
    // The integer division pairs the steps: 1 and 2 give one turn of 5 degrees, 3 and 4 give two,
    // and odd steps turn to the positive side. Step 3 is (3 + 1) / 2 = 2, so +10 degrees; step 4
    // is 5 / 2 = 2, so -10.
    for (int32_t paso = 0; paso <= 2 * kPasosGiro; paso++) {
        // 0, +5, -5, +10, -10 degrees.
        const float giro = float((paso + 1) / 2) * kPasoGiro * (paso % 2 == 1 ? 1.0f : -1.0f);
        const float rumbo = tropa.DarAngulo() + giro;
        // Angle 0 points along +x: a troop at (50, 50) with heading 0 first tries (60, 50).
        const TVector2D destino = CrearVector2D(centro.x + kAvance * std::cos(rumbo),
                                                centro.z + kAvance * std::sin(rumbo));
        // Passability depends on the unit type's own terrain masks, and formations wider than 2
        // are tested differently from narrow ones. Only the end point is tested, not the way to
        // it.
        if (mapa->EsPuntoTransitable(destino, tipo->flagsNoPasables, tipo->mascaraTerreno,
                                     tropa.DarAnchoFormacion() > 2.0f)) {
            *punto = destino;
            return true;
        }
    }
    return false;
}

// --- who may be commanded ---

bool CInterfazJuego::EsTropaPropia(const CEnte* ente, bool cualquiera) const {
    if (ente == nullptr) return false;
    // Ownership is asked only of troops and their soldiers; a structure passes here whatever its
    // side, so callers that care must check that themselves.
    if (ente->DarTipo() != TIPO_TROPA && ente->DarTipo() != TIPO_UNIDAD) return true;
    // The cast is there because TropaDeEnte takes a non-const entity; the troop is only read here.
    const CTropa* tropa = TropaDeEnte(const_cast<CEnte*>(ente));
    if (tropa == nullptr) return false;
    // The debug view of every side lets the player command them all.
    if (cualquiera || DepuracionActiva(DEPURACION_VER_OCULTAS)) return true;
    // A troop without a civilization belongs to nobody and is refused.
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    return civilizacion != nullptr && civilizacion->EsLocal();
}

// An id that resolves to nothing is not controllable, as EsTropaPropia refuses null.
bool CInterfazJuego::EsEnteControlable(int32_t id) const {
    return EsTropaPropia(ResolverId(DarMundo(), id), false);
}

// --- selection clicks ---

void CInterfazJuego::ClicSeleccion(float x, float y) {
    // While the cursor is hidden, clicks neither select nor carry out an armed order.
    const IGestorCursores* cursores = DarServicioCursores();
    if (cursores != nullptr && cursores->EstaOculto()) return;
    // An armed order comes before the tests for the interface below, so it receives the click even
    // over a panel and has to check that itself, as PuedeColocar does.
    if (modoOrden != ARMADA_NINGUNA) {
        EjecutarOrdenArmada(x, y);
        return;
    }
    if (PunteroSobreGUI(x, y)) return;
    // While the interface screen holds the capture the click belongs to it, even if the pointer
    // has left its controls.
    if (pantallaJuego != nullptr && pantallaInterfaz != nullptr &&
        pantallaJuego->DarHijoCapturado() == pantallaInterfaz) {
        return;
    }
    const TRefEnte ref = DarRefBajoPuntero();
    // A click on nothing leaves the selection as it is; it does not clear it.
    if (ref.id < 0) return;
    const bool shift = TeclaAbajo(plat::VK_SHIFT);
    // The three-key shortcut is tested before plain Shift, which would otherwise take the click
    // and toggle the troop.
    if (shift && TeclaAbajo(plat::VK_CONTROL) && TeclaAbajo('Z')) {
        DanyarTropaDepuracion(ref.id, 100);
    } else if (shift) {
        AlternarSeleccion(ref.id);
    } else {
        SeleccionarUnico(ref.id);
    }
}

// Selects by kind: with something under the pointer, the troops on screen like it; with nothing
// there, all of the player's own troops on screen. As in ClicSeleccion, a hidden cursor stops it
// and an armed order takes the click.
void CInterfazJuego::ClicSeleccionTipo() {
    const IGestorCursores* cursores = DarServicioCursores();
    if ((cursores != nullptr && cursores->EstaOculto()) || !HayMundo()) return;
    if (modoOrden != ARMADA_NINGUNA) {
        const TPuntoRaton raton = DarRaton();
        EjecutarOrdenArmada(float(raton.x), float(raton.y));
        return;
    }
    // A troop's icons over its head stand for the troop.
    CElementoVisual* elemento = ObjetoBajoPuntero();
    // The class is tested before the cast. Icons give their troop's id directly, as the reference
    // under the pointer is only asked for when the object is something else.
    const int32_t id = elemento != nullptr && elemento->DarClase() == ELEMENTO_ICONOS
                           ? static_cast<CIconosTropa*>(elemento)->DarIdTropa()
                           : DarRefBajoPuntero().id;
    if (id >= 0) {
        SeleccionarTipoEnPantalla(id);
    } else {
        SeleccionarPropiasEnPantalla();
    }
}

// Makes one entity the whole selection. Being asked with cualquiera set, the ownership test lets
// another side's troop be selected too; whether it may be commanded is decided later, when an
// order is given.
void CInterfazJuego::SeleccionarUnico(int32_t id) {
    CEnte* ente = ResolverId(DarMundo(), id);
    if (!EsTropaPropia(ente, true)) return;
    // This has to come before the deselection, which empties the list being saved.
    GuardarSeleccionAnterior();
    DeseleccionarTipo(-1);
    SeleccionarEnte(ente, true);
    // Structures have no troop and so answer with no voice.
    if (CTropa* tropa = TropaDeEnte(ente)) {
        vocesUnidades.VozSeleccion(tropa->DarPosicion2D(), tropa);
    }
    // The watches get ids and kinds by value, taken after the new selection is complete.
    std::vector<TEnteVigilado> entes;
    for (const TRefEnte* ref : seleccion) entes.push_back(TEnteVigilado{ref->id, ref->tipo});
    NotificarOrden(VIGILAR_SELECCION, entes.data(), int32_t(entes.size()), nullptr);
}

// Adds or removes one troop; structures and vanished ids are ignored. Another side's troop cannot
// join a mixed selection: it replaces what was selected.
void CInterfazJuego::AlternarSeleccion(int32_t id) {
    CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id));
    if (tropa == nullptr) return;
    if (EsTropaPropia(tropa, false)) {
        // Structures leave first, so a selection built with Shift from the player's own troops
        // holds troops only.
        DeseleccionarTipo(REF_ESTRUCTURA);
        SeleccionarEnte(tropa, !tropa->EstaSeleccionada());
        return;
    }
    DeseleccionarTipo(-1);
    SeleccionarEnte(tropa, true);
}

// Extends a click on one troop to its like on screen. Without Shift they replace the selection;
// with Shift they are added, or removed when all of them were selected already. Only a troop the
// player may command starts this.
void CInterfazJuego::SeleccionarTipoEnPantalla(int32_t id) {
    CTropa* objetivo = TropaDeEnte(ResolverId(DarMundo(), id));
    if (objetivo == nullptr || !EsTropaPropia(objetivo, false)) return;
    const bool shift = TeclaAbajo(plat::VK_SHIFT);
    if (!shift) DeseleccionarTipo(-1);
    std::vector<CTropa*> candidatas;
    for (CTropa* tropa : TOrdenesInterfaz::TropasEnPantalla(*this)) {
        // Candidates must be of the target's own side, not just controllable, because the debug
        // view makes every side controllable. Passengers and troops in places are left out, which
        // can leave out the clicked troop itself.
        if (tropa->DarCivilizacion() != objetivo->DarCivilizacion() ||
            !TOrdenesInterfaz::MismoTipo(*tropa, *objetivo) || tropa->EsPasajeroActual() ||
            tropa->DarEnPlazas() || !EsTropaPropia(tropa, false)) {
            continue;
        }
        candidatas.push_back(tropa);
    }
    // This is also true for an empty list, which is one reason for the size test that follows.
    const bool todas = std::all_of(candidatas.begin(), candidatas.end(),
                                   [](const CTropa* t) { return t->EstaSeleccionada(); });
    // With three of a kind on screen, Shift deselects them if all three are selected, and adds the
    // missing one if only two are. A lone selected troop stays selected. Without Shift everything
    // has just been deselected, so nothing is removed.
    const bool quitar = shift && todas && candidatas.size() >= 2;
    for (CTropa* tropa : candidatas) {
        if (quitar || !tropa->EstaSeleccionada()) SeleccionarEnte(tropa, !quitar);
    }
    // Covers a clicked troop that was filtered out of the candidates, and also a removal that
    // emptied the selection: the clicked troop then ends up selected again.
    if (seleccion.empty()) SeleccionarEnte(objetivo, true);
    // The watches hear of this selection only when it comes down to a single entity.
    if (seleccion.size() == 1) {
        const TEnteVigilado ente{seleccion.front()->id, seleccion.front()->tipo};
        NotificarOrden(VIGILAR_SELECCION, &ente, 1, nullptr);
    }
}

// Selects every troop the player may command in the view, except passengers and those in places.
// Without Shift they replace the selection, even when none was found, which then leaves it empty.
void CInterfazJuego::SeleccionarPropiasEnPantalla() {
    std::vector<CTropa*> tropas;
    for (CTropa* tropa : TOrdenesInterfaz::TropasEnPantalla(*this)) {
        if (tropa->EsPasajeroActual() || tropa->DarEnPlazas() || !EsTropaPropia(tropa, false)) {
            continue;
        }
        tropas.push_back(tropa);
    }
    if (!TeclaAbajo(plat::VK_SHIFT)) DeseleccionarTipo(-1);
    for (CTropa* tropa : tropas) SeleccionarEnte(tropa, true);
    CSeleccionOrden lista(seleccion);
    // One troop speaks for all, the nearest to the camera among the whole selection, including
    // those that were selected before.
    if (CTropa* cercana = DarTropaMasCercanaCamara(lista.Lista())) {
        vocesUnidades.VozSeleccion(cercana->DarPosicion2D(), cercana);
    }
}

// --- contextual orders ---

void CInterfazJuego::OrdenSobreTropaPorId(int32_t id) {
    // For callers that hold only an id: one that is gone gives no order. The order goes out
    // without Ctrl.
    if (CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id))) OrdenSobreTropa(tropa, false);
}

// Chooses the order for a click on a troop from how the selected troops stand to it. Troops of the
// target's side decide first, then those that are allied or face a neutral target, and an attack
// is what remains when neither kind is present. Only the deciding list receives the order; the
// others are left with what they were doing.
void CInterfazJuego::OrdenSobreTropa(CTropa* objetivo, bool ctrl) {
    if (objetivo == nullptr || gestorJuego == nullptr || !SeleccionControlable()) return;
    CMundo* mundo = DarMundo();
    const CCivilizacion* suya = objetivo->DarCivilizacion();
    const bool neutral = suya != nullptr && suya->EsNeutral();
    // The first two lists share no troop, while aceptadas is a part of otras: an ally is in both,
    // an enemy only in otras.
    std::vector<TRefEnte*> propias, otras, aceptadas;
    for (TRefEnte* ref : TOrdenesInterfaz::RefsTropas(*this)) {
        const CCivilizacion* civilizacion = ResolverTropa(mundo, *ref)->DarCivilizacion();
        if (civilizacion == suya) {
            propias.push_back(ref);
            continue;
        }
        otras.push_back(ref);
        if (neutral || CivilizacionesAliadas(civilizacion, suya)) aceptadas.push_back(ref);
    }
    // RefsTropas leaves structures out, so defence towers are gathered apart. They enter only
    // otras, which means that they can be told to attack but never to heal, protect or join.
    for (TRefEnte* ref : seleccion) {
        const CEstructura* torre = ResolverEstructura(mundo, *ref);
        if (torre != nullptr && torre->DarTipoEstructura() == TORRE_DEFENSA &&
            torre->DarCivilizacion() != suya) {
            otras.push_back(ref);
        }
    }
    const bool encolar = TOrdenesInterfaz::Encolando(*this);
    const int32_t id = objetivo->DarHandle();
    if (!propias.empty()) {
        TOrdenesInterfaz::SobreTropaPropia(*this, objetivo, ctrl, propias, encolar);
    } else if (aceptadas.empty()) {
        // Nobody in the selection is on good terms with the target. With no troops or towers of
        // another side either, there is nobody to send.
        if (otras.empty()) return;
        TOrdenesInterfaz::SobreEnte(*this, OT_ATACAR, id, ctrl, otras, encolar,
                                    [](CGestorRedJuego* g, int32_t i, int32_t f,
                                       TListaSeleccion* l) { g->DarOrdenAtacar(i, f, l); });
    } else if (neutral && objetivo->DarDefUnidad() != nullptr &&
               objetivo->DarDefUnidad()->tipoEspecial == ESPECIAL_MAQUINA) {
        // A neutral machine is taken over by joining it, rather than being protected.
        TOrdenesInterfaz::SobreEnte(*this, OT_UNIR_ESPECIAL, id, ctrl, aceptadas, encolar,
                                    [](CGestorRedJuego* g, int32_t i, int32_t f,
                                       TListaSeleccion* l) { g->DarOrdenUnirMaquina(i, f, l); });
    } else if (!CarriesMaquina(*objetivo)) {
        // Any other friendly troop that carries a machine falls through with no order at all.
        TOrdenesInterfaz::CurarOProteger(*this, *objetivo, ctrl, aceptadas, encolar);
    }
}

// Orders for troops of the target's own side. A troop clicked while it is the only one concerned
// gets a move to the pointer; otherwise the others heal, protect or join the target, depending on
// whether it carries a machine.
void TOrdenesInterfaz::SobreTropaPropia(CInterfazJuego& ij, CTropa* objetivo, bool ctrl,
                                        const std::vector<TRefEnte*>& propias, bool encolar) {
    const int32_t id = objetivo->DarHandle();
    if (propias.size() == 1 && propias.front()->id == id) {
        const TPuntoRaton raton = ij.DarRaton();
        // Ctrl becomes the running option here, since the move takes option bits rather than a
        // plain flag.
        const uint32_t opciones = kOpcionBoton | (ctrl ? kOpcionCorrer : 0);
        // These are screen coordinates, so both calls below pass picar as true and let Objetivo
        // find the map point.
        const TVector2D punto = CrearVector2D(float(raton.x), float(raton.y));
        if (ij.TeclaAbajo(plat::VK_SHIFT)) {
            ij.EncolarMoverAPunto(punto, opciones, true);
        } else {
            ij.OrdenMoverAPunto(punto, -1, opciones, true, false);
        }
    } else if (!CarriesMaquina(*objetivo)) {
        CurarOProteger(ij, *objetivo, ctrl, propias, encolar);
    } else if (objetivo->DarUnidades().DarNumElementos() != 1 && !objetivo->TieneContenedor()) {
        CSeleccionOrden lista(propias);
        // This join is issued at once even with Shift: encolar is not consulted on this path. It
        // serves a machine with its number of units other than one and no container; the remaining
        // machines take the join below, which can be queued.
        ij.gestorJuego->DarOrdenUnirEspecial(id, Flag(ctrl), lista.Lista());
    } else {
        SobreEnte(ij, OT_UNIR_ESPECIAL, id, ctrl, propias, encolar,
                  [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                      g->DarOrdenUnirMaquina(i, f, l);
                  });
    }
}

// Heals a target that has lost life and protects one at full life. The choice is made at the
// moment of the click, so a queued order keeps its kind even if the target's life changes before
// its turn comes.
void TOrdenesInterfaz::CurarOProteger(CInterfazJuego& ij, const CTropa& objetivo, bool ctrl,
                                      const std::vector<TRefEnte*>& refs, bool encolar) {
    if (!objetivo.TieneVidaMaxima()) {
        SobreEnte(ij, OT_CURAR_TROPA, objetivo.DarHandle(), ctrl, refs, encolar,
                  [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                      g->DarOrdenCurarTropa(i, f, l);
                  });
        return;
    }
    SobreEnte(ij, OT_PROTEGER_TROPA, objetivo.DarHandle(), ctrl, refs, encolar,
              [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                  g->DarOrdenProtegerTropa(i, f, l);
              });
}

// Chooses the order for a click on a structure. Friendly troops decide: if there is even one,
// hostile ones get no order from the click. For the friendly ones the order of the tests matters:
// village, then scaffold, then defence tower, and repair for what is left.
void CInterfazJuego::OrdenSobreEstructura(CEstructura* objetivo, bool ctrl) {
    if (objetivo == nullptr || gestorJuego == nullptr || !SeleccionControlable()) return;
    std::vector<TRefEnte*> amigas, hostiles;
    for (TRefEnte* ref : TOrdenesInterfaz::RefsTropas(*this)) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        // Troops that take no orders are dropped one by one here, so Shift alone decides the
        // queueing below, without the look at the last selected troop that Encolando takes.
        if ((tropa->DarFlags() & kEstadoSinOrdenes) != 0) continue;
        (objetivo->EsHostilPara(tropa->DarCivilizacion()) ? hostiles : amigas).push_back(ref);
    }
    const bool encolar = TeclaAbajo(plat::VK_SHIFT);
    const int32_t id = objetivo->DarHandle();
    if (amigas.empty()) {
        if (hostiles.empty()) return;
        TOrdenesInterfaz::SobreEnte(*this, OT_ATACAR, id, ctrl, hostiles, encolar,
                                    [](CGestorRedJuego* g, int32_t i, int32_t f,
                                       TListaSeleccion* l) { g->DarOrdenAtacar(i, f, l); });
    } else if (objetivo->DarTipoEstructura() == PUEBLO) {
        // The village method builds its own lists from the selection again; amigas only served to
        // get here. A failed cast gives null, which that method ignores.
        OrdenSobrePueblo(dynamic_cast<CPueblo*>(objetivo), ctrl);
    } else if (objetivo->EsAndamio()) {
        // The scaffold's id goes in the order, unlike a new building, which goes by name and point
        // through OrdenConstruirEnPunto.
        TOrdenesInterfaz::SobreEnte(
            *this, OT_CONSTRUIR, id, ctrl, amigas, encolar,
            [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                g->DarOrdenContinuarConstruccion(i, f, l);
            });
    } else if (objetivo->DarTipoEstructura() == TORRE_DEFENSA &&
               !(TorreLlena(objetivo) && AlgunaRepara(objetivo))) {
        // A tower is entered unless it is full and somebody can repair it. Full without a repairer
        // still gives the enter order; full with one falls through to the repair.
        TOrdenesInterfaz::SobreEnte(
            *this, OT_ENTRAR_ESTRUCTURA, id, ctrl, amigas, encolar,
            [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                g->DarOrdenInteractuarEstructura(i, f, l);
            });
    } else {
        TOrdenesInterfaz::SobreEnte(*this, OT_REPARAR, id, ctrl, amigas, encolar,
                                    [](CGestorRedJuego* g, int32_t i, int32_t f,
                                       TListaSeleccion* l) { g->DarOrdenReparar(i, f, l); });
    }
}

// Sorts the selected troops for a click on a village: those that can build a garrison and those
// that can go in. A troop joins at most one list and may join neither. The lists are appended to,
// the flags are only ever set to true, and jugador stays untouched if no troop has a civilization,
// so the caller must initialise them all.
void TOrdenesInterfaz::ListasPueblo(CInterfazJuego& ij, const CPueblo& pueblo,
                                    std::vector<TRefEnte*>* constructoras,
                                    std::vector<TRefEnte*>* entrantes, bool* hayConstructor,
                                    bool* hayOtra, int32_t* jugador) {
    for (TRefEnte* ref : RefsTropas(ij)) {
        const CTropa* tropa = ResolverTropa(ij.DarMundo(), *ref);
        const CCivilizacion* civilizacion = tropa->DarCivilizacion();
        const int32_t suyo = civilizacion != nullptr ? civilizacion->DarJugador() : -1;
        // With several sides selected, the last troop that has a civilization gives the player.
        if (civilizacion != nullptr) *jugador = suyo;
        ((FlagsTipo(*tropa) & kTipoConstructor) != 0 ? *hayConstructor : *hayOtra) = true;
        // Building comes first: a troop able to do both goes to the builders, unless its player
        // already sees a garrison in the village. Then it can only be a candidate for entering.
        if (tropa->PuedeConstruir() && !CarriesMaquina(*tropa) &&
            pueblo.DarGuarnicionVisible(suyo) == nullptr) {
            constructoras->push_back(ref);
        } else if (tropa->PuedeInteractuarEstructura(&pueblo) &&
                   (tropa->DarFlags() & kEstadoSinOrdenes) == 0) {
            entrantes->push_back(ref);
        }
    }
}

// Gives up to two orders from one click, as the two conditions are independent: in a mixed
// selection the builders raise the garrison while the others go in.
void CInterfazJuego::OrdenSobrePueblo(CPueblo* pueblo, bool ctrl) {
    if (pueblo == nullptr || gestorJuego == nullptr || !SeleccionControlable()) return;
    std::vector<TRefEnte*> constructoras, entrantes;
    bool hayConstructor = false;
    bool hayOtra = false;
    int32_t jugador = -1;
    TOrdenesInterfaz::ListasPueblo(*this, *pueblo, &constructoras, &entrantes, &hayConstructor,
                                   &hayOtra, &jugador);
    const bool encolar = TeclaAbajo(plat::VK_SHIFT);
    const int32_t id = pueblo->DarHandle();
    // Once a garrison is visible to the player there is nothing to build. The builder flag comes
    // from the unit types and the list from what the troops can do now, so the list may be empty;
    // SobreEnte then orders nobody.
    if (pueblo->DarGuarnicionVisible(jugador) == nullptr && hayConstructor) {
        TOrdenesInterfaz::SobreEnte(
            *this, OT_CONSTRUIR_GUARNICION, id, ctrl, constructoras, encolar,
            [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                g->DarOrdenConstruirGuarnicion(i, f, l);
            });
    }
    if (hayOtra) {
        TOrdenesInterfaz::SobreEnte(
            *this, OT_ENTRAR_ESTRUCTURA, id, ctrl, entrantes, encolar,
            [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                g->DarOrdenInteractuarEstructura(i, f, l);
            });
    }
}

// --- moves and orders at a point ---

void CInterfazJuego::OrdenMoverAPunto(TVector2D punto, int32_t idMuralla, uint32_t opciones,
                                      bool picar, bool proteger) {
    // A press that was cancelled gives no move, nor does an empty selection.
    if (!SeleccionControlable() || (flags & IJ_PULSACION_ANULADA) != 0 || seleccion.empty() ||
        gestorJuego == nullptr) {
        return;
    }
    // This may add the drag bit to opciones, so everything that reads the options stands below it.
    const TResultadoPicking pick = TOrdenesInterfaz::Objetivo(*this, punto, idMuralla, picar,
                                                              &opciones);
    const TVector2D destino = Punto(pick);
    const int32_t muralla = IdMurallaDe(pick);
    if (!pick.valido) {
        // A pick that is not valid can still name a wall section; the whole selection is then sent
        // to climb it, with no marker and no reachability test.
        if (muralla != -1) {
            CSeleccionOrden lista(seleccion);
            gestorJuego->DarOrdenEngancharMuralla(destino, int32_t(opciones), lista.Lista());
        }
        return;
    }
    if (TeclaAbajo(plat::VK_CONTROL)) opciones |= kOpcionCorrer | kOpcionCtrl;
    // Refused as a whole before anything is issued or set aside, so an early return leaves the
    // selection intact.
    if (!PuedenIrA(seleccion, destino.x, destino.z, muralla, opciones)) return;
    // The stored heading only counts after a drag; otherwise it would be left over from an earlier
    // one.
    const float rumbo = (opciones & kOpcionRumboArrastre) != 0 ? rumboPrevio : 0.0f;
    if (muralla == -1) {
        CSeleccionOrden lista(seleccion);
        gestorJuego->DarOrdenMoverTropas(destino, int32_t(opciones), -1, rumbo,
                                         parametroPlanificador, lista.Lista());
    } else {
        // For a wall the selection is split: the restricted troops go to seleccionGuardada and get
        // the climbing order, the rest get the ordinary move. Each list must be built after the
        // split.
        static_cast<void>(ApartarRestringidas(&seleccionGuardada));
        CSeleccionOrden otras(seleccion);
        gestorJuego->DarOrdenMoverTropas(destino, int32_t(opciones), muralla, rumbo,
                                         parametroPlanificador, otras.Lista());
        CSeleccionOrden trepadoras(seleccionGuardada);
        if (!trepadoras.EstaVacia()) {
            gestorJuego->DarOrdenEngancharMuralla(destino, int32_t(opciones),
                                                  trepadoras.Lista());
        }
        // Has to come after both orders, since it undoes the split, and before the guardians are
        // gathered, which are looked for in the full selection.
        RecuperarSeleccionGuardada();
    }
    TOrdenesInterfaz::Banderin(*this, destino);
    if (proteger) {
        // Zone guardians get a second order on top of the move, to protect the place they were
        // sent to.
        std::vector<TRefEnte*> guardianes;
        DarGuardianesZona(&guardianes);
        CSeleccionOrden lista(guardianes);
        gestorJuego->DarOrdenProtegerZona(destino, int32_t(opciones), lista.Lista());
    }
}

void CInterfazJuego::EncolarMoverAPunto(TVector2D punto, uint32_t opciones, bool picar) {
    if (!SeleccionControlable() || (flags & IJ_PULSACION_ANULADA) != 0 || seleccion.empty() ||
        gestorJuego == nullptr) {
        return;
    }
    // No wall id is passed in, so a wall destination can only come from the pick or from the press
    // that began a drag.
    const TResultadoPicking pick = TOrdenesInterfaz::Objetivo(*this, punto, -1, picar, &opciones);
    if (!AceptaEncolar(pick)) return;
    const TVector2D destino = Punto(pick);
    const int32_t muralla = IdMurallaDe(pick);
    // Only ground destinations are tested for reachability; for a wall the restricted troops are
    // set aside instead.
    if (muralla == -1 && !PuedenIrA(seleccion, destino.x, destino.z, -1, opciones)) return;
    const bool orientado = (opciones & kOpcionRumboArrastre) != 0;
    // A dragged move is a different order, with its own code and action, and carries its heading
    // in extra. A plain move leaves extra as it was cleared.
    TOrdenTropa orden =
        TOrdenesInterfaz::Encolada(orientado ? OT_MOVER_ORIENTADO : OT_MOVER, destino, opciones,
                 orientado ? kAccionMoverOrientado : kAccionMover);
    orden.parametro = parametroPlanificador;
    orden.valor = muralla;
    // Set for the ground and clear for a wall, the reverse of whether valor holds a section.
    orden.bandera = muralla == -1 ? 1 : 0;
    if (orientado) orden.extra = rumboPrevio;
    // The troops set aside get no queued order: the record goes only to what is left in the
    // selection, which is made whole again at the end.
    if (muralla != -1) static_cast<void>(ApartarRestringidas(&seleccionGuardada));
    TOrdenesInterfaz::Banderin(*this, destino);
    TOrdenesInterfaz::Encolar(*this, orden, seleccion);
    if (muralla != -1) RecuperarSeleccionGuardada();
}

// Turns the troops towards a map point without moving them there. The caller must have a valid
// pick, as the point is not tested here.
void CInterfazJuego::OrdenOrientarAPunto(TVector2D punto) {
    if (!SeleccionControlable() || gestorJuego == nullptr) return;
    if (TeclaAbajo(plat::VK_SHIFT)) {
        TOrdenesInterfaz::Encolar(*this, TOrdenesInterfaz::Encolada(OT_ORIENTAR, punto, 0),
                                  seleccion);
        return;
    }
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenOrientarTropas(punto, lista.Lista());
}

void CInterfazJuego::OrdenPatrullar(TVector2D punto, const TResultadoPicking& picado, bool ctrl) {
    // The armed mode passes its pick without looking at it, so the validity test has to be here.
    if (!SeleccionControlable() || gestorJuego == nullptr || !picado.valido) return;
    const int32_t muralla = IdMurallaDe(picado);
    if (TeclaAbajo(plat::VK_SHIFT)) {
        TOrdenTropa orden = TOrdenesInterfaz::Encolada(OT_PATRULLAR, punto, uint32_t(Flag(ctrl)));
        // The section patrolled, or -1 for the ground; the immediate order takes the same value as
        // an argument.
        orden.valor = muralla;
        TOrdenesInterfaz::Encolar(*this, orden, seleccion);
        return;
    }
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenPatrullar(punto, muralla, Flag(ctrl), lista.Lista());
}

void CInterfazJuego::OrdenConstruirEnPunto(TVector2D punto, uint32_t opcion) {
    if (!SeleccionControlable() || gestorJuego == nullptr || !PuedeConstruirseEn(punto)) return;
    if (TeclaAbajo(plat::VK_SHIFT)) {
        TOrdenTropa orden =
            TOrdenesInterfaz::Encolada(OT_CONSTRUIR, punto, opcion, kAccionConstruir);
        // The record holds the name in a fixed buffer of its own, so the text is cut to fit and
        // does not depend on nombreEstructura, which may change before the order's turn comes.
        CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombreEstructura.c_str());
        // The building's heading, which the immediate order passes as an argument.
        orden.extra = rumboPrevio;
        TOrdenesInterfaz::Encolar(*this, orden, seleccion);
        return;
    }
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenConstruir(lista.Lista(), nombreEstructura.c_str(), punto, rumboPrevio,
                                   int32_t(opcion));
}

// --- armed order modes ---

void CInterfazJuego::EjecutarOrdenArmada(float x, float y) {
    const IGestorCursores* cursores = DarServicioCursores();
    if (!SeleccionControlable() || (cursores != nullptr && cursores->EstaOculto())) return;
    const bool shift = TeclaAbajo(plat::VK_SHIFT);
    const bool ctrl = TeclaAbajo(plat::VK_CONTROL);
    TResultadoPicking pick;
    // One pick serves the modes that work with a map point. Those that aim at entities ask for the
    // reference under the pointer instead, and moving picks again by itself.
    DarElementoBajoPunto(x, y, &pick);
    switch (modoOrden) {
    // Gets the raw screen point, because the move methods do their own picking and apply the drag.
    case ARMADA_MOVER: TOrdenesInterfaz::MoverArmado(*this, x, y, ctrl, shift); break;
    case ARMADA_ATACAR: TOrdenesInterfaz::Atacar(*this, pick, ctrl, shift); break;
    case ARMADA_UNIR: UnirConTropaBajoPuntero(); break;
    case ARMADA_ORIENTAR:
        if (pick.valido) OrdenOrientarAPunto(Punto(pick));
        break;
    case ARMADA_PROTEGER: TOrdenesInterfaz::Proteger(*this, pick, ctrl, shift); break;
    case ARMADA_PATRULLAR: OrdenPatrullar(Punto(pick), pick, ctrl); break;
    case ARMADA_AVISO:
        if (pick.valido) EnviarAvisoAliados(pick.punto[0], pick.punto[1]);
        break;
    case ARMADA_REUNION:
        if (pick.valido) PonerPuntoReunion(pick.punto[0], pick.punto[1]);
        break;
    case ARMADA_REPARAR: TOrdenesInterfaz::Reparar(*this, pick, ctrl, shift); break;
    case ARMADA_CONSTRUIR:
        // Leaves without the common ending: Construir decides itself whether the mode goes on,
        // since a refused place may keep it armed.
        TOrdenesInterfaz::Construir(*this, pick, ctrl, shift);
        return;
    case ARMADA_HABILIDAD: OrdenHabilidadEnPunto(pick.punto[0], pick.punto[1], ctrl); break;
    default: break;
    }
    // The mode ends even if the click hit nothing useful and no order was given.
    TOrdenesInterfaz::TrasClicArmado(*this, shift);
}

// Without Shift the mode ends; with it the mode waits for Shift's release.
void TOrdenesInterfaz::TrasClicArmado(CInterfazJuego& ij, bool shift) {
    if (shift) {
        ij.flags |= IJ_ESPERA_MAYUSCULAS;
        return;
    }
    // Disarming and clearing the order's name go together, so that no name outlives its mode.
    ij.DesarmarOrden();
    ij.nombreOrden.clear();
}

// With Shift a route banner under the pointer leaves the route; else the move is queued.
void TOrdenesInterfaz::MoverArmado(CInterfazJuego& ij, float x, float y, bool ctrl, bool shift) {
    const TVector2D punto = CrearVector2D(x, y);
    // With Shift the banner is tried first, and removing one ends the click. An entity under the
    // pointer also stops the queueing, so only a click on free ground or wall adds a point.
    if (!shift) {
        ij.OrdenMoverAPunto(punto, -1, uint32_t(Flag(ctrl)), true, false);
    } else if (!ij.QuitarPuntoRuta(ij.ObjetoBajoPuntero()) && ij.DarRefBajoPuntero().id < 0) {
        ij.EncolarMoverAPunto(punto, uint32_t(Flag(ctrl)), true);
    }
}

// An enemy troop or any structure under the pointer is attacked; else the pick decides.
void TOrdenesInterfaz::Atacar(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                              bool shift) {
    CEnte* ente = ResolverId(ij.DarMundo(), ij.DarRefBajoPuntero().id);
    const CTropa* tropa = TropaDeEnte(ente);
    // Sides are compared with the civilization shown. A troop of that side or of an ally is not a
    // target, and the click goes on as one on the ground beneath it.
    const bool enemiga = tropa != nullptr && tropa->DarCivilizacion() != ij.civilizacionMostrada &&
                         !CivilizacionesAliadas(tropa->DarCivilizacion(), ij.civilizacionMostrada);
    const bool estructura = ente != nullptr && ente->DarTipo() == TIPO_EA;
    const auto atacar = [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
        g->DarOrdenAtacar(i, f, l);
    };
    if (enemiga || estructura) {
        // A soldier under the pointer stands for its troop, so the order names the troop's handle.
        const int32_t id = tropa != nullptr ? tropa->DarHandle() : ente->DarHandle();
        SobreEnte(ij, OT_ATACAR, id, ctrl, ij.seleccion, shift, atacar);
        return;
    }
    // When AtacarPradera declines, the click is not lost: it becomes an ordinary move to that
    // point.
    if (!pick.valido || (pick.tipo == PICKING_PRADERA && AtacarPradera(ij, pick, ctrl, shift))) {
        return;
    }
    const uint32_t opciones = uint32_t(Flag(ctrl));
    const TVector2D punto = Punto(pick);
    if (shift) {
        ij.EncolarMoverAPunto(punto, opciones, false);
    } else {
        // The point is already on the map, so picar is false; the wall id goes along for Objetivo
        // to rebuild the wall pick from it.
        ij.OrdenMoverAPunto(punto, IdMurallaDe(pick), opciones, false, false);
    }
}

// A meadow whose grass the ranged troops can set alight; false when the click is no such thing.
bool TOrdenesInterfaz::AtacarPradera(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                                     bool shift) {
    const TVector2D punto = Punto(pick);
    const int32_t indice = IndicePradera(ij.DarMundo(), punto);
    // Returning false hands the click back to Atacar. Seen grass alone is not enough: somebody in
    // the selection must fight at a distance.
    if (indice < 0 || !ij.AlgunaADistancia()) return false;
    if (shift) {
        TOrdenTropa orden = Encolada(OT_ATACAR_PRADERA, punto, uint32_t(Flag(ctrl)));
        orden.valor = indice;
        Encolar(ij, orden, ij.seleccion);
        return true;
    }
    // The order goes to the whole selection, not just to the ranged troops.
    CSeleccionOrden lista(ij.seleccion);
    ij.gestorJuego->DarOrdenAtacarPradera(indice, punto, Flag(ctrl), lista.Lista());
    return true;
}

// A troop under the pointer is protected; else the point.
void TOrdenesInterfaz::Proteger(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                                bool shift) {
    // Any troop will do, of whatever side; no ownership is tested here.
    if (const CTropa* tropa = TropaDeEnte(ResolverId(ij.DarMundo(), ij.DarRefBajoPuntero().id))) {
        SobreEnte(ij, OT_PROTEGER_TROPA, tropa->DarHandle(), ctrl, ij.seleccion, shift,
                  [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                      g->DarOrdenProtegerTropa(i, f, l);
                  });
        return;
    }
    if (!pick.valido) return;
    if (shift) {
        Encolar(ij, Encolada(OT_PROTEGER_ZONA, Punto(pick), uint32_t(Flag(ctrl))), ij.seleccion);
        return;
    }
    CSeleccionOrden lista(ij.seleccion);
    ij.gestorJuego->DarOrdenProtegerZona(Punto(pick), Flag(ctrl), lista.Lista());
}

// The entity under the pointer, else the structure picked at the point.
void TOrdenesInterfaz::Reparar(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                               bool shift) {
    int32_t id = ij.DarRefBajoPuntero().id;
    if (id < 0 && pick.tipo == PICKING_ESTRUCTURA && pick.estructura != nullptr) {
        id = pick.estructura->DarHandle();
    }
    // Neither an entity nor a structure was found; without this test -1 would go out as the
    // target's id.
    if (id < 0) return;
    SobreEnte(ij, OT_REPARAR, id, ctrl, ij.seleccion, shift,
              [](CGestorRedJuego* g, int32_t i, int32_t f, TListaSeleccion* l) {
                  g->DarOrdenReparar(i, f, l);
              });
}

// A placement needs a valid pick off the interface, inside the map on a building spot, and the
// ghost standing on a valid place.
bool TOrdenesInterfaz::PuedeColocar(CInterfazJuego& ij, const TResultadoPicking& pick, float x,
                                    float y) {
    // Tests the place before Construir issues anything. The cell must not be blocked; a bridge
    // needs deep water, and any other building needs the cell's buildable flag.
    CMundo* mundo = ij.DarMundo();
    if (!pick.valido || ij.PunteroSobreGUI(x, y) || mundo == nullptr ||
        (ij.flags & IJ_CONSTRUCCION_VALIDA) == 0) {
        return false;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    const auto columna = int32_t(pick.punto[0]);
    const auto fila = int32_t(pick.punto[1]);
    // The signs are tested on the floats because the conversion cuts towards zero: -0.5 would
    // become column 0 and pass for a cell inside the map.
    if (pick.punto[0] < 0.0f || pick.punto[1] < 0.0f || columna >= mapa.DarAncho() ||
        fila >= mapa.DarAlto()) {
        return false;
    }
    const uint32_t palabra = mapa.DarPalabra(columna, fila, false);
    // This comes first, so blocked cells are refused for bridges as well.
    if (DarTipoTerreno(palabra) == BLOQUEADO) return false;
    const bool puente = CompararSinMayusculas(ij.nombreEstructura.c_str(), "PUENTE") == 0;
    return puente ? DarTipoTerreno(palabra) == AGUA_PROFUNDA
                  : (palabra & FLAG_CONSTRUIBLE) != 0;
}

// Carries out a click in building mode. A good place gives the order and, without Shift, ends the
// mode. A bad place ends it only if there is no ghost; with one the mode stays armed, so the
// player can try elsewhere.
void TOrdenesInterfaz::Construir(CInterfazJuego& ij, const TResultadoPicking& pick, bool ctrl,
                                 bool shift) {
    const TPuntoRaton raton = ij.DarRaton();
    if (PuedeColocar(ij, pick, float(raton.x), float(raton.y))) {
        const TResultadoPicking& pulsacion = ij.resultadoPulsacion;
        // A press point of (-1, -1) stands for no press recorded; the comparison allows for
        // rounding.
        const bool sinPulsacion = std::fabs(pulsacion.punto[0] + 1.0f) < 1e-6f &&
                                  std::fabs(pulsacion.punto[1] + 1.0f) < 1e-6f;
        // The building goes where the button was pressed, not where it was released, so a drag can
        // turn it without moving it. Pressed at (40, 25) and released at (44, 25), it stands at
        // (40, 25).
        const TVector2D punto = sinPulsacion ? Punto(pick) : Punto(pulsacion);
        CEstructura* andamio = pick.tipo == PICKING_ESTRUCTURA ? pick.estructura : nullptr;
        // Clicking on the scaffold of a bridge joins that work instead of starting another. The
        // cast of a null structure gives null, so a pick of bare ground goes on to the new
        // building.
        const auto* puente = dynamic_cast<const CAndamio*>(andamio);
        if (puente != nullptr && puente->ConstruyePuente()) {
            ij.OrdenSobreEstructura(andamio, ctrl);
        } else {
            ij.OrdenConstruirEnPunto(punto, uint32_t(Flag(ctrl)));
        }
        if (!shift) {
            // Puts the ghost away before the mode ends. With Shift it is kept for the next
            // placement.
            ij.PonerConstruccion(nullptr);
            TrasClicArmado(ij, false);
            return;
        }
    } else if (ij.fantasma == nullptr && !shift) {
        TrasClicArmado(ij, false);
        return;
    }
    // Forgets the press point, which would otherwise be taken as the site of the next click too.
    if (ij.fantasma != nullptr) ij.AnularPulsacion();
    if (shift) ij.flags |= IJ_ESPERA_MAYUSCULAS;
}

// --- developer's shortcuts ---

// They change the world outside the order stream, so a network game or a recorded game playing
// back would part from the other machines' or the recording's: then they do nothing.
static bool AtajoPermitido(const IModoJuegoInterfaz* modo) {
    // Without a game mode there is neither a network game nor a playback to disturb.
    return modo == nullptr || (!modo->HayPartidaRed() && !modo->ReproduciendoSecuencia());
}

// Moves each selected troop a step ahead, in one of two ways: with emitir as an order through the
// game manager, which is allowed in every game, or else directly on the troop, where
// AtajoPermitido has to agree.
void CInterfazJuego::AvanzarTropas(bool emitir) {
    if (!emitir && !AtajoPermitido(modoJuego)) return;
    // Walks over a copy, so a change to the selection during the moves does not disturb the loop.
    for (TRefEnte* ref : std::vector<TRefEnte*>(seleccion)) {
        if (ref->tipo != REF_TROPA) continue;
        CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        TVector2D punto;
        if (tropa == nullptr || !TOrdenesInterfaz::PuntoDelante(*tropa, &punto)) continue;
        if (!emitir) {
            static_cast<void>(tropa->Mover(punto, 0, -1));
        } else if (gestorJuego != nullptr) {
            // One order per troop, since each has its own point and keeps its own heading.
            CSeleccionOrden lista({ref});
            gestorJuego->DarOrdenMoverTropas(punto, 0, -1, tropa->DarAngulo(),
                                             parametroPlanificador, lista.Lista());
        }
    }
}

// The amount is not shared out: with 100, a troop of 30 units takes 100 on each of them.
void CInterfazJuego::DanyarTropaDepuracion(int32_t id, int32_t cantidad) {
    if (!AtajoPermitido(modoJuego)) return;
    CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id));
    if (tropa == nullptr || (tropa->DarFlags() & kEstadoFamiliar) != 0) return;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        nodo->elemento->RecibirDanyo(cantidad);
    }
}

// --- queries ---

TRefEnte* CInterfazJuego::BuscarRefEnte(int32_t id, int32_t tipo) const {
    // A type of -1 accepts any, and the first match wins. The pointer belongs to refsEntes and is
    // good only while that record stays in it.
    for (const auto& ref : refsEntes) {
        if (ref->id == id && (tipo == -1 || ref->tipo == tipo)) return ref.get();
    }
    return nullptr;
}

// Appends to the list without clearing it, in selection order. Structures and entities that are
// gone are skipped.
void CInterfazJuego::DarGuardianesZona(std::vector<TRefEnte*>* lista) const {
    for (TRefEnte* ref : seleccion) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa != nullptr && (FlagsTipo(*tropa) & kTipoGuardianZona) != 0) lista->push_back(ref);
    }
}
