// The troop brain's targets: the destination points handed to the controller, the automatic
// choice of a target within the aggression range, surprise attacks from forests, flying troops,
// herds, enemy avoidance and the flank re-targeting of ranged troops.
//
// Every search walks the map's sector lists in their order and keeps the first of equal
// distances, so every peer chooses the same target.
#include <cmath>
#include <cstring>

#include "base/Geometria.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/CerebroTropaComun.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "world/NombresInternos.h"

namespace {

using namespace cerebro_tropa;

// Both update paths share cuentaBusqueda and search on every 15th counted call. Set to 15,
// BuscarObjetivo returns while it sees 15 down to 2 and searches when it sees 1;
// ActualizarEnCombate decrements first and searches on reaching 0, which is also the 15th call.
constexpr int32_t kCadaBusqueda = 15;
// Without the offensive attitude a troop engages only within this (squared).
constexpr float kRadio2Defensivo = 16.0f;
// Flying troops, herds: the radius of their search.
constexpr float kRadioCercano = 10.0f;
// A defensive troop in a fight goes back to its destinations once this far (squared) from them.
constexpr float kRadio2Retorno = 100.0f;
// Ten degrees in radians, the most EvitarEnemigos turns the troop in one call.
constexpr float kGiroEvitar = 0.17453292f;
// Slightly under pi/2, so an enemy almost exactly abeam already counts as not ahead.
constexpr float kCuartoDeVuelta = 1.57f;
constexpr float kPasoEvitar = 2.0f;
// Added to the weapon's maximum range when gathering flank candidates; EstaAlAlcance still decides
// whether each one can be hit.
constexpr float kExtraFlanco = 3.0f;
// Troop flags the candidate filters test.
constexpr uint32_t kTropaNoObjetivo = 0x10000;
// Tested together with kTropaSinAlarma in PasaFiltros: a candidate carrying both flags is refused
// even by ranged troops.
constexpr uint32_t kTropaVolviendo = 0x800;

// A troop or structure without a civilization counts as not defeated, so a null pointer never
// blocks an attack here.
bool Derrotada(const CCivilizacion* civilizacion) {
    return civilizacion && civilizacion->EstaDerrotada();
}

// Gives -1 when the troop has no civilization, and that value is then passed on to the visibility
// queries.
int Jugador(const CTropa* tropa) {
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// Positive when the other troop stands higher; EsCandidata subtracts it from the radius.
float AlturaSobre(const CTropa* otra, const CTropa* tropa) {
    return otra->DarPosicion3D().y - tropa->DarPosicion3D().y;
}

}  // namespace

// A troop without a behaviour also takes the combat path, which tests the pointer before each use
// and so needs no separate case here.
void CCerebroTropa::ActualizarObjetivos() {
    if (tropa->EstaOcupada() || tropa->TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO"))) {
        return;
    }
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    if (!comportamiento || comportamiento->EstaEnCombate()) {
        ActualizarEnCombate();
    } else {
        ActualizarSinCombate();
    }
}

// Herds follow other troops and never reach the destination or target steps. For the rest, pending
// destinations or a patrol come first, and a search happens only when MoverADestinos reports
// nothing done. The check for flying troops comes last and does not depend on cuentaBusqueda, so
// its attack can replace an order given just above.
void CCerebroTropa::ActualizarSinCombate() {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (tipo && (tipo->flags & FLAG_MANADA) != 0) {
        SeguirManada();
    } else if (!MoverADestinos()) {
        BuscarObjetivo();
    }
    if (tropa->AtacaADistancia() && PuedeEnfrentarse()) {
        AtacarVoladoras();
    }
}

// Returning false lets the caller look for a target. That includes a troop already moving, which
// is how an offensive troop can pick a fight on the march.
bool CCerebroTropa::MoverADestinos() {
    if ((destinos.DarNumElementos() == 0 && patrullando == 0) ||
        tropa->DarControl().DarEstado() == ESTADO_MOVER) {
        return false;
    }
    return patrullando != 0 ? MoverPatrulla() : MoverADestinosPendientes();
}

bool CCerebroTropa::MoverPatrulla() {
    const TPuntoCerebro* punto = DarPuntoPatrulla(indicePatrulla);
    if (!punto) {
        return false;
    }
    const TPuntoCerebro destino = *punto;
    // Arrival needs the same wall section as well as the same x and z, so passing under a point on
    // a wall does not count. The index then wraps: with three points, 2 is followed by 0.
    if (Coincide(punto, tropa->DarPosicion2D(), MurallaBajo(tropa))) {
        indicePatrulla = (indicePatrulla + 1) % puntosPatrulla.DarNumElementos();
    }
    InterrumpirRuta(true);
    return tropa->DarControl().OrdenMover(Punto(destino), destino.idMuralla, false, 0, 0);
}

// Drops the destinations already reached, orders the move to the first one left and queues the
// others behind it. Banners are cleared and planted again so that they match the remaining list.
bool CCerebroTropa::MoverADestinosPendientes() {
    const TVector2D aqui = tropa->DarPosicion2D();
    // Only x and z are compared, not the wall section. Several points can go in one call when
    // consecutive destinations lie on the same spot.
    while (destinos.DarNumElementos() > 0 &&
           std::fabs(destinos[0]->x - aqui.x) <= kMismoPunto &&
           std::fabs(destinos[0]->z - aqui.z) <= kMismoPunto) {
        QuitarPunto(&destinos, 0);
    }
    tropa->LimpiarPendones();
    const CDefFormacion* formacion = tropa->DarFormacion();
    bool movido = tropa->PuedeMoverse() && !(formacion && (formacion->flags & FLAG_PLANTADA) != 0);
    // With the list emptied, the result merely tells whether the troop could move. A mobile troop
    // therefore skips the target search in this call; in the next one the empty list makes
    // MoverADestinos return false and the search counter runs again.
    if (destinos.DarNumElementos() == 0) {
        return movido;
    }
    // Taken by value, so the point stays usable for the order and the banner even if a call in
    // between changes destinos.
    const TPuntoCerebro primero = *destinos[0];
    CControlTropa& control = tropa->DarControl();
    if (ordenCompleta == 0) {
        InterrumpirRuta(false);
        movido = control.OrdenMover(Punto(primero), primero.idMuralla, false, 0, 0);
        if (movido) {
            (void)tropa->PlantarPendon(Punto(primero), primero.idMuralla);
        }
    } else if (control.AceptaOrdenes()) {
        TOrdenTropa orden =
            CControlTropa::Registro(OT_MOVER_ORIENTADO, Punto(primero), primero.idMuralla);
        // Copies the bytes as they are, without a numeric conversion, so whoever reads extra must
        // interpret it as the type stored in valorOrden.
        std::memcpy(&orden.extra, &valorOrden, sizeof(orden.extra));
        orden.tipoAccion = kAccionMoverOrientado;
        InterrumpirRuta(false);
        (void)control.EjecutarOrdenTropa(orden);
        (void)tropa->PlantarPendon(Punto(primero), primero.idMuralla);
    }
    ReplantarDestinos(1);
    return movido;
}

// Starts at index 1 in both callers because they have already ordered the move to destination 0
// and planted its banner. With a single destination the loop does nothing.
void CCerebroTropa::ReplantarDestinos(int desde) {
    for (int i = desde; i < destinos.DarNumElementos(); i++) {
        const TPuntoCerebro punto = *destinos[i];
        (void)tropa->DarControl().AnyadirPuntoRuta(Punto(punto), punto.idMuralla, false);
        (void)tropa->PlantarPendon(Punto(punto), punto.idMuralla);
    }
}

// The post-decrement means a counter of 1 or less searches at once, so setting it to 0 elsewhere
// forces a search on the next call.
void CCerebroTropa::BuscarObjetivo() {
    if (cuentaBusqueda-- > 1) {
        return;
    }
    if (PuedeEnfrentarse()) {
        ElegirObjetivoAutomatico();
    }
    // PuedeEnfrentarse refuses while ATAQUE_SORPRESA is active, so the automatic choice above and
    // the ambush are alternatives. The ambush also needs the troop to be in a forest and not yet
    // fighting.
    if (tropa->EstaEnBosque() && tropa->TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA")) &&
        !EstaEnCombate(tropa)) {
        AtaqueSorpresa();
    }
    cuentaBusqueda = kCadaBusqueda;
}

// Two separate jobs: pulling a defensive troop back to its destinations when the fight has drawn
// it too far, and otherwise looking now and then for a better target than the present one.
void CCerebroTropa::ActualizarEnCombate() {
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const uint32_t flagsComportamiento = comportamiento ? comportamiento->DarFlags() : 0;
    if (destinos.DarNumElementos() > 0 && (flagsComportamiento & FLAG_COMPORTAMIENTO_TRABADA) == 0 &&
        (flags & CEREBRO_DEFENSIVO) != 0) {
        const TVector2D aqui = tropa->DarPosicion2D();
        const TPuntoCerebro primero = *destinos[0];
        // Both distances must be at least 10 units, since the limit is squared. At 12 units from
        // the destination (144) but 8 from puntoRetorno (64) the troop keeps fighting; at 12 and
        // 11 (121) it breaks off.
        if (Distancia2(aqui, Punto(primero)) >= kRadio2Retorno &&
            Distancia2(aqui, puntoRetorno) >= kRadio2Retorno) {
            // The route and the attack are ended before the new move is ordered, and the banners
            // are cleared before planting, so nothing of the fight or of the old list is left
            // over.
            InterrumpirRuta(true);
            if (comportamiento) {
                comportamiento->DejarDeAtacar(false);
            }
            tropa->LimpiarPendones();
            (void)tropa->DarControl().OrdenMover(Punto(primero), primero.idMuralla, false, 0, 0);
            (void)tropa->PlantarPendon(Punto(primero), primero.idMuralla);
            ReplantarDestinos(1);
            return;
        }
    }
    // With an objective id set, the target is left alone and the counter does not advance either.
    if (comportamiento && comportamiento->DarIdObjetivo() != -1) {
        return;
    }
    const CEnte* actual =
        comportamiento ? BuscarEnte(tropa, comportamiento->DarIdObjetivoActual()) : nullptr;
    if (actual && !actual->ComoEstructura()) {
        return;  // a troop that fights another troop keeps that fight
    }
    // Reached when the current target is a structure or cannot be found, so a troop attacking a
    // building still checks for enemy troops on every 15th call.
    if (--cuentaBusqueda > 0) {
        return;
    }
    if (PuedeEnfrentarse()) {
        ElegirObjetivoAutomatico();
    }
    cuentaBusqueda = kCadaBusqueda;
}

// Gate for the automatic choice and for attacks on flying troops. An offensive troop may engage in
// any control state, while another must be in ESTADO_QUIETO. A troop of one unit or fewer tied to
// a centurion never engages by itself, and neither does one with an action type set.
bool CCerebroTropa::PuedeEnfrentarse() const {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CControlTropa& control = tropa->DarControl();
    return (flags & CEREBRO_SIN_ENFRENTAMIENTO) == 0 &&
           (tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) == 0 &&
           !tropa->TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA")) &&
           !Derrotada(tropa->DarCivilizacion()) &&
           !(tipo && ((tipo->flags2 & FLAG_ATACA_PROTEGIENDO) != 0 ||
                      (tipo->flags & FLAG_NO_ATAQUE) != 0)) &&
           !(tropa->DarNumUnidadesFormacion() <= 1 && tropa->DarIdCenturion() != -1) &&
           ((flags & CEREBRO_OFENSIVO) != 0 || control.DarEstado() == ESTADO_QUIETO) &&
           (tropa->DarBloqueos() & 0x2) == 0 && control.DarTipoAccion() == -1;
}

// Prefers troops to structures. Structures are considered only outside combat, so a troop already
// attacking a building can switch to an enemy troop but not to another building.
void CCerebroTropa::ElegirObjetivoAutomatico() {
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    CControlTropa& control = tropa->DarControl();
    const TDefHabilidad* habilidad = control.DarHabilidadEnCurso();
    // The behaviour is checked here because the helpers called below use it without testing it
    // again.
    if (!comportamiento ||
        (comportamiento->DarIdTropaProtegida() != -1 && control.DarEstado() == ESTADO_MOVER) ||
        tropa->EstaOcupada() || !tropa->DarArma() || tropa->TieneVisionBloqueada() ||
        (habilidad && (habilidad->flagsTipo & FLAG_IGNORAR_ATAQUES_A_DISTANCIA) != 0)) {
        return;
    }
    // The aggression range is stored squared, but the map searches take a plain radius.
    const float radio = std::sqrt(tropa->DarRadio2Agresion());
    CEnte* objetivo = ElegirTropaObjetivo(radio);
    if (!objetivo && !comportamiento->EstaEnCombate()) {
        objetivo = ElegirEstructuraObjetivo(radio);
    }
    if (!objetivo) {
        return;
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (control.DarEstado() == ESTADO_MOVER && !(movimiento && movimiento->EstaEnPuerta())) {
        // Once the march is broken off, MoverADestinosPendientes resumes it as a plain move
        // instead of repeating the oriented order. A troop in a gate keeps the setting.
        ordenCompleta = 0;
    }
    InterrumpirRuta(true);
    comportamiento->Atacar(objetivo->DarHandle(), false);
}

CTropa* CCerebroTropa::ElegirTropaObjetivo(float radio) const {
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, radio);
    CTropa* elegida = nullptr;
    float mejor = 0.0f;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        if (!otra) {
            continue;
        }
        const float distancia2 = Distancia2(tropa->DarPosicion2D(), otra->DarPosicion2D());
        // The distance comparison comes first, so the costlier filters run only for a troop that
        // would replace the current choice. A nearer troop that fails them leaves that choice
        // untouched.
        if ((!elegida || distancia2 < mejor) && EsCandidata(otra, distancia2, radio) &&
            PasaFiltros(otra)) {
            elegida = otra;
            mejor = distancia2;
        }
    }
    return elegida;
}

