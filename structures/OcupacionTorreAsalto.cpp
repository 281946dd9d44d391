// The siege tower's troops: its states, the places its archers stand on, the two exit styles,
// the bridge and the docking at a wall.
#include "structures/OcupacionTorreAsalto.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoTorreAsalto.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// The orders the tower's panel offers: take out, the exit style and the bridge.
constexpr int32_t kOrdenesTorreAsalto = 7;
// Largest difference per axis, in map units, at which two coordinates still count as the same.
constexpr float kEpsilon = 0.000001f;
// A quarter turn. Added to the tower's heading it gives the direction across it, which the nearest
// point searches on the wall take.
constexpr float kMedioPi = 1.570796f;
// How far ahead of the tower the bridge reaches for the wall.
constexpr float kAlcancePuente = 2.1f;
// A troop taken from the wall that waits aboard longer than this goes back up on its own.
constexpr uint32_t kTicksVueltaMuralla = 20;
// The least distance behind or beside the tower a troop steps down to.
constexpr float kDistanciaSalidaAbajo = 3.0f;
// The troops of the tower's side about the landing point, and those that stand on it.
constexpr float kRadioAterrizaje = 10.0f;
// A squared distance, since it is compared with ModuloCuadrado: 3.0 reaches about 1.73 map units,
// well inside the radius of 10 that is searched first.
constexpr float kRadio2Aterrizaje = 3.0f;

// Each axis is compared on its own, so a difference above the tolerance on x or z alone is enough.
bool Distintos(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) > kEpsilon || std::fabs(a.z - b.z) > kEpsilon;
}

// Soldiers with no life left can still be in the troop's list, so the count goes by life and not
// by list length.
int32_t UnidadesVivas(const CTropa* tropa) {
    int32_t vivas = 0;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        vivas += nodo->elemento->DarVida() > 0 ? 1 : 0;
    }
    return vivas;
}

// The soldiers the troop type's wall formation holds; 0 without one.
int32_t CabenEnMuralla(const CTropa* tropa) {
    const CDefFormacion* muralla =
        tropa->DarDefUnidad() ? tropa->DarDefUnidad()->DarFormacionMuralla() : nullptr;
    // The 0 for a type without a wall formation makes DividirParaMuralla leave the troop whole and
    // RecolocarAlSalir refuse any troop with a living soldier while SaleArriba holds.
    return muralla ? muralla->maximoUnidades : 0;
}

}  // namespace

// A tower destroyed while SaleArriba holds gives its docking back to the map first, because
// Desacoplar still needs the owner troop and the wall id.
COcupacionTorreAsalto::~COcupacionTorreAsalto() {
    if (SaleArriba()) {
        Desacoplar();
    }
    End();
}

// Changes the map's record and no field here, so the wall id stays set afterwards. Without a
// destination wall, a fortress on that wall, an owner or a map it does nothing.
void COcupacionTorreAsalto::Desacoplar() const {
    const CMuralla* muralla = DarMurallaDestino();
    CMapaLogico* mapa = duenyaTropa ? duenyaTropa->DarMapa() : nullptr;
    if (muralla && muralla->fortaleza && mapa) {
        mapa->DesacoplarTorreAsedio(duenyaTropa->DarHandle(), muralla->fortaleza->indice);
    }
}

// A null type is accepted: the insertion offset becomes zero and the capacity 0, so PuedeEntrar
// then refuses every troop. If InitTropa fails, End is run and its code returned before the
// tower's own fields are set.
int COcupacionTorreAsalto::Init(CTropa* torre, const TDefUnidad* tipo) {
    const float sinDesplazamiento[3] = {};
    int resultado = InitTropa(torre, tipo ? tipo->puntoInsercion : sinDesplazamiento);
    if (resultado != 0) {
        End();
        return resultado;
    }
    limiteTropas = tipo ? tipo->maxTropas : 0;
    estiloSalida = SALIDA_ABAJO;
    // Neutral is just the starting state; the first ActualizarEstado turns it into empty when the
    // owner belongs to a civilization in play.
    estado = TORRE_NEUTRAL;
    idMuralla = -1;
    ritmoSalida = 0;
    recolocacionPendiente = 0;
    sacarAplazado = 0;
    orientacionAtraque = 0.0f;
    mascaraOrdenes = kOrdenesTorreAsalto;
    return 0;
}

CUnidad* COcupacionTorreAsalto::DarMaquina() const {
    return duenyaTropa ? duenyaTropa->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
}

// --- the tick ---

void COcupacionTorreAsalto::Actualizar() {
    // The state comes first, so the occupants are placed on the tower before a closing bridge or a
    // postponed take-out changes the exit style.
    ActualizarEstado();
    // CerrarPuente leaves this pair of flags behind. The next tick turns the exit to the ground
    // and drops the closing mark, while the open flag is left as it is.
    if ((flags & kOcupacionPuenteAbierto) && (flags & kOcupacionPuenteCerrando)) {
        estiloSalida = SALIDA_ABAJO;
        flags &= ~kOcupacionPuenteCerrando;
        RefrescarPaneles();
    }
    // An order postponed by SacarTropas runs once nobody is leaving. It takes out all troops, and
    // SacarTropasAbajo clears the mark.
    if (sacarAplazado && idSaliendo == -1) {
        SacarTropasAbajo(true);
    }
    COcupacion::Actualizar();
}

