/*
 * Drives the guards of an escort from their slots into the march, ticking through three states:
 * inactive, positioning and following. Init binds the group and the placement, which the other
 * methods use unchecked, so it has to come first. Iniciar sends the guards out, and Actualizar
 * then either retries, starts the march, regulates speeds or re-plans after a new path.
 * Re-planning bends the escorted troop's turns, traces the guards' lanes from the bent route and
 * then sets the turn rates, in that order. Each guard record carries the destination, speeds and
 * retry count that these steps share.
 */
#include "ai/groups/SeguidorEscolta.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/CarrilGuardia.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/groups/PasoSeguidor.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "movement/Direccion.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

// The straight sections around a turn, as unit directions, and which way it turns (cross of
// the two, >= 0 to the left). False when either side has no straight.
struct TGiroVecinos {
    TVector2D antes;
    // A point on the line of the straight before the turn, from which Pie measures; inicioDespues
    // does the same for the straight after.
    TVector2D finAntes;
    const TNodoTramo* nodoAntes = nullptr;
    TVector2D despues;
    TVector2D inicioDespues;
    const TNodoTramo* nodoDespues = nullptr;
    // With both directions of unit length this is the sine of the angle between them, from -1 to
    // 1; a right angle gives one of the two ends. Only its sign matters to the choice of inner and
    // outer flank.
    float cruce = 0.0f;
};

namespace {

// Placement sides: ahead, behind, then the two flanks.
constexpr int32_t kLadoDelante = 0;
// LadoDeGuardia takes every value other than these two for a flank.
constexpr int32_t kLadoDetras = 1;

// The stored pair is x and z on the ground plane, as Enviar wrote it.
TVector2D Destino(const TGuardiaEscolta& guardia) {
    return CrearVector2D(guardia.destino[0], guardia.destino[1]);
}

// Compares squares, so no root is needed; a troop exactly at the arrival radius has arrived.
bool EnDestino(const CTropa& tropa, const TGuardiaEscolta& guardia) {
    return DistanciaPlano2(tropa.DarPosicion2D(), Destino(guardia)) <= kLlegadaGuardia2;
}

TLadoGuardia LadoDeGuardia(int32_t lado) {
    if (lado == kLadoDelante) {
        return TLadoGuardia::DELANTE;
    }
    return lado == kLadoDetras ? TLadoGuardia::DETRAS : TLadoGuardia::FLANCO;
}

// Both nodes are required as well as the directions, because Replanificar moves the ends of those
// sections. After false the contents may be half filled and are not to be read.
bool DarVecinos(const TNodoTramo* giro, TGiroVecinos* vecinos) {
    if (!DarTramosRectosVecinos(giro, &vecinos->antes, &vecinos->finAntes, nullptr,
                                &vecinos->nodoAntes, &vecinos->despues, nullptr,
                                &vecinos->inicioDespues, &vecinos->nodoDespues, nullptr) ||
        !vecinos->nodoAntes || !vecinos->nodoDespues) {
        return false;
    }
    vecinos->antes = Unitario(vecinos->antes);
    vecinos->despues = Unitario(vecinos->despues);
    vecinos->cruce = vecinos->antes.ProductoCruzado(vecinos->despues);
    return true;
}

// The foot of the perpendicular from the point on the line through origen along the unit
// direction.
TVector2D Pie(const TVector2D& punto, const TVector2D& origen, const TVector2D& direccion) {
    // Holds only for a direction of unit length. From (3, 4) to the line through (1, 1) along (1,
    // 0) the difference is (2, 3), its product with the direction 2, and the foot (3, 1).
    return origen.Sumar(direccion.Escalar(punto.Diferencia(origen).ProductoEscalar(direccion)));
}

float VelocidadMaxima(const CTropa& tropa) {
    const CMovimientoTropa* movimiento = tropa.DarMovimiento();
    const float unidades = movimiento ? movimiento->DarVelocidadMaximaUnidades() : 0.0f;
    return std::max(tropa.DarVelocidad(), unidades);
}

// Null is let through, since GiroDeTropa gives null for a troop that is gone or has no such turn.
void FijarPaso(TTramoRuta* giro, float paso) {
    if (giro) {
        giro->bVelocidadPropia = 1;
        giro->fVelocidadTramo = paso;
    }
}

// The index counts turns only, not straights, which is why Replanificar raises its own count at
// turns alone.
TTramoRuta* GiroDeTropa(const CTropa* tropa, int32_t indice) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    const TNodoTramo* nodo = movimiento ? movimiento->DarTramoCurvo(indice) : nullptr;
    return nodo ? nodo->elemento : nullptr;
}

}  // namespace

