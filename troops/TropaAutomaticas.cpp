// The troop's automatic abilities: each tick the first ability in automatic use whose target
// and conditions hold is launched, allies in need are helped and wounded allies healed.
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Troops this close are looked at for help and healing.
constexpr float kRadioAyuda = 10.0f;
// A healer heals only troops within this of the troop it protects.
constexpr float kRadioCuracionProtegida2 = 25.0f;
// Troop flag of a familiar's troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// Brain bit: holding a point.
constexpr uint32_t kCerebroDefendiendoPunto = 0x4;

}  // namespace

// An illusory troop, one with an action already begun and one with a container as its goal are all
// kept out before any ability is looked at.
bool CTropa::PuedeUsarAutomaticas() const {
    return (flags & FLAG_TROPA_ESPEJISMO) == 0 && !control.AccionIniciada() &&
           !DarContenedorObjetivo();
}

// Runs through the marked abilities in list order and stops at the first one launched, so the
// order of habilidadesMarcadas is their priority and at most one is launched per call.
void CTropa::UsarHabilidadesAutomaticas() {
    if (!PuedeUsarAutomaticas()) {
        return;
    }
    // A troop hidden in the forest with the surprise attack active spends its step on that alone;
    // its marked abilities are not tried.
    if ((flags & FLAG_TROPA_OCULTA_BOSQUE) != 0 &&
        TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA"))) {
        AtaqueSorpresaOculta();
        return;
    }
    for (int32_t i = 0; i < habilidadesMarcadas.DarNumElementos(); i++) {
        if (UsarHabilidadAutomatica(habilidadesMarcadas[i])) {
            return;
        }
    }
}

// Steps 1 to 11 of the automatic step for one ability; true when it was launched.
bool CTropa::UsarHabilidadAutomatica(const TDefHabilidad* habilidad) {
    const int32_t idObjetivo = comportamiento ? comportamiento->DarIdObjetivo() : -1;
    // An ability already running is not launched again, and one without the automatic flag is left
    // to explicit orders.
    if (control.TieneHabilidadActiva(habilidad->nombre) ||
        (habilidad->flagsTipo & FLAG_EJECUCION_AUTOMATICA) == 0 ||
        !PuedeUsarHabilidad(habilidad, idObjetivo)) {
        return false;
    }
    CEnte* ente = BuscarEnte(idObjetivo);
    const CTropa* t = ente ? ente->ComoTropa() : nullptr;
    const CEstructura* s = ente ? ente->ComoEstructura() : nullptr;
    TVector2D punto = DarPosicion2D();
    int32_t idOrden = idObjetivo;
    const int32_t protegida = comportamiento ? comportamiento->DarIdTropaProtegida() : -1;
    // A protecting troop with no target of its own aims an enemy-troop ability through the troop
    // it protects. That troop becomes t only if its civilization is not allied; otherwise t stays
    // null and CondicionesSinObjetivo refuses abilities with this condition.
    if (tipo && (tipo->flags2 & FLAG_ATACA_PROTEGIENDO) != 0 && idObjetivo == -1 &&
        protegida != -1 && (habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) != 0) {
        idOrden = protegida;
        CEnte* otra = BuscarEnte(protegida);
        t = otra ? otra->ComoTropa() : nullptr;
        t = t && !CivilizacionesAliadas(t->DarCivilizacion(), civilizacion) ? t : nullptr;
    }
    if (t) {
        punto = t->DarPosicion2D();
    }
    if (s) {
        punto = s->DarPosicion2D();
    }
    // For a helping ability the ally found replaces the combat target. With no ally in need t
    // becomes null, so the conditions without a target decide.
    if ((habilidad->flagsAutomatica & FLAG_AUTOMATICA_AYUDA_ALIADOS) != 0) {
        t = BuscarAliadoNecesitado(habilidad);
        idOrden = t ? t->DarHandle() : idOrden;
    }
    const bool permitida = t ? CondicionesObjetivo(habilidad, t) : CondicionesSinObjetivo(habilidad);
    // The structure is tried only after the troop conditions fail, so it can still let the ability
    // through when t is null.
    if (permitida || (s && EstructuraAlAlcance(habilidad, s))) {
        (void)control.EjecutarHabilidad(habilidad, idOrden, punto);
        return true;
    }
    // A healing ability that was not launched may still start a heal here. The result stays false,
    // so UsarHabilidadesAutomaticas goes on to the next marked ability.
    const uint32_t curacion = FLAG_HABILIDAD_CURACION_RAPIDA | FLAG_HABILIDAD_KIT_CURACION_EXTRA;
    if ((habilidad->flagsActivacion & curacion) != 0) {
        BuscarTropaACurar(habilidad);
    }
    return false;
}

