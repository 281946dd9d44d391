// Whether a troop may take an order now. The interface greys its buttons with
// these, the order issue refuses with them, and the order operations test them
// again before the controller runs, so an order that became impossible on the
// way is dropped without a trace.
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "orders/Diplomacia.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/TablaEntes.h"

namespace {

// Bits of the attack behaviour's flag word the checks read.
constexpr uint32_t kComportamientoBloqueado = 0x100;
// Only the change to centurion reads this bit; the blocked bit above stops the change to light
// infantry and the entry into structures.
constexpr uint32_t kComportamientoSinCenturion = 0x4;
// A flying target hidden from ranged attack.
constexpr uint32_t kTropaVoladoraInalcanzable = 0x800;
// Ability flags.
constexpr uint32_t kHabilidadAgresividad = 0x20000;

// A structure takes in troops of its own side and of its allies, and any troop
// while it has no side.
bool AceptaCivilizacion(const CEstructura* estructura, const CCivilizacion* civilizacion) {
    // The null test comes first, so the alliance is asked only when the structure has an owner;
    // the troop's own side may still be null there.
    const CCivilizacion* suya = estructura->DarCivilizacion();
    return !suya || suya == civilizacion || CivilizacionesAliadas(suya, civilizacion);
}

// A troop without a definition reads as one with no flags: a test that needs a flag fails and a
// test that forbids one passes, so callers need no null check of their own.
uint32_t FlagsTipo(const TDefUnidad* tipo) {
    return tipo ? tipo->flags : 0;
}

// No side at all is not the same as a neutral side: null gives false.
bool EsNeutral(const CCivilizacion* civilizacion) {
    return civilizacion && civilizacion->EsNeutral();
}

}  // namespace

// --- shared tests ---

bool CTropa::Restringido(int32_t codigo, const TDefUnidad* defUnidad,
                         const TDefEstructura* defEstructura,
                         const TDefHabilidad* habilidad) const {
    // Restrictions hang from the side, so a troop without a side, or a side without a restriction
    // set, is never restricted. Callers fill in the definitions that bear on the order: a repair
    // passes the target's troop type and structure, a split passes none.
    const CRestriccionesCivilizacion* restricciones =
        civilizacion ? civilizacion->DarRestricciones() : nullptr;
    return restricciones &&
           restricciones->EstaRestringido(codigo, defUnidad, defEstructura, habilidad);
}

bool CTropa::AceptaOrdenes() const {
    return control.AceptaOrdenes();
}

// Mode 1 is the change to light infantry and mode 2 the change to centurion. The mode counts only
// while the controller says that a change is running, so both parts of the test are needed.
bool CTropa::EnTransformacionLigera() const {
    return control.EstaTransformando() && control.DarModoTransformacion() == 1;
}

bool CTropa::TransformandoACenturion() const {
    return control.EstaTransformando() && control.DarModoTransformacion() == 2;
}

bool CTropa::EsEspejismo() const {
    return (flags & FLAG_TROPA_ESPEJISMO) != 0;
}

// Without a behaviour the word is 0, so none of the blocking bits is set and the tests on them
// pass.
uint32_t CTropa::FlagsComportamiento() const {
    return comportamiento ? comportamiento->DarFlags() : 0;
}