// Everything is cleared before the check, so a failed call leaves the follower inactive with no
// stale pointers. The heading keeps its old value until Iniciar or a load sets it.
int CSeguidorEscolta::Init(CGrupoEscolta* nuevoGrupo, CColocacionEscolta* nuevaColocacion) {
    End();
    estado = ST_SEGUIDOR_INACTIVO;
    grupo = nullptr;
    colocacion = nullptr;
    if (!nuevoGrupo || !nuevaColocacion) {
        return 1;
    }
    grupo = nuevoGrupo;
    colocacion = nuevaColocacion;
    activo = true;
    return 0;
}

// The slot is looked up by side and ring, and the id check then keeps a guard from walking to a
// place that is now held by another troop.
const TPuestoEscolta* CSeguidorEscolta::DarPuesto(const TGuardiaEscolta& guardia) const {
    const TPuestoEscolta* puesto = colocacion->DarPuesto(guardia.lado, guardia.anillo);
    return puesto && puesto->idGuardia == guardia.idTropa ? puesto : nullptr;
}

void CSeguidorEscolta::Enviar(TGuardiaEscolta* guardia, CTropa* tropa) {
    const TPuestoEscolta* puesto = DarPuesto(*guardia);
    if (!puesto) {
        return;
    }
    // The guard keeps its own copy of the point, and arrival is judged against that copy. Without
    // a slot the earlier destination stays as it was.
    guardia->destino[0] = puesto->posicion.x;
    guardia->destino[1] = puesto->posicion.z;
    (void)OrdenarMoverTropa(tropa, puesto->posicion, rumbo, true);
}

void CSeguidorEscolta::Iniciar(float nuevoRumbo) {
    if (!activo) {
        return;
    }
    // Set before the loop, because Enviar passes it on in each order.
    rumbo = nuevoRumbo;
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (guardia->colocado && tropa) {
            Enviar(guardia, tropa);
        }
    }
    estado = ST_SEGUIDOR_POSICIONANDOSE;
}

void CSeguidorEscolta::Parar() {
    if (!activo) {
        return;
    }
    if (CTropa* escoltado = grupo->DarEscoltado()) {
        (void)escoltado->DarControl().Parar();
        // The brain is halted as well as the movement, and Arrancar is what sets it going again.
        // One that is already halted is not halted twice.
        CCerebroTropa* cerebro = escoltado->DarCerebro();
        if (cerebro && !cerebro->EstaDetenido()) {
            (void)cerebro->Detener();
        }
    }
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (guardia->colocado && tropa) {
            (void)tropa->DarControl().Parar();
        }
    }
    estado = ST_SEGUIDOR_INACTIVO;
}

void CSeguidorEscolta::Actualizar() {
    if (!activo) {
        return;
    }
    if (estado == ST_SEGUIDOR_POSICIONANDOSE) {
        // With all guards in place but the escorted troop not ready, the other branch does no
        // harm: Reintentar passes over every guard that stands on its destination.
        if (HanLlegado() && PuedeMarchar()) {
            Arrancar();
        } else {
            Reintentar();
        }
    } else if (estado == ST_SEGUIDOR_SIGUIENDO_ESCOLTA) {
        Seguir();
    }
}

// One guard without a troop, still busy or off its point holds back the whole march. A group with
// no guards counts as arrived.
bool CSeguidorEscolta::HanLlegado() const {
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        const CTropa* tropa = grupo->DarTropa(*guardia);
        if (!tropa || !EstaTropaOciosa(*tropa) || !EnDestino(*tropa, *guardia)) {
            return false;
        }
    }
    return true;
}

// Released without a route, the escorted troop would set off alone on the route it is given
// later; walking, it has left the point its guard was laid out round.
bool CSeguidorEscolta::PuedeMarchar() const {
    const CTropa* escoltado = grupo->DarEscoltado();
    const CCerebroTropa* cerebro = escoltado ? escoltado->DarCerebro() : nullptr;
    // Without an escorted troop there is no brain either, so the first test already answers true
    // and the pointer is not followed; Arrancar then stops at its own check for movement.
    return !cerebro || (cerebro->DarRuta() && EstaTropaOciosa(*escoltado));
}