// A machine troop may aim the ability at a structure within reach of its weapon.
bool CTropa::EstructuraAlAlcance(const TDefHabilidad* habilidad, const CEstructura* s) const {
    if ((habilidad->flagsAutomatica & FLAG_AUTOMATICA_NO_ESTRUCTURAS) != 0 || idMaquina == -1 ||
        !comportamiento) {
        return false;
    }
    const TDefArma* arma = BuscarDefArmaPorFlags(tipo ? tipo->tipo : nullptr, habilidad->estadoArma);
    float distancia2 = 0.0f;
    // EstaAlAlcance has to run first because it fills distancia2. The distance is squared, so it
    // is compared with the squared minimum: with rangoMin 5 it must exceed 25, and exactly 25 is
    // too close.
    return arma && comportamiento->EstaAlAlcance(s, arma, &distancia2) &&
           distancia2 > arma->rangoMin * arma->rangoMin;
}

// Each automatic flag can only rule the target out; the ability passes when none of them does.
bool CTropa::CondicionesObjetivo(const TDefHabilidad* habilidad, const CTropa* objetivo) const {
    const uint32_t automatica = habilidad->flagsAutomatica;
    const uint32_t deTropa = FLAG_CONDICION_TARGET_TROPA_ENEMIGA | FLAG_CONDICION_TARGET_TROPA;
    // The ability must ask for a troop or need a target. One that asks for neither is refused
    // while there is a target troop.
    const bool base = (habilidad->condiciones & deTropa) != 0 ||
                      (automatica & FLAG_AUTOMATICA_NECESITA_TARGET) != 0;
    if ((automatica & FLAG_AUTOMATICA_NO_ESPECIALES) != 0 && objetivo->EsUnidadEspecialSola()) {
        return false;
    }
    if (!base || ((automatica & FLAG_AUTOMATICA_NO_MAQUINAS) != 0 && objetivo->idMaquina != -1) ||
        ((automatica & FLAG_AUTOMATICA_NO_TORTUGAS) != 0 && objetivo->formacion &&
         (objetivo->formacion->flags & FLAG_TORTUGA) != 0)) {
        return false;
    }
    // The target needs at least half its mana: with a maximum of 100, 50 passes and 49 does not.
    if ((automatica & FLAG_AUTOMATICA_TARGET_MEDIO_MANA) != 0 &&
        objetivo->mana < objetivo->DarManaMaximo() / 2) {
        return false;
    }
    bool resultado = true;
    // Only troops reach this check, so the flag leaves machines alone; structures go through
    // EstructuraAlAlcance.
    if ((automatica & FLAG_AUTOMATICA_SOLO_ESTRUCTURAS_MAQUINAS) != 0) {
        resultado = objetivo->idMaquina != -1;
    }
    if (resultado && (automatica & FLAG_AUTOMATICA_ATAQUE_LANZADO) != 0) {
        resultado = comportamiento &&
                    (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
    }
    return resultado;
}

// Decides for an ability with no target troop. One that requires an enemy troop fails at once,
// whatever its other flags say.
bool CTropa::CondicionesSinObjetivo(const TDefHabilidad* habilidad) const {
    const uint32_t automatica = habilidad->flagsAutomatica;
    if ((habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA_ENEMIGA) != 0) {
        return false;
    }
    bool resultado = false;
    if ((habilidad->condiciones & FLAG_CONDICION_TARGET_TROPA) == 0 &&
        (automatica & FLAG_AUTOMATICA_NECESITA_TARGET) == 0) {
        // The half-mana flag here reads the troop's own mana and wants it low: with a maximum of
        // 100, 49 passes and 50 does not.
        resultado = control.EstaLibre() &&
                    ((automatica & FLAG_AUTOMATICA_MEDIO_MANA) == 0 || mana < DarManaMaximo() / 2);
    }
    // This assignment replaces the result above, so for a construction ability neither being free
    // nor the mana counts, only the building site and the life threshold.
    if ((automatica & FLAG_AUTOMATICA_CONSTRUCCION) != 0) {
        resultado = idConstruccion >= 0 && UmbralParadaAutomatica(habilidad);
    }
    return resultado;
}

// Compares the average life per soldier with the ability's stop value worked out from a unit's
// base life. With 900 life in 10 soldiers the average is 90, so a stop value of 60 passes and 90
// does not. An empty formation counts as 0, which also avoids dividing by zero.
bool CTropa::UmbralParadaAutomatica(const TDefHabilidad* habilidad) const {
    const int32_t media = numUnidadesFormacion > 0 ? vida / numUnidadesFormacion : 0;
    return habilidad->paradaAutomatica.Calcular(static_cast<float>(DarVidaUnidadBase())) < media;
}

// Returns the first match in the map's list, not the neediest or nearest ally. Null also means
// that this troop is busy or has no map.
CTropa* CTropa::BuscarAliadoNecesitado(const TDefHabilidad* habilidad) const {
    CMapaLogico* mapa = DarMapa();
    if (!control.EstaLibre() || !mapa) {
        return nullptr;
    }
    CListaEntes cercanas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioAyuda);
    const uint32_t automatica = habilidad->flagsAutomatica;
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* d = nodo->elemento->ComoTropa();
        // Both limits apply: the ally must come out of the kRadioAyuda search and also be within
        // the ability's own range. Machines, familiars' troops and illusions get no help.
        if (!d || d == this || (d->flags & (kTropaFamiliar | FLAG_TROPA_ESPEJISMO)) != 0 ||
            d->idMaquina != -1 || !CivilizacionesAliadas(d->civilizacion, civilizacion) ||
            !EstaCercaDe(d, habilidad->rangoMaximo)) {
            continue;
        }
        // Each need counts only if the ability has its flag, so an ability with neither flag finds
        // nobody.
        const bool sinMana = (automatica & FLAG_AUTOMATICA_TARGET_MENOS_MEDIO_MANA) != 0 &&
                             d->mana < d->DarManaMaximo() / 2;
        const bool danyada =
            (automatica & FLAG_AUTOMATICA_TARGET_DANYADO) != 0 && d->TieneUnidadesHeridas();
        if (sinMana || danyada) {
            return d;
        }
    }
    return nullptr;
}

