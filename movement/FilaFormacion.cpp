/*
 * Moves one row of a troop's formation along the sections of the route, one step per update, by
 * computing a map place for each slot. An Iniciar method sets the row's distance, origin or angle
 * for a section; Actualizar then advances it along a line or around a turn until it reports the
 * section done. Places come from offsets in the troop's frame, which CalcularDesplazamientosFilas
 * derives along with the neighbour a row is spaced against. At a corner the row also puts its
 * soldiers on their places. Saving keeps this progress, with the section stored as a reference
 * into the troop's movement.
 */
#include "movement/FilaFormacion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ControlUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/Direccion.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A quarter turn in radians. On a circle the heading is the radius angle plus this while the angle
// grows, and minus this while it shrinks.
constexpr float kMedioGiro = 1.570796f;
// Lag or lead the spacing rule lets pass, and its step per tick.
constexpr float kHolguraFila = 0.01f;
// Steps add up while the row stays behind: three ticks of lag from zero give 0.021 on top of the
// row's speed.
constexpr float kPasoCorreccion = 0.007f;
// Soldiers this close to their corrected places are put on them when a section ends.
constexpr float kAjusteUnidad2 = 0.0025f;

const TTramoRuta* Tramo(const TNodoTramo* nodo) { return nodo ? nodo->elemento : nullptr; }

bool EsRectoOGiro(const TTramoRuta* tramo) {
    return tramo && (tramo->nTipo == TRAMO_RECTO || tramo->nTipo == TRAMO_GIRO);
}

void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    SerializarFinitosSiOk(archivo, resultado, {&punto->x, &punto->z});
}

// A count of the row's slots: written as it is; on load it must equal the row's and fit in what
// is left of the archive.
bool PasarCuentaPosiciones(CArchivo* archivo, int* resultado, int32_t posiciones,
                           int64_t bytesPorElemento) {
    int32_t cuenta = posiciones;
    SerializarSiOk32(archivo, nullptr, resultado, &cuenta);
    // The size check comes before the caller allocates or reads elements, so a damaged count ends
    // the load first.
    if (*resultado == 0 && !archivo->Escribiendo() &&
        (cuenta != posiciones || !CuentaLegible(archivo, cuenta, bytesPorElemento))) {
        *resultado = 1;
    }
    return *resultado == 0;
}

}  // namespace

// Drops the earlier arrays first, so a row can be initialised again. Zero slots are valid; a
// negative count or failed memory gives 1 and leaves the row with no slots.
int CFilaFormacion::Init(CTropa* tropa, int32_t numero, int32_t posiciones, float velocidad) {
    Liberar();
    if (posiciones < 0) {
        return 1;
    }
    pDesplazamientos = new (std::nothrow) TVector2D[posiciones];
    pPosiciones = new (std::nothrow) TVector2D[posiciones];
    pIdsUnidades = new (std::nothrow) int32_t[posiciones];
    if (!pDesplazamientos || !pPosiciones || !pIdsUnidades) {
        Liberar();
        return 1;
    }
    // new leaves plain integers unset, so the ids need a starting value before anybody looks them
    // up.
    std::fill(pIdsUnidades, pIdsUnidades + posiciones, -1);
    nPosiciones = posiciones;
    pTropa = tropa;
    nNumeroFila = numero;
    fVelocidad = velocidad;
    // With neither a reference row nor the movement to follow, AjustarVelocidad keeps the
    // correction at zero.
    nFilaReferencia = -1;
    bSigueMovimiento = 0;
    return 0;
}

void CFilaFormacion::Liberar() {
    delete[] pDesplazamientos;
    delete[] pPosiciones;
    delete[] pIdsUnidades;
    pDesplazamientos = nullptr;
    pPosiciones = nullptr;
    pIdsUnidades = nullptr;
    nPosiciones = 0;
}

bool CFilaFormacion::FormacionDesordenada() const {
    const CDefFormacion* formacion = pTropa ? pTropa->DarFormacion() : nullptr;
    return formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
}