// Decides by kind, visibility and distance; PasaFiltros looks at the situation the candidate is
// in.
bool CCerebroTropa::EsCandidata(const CTropa* otra, float distancia2, float radio) const {
    const TDefUnidad* suTipo = otra->DarDefUnidad();
    if (!tropa->DarComportamiento()->EsObjetivoAtacable(otra) ||
        (otra->DarFlags() & kTropaNoObjetivo) != 0 ||
        (suTipo && (suTipo->flags & FLAG_IGNORA_AGRESIVIDAD) != 0) ||
        !otra->EsVisiblePara(Jugador(tropa))) {
        return false;
    }
    // Without the offensive attitude the aggression radius is ignored and the limit is 4 units, 16
    // squared.
    if ((flags & CEREBRO_OFENSIVO) == 0) {
        return distancia2 <= kRadio2Defensivo;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (!(tipo && (tipo->flags & FLAG_ATACA_DISTANCIA) != 0)) {
        return distancia2 <= radio * radio;
    }
    // A ranged troop reaches less far up a slope.
    const float suRadio = tropa->DarContenedorObjetivo() ? radio : radio - AlturaSobre(otra, tropa);
    // With a radius of 10 and a target 2 higher, the reach is 8 and the limit 64. A squared
    // distance of 64.9 truncates to 64 and still passes, while 65 fails. A target lower down
    // raises the limit instead.
    return std::trunc(distancia2) <= suRadio * suRadio;
}

bool CCerebroTropa::PasaFiltros(const CTropa* otra) const {
    // A melee troop on a wall accepts only candidates that are on a wall too, since it would have
    // to leave its place to strike the others.
    if (otra->EstaOcupada() ||
        (EnMuralla(tropa) && !tropa->AtacaADistancia() && !EnMuralla(otra))) {
        return false;
    }
    // Such a candidate is open only to ranged troops that have no machine, and only while it does
    // not carry kTropaVolviendo.
    if ((otra->DarFlags() & kTropaSinAlarma) != 0 &&
        !(tropa->AtacaADistancia() && tropa->DarIdMaquina() == -1 &&
          (otra->DarFlags() & kTropaVolviendo) == 0)) {
        return false;
    }
    // A candidate for which TieneObjetivo holds passes only if it holds for this troop as well.
    return (tropa->TieneObjetivo() || !otra->TieneObjetivo()) &&
           // A carried candidate is a target only on its tower's places; the troop's own carrier
           // does not matter, or a tower's archers would shoot at nobody on the ground.
           (!otra->DarContenedorObjetivo() || otra->DarEnPlazas()) &&
           tropa->DarComportamiento()->VeAlgunaUnidad(otra, false);
}

// Returns the first structure in list order that passes, without comparing distances between them.
// Towns, structures of defeated civilizations and those this player sees with no health left are
// skipped. A defensive troop is limited to 4 units; an offensive one may go as far as its
// aggression range.
CEnte* CCerebroTropa::ElegirEstructuraObjetivo(float radio) const {
    const int jugador = Jugador(tropa);
    CListaEntes lista;
    tropa->DarMapa()->BuscarEstructurasEnRadio(tropa->DarPosicion2D(), &lista, jugador, radio);
    const bool ofensiva = (flags & CEREBRO_OFENSIVO) != 0;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        CEstructura* estructura = n->elemento ? n->elemento->ComoEstructura() : nullptr;
        const float distancia2 =
            estructura ? Distancia2(tropa->DarPosicion2D(), estructura->DarPosicion2D()) : 0.0f;
        if (estructura && estructura->EsAmenazaPara(tropa->DarCivilizacion()) &&
            estructura->DarTipoEstructura() != PUEBLO &&
            !Derrotada(estructura->DarCivilizacion()) && estructura->DarVidaVista(jugador) > 0 &&
            (distancia2 <= kRadio2Defensivo ||
             (ofensiva && distancia2 <= tropa->DarRadio2Agresion()))) {
            return estructura;
        }
    }
    return nullptr;
}

