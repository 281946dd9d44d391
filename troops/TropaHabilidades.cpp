// The troop's abilities: whether one may be used now, what its value blocks cost in mana, how
// mana comes back over time, and the abilities in automatic use.
#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Debug bit that, with the debug switch, makes abilities free.
constexpr uint32_t kDepuracionHabilidadesGratis = 0x100000;
// Enemies this close are looked for around the troop.
constexpr float kRadioEnemigos = 10.0f;
// A formation's special soldiers it needs: a centurion, a medic.
constexpr uint32_t kNecesitaCenturion = 0x1;
constexpr uint32_t kNecesitaMedico = 0x2;

// A null name or an unknown one gives null, which the callers have to expect.
const TDefHabilidad* HabilidadDe(const char* nombre) {
    return nombre ? BuscarDefHabilidad(InternarNombre(nombre)) : nullptr;
}

}  // namespace

// --- usability ---

bool CTropa::HabilidadesGratis() const {
    // Without a world or a game mode abilities are not free.
    const CMundo* mundo = DarMundo();
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo && FlagDepuracion(modo->DarFlagsDepuracion(), kDepuracionHabilidadesGratis);
}

bool CTropa::PuedeUsarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                                uint32_t sinCondiciones) const {
    // The full test, in three parts: the troop's present state, the side of the target, and what
    // the unit type and the game's restrictions allow. Free abilities skip only the first part.
    if (!habilidad) {
        return false;
    }
    if (!HabilidadesGratis() && !PuedeUsarAhora(habilidad, idObjetivo, sinCondiciones)) {
        return false;
    }
    if (idObjetivo != -1 && (habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) != 0) {
        CEnte* objetivo = BuscarEnte(idObjetivo);
        const CTropa* t = objetivo ? objetivo->ComoTropa() : nullptr;
        const bool estructura = objetivo && objetivo->ComoEstructura();
        // For abilities that need an enemy, a troop must be hostile; anything else passes only as
        // a structure. A handle that no longer resolves is neither, so it is refused.
        if (t ? !EsCivilizacionHostil(t->DarCivilizacion()) : !estructura) {
            return false;
        }
    }
    return TipoIncluyeHabilidad(habilidad) &&
           !Restringido(ORDEN_EJECUTAR_HABILIDAD, tipo, nullptr, habilidad);
}

// Hostile is narrower than not allied: no civilization, the troop's own and neutral ones are not
// hostile either.
bool CTropa::EsCivilizacionHostil(const CCivilizacion* otra) const {
    return otra && otra != civilizacion && !otra->EsNeutral() &&
           !CivilizacionesAliadas(otra, civilizacion);
}

bool CTropa::PuedeLanzarHabilidadContra(const TDefHabilidad* habilidad, int32_t idObjetivo) const {
    // When the troop is after this very target and is not locked in melee, its own fight should
    // not forbid the ability, so the no-combat condition is lifted for this call.
    const bool soloContraEl = comportamiento && idObjetivo != -1 &&
                              comportamiento->DarIdObjetivoActual() == idObjetivo &&
                              (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) == 0;
    // The target is not passed on, so the tests on its side, kind and distance are not made here.
    return PuedeUsarHabilidad(habilidad, -1, soloContraEl ? FLAG_CONDICION_NO_COMBATE : 0);
}