// An id of -1 stands for none and is never looked up. What comes back can be another kind of
// entity than the caller expects, so callers convert it with ComoTropa, ComoEstructura or
// ComoUnidad and test the result again.
CEnte* CTropa::BuscarEnte(int32_t id) const {
    CMundo* mundo = DarMundo();
    return mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

// --- transformations ---

bool CTropa::PuedeTransformarALigera(bool enCurso) const {
    // A formation of one that includes a special soldier is that soldier alone, and it cannot
    // change.
    if (!AceptaOrdenes() || (numEspeciales > 0 && numUnidadesFormacion == 1) || TieneObjetivo()) {
        return false;
    }
    // With enCurso set, a change to light infantry already running is no reason to refuse, so the
    // same test serves before the change and while it lasts. A running change to centurion and a
    // machine refuse in both cases.
    if (TransformandoACenturion() || (!enCurso && EnTransformacionLigera()) || idMaquina != -1) {
        return false;
    }
    // A troop whose base is already light infantry has nothing to change into. The null test on
    // tipo must stay in front, as the rest of this condition reads through it.
    if (!tipo || tipo->base == NombreInterno("INFANTERIA_LIGERA") ||
        (FlagsComportamiento() & kComportamientoBloqueado) != 0 ||
        (tipo->flags & FLAG_TROPA_ESPECIAL) != 0) {
        return false;
    }
    // These depend on where the troop stands, so the answer can turn while it walks: closed forest
    // and walls both forbid the change.
    return !EstaEnBosque() && !EstaEnMuralla() &&
           !Restringido(ORDEN_TRANSFORMAR_A_LIGERA_RESTRINGIDA, tipo);
}

bool CTropa::EstaTransformandoALigera() const {
    return EnTransformacionLigera();
}

bool CTropa::PuedeTransformarACenturion(bool enCurso) const {
    // PuedeSerCenturion covers what the troop is; this adds what holds only now: orders accepted,
    // no target, and a side that may have a centurion. A troop without a side skips that last
    // test.
    if (!AceptaOrdenes() || !PuedeSerCenturion() || TieneObjetivo() ||
        (civilizacion && !civilizacion->PuedeTenerCenturion())) {
        return false;
    }
    // The mirror of the test for light infantry: here a running change to centurion is tolerated
    // when enCurso is set, and a running change to light infantry never is.
    if (EnTransformacionLigera() || (!enCurso && TransformandoACenturion())) {
        return false;
    }
    if ((FlagsComportamiento() & kComportamientoSinCenturion) != 0) {
        return false;
    }
    return !EstaEnBosque() && !EstaEnMuralla() &&
           !Restringido(ORDEN_TRANSFORMAR_A_CENTURION_RESTRINGIDA, tipo);
}

// Judges composition, machine, type and restrictions, and leaves out whatever the troop is doing
// at the moment.
bool CTropa::PuedeSerCenturion() const {
    if ((numEspeciales > 0 && numUnidadesFormacion == 1) || idMaquina != -1 || !tipo) {
        return false;
    }
    return tipo->base != NombreInterno("CENTURION") && (tipo->flags & FLAG_TROPA_ESPECIAL) == 0 &&
           !Restringido(ORDEN_TRANSFORMAR_A_CENTURION_RESTRINGIDA, tipo);
}

// --- soldiers and splits ---

bool CTropa::PuedeSacarUnidadEspecial(const CUnidad* unidad) const {
    // The soldier must be in this troop's own list. The const_cast only fits the pointer to the
    // list's element type; the soldier is not changed here.
    if (numUnidadesFormacion <= 0 || !unidad || !unidades.Buscar(const_cast<CUnidad*>(unidad))) {
        return false;
    }
    // A type that has machine positions does not give up its special soldiers, nor does a troop on
    // its way to light infantry.
    return !(tipo && tipo->TienePosicionesMaquina()) && !EnTransformacionLigera();
}

bool CTropa::PuedeSepararse(int32_t n, bool comprobarPuntos) const {
    if ((FlagsTipo(tipo) & FLAG_TROPA_ESPECIAL) != 0 || EsEspejismo()) {
        return false;
    }
    // Targeting a troop is allowed; targeting anything else refuses.
    if (TieneObjetivo() && idTropaObjetivo == -1) {
        return false;
    }
    if (n < 1 || idMaquina != -1 || EnTransformacionLigera() || EsUnidadEspecialSola()) {
        return false;
    }
    if (Restringido(ORDEN_ROMPER_TROPA_RESTRINGIDA)) {
        return false;
    }
    // A split leaves one more troop of this type, so the side is asked whether one more fits. The
    // caller can leave that question out with comprobarPuntos, and a troop without a side is not
    // held back by it.
    if (comprobarPuntos && civilizacion && !civilizacion->CabenPCT(1, tipo)) {
        return false;
    }
    if (EstaEnRed()) {
        return false;
    }
    // Integer division gives the smaller half, and that half must reach the type's minimum. With
    // 15 soldiers the half is 7: a minDivision of 7 passes and one of 8 refuses.
    return tipo && unidades.DarNumElementos() / 2 >= tipo->minDivision;
}

// Being netted is not stored as a state: it follows from the projectile attached to the troop
// being of the net type. No projectile, or one without a definition, means no net.
bool CTropa::EstaEnRed() const {
    const TDefProyectil* def = proyectil ? proyectil->DarDefinicion() : nullptr;
    return def && def->tipo == TIPO_RED;
}

bool CTropa::PuedeVariarUnidades(int32_t n) const {
    // A formation made up of special soldiers alone cannot vary. The sum is held against the
    // formation's maximum: with 38 soldiers and a maximum of 40, n = 2 passes and n = 3 refuses.
    return numUnidadesFormacion != numEspeciales && idMaquina == -1 && formacion &&
           numUnidadesFormacion + n <= formacion->maximoUnidades && !EnTransformacionLigera();
}

bool CTropa::PuedeSiguienteFormacion() const {
    // There is a next formation only when the type lists at least two.
    return !EstaEnMuralla() && idMaquina == -1 && tipo && tipo->formaciones.DarNumElementos() > 1 &&
           !EnTransformacionLigera();
}

bool CTropa::PuedeColocarEnPunto(const TVector2D& punto) const {
    const CMapaLogico* mapa = DarMapa();
    // Negative coordinates are sorted out before the casts below, because a cast drops the
    // fraction toward zero and would turn -0.5 into cell 0.
    if (!mapa || punto.x < 0.0f || punto.z < 0.0f) {
        return true;
    }
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    // Only a wall cell puts a condition on the troop. Any other terrain passes, and the bounds
    // test must run before the terrain is read.
    if (!mapa->ContieneCasilla(x, z) || mapa->DarTerreno(x, z) != MURALLA) {
        return true;
    }
    // On a wall the type must have a wall formation, and this troop must be allowed to use it.
    const CDefFormacion* muralla = tipo ? tipo->DarFormacionMuralla() : nullptr;
    return muralla && FormacionPermitida(muralla);
}

bool CTropa::PuedeUnirTropas(int32_t codigo, const CLista<int32_t>* ids) const {
    if (TieneObjetivo() || !AceptaOrdenes() || EsUnidadEspecialSola() || idMaquina != -1) {
        return false;
    }
    // A formation for a single soldier leaves no room to merge. This test also protects
    // HayTropaConSitio, which reads formacion without checking it when it gets no list.
    if (!formacion || formacion->maximoUnidades <= 1) {
        return false;
    }
    // The search for a free place belongs to this one code; with other codes only the restriction
    // below remains.
    if (codigo == ORDEN_UNIR_TROPAS_RESTRINGIDA && !HayTropaConSitio(ids)) {
        return false;
    }
    return !Restringido(codigo, tipo);
}

// Without a list the question is about this troop itself. With one, a single listed troop below
// its maximum is enough; ids that no longer lead to a troop are passed over, and an empty list
// gives false.
bool CTropa::HayTropaConSitio(const CLista<int32_t>* ids) const {
    if (!ids) {
        return numUnidadesFormacion < formacion->maximoUnidades;
    }
    for (auto* nodo = ids->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = BuscarEnte(nodo->elemento);
        const CTropa* otra = ente ? ente->ComoTropa() : nullptr;
        if (otra && otra->formacion &&
            otra->numUnidadesFormacion < otra->formacion->maximoUnidades) {
            return true;
        }
    }
    return false;
}

// --- guarding and attitude ---

bool CTropa::PuedeProteger() const {
    // Asks whether the troop can guard at all, with no ward chosen yet; PuedeProtegerTropa judges
    // a particular ward.
    return AceptaOrdenes() && comportamiento && !EnTransformacionLigera();
}

bool CTropa::PuedeProtegerTropa(const CTropa* otra) const {
    if (!AceptaOrdenes() || !otra || otra == this) {
        return false;
    }
    const CCivilizacion* suya = otra->DarCivilizacion();
    // The flying flag is read from this troop's own type, not from the ward's: a flyer may guard
    // troops of any side, the others only allied or neutral ones.
    const bool amiga = CivilizacionesAliadas(suya, civilizacion) || EsNeutral(suya) ||
                       (FlagsTipo(tipo) & FLAG_VOLADORA) != 0;
    return amiga && !EnTransformacionLigera();
}

bool CTropa::PuedePatrullar(const TVector2D& punto, int32_t idMuralla) const {
    if (AceptaOrdenes() && (FlagsTipo(tipo) & FLAG_PUEDE_ASALTAR) != 0 && idMuralla != -1) {
        return false;
    }
    if (EnTransformacionLigera()) {
        return false;
    }
    const CMapaLogico* mapa = DarMapa();
    if (!mapa || !movimiento) {
        return false;
    }
    // The masks come from this troop's own movement, so the same point can be open to one troop
    // and closed to another.
    return mapa->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                    movimiento->DarMascaraTerrenos(), false);
}