// A disordered formation whose unit type has the ordered movement flag is not dispersed: it
// advances by distance along the section like a regular row, though still without spacing
// correction or real turns.
bool CFilaFormacion::EsDispersa() const {
    const TDefUnidad* tipo = pTropa ? pTropa->DarDefUnidad() : nullptr;
    return FormacionDesordenada() && !(tipo && (tipo->flags2 & FLAG_MOVIMIENTO_ORDENADO) != 0);
}

bool CFilaFormacion::OrientaPorTramos() const {
    const CMovimientoTropa* movimiento = pTropa ? pTropa->DarMovimiento() : nullptr;
    return movimiento && (movimiento->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA) != 0;
}

// The middle is taken from the two end slots alone: ends at (2, 4) and (6, 4) give (4, 4),
// whatever lies between. In a disordered formation the ends mean nothing, so the troop's position
// stands in, as it does for an empty row.
TVector2D CFilaFormacion::DarCentro(TVector2D* centro) const {
    TVector2D punto;
    if (nPosiciones == 1) {
        punto = pPosiciones[0];
    } else if (FormacionDesordenada() || nPosiciones < 1) {
        punto = pTropa ? pTropa->DarPosicion2D() : TVector2D();
    } else {
        punto = pPosiciones[0].Sumar(pPosiciones[nPosiciones - 1]).Escalar(0.5f);
    }
    if (centro) {
        *centro = punto;
    }
    return punto;
}

// Needs a current section. The row ends here when nothing, a point or a step follows. A stop
// counts as the end only if nothing, another stop or a point comes after it, or if the current
// section has a wall link.
bool CFilaFormacion::EsUltimoTramo() const {
    const TNodoTramo* siguiente = pNodoTramo->siguiente;
    const TTramoRuta* tramo = Tramo(siguiente);
    if (!tramo || tramo->nTipo == TRAMO_PUNTO || tramo->nTipo == TRAMO_PASO) {
        return true;
    }
    if (tramo->nTipo != TRAMO_PARADA) {
        return false;
    }
    const TTramoRuta* despues = Tramo(siguiente->siguiente);
    return !despues || despues->nTipo == TRAMO_PARADA || despues->nTipo == TRAMO_PUNTO ||
           pNodoTramo->elemento->pUnion != nullptr;
}

// True tells the caller that the row is through with its section. A row without a section also
// returns true, but leaves bTerminada as it was.
bool CFilaFormacion::Actualizar() {
    if (!pNodoTramo || !pNodoTramo->elemento) {
        return true;
    }
    const bool ultimo = EsUltimoTramo();
    switch (pNodoTramo->elemento->nTipo) {
        case TRAMO_RECTO:
            return AvanzarRecto(ultimo);
        case TRAMO_GIRO:
            // A turn is walked as an arc only by an ordered formation that takes its heading from
            // the route; others cross it in a straight line along the section's direction.
            return !FormacionDesordenada() && OrientaPorTramos() ? Girar() : AvanzarRecto(ultimo);
        default:
            bTerminada = 1;
            return true;
    }
}

// Turns each offset to the heading and then pulls the row back by its own forward offset, so base
// is where the row stands, not the troop. With base (10, 5), angle 0 and forward offset 3, a slot
// offset of (3, 1) lands on (10, 6).
void CFilaFormacion::ColocarPosiciones(const TVector2D& base, float angulo) {
    const TVector2D atras = DireccionAngulo(angulo).Escalar(-fDesplazamientoFrontal);
    if (!pUnionMuralla) {
        for (int32_t i = 0; i < nPosiciones; i++) {
            pPosiciones[i] = base.Sumar(pDesplazamientos[i].Rotar(angulo)).Sumar(atras);
        }
        return;
    }
    if (nPosiciones < 2) {
        return;
    }
    // A pair on a wall keeps its sides: it never swaps while it advances.
    const TVector2D a = base.Sumar(pDesplazamientos[0].Rotar(angulo)).Sumar(atras);
    const TVector2D b = base.Sumar(pDesplazamientos[1].Rotar(angulo)).Sumar(atras);
    const TVector2D antes = pPosiciones[1].Diferencia(pPosiciones[0]);
    // A negative product means the line from slot 0 to slot 1 would reverse: (0, 1) before and (0,
    // -1) now give -1, so the two places are exchanged.
    const bool cruzada = antes.ProductoEscalar(b.Diferencia(a)) < 0.0f;
    pPosiciones[0] = cruzada ? b : a;
    pPosiciones[1] = cruzada ? a : b;
}