// The steps that free abilities skip: mana, list, situation and the target's distance.
bool CTropa::PuedeUsarAhora(const TDefHabilidad* habilidad, int32_t idObjetivo,
                            uint32_t sinCondiciones) const {
    // This is the troop's own list of abilities, compared by pointer; TipoIncluyeHabilidad looks
    // at the unit type instead.
    bool enLista = false;
    for (int32_t i = 0; i < habilidades.DarNumElementos() && !enLista; i++) {
        enLista = habilidades[i] == habilidad;
    }
    // The mana needed is counted for the soldiers now in the troop, while DarManaMinimo counts it
    // for one. Conditions named in sinCondiciones are removed before the check.
    if (!enLista || mana < CalcularValor(habilidad->minimoMana, true) ||
        !CumpleCondiciones(habilidad->condiciones & ~sinCondiciones)) {
        return false;
    }
    const bool familiar = (habilidad->flagsTipo & FLAG_FAMILIAR_HABILIDAD) != 0;
    if (familiar && EstaAtrapada()) {
        return false;
    }
    const bool atacando = comportamiento && comportamiento->EstaAtacando(-1);
    // RED is refused during any attack. REZAR is refused during an attack only when mana is
    // already full.
    if ((EsHabilidad(habilidad, NombreInterno("RED")) && atacando) ||
        (EsHabilidad(habilidad, NombreInterno("REZAR")) && atacando && mana >= DarManaMaximo())) {
        return false;
    }
    // An ability that combat would break off is not started while the troop is under attack.
    if ((habilidad->flagsTipo & FLAG_ABORTAR_HABILIDAD_AL_COMBATIR) != 0 && comportamiento &&
        comportamiento->EstaSiendoAtacada()) {
        return false;
    }
    if (EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_HALCON")) ||
        EsHabilidad(habilidad, NombreInterno("SOLTAR_FAMILIAR_LOBO"))) {
        // Falcon and wolf cannot be released again while the familiar's troop is still carrying
        // out a familiar action.
        const CUnidad* suyo = DarFamiliar();
        const CTropa* deFamiliar = suyo ? suyo->DarTropa() : nullptr;
        if (deFamiliar && deFamiliar->DarControl().EsAccionFamiliar()) {
            return false;
        }
    }
    if (familiar && FamiliarVolviendo()) {
        return false;
    }
    return PruebasObjetivo(habilidad, idObjetivo) && !EnTransformacionLigera();
}

// Some soldier's familiar belongs to a troop that returns to its master.
bool CTropa::FamiliarVolviendo() const {
    // The record holds a handle, so a familiar that is gone resolves to null and does not count as
    // returning.
    return BuscarUnidadQue([this](const CUnidad* u) {
               const TRegistroFamiliar* registro = u->DarRegistroFamiliar();
               const CUnidad* suyo = registro ? BuscarUnidad(registro->id) : nullptr;
               const CTropa* deFamiliar = suyo ? suyo->DarTropa() : nullptr;
               return deFamiliar && (deFamiliar->DarFlags() & FLAG_TROPA_VOLVIENDO_AMO) != 0;
           }) != nullptr;
}

// The target tests: they bind a troop target; any other target passes only a troop with a
// machine.
bool CTropa::PruebasObjetivo(const TDefHabilidad* habilidad, int32_t idObjetivo) const {
    const uint32_t deTropa = FLAG_CONDICION_TARGET_TROPA_ENEMIGA | FLAG_CONDICION_TARGET_TROPA;
    // An ability in automatic use can need a target even when its conditions name no troop.
    const bool necesita =
        EsHabilidadAutomatica(habilidad) &&
        (habilidad->flagsAutomatica & FLAG_AUTOMATICA_NECESITA_TARGET) != 0;
    // With no target, or with an ability that asks for none, there is nothing to test and distance
    // does not matter.
    if (idObjetivo == -1 || ((habilidad->condiciones & deTropa) == 0 && !necesita)) {
        return true;
    }
    CEnte* objetivo = BuscarEnte(idObjetivo);
    const CTropa* t = objetivo ? objetivo->ComoTropa() : nullptr;
    if (!t) {
        return idMaquina != -1;
    }
    const uint32_t condiciones = habilidad->condiciones;
    if ((condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) != 0 &&
        CivilizacionesAliadas(t->DarCivilizacion(), civilizacion)) {
        return false;
    }
    // A troop with a machine is never a valid target here. Infantry-only abilities want a charge
    // category of 0, and some want a target that is out of combat.
    if (t->idMaquina != -1 ||
        ((condiciones & FLAG_CONDICION_TARGET_TROPA_INFANTERIA) != 0 && t->tipo &&
         t->tipo->categoriaCarga != 0) ||
        ((condiciones & FLAG_CONDICION_TARGET_NO_COMBATE) != 0 && t->comportamiento &&
         t->comportamiento->EstaEnCombate())) {
        return false;
    }
    return ObjetivoEnRango(habilidad, t);
}