// Only the change to defensive can be refused, by the type itself or by an effect that carries the
// aggression flag. Going back to aggressive always passes.
bool CTropa::PuedePonerActitud(bool defensiva) const {
    if (!defensiva) {
        return true;
    }
    if ((FlagsTipo(tipo) & FLAG_SIEMPRE_AGRESIVO) != 0) {
        return false;
    }
    return !HayEfectoConFlag(kHabilidadAgresividad);
}

// --- attacking ---

bool CTropa::PuedeAtacar(const CEnte* objetivo) const {
    if (!AceptaOrdenes() || EsNeutral(civilizacion) || !objetivo) {
        return false;
    }
    const CTropa* t = const_cast<CEnte*>(objetivo)->ComoTropa();
    const CEstructura* s = objetivo->ComoEstructura();
    // A meadow cell gets through on the behaviour's word, without the hostility test, because
    // EsObjetivoHostil answers only for troops and structures.
    const bool casilla = comportamiento && comportamiento->EsObjetivoValido(objetivo) &&
                         objetivo->DarTipo() == TIPO_CASILLA_PRADERA;
    if (!casilla && !EsObjetivoHostil(t, s)) {
        return false;
    }
    if (EstaEmbarcando()) {
        return false;
    }
    // The structure decides for itself whether this player may attack it; a troop without a side
    // asks as player -1.
    if (s && !s->EsAtacablePara(civilizacion ? civilizacion->DarJugador() : -1)) {
        return false;
    }
    // A flying target is out of reach for any one of three reasons: its own flag hides it, the
    // attacker has a machine, or the attacker has no ranged attack.
    if (t && (FlagsTipo(t->tipo) & FLAG_VOLADORA) != 0 &&
        ((t->flags & kTropaVoladoraInalcanzable) != 0 || idMaquina != -1 || !AtacaADistancia())) {
        return false;
    }
    // A charge at a troop needs some distance to begin with. Structures do not go through this
    // test.
    if (t && (FlagsTipo(tipo) & FLAG_PUEDE_EMBESTIR) != 0 && DemasiadoCercaParaEmbestir(t)) {
        return false;
    }
    return !EnTransformacionLigera();
}

