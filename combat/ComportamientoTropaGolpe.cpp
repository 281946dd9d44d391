// A troop's strikes at its weapon's rhythm, the search for a better firing place when its shots
// keep hitting walls, and the checks a machine makes before it fires.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/Direccion.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/ComprobacionFuegoAliado.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Below this length a direction counts as none.
constexpr float kLongitudMinima = 0.000001f;
// A phantom troop dissolves once a soldier of it comes this close (squared) to its target.
constexpr float kContactoEspejismo2 = 4.0f;
// Blocked shots, in percent of the shots, that make a troop look for another firing place.
constexpr int32_t kPorcentajeBloqueoMaximo = 74;
// Shots at its target before a troop without a machine judges its firing place.
constexpr int32_t kDisparosParaJuzgar = 15;
// Steps of the round search about the target, and the farthest turn it tries.
constexpr float kPasoRodeo = 0.3f;
// Half a turn in radians, about 3.1416. RodearObjetivo stays below it, so its last turn is 3.0 to
// either side; the next, 3.3, would only repeat ground covered from the other side.
constexpr float kMedioGiro = 6.283185f * 180.0f * (1.0f / 360.0f);
// Steps of one unit the troop may back away from a target in another fortress.
constexpr int kPasosAlejarse = 8;

// The unit vector from the troop to its target.
TVector2D HaciaObjetivo(const CTropa* tropa, const CTropa* objetivo) {
    // The length of one makes this a one-unit step: AvanzarHaciaObjetivo adds it,
    // AlejarseDeObjetivo subtracts it.
    return Unitario(objetivo->DarPosicion2D().Diferencia(tropa->DarPosicion2D()));
}

// The type text must match exactly, case included. A null troop or one without a definition is of
// no type, so callers may pass a target that did not resolve.
bool EsDeTipo(const CTropa* tropa, const char* nombre) {
    return tropa && tropa->DarDefUnidad() && std::strcmp(tropa->DarDefUnidad()->tipo, nombre) == 0;
}

// The first straight joint of the list; null when none.
const CSegmentoMuralla* PrimeraRecta(const CVectorDinamico<CSegmentoMuralla*>& uniones) {
    for (int i = 0; i < uniones.DarNumElementos(); ++i) {
        if (uniones[i]->tipo == 0) {
            return uniones[i];
        }
    }
    return nullptr;
}

}  // namespace

// --- strikes ---