// With a matching weapon the weapon's reach decides; without one the ability's own range does.
bool CTropa::ObjetivoEnRango(const TDefHabilidad* habilidad, const CTropa* t) const {
    const char* nombreTipo = tipo ? tipo->tipo : nullptr;
    // A machine's weapon is looked up by the ability's weapon state, a plain troop's by the
    // ability's name.
    const TDefArma* arma = idMaquina != -1 ? BuscarDefArmaPorFlags(nombreTipo, habilidad->estadoArma)
                                           : BuscarDefArma(nombreTipo, habilidad->nombre);
    const TVector2D a = DarPosicion2D();
    const TVector2D b = t->DarPosicion2D();
    const float distancia2 = (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
    // The behaviour judges the far limit; the near limit is tested here and leaves out its exact
    // value. A troop without a behaviour cannot reach anything.
    if (arma) {
        return comportamiento && comportamiento->EstaAlAlcance(t, arma) &&
               distancia2 > arma->rangoMin * arma->rangoMin;
    }
    const bool fueraDeRango = (habilidad->flagsTipo2 & FLAG_PUEDE_EJECUTAR_FUERA_RANGO) != 0;
    // The ability's range binds only enemy targets, and not even those when it may be used out of
    // range.
    if ((habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) == 0 || fueraDeRango) {
        return true;
    }
    // Squares are compared to save the root, and both limits are left out: with a range from 5 to
    // 20 the squared distance must lie between 25 and 400, so exactly 20 fails.
    return habilidad->rangoMinimo * habilidad->rangoMinimo < distancia2 &&
           distancia2 < habilidad->rangoMaximo * habilidad->rangoMaximo;
}

bool CTropa::PuedeUsarHabilidadPorNombre(const char* nombre, int32_t idObjetivo) const {
    return PuedeUsarHabilidad(HabilidadDe(nombre), idObjetivo);
}

bool CTropa::PuedeUsarHabilidadMuralla(const char* nombre, const TVector2D& punto) const {
    const TDefHabilidad* habilidad = HabilidadDe(nombre);
    const CMapaLogico* mapa = DarMapa();
    // This test comes first because it refuses a null ability; only then may the next operand read
    // its conditions.
    return PuedeUsarHabilidad(habilidad, -1) &&
           (habilidad->condiciones & FLAG_CONDICION_TARGET_MURALLA) != 0 && mapa &&
           const_cast<CMapaLogico*>(mapa)->DarMurallaEnPunto(punto, false) &&
           !Restringido(ORDEN_EJECUTAR_HABILIDAD_MURALLA, tipo, nullptr, habilidad);
}

bool CTropa::OrdenUsarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                                const TVector2D& punto, uint32_t opcionesOrden) {
    // Everything is checked before the current order is cleared, so a refused order leaves the
    // troop doing what it did.
    if (!control.AceptaOrdenes() || !PuedeUsarHabilidad(habilidad, idObjetivo)) {
        return false;
    }
    // The old order goes first and the running state is set next, so the ability starts with the
    // pace asked for in this order.
    LimpiarOrden(true);
    PonerCorrer((opcionesOrden & OPCION_CORRER) != 0);
    return control.EjecutarHabilidad(habilidad, idObjetivo, punto) != 0;
}

bool CTropa::OrdenUsarHabilidadPorNombre(const char* nombre, int32_t idObjetivo,
                                         const TVector2D& punto, uint32_t opcionesOrden) {
    const TDefHabilidad* habilidad = HabilidadDe(nombre);
    return habilidad && OrdenUsarHabilidad(habilidad, idObjetivo, punto, opcionesOrden);
}

// Each condition bit that is set must hold; bits that are not set cost nothing. Bits missing from
// the table and from the last test are ignored here.
bool CTropa::CumpleCondiciones(uint32_t condiciones) const {
    const bool enCombate = comportamiento && comportamiento->EstaEnCombate();
    const bool moviendo = movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO;
    const struct {
        uint32_t bit;
        bool cumple;
    } pruebas[] = {
        {FLAG_CONDICION_TROPA_COMPLETA,
         formacion && numUnidadesFormacion == formacion->maximoUnidades},
        {FLAG_CONDICION_NECESITA_MEDICO, idMedico != -1},
        {FLAG_CONDICION_NECESITA_CENTURION, idCenturion != -1},
        {FLAG_CONDICION_CONSTRUYENDO, idConstruccion != -1},
        {FLAG_CONDICION_NO_COMBATE, !enCombate},
        {FLAG_CONDICION_NO_TORTUGA, !formacion || !formacion->tortuga},
        {FLAG_CONDICION_MOVIMIENTO, moviendo},
        {FLAG_CONDICION_OCULTA_BOSQUE, (flags & FLAG_TROPA_OCULTA_BOSQUE) != 0},
    };
    // The first unmet condition settles it.
    for (const auto& prueba : pruebas) {
        if ((condiciones & prueba.bit) != 0 && !prueba.cumple) {
            return false;
        }
    }
    // Nearby enemies come last because this test may have to search the map.
    return (condiciones & FLAG_CONDICION_ENEMIGOS_CERCANOS) == 0 || HayEnemigosCerca();
}

