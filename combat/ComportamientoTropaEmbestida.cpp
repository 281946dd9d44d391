/*
 * Runs a machine troop into its target and through whoever stands in the way. Each tick Actualizar
 * picks either an attacker to answer or the current target; a target goes to Embestir, which
 * approaches, starts the run, lands impacts, steers and gathers speed according to the machine
 * state. The stored run speed ties these together: ticks raise it, impacts lower it, and too low a
 * value after an impact ends the run. TerminarEmbestida is the common exit and puts the state back
 * to 0, so code that follows a failed order or an impact must expect the run to be over already.
 */
#include "combat/ComportamientoTropaEmbestida.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoProyectil.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Diplomacia.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Reach of a counter-attack beyond the surround, of an impact and of the run's goal point.
constexpr float kHolguraRespuesta = 0.7f;
// This and the other limits ending in 2 are squared distances: 1.5 here means about 1.22 units,
// and the 9 below means 3 units.
constexpr float kAlcanceImpacto2 = 1.0f;
constexpr float kLlegadaMeta2 = 1.5f;
// Radius of the other troops a running machine tramples, and the distance at which a target
// that is no longer ahead ends the run.
constexpr float kRadioArrollar = 10.0f;
constexpr float kAlejamientoFinal2 = 9.0f;
// The target lying this far off the heading stops the troop before its run.
constexpr float kDesvioInicial = 0.5f;
// Steering needs the target's soldiers at least this far away.
constexpr float kDistanciaDireccion = 3.0f;
constexpr float kPasosMetaEmbestida = 5.0f;

int32_t MurallaDe(const CTropa* tropa) {
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

}  // namespace

// The previous troop is let go first. When the base class fails, the error returns before the
// run's fields are reset.
int CComportamientoTropaEmbestida::InitTropa(CTropa* nuevaTropa) {
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado != 0) {
        return resultado;
    }
    PonerEstadoMaquina(0);
    nTickUltimoGiro = 0;
    fVelocidadCarga = 0.00001f;
    fAceleracion = 0.0f;
    nIdUltimaVictima = -1;
    bCargando = false;
    return 0;
}

float CComportamientoTropaEmbestida::VelocidadFormacion() const {
    const CDefFormacion* formacion = DarTropa()->DarFormacion();
    return formacion ? formacion->velocidad : 0.0f;
}

// Without a formation this gives 0, and AplicarVelocidadCarga then applies no speed at all.
float CComportamientoTropaEmbestida::VelocidadCorrerFormacion() const {
    const CDefFormacion* formacion = DarTropa()->DarFormacion();
    return formacion ? formacion->velocidadCorrer : 0.0f;
}

// --- per tick ---

void CComportamientoTropaEmbestida::Actualizar() {
    CTropa* tropa = DarTropa();
    if (!tropa || tropa->DarUnidades().DarNumElementos() == 1) {
        return;
    }
    CTropa* elegida = nullptr;
    // An idle troop, one short of crew and one already counter-attacking all take the defensive
    // branch. While bCargando is set the attacker must be found again each tick, or the fight is
    // ended.
    if ((!EstaEnCombate() && DarIdObjetivoActual() == -1) || FaltaDotacion() || bCargando) {
        elegida = ResponderAtacantes();
        if (!elegida && EstaEnCombate()) {
            TerminarEmbestida();
        }
    } else {
        CEnte* objetivo = ElegirObjetivoActual();
        elegida = objetivo ? objetivo->ComoTropa() : nullptr;
        if (elegida) {
            Embestir(elegida);
        } else {
            TerminarEmbestida();
        }
    }
    if (bCargando && !elegida) {
        TerminarEmbestida();
    }
    // The base step runs last, after the target has been chosen or dropped. The early return for a
    // troop of one soldier skips it too.
    CComportamientoTropa::Actualizar();
}