void CCerebroTropa::AtaqueSorpresa() {
    const TDefHabilidad* habilidad = BuscarDefHabilidad(NombreInterno("ATAQUE_SORPRESA"));
    if (!habilidad) {
        return;
    }
    const float radio = habilidad->rangoMaximo;
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, radio);
    const CTropa* elegida = nullptr;
    // Starting at the squared range makes the comparison below strict from the first candidate:
    // with a range of 10, a troop at exactly 100 is not chosen.
    float mejor = radio * radio;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        const CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        if (!otra || otra == tropa) {
            continue;
        }
        const float distancia2 = Distancia2(tropa->DarPosicion2D(), otra->DarPosicion2D());
        // The ambush is an attack order, so the behaviour's test is the one for orders: the one
        // for targets it picks by itself refuses everything while the ambush is on.
        if (distancia2 < mejor && tropa->DarComportamiento()->EsObjetivoValido(otra) &&
            !CivilizacionesAliadas(otra->DarCivilizacion(), tropa->DarCivilizacion()) &&
            !Derrotada(otra->DarCivilizacion())) {
            elegida = otra;
            mejor = distancia2;
        }
    }
    if (elegida) {
        (void)tropa->OrdenAtacar(elegida, 0, 0);
    }
}

// Takes the first match in list order, not the nearest. The search covers 10 units but the troop's
// own vision narrows it: with a vision of 8, a flying troop at 8 units (64) is already refused.
void CCerebroTropa::AtacarVoladoras() {
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioCercano);
    const float vision = static_cast<float>(tropa->DarRadioVision());
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        if (otra && otra->EsVoladora() && (otra->DarFlags() & kTropaSinAlarma) != 0 &&
            !CivilizacionesAliadas(otra->DarCivilizacion(), tropa->DarCivilizacion()) &&
            otra->EsVisiblePara(Jugador(tropa)) &&
            vision * vision > Distancia2(tropa->DarPosicion2D(), otra->DarPosicion2D())) {
            InterrumpirRuta(true);
            (void)tropa->DarControl().Atacar(otra, false);
            return;
        }
    }
}