// Not healing yet, free, and not holding a point.
bool CTropa::PuedeEmpezarCuracion() const {
    return !control.EstaCurando() && control.EstaLibre() &&
           !(cerebro && (cerebro->DarFlags() & kCerebroDefendiendoPunto) != 0);
}

// Starts at most one heal, on the first troop in the list that fits.
void CTropa::BuscarTropaACurar(const TDefHabilidad* habilidad) {
    CMapaLogico* mapa = DarMapa();
    if (!PuedeEmpezarCuracion() || !mapa) {
        return;
    }
    const bool rapida = (habilidad->flagsActivacion & FLAG_HABILIDAD_CURACION_RAPIDA) != 0;
    // A healer that protects a troop heals that one alone; -1 lifts the limit.
    const int32_t protegida = comportamiento ? comportamiento->DarIdTropaProtegida() : -1;
    CListaEntes cercanas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioAyuda);
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* d = nodo->elemento->ComoTropa();
        // Rapid healing looks for wounded soldiers, the kit for troops that NecesitaKitCuracion
        // accepts.
        if (!d || d == this || (d->flags & FLAG_TROPA_ESPEJISMO) != 0 ||
            !CivilizacionesAliadas(d->civilizacion, civilizacion) ||
            !EstaCercaDe(d, habilidad->rangoMaximo) ||
            (rapida ? !d->TieneUnidadesHeridas() : !d->NecesitaKitCuracion()) ||
            (protegida != -1 && d->DarHandle() != protegida)) {
            continue;
        }
        // If an ability carries both healing flags, rapid healing wins.
        if (rapida) {
            (void)control.CurarTropa(d->DarHandle(), habilidad->tiempoActivacion);
        } else if ((habilidad->flagsActivacion & FLAG_HABILIDAD_KIT_CURACION_EXTRA) != 0) {
            (void)control.KitCuracion(d->DarHandle(), habilidad->tiempoActivacion);
        }
        return;
    }
}

// The rapid-healing effect's step: a free healer goes to the nearest wounded troop of its side
// within the ability's range.
void CTropa::CurarHeridaCercana(const TDefHabilidad* habilidad) {
    const CTropa* herida = PuedeEmpezarCuracion() ? BuscarTropaHeridaCercana(habilidad->rangoMaximo)
                                                  : nullptr;
    if (herida) {
        (void)control.CurarTropa(herida->DarHandle(), 0);
    }
}

// Answers for an ordered heal: the healer's type must have the healing flag, and the target must
// be another troop and not a machine.
bool CTropa::PuedeCurarTropa(int32_t id) const {
    CEnte* ente = BuscarEnte(id);
    const CTropa* t = ente ? ente->ComoTropa() : nullptr;
    if (!tipo || (tipo->flags2 & FLAG_PUEDE_CURAR) == 0 || !t || t == this || t->idMaquina != -1) {
        return false;
    }
    CEnte* otra = comportamiento ? BuscarEnte(comportamiento->DarIdTropaProtegida()) : nullptr;
    const CTropa* protegida = otra ? otra->ComoTropa() : nullptr;
    if (!protegida) {
        return true;
    }
    const TVector2D a = t->DarPosicion2D();
    const TVector2D b = protegida->DarPosicion2D();
    // The limit is already squared, so 25 stands for 5 units. Offsets of 3 and 3 give 18 and pass;
    // 3 and 4 give 25 and are refused.
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z) < kRadioCuracionProtegida2;
}

// The check comes before any change, so a refused order leaves the troop's running state and
// current order as they were.
bool CTropa::OrdenCurar(int32_t id, bool correr, int32_t /*valor*/) {
    if (!PuedeCurarTropa(id)) {
        return false;
    }
    // Running needs a formation that allows it; otherwise the troop goes at a walk.
    PonerCorrer(correr && formacion && (formacion->flags & FLAG_CORRER) != 0);
    // The old order is cleared before the heal begins, so that the clearing cannot undo the new
    // one.
    LimpiarOrden(true);
    return control.CurarTropa(id, 0);
}

// Unlike OrdenCurar, this neither asks PuedeCurarTropa nor clears the current order; the result is
// whatever the controller answers.
bool CTropa::OrdenKitCuracion(int32_t id, bool correr, int32_t /*valor*/) {
    PonerCorrer(correr && formacion && (formacion->flags & FLAG_CORRER) != 0);
    return control.KitCuracion(id, 0);
}