CTropa* CComportamientoTropaEmbestida::ResponderAtacantes() {
    CTropa* tropa = DarTropa();
    const CControlTropa& control = tropa->DarControl();
    // Only a troop at complete rest answers: any action, movement or substate under way keeps its
    // orders from being interrupted by an attacker.
    if (DarNumAtacantes() == 0 || control.DarAccion() || control.DarEstado() != ESTADO_QUIETO ||
        control.DarSubestado() != SUBESTADO_QUIETO) {
        return nullptr;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const float x = tipo ? tipo->radioRodeoX : 0.0f;
    const float y = tipo ? tipo->radioRodeoY : 0.0f;
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        CTropa* atacante = BuscarTropa(DarAtacante(i));
        if (!atacante) {
            continue;
        }
        CUnidad* cercana = nullptr;
        float d2 = -1.0f;
        atacante->DarUnidadMasCercana(tropa->DarPosicion2D(), &cercana, &d2);
        // The squared half-diagonal of the surround plus a margin: radii 2 and 3 give 4 + 9 + 0.7
        // = 13.7, so the nearest enemy soldier must be within about 3.7 units.
        if (cercana && d2 < x * x + y * y + kHolguraRespuesta) {
            TrabarTripulacion(atacante);
            PonerEnCombateRaiz(true);
            bCargando = true;
            return atacante;
        }
    }
    return nullptr;
}

void CComportamientoTropaEmbestida::TerminarEmbestida() {
    CTropa* tropa = DarTropa();
    // The clean-up of movement, target and formation needs a fight or a target to end.
    // DejarDeAtacar below is called in either case.
    if (tropa && (EstaEnCombate() || DarIdObjetivoActual() != -1)) {
        if (tropa->EstaCorriendo()) {
            tropa->PonerCorrer(false);
        }
        fVelocidadCarga = tropa->DarVelocidad();
        PonerEstadoMaquina(0);
        if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
            movimiento->Parar();
        }
        PonerObjetivoActual(-1, false);
        bCargando = false;
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        tropa->DarControl().PonerFormacion(tropa->DarFormacion(), false);
        tropa->DarControl().Formar(false);
    }
    DejarDeAtacar(true);
}

// --- the ram step ---

void CComportamientoTropaEmbestida::Embestir(CTropa* objetivo) {
    CTropa* tropa = DarTropa();
    CControlTropa& control = tropa->DarControl();
    // A troop that has stopped moving has lost its run, whatever the state says, so it falls back
    // to approaching.
    if (control.DarEstado() != ESTADO_MOVER) {
        PonerEstadoMaquina(0);
    }
    if (DarEstadoMaquina() == 0) {
        AproximarATropa(objetivo);
    }
    const TDefArma* arma = tropa->DarArma();
    if (arma && arma->rangoMax * arma->rangoMax > DistanciaEntreFormaciones(objetivo)) {
        PonerFlags(DarFlags() | FLAG_COMPORTAMIENTO_AL_ALCANCE);
    }
    bool golpeado = false;
    CUnidad* delante = nullptr;
    // Soldiers are looked for only while the troop moves, as being ahead is measured towards the
    // movement's goal. A troop that is not moving loses the speed it had gathered.
    if (control.DarEstado() == ESTADO_MOVER) {
        ArrollarOtras(objetivo, &golpeado);
        delante = UnidadDelante(objetivo);
    } else {
        fVelocidadCarga = 0.0f;
        (void)AplicarVelocidadCarga(fVelocidadCarga);
    }
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    if (delante && maquina &&
        DistanciaPlano2(delante, maquina) < kAlcanceImpacto2) {
        ImpactoEmbestida(delante);
        golpeado = true;
        PonerEstadoMaquina(2);
        const CMovimientoTropa* movimiento = tropa->DarMovimiento();
        // The goal has been reached with the impact. A run still faster than half the formation's
        // speed gets a new goal straight ahead to carry it through; a slower one ends.
        if (movimiento && DistanciaPlano2(tropa->DarPosicion2D(), movimiento->DarPuntoObjetivo()) <
                              kLlegadaMeta2) {
            if (fVelocidadCarga <= 0.5f * VelocidadFormacion()) {
                TerminarEmbestida();
                return;
            }
            DirigirEmbestida(objetivo, true);
        }
        // Checked even when the goal is still far. With a formation speed of 0.1, a run at 0.052
        // that loses 0.005 to its first impact drops to 0.047, under the limit of 0.05, and ends.
        if (fVelocidadCarga < 0.5f * VelocidadFormacion()) {
            PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_AL_ALCANCE);
            TerminarEmbestida();
            return;
        }
        if (!AplicarVelocidadCarga(fVelocidadCarga)) {
            fVelocidadCarga += fAceleracion;
        }
    }
    if ((DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0 &&
        (DarFlags() & FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) == 0 && DarEstadoMaquina() != 3) {
        // Being in range is not enough: if the line to the target is blocked the reach flag is
        // withdrawn. With a free line, the first strike made in state 0 is what launches the run.
        if (LineaLibre(objetivo->DarPosicion2D())) {
            GolpearObjetivo();
            if (DarEstadoMaquina() == 0) {
                EmpezarEmbestida(objetivo);
            }
        } else {
            PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_AL_ALCANCE);
        }
    } else {
        // Out of reach the last victim is forgotten, so the same soldier can be struck again on a
        // later pass.
        nIdUltimaVictima = -1;
    }
    if (DarEstadoMaquina() == 1 && tropa->EstaCorriendo() &&
        DarTicks() - nTickUltimoGiro >= kTicksGiroEmbestida) {
        DirigirEmbestida(objetivo, false);
        nTickUltimoGiro = DarTicks();
    }
    const CDefFormacion* formacion = tropa->DarFormacion();
    // At 0.002 a tick, going from 0.1 to 0.2 takes about 50 ticks. An unstable formation gathers
    // no speed, and when a soldier out of place refuses the new speed the old one is kept for
    // another try next tick.
    if (DarEstadoMaquina() == 1 && formacion && (formacion->flags & FLAG_NOESTABLE) == 0 &&
        fVelocidadCarga < formacion->velocidadCorrer) {
        const float antes = fVelocidadCarga;
        fVelocidadCarga = std::min(fVelocidadCarga + kAumentoVelocidadEmbestida, formacion->velocidadCorrer);
        if (!AplicarVelocidadCarga(fVelocidadCarga)) {
            fVelocidadCarga = antes;
        }
    }
    // The run has gone past: nothing was struck this tick, no soldier of the target lies ahead and
    // it is more than 3 units away. State 0 is exempt, since an approaching troop may well be far
    // off.
    if (!golpeado && !HayUnidadDelante(objetivo) && DarEstadoMaquina() != 0 &&
        DistanciaPlano2(objetivo, tropa) > kAlejamientoFinal2) {
        TerminarEmbestida();
    }
}