// Every guard on its slot: the escorted troop goes on and the guards march at its speed, all but
// a guard behind it whose slot was cut short, which waits.
void CSeguidorEscolta::Arrancar() {
    // The state changes even if the escorted troop is gone or cannot move; Seguir then does
    // nothing.
    estado = ST_SEGUIDOR_SIGUIENDO_ESCOLTA;
    CTropa* escoltado = grupo->DarEscoltado();
    CMovimientoTropa* movimiento = escoltado ? escoltado->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    if (CCerebroTropa* cerebro = escoltado->DarCerebro()) {
        (void)cerebro->Reanudar();
    }
    // The speed returned here becomes the base speed of every guard that can move.
    const float velocidad = ArrancarLider(movimiento);
    // Ends as the widest formation of the escort: widths of 6, 9 and 4 give 9. The escorted
    // troop's turn width is then set from it.
    float ancho = escoltado->DarAnchoFormacion();
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (!tropa || !tropa->DarMovimiento()) {
            continue;
        }
        // The base stays at marching speed even for a guard that sets off stopped, so that
        // RegularVelocidades still has a speed to work from later.
        guardia->velocidadBase = velocidad;
        guardia->velocidadActual =
            EsperaAlEscoltado(*guardia, *tropa, *escoltado) ? 0.0f : velocidad;
        ArrancarGuardia(tropa, guardia->velocidadActual);
        ancho = std::max(ancho, tropa->DarAnchoFormacion());
    }
    movimiento->PonerAnchoGiro(ancho);
    movimiento->PonerValorEscolta(colocacion->DarRadio());
}

// Guards still off their slot: a busy one waits 30 ticks once idle before it is sent again.
void CSeguidorEscolta::Reintentar() {
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (!guardia->colocado || !tropa || EnDestino(*tropa, *guardia)) {
            continue;
        }
        // The count lives in the guard's record, so each guard waits out its own delay across
        // ticks.
        if (TocaReintentar(*tropa, &guardia->cuentaReintento)) {
            Enviar(guardia, tropa);
        }
    }
}

void CSeguidorEscolta::Seguir() {
    CTropa* escoltado = grupo->DarEscoltado();
    const CMovimientoTropa* movimiento = escoltado ? escoltado->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    // A tick does one or the other: while a new path is being worked in, speeds are left alone.
    if ((movimiento->DarFlags() & FLAG_MOVIMIENTO_CAMINO_PLANIFICADO) != 0) {
        Replanificar(escoltado);
    } else {
        RegularVelocidades(*escoltado);
    }
}

bool CSeguidorEscolta::DarObjetivo(const TGuardiaEscolta& guardia, const CTropa& escoltado,
                                   TVector2D* objetivo, float* distancia) const {
    const TPuestoEscolta* puesto = DarPuesto(guardia);
    if (!puesto) {
        return false;
    }
    // The slot is kept in the escorted troop's own frame and turned by its present angle, so it
    // swings round with the troop. At angle 0, a local direction of (0, -1) and a distance of 10
    // put the slot of a troop at (50, 50) at (50, 40).
    const TVector2D local = puesto->direccionLocal.Escalar(puesto->distancia);
    *objetivo = escoltado.DarPosicion2D().Sumar(local.Rotar(escoltado.DarAngulo()));
    *distancia = puesto->distancia;
    return true;
}

// Its slot was cut short, at the map's edge or a wall: its lane runs the escorted troop's route
// a slot's distance behind it, so until the troop has drawn that far away, the guard's turns lie
// ahead of the troop's.
bool CSeguidorEscolta::EsperaAlEscoltado(const TGuardiaEscolta& guardia, const CTropa& tropa,
                                         const CTropa& escoltado) const {
    const TPuestoEscolta* puesto = DarPuesto(guardia);
    if (!puesto || guardia.lado != kLadoDetras) {
        return false;
    }
    // The arrival radius is taken off because a guard may stand that much short of a full slot and
    // still be in place. With a radius of 2 and a slot 20 behind, it waits only while nearer than
    // 18.
    const float corte = puesto->distancia - std::sqrt(kLlegadaGuardia2);
    return DistanciaPlano2(tropa.DarPosicion2D(), escoltado.DarPosicion2D()) < corte * corte;
}