void COcupacionTorreAsalto::ActualizarEstado() {
    CMundo* mundo = DarMundo();
    // A tower without an owner or a world is treated as neutral.
    const bool neutral = !duenyaTropa || !mundo ||
                         duenyaTropa->DarCivilizacion() == mundo->DarCivilizacionNeutral();
    // This step falls through to the next check, so a neutral tower with troops inside that gains
    // an owner goes from neutral to empty to occupied in one call.
    if (estado == TORRE_NEUTRAL && !neutral) {
        estado = TORRE_VACIA;
    }
    if (estado != TORRE_OCUPADA) {
        if (neutral && EstaVacia()) {
            estado = TORRE_NEUTRAL;
        } else if (!neutral && !EstaVacia()) {
            estado = TORRE_OCUPADA;
        }
        // A tower that has just become occupied also returns here, so its troops are first placed
        // on the following tick. The way back from occupied to empty is in SacarTropa, not here.
        return;
    }
    ColocarOcupantes();
    // With the exit over the wall, marking and taking out are repeated on every tick the tower is
    // occupied, without a new order from the panel.
    if (estiloSalida == SALIDA_ARRIBA) {
        MarcarTodasMenosActivas();
        SacarMarcadas(true);
    }
}

void COcupacionTorreAsalto::MeterTropa(CTropa* tropa, bool tortuga) {
    COcupacion::MeterTropa(tropa, tortuga);
    // A neutral tower keeps its state when a troop boards; ActualizarEstado moves it on once the
    // owner is no longer neutral.
    if (estado != TORRE_NEUTRAL) {
        estado = TORRE_OCUPADA;
    }
}

bool COcupacionTorreAsalto::PuedeEntrar(const CTropa* tropa) const {
    // The limit is strict: with limiteTropas 2, a second troop may enter and a third may not.
    return COcupacion::PuedeEntrar(tropa) && DarNumeroTropas() < limiteTropas;
}

bool COcupacionTorreAsalto::DebeSalir(const TTropaOcupante& ocupante) const {
    // A troop that is still boarding stays, whatever the other conditions say.
    if (ocupante.idTropa == idEmbarcando) {
        return false;
    }
    const uint32_t ticks = duenyaTropa ? duenyaTropa->DarTicks() : 0;
    // The wait counts from the tick RetenerContenedor stamped in marca: stamped at 100, the troop
    // stays at tick 120 and leaves at 121. The unsigned subtraction keeps working when the tick
    // counter wraps.
    return COcupacion::DebeSalir(ocupante) ||
           (estiloSalida == SALIDA_ARRIBA && idSaliendo == -1 &&
            ticks - static_cast<uint32_t>(ocupante.marca) > kTicksVueltaMuralla);
}

// --- placement on the tower ---

TVector2D COcupacionTorreAsalto::PosicionPlaza(int32_t i) const {
    const TDefUnidad* tipo = duenyaTropa ? duenyaTropa->DarDefUnidad() : nullptr;
    const TVector2D torre = DarPosicionContenedor2D();
    // A place beyond the positions defined for the type falls back to the tower's centre.
    if (!tipo || i >= tipo->posiciones.DarNumElementos()) {
        return torre;
    }
    // The offset is in the tower's own axes, x ahead and y to the side, and is turned by the
    // heading. With a heading of a quarter turn, the offset (1, 0) ends up one unit along the
    // map's z, and (0, 1) one unit back along x.
    const float px = tipo->posiciones[i].x;
    const float pz = tipo->posiciones[i].y;
    const float h = DarOrientacionContenedor();
    return CrearVector2D(torre.x + px * std::cos(h) - pz * std::sin(h),
                         torre.z + pz * std::cos(h) + px * std::sin(h));
}

void COcupacionTorreAsalto::ColocarOcupantes() {
    // The loop stops as soon as a troop is leaving, since that troop's soldiers are being moved by
    // the exit steps. The boarding troop is skipped because it is still on its way in.
    for (auto* nodo = ocupantes.DarCabeza(); nodo && idSaliendo == -1; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropa(nodo->elemento->idTropa);
        if (tropa && tropa->DarHandle() != idEmbarcando) {
            ColocarTropa(tropa);
        }
    }
    // Runs after all troops are handled, because OcultarDentro draws whole troops to the centre,
    // archers included, and this puts the archers back on their places.
    if (recolocacionPendiente) {
        RefrescarPlazas();
    }
    recolocacionPendiente = 0;
}

void COcupacionTorreAsalto::ColocarTropa(CTropa* tropa) {
    const TVector2D torre = DarPosicionContenedor2D();
    // A troop that still has a path, or any troop while SaleArriba holds, is drawn back to the
    // tower's centre on each pass.
    if (tropa->TieneCamino() || SaleArriba()) {
        tropa->Colocar(torre, false);
    }
    // Pausing keeps an unfinished move order from walking the troop off the tower; SubirAMuralla
    // lifts the pause when the troop steps onto the wall.
    if (tropa->DarControl().DarEstado() == ESTADO_MOVER && tropa->DarMovimiento()) {
        tropa->DarMovimiento()->PonerPausado(true);
    }
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // Read before the troop is moved or its order cancelled below, so that OcultarDentro knows
    // whether its soldiers were fighting from the places.
    const bool enfrentada =
        tropa->DarEnPlazas() && comportamiento && comportamiento->EstaEnCombate();
    // The flag belongs to the tower, not to the troop: once one troop is found out of place or
    // turned differently, the troops after it in the list are placed again in the same pass.
    if (Distintos(tropa->DarPosicion2D(), torre) ||
        tropa->DarAngulo() != DarOrientacionContenedor()) {
        recolocacionPendiente = 1;
    }
    // While the tower stands still and nothing has changed, the work for a troop ends here.
    if (!recolocacionPendiente) {
        return;
    }
    tropa->Colocar(torre, false);
    tropa->PonerOrientacion(DarOrientacionContenedor(), false);
    if (OcupaPlazas(tropa) && HayPlazaLibre()) {
        // A troop in combat keeps its order, so taking a place does not interrupt its attack.
        if (comportamiento && !comportamiento->EstaEnCombate()) {
            tropa->DarControl().AnularOrden();
        }
        SubirAPlazas(tropa);
    } else {
        OcultarDentro(tropa, enfrentada);
    }
}