// Null when the troop has no action under way, which makes CumpleCondicionesAccion false.
const TDefHabilidad* CTropa::DarHabilidadAccion() const {
    return control.DarAccion() ? control.DarHabilidadEnCurso() : nullptr;
}

bool CTropa::CumpleCondicionesAccion() const {
    const TDefHabilidad* habilidad = DarHabilidadAccion();
    return habilidad && CumpleCondiciones(habilidad->condiciones);
}

bool CTropa::HayEnemigosCerca() const {
    // A troop in combat has enemies near by definition, so the map search is saved.
    if (comportamiento && comportamiento->EstaEnCombate()) {
        return true;
    }
    CMapaLogico* mapa = DarMapa();
    if (!mapa) {
        return false;
    }
    CListaEntes cercanas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioEnemigos);
    // Two limits apply: the search radius of 10 and the troop's aggression radius, given as a
    // square. With a square of 64 only troops nearer than 8 count; with 144 the search still stops
    // at 10.
    const float radio2 = DarRadio2Agresion();
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* otra = nodo->elemento;
        const TVector2D a = DarPosicion2D();
        const TVector2D b = otra->DarPosicion2D();
        const float distancia2 = (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
        // Troops that are not allied count as enemies here, neutral ones included, which is wider
        // than EsCivilizacionHostil.
        if (!CivilizacionesAliadas(otra->DarCivilizacion(), civilizacion) && distancia2 < radio2) {
            return true;
        }
    }
    return false;
}

// Asks the unit type by name, so it stays true for an ability the troop cannot use at the moment.
bool CTropa::TipoIncluyeHabilidad(const TDefHabilidad* habilidad) const {
    return habilidad && TipoTieneHabilidad(habilidad->nombre);
}

bool CTropa::IncluyeHabilidadPorNombre(const char* nombre) const {
    return TipoTieneHabilidad(InternarNombre(nombre));
}

bool CTropa::PuedeUsarFisico() const {
    constexpr const char* kFisico = NombreInterno("FISICO");
    return TipoTieneHabilidad(kFisico) && PuedeUsarHabilidad(HabilidadDe(kFisico), -1);
}

// --- costs ---

int32_t CTropa::CalcularValor(const TValorHabilidad& valor, bool porUnidades) const {
    // Picks the amount a cost refers to and lets the value block work out the cost from it; other
    // origins use 0. With 5 mana per soldier and 30 soldiers, the soldier origin gives 150 when
    // porUnidades is set and 5 when it is not.
    float base = 0.0f;
    switch (valor.origen) {
    case ORIGEN_MAXIMO_MANA_TROPA: base = static_cast<float>(DarManaMaximo()); break;
    case ORIGEN_MAXIMO_MANA_TROPA_ENTERA: base = static_cast<float>(DarManaMaximoCompleto()); break;
    case ORIGEN_MAXIMO_MANA_UNIDAD:
        base = static_cast<float>(DarManaPorUnidad()) *
               static_cast<float>(porUnidades ? unidades.DarNumElementos() : 1);
        break;
    default: break;
    }
    return valor.Calcular(base);
}

// The cost of switching an ability on, for display or to charge at once. The ability must not be
// null.
int32_t CTropa::DarCosteActivacion(const TDefHabilidad* habilidad) const {
    const bool quieta = control.DarEstado() == ESTADO_QUIETO;
    if (HabilidadesGratis() || ((habilidad->flagsTipo & FLAG_BAJO_CONSUMO) != 0 && quieta) ||
        (habilidad->flagsTipo & FLAG_BLOQUEAR_VISION_TARGET) != 0) {
        return 0;
    }
    // Only the one-off cost per soldier is multiplied by the head count here.
    return CalcularValor(habilidad->gastoManaContinuoTropa, false) +
           CalcularValor(habilidad->gastoManaContinuoUnidad, false) +
           CalcularValor(habilidad->gastoManaPuntualTropa, false) +
           CalcularValor(habilidad->gastoManaPuntualUnidad, true);
}