// For a structure the owner is not looked at here, since PuedeAtacar asks EsAtacablePara
// afterwards. What matters is the kind of attacker: a charging troop takes only structures whose
// definition carries FLAG_EMBESTIBLE, and one without a definition is refused to it.
bool CTropa::EsObjetivoHostil(const CTropa* t, const CEstructura* s) const {
    if (t) {
        const CCivilizacion* suya = t->DarCivilizacion();
        // A machine without a crew is no hostile target, whatever its side.
        return !EsNeutral(suya) && !CivilizacionesAliadas(suya, civilizacion) &&
               !t->EsMaquinaSinTripulacion();
    }
    if (s) {
        const TDefEstructura* def = s->DarDefEstructura();
        return (FlagsTipo(tipo) & FLAG_PUEDE_EMBESTIR) == 0 ||
               (def && (def->flags & FLAG_EMBESTIBLE) != 0);
    }
    return false;
}

// Compares squares and so needs no root. With a rangoMin of 3, offsets of 2 and 2 give 8, not
// above 9, which is too close; offsets of 3 and 1 give 10 and leave room. Without a melee weapon
// the range is 0, and only the very same position is too close.
bool CTropa::DemasiadoCercaParaEmbestir(const CTropa* objetivo) const {
    const TDefArma* arma = formacion ? formacion->armaCuerpoCuerpo : nullptr;
    const float rango = arma ? arma->rangoMin : 0.0f;
    const TVector2D a = DarPosicion2D();
    const TVector2D b = objetivo->DarPosicion2D();
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz <= rango * rango;
}