// While running, the soldiers of other troops in the way that the weapon may hurt are struck
// too; one soldier of each troop is drawn to decide it.
void CComportamientoTropaEmbestida::ArrollarOtras(CTropa* objetivo, bool* golpeado) {
    CTropa* tropa = DarTropa();
    if (!tropa->EstaCorriendo() || DarEstadoMaquina() != 1) {
        return;
    }
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    const TDefArma* arma = tropa->DarArma();
    CLista<CEnte*> tropas;
    tropa->DarMundo()->DarMapa().BuscarTropasEnRadio(tropa->DarPosicion2D(), &tropas, kRadioArrollar);
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento->ComoTropa();
        // The target is left out because Embestir handles its impact itself; striking it here as
        // well would hit it twice in a tick.
        if (!otra || otra == objetivo || otra == tropa) {
            continue;
        }
        const CUnidad* sorteada = otra->DarUnidadAleatoria();
        if (!sorteada) {
            continue;
        }
        const CTropa* suya = sorteada->DarTropa();
        // Allies are spared unless the weapon has friendly fire. A drawn soldier without a troop
        // counts as one that may be hurt.
        const bool hiere = (arma && arma->fuegoAliado) || !suya ||
                           !CivilizacionesAliadas(suya->DarCivilizacion(), tropa->DarCivilizacion());
        CUnidad* delante = hiere ? UnidadDelante(otra) : nullptr;
        if (delante && maquina &&
            DistanciaPlano2(delante, maquina) < kAlcanceImpacto2) {
            ImpactoEmbestida(delante);
            *golpeado = true;
        }
    }
}

void CComportamientoTropaEmbestida::EmpezarEmbestida(CTropa* objetivo) {
    CTropa* tropa = DarTropa();
    fAceleracion = kAceleracionInicialEmbestida;
    fVelocidadCarga = VelocidadFormacion();
    // Set before the move order, because a refused order ends the run and must leave the state at
    // 0.
    PonerEstadoMaquina(1);
    const TVector2D hacia = objetivo->DarPosicion2D();
    float desvio = std::atan2(hacia.z - tropa->DarPosicion2D().z, hacia.x - tropa->DarPosicion2D().x) -
                   tropa->DarAngulo();
    // Brings the difference back to the short way round: a heading of 3.0 and a target at -3.0
    // differ by -6.0, which becomes about 0.28, under the 0.5 that would stop the troop.
    NormalizarAnguloPi(&desvio);
    if (std::fabs(desvio) > kDesvioInicial && tropa->DarMovimiento()) {
        tropa->DarMovimiento()->Parar();
    }
    (void)OrdenarEmbestida(hacia, MurallaDe(objetivo));
}

