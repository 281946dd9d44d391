// The walk and turn ticks of a soldier: the step towards the target, the arrival and the climbs
// at the route's stops, the heading rule, the speed ramp, the wall section under the soldier and
// the turn in place.
#include <cmath>
#include <cstring>

#include "base/Geometria.h"
#include "combat/actions/ControlOrdenes.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

constexpr float kMismoPunto = 1e-6f;
// Looser than kMismoPunto: a ground step ending within this of the target on both axes counts as
// an arrival.
constexpr float kLlegada = 0.0001f;
// Compared with the dot product of the way left and the way at the start of the step; at or below
// it the target is reached or passed.
constexpr float kDelante = 1e-6f;
// A heading this close is taken at once.
constexpr float kGiroInmediato = 0.1f;
// A cart's soldiers stand this far off the troop's heading while it turns.
constexpr float kGiroCarro = 0.5f;
// Bounds of the turn away from the troop's heading that a soldier on a turn section keeps.
constexpr float kGiroTramoMinimo = 0.5f;
constexpr float kGiroTramoMaximo = 1.7999999523162842f;

// Works on its own copy of the angle, so a difference of headings can be normalised inside an
// expression and its sign read as the side to turn to.
float Normalizada(float angulo) {
    NormalizarAnguloPi(&angulo);
    return angulo;
}

float Normalizada2Pi(float angulo) {
    NormalizarAngulo2Pi(&angulo);
    return angulo;
}

// A vector too short to have a direction gives zero instead of a division by almost nothing.
TVector2D Unitario(const TVector2D& v) {
    const float modulo = v.Modulo();
    return modulo < kMismoPunto ? TVector2D{} : v.Escalar(1.0f / modulo);
}

// Compares axis by axis, so the tolerance is a square around the point, not a circle.
bool Coinciden(const TVector2D& a, const TVector2D& b, float tolerancia) {
    return std::fabs(a.x - b.x) <= tolerancia && std::fabs(a.z - b.z) <= tolerancia;
}

// The troop must not be null; callers test it first.
bool Marcha(const CTropa* tropa) {
    return (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !tropa->EsVoladora();
}

}  // namespace

// True for a soldier whose definition asks it to prepare its weapon and whose ready flag is not
// yet set. Both the walk and the turn tick wait on it.
bool CMovimientoUnidad::EsperaArma() const {
    const TDefUnidad* definicion = pUnidad->DarDefUnidad();
    return definicion && (definicion->flags & FLAG_PREPARA_ARMA) != 0 &&
           (pUnidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA) == 0;
}

// Runs one walk tick: step, then arrival, heading and speed, then the wall section, and the pose
// last. The pose comes last because the arrival and the ramp may each claim it through their
// flags.
void CMovimientoUnidad::ActualizarAvance() {
    if (EsperaArma()) {
        return;
    }
    nFlags &= ~FLAG_MOVIMIENTO_GIRO_GRADUAL;
    bool poseLibre = true;
    bool reposoMostrado = false;
    const CTropa* tropa = DarTropa();
    if (tropa && tropa->EstaApartada(pUnidad)) {
        // Apart from the formation (praying, throwing) it stands where it is.
        if (pUnidad->DarVida() > 0) {
            MostrarReposo();
        }
        return;
    }
    // Taken before the step and used again by Orientar. On arrival the target may already be the
    // next point, yet the soldier still faces along the leg it has just walked.
    const TVector2D direccion = vPuntoObjetivo.Diferencia(pUnidad->DarPosicion2D());
    bool bloqueado = false;
    const bool llegado = Avanzar(direccion, &bloqueado);
    // A tick spent on a blocked cell just looks for a detour: the heading and the speed ramp wait
    // until the soldier can step again.
    if (bloqueado) {
        RodearCasillaBloqueada();
    } else {
        if (llegado) {
            LlegarAPunto(&reposoMostrado);
        }
        Orientar(direccion);
        ActualizarVelocidad(llegado, &poseLibre);
    }
    // Comes after the step and the arrival, since it looks for the section under the soldier's new
    // position.
    ActualizarMuralla();
    if (poseLibre && !reposoMostrado && (pUnidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA) != 0) {
        MostrarAndar();
    }
}

// --- the step ---