// True for the structure held in idEstructuraEntrada, and also for a troop whose target container
// is that same structure. If the id no longer leads to a structure the answer is false.
bool CTropa::EsEstructuraDeEntrada(const CEnte* objetivo) const {
    CEnte* entrada = BuscarEnte(idEstructuraEntrada);
    if (!objetivo || !entrada || !entrada->ComoEstructura()) {
        return false;
    }
    if (objetivo == entrada) {
        return true;
    }
    const CTropa* t = const_cast<CEnte*>(objetivo)->ComoTropa();
    const COcupacion* contenedor = t ? t->DarContenedorObjetivo() : nullptr;
    return contenedor && contenedor->DarIdContenedor() == idEstructuraEntrada;
}

bool CTropa::PuedeAtacarPradera() const {
    return !EstaEmbarcando() && !EnTransformacionLigera() && AceptaOrdenes();
}

bool CTropa::PuedeReparar(const CEnte* objetivo) const {
    if (!AceptaOrdenes() || (FlagsTipo(tipo) & FLAG_PUEDE_REPARAR) == 0 || EsEspejismo()) {
        return false;
    }
    const CEstructura* s = objetivo ? objetivo->ComoEstructura() : nullptr;
    const CTropa* t = objetivo ? const_cast<CEnte*>(objetivo)->ComoTropa() : nullptr;
    // No target is accepted: the answer is then about the ability to repair in general, and the
    // damage tests below are skipped. A given target must be a structure or a troop with a
    // machine.
    if (objetivo && !s && !(t && t->idMaquina != -1)) {
        return false;
    }
    if (EnTransformacionLigera()) {
        return false;
    }
    // The definition is tested first because EstructuraDanyadaVista reads the full life from it
    // without a check.
    if (s && s->DarDefEstructura() && !EstructuraDanyadaVista(s)) {
        return false;
    }
    if (t && !MaquinaDanyada(t)) {
        return false;
    }
    return !Restringido(ORDEN_REPARAR_RESTRINGIDA, t ? t->tipo : nullptr,
                        s ? s->DarDefEstructura() : nullptr);
}

// Damage is judged by the life and fire this troop's player sees, which is asked per player. Fire
// alone is enough, even with life at its full value.
bool CTropa::EstructuraDanyadaVista(const CEstructura* estructura) const {
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    return estructura->DarVidaVista(jugador) < estructura->DarDefEstructura()->vida ||
           estructura->DarFuegoVisto(jugador) != 0;
}