// A refused order has already ended the run when this returns, which is why callers may ignore the
// result.
bool CComportamientoTropaEmbestida::OrdenarEmbestida(const TVector2D& punto, int32_t idMuralla) {
    if (DarTropa()->DarControl().OrdenMover(punto, idMuralla, false, 0, 0)) {
        return true;
    }
    TerminarEmbestida();
    return false;
}

void CComportamientoTropaEmbestida::ImpactoEmbestida(CUnidad* unidad) {
    CTropa* tropa = DarTropa();
    if (!tropa->DarUnidadEspecial(UNIDAD_MAQUINA)) {
        return;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    int32_t fuego = 0;
    const int32_t danyo = DanyoContraEnte(arma, unidad, &fuego);
    // A soldier without a behaviour takes no fire or damage, yet still becomes the last victim and
    // still slows the run.
    if (CComportamientoUnidad* suyo = unidad->DarComportamiento()) {
        suyo->AnyadirFuego(fuego);
        suyo->RecibirDanyo(danyo, IMPACTO, tropa->DarHandle());
    }
    nIdUltimaVictima = unidad->DarHandle();
    // The loss is taken before it grows, so successive impacts cost 0.005, 0.006 and 0.007: three
    // of them take 0.018 off the speed.
    fVelocidadCarga -= fAceleracion;
    fAceleracion += kAumentoAceleracionEmbestida;
    if (tropa->DarControl().DarEstado() == ESTADO_QUIETO) {
        TerminarEmbestida();
    }
}

// --- what lies ahead ---

bool CComportamientoTropaEmbestida::HayUnidadDelante(const CTropa* otra) const {
    const CTropa* tropa = DarTropa();
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!maquina || !movimiento) {
        return false;
    }
    const TVector2D origen = maquina->DarPosicion2D();
    const TVector2D& destino = movimiento->DarPuntoObjetivo();
    const float hx = destino.x - origen.x;
    const float hz = destino.z - origen.z;
    for (auto* nodo = otra->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D suya = nodo->elemento->DarPosicion2D();
        // The sign of the dot product with the way to the goal. From a machine at (10, 10) heading
        // for (14, 10), a soldier at (12, 13) gives 8 and is ahead, one at (9, 10) gives -4 and is
        // behind. Exactly abreast gives 0 and does not count.
        if ((suya.x - origen.x) * hx + (suya.z - origen.z) * hz > 0.0f) {
            return true;
        }
    }
    return false;
}

CUnidad* CComportamientoTropaEmbestida::UnidadDelante(const CTropa* otra) const {
    const CTropa* tropa = DarTropa();
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    // HayUnidadDelante is false without a movement, so the goal can be read further down without
    // another check.
    if (!maquina || !HayUnidadDelante(otra)) {
        return nullptr;
    }
    CUnidad* cercana = nullptr;
    float d2 = -1.0f;
    // Only the nearest soldier is considered. If it was the last victim or lies behind, the answer
    // is null even when another one is ahead. The last victim is shared with ArrollarOtras, so it
    // may belong to another troop.
    if (!ElegirRivalMasCercano(maquina, otra->DarHandle(), 0.0f, false, &cercana, &d2) || !cercana ||
        cercana->DarHandle() == nIdUltimaVictima) {
        return nullptr;
    }
    const TVector2D origen = maquina->DarPosicion2D();
    const TVector2D& destino = tropa->DarMovimiento()->DarPuntoObjetivo();
    const TVector2D suya = cercana->DarPosicion2D();
    const bool enFrente =
        (suya.x - origen.x) * (destino.x - origen.x) + (suya.z - origen.z) * (destino.z - origen.z) > 0.0f;
    return enFrente ? cercana : nullptr;
}

// --- speed and steering ---

bool CComportamientoTropaEmbestida::AplicarVelocidadCarga(float velocidad) {
    CTropa* tropa = DarTropa();
    if (velocidad >= VelocidadCorrerFormacion() || velocidad < 0.0f) {
        return true;
    }
    // The troop breaks into a run only above twice the formation's speed: with 0.1, a speed of
    // 0.19 walks and 0.21 runs. Trampling and steering both wait for that.
    if (velocidad > 2.0f * VelocidadFormacion()) {
        tropa->PonerCorrer(true);
    } else if (tropa->EstaCorriendo()) {
        tropa->PonerCorrer(false);
    }
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // Stops at the first soldier out of place; those before it keep the new speed, while the
        // troop and its rows are not reached.
        if ((unidad->DarFlags() & FLAG_UNIDAD_EN_PUESTO) == 0) {
            return false;
        }
        if (CMovimiento* movimiento = unidad->DarMovimientoBase()) {
            movimiento->PonerVelocidad(velocidad);
        }
    }
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->PonerVelocidad(velocidad);
    }
    for (int32_t fila = 0; fila < tropa->DarNumFilas(); ++fila) {
        tropa->PonerVelocidadFila(fila, velocidad);
    }
    return true;
}