// Advances by distance, or around the troop when the row is dispersed. The spacing correction is
// worked out after the places, so it acts from the next tick on.
bool CFilaFormacion::AvanzarRecto(bool ultimo) {
    CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    bool terminada = false;
    if (EsDispersa()) {
        const TVector2D posicion = pTropa->DarPosicion2D();
        for (int32_t i = 0; i < nPosiciones; i++) {
            pPosiciones[i] = posicion.Sumar(pDesplazamientos[i].Rotar(pTropa->DarAngulo()));
        }
        // A dispersed row measures no distance of its own; it is done once the troop's movement
        // has left the section.
        terminada = !movimiento || movimiento->DarTramoActual() != pNodoTramo;
    } else {
        fRecorrido += fVelocidad + fCorreccionVelocidad;
        const bool sinLimite = ultimo && pUnionMuralla;
        // On the last section the row stops at its own offset from the end, so the formation keeps
        // its depth: for length 20, a row with forward offset 3 stops at 23 and one with -2 at 18.
        // On earlier sections the limit is the corner itself. A row on a wall has no limit in its
        // last section.
        const float limite = ultimo ? fLongitudTramo + fDesplazamientoFrontal : fLongitudTramo;
        if (!sinLimite && fRecorrido > limite) {
            fRecorrido = limite;
            terminada = true;
        }
        const float angulo = OrientaPorTramos() ? tramo.fAngulo : pTropa->DarAngulo();
        ColocarPosiciones(vOrigen.Sumar(tramo.vDireccion.Escalar(fRecorrido)), angulo);
    }
    AjustarVelocidad();
    if (terminada) {
        bTerminada = 1;
        if (!EsDispersa() && OrientaPorTramos()) {
            AlinearFinRecto();
        }
        if (ultimo && pUnionMuralla && movimiento) {
            movimiento->SaltarAlFinal();
        }
    }
    return terminada;
}

// Sets the extra speed that holds the row at its depth behind or ahead of its reference, which is
// either the troop's movement or another row. Disordered formations, rows without a reference and
// rows on a wall get none.
void CFilaFormacion::AjustarVelocidad() {
    if (FormacionDesordenada() || (nFilaReferencia == -1 && !bSigueMovimiento) ||
        pUnionMuralla) {
        fCorreccionVelocidad = 0.0f;
        return;
    }
    float recorridoReferencia = 0.0f;
    float frontalReferencia = 0.0f;
    bool cuenta = false;
    if (bSigueMovimiento) {
        const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
        // Distances are measured per section, so they can be compared only while both are on the
        // same node; otherwise the correction drops to zero.
        cuenta = movimiento && pNodoTramo && movimiento->DarTramoActual() == pNodoTramo;
        recorridoReferencia = movimiento ? movimiento->DarRecorrido() : 0.0f;
    } else {
        const CFilaFormacion* referencia = pTropa->DarFila(nFilaReferencia);
        cuenta = referencia && pNodoTramo && referencia->pNodoTramo == pNodoTramo;
        if (referencia) {
            recorridoReferencia = referencia->fRecorrido;
            frontalReferencia = referencia->fDesplazamientoFrontal;
        }
    }
    if (!cuenta) {
        fCorreccionVelocidad = 0.0f;
        return;
    }
    // The distance the row should have: a reference at 10 with forward offset 4 and an own offset
    // of 1 give 7.
    const float objetivo = recorridoReferencia + fDesplazamientoFrontal - frontalReferencia;
    // A correction of the wrong sign first returns to zero and only grows the other way on the
    // next tick. Within the margin it does not build up: at 7.005 for a target of 7 it is a single
    // step back, at 6.995 it is zero.
    if (fRecorrido < objetivo - kHolguraFila) {
        fCorreccionVelocidad = fCorreccionVelocidad < 0.0f ? 0.0f
                                                           : fCorreccionVelocidad + kPasoCorreccion;
    } else if (fRecorrido > objetivo + kHolguraFila) {
        fCorreccionVelocidad = fCorreccionVelocidad > 0.0f ? 0.0f
                                                           : fCorreccionVelocidad - kPasoCorreccion;
    } else {
        fCorreccionVelocidad = fRecorrido > objetivo ? -kPasoCorreccion : 0.0f;
    }
}