// Takes one round of running cost from the mana. True means the ability cannot go on, because the
// mana is used up or its conditions no longer hold; stopping it is left to the caller.
bool CTropa::CobrarContinuo(const TDefHabilidad* habilidad) {
    const bool familiar = (habilidad->flagsTipo & FLAG_FAMILIAR_HABILIDAD) != 0;
    bool bajoUso = false;
    if ((habilidad->flagsTipo & FLAG_BAJO_CONSUMO) != 0) {
        // Low use depends on who does the work: for a familiar's ability it is the familiar being
        // idle, for others the troop standing still.
        bajoUso = familiar ? !FamiliarActivo() : control.DarEstado() == ESTADO_QUIETO;
    }
    const bool fisicoCenturion = EsHabilidad(habilidad, NombreInterno("FISICO")) && tipo &&
                                 tipo->tipoEspecial == ESPECIAL_CENTURION;
    if (HabilidadesGratis() || bajoUso || fisicoCenturion || EstaOcupada()) {
        return false;
    }
    const int32_t costeTropa = CalcularValor(habilidad->gastoManaContinuoTropa, true);
    mana -= costeTropa;
    mana -= CalcularValor(habilidad->gastoManaContinuoUnidad, true);
    // An ability with no running cost for the troop never asks to be stopped here, even at zero
    // mana. The mana may be below zero at this point.
    return costeTropa != 0 && (mana <= 0 || !CumpleCondiciones(habilidad->condiciones));
}

// Some soldier with a familiar has it out on a troop that is not quiet.
bool CTropa::FamiliarActivo() const {
    return BuscarUnidadQue([this](const CUnidad* u) {
               const TRegistroFamiliar* registro = u->DarRegistroFamiliar();
               // Both the flag and the record are needed: the flag tells that the soldier has a
               // familiar, the record which one.
               if ((u->DarFlags() & FLAG_UNIDAD_CON_FAMILIAR) == 0 || !registro) {
                   return false;
               }
               const CUnidad* suyo = BuscarUnidad(registro->id);
               const CTropa* deFamiliar = suyo ? suyo->DarTropa() : nullptr;
               return deFamiliar && deFamiliar->DarControl().DarEstado() != ESTADO_QUIETO;
           }) != nullptr;
}

void CTropa::CobrarDisparo() {
    if (HabilidadesGratis()) {
        return;
    }
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        const TDefHabilidad* habilidad = efectos[i]->habilidad;
        // Each modifier in effect adds its own cost per shot; other effects do not charge for
        // shots.
        if ((habilidad->flagsTipo & FLAG_MODIFICADOR) != 0) {
            mana -= CalcularValor(habilidad->gastoManaPorDisparo, false);
        }
    }
}

int32_t CTropa::DarManaMinimo(const TDefHabilidad* habilidad) const {
    // The amount is for one soldier where the value depends on soldiers; no ability means 0.
    return habilidad ? CalcularValor(habilidad->minimoMana, false) : 0;
}

int32_t CTropa::DarManaMinimoPorNombre(const char* nombre) const {
    return DarManaMinimo(HabilidadDe(nombre));
}

// --- mana over time ---