// Closes gaps by moving the handle in the highest taken place to the lowest free one: [-1, 7, -1,
// 9] becomes [9, 7, -1, -1]. The order of the archers is not kept. Only handles move;
// RefrescarPlazas brings the soldiers to their new places at the end of the pass.
void COcupacionTorreAsalto::CompactarPlazas() {
    for (int32_t i = numPlazas - 1; i > 0; i--) {
        if (plazas[i] == -1) {
            continue;
        }
        for (int32_t j = 0; j < i; j++) {
            if (plazas[j] == -1) {
                plazas[j] = plazas[i];
                plazas[i] = -1;
                break;
            }
        }
    }
}

void COcupacionTorreAsalto::SubirAPlazas(CTropa* tropa) {
    const int32_t idTorre = DarIdContenedor();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerIdTropaObjetivo(idTorre);
        nodo->elemento->PonerIdEstructuraObjetivo(-1);
    }
    // The walk below starts at place 0 and does not turn back, so the taken places have to be
    // together at the front.
    CompactarPlazas();
    int32_t plaza = 0;
    // Soldiers and places advance separately: a dead soldier uses up no place, a taken place is
    // passed with the same soldier, and a seated soldier moves both on. With places [7, 9, -1, -1]
    // and soldiers 7, 9, 11 and 12, the last two get places 2 and 3. Soldiers left over when the
    // places run out are not moved.
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo && plaza < numPlazas;) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            nodo = nodo->siguiente;
        } else if (unidad->DarFlags() & kUnidadEnPlaza) {
            nodo = nodo->siguiente;
            plaza++;
        } else if (plazas[plaza] != -1) {
            plaza++;
        } else {
            const TVector2D p = PosicionPlaza(plaza);
            // The height is kept; only the ground position comes from the place. The body is
            // synchronized afterwards so that it agrees with the soldier.
            unidad->PonerPosicion(CrearVector3(p.x, unidad->DarPosicion3D().y, p.z));
            unidad->PonerAngulo(DarOrientacionContenedor());
            if (unidad->DarCuerpo()) unidad->DarCuerpo()->SincronizarPosicion();
            plazas[plaza] = unidad->DarHandle();
            unidad->PonerFlags(unidad->DarFlags() | kUnidadEnPlaza);
            tropa->PonerEnPlazas(true);
            nodo = nodo->siguiente;
            plaza++;
        }
    }
    // The archers may attack from the places; PrepararSalida sets the defensive attitude again
    // when the troop leaves.
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerActitudOfensiva(true);
    }
}

void COcupacionTorreAsalto::OcultarDentro(CTropa* tropa, bool enfrentada) {
    const TVector2D torre = DarPosicionContenedor2D();
    const int32_t idTorre = DarIdContenedor();
    // Undoes the mark SacarTropa sets on a troop that goes out.
    tropa->PonerFlags(tropa->DarFlags() & ~kTropaFueraContenedor);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        unidad->PonerPuesto(-1, -1);
        // Soldiers of a troop fighting from the places are not stopped, so their attack goes on
        // through the move.
        if (!enfrentada) {
            unidad->Parar();
        }
        unidad->PonerIdTropaObjetivo(idTorre);
        unidad->PonerIdEstructuraObjetivo(-1);
        unidad->PonerFlags(unidad->DarFlags() | kUnidadDentroContenedor);
        unidad->PonerPosicion(CrearVector3(torre.x, unidad->DarPosicion3D().y, torre.z));
    }
    // The loop also drew this troop's archers to the centre and marked them as inside. The pending
    // flag makes RefrescarPlazas return them to their places and clear that mark.
    if (tropa->DarEnPlazas()) {
        recolocacionPendiente = 1;
    }
}

// Places are worked out anew from the tower's present position and heading, so the archers follow
// it as it moves and turns. A place whose soldier is dead or can't be found becomes free.
void COcupacionTorreAsalto::RefrescarPlazas() {
    for (int32_t i = 0; i < numPlazas; i++) {
        CUnidad* unidad = BuscarUnidad(plazas[i]);
        if (!unidad || unidad->DarVida() <= 0) {
            plazas[i] = -1;
            continue;
        }
        const TVector2D p = PosicionPlaza(i);
        unidad->PonerPosicion(CrearVector3(p.x, unidad->DarPosicion3D().y, p.z));
        unidad->PonerAngulo(DarOrientacionContenedor());
        unidad->PonerFlags(unidad->DarFlags() & ~kUnidadDentroContenedor);
        if (unidad->DarCuerpo()) unidad->DarCuerpo()->SincronizarPosicion();
    }
}

bool COcupacionTorreAsalto::HayPlazaOcupada() const {
    for (int32_t i = 0; i < numPlazas; i++) {
        if (plazas[i] != -1) return true;
    }
    return false;
}

// --- orders ---

void COcupacionTorreAsalto::SacarTropas(bool todas) {
    // While a troop is crossing to the wall the order has to wait, because switching to the ground
    // exit would change the steps its soldiers take halfway. The argument is not kept: the
    // postponed order takes out all troops.
    if (idSaliendo != -1 && SaleArriba()) {
        sacarAplazado = 1;
    } else {
        SacarTropasAbajo(todas);
    }
}

void COcupacionTorreAsalto::SacarTropasAbajo(bool todas) {
    // Set before the base class starts the take-out, because CalcularPuntoSalida, PrepararSalida
    // and the soldiers' steps choose by the exit style.
    estiloSalida = SALIDA_ABAJO;
    COcupacion::SacarTropas(todas);
    sacarAplazado = 0;
}

void COcupacionTorreAsalto::AccionarPuente() {
    // Without its machine the tower has no ramp to move, so the order is ignored.
    if (!DarMaquina()) {
        return;
    }
    if (PuenteAbierto()) {
        CerrarPuente();
    } else {
        AbrirPuente();
    }
    RefrescarPaneles();
}

void COcupacionTorreAsalto::AbrirPuente() {
    // Opening takes effect at once, unlike closing: the exit leads over the wall without waiting
    // for the ramp to come down.
    MoverRampa(true);
    estiloSalida = SALIDA_ARRIBA;
    PonerPuenteAbierto(true);
}