// One step around the section's centre. The speed is used as radians per tick, and the sign of the
// normalised remainder picks the side, so an end angle across the wrap of pi is still reached the
// short way.
bool CFilaFormacion::Girar() {
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    float resto = tramo.fAnguloFin - fAnguloGiro;
    NormalizarAnguloPi(&resto);
    const float paso = tramo.bVelocidadPropia ? tramo.fVelocidadTramo : fVelocidad;
    // The margin on top of the step ends the turn slightly early instead of overshooting: with a
    // step of 0.05, a remainder of 0.055 already finishes. AlinearFinGiro then covers the rest.
    if ((resto > 0.0f && resto < paso + kHolguraFila) || resto == 0.0f ||
        (resto < 0.0f && resto > -(paso + kHolguraFila))) {
        bTerminada = 1;
        AlinearFinGiro();
        return true;
    }
    fAnguloGiro += resto > 0.0f ? paso : -paso;
    // Rotated from the stored start point by the whole angle turned so far, not from the last
    // place, so rounding errors do not pile up.
    const TVector2D pivote =
        tramo.vCentro.Sumar(vPuntoGiro.Diferencia(tramo.vCentro).Rotar(fAnguloGiro -
                                                                       tramo.fAnguloInicio));
    const float rumbo = resto > 0.0f ? fAnguloGiro + kMedioGiro : fAnguloGiro - kMedioGiro;
    for (int32_t i = 0; i < nPosiciones; i++) {
        // Taking the forward offset out before rotating has the same effect as the backward shift
        // in ColocarPosiciones.
        const TVector2D desplazamiento =
            CrearVector2D(pDesplazamientos[i].x - fDesplazamientoFrontal, pDesplazamientos[i].z);
        pPosiciones[i] = pivote.Sumar(desplazamiento.Rotar(rumbo));
    }
    return false;
}

// Prepares Girar. The starting angle is that of the row's real centre seen from the turn's centre,
// so a row that is not exactly at the section's start turns from where it stands.
void CFilaFormacion::IniciarGiro() {
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    const float a = tramo.fAnguloFin > tramo.fAnguloInicio ? tramo.fAnguloInicio + kMedioGiro
                                                           : tramo.fAnguloInicio - kMedioGiro;
    const TVector2D centro = DarCentro(nullptr);
    fAnguloGiro = std::atan2(centro.z - tramo.vCentro.z, centro.x - tramo.vCentro.x);
    // The section's start, moved sideways to the starting heading. For a start angle of 0 that
    // grows, the heading is a quarter turn and a lateral offset of 2 moves the point by about (-2,
    // 0).
    vPuntoGiro = tramo.vInicio.Sumar(
        CrearVector2D(-std::sin(a), std::cos(a)).Escalar(fDesplazamientoLateral));
}