bool CMovimientoUnidad::Avanzar(const TVector2D& direccion, bool* bloqueado) {
    // Height is not compared, so a climb whose target lies straight above or below counts as
    // arrived and LlegarAPunto sets the height at once.
    if (Coinciden(vPuntoObjetivo, pUnidad->DarPosicion2D(), kMismoPunto)) {
        return true;
    }
    if (EstaEscalando()) {
        return AvanzarEscalando(direccion);
    }
    return AvanzarSuelo(Unitario(direccion), direccion, bloqueado);
}

// Steps along the straight line in three dimensions. From (0, 0, 0) to (3, 4, 0) at speed 0.5 the
// length is 5, the unit way (0.6, 0.8, 0) and the next place (0.3, 0.4, 0). On arrival it moves
// nothing and leaves the exact placing to LlegarAPunto.
bool CMovimientoUnidad::AvanzarEscalando(const TVector2D& direccion) {
    const TVector3 posicion = pUnidad->DarPosicion3D();
    const TVector3 meta = CrearVector3(vPuntoObjetivo.x, fAlturaObjetivo, vPuntoObjetivo.z);
    TVector3 hacia = meta.Restar(posicion);
    const float modulo = hacia.Modulo();
    hacia = modulo < kMismoPunto ? TVector3{} : hacia.Escalar(1.0f / modulo);
    const TVector3 nueva = posicion.Sumar(hacia.Escalar(fVelocidad));
    MostrarAndar();
    const bool distinta = std::fabs(nueva.x - meta.x) >= kMismoPunto ||
                          std::fabs(nueva.y - meta.y) >= kMismoPunto ||
                          std::fabs(nueva.z - meta.z) >= kMismoPunto;
    // Progress is judged on the ground plane alone: once the step reaches or passes the target's x
    // and z the climb is over, whatever height is left.
    const float delante = (meta.x - nueva.x) * direccion.x + (meta.z - nueva.z) * direccion.z;
    if (distinta && delante > kDelante) {
        ColocarEn3D(nueva);
        return false;
    }
    return true;
}

// Returns true without moving the soldier when the step reaches or would pass the target;
// LlegarAPunto then puts it exactly there. False means it stepped, was blocked or had to stop.
bool CMovimientoUnidad::AvanzarSuelo(const TVector2D& normal, const TVector2D& direccion,
                                     bool* bloqueado) {
    TVector2D punto = pUnidad->DarPosicion2D().Sumar(normal.Escalar(fVelocidad));
    // The dot product catches an overshoot. With the target 0.1 ahead and a speed of 0.3 the step
    // ends 0.2 beyond, and -0.2 * 0.1 = -0.02 is no longer ahead. Without it the soldier would
    // swing back and forth over the point.
    if (Coinciden(punto, vPuntoObjetivo, kLlegada) ||
        vPuntoObjetivo.Diferencia(punto).ProductoEscalar(direccion) <= kDelante) {
        return true;
    }
    if ((pUnidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) == 0 && PasoBloqueadoPorMuralla(punto)) {
        *bloqueado = true;
        return false;
    }
    // Cleared before the avoidance runs, so the flag tells about this step and not an earlier one.
    nFlags &= ~FLAG_MOVIMIENTO_DESVIADO;
    EvitarBloqueo(&punto);
    // EvitarBloqueo can end the walk, so the state is read again before the soldier is placed.
    if (nEstado == MOVIMIENTO_PARADO &&
        (DarPalabraEn(punto) & (FLAG_MURALLA_IMPASABLE | FLAG_PUERTA)) != 0) {
        // No way round a wall or a gate: the soldier stops where it stands, not inside it.
        return false;
    }
    // The arrival is tested a second time because the avoidance may have moved the point onto the
    // target or past it.
    const bool distinto = std::fabs(punto.x - vPuntoObjetivo.x) >= kLlegada ||
                          std::fabs(punto.z - vPuntoObjetivo.z) >= kLlegada;
    if (distinto && vPuntoObjetivo.Diferencia(punto).ProductoEscalar(direccion) > kDelante) {
        pUnidad->Colocar(punto.x, punto.z);
        return false;
    }
    return true;
}