void CSeguidorEscolta::RegularVelocidades(const CTropa& escoltado) {
    const CMovimientoTropa* movimiento = escoltado.DarMovimiento();
    // Without a section to walk the escorted troop sets no pace, and the guards keep the speeds
    // they have.
    if (!DarPrimerTramo(*movimiento)) {
        return;
    }
    const bool liderGira = EstaEnGiro(*movimiento);
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (!tropa) {
            continue;
        }
        TVector2D objetivo;
        float distancia = 0.0f;
        // These values stand for a guard that is not being held to its slot at the moment or has
        // none: it counts as in place and is not urged on.
        bool fuera = false;
        bool acelerar = false;
        // The speed is tested first so that only a guard already stopped is kept waiting; one that
        // has set off is not stopped again for coming close.
        if (guardia->velocidadActual <= 0.0f && EsperaAlEscoltado(*guardia, *tropa, escoltado)) {
            // Stopped, it waits whatever its own route does: it would come to its turns early.
            fuera = true;
        } else if (MantienePuesto(*tropa, liderGira) &&
                   DarObjetivo(*guardia, escoltado, &objetivo, &distancia)) {
            const TVector2D posicion = tropa->DarPosicion2D();
            fuera = DistanciaPlano2(posicion, objetivo) > kLlegadaGuardia2;
            acelerar = DebeAcelerar(LadoDeGuardia(guardia->lado), escoltado.DarPosicion2D(),
                                    escoltado.DarAngulo(), posicion, objetivo, distancia);
        }
        RegularVelocidadGuardia(tropa, fuera, acelerar, guardia->velocidadBase,
                                &guardia->velocidadActual);
    }
}

// The escorted troop took a new path: its turns are bent round pivots the inner guards can
// sweep, and every troop of the escort turns at the same angular speed.
void CSeguidorEscolta::Replanificar(CTropa* escoltado) {
    // The mark is taken off so that one new path is handled once.
    QuitarFlagsMovimiento(escoltado->DarMovimiento(), FLAG_MOVIMIENTO_CAMINO_PLANIFICADO);
    CListaTramos copia;
    // The returned node is the live section that matches the copy's first, so both lists can be
    // walked side by side.
    TNodoTramo* inicio = CopiarCaminoTropa(*escoltado, &copia);
    // The copy keeps the path as it was while the troop's own sections change.
    TNodoTramo* real = inicio;
    for (const TNodoTramo* nodo = copia.DarCabeza(); nodo && real;
         nodo = nodo->siguiente, real = real->siguiente) {
        TGiroVecinos vecinos;
        if (nodo->elemento->nTipo != TRAMO_GIRO || !DarVecinos(nodo, &vecinos)) {
            continue;
        }
        TVector2D pivote;
        if (!PivoteInterior(vecinos, &pivote)) {
            continue;
        }
        TGiroVecinos vecinosReales;
        if (DarVecinos(real, &vecinosReales)) {
            // Both feet are measured on the copied straights, so moving one turn does not disturb
            // the reckoning of the next. With straights along z = 0 and x = 15 and a pivot at (10,
            // 5), the feet are (10, 0) and (15, 5), both 5 from the pivot.
            const TVector2D pieAntes = Pie(pivote, vecinos.finAntes, vecinos.antes);
            const TVector2D pieDespues = Pie(pivote, vecinos.inicioDespues, vecinos.despues);
            HacerGiroTramo(real->elemento, pivote, pieAntes, pieDespues);
            // The neighbouring straights are made to end and begin where the new arc does;
            // otherwise the path would have gaps.
            vecinosReales.nodoAntes->elemento->vFin = pieAntes;
            vecinosReales.nodoDespues->elemento->vInicio = pieDespues;
        }
    }
    // Has to follow all the bending and precede the lanes, which are copied from the live route.
    RecalcularCaminoTropa(escoltado);
    TrazarCarriles(*escoltado);
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        if (CTropa* tropa = grupo->DarTropa(*grupo->DarGuardia(i))) {
            RecalcularCaminoTropa(tropa);
        }
    }
    int32_t indice = 0;
    real = inicio;
    for (const TNodoTramo* nodo = copia.DarCabeza(); nodo && real;
         nodo = nodo->siguiente, real = real->siguiente) {
        if (nodo->elemento->nTipo != TRAMO_GIRO) {
            continue;
        }
        TGiroVecinos vecinos;
        // A turn without two straight neighbours gets a cross of 0 and still uses up an index, so
        // that later turns keep the same number as in the guards' lanes.
        const float cruce = DarVecinos(nodo, &vecinos) ? vecinos.cruce : 0.0f;
        FijarVelocidadGiro(indice, LadoExteriorGiro(cruce), real->elemento);
        indice++;
    }
    LiberarCopiaCamino(&copia);
}