// If the machine id no longer finds a unit there is nothing to repair, so it counts as undamaged.
bool CTropa::MaquinaDanyada(const CTropa* otra) const {
    CEnte* ente = BuscarEnte(otra->idMaquina);
    CUnidad* maquina = ente ? ente->ComoUnidad() : nullptr;
    if (!maquina) {
        return false;
    }
    return maquina->DarVida() < maquina->DarVidaMaxima();
}

// --- building ---

bool CTropa::PuedeConstruir() const {
    // The common base of the building checks: PuedeConstruirTipo and PuedeConstruirGuarnicion both
    // start from it. Any running change refuses here, whichever its mode.
    return !EsEspejismo() && (FlagsTipo(tipo) & FLAG_PUEDE_CONSTRUIR) != 0 && !TieneObjetivo() &&
           !EstaOcupada() && !control.EstaTransformando() && AceptaOrdenes();
}

bool CTropa::PuedeConstruirTipo(const char* nombre) const {
    if (!PuedeConstruir() || !nombre) {
        return false;
    }
    // The name is tried as a unit first and as a structure only when no unit is found. Units must
    // also fit in what the side can hold; structures are tested against the restrictions alone.
    if (const TDefUnidad* unidad = BuscarTipoConstruible(nombre)) {
        if ((civilizacion && !civilizacion->CabenPCT(1, unidad)) ||
            Restringido(ORDEN_CONSTRUIR, unidad)) {
            return false;
        }
    } else if (const TDefEstructura* estructura = BuscarEstructuraConstruible(nombre)) {
        if (Restringido(ORDEN_CONSTRUIR, nullptr, estructura)) {
            return false;
        }
    }
    return !EnTransformacionLigera();
}

// The name is first taken as a full definition name, then as an identifier within the troop's own
// race, so the same identifier can lead to a different unit for another race. Without a type there
// is no race and the second search is skipped.
const TDefUnidad* CTropa::BuscarTipoConstruible(const char* nombre) const {
    if (const TDefUnidad* unidad = BuscarDefUnidad(nombre)) {
        return unidad;
    }
    return tipo ? BuscarDefUnidadPorIdentificador(nombre, tipo->raza) : nullptr;
}

// The same two searches for structures, in the same order.
const TDefEstructura* CTropa::BuscarEstructuraConstruible(const char* nombre) const {
    if (const TDefEstructura* estructura = BuscarDefEstructura(nombre)) {
        return estructura;
    }
    return tipo ? BuscarDefEstructuraDeRaza(nombre, tipo->raza) : nullptr;
}

// Zero counts as a valid id; a negative one means there is no construction to abort.
bool CTropa::PuedeAbortarConstruccion() const {
    return idConstruccion >= 0;
}

bool CTropa::PuedeConstruirGuarnicion(int32_t id) const {
    if (!PuedeConstruir()) {
        return false;
    }
    // The garrison to build is named by the race of the side. Without a side, or with a race that
    // names no garrison, there is nothing to raise, whatever the structure.
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    CEnte* ente = BuscarEnte(id);
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    if (!raza || raza->guarnicion[0] == '\0' || !estructura) {
        return false;
    }
    if ((estructura->DarEstado() & 0x2) != 0) {
        return false;
    }
    if (!SitioGuarnicionLibre(estructura)) {
        return false;
    }
    return !Restringido(ORDEN_CONSTRUIR_GUARNICION_RESTRINGIDA, tipo) && !EnTransformacionLigera();
}

bool CTropa::SitioGuarnicionLibre(const CEstructura* estructura) const {
    // A linked garrison still being raised takes more builders. The map keeps no
    // public site test yet, so a structure without one passes.
    CEstructura* guarnicion = estructura->DarGuarnicion();
    const auto* andamio = dynamic_cast<const CAndamio*>(guarnicion);
    // A garrison that is not a scaffold makes the cast give null, so it refuses. No garrison at
    // all also gives null, which is why the first operand has to settle that case.
    return !guarnicion || (andamio && andamio->AdmiteConstructores());
}

// --- structures and carriers ---