// A soldier off the walls whose troop walks on them keeps out of the wall's blocked cells, unless
// it works on a structure or climbs at a stop.
bool CMovimientoUnidad::PasoBloqueadoPorMuralla(const TVector2D& punto) const {
    if ((DarPalabraEn(punto) & (FLAG_NOPASABLE | FLAG_MURALLA_IMPASABLE)) == 0) {
        return false;
    }
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* suyo = tropa ? tropa->DarMovimiento() : nullptr;
    // The remaining stops count because a soldier with a climb ahead has to come close to the wall
    // to reach it.
    return !pMuralla && !EstaEscalando() && suyo && suyo->DarMuralla() &&
           !pUnidad->TieneAccionSobreEntidad() && lParadas.DarNumElementos() == 0;
}

// --- arrival ---

void CMovimientoUnidad::LlegarAPunto(bool* reposoMostrado) {
    // A climb ends at its own height and on the stop's section, where a null section means the
    // ground. The stop is read, taken off the list and then freed, in that order, since
    // LiberarParada deletes the record.
    if (EstaEscalando()) {
        ColocarEn3D(CrearVector3(vPuntoObjetivo.x, fAlturaObjetivo, vPuntoObjetivo.z));
        if (TNodoLista<TParadaRuta*>* nodo = lParadas.DarCabeza()) {
            TParadaRuta* parada = nodo->elemento;
            PonerMuralla(parada->pMuralla);
            lParadas.QuitarNodo(nodo);
            LiberarParada(parada, true);
        }
    } else {
        pUnidad->Colocar(vPuntoObjetivo.x, vPuntoObjetivo.z);
    }
    // Ends this climb before the next point is taken, because TomarSiguientePunto may start
    // another one and its flag and height would be lost if this came later.
    PonerEscalada(false, -1, 0.0f);
    if (lPuntosRuta.DarNumElementos() == 0) {
        nEstado = MOVIMIENTO_PARADO;
    } else {
        (void)TomarSiguientePunto(false);
    }
    // Covers both ways of stopping: the route ran out, or the next climb could not start.
    if (nEstado != MOVIMIENTO_PARADO) {
        return;
    }
    *reposoMostrado = DebeMostrarReposo();
    // A dead soldier gets no idle pose. The flag handed back keeps ActualizarAvance from covering
    // the idle pose with the walk in the same tick.
    if ((*reposoMostrado || (nFlags & FLAG_MOVIMIENTO_PUNTOS) != 0) && pUnidad->DarVida() > 0) {
        MostrarReposo();
        *reposoMostrado = true;
    }
    nFlags &= ~FLAG_MOVIMIENTO_PUNTOS;
}

// The route must hold a point. Only the first stop is compared with the new target, so stops have
// to be listed in the order the route reaches them.
bool CMovimientoUnidad::TomarSiguientePunto(bool planificando) {
    SacarPrimerPunto();
    const TVector2D hacia = vPuntoObjetivo.Diferencia(pUnidad->DarPosicion2D());
    fOrientacionObjetivo = std::atan2(hacia.z, hacia.x);
    const TNodoLista<TParadaRuta*>* parada = lParadas.DarCabeza();
    if (!parada || !Coinciden(parada->elemento->punto, vPuntoObjetivo, kMismoPunto)) {
        return true;
    }
    return EmpezarEscalada(planificando);
}

// Needs a stop at the head of the list and its point already in vPuntoObjetivo. It just sets the
// climb up; the later ticks move the soldier through AvanzarEscalando.
bool CMovimientoUnidad::EmpezarEscalada(bool planificando) {
    const TParadaRuta& parada = *lParadas.DarCabeza()->elemento;
    const float altura = AlturaEscalada(parada);
    if (parada.idEstructura == -1) {
        PonerEscalada(true, planificando ? -1 : EstructuraTramoTropa(), altura);
        return true;
    }
    const CEstructura* estructura = BuscarEstructura(parada.idEstructura);
    const CCivilizacion* civilizacion = pUnidad->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    // A structure that no longer exists and one the soldier's player sees without life are treated
    // alike: the troop notes the soldier, the rest of the route is dropped and the walk ends.
    if (estructura && estructura->DarVidaVista(jugador) > 0) {
        PonerEscalada(true, parada.idEstructura, altura);
        return true;
    }
    if (CTropa* tropa = DarTropa()) {
        tropa->AnotarUnidadDetenida(pUnidad->DarHandle());
    }
    nEstado = MOVIMIENTO_PARADO;
    VaciarPuntos();
    return false;
}