// Starts a straight section from the row's present place, so that the first step makes no jump.
// Does nothing when empezar is false.
void CFilaFormacion::IniciarRecto(bool empezar) {
    if (!empezar || !pNodoTramo) {
        return;
    }
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    TVector2D cruce = pTropa->DarPosicion2D();
    if (nPosiciones == 1) {
        cruce = pPosiciones[0];
    } else if (!FormacionDesordenada() && nPosiciones > 1) {
        TVector2D punto;
        const TVector2D linea = pPosiciones[nPosiciones - 1].Diferencia(pPosiciones[0]);
        // Progress is read where the row's own line crosses the section's line, which also works
        // for a row standing to one side or at a slant. Without a crossing the troop's position is
        // used.
        if (IntersectarRectas2D(tramo.vInicio, tramo.vDireccion, pPosiciones[0], linea, &punto)) {
            cruce = punto;
        }
    }
    const TVector2D desdeInicio = cruce.Diferencia(tramo.vInicio);
    fRecorrido = desdeInicio.Modulo();
    // A row that has not reached the start yet gets a negative distance.
    if (desdeInicio.ProductoEscalar(tramo.vDireccion) < 0.0f) {
        fRecorrido = -fRecorrido;
    }
    // Chosen so that origin plus direction times distance is the present centre. Start (0, 0),
    // direction (1, 0), centre (-3, 2) and crossing (-3, 0) give distance -3 and origin (0, 2):
    // the row goes on parallel to the section at z 2.
    vOrigen = DarCentro(nullptr).Diferencia(tramo.vDireccion.Escalar(fRecorrido));
    fLongitudTramo = tramo.vFin.Diferencia(tramo.vInicio).Modulo();
}

// Unlike IniciarRecto it puts the origin on the section's start, so the row moves onto the
// section's line. With the centre 3 behind the start the distance is -3 with conSigno and 3
// without it.
void CFilaFormacion::IniciarDesdeInicio(bool conSigno) {
    if (!pNodoTramo) {
        return;
    }
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    fLongitudTramo = tramo.vFin.Diferencia(tramo.vInicio).Modulo();
    const TVector2D desdeInicio = DarCentro(nullptr).Diferencia(tramo.vInicio);
    fRecorrido = desdeInicio.Modulo();
    if (conSigno && desdeInicio.ProductoEscalar(tramo.vDireccion) < 0.0f) {
        fRecorrido = -fRecorrido;
    }
    vOrigen = tramo.vInicio;
}

// Applies only to a ground troop in formation that has a world. Ids that find no unit are skipped.
void CFilaFormacion::AjustarUnidades(bool terminarAccion) {
    CMundo* mundo = pTropa->DarMundo();
    if ((pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) == 0 || pTropa->EsVoladora() || !mundo) {
        return;
    }
    for (int32_t i = 0; i < nPosiciones; i++) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(pIdsUnidades[i]);
        if (!ente || ente->DarTipo() != TIPO_UNIDAD) {
            continue;
        }
        auto* unidad = static_cast<CUnidad*>(ente);
        const TVector2D puesto = pTropa->DarPosicionValidaFormacion(nNumeroFila, i);
        // The limit is a squared distance, so soldiers up to 0.05 away are moved; farther ones
        // stay where they are.
        if (unidad->DarPosicion2D().Diferencia(puesto).ModuloCuadrado() <= kAjusteUnidad2) {
            unidad->Colocar(puesto.x, puesto.z);
        }
        // Not tied to the distance test: soldiers too far away to be moved have their action ended
        // as well.
        if (terminarAccion && unidad->DarControl()) {
            unidad->DarControl()->TerminarAccion(false);
        }
    }
}

// Looks past stops, points and steps for the next straight or turn, and squares the row at the
// corner only if a turn follows.
void CFilaFormacion::AlinearFinRecto() {
    const TNodoTramo* nodo = pNodoTramo->siguiente;
    while (nodo && !EsRectoOGiro(nodo->elemento)) {
        nodo = nodo->siguiente;
    }
    if (!nodo || nodo->elemento->nTipo != TRAMO_GIRO) {
        return;
    }
    const TTramoRuta& tramo = *pNodoTramo->elemento;
    const bool muralla = pUnionMuralla != nullptr;
    pUnionMuralla = nullptr;  // every slot takes its place at the corner
    ColocarPosiciones(tramo.vFin, tramo.fAngulo);
    pUnionMuralla = muralla ? pNodoTramo->elemento->pUnion : nullptr;
    AjustarUnidades(false);
}