bool CTropa::PuedeRecuperarMana() const {
    // Full mana needs no recovery. After that, one blocking effect is enough to stop it, and so is
    // a quick-heal action.
    if (mana >= DarManaMaximo()) {
        return false;
    }
    const bool quieta = control.DarEstado() == ESTADO_QUIETO;
    const TDefHabilidad* fisico = BuscarDefHabilidad(NombreInterno("FISICO"));
    // A troop that runs on a move order with some effect active does not recover if FISICO is
    // defined as blocking recovery.
    if (efectos.DarNumElementos() > 0 && (flags & FLAG_TROPA_CORRIENDO) != 0 &&
        control.DarEstado() == ESTADO_MOVER && fisico &&
        (fisico->flagsTipo & FLAG_BLOQUEO_RECARGA) != 0) {
        return false;
    }
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        const TDefHabilidad* habilidad = efectos[i]->habilidad;
        const uint32_t f = habilidad->flagsTipo;
        // The order of these tests matters: the first three excuse an effect before the last can
        // block. An effect with both the rest flag and the blocking flag lets a standing troop
        // recover but stops a moving one.
        if ((f & FLAG_RECUPERA_EN_REPOSO) != 0 && quieta) {
            continue;
        }
        // An effect that stays switched on but could not be used now does not hold recovery back.
        if ((f & FLAG_PERMANECER_ON) != 0 && !PuedeUsarHabilidad(habilidad, -1)) {
            continue;
        }
        if ((f & FLAG_PUEDE_RECUPERAR_MANA) != 0) {
            continue;
        }
        if ((f & FLAG_BLOQUEO_RECARGA) != 0 || ((f & FLAG_BAJO_CONSUMO) != 0 && quieta)) {
            return false;
        }
    }
    return control.DarTipoAccion() != kAccionCuracionRapida;
}

int32_t CTropa::DarRecuperacionMana() const {
    // A machine with crew recovers at the rate of the crew's type, not of the machine's.
    const bool tripulada = idMaquina != -1 && numUnidadesFormacion > 1;
    const TDefUnidad* fuente = tripulada ? tipoTripulacion : tipo;
    // A formation without a maximum counts as one of one soldier.
    const int32_t maximo = formacion && formacion->maximoUnidades > 0 ? formacion->maximoUnidades
                                                                      : 1;
    // Recovery shrinks with losses: 30 soldiers of 40 with a growth of 5 give 3.75, cut to 3.
    const float proporcion = static_cast<float>(unidades.DarNumElementos()) /
                             static_cast<float>(maximo);
    int32_t cantidad = static_cast<int32_t>(
        proporcion * static_cast<float>(fuente ? fuente->manaCrecimiento : 0));
    // A small troop, or one without a unit type, still gets at least 1.
    cantidad = std::max(cantidad, 1);
    const CUnidad* vinculada = (flags & FLAG_TROPA_VINCULADA) != 0 ? DarUnidadVinculada() : nullptr;
    const CTropa* suya = vinculada ? vinculada->DarTropa() : nullptr;
    const TDefHabilidad* acelerar =
        BuscarDefHabilidad(NombreInterno("ACELERAR_RECUPERACION_MANA"));
    if (suya && acelerar && suya->TieneHabilidadActivaDef(acelerar)) {
        // A percentage in whole numbers, so the fraction is lost: 3 with a factor of 50 gains 150
        // / 100 = 1 and becomes 4.
        cantidad += cantidad * acelerar->factorRecuperacion / 100;
    }
    return cantidad;
}

void CTropa::RecuperarMana() {
    // The cap comes before the formation's upkeep, so a costly formation never shows full mana: 99
    // plus 3 is cut to 100, and an upkeep of 2 leaves 98.
    mana = std::min(mana + DarRecuperacionMana(), DarManaMaximo());
    mana -= formacion ? formacion->manaConsume : 0;
    if (mana < 1) {
        mana = 0;
    }
}

void CTropa::ConsumirManaFormacion() {
    if (!formacion || formacion->gastoMagia == 0) {
        return;
    }
    // The mana stops at 0, and reaching it sends the troop back to its standard formation.
    mana = std::max(mana - formacion->gastoMagia, 0);
    if (mana < 1) {
        VolverFormacionEstandarSinMana();
    }
}

void CTropa::VolverFormacionEstandarSinMana() {
    // Without a unit type or a standard formation there is nothing to go back to, and the troop
    // keeps what it has.
    if (tipo && tipo->formacionEstandar) {
        control.PonerFormacion(tipo->formacionEstandar, false);
        control.Formar(false);
    }
}

void CTropa::ComprobarFormacionMana() {
    // The standard formation is the one fallen back to, so it is never tested. Troops on a wall or
    // with a machine are left as they are.
    if (!formacion || !tipo || formacion == tipo->formacionEstandar || EstaEnMuralla() ||
        idMaquina != -1) {
        return;
    }
    // The mana must exceed the upkeep, not just equal it: an upkeep of 5 needs 6. A formation
    // without upkeep holds at any mana.
    const bool conMana = formacion->manaConsume == 0 || formacion->manaConsume < mana;
    const uint32_t necesarios = formacion->especialesNecesarios;
    // The formation also falls when a soldier it depends on, centurion or medic, is no longer
    // there.
    const bool faltaEspecial = ((necesarios & kNecesitaCenturion) != 0 && idCenturion == -1) ||
                               ((necesarios & kNecesitaMedico) != 0 && idMedico == -1);
    if (!conMana || faltaEspecial) {
        VolverFormacionEstandarSinMana();
    }
}