// The bridge counts as closed only when the ramp is up: the tower's body says so at the end of its
// animation.
void COcupacionTorreAsalto::CerrarPuente() {
    MoverRampa(false);
    // Leaves the rest to the next Actualizar, which switches the exit style and refreshes the
    // panels.
    flags |= kOcupacionPuenteCerrando;
}

void COcupacionTorreAsalto::MoverRampa(bool bajar) {
    CUnidad* maquina = DarMaquina();
    // A machine with another kind of body has no ramp and is passed over; the sound below is
    // independent of this and serves both directions.
    if (auto* cuerpo = maquina ? dynamic_cast<CCuerpoTorreAsalto*>(maquina->DarCuerpo()) : nullptr) {
        if (bajar) {
            cuerpo->BajarRampa();
        } else {
            cuerpo->SubirRampa();
        }
    }
    if (auto* emisor = duenyaTropa ? dynamic_cast<CEmisorSonidosTropa*>(duenyaTropa->DarEmisor())
                                   : nullptr) {
        emisor->PuenteTorre();
    }
}

void COcupacionTorreAsalto::PonerPuenteAbierto(bool abierto) {
    // Keeps the exit style in step with the bridge, so callers that change the bridge need not set
    // both.
    estiloSalida = abierto ? SALIDA_ARRIBA : SALIDA_ABAJO;
    COcupacion::PonerPuenteAbierto(abierto);
}

const char* COcupacionTorreAsalto::DarEstiloSalida() const {
    return estiloSalida == SALIDA_ARRIBA ? kEstiloSalidaArriba : kEstiloSalidaAbajo;
}

void COcupacionTorreAsalto::RetenerContenedor(bool retener) {
    if (!retener) {
        // Releasing the tower ends a boarding: the occupants are placed again, and the last one in
        // the list gets the current tick, from which DebeSalir measures its wait.
        recolocacionPendiente = 1;
        idEmbarcando = -1;
        if (auto* ultimo = ocupantes.DarCola()) {
            ultimo->elemento->marca = static_cast<int32_t>(duenyaTropa ? duenyaTropa->DarTicks() : 0);
        }
    }
    COcupacion::RetenerContenedor(retener);
}

// --- taking out ---

bool COcupacionTorreAsalto::SobreMuralla(const TVector2D& punto) const {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return false;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    // The signs are tested on the floats because the cast cuts toward zero: -0.5 would become cell
    // 0 and pass as inside the map. The cell is read only after all four bounds hold.
    return punto.x >= 0.0f && punto.z >= 0.0f && x < mapa.DarAncho() && z < mapa.DarAlto() &&
           DarTipoTerreno(mapa.DarCasilla(x, z).palabra[0]) == MURALLA;
}

void COcupacionTorreAsalto::SacarTropa(int32_t idTropa, bool* tortuga) {
    const TTropaOcupante* ocupante = BuscarOcupante(idTropa);
    CTropa* tropa = BuscarTropa(idTropa);
    if (!ocupante) {
        return;
    }
    // Copied before the base class takes the troop out, since the occupant's record is not to be
    // relied on after that. A return point of (0, 0) means there is none.
    const TVector2D retorno = ocupante->puntoRetorno;
    const bool conRetorno = std::fabs(retorno.x) > kEpsilon || std::fabs(retorno.z) > kEpsilon;
    COcupacion::SacarTropa(idTropa, tortuga);
    if (tortuga && SobreMuralla(DarPosicionContenedor2D())) {
        *tortuga = false;
    }
    if (EstaVacia()) {
        estado = TORRE_VACIA;
    }
    // The troops that stay may now have places free, so the next pass places them again.
    recolocacionPendiente = 1;
    if (!tropa) {
        return;
    }
    tropa->PonerFlags(tropa->DarFlags() | kTropaFueraContenedor | FLAG_TROPA_EN_FORMACION);
    // Sends a troop that came from elsewhere back to its return point, but only when it has no
    // order of its own and its brain has no destinations waiting.
    if (conRetorno && tropa->DarControl().EstaLibre() && tropa->DarMapa()) {
        const CMuralla* muralla = tropa->DarMapa()->DarMurallaEnPunto(retorno, false);
        // The second form of the search is tried only when the first finds no wall; with neither,
        // the move goes out with wall id -1.
        if (!muralla) muralla = tropa->DarMapa()->DarMurallaEnPunto(retorno, true);
        const CCerebroTropa* cerebro = tropa->DarCerebro();
        if (!cerebro || cerebro->DarNumDestinos() == 0) {
            (void)tropa->Mover(retorno, 0, muralla ? muralla->id : -1);
        }
    }
}

// False only for a troop going over the wall with more living soldiers than its wall formation
// holds: with room for 12, 13 soldiers give false and 12 give true.
bool COcupacionTorreAsalto::RecolocarAlSalir(CTropa* tropa) {
    return !(SaleArriba() && UnidadesVivas(tropa) > CabenEnMuralla(tropa));
}

bool COcupacionTorreAsalto::CalcularPuntoSalida(TVector3* punto) {
    switch (estiloSalida) {
        case SALIDA_ABAJO:
            return PuntoSalidaAbajo(punto);
        case SALIDA_ARRIBA:
            return PuntoSalidaArriba(punto);
        default:
            return false;
    }
}

bool COcupacionTorreAsalto::Alcanzable(const CTropa* tropa, const TVector3& punto) const {
    // With no troop leaving there is nobody to test, and the point counts as reachable.
    return !tropa || tropa->PuedeIrA(CrearVector2D(punto.x, punto.z), 0, -1);
}