// Places the row at the turn's end with the heading of the straight that follows directly,
// removing the remainder Girar left. The movement is told of the finished turn even when no
// straight follows.
void CFilaFormacion::AlinearFinGiro() {
    const TTramoRuta* siguiente = Tramo(pNodoTramo->siguiente);
    if (siguiente && siguiente->nTipo == TRAMO_RECTO) {
        const float a = std::atan2(siguiente->vDireccion.z, siguiente->vDireccion.x);
        const TVector2D atras = DireccionAngulo(a).Escalar(-fDesplazamientoFrontal);
        for (int32_t i = 0; i < nPosiciones; i++) {
            pPosiciones[i] =
                pNodoTramo->elemento->vFin.Sumar(pDesplazamientos[i].Rotar(a)).Sumar(atras);
        }
        AjustarUnidades(true);
    }
    if (CMovimientoTropa* movimiento = pTropa->DarMovimiento()) {
        movimiento->AnotarGiroTerminado();
    }
}

// Writes or reads places, offsets and ids, each behind its own count. While saving, the local
// pointers are the row's arrays; while loading they are new ones, so a failure leaves the row's
// arrays untouched.
void CFilaFormacion::SerializarArrays(CArchivo* archivo, int* resultado, int32_t posiciones) {
    const bool cargando = !archivo->Escribiendo();
    TVector2D* puntos = cargando ? nullptr : pPosiciones;
    TVector2D* desplazamientos = cargando ? nullptr : pDesplazamientos;
    int32_t* ids = cargando ? nullptr : pIdsUnidades;
    if (PasarCuentaPosiciones(archivo, resultado, posiciones, 8) && cargando) {
        puntos = new (std::nothrow) TVector2D[posiciones];
        desplazamientos = new (std::nothrow) TVector2D[posiciones];
        ids = new (std::nothrow) int32_t[posiciones];
        if (!puntos || !desplazamientos || !ids) {
            *resultado = 1;
        }
    }
    // The result is tested before the element, which keeps the loop away from null arrays after a
    // failed allocation.
    for (int32_t i = 0; *resultado == 0 && i < posiciones; i++) {
        PasarPunto(archivo, resultado, &puntos[i]);
    }
    if (*resultado == 0 && PasarCuentaPosiciones(archivo, resultado, posiciones, 8)) {
        for (int32_t i = 0; *resultado == 0 && i < posiciones; i++) {
            PasarPunto(archivo, resultado, &desplazamientos[i]);
        }
    }
    if (*resultado == 0 && PasarCuentaPosiciones(archivo, resultado, posiciones, 4)) {
        for (int32_t i = 0; *resultado == 0 && i < posiciones; i++) {
            SerializarSiOk32(archivo, nullptr, resultado, &ids[i]);
        }
    }
    // The deletes below must not run when saving, as the locals then point to the row's own
    // arrays.
    if (!cargando) {
        return;
    }
    if (*resultado == 0) {
        // The loaded arrays replace the row's; the old ones go below.
        std::swap(puntos, pPosiciones);
        std::swap(desplazamientos, pDesplazamientos);
        std::swap(ids, pIdsUnidades);
        nPosiciones = posiciones;
    }
    delete[] puntos;
    delete[] desplazamientos;
    delete[] ids;
}