void CComportamientoTropa::GolpearObjetivo() {
    // Leaving here touches neither the strike clock nor the flags, so a blow that is due stays due
    // until the troop leaves this substate.
    if (tropa->EstaEnMuralla() && tropa->DarControl().DarSubestado() == 2) {
        return;
    }
    // Read before AnunciarPrimerGolpe can set the flag: the wait, the handing out of targets and
    // the announcement below all depend on the state from before this call.
    const bool atacaba = (flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
    const bool conContenedor = tropa->DarContenedorObjetivo() != nullptr;
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    // Blocked sight holds back only weapons without the melee flag.
    if (tropa->TieneVisionBloqueada() && (arma.flags & FLAG_ARMA_CUERPO_A_CUERPO) == 0) {
        return;
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    // Soldiers break formation to strike only in a mobile formation, without a machine, without
    // the Parthian shot running and without a container as target. Reposicionar sets the flag
    // again when it moves the troop.
    if (tropa->DarIdMaquina() == -1 && formacion && formacion->movilidad == MOVILIDAD_MOVIL &&
        !tropa->TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO")) && !conContenedor) {
        tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_EN_FORMACION);
    }
    // The first strike does not wait. Later ones do: with a period of 20 and the last strike at
    // tick 100, the next falls at tick 120.
    if (!atacaba || static_cast<float>(DarTicks() - DarTickGolpe()) >= arma.periodo) {
        // The clock restarts before the target is checked, so once the troop is attacking, a try
        // at a vanished target or a fallen structure also costs a full period.
        PonerTickGolpe(DarTicks());
        CEnte* objetivo = BuscarEnte(idObjetivoActual);
        const CEstructura* estructura = objetivo ? objetivo->ComoEstructura() : nullptr;
        const int jugador = tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
        if (objetivo && !(estructura && !estructura->EstaEnPiePara(jugador))) {
            // A phantom troop hands out no targets. The limit is squared, so 4 means two units of
            // distance.
            if ((tropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0) {
                CUnidad* cercana = nullptr;
                float distancia2 = 0.0f;
                tropa->DarUnidadMasCercana(objetivo->DarPosicion2D(), &cercana, &distancia2);
                if (distancia2 < kContactoEspejismo2) {
                    tropa->DesaparecerEnHumo();
                }
            } else {
                // Done at each due strike, not just the first, so soldiers who have become free
                // since the last one receive the target too.
                RepartirObjetivo(objetivo, !atacaba);
                if (!atacaba) {
                    AnunciarPrimerGolpe(objetivo, arma);
                }
            }
        }
    }
    // From here on the steps run on each call that passes the early checks, whether or not a blow
    // was due.
    if (DarNumAtacantes() > 0) {
        tropa->QuitarEfectosAlCombatir();
    }
    AvisarCombateLocal();
    // The combat sound depends on whether the fight is hand to hand; a charging troop leaves it
    // alone.
    if ((tropa->DarFlags() & kTropaCargando) == 0) {
        if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(tropa->DarEmisor())) {
            emisor->Combatir(EnCuerpoACuerpo());
        }
    }
}

// Every soldier free to join takes the target, unless it already fights someone, and marches at
// the troop's speed. A new fight starts each idle soldier's jostle and approach afresh.
void CComportamientoTropa::RepartirObjetivo(CEnte* objetivo, bool primerGolpe) {
    const float velocidad = tropa->DarVelocidad();
    for (CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // Soldiers skipped here also keep their present speed.
        if (unidad->TieneAccionSobreEntidad() || !PuedeUnirse(unidad)) {
            continue;
        }
        // A paralysed soldier is not called back into the troop, yet it can still receive the
        // target and the speed below.
        if (!unidad->EstaParalizada()) {
            tropa->ReincorporarUnidad(unidad);
        }
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        // A machine's crew takes its targets through the machine.
        if ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) == 0 && suyo) {
            // The firing flag is dropped even for a soldier that already has a target; only the
            // target itself is left as it was.
            suyo->PonerFlags(suyo->DarFlags() & ~FLAG_COMPORTAMIENTO_DISPARANDO);
            if (!suyo->TieneObjetivo()) {
                if (primerGolpe) {
                    suyo->ReiniciarEscaramuza();
                }
                suyo->PonerObjetivo(objetivo->DarHandle());
            }
        }
        // Crew members left out above still take the troop's speed.
        if (unidad->DarMovimiento()) {
            unidad->DarMovimiento()->PonerVelocidad(velocidad);
        }
    }
}

// The world hears of the attack; a melee troop locks with a troop target that may lock too.
void CComportamientoTropa::AnunciarPrimerGolpe(CEnte* objetivo, const TDefArma& arma) {
    if (CMundo* mundo = tropa->DarMundo()) {
        mundo->AvisarAtaque(tropa, objetivo, 1);
    }
    CTropa* otra = objetivo->ComoTropa();
    CComportamientoTropa* suyo = otra ? otra->DarComportamiento() : nullptr;
    // The lock needs consent from both sides and a weapon that is not of the ranged type, and it
    // is flagged on both troops together.
    if (arma.tipo != TIPO_DISTANCIA && suyo && PuedeTrabarseCon(otra) &&
        suyo->PuedeTrabarseCon(tropa)) {
        flags |= FLAG_COMPORTAMIENTO_TRABADA;
        suyo->flags |= FLAG_COMPORTAMIENTO_TRABADA;
        // Only an opponent without a target turns on this troop; one already attacking someone
        // else is not diverted.
        if (suyo->DarIdObjetivoActual() == -1) {
            suyo->PonerObjetivoActual(tropa->DarHandle(), true);
        }
    }
    // Set with or without a lock. From the next call on, strikes wait for the weapon's period and
    // RepartirObjetivo no longer treats the fight as new.
    flags |= FLAG_COMPORTAMIENTO_ATACANDO;
}

// A fight the local player takes part in keeps the battle ambience going; falcons do not count.
void CComportamientoTropa::AvisarCombateLocal() {
    CMundo* mundo = tropa->DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    if (!local) {
        return;
    }
    // The target may be a structure or already gone; then otra is null and only the troop's own
    // civilisation counts.
    const CTropa* otra = BuscarTropa(idObjetivoActual);
    const bool propia = tropa->DarCivilizacion() == local ||
                        (otra && otra->DarCivilizacion() == local);
    if (propia && !EsDeTipo(tropa, "HALCON") && !EsDeTipo(otra, "HALCON")) {
        mundo->DarEmisor().AvisarBatalla();
    }
}