bool COcupacionTorreAsalto::PuntoSalidaAbajo(TVector3* punto) const {
    const CTropa* saliendo = BuscarTropa(idSaliendo);
    const float w = saliendo ? saliendo->DarAnchoFormacion() : 0.0f;
    const float d = saliendo ? saliendo->DarFondoFormacion() : 0.0f;
    // The distances grow with the troop's formation, so a deep or wide troop gets more room, and
    // never fall below 3.
    const float r1 = std::max(d + 0.1f, kDistanciaSalidaAbajo);
    const float r2 = std::max(w + 0.1f, kDistanciaSalidaAbajo);
    const TVector3 torre = DarPosicionContenedor();
    const float h = DarOrientacionContenedor();
    TVector3 candidatos[3];
    // The first candidate is straight behind the tower, the second beside it and the third its
    // mirror image. For a tower at (50, 50) with heading 0, depth 4 and width 2, they are (45.9,
    // 50), (45.9, 53) and (45.9, 47).
    candidatos[0] = CrearVector3(torre.x - r1 * std::cos(h), torre.y, torre.z - r1 * std::sin(h));
    candidatos[1] = CrearVector3(candidatos[0].x - r2 * std::sin(h), torre.y,
                                 candidatos[0].z + r2 * std::cos(h));
    candidatos[2] = CrearVector3(2.0f * candidatos[0].x - candidatos[1].x, torre.y,
                                 2.0f * candidatos[0].z - candidatos[1].z);
    int calculados = 0;
    for (const TVector3& candidato : candidatos) {
        calculados++;
        if (!PuntoBloqueado(candidato) && Alcanzable(saliendo, candidato)) {
            *punto = candidato;
            return true;
        }
    }
    // When no candidate is both free and reachable, a blocked one that can be reached is accepted.
    for (int i = 0; i < calculados; i++) {
        if (Alcanzable(saliendo, candidatos[i])) {
            *punto = candidatos[i];
            return true;
        }
    }
    *punto = torre;
    // Last resort: a free point is sought starting from the tower itself. An exit to the ground
    // therefore always reports a point.
    BuscarPuntoLibreAlrededor(punto);
    return true;
}

bool COcupacionTorreAsalto::PuntoSalidaArriba(TVector3* punto) const {
    const CMuralla* muralla = DarMurallaDestino();
    if (!muralla) {
        return false;
    }
    const TVector3 torre = DarPosicionContenedor();
    const float h = DarOrientacionContenedor();
    // The landing point lies distanciaAsalto ahead of the tower, at the height of the wall's
    // walkway.
    const float distancia = duenyaTropa->DarDefUnidad() ? duenyaTropa->DarDefUnidad()->distanciaAsalto
                                                        : 0.0f;
    *punto = CrearVector3(torre.x + distancia * std::cos(h), muralla->alturaPaseo,
                          torre.z + distancia * std::sin(h));
    // The point is already written when this returns false, so the result has to be checked:
    // troops cross only while the bridge is open.
    return PuenteAbierto();
}

void COcupacionTorreAsalto::PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok) {
    COcupacion::PrepararSalida(tropa, punto, ok);
    if (*ok && SaleArriba()) {
        // The order matters: the landing is cleared first, then the troop is split, and only the
        // part that leaves is put on the wall.
        DespejarAterrizaje(tropa, CrearVector2D(punto->x, punto->z));
        tropa = DividirParaMuralla(tropa);
        // The split may return a new troop, and the exit has to follow that one rather than the
        // troop it began with.
        idSaliendo = tropa->DarHandle();
        SubirAMuralla(tropa);
    } else if (*ok) {
        tropa->AsignarFilasUnidades();
        tropa->Colocar(DarPosicionContenedor2D(), true);
    }
    if (!*ok) {
        return;
    }
    // Every soldier starts out hidden and marked as inside; the exit steps then bring them out one
    // at a time. Their places are freed here so that other troops can take them.
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        unidad->PonerFlags(unidad->DarFlags() | kUnidadDentroContenedor);
        unidad->PonerVisible(false);
        if (OcupaPlazas(tropa)) {
            LiberarPlaza(unidad->DarHandle());
        }
        if (unidad->DarCuerpo()) unidad->DarCuerpo()->SincronizarPosicion();
    }
    tropa->PonerEnPlazas(false);
    if (CComportamientoTropa* comportamiento = tropa->DarComportamiento()) {
        comportamiento->DejarDeAtacar(true);
    }
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerActitudDefensiva(true);
    }
}

void COcupacionTorreAsalto::DespejarAterrizaje(CTropa* tropa, const TVector2D& punto) const {
    CMundo* mundo = DarMundo();
    if (!mundo || !duenyaTropa) {
        return;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarTropasEnRadio(punto, &cercanas, kRadioAterrizaje);
    CListaMiembros miembros;
    // The leaving troop is the first member, so a list of fewer than two means nobody is in the
    // way.
    miembros.Anyadir(TMiembroGrupo{tropa->DarHandle(), MIEMBRO_TROPA});
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento->ComoTropa();
        // Left where they are: troops of other sides, troops with a target, troops tied to a
        // machine and those beyond the small radius.
        if (!otra || otra == tropa || otra->DarCivilizacion() != duenyaTropa->DarCivilizacion() ||
            otra->TieneObjetivo() || otra->DarIdMaquina() != -1 ||
            otra->DarPosicion2D().Diferencia(punto).ModuloCuadrado() >= kRadio2Aterrizaje) {
            continue;
        }
        miembros.Anyadir(TMiembroGrupo{otra->DarHandle(), MIEMBRO_TROPA});
    }
    if (miembros.DarNumElementos() < 2) {
        return;
    }
    const CMuralla* muralla = mundo->DarMapa().DarMurallaEnPunto(punto, false);
    CPlanificadorGrupos& planificador = mundo->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    TOpcionesPlan opciones;
    (void)planificador.DistribuirTropas(TDestinoPlan{punto.x, punto.z, muralla ? muralla->id : -1},
                                        0, &opciones);
}