// Picks the height in order: the walkway of the stop's section, the ramp of the carrier the
// soldier is after, and otherwise the terrain at the target, for a climb down.
float CMovimientoUnidad::AlturaEscalada(const TParadaRuta& parada) const {
    if (parada.pMuralla) {
        return parada.pMuralla->alturaPaseo;
    }
    if (const CTropa* contenedora = DarTropaContenedora()) {
        const TDefUnidad* tipo = contenedora->DarDefUnidad();
        return tipo ? tipo->alturaRampa : 0.0f;
    }
    const CMundo* mundo = pUnidad->DarMundo();
    return mundo ? mundo->DarAlturasTerreno().DarAltura(vPuntoObjetivo.x, vPuntoObjetivo.z)
                 : 0.0f;
}

int32_t CMovimientoUnidad::EstructuraTramoTropa() const {
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* suyo = tropa ? tropa->DarMovimiento() : nullptr;
    const TNodoTramo* tramo = suyo ? suyo->DarTramoActual() : nullptr;
    return tramo ? tramo->elemento->nIdEstructura : -1;
}

// A soldier in a row follows its row alone: when the row is missing or has no section the answer
// is null, not the troop's section.
const TTramoRuta* CMovimientoUnidad::DarTramoUnidad() const {
    const CTropa* tropa = DarTropa();
    if (!tropa) {
        return nullptr;
    }
    const TNodoTramo* nodo = nullptr;
    if (pUnidad->DarFila() != -1) {
        const CFilaFormacion* fila = tropa->DarFila(pUnidad->DarFila());
        nodo = fila ? fila->DarNodoTramo() : nullptr;
    } else if (const CMovimientoTropa* suyo = tropa->DarMovimiento()) {
        nodo = suyo->DarTramoActual();
    }
    return nodo ? nodo->elemento : nullptr;
}

// Without a troop the answer is false, and a troop that is not marching always lets its soldier
// rest. On the march a soldier in a row rests when the row has no section left and the troop is
// not turning; one without a row rests at a halt section, or with none, while the troop's movement
// still advances.
bool CMovimientoUnidad::DebeMostrarReposo() const {
    const CTropa* tropa = DarTropa();
    if (!tropa) {
        return false;
    }
    if (!Marcha(tropa)) {
        return true;
    }
    const TTramoRuta* tramo = DarTramoUnidad();
    if (pUnidad->DarFila() != -1) {
        // A soldier changing its place would not be idle, but nothing moves a soldier to
        // another place of its row while it marches.
        return !tramo && tropa->DarControl().DarSubestado() != SUBESTADO_GIRAR;
    }
    const CMovimientoTropa* suyo = tropa->DarMovimiento();
    return (!tramo || tramo->nTipo == TRAMO_PARADA) && suyo &&
           suyo->DarEstado() == MOVIMIENTO_AVANZANDO;
}

// --- heading ---

void CMovimientoUnidad::Orientar(const TVector2D& direccion) {
    const float angulo = std::atan2(direccion.z, direccion.x);
    // The rules are tried from the most special to the most general, and the first that returns
    // true has settled the heading.
    if (OrientarEnEscalada(angulo) || OrientarEnFormacion(angulo)) {
        return;
    }
    OrientarLibre(angulo);
}

bool CMovimientoUnidad::OrientarEnEscalada(float angulo) {
    // Applies with a standing wall ladder as the passage or with no passage at all. A soldier
    // after a carrier is left to the other heading rules.
    if (!EstaEscalando() || !(DarPaso() || nIdPaso == -1) || DarTropaContenedora()) {
        return false;
    }
    // Down it climbs facing the wall.
    const bool subiendo = pUnidad->DarPosicion3D().y < fAlturaObjetivo;
    PonerOrientacionUnidad(subiendo ? angulo : angulo - kPi);
    return true;
}

// A soldier with no column has no place in the formation, so it counts as having none.
const CDefFormacion* CMovimientoUnidad::DarFormacionUnidad() const {
    const CTropa* tropa = DarTropa();
    return tropa && pUnidad->DarColumna() != -1 ? tropa->DarFormacion() : nullptr;
}