// Only an idle troop reacts, so a move under way is finished before another troop is followed.
void CCerebroTropa::SeguirManada() {
    if ((tropa->DarFlags() & FLAG_TROPA_REGRESANDO_BOSQUE) != 0 ||
        tropa->DarControl().DarEstado() != ESTADO_QUIETO) {
        return;
    }
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioCercano);
    const auto ancho = static_cast<float>(tropa->DarMapa()->DarAncho());
    const CTropa* seguida = nullptr;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        const CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        // The civilization test also excludes the troop itself, which the search may return.
        // Candidates are not ranked, so the last one that passes decides where to go.
        if (otra && Distancia2(tropa->DarPosicion2D(), otra->DarPosicion2D()) < ancho * ancho &&
            !EnMuralla(otra) && otra->DarCivilizacion() != tropa->DarCivilizacion()) {
            seguida = otra;
        }
    }
    if (seguida) {
        InterrumpirRuta(true);
        (void)tropa->Mover(seguida->DarPosicion2D(), 1, -1);
    }
}

// Finds the nearest troop of a non-allied civilization within the unit type's vision and takes a
// short step, turned away from it when it lies ahead. Without a unit type the radius is 0.
void CCerebroTropa::EvitarEnemigos() {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const auto radio = static_cast<float>(tipo ? tipo->radioVision : 0);
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, radio);
    const CTropa* enemiga = nullptr;
    float mejor = radio * radio;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        const CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        if (!otra || otra == tropa ||
            CivilizacionesAliadas(otra->DarCivilizacion(), tropa->DarCivilizacion())) {
            continue;
        }
        const float distancia2 = Distancia2(tropa->DarPosicion2D(), otra->DarPosicion2D());
        // The second condition admits a first enemy standing exactly on the vision radius; after
        // that only a strictly nearer one replaces it.
        if (distancia2 < mejor || (!enemiga && distancia2 <= mejor)) {
            enemiga = otra;
            mejor = distancia2;
        }
    }
    if (!enemiga) {
        return;
    }
    const TVector2D hacia = enemiga->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
    const float rumbo = tropa->DarAngulo();
    float diferencia = rumbo - std::atan2(hacia.z, hacia.x);
    // Heading and bearing can lie on either side of the angle's wrap, so the raw difference cannot
    // be compared with a quarter turn until it is normalized.
    NormalizarAnguloPi(&diferencia);
    float huida = rumbo;
    if (std::fabs(diferencia) < kCuartoDeVuelta) {
        // The turn widens the gap. With heading 0.5 and the enemy at bearing 0.2, the difference
        // is 0.3 and the new heading about 0.675. An enemy dead ahead, difference 0, turns the
        // troop the negative way.
        huida += diferencia > 0.0f ? kGiroEvitar : -kGiroEvitar;
    }
    const TVector2D punto = tropa->DarPosicion2D().Sumar(
        CrearVector2D(kPasoEvitar * std::cos(huida), kPasoEvitar * std::sin(huida)));
    // If the point 2 units along that heading is not passable, no order is given and the current
    // route stays as it is.
    if (Transitable(tropa, punto)) {
        InterrumpirRuta(true);
        (void)tropa->DarControl().OrdenMover(punto, -1, false, 0, 0);
    }
}