bool CTropa::PuedeEntrar(const CEstructura* estructura) const {
    if (!estructura) {
        return false;
    }
    // A structure that is already this troop's target container is refused.
    const COcupacion* objetivo = DarOcupacionObjetivo();
    if (objetivo &&
        objetivo->DarIdContenedor() == static_cast<const CEnte*>(estructura)->DarHandle()) {
        return false;
    }
    if ((FlagsComportamiento() & kComportamientoBloqueado) != 0) {
        return false;
    }
    const COcupacion* ocupacionEstructura = estructura->DarOcupacion();
    if (!AceptaCivilizacion(estructura, civilizacion) && ocupacionEstructura &&
        ocupacionEstructura->EstaLlena()) {
        return false;
    }
    if (!EntradaTransitable(estructura)) {
        return false;
    }
    return !EnTransformacionLigera();
}

bool CTropa::EntradaTransitable(const CEstructura* estructura) const {
    const CMapaLogico* mapa = DarMapa();
    if (!mapa || !movimiento) {
        return false;
    }
    TVector2D punto{};
    int idMuralla = -1;
    // The structure works out the entry point for this very troop, so the answer can differ
    // between two troops at the same structure. The wall id it also hands back is not needed here.
    estructura->DarPosicion(this, &punto, &idMuralla);
    // A machine counts as large whatever its width; other troops do from a width above 2, so
    // exactly 2 is still small.
    const bool grande = idMaquina != -1 || anchoFormacion > 2.0f;
    return mapa->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                    movimiento->DarMascaraTerrenos(), grande);
}

// An entity of another kind gives a null structure, which PuedeEntrar refuses.
bool CTropa::PuedeEntrarPorId(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    return ente && PuedeEntrar(ente->ComoEstructura());
}

bool CTropa::PuedeInteractuarEstructura(const CEstructura* estructura) const {
    if (!estructura) {
        return false;
    }
    bool resultado = true;
    const CCivilizacion* suya = estructura->DarCivilizacion();
    // Sides are compared by identity, so for a ranged troop an ally's structure counts as foreign
    // too. Only its own side's and neutral ones are left to it.
    if (arma && arma->tipo == TIPO_DISTANCIA && suya != civilizacion && !EsNeutral(suya)) {
        resultado = false;
    }
    // Towns and bridges add their own condition to the ranged test; for other structures that test
    // is the whole answer.
    if (const auto* pueblo = dynamic_cast<const CPueblo*>(estructura)) {
        return resultado && PuedeInteractuarPueblo(pueblo);
    }
    if (estructura->DarClaseEstructura() == kCodigoClasePuente) {
        const COcupacion* ocupacionEstructura = estructura->DarOcupacion();
        return resultado && ocupacionEstructura && ocupacionEstructura->PuedeEntrar(this);
    }
    return resultado;
}

bool CTropa::PuedeInteractuarPueblo(const CPueblo* pueblo) const {
    // A centurion alone deals with towns that have no owner or one that is not allied.
    // AceptaCivilizacion also says yes to a town without an owner, hence the separate test for it.
    const bool centurionSolo = unidades.DarNumElementos() == 1 && idCenturion != -1;
    if (centurionSolo) {
        return !pueblo->DarCivilizacion() || !AceptaCivilizacion(pueblo, civilizacion);
    }
    const CEstructura* guarnicion =
        pueblo->DarGuarnicionVisible(civilizacion ? civilizacion->DarJugador() : -1);
    const uint32_t f = FlagsTipo(tipo);
    // Anyone else must be a special troop other than an explorer, and the garrison its player sees
    // in the town must belong to the very same side; an ally's does not serve.
    return (f & FLAG_TROPA_ESPECIAL) != 0 && (f & FLAG_EXPLORADOR) == 0 && guarnicion &&
           guarnicion->DarCivilizacion() == civilizacion;
}