// True means the heading is decided, which includes leaving it as it is. False hands soldiers
// without a formation, or in a disordered one, over to OrientarLibre.
bool CMovimientoUnidad::OrientarEnFormacion(float angulo) {
    const CDefFormacion* formacion = DarFormacionUnidad();
    if (!formacion || (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0) {
        return false;
    }
    const CTropa* tropa = DarTropa();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (tipo && std::strcmp(tipo->tipo, "CARRO") == 0 && pUnidad->DarFila() != -1) {
        OrientarCarro(angulo);
        return true;
    }
    const CMovimientoTropa* suyo = tropa->DarMovimiento();
    // Returns true without a change: the soldier keeps its present heading while either side has
    // orienting switched off.
    if (!bOrientar || (suyo && (suyo->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA) == 0)) {
        return true;
    }
    const TTramoRuta* tramo = DarTramoUnidad();
    if (Marcha(tropa) && tropa->DarControl().DarSubestado() == SUBESTADO_MOVER && tramo) {
        if (tramo->nTipo == TRAMO_GIRO) {
            const float giro = Normalizada(tramo->fAnguloFin - tramo->fAnguloInicio);
            const float desvio = Normalizada(angulo - tropa->DarAngulo());
            // Keeps the heading when the soldier's way leans against the turn, or leans moderately
            // off the troop's heading. In a turn from 0 to 1.5, a lean of -0.2 or of 1.0 is
            // ignored, while 0.3 or 2.0 is followed.
            if ((giro < 0.0f && desvio > 0.0f) || (giro > 0.0f && desvio < 0.0f) ||
                (std::fabs(desvio) > kGiroTramoMinimo && std::fabs(desvio) < kGiroTramoMaximo)) {
                return true;
            }
        } else if (tramo->nTipo == TRAMO_RECTO) {
            // On a straight section the soldier takes the section's heading, so small sidesteps to
            // regain its place do not make it waver.
            angulo = tramo->fAngulo;
        }
    }
    PonerOrientacionUnidad(EstaSobrePaso() ? -angulo : angulo);
    return true;
}

namespace {

// The troop's heading moved half a radian towards the side the difference turns to.
float HaciaElLado(float rumbo, float diferencia, float signo) {
    // With a heading of 1.0 and a positive difference, signo 1 gives 1.5 and signo -1 gives 0.5; a
    // difference of exactly 0 keeps 1.0.
    if (diferencia > 0.0f) {
        return rumbo + signo * kGiroCarro;
    }
    return diferencia < 0.0f ? rumbo - signo * kGiroCarro : rumbo;
}

}  // namespace

// Reached from OrientarEnFormacion, which has already found a troop and a formation; both are used
// here without a check.
void CMovimientoUnidad::OrientarCarro(float angulo) {
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* suyo = tropa->DarMovimiento();
    // Without a troop movement the target is the present heading, so a turning cart gets a
    // difference of 0 and faces straight along it.
    const float objetivo = suyo ? suyo->DarOrientacionObjetivo() : tropa->DarAngulo();
    const float rumbo = tropa->DarAngulo();
    const bool girando = tropa->DarControl().DarSubestado() == SUBESTADO_GIRAR ||
                         (tropa->DarFormacion()->flags & (FLAG_GIRO_DER | FLAG_GIRO_IZQ)) != 0;
    float orientacion = angulo;
    if (girando) {
        orientacion = HaciaElLado(rumbo, Normalizada(objetivo - rumbo), 1.0f);
    } else if (suyo && suyo->DarEstado() == MOVIMIENTO_PARADO &&
               tropa->DarFormacion() != pUnidad->DarDefUnidad()->formacionEstandar) {
        // A cart standing in another formation keeps across its way.
        orientacion = HaciaElLado(rumbo, Normalizada(objetivo - angulo), -1.0f);
    }
    PonerOrientacionUnidad(orientacion);
}

// Turns by one step per tick towards the way, along the shorter side. From 0 to 1.0 at 0.419 per
// tick the headings are 0.419, 0.838 and then 1.0.
void CMovimientoUnidad::OrientarLibre(float angulo) {
    const float anterior = pUnidad->DarAngulo();
    const float resto = Normalizada(angulo - anterior);
    float orientacion = angulo;
    float paso = fVelocidadGiro;
    if (std::fabs(resto) > kGiroInmediato) {
        nFlags |= FLAG_MOVIMIENTO_GIRO_GRADUAL;
        const CTropa* tropa = DarTropa();
        // A running troop's soldiers turn twice as fast, to keep up with their quicker steps.
        if (tropa && tropa->EstaCorriendo()) {
            paso *= 2.0f;
        }
        bGiroNegativo = resto > 0.0f ? 0 : 1;
        orientacion = anterior + (resto > 0.0f ? paso : -paso);
        // When the step would leave the soldier no closer than before, it takes the final heading
        // instead. At 0.838 with 0.162 left, a step to 1.257 would be 0.257 off, so 1.0 is taken
        // and the heading does not swing around it.
        if (std::fabs(resto) <= std::fabs(Normalizada(angulo - orientacion))) {
            orientacion = angulo;
        }
        orientacion = AjustarASeccion(anterior, orientacion, paso);
    }
    PonerOrientacionUnidad(EstaSobrePaso() ? -angulo : orientacion);
}

// A soldier of a loose formation marching along a section takes the section's heading when its
// turn steps over it.
float CMovimientoUnidad::AjustarASeccion(float anterior, float nueva, float paso) const {
    const CDefFormacion* formacion = DarFormacionUnidad();
    const CTropa* tropa = DarTropa();
    const TTramoRuta* tramo = DarTramoUnidad();
    // The order of the tests matters: a formation implies a troop, so Marcha is reached with a
    // troop that is not null.
    if (!formacion || (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) == 0 || !Marcha(tropa) ||
        !tramo || (tramo->nTipo != TRAMO_RECTO && tramo->nTipo != TRAMO_GIRO)) {
        return nueva;
    }
    const float seccion = Normalizada2Pi(tramo->fAngulo);
    const float b = Normalizada2Pi(anterior);
    const float h = Normalizada2Pi(nueva);
    const bool cruza = (b <= seccion && seccion < h) || (h < seccion && seccion <= b);
    // The limit of two steps rejects a false crossing where the angle wraps. Going from 6.2 to 6.6
    // gives h of about 0.317, and a section at 3.0 would seem to lie between them; the gap of
    // nearly 5.9 rules it out.
    return std::fabs(h - b) < 2.0f * paso && cruza ? seccion : nueva;
}

// Holds for a climb with a standing wall ladder as its passage, when the soldier is already higher
// than its troop and no carrier is involved.
bool CMovimientoUnidad::EstaSobrePaso() const {
    const CTropa* tropa = DarTropa();
    return EstaEscalando() && nIdPaso != -1 && DarPaso() && tropa && !DarTropaContenedora() &&
           tropa->DarPosicion3D().y < pUnidad->DarPosicion3D().y;
}

// --- speed ramp ---

void CMovimientoUnidad::ActualizarVelocidad(bool llegado, bool* poseLibre) {
    const CTropa* tropa = DarTropa();
    // The wait counts down first and the ramp starts in the same tick it reaches 0: with a wait of
    // 3, two ticks pass unchanged and the third already changes the speed. A braking ramp shows
    // its pose at that moment.
    if (nEspera != 0 && --nEspera == 0 && fAceleracion < 0.0f) {
        const bool sigueTramo = tropa && Marcha(tropa) && DarTramoUnidad();
        if (!llegado || sigueTramo) {
            if (CCuerpoUnidad* cuerpo = pUnidad->DarCuerpo()) {
                cuerpo->Frenar(false);
            }
        } else {
            MostrarReposo();
        }
        *poseLibre = false;
    }
    if (nEspera != 0 || fAceleracion == 0.0f) {
        return;
    }
    // A soldier on its own has no troop speeds to bound it: braking ends at 0, and speeding up
    // goes on until PonerAceleracion ends the ramp.
    if (!tropa) {
        fVelocidad += fAceleracion;
        if (fAceleracion < 0.0f && fVelocidad < 0.0f) {
            fVelocidad = 0.0f;
        }
        return;
    }
    if (fAceleracion > 0.0f) {
        fVelocidad = std::fmin(fVelocidad + fAceleracion, tropa->DarVelocidadCorrer());
        return;
    }
    // In a troop braking stops at half the walking speed. With a walk of 0.2 the floor is 0.1, so
    // 0.15 braked by 0.03 goes to 0.12 and then to 0.1 instead of 0.09.
    const float piso = 0.5f * tropa->DarVelocidadAndar();
    fVelocidad = std::fmax(fVelocidad + fAceleracion, piso);
    if (fVelocidad > piso) {
        return;
    }
    // At the floor the soldier rests if it has arrived and has no row section to follow on the
    // march; otherwise it goes on walking slowly.
    const bool sinTramo = pUnidad->DarFila() == -1 || !Marcha(tropa) || !DarTramoUnidad();
    if (llegado && sinTramo) {
        MostrarReposo();
    } else {
        MostrarAndar();
    }
    *poseLibre = false;
}

// --- the wall section under the soldier ---

void CMovimientoUnidad::ActualizarMuralla() {
    if (!pMuralla) {
        return;
    }
    const TVector2D posicion = pUnidad->DarPosicion2D();
    // Standing on its own section is not enough to keep it when the row is crossing a joint and
    // the next section also holds the soldier.
    if (pMuralla->ContienePunto(posicion) && !EnOtraMurallaDeFila(posicion)) {
        return;
    }
    // Looks through the sections that meet this one at its segments and takes the first that
    // contains the soldier. With no match the old section stays.
    for (int i = 0; i < pMuralla->segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* union_ = pMuralla->segmentos[i];
        for (CMuralla* muralla : {union_->murallaEnA, union_->murallaEnB}) {
            if (muralla && muralla->ContienePunto(posicion)) {
                PonerMuralla(muralla);
                return;
            }
        }
    }
}

// The row crosses a joint to another section, and the soldier already stands on it.
bool CMovimientoUnidad::EnOtraMurallaDeFila(const TVector2D& posicion) const {
    const CTropa* tropa = DarTropa();
    const CFilaFormacion* fila = tropa ? tropa->DarFila(pUnidad->DarFila()) : nullptr;
    const CSegmentoMuralla* union_ = fila ? fila->DarUnionMuralla() : nullptr;
    if (!union_) {
        return false;
    }
    for (const CMuralla* muralla : {union_->muralla, union_->murallaEnA, union_->murallaEnB}) {
        if (muralla && muralla != pMuralla && muralla->ContienePunto(posicion)) {
            return true;
        }
    }
    return false;
}

// --- turning in place ---

void CMovimientoUnidad::Girar(float orientacion) {
    if (EstaEscalando()) {
        return;
    }
    nEstado = MOVIMIENTO_GIRANDO;
    fOrientacionObjetivo = orientacion;
    VaciarPuntos();
    VaciarParadas(true);
    const float angulo = pUnidad ? pUnidad->DarAngulo() : orientacion;
    // A positive difference means the target lies on the negative side. Without a soldier the
    // difference is 0 and the turn counts as positive.
    bGiroNegativo = Normalizada(angulo - orientacion) > 0.0f ? 1 : 0;
    nFlags &= ~FLAG_MOVIMIENTO_PUNTOS;
}

// The side is worked out afresh each tick from the angle left. With 1.0 to go at 0.419 per tick it
// turns twice, and the last 0.162, less than a step, is taken at once and ends the turn.
void CMovimientoUnidad::ActualizarGiro() {
    if (EsperaArma()) {
        return;
    }
    nFlags &= ~FLAG_MOVIMIENTO_GIRO_GRADUAL;
    const float angulo = pUnidad->DarAngulo();
    const float resto = Normalizada(fOrientacionObjetivo - angulo);
    // A dead soldier still turns, but its body is not given the turning poses.
    CCuerpoUnidad* cuerpo = pUnidad->DarVida() > 0 ? pUnidad->DarCuerpo() : nullptr;
    if (resto > 0.0f && resto - fVelocidadGiro >= 0.0f) {
        PonerOrientacionUnidad(angulo + fVelocidadGiro);
        if (cuerpo) {
            cuerpo->GirarIzquierda();
        }
        return;
    }
    if (resto < 0.0f && resto + fVelocidadGiro <= 0.0f) {
        PonerOrientacionUnidad(angulo - fVelocidadGiro);
        if (cuerpo) {
            cuerpo->GirarDerecha();
        }
        return;
    }
    PonerOrientacionUnidad(fOrientacionObjetivo);
    nEstado = MOVIMIENTO_PARADO;
    const TDefUnidad* definicion = pUnidad->DarDefUnidad();
    // Soldiers that prepare a weapon are not put in the idle pose after a turn; the others are, if
    // alive.
    if (!(definicion && (definicion->flags & FLAG_PREPARA_ARMA) != 0) && pUnidad->DarVida() > 0) {
        MostrarReposo();
    }
}