// Each guard walks a lane of its own beside the escorted troop's route, at its slot's side.
void CSeguidorEscolta::TrazarCarriles(const CTropa& escoltado) {
    CListaTramos ruta;
    (void)CopiarCaminoTropa(escoltado, &ruta);
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        const TPuestoEscolta* puesto = DarPuesto(*guardia);
        if (!tropa || !puesto) {
            continue;
        }
        // Left unturned here, unlike in DarObjetivo: the lane builder takes the offset in the
        // escorted troop's own frame.
        const TVector2D local = puesto->direccionLocal.Escalar(puesto->distancia);
        CListaTramos carril;
        if (CopiarCarrilGuardia(ruta.DarCabeza(), escoltado.DarPosicion2D(), {local.x, local.z},
                                tropa->DarPosicion2D(), &carril)) {
            (void)tropa->DarControl().OrdenMoverCamino(&carril, TGirosLider{}, true, 0.0f);
        }
        // Released on each round, whether or not a lane could be built; without one the guard gets
        // no new order.
        LiberarCopiaCamino(&carril);
    }
    LiberarCopiaCamino(&ruta);
}

// The outermost guard on the inner side walks nearest to the pivot and so has the tightest arc. If
// its turning radius fits, the guards further out have more room.
bool CSeguidorEscolta::PivoteInterior(const TGiroVecinos& vecinos, TVector2D* pivote) const {
    const int32_t lado = LadoInteriorGiro(vecinos.cruce);
    const TPuestoEscolta* puesto = colocacion->DarPuestoExterior(lado);
    const TGuardiaEscolta* guardia = colocacion->DarGuardiaExterior(lado);
    const CTropa* tropa = guardia ? grupo->DarTropa(*guardia) : nullptr;
    if (!puesto || !tropa || !tropa->DarMovimiento()) {
        return false;
    }
    return PivoteCarrilInterior(vecinos.antes, vecinos.finAntes, vecinos.despues,
                                vecinos.inicioDespues, puesto->distancia,
                                tropa->DarMovimiento()->DarRadioGiro(), pivote);
}

// The outer flank's guard sweeps the longest arc: its speed over its own arc's radius sets the
// turn rate of all.
void CSeguidorEscolta::FijarVelocidadGiro(int32_t indice, int32_t ladoExterior,
                                          TTramoRuta* giroEscoltado) {
    const TGuardiaEscolta* exterior = colocacion->DarGuardiaExterior(ladoExterior);
    const CTropa* tropaExterior = exterior ? grupo->DarTropa(*exterior) : nullptr;
    // Speed and arc must come from the same troop: the outer guard if it lives, otherwise the
    // escorted troop with its own turn.
    const CTropa* fuente = tropaExterior ? tropaExterior : grupo->DarEscoltado();
    const TTramoRuta* giro = tropaExterior ? GiroDeTropa(tropaExterior, indice) : giroEscoltado;
    if (!fuente || !giro) {
        return;
    }
    const float radio = giro->vInicio.Diferencia(giro->vCentro).Modulo();
    // A turn that starts on its pivot has no arc to time.
    if (radio <= 0.0f) {
        return;
    }
    // Speed over radius is an angular rate. An outer guard with speed 6 on a radius of 30 gives
    // 0.2; the escorted troop on a radius of 20 then moves at 4 and an inner guard on 10 at 2, so
    // all stay abreast.
    const float paso = VelocidadMaxima(*fuente) / radio;
    FijarPaso(giroEscoltado, paso);
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const CTropa* tropa = grupo->DarTropa(*grupo->DarGuardia(i));
        FijarPaso(GiroDeTropa(tropa, indice), paso);
    }
}

int CSeguidorEscolta::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&estado);
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &rumbo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // Only a complete read makes the follower active. Group and placement are not in the record,
    // and Init resets the state, so Init has to come before the load and not after it.
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}