void CTropa::UsarAuraMana(const char* nombre) {
    const TDefHabilidad* aura = HabilidadDe(nombre);
    // Any other ability leaves the troop unchanged, so a wrong name costs no mana.
    if (!EsHabilidad(aura, NombreInterno("AURA_MANA"))) {
        return;
    }
    // The cost is fixed before the aura is applied, so nothing the aura changes can alter it.
    const int32_t coste = DarCosteActivacion(aura);
    if (CUnidad* medico = DarUnidadEspecial(UNIDAD_MEDICO)) {
        medico->AplicarAuraMana();
    }
    mana -= coste;
}

// --- automatic use ---

void CTropa::PonerHabilidadAutomatica(const TDefHabilidad* habilidad, bool activa) {
    if (!habilidad) {
        return;
    }
    int32_t indice = -1;
    // The search stops at the first match, and the index stays -1 when the ability is not marked.
    for (int32_t i = 0; i < habilidadesMarcadas.DarNumElementos() && indice == -1; i++) {
        indice = habilidadesMarcadas[i] == habilidad ? i : -1;
    }
    // Only abilities of the unit type can be marked or unmarked. Asking for the state it already
    // has changes nothing and causes no refresh, so an ability is listed once at most.
    if (TipoIncluyeHabilidad(habilidad)) {
        bool cambio = false;
        if (activa && indice == -1) {
            cambio = habilidadesMarcadas.Insertar(habilidad, -1) == 0;
        } else if (!activa && indice != -1) {
            // The last entry moves into the gap and the end is dropped, which saves shifting but
            // does not keep the order: A, B, C, D without B becomes A, D, C.
            const int32_t ultimo = habilidadesMarcadas.DarNumElementos() - 1;
            habilidadesMarcadas[indice] = habilidadesMarcadas[ultimo];
            (void)habilidadesMarcadas.QuitarEn(ultimo);
            cambio = true;
        }
        if (cambio) {
            RefrescarSiSeleccionada();
        }
    }
    // Done on every switch-off, even if the ability was not marked, so no construction boost
    // outlives it.
    if (!activa && (habilidad->flagsAutomatica & FLAG_AUTOMATICA_CONSTRUCCION) != 0) {
        QuitarImpulsoConstruccion();
    }
}

void CTropa::PonerHabilidadAutomaticaPorNombre(const char* nombre, bool activa) {
    PonerHabilidadAutomatica(HabilidadDe(nombre), activa);
}

void CTropa::ActivarHabilidadesAutomaticas() {
    // Without a unit type the loop does not run. Names that match no ability definition are
    // skipped.
    for (int32_t i = 0; tipo && i < tipo->habilidades.DarNumElementos(); i++) {
        const TDefHabilidad* habilidad = BuscarDefHabilidad(tipo->habilidades[i]);
        if (habilidad && (habilidad->flagsTipo & FLAG_EJECUCION_AUTOMATICA) != 0) {
            // Abilities that start switched off are passed on as inactive, so one marked earlier
            // is unmarked here.
            PonerHabilidadAutomatica(
                habilidad, (habilidad->flagsAutomatica & FLAG_AUTOMATICA_APAGADA_INICIO) == 0);
        }
    }
}

bool CTropa::EsHabilidadAutomatica(const TDefHabilidad* habilidad) const {
    for (int32_t i = 0; i < habilidadesMarcadas.DarNumElementos(); i++) {
        // Definitions are compared by address, so this expects the same object that was marked.
        if (habilidadesMarcadas[i] == habilidad) {
            return true;
        }
    }
    return false;
}

bool CTropa::EsHabilidadAutomaticaPorNombre(const char* nombre) const {
    const TDefHabilidad* habilidad = HabilidadDe(nombre);
    return habilidad && EsHabilidadAutomatica(habilidad);
}