bool CTropa::PuedeUnirEspecial(int32_t id) const {
    // Here this troop is the special one that wants to join; a negative tipoEspecial marks a type
    // that is not special.
    if (!tipo || tipo->tipoEspecial < 0 || TieneObjetivo()) {
        return false;
    }
    CEnte* ente = BuscarEnte(id);
    const CTropa* otra = ente ? ente->ComoTropa() : nullptr;
    if (!otra || otra->TieneObjetivo() || otra->EsEspejismo() ||
        (FlagsTipo(otra->tipo) & FLAG_TROPA_ESPECIAL) != 0) {
        return false;
    }
    // A troop holds one medic and one centurion at most, so a second of the same kind is refused.
    if ((tipo->tipoEspecial == UNIDAD_MEDICO && otra->idMedico != -1) ||
        (tipo->tipoEspecial == UNIDAD_CENTURION && otra->idCenturion != -1)) {
        return false;
    }
    return !EnTransformacionLigera();
}

bool CTropa::PuedeUnirMaquina(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    const CTropa* p = ente ? ente->ComoTropa() : nullptr;
    if (!p) {
        return false;
    }
    // Two different unions share this test. If the other troop is a machine without a target, this
    // one must be able to crew or board it. Otherwise the other must have at least two soldiers
    // with exactly one special among them, and this troop must not have both a centurion and a
    // medic already.
    const bool maquina = !p->TieneObjetivo() && p->tipo &&
                         p->tipo->tipoEspecial == UNIDAD_MAQUINA &&
                         (p->numUnidadesFormacion == 1 || p->ocupacion);
    const bool posible = maquina ? PuedeTripular(p)
                                 : p->numEspeciales == 1 && p->numUnidadesFormacion >= 2 &&
                                       !(idCenturion != -1 && idMedico != -1);
    return posible && !EnTransformacionLigera();
}

// Reads p->tipo without a test, so it may be called only after the caller has made sure of it, as
// PuedeUnirMaquina does.
bool CTropa::PuedeTripular(const CTropa* p) const {
    if (TieneObjetivo() || idMaquina != -1) {
        return false;
    }
    const CDefFormacion* estandar = p->tipo->formacionEstandar;
    if (p->numUnidadesFormacion == 1 && !TipoTieneFormacion(estandar)) {
        return false;
    }
    // Boarding: a machine that carries troops and already has company in its formation takes this
    // troop as passengers, provided it is not a lone special soldier and its formation is not
    // planted.
    const bool embarcando = p->ocupacion && p->ocupacion->AceptaTropa(this) &&
                            !EsUnidadEspecialSola() && formacion &&
                            (formacion->flags & FLAG_PLANTADA) == 0 && p->numUnidadesFormacion >= 2;
    if (embarcando) {
        return true;
    }
    const CDefFormacion* suya = p->formacion;
    // Otherwise the troop becomes the crew of a machine standing alone. The machine fills one
    // place of the minimum, and special soldiers do not count. With minimoUnidades 7, six common
    // soldiers are needed: 8 in formation with 2 special passes, 7 with 2 special does not.
    return suya && numUnidadesFormacion - numEspeciales >= suya->minimoUnidades - 1 &&
           p->numUnidadesFormacion == 1 && TipoTieneFormacion(suya);
}

bool CTropa::PuedeSacarTropasContenedor() const {
    return ocupacion && !ocupacion->EstaVacia();
}

bool CTropa::PuedeAbrirPuenteContenedor() const {
    return ocupacion && idMaquina != -1;
}

bool CTropa::PuedeEngancharMuralla() const {
    // Either a machine that can also hold troops inside, or a type that carries the assault flag.
    return (idMaquina != -1 && ocupacion) || (FlagsTipo(tipo) & FLAG_PUEDE_ASALTAR) != 0;
}

bool CTropa::PuedeIrATropa() const {
    const uint32_t f = FlagsTipo(tipo);
    // Special troops are left out, except explorers.
    return AceptaOrdenes() && ((f & FLAG_TROPA_ESPECIAL) == 0 || (f & FLAG_EXPLORADOR) != 0);
}