// Asks the cheap questions first: not attacking, or a thrown ability under way, means no; a melee
// weapon means yes. Otherwise one soldier in combat is enough, so an archer troop caught at close
// quarters counts as fighting hand to hand.
bool CComportamientoTropa::EnCuerpoACuerpo() const {
    if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) == 0 ||
        tropa->DarControl().HabilidadEnCursoArrojadiza()) {
        return false;
    }
    const TDefArma* arma = tropa->DarArma();
    if (arma && (arma->flags & FLAG_ARMA_CUERPO_A_CUERPO) != 0) {
        return true;
    }
    for (const CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CComportamientoUnidad* suyo = nodo->elemento->DarComportamiento();
        if (suyo && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0) {
            return true;
        }
    }
    return false;
}

// All three abilities are removed by internal name, without asking first which of them is active.
void CComportamientoTropa::TerminarDisparosEspeciales() {
    for (const char* nombre : {NombreInterno("DISPARO_RAPIDO"), NombreInterno("DISPARO_FUEGO"),
                               NombreInterno("DISPARO_METRALLA")}) {
        tropa->QuitarHabilidadPorNombre(nombre);
    }
}

// --- firing place ---

bool CComportamientoTropa::DebeReposicionarse() const {
    // Without a blocked shot there is nothing to improve, and a troop that reports a goal of its
    // own is not moved.
    if (!EstaEnCombate() || disparosBloqueados == 0 || tropa->TieneObjetivo()) {
        return false;
    }
    // A machine is judged from its first shot. A missing weapon does not prevent the judgement,
    // but one of type TIPO_CC does.
    const int32_t minimo = tropa->DarIdMaquina() == -1 ? kDisparosParaJuzgar : 1;
    const TDefArma* arma = tropa->DarArma();
    return disparos >= minimo && !(arma && arma->tipo == TIPO_CC);
}

void CComportamientoTropa::Reposicionar(const CTropa* objetivo) {
    const bool conMaquina = tropa->DarIdMaquina() != -1;
    // Without a shot counted there is no share to judge.
    const int32_t porcentaje = disparos > 0 ? disparosBloqueados * 100 / disparos : 0;
    // The division drops the fraction: 15 blocked of 20 shots gives 75 and the troop moves, 14 of
    // 20 gives 70 and it stays. A machine moves after a single blocked shot.
    const bool perdidos = porcentaje > kPorcentajeBloqueoMaximo ||
                          (conMaquina && disparosBloqueados > 0);
    if (!objetivo || !perdidos) {
        return;
    }
    const float distancia = objetivo->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).Modulo();
    const TDefArma* arma = tropa->DarArma();
    const float minimo = arma ? arma->rangoMin : 0.0f;
    // The middle of the weapon's range decides between circling and advancing. For a range of 4 to
    // 20 the margin is 16 and the middle 16 * 0.5 + 4 = 12: at 12 units or less the troop circles,
    // beyond that it first tries a step forward. Without a weapon both values are 0.
    const float margen = arma ? arma->rangoMax - minimo : 0.0f;
    const CMuralla* muralla =
        tropa->DarMovimiento() ? tropa->DarMovimiento()->DarMuralla() : nullptr;
    TVector2D lugar;
    int32_t idMuralla = -1;
    bool encontrado = false;
    // A troop on a gate is handled like one on the ground; any other wall keeps the search on the
    // wall itself.
    if (!muralla || muralla->tipo == MURALLA_PUERTA) {
        const CMapaLogico* mapa = tropa->DarMapa();
        // When the two stand in different fortresses, or just one of them stands in one, the troop
        // backs away instead of closing in.
        if (mapa->DarFortalezaEnPunto(tropa->DarPosicion2D()) !=
            mapa->DarFortalezaEnPunto(objetivo->DarPosicion2D())) {
            encontrado = AlejarseDeObjetivo(objetivo, &lugar);
        } else if (margen * 0.5f + minimo >= distancia) {
            encontrado = RodearObjetivo(objetivo, &lugar);
        } else {
            // Circling is tried only when the step forward is not walkable.
            encontrado =
                AvanzarHaciaObjetivo(objetivo, &lugar) || RodearObjetivo(objetivo, &lugar);
        }
    } else {
        encontrado = BuscarPuestoEnMuralla(objetivo, &lugar, &idMuralla);
    }
    // A failed search keeps the shot counters, so the same evidence can prompt another try.
    if (!encontrado) {
        return;
    }
    flags |= FLAG_COMPORTAMIENTO_MEJOR_PUESTO;
    CControlTropa& control = tropa->DarControl();
    // Fighting soldiers are stopped and the formation flag restored before the move order, so that
    // the troop leaves as one body; it forms up after the order. A machine troop skips both parts.
    if (!conMaquina) {
        control.PararUnidadesEnfrentadas();
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    }
    (void)control.OrdenMover(lugar, idMuralla, false, 0, 1);
    if (!conMaquina) {
        control.Formar(false);
    }
    // The old shots say nothing about the new place, so counting starts again, and the troop must
    // be found in reach anew before it counts as such.
    disparosBloqueados = disparos = 0;
    flags &= ~FLAG_COMPORTAMIENTO_AL_ALCANCE;
}