CTropa* COcupacionTorreAsalto::DividirParaMuralla(CTropa* tropa) {
    const int32_t caben = CabenEnMuralla(tropa);
    // With 30 living soldiers and room for 12, a part of 12 is split off; a troop of 12 or fewer
    // goes whole.
    if (caben <= 0 || UnidadesVivas(tropa) <= caben) {
        return tropa;
    }
    CTropa* nueva = tropa->DarControl().Dividir(caben, false, false, false, true);
    auto* nodo = nueva ? BuscarNodo(tropa->DarHandle()) : nullptr;
    if (!nodo) {
        // Without a split the whole troop leaves.
        return tropa;
    }
    // The new troop needs its own occupant record, put ahead of the rest of the old troop. If the
    // record can't be allocated or inserted, the original troop is the one that leaves.
    auto* ocupante = new (std::nothrow) TTropaOcupante;
    if (!ocupante || !ocupantes.InsertarAntes(ocupante, nodo)) {
        delete ocupante;
        return tropa;
    }
    ocupante->idTropa = nueva->DarHandle();
    ocupante->directa = 0;
    nueva->PonerContenedor(this);
    nueva->PonerFlags(nueva->DarFlags() & ~kTropaFueraContenedor);
    // The rest of the old troop is still listed as an occupant, so the take-out is marked to go on
    // with it.
    flags |= kOcupacionSalirTodas;
    return nueva;
}

void COcupacionTorreAsalto::SubirAMuralla(CTropa* tropa) {
    CMuralla* muralla = DarMurallaDestino();
    if (!muralla) {
        return;
    }
    TVector3 entrada;
    DarPuntoEntrada(&entrada);
    TVector2D punto = CrearVector2D(entrada.x, entrada.z);
    // The entry point is moved to the nearest point of the wall, searching across the tower's
    // heading.
    muralla->DarPuntoCercano(&punto, DarOrientacionContenedor() + kMedioPi);
    tropa->Colocar(punto, true);
    // The wall formation is taken while the troop is still off the wall, so that its rows are
    // built the walkway's width; taken on the wall it would only lay the ground formation's rows,
    // as wide as they were, across the walkway and over its edges.
    if (const CDefFormacion* formacion =
            tropa->DarDefUnidad() ? tropa->DarDefUnidad()->DarFormacionMuralla() : nullptr) {
        tropa->DarControl().PonerFormacion(formacion, false);
    }
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->PonerMuralla(muralla);
        // Lifts the pause ColocarTropa set while the troop was aboard.
        movimiento->PonerPausado(false);
    }
    tropa->ColocarEnMuralla(punto, muralla);
    const TVector2D torre = DarPosicionContenedor2D();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // The troop itself is now on the wall, but its soldiers are put back at the tower's
        // centre, from where PasoSalidaArriba walks them over the bridge to their posts.
        unidad->PonerPosicion(CrearVector3(torre.x, unidad->DarPosicion3D().y, torre.z));
        unidad->PonerAngulo(DarOrientacionContenedor());
        LiberarPlaza(unidad->DarHandle());
    }
}

// --- per-soldier exit steps ---

void COcupacionTorreAsalto::PasoSalidaUnidad(CUnidad* unidad, bool* todas) {
    // The style is read at every step, so changing it while a troop is leaving also changes how
    // its remaining soldiers go. The steps clear todas while a soldier still has some way to go.
    if (estiloSalida == SALIDA_ARRIBA) {
        PasoSalidaArriba(unidad, todas);
    } else {
        PasoSalidaAbajo(unidad, todas);
    }
}

void COcupacionTorreAsalto::PasoSalidaAbajo(CUnidad* unidad, bool* todas) {
    const CTropa* tropa = unidad->DarTropa();
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    if (!mapa) {
        return;
    }
    TVector2D destino = tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
    const int x = static_cast<int>(destino.x);
    const int z = static_cast<int>(destino.z);
    const bool fuera = x < 0 || z < 0 || x >= mapa->DarAncho() || z >= mapa->DarAlto();
    // A post off the map, on a wall or on impassable ground is replaced by the troop's own
    // position. The bounds come first, because the cell can be read only inside the map.
    if (fuera || mapa->DarMurallaEnPunto(destino, false) ||
        (mapa->DarCasilla(x, z).palabra[0] & FLAG_NOPASABLE)) {
        destino = tropa->DarPosicion2D();
    }
    TVector2D embarque;
    DarPuntoEmbarque2D(&embarque);
    const TVector2D aqui = unidad->DarPosicion2D();
    const bool enEmbarque = !Distintos(aqui, embarque);
    if (SacarDelInterior(unidad, embarque, enEmbarque, todas)) {
        return;
    }
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    // At the boarding point the soldier gets his move order; on later steps he is walking, and he
    // is done once he stands still at his post.
    if (enEmbarque) {
        (void)unidad->OrdenMover(destino, -1);
        *todas = false;
    } else if ((!movimiento || movimiento->DarEstado() == 0) && !Distintos(aqui, destino)) {
        if (unidad->DarCuerpo()) unidad->DarCuerpo()->PonerReposo();
        unidad->PonerIdTropaObjetivo(-1);
        unidad->PonerIdEstructuraObjetivo(-1);
    } else {
        *todas = false;
    }
}