// True for a ranged troop still moving after a moving target that it is neither attacking nor
// locked with, provided no objective id is set.
bool CCerebroTropa::DebeBuscarFlanco() const {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    if (!comportamiento || !comportamiento->EstaEnCombate() ||
        comportamiento->DarIdObjetivo() != -1 || !tropa->AtacaADistancia() ||
        (comportamiento->DarFlags() & (FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_TRABADA)) !=
            0 ||
        tropa->DarControl().DarEstado() != ESTADO_MOVER) {
        return false;
    }
    const CTropa* objetivo = BuscarTropa(tropa, comportamiento->DarIdObjetivoActual());
    // The cosine is not negative while the headings differ by at most a quarter turn, whatever the
    // wrap. Headings 0.3 and 1.0 give about 0.76 and pass; 0 and 3.0 give about -0.99, as the two
    // are going opposite ways.
    return objetivo && objetivo->DarControl().DarEstado() == ESTADO_MOVER &&
           std::cos(tropa->DarAngulo() - objetivo->DarAngulo()) >= 0.0f;
}

// Needs a troop with a behaviour, which DebeBuscarFlanco tests. Switches to the nearest valid
// target within the weapon's reach, and keeps the current one if there is none.
void CCerebroTropa::BuscarObjetivoFlanco() {
    TDefArma arma;
    // Must come before the search, which takes its radius from the weapon filled in here.
    tropa->ElegirArma(&arma, -1);
    CListaEntes lista;
    tropa->DarMapa()->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista,
                                          arma.rangoMax + kExtraFlanco);
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const TVector2D frente = CrearVector2D(std::cos(tropa->DarAngulo()), std::sin(tropa->DarAngulo()));
    const CTropa* elegida = nullptr;
    float mejor = 0.0f;
    for (auto* n = lista.DarCabeza(); n; n = n->siguiente) {
        const CTropa* otra = n->elemento ? n->elemento->ComoTropa() : nullptr;
        if (!otra || otra == tropa || !comportamiento->EsObjetivoValido(otra)) {
            continue;
        }
        const TVector2D hacia = otra->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
        const float distancia2 = hacia.ModuloCuadrado();
        // A dot product of zero or more puts the other troop in the front half circle. Offensive
        // troops also accept targets behind them.
        const bool delante = hacia.x * frente.x + hacia.z * frente.z >= 0.0f;
        if ((!elegida || distancia2 < mejor) && (delante || (flags & CEREBRO_OFENSIVO) != 0) &&
            comportamiento->EstaAlAlcance(otra, &arma, nullptr)) {
            elegida = otra;
            mejor = distancia2;
        }
    }
    if (elegida) {
        comportamiento->Atacar(elegida->DarHandle(), false);
    }
}