bool CComportamientoTropa::AlejarseDeObjetivo(const CTropa* objetivo, TVector2D* lugar) const {
    const TVector2D paso = HaciaObjetivo(tropa, objetivo);
    TVector2D punto = tropa->DarPosicion2D();
    // Takes the first walkable point, the one nearest the troop. An unwalkable point does not end
    // the search, so the place found may lie behind an obstacle. On failure lugar is left
    // untouched.
    for (int i = 0; i < kPasosAlejarse; ++i) {
        punto = punto.Diferencia(paso);
        if (EsTransitableParaTropa(punto)) {
            *lugar = punto;
            return true;
        }
    }
    return false;
}

bool CComportamientoTropa::AvanzarHaciaObjetivo(const CTropa* objetivo, TVector2D* lugar) const {
    // A single unit per call: if shots are still blocked from there, the next judgement moves the
    // troop again.
    const TVector2D punto = tropa->DarPosicion2D().Sumar(HaciaObjetivo(tropa, objetivo));
    if (!EsTransitableParaTropa(punto)) {
        return false;
    }
    *lugar = punto;
    return true;
}

bool CComportamientoTropa::RodearObjetivo(const CTropa* objetivo, TVector2D* lugar) const {
    const TVector2D centro = objetivo->DarPosicion2D();
    // Turning the troop's offset from the target keeps the distance, so every point tried lies as
    // far from the target as the troop does now.
    const TVector2D d = tropa->DarPosicion2D().Diferencia(centro);
    for (float angulo = kPasoRodeo; angulo < kMedioGiro; angulo += kPasoRodeo) {
        // Trying both sides at each turn finds the smallest detour first: 0.3, -0.3, 0.6, -0.6 and
        // so on, up to 20 points.
        for (const float a : {angulo, -angulo}) {
            const TVector2D punto = centro.Sumar(d.Rotar(a));
            if (EsTransitableParaTropa(punto)) {
                *lugar = punto;
                return true;
            }
        }
    }
    return false;
}

bool CComportamientoTropa::BuscarPuestoEnMuralla(const CTropa* objetivo, TVector2D* lugar,
                                                 int32_t* idMuralla) const {
    // Movement and wall are used unchecked: Reposicionar comes here only after finding both.
    const CMuralla* muralla = tropa->DarMovimiento()->DarMuralla();
    *idMuralla = muralla->id;
    // A straight joint between two others is the best; a corner only while nothing else is.
    const CSegmentoMuralla* union_ = nullptr;
    for (int i = 0; i < muralla->segmentos.DarNumElementos(); ++i) {
        const CSegmentoMuralla* candidata = muralla->segmentos[i];
        const bool recta = candidata->tipo == 0 && candidata->segmentosEnA.DarNumElementos() > 0 &&
                           candidata->segmentosEnB.DarNumElementos() > 0;
        // The loop runs to the end, so the last fitting straight joint wins and replaces a corner
        // found earlier. A corner is kept only while nothing has been chosen. A straight joint
        // lacking a neighbour at either end is passed over.
        if (recta || (candidata->tipo != 0 && !union_)) {
            union_ = candidata;
        }
    }
    if (!union_) {
        return false;
    }
    // The kind of joint settles the method: a straight joint out of range ends the search without
    // trying a corner.
    if (union_->tipo == 0) {
        return PuestoEnRecta(*union_, objetivo, lugar, idMuralla);
    }
    return PuestoEnEsquina(*union_, lugar, idMuralla);
}