void COcupacionTorreAsalto::PasoSalidaArriba(CUnidad* unidad, bool* todas) {
    CTropa* tropa = unidad->DarTropa();
    if (!tropa) {
        return;
    }
    const TVector2D puesto = tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(),
                                                         false);
    const bool enPuesto = !Distintos(unidad->DarPosicion2D(), puesto);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    const bool andando = movimiento && movimiento->DarEstado() != 0;
    // The pace depends on how many soldiers are still inside: with 2 or fewer the step is 3, with
    // 3 it is 9 and with 4 it is 12.
    const int32_t dentro = tropa->ContarUnidadesConContenedor();
    const uint32_t paso = dentro > 2 ? 3u * static_cast<uint32_t>(dentro) : 3u;
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_EN_FORMACION);
    const uint32_t ticks = duenyaTropa ? duenyaTropa->DarTicks() : 0;
    bool avanzar = false;
    // Lets the next soldier go when ritmoSalida is more than a step ahead of the clock, or behind
    // it, as the unsigned difference then wraps to a huge value. Starting from 0 at tick 500 the
    // first soldier goes at once and ritmoSalida becomes 500; for the next one the difference is 0
    // and he waits.
    if (static_cast<uint32_t>(ritmoSalida) - ticks > paso && !enPuesto) {
        ritmoSalida = static_cast<int32_t>(ticks);
        avanzar = true;
    } else {
        // Each soldier who does not start pushes the counter on, by 3 when at most two are left
        // alive, so small troops don't wait long.
        ritmoSalida += UnidadesVivas(tropa) <= 2 ? 3 : 1;
        // The last soldier inside and those already walking go on without regard to the pace.
        avanzar = (dentro == 1 || andando) && !enPuesto;
        if (!avanzar && !enPuesto) {
            *todas = false;
            return;
        }
    }
    if (avanzar) {
        // The first step gives the move order; the soldier becomes visible on a later one, when he
        // is already walking.
        if (!andando) {
            (void)unidad->OrdenMover(puesto, idMuralla);
        } else {
            unidad->PonerVisible(true);
        }
        unidad->PonerFlags(unidad->DarFlags() & ~kUnidadDentroContenedor);
        // Once he stands on wall terrain, climbing ends and his movement is tied to the
        // destination wall.
        if (movimiento && SobreMuralla(unidad->DarPosicion2D())) {
            movimiento->PonerEscalada(false);
            movimiento->PonerMuralla(DarMurallaDestino());
        }
    } else {
        // Reached only by a soldier standing at his post.
        if (unidad->DarCuerpo()) unidad->DarCuerpo()->PonerReposo();
        if (movimiento) movimiento->PonerEscalada(false);
        unidad->PonerIdTropaObjetivo(-1);
        unidad->PonerIdEstructuraObjetivo(-1);
    }
    *todas = *todas && enPuesto;
}

// --- losses ---

void COcupacionTorreAsalto::TropaEliminada(CUnidad* unidad, CTropa* tropa) {
    bool teniaPlaza = false;
    for (int32_t i = 0; unidad && i < numPlazas; i++) {
        if (plazas[i] == unidad->DarHandle()) {
            plazas[i] = -1;
            unidad->PonerVisible(false);
            teniaPlaza = true;
            break;
        }
    }
    // A reserve takes over the freed place only when there are more soldiers than the places need:
    // with 4 places, at least 6 must be alive. A troop that is leaving gets no replacement.
    if (teniaPlaza && tropa && tropa->DarHandle() != idSaliendo &&
        numPlazas < UnidadesVivas(tropa) - 1) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* otra = nodo->elemento;
            // The reserve is the first living soldier whose height differs from the troop's. He
            // gets only the handle in the place here; the pending flag makes RefrescarPlazas move
            // him there.
            if (otra != unidad && otra->DarVida() > 0 &&
                otra->DarPosicion3D().y != tropa->DarPosicion3D().y) {
                for (int32_t i = 0; i < numPlazas; i++) {
                    if (plazas[i] == -1) {
                        plazas[i] = otra->DarHandle();
                        break;
                    }
                }
                recolocacionPendiente = 1;
                break;
            }
        }
    }
    COcupacion::TropaEliminada(unidad, tropa);
}

// --- moving and docking ---

void COcupacionTorreAsalto::SeguirContenedor() {
    CTropa* embarcando = BuscarTropa(idEmbarcando);
    const TVector2D torre = DarPosicionContenedor2D();
    if (!embarcando || !Distintos(embarcando->DarPosicion2D(), torre)) {
        return;
    }
    for (auto* nodo = embarcando->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The soldiers' target follows the tower, so a troop boarding a moving tower does not walk
        // to where it used to be.
        if (CMovimiento* movimiento = nodo->elemento->DarMovimientoBase()) {
            movimiento->PonerPuntoObjetivo(torre);
        }
    }
}

void COcupacionTorreAsalto::SoltarMuralla() {
    if (duenyaTropa && duenyaTropa->DarDefUnidad() &&
        duenyaTropa->DarDefUnidad()->formacionEstandar) {
        duenyaTropa->CambiarFormacion(duenyaTropa->DarDefUnidad()->formacionEstandar);
    }
    // Must come before idMuralla is cleared, since Desacoplar finds the fortress through that id.
    if (PuenteAbierto()) {
        CerrarPuente();
        Desacoplar();
    }
    COcupacion::PonerPuenteAbierto(false);
    estiloSalida = SALIDA_ABAJO;
    idMuralla = -1;
    // The troops still aboard are placed again at once instead of on the next tick.
    if (estado == TORRE_OCUPADA) {
        ColocarOcupantes();
    }
}

CMuralla* COcupacionTorreAsalto::DarMurallaDestino() const {
    CMundo* mundo = DarMundo();
    return mundo && idMuralla != -1 ? mundo->DarMapa().BuscarMurallaPorId(idMuralla) : nullptr;
}

bool COcupacionTorreAsalto::PuntoPuente(TVector2D* punto) const {
    const CMuralla* muralla = DarMurallaDestino();
    if (!muralla) {
        return false;
    }
    const TVector2D torre = DarPosicionContenedor2D();
    const float h = DarOrientacionContenedor();
    *punto = CrearVector2D(torre.x + kAlcancePuente * std::cos(h),
                           torre.z + kAlcancePuente * std::sin(h));
    // Without this step the point would just be 2.1 units ahead: (52.1, 50) for a tower at (50,
    // 50) with heading 0. The wall then draws it to its nearest point.
    muralla->DarPuntoCercano(punto, h + kMedioPi);
    return true;
}