bool CComportamientoTropaEmbestida::LineaLibre(const TVector2D& hasta) const {
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // Without a movement there is no class to trace the line for, so it counts as blocked.
    if (!movimiento) {
        return false;
    }
    return tropa->DarMundo()->DarMapa().TrazarLinea(tropa->DarPosicion2D(), hasta,
                                                    movimiento->DarClase(false), nullptr, false);
}

TVector2D CComportamientoTropaEmbestida::BuscarPuntoEmbestida(float rumbo) const {
    const TVector2D desde = DarTropa()->DarPosicion2D();
    const CMapaLogico& mapa = DarTropa()->DarMundo()->DarMapa();
    for (float paso = kPasosMetaEmbestida; paso > 0.0f; paso -= 1.0f) {
        const TVector2D punto =
            CrearVector2D(desde.x + paso * std::cos(rumbo), desde.z + paso * std::sin(rumbo));
        // The cast truncates towards zero, so -0.5 would pass as square 0; the sign tests reject
        // such points.
        if (mapa.ContieneCasilla(static_cast<int>(punto.x), static_cast<int>(punto.z)) &&
            punto.x >= 0.0f && punto.z >= 0.0f && LineaLibre(punto)) {
            return punto;
        }
    }
    return desde;
}

void CComportamientoTropaEmbestida::DirigirEmbestida(CTropa* objetivo, bool trasImpacto) {
    CTropa* tropa = DarTropa();
    const TVector2D desde = tropa->DarPosicion2D();
    const TVector2D centro = objetivo->DarCentroUnidades();
    float error = std::atan2(centro.z - desde.z, centro.x - desde.x) - tropa->DarAngulo();
    NormalizarAnguloPi(&error);
    TVector2D meta;
    if (trasImpacto) {
        meta = BuscarPuntoEmbestida(tropa->DarAngulo());
    } else {
        const CDefFormacion* formacion = tropa->DarFormacion();
        // An unstable formation, or a target closer than 3 units, keeps its present goal.
        if ((formacion && (formacion->flags & FLAG_NOESTABLE) != 0) ||
            DistanciaPlano2(centro, desde) < kDistanciaDireccion * kDistanciaDireccion) {
            return;
        }
        // Turns by 5 degrees at most each time: an error of 0.3 radians only moves the heading by
        // about 0.087. Within that margin the goal is the target's own position.
        if (error > kGiroEmbestida) {
            meta = BuscarPuntoEmbestida(tropa->DarAngulo() + kGiroEmbestida);
        } else if (error < -kGiroEmbestida) {
            meta = BuscarPuntoEmbestida(tropa->DarAngulo() - kGiroEmbestida);
        } else {
            meta = objetivo->DarPosicion2D();
        }
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // A blocked line slows the troop to formation speed, returns it to the approach and stops it
    // before the new order. With a free line, an order is given only if the goal moves by more
    // than about 1.22 units, so a nearly unchanged one does not restart the movement.
    if (!LineaLibre(meta)) {
        const float guardada = fVelocidadCarga;
        (void)AplicarVelocidadCarga(VelocidadFormacion());
        fVelocidadCarga = guardada;
        PonerEstadoMaquina(0);
        if (tropa->DarMovimiento()) {
            tropa->DarMovimiento()->Parar();
        }
        (void)OrdenarEmbestida(meta, -1);
    } else if (!movimiento ||
               DistanciaPlano2(meta, movimiento->DarPuntoObjetivo()) > kLlegadaMeta2) {
        (void)OrdenarEmbestida(meta, -1);
    }
}

// --- save and load ---

int CComportamientoTropaEmbestida::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamientoTropa::Serializar(archivo, contexto);
    }
    // The order and the 4-byte width of these fields are the layout of the record; changing either
    // breaks existing saved games. The first failure stops the rest.
    void* campos[] = {&nTickUltimoGiro, &fVelocidadCarga, &fAceleracion, &nIdUltimaVictima};
    for (void* campo : campos) {
        if (resultado == 0 && archivo->SerializarBytes(campo, 4, 1) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0 && archivo->SerializarBytes(&bCargando, 1, 1) != 0) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