// One step past the nearest point of the joint towards its nearer end, else its farther one,
// when the target lies in range from there.
bool CComportamientoTropa::PuestoEnRecta(const CSegmentoMuralla& recta, const CTropa* objetivo,
                                         TVector2D* lugar, int32_t* idMuralla) const {
    // Both neighbour lists must hold an element, as their first entries are read below.
    // BuscarPuestoEnMuralla accepts a straight joint only on that condition.
    const TVector2D cercano = recta.DarPuntoCercano(tropa->DarPosicion2D());
    const TVector2D haciaA = cercano.Diferencia(recta.extremoA);
    const TVector2D haciaB = cercano.Diferencia(recta.extremoB);
    const float alcance = tropa->DarArma() ? tropa->DarArma()->rangoMax : 0.0f;
    // Squared lengths are compared, and strictly: a target exactly at maximum range is out of
    // reach. Without a weapon the reach is 0 and no point qualifies.
    const auto enRango = [&](const TVector2D& punto) {
        return punto.Diferencia(objetivo->DarPosicion2D()).ModuloCuadrado() < alcance * alcance;
    };
    if (haciaA.ModuloCuadrado() < haciaB.ModuloCuadrado()) {
        const TVector2D punto = cercano.Sumar(Unitario(haciaA));
        if (enRango(punto)) {
            *lugar = punto;
            *idMuralla = recta.segmentosEnA[0]->muralla ? recta.segmentosEnA[0]->muralla->id : -1;
            return true;
        }
    }
    const TVector2D punto = cercano.Sumar(Unitario(haciaB));
    if (!enRango(punto)) {
        return false;
    }
    *lugar = punto;
    *idMuralla = recta.segmentosEnB[0]->muralla ? recta.segmentosEnB[0]->muralla->id : -1;
    return true;
}

// One unit from the corner's end along the first straight joint that leaves it.
bool CComportamientoTropa::PuestoEnEsquina(const CSegmentoMuralla& esquina, TVector2D* lugar,
                                           int32_t* idMuralla) const {
    // The two arrays run in step: index 0 pairs the neighbours at end A with the point of end A,
    // index 1 those of end B.
    const CVectorDinamico<CSegmentoMuralla*>* listas[] = {&esquina.segmentosEnA,
                                                         &esquina.segmentosEnB};
    const TVector2D* extremos[] = {&esquina.extremoA, &esquina.extremoB};
    for (int lado = 0; lado < 2; ++lado) {
        // A side without a straight joint hands over to the other; with none on either side the
        // corner offers no place.
        const CSegmentoMuralla* recta = PrimeraRecta(*listas[lado]);
        if (!recta) {
            continue;
        }
        const TVector2D& extremo = *extremos[lado];
        // The straight joint may touch the corner with either of its ends, so the direction is
        // taken towards the other one. With the corner's end at (0,0) and a straight joint from
        // (10,0) to (0,0), the far end is (10,0) and the place (1,0).
        const bool desdeA = MismoPunto(recta->extremoA, extremo, kLongitudMinima);
        const TVector2D& otro = desdeA ? recta->extremoB : recta->extremoA;
        *lugar = extremo.Sumar(Unitario(otro.Diferencia(extremo)));
        *idMuralla = recta->muralla ? recta->muralla->id : -1;
        return true;
    }
    return false;
}

// --- machine fire ---

bool CComportamientoTropa::EsDisparoSeguro(const CTropa* objetivo) const {
    // Without a troop or a friendly-fire check no shot can be judged, and the answer is no.
    if (!tropa || !fuegoAliado) {
        return false;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    return arma.fuegoAliado && fuegoAliado->Evaluar(objetivo);
}

bool CComportamientoTropa::PuedeDispararMaquina() const {
    if (idObjetivoActual == -1) {
        return false;
    }
    // A target that matches DarIdObjetivo() is fired at without the friendly-fire check. Below,
    // only troops are checked; a structure, or an id that no longer resolves, lets the machine
    // fire.
    if (idObjetivoActual == DarIdObjetivo()) {
        return true;
    }
    CEnte* objetivo = BuscarEnte(idObjetivoActual);
    const CTropa* tropaObjetivo = objetivo ? objetivo->ComoTropa() : nullptr;
    return !tropaObjetivo || EsDisparoSeguro(tropaObjetivo);
}

bool CComportamientoTropa::EsTransitableParaTropa(const TVector2D& punto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The masks and the size are the troop's own, so a point may suit one troop and not another.
    // Without movement or map no point is walkable, and the searches that rely on this find no
    // place.
    return movimiento && tropa->DarMapa() &&
           tropa->DarMapa()->EsPuntoTransitable(punto, movimiento->DarMascaraCasillas(),
                                                movimiento->DarMascaraTerrenos(),
                                                movimiento->EsGrande());
}