// The order of the calls is the saved layout. After a failed load the plain fields may already
// hold read values, while the arrays and their count are still the old ones.
int CFilaFormacion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        pTropa = contexto->DarTropa();
    }
    // The slot count is read apart: the row keeps its arrays until the new ones are read whole.
    int32_t posiciones = nPosiciones;
    SerializarSiOk(archivo, nullptr, &resultado, &reservadoByte);
    SerializarSiOk(archivo, nullptr, &resultado, &bTerminada);
    SerializarSiOk32(archivo, contexto, &resultado, &reservadoPalabra);
    SerializarFinitosSiOk(archivo, &resultado, {&fVelocidad});
    SerializarSiOk32(archivo, contexto, &resultado, &posiciones);
    SerializarFinitosSiOk(archivo, &resultado, {&fDesplazamientoFrontal});
    SerializarFinitosSiOk(archivo, &resultado, {&fDesplazamientoLateral});
    SerializarSiOk(archivo, nullptr, &resultado, &bSigueMovimiento);
    SerializarSiOk32(archivo, contexto, &resultado, &nFilaReferencia);
    SerializarSiOk32(archivo, contexto, &resultado, &nNumeroFila);
    SerializarFinitosSiOk(archivo, &resultado, {&fCorreccionVelocidad});
    PasarPunto(archivo, &resultado, &vPuntoGiro);
    SerializarFinitosSiOk(archivo, &resultado, {&fAnguloGiro});
    PasarPunto(archivo, &resultado, &vOrigen);
    SerializarFinitosSiOk(archivo, &resultado, {&fRecorrido});
    SerializarFinitosSiOk(archivo, &resultado, {&fLongitudTramo});
    CMovimientoTropa* movimiento = pTropa ? pTropa->DarMovimiento() : nullptr;
    // The section is stored as a reference into the movement's list, so both saving and loading
    // fail without a movement.
    if (resultado == 0 && !movimiento) {
        resultado = 1;
    }
    if (resultado == 0) {
        SerializarRefNodoTramo(archivo, &resultado, &pNodoTramo, movimiento->DarTramos());
    }
    SerializarRefUnionMuralla(archivo, contexto, &resultado, &pUnionMuralla,
                              contexto->DarMundo());
    if (resultado == 0) {
        SerializarArrays(archivo, &resultado, posiciones);
    }
    if (resultado != 0) {
        return resultado;
    }
    return SaltarBloqueArchivo(archivo);
}

// Turns the slots' map places into offsets in the troop's frame and links each row to the next one
// ahead. Returns the nearest row in front of the troop's position, or -1 when there is none.
int32_t CalcularDesplazamientosFilas(CFilaFormacion* filas, int32_t numFilas,
                                     const TVector2D& posicion, float orientacion,
                                     bool desordenada) {
    for (int32_t f = 0; f < numFilas; f++) {
        CFilaFormacion& fila = filas[f];
        const int32_t n = fila.DarNumPosiciones();
        for (int32_t i = 0; i < n; i++) {
            fila.DarDesplazamientos()[i] =
                fila.DarPosiciones()[i].Diferencia(posicion).Rotar(-orientacion);
        }
        const bool conMedias = n > 0 && !desordenada;
        // Rows that are empty or disordered keep zero for both offsets. End slots at (3, -2) and
        // (3, 2) give forward 3 and lateral 0.
        const TVector2D primero = conMedias ? fila.DarDesplazamientos()[0] : TVector2D();
        const TVector2D ultimo = conMedias ? fila.DarDesplazamientos()[n - 1] : TVector2D();
        fila.PonerDesplazamientoFrontal((primero.x + ultimo.x) * 0.5f);
        fila.PonerDesplazamientoLateral((primero.z + ultimo.z) * 0.5f);
    }
    // The rows by forward offset with one extra entry (-1) of key 0 for the troop's position;
    // a stable sort keeps the given order among equal keys, so every peer gets the same order.
    std::vector<int32_t> orden;
    orden.reserve(static_cast<size_t>(numFilas) + 1);
    for (int32_t f = 0; f < numFilas; f++) {
        orden.push_back(f);
    }
    // Last among equal keys: a row at the troop's position counts as behind it.
    orden.push_back(-1);
    auto clave = [&](int32_t f) { return f < 0 ? 0.0f : filas[f].DarDesplazamientoFrontal(); };
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int32_t a, int32_t b) { return clave(a) < clave(b); });
    // Rows 0, 1 and 2 with forward offsets 2, 0 and -2 sort as 2, 1, -1, 0. Row 2 then refers to
    // row 1, row 1 follows the movement, row 0 has no reference, and 0 is returned.
    int32_t delante = -1;
    for (size_t k = 0; k < orden.size(); k++) {
        const int32_t f = orden[k];
        const int32_t siguiente = k + 1 < orden.size() ? orden[k + 1] : -1;
        if (f < 0) {
            delante = siguiente;
        } else if (siguiente < 0) {
            // Just behind the troop's position (follows the movement), or the front row.
            filas[f].PonerReferencia(-1, k + 1 < orden.size());
        } else {
            filas[f].PonerReferencia(siguiente, false);
        }
    }
    return delante;
}