void COcupacionTorreAsalto::DarPuntoEntrada(TVector3* punto) const {
    TVector2D puente;
    // While the exit leads over the wall, the end of the bridge is the entrance, at the tower's
    // own height; otherwise the base class's entry point holds.
    if (SaleArriba() && PuntoPuente(&puente)) {
        *punto = CrearVector3(puente.x, DarPosicionContenedor().y, puente.z);
        return;
    }
    COcupacion::DarPuntoEntrada(punto);
}

void COcupacionTorreAsalto::Acoplar(const TVector2D& punto, int32_t id) {
    puntoAcople = punto;
    idMuralla = id;
}

TVector2D COcupacionTorreAsalto::DarPuntoAcople() const {
    // Without a wall the stored point has no meaning, and the tower's own position is given.
    return idMuralla == -1 ? DarPosicionContenedor2D() : puntoAcople;
}

// Gives one of four headings along the map's axes, 0, kPi, kMedioPi or -kMedioPi, chosen by where
// the tower stands relative to the wall's centre and one of its edges. PuntoAtraque compares the
// result exactly with these constants.
float COcupacionTorreAsalto::OrientacionEsquina(const CMuralla* muralla) const {
    const TVector3 c3 = muralla->DarCentro();
    const TVector2D c = CrearVector2D(c3.x, c3.z);
    const float f = muralla->orientacion;
    const float hx = std::fabs(muralla->esquinas[0].x - c.x);
    const TVector2D a = CrearVector2D(c.x - hx * std::cos(f), c.z - hx * std::sin(f));
    TVector2D corte;
    if (IntersectarRayoSegmento2D(DarPosicionContenedor2D(), c, a, CrearVector2D(0.0f, 1.0f),
                                  &corte)) {
        return corte.x >= a.x ? 0.0f : kPi;
    }
    return c.z >= a.z ? kMedioPi : -kMedioPi;
}

bool COcupacionTorreAsalto::PuntoAtraque(const TVector2D& objetivo, const CMuralla* muralla,
                                         TVector2D* salida) {
    *salida = objetivo;
    if (!muralla) {
        return false;
    }
    const TVector3 c3 = muralla->DarCentro();
    const TVector2D c = CrearVector2D(c3.x, c3.z);
    float f = muralla->orientacion;
    float hx = std::fabs(muralla->esquinas[0].x - c.x);
    float hz = std::fabs(muralla->esquinas[0].z - c.z);
    // A target outside the wall's box is kept as it is, and the tower just takes the wall's
    // heading.
    if (std::fabs(objetivo.x - c.x) > hx || std::fabs(objetivo.z - c.z) > hz) {
        orientacionAtraque = f;
        return true;
    }
    CMundo* mundo = DarMundo();
    const bool ok = !mundo || !mundo->DarMapa().EsZonaNoAsaltable(objetivo);
    TVector2D desplazamiento = objetivo.Diferencia(c);
    const bool esquina = muralla->TieneTresUniones();
    const float mediaX = hx;
    const float mediaZ = hz;
    if (esquina) {
        // At a corner the tower's own distances replace the half sizes, but only to choose the
        // axis below; the final offset uses the half sizes again.
        const TVector2D torre = DarPosicionContenedor2D();
        hx = std::fabs(torre.x - c.x);
        hz = std::fabs(torre.z - c.z);
        desplazamiento = TVector2D{};
        f = OrientacionEsquina(muralla);
    }
    float ox = 0.0f;
    float oz = 0.0f;
    // The tower docks on the face across the thin axis and keeps the target's offset along the
    // other. A wall centred at (100, 100), half sizes 1 and 4, heading 0 and target (100.5, 102)
    // gives ox -1 and oz 2.
    if (hx < hz) {
        ox = f == kPi ? hx : -hx;
        oz = desplazamiento.z;
    } else {
        ox = desplazamiento.x;
        oz = f == kMedioPi ? -hz : hz;
    }
    // One of the offsets is zero here because the displacement was cleared. The tower is then set
    // on the other axis, half the wall's size from the centre and against the heading: heading 0
    // and mediaX 2 give ox -2.
    if (esquina) {
        if (ox == 0.0f) {
            ox = std::cos(f + kPi) * mediaX;
            oz = 0.0f;
        } else if (oz == 0.0f) {
            oz = std::sin(f + kPi) * mediaZ;
            ox = 0.0f;
        }
    }
    const float distancia = duenyaTropa && duenyaTropa->DarDefUnidad()
                                ? duenyaTropa->DarDefUnidad()->distanciaAsalto
                                : 0.0f;
    // Backs off from the face by the assault distance plus a small gap. With a distance of 2, the
    // example above ends at (96.8, 102).
    const float atras = 0.2f + distancia;
    *salida = CrearVector2D(c.x + ox - std::cos(f) * atras, c.z + oz - std::sin(f) * atras);
    // The point is written even where assault is not allowed, but the docking heading keeps its
    // earlier value.
    if (ok) {
        orientacionAtraque = f;
    }
    return ok;
}

// --- release and save ---

int COcupacionTorreAsalto::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = COcupacion::Serializar(archivo, contexto);
    // The same calls read and write, so their order and sizes are the save format. After the first
    // failure the remaining fields are skipped and that code is returned.
    if (resultado == 0) resultado = archivo->SerializarBytes(&recolocacionPendiente, 1, 1);
    if (resultado == 0) resultado = archivo->SerializarBytes(&sacarAplazado, 1, 1);
    for (void* campo : {static_cast<void*>(&limiteTropas), static_cast<void*>(&estiloSalida),
                        static_cast<void*>(&estado), static_cast<void*>(&idMuralla),
                        static_cast<void*>(&ritmoSalida),
                        static_cast<void*>(&orientacionAtraque)}) {
        if (resultado == 0) resultado = archivo->SerializarEntero32(campo);
    }
    // The docking point is not saved. On loading it is worked out again from the bridge, which
    // needs idMuralla to have been read already; without a wall it becomes the tower's position.
    if (resultado == 0 && !archivo->Escribiendo() && !PuntoPuente(&puntoAcople)) {
        puntoAcople = DarPosicionContenedor2D();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
