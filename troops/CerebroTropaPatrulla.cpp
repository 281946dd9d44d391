// The troop brain's patrol between its patrol points, with a banner on each, and the pull back to
// a held point.
#include <cmath>

#include "troops/CerebroTropa.h"
#include "troops/CerebroTropaComun.h"
#include "troops/ControlTropa.h"

namespace {

using namespace cerebro_tropa;

// A fight or a move takes a troop off its held point once this far (squared).
constexpr float kRadio2Mantener = 25.0f;

// Leaves the wall section out, unlike Coincide; callers that care about it compare it themselves.
bool MismoLugar(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) <= kMismoPunto && std::fabs(a.z - b.z) <= kMismoPunto;
}

}  // namespace

// Clearing first makes AnyadirPuntoPatrulla start from the troop's own position, so a successful
// call leaves two points. If the point is refused, the earlier patrol is gone all the same.
void CCerebroTropa::IniciarPatrulla(const TVector2D& punto, int32_t idMuralla) {
    LimpiarPatrulla();
    (void)AnyadirPuntoPatrulla(punto, idMuralla);
}

// Also works without a troop, in which case only the banners are skipped. The points are owned by
// the vector and deleted here, and Init makes it usable again after End.
void CCerebroTropa::LimpiarPatrulla() {
    patrullando = 0;
    indicePatrulla = 0;
    LiberarPuntos(&puntosPatrulla);
    (void)puntosPatrulla.Init(0, kPasoVectorDinamico);
    if (tropa) {
        tropa->LimpiarPendones();
    }
}

// Returns the number of points, or 0 if nothing was added. The first point added to an idle troop
// returns 2, because the troop's position goes in before it.
int CCerebroTropa::AnyadirPuntoPatrulla(const TVector2D& punto, int32_t idMuralla) {
    if (!tropa || !Transitable(tropa, punto)) {
        return 0;
    }
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (patrullando != 0 && puntosPatrulla.DarNumElementos() > 1 && movimiento) {
        // The leg back to the start gives way to the new point.
        const int pendientes = movimiento->ContarTramosPendientes();
        const TVector2D ultimo = movimiento->DarPuntoParada(pendientes - 1);
        // A stop equal to point 0 at the end of the route is the closing leg of the loop. Left in
        // place, it would send the troop back to the start before the new point.
        if (pendientes > 0 && MismoLugar(ultimo, Punto(*puntosPatrulla[0]))) {
            movimiento->QuitarParada(ultimo);
        }
    }
    if (patrullando == 0 && !IniciarPatrullaDesdeTropa(punto, idMuralla)) {
        return 0;
    }
    const int cuenta = AnyadirPunto(&puntosPatrulla, punto, idMuralla);
    if (cuenta < 0) {
        return 0;
    }
    PlantarPendonPatrulla(*puntosPatrulla[cuenta - 1]);
    InterrumpirRuta(false);
    return cuenta;
}

// Makes the troop's position point 0 and sends it to the given point. The index is already 1
// although the caller appends that point only after this returns true. Any failure clears the
// whole patrol, so no half-started one remains.
bool CCerebroTropa::IniciarPatrullaDesdeTropa(const TVector2D& punto, int32_t idMuralla) {
    tropa->LimpiarPendones();
    patrullando = 1;
    const TPuntoCerebro inicio{tropa->DarPosicion2D().x, tropa->DarPosicion2D().z,
                               MurallaBajo(tropa)};
    PlantarPendonPatrulla(inicio);
    indicePatrulla = 1;
    if (AnyadirPunto(&puntosPatrulla, Punto(inicio), inicio.idMuralla) < 0) {
        LimpiarPatrulla();
        return false;
    }
    InterrumpirRuta(true);
    if (!tropa->DarControl().OrdenMover(punto, idMuralla, false, 0, 0)) {
        LimpiarPatrulla();
        return false;
    }
    return true;
}

void CCerebroTropa::PlantarPendonPatrulla(const TPuntoCerebro& punto) {
    if (tropa) {
        (void)tropa->PlantarPendon(Punto(punto), punto.idMuralla);
    }
}

// A patrol needs two points, so with two or fewer any removal ends it, whichever point is named.
// The troop is halted and formed up only if it is moving outside combat.
void CCerebroTropa::QuitarPuntoPatrulla(const TVector2D& punto, int32_t idMuralla) {
    const int cuenta = puntosPatrulla.DarNumElementos();
    if (cuenta <= 2) {
        LimpiarPatrulla();
        if (tropa && !EstaEnCombate(tropa) && tropa->DarControl().DarEstado() == ESTADO_MOVER) {
            (void)tropa->DarControl().Parar();
            tropa->DarControl().Formar(false);
        }
        return;
    }
    for (int i = 0; i < cuenta; i++) {
        if (!Coincide(puntosPatrulla[i], punto, idMuralla)) {
            continue;
        }
        // Worked out before the removal shifts the indices. The current point and the one after it
        // are those Patrullar may already have placed in the route, so their stop has to go too.
        const bool enCamino = i == indicePatrulla || i == (indicePatrulla + 1) % cuenta;
        QuitarPunto(&puntosPatrulla, i);
        // The index keeps pointing at the same remaining point.
        if (i < indicePatrulla) {
            indicePatrulla--;
        }
        // Removing the last point while heading for it wraps to the start: with four points and
        // index 3, three remain and the index becomes 0.
        if (indicePatrulla >= puntosPatrulla.DarNumElementos()) {
            indicePatrulla = 0;
        }
        if (tropa && enCamino && tropa->DarMovimiento()) {
            tropa->DarMovimiento()->QuitarParada(punto);
        }
        if (tropa) {
            tropa->QuitarPendon(punto, idMuralla);
        }
        return;
    }
}

const TPuntoCerebro* CCerebroTropa::DarPuntoPatrulla(int indice) const {
    return indice >= 0 && indice < puntosPatrulla.DarNumElementos() ? puntosPatrulla[indice]
                                                                     : nullptr;
}

// Keeps the route supplied with stops and acts only when exactly two legs are pending, so that a
// stop is not appended again on every call.
void CCerebroTropa::Patrullar() {
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const int cuenta = puntosPatrulla.DarNumElementos();
    if (EstaEnCombate(tropa) || !movimiento || cuenta < 2 ||
        movimiento->ContarTramosPendientes() != 2) {
        return;
    }
    if (cuenta == 2) {
        // With two points the index simply alternates, and the stop it now names is appended.
        indicePatrulla = indicePatrulla == 0 ? 1 : 0;
        InterrumpirRuta(true);
        const TPuntoCerebro& punto = *puntosPatrulla[indicePatrulla];
        (void)movimiento->AnyadirParadaEnMuralla(Punto(punto), punto.idMuralla);
        return;
    }
    if (!movimiento->EstaAvanzando()) {
        return;
    }
    // With three or more points this takes two calls. If the first stop is point 1 and the index
    // is 1, the index becomes 2 and nothing is added; the next call finds them different and
    // appends point (2 + 1) % 3, which is 0.
    if (MismoLugar(movimiento->DarPuntoParada(0), Punto(*puntosPatrulla[indicePatrulla]))) {
        indicePatrulla = (indicePatrulla + 1) % cuenta;
        return;
    }
    const TPuntoCerebro& siguiente = *puntosPatrulla[(indicePatrulla + 1) % cuenta];
    (void)movimiento->AnyadirParadaEnMuralla(Punto(siguiente), siguiente.idMuralla);
}

// Sends the troop back to its held point unless it is there, close enough while busy, already on
// its way along the wall, or being struck by its target.
void CCerebroTropa::VolverAPunto() {
    const TVector2D aqui = tropa->DarPosicion2D();
    if (MismoLugar(aqui, puntoMantener) && MurallaBajo(tropa) == idMurallaMantener) {
        return;
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const bool conDestino = movimiento && movimiento->DarTramos().DarNumElementos() > 0;
    // The destination is read only when the route has legs; otherwise the current position stands
    // in for it.
    const TVector2D destino = conDestino ? *movimiento->DarDestino() : aqui;
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const bool enCombate = comportamiento && comportamiento->EstaEnCombate();
    // The slack of 5 units (25 squared) applies only to a fighting or moving troop. At 4 units a
    // fighting troop stays, while an idle one is ordered back. A destination near the held point
    // is accepted as well.
    if ((enCombate || tropa->DarControl().DarEstado() == ESTADO_MOVER) &&
        (Distancia2(aqui, puntoMantener) < kRadio2Mantener ||
         (conDestino && Distancia2(destino, puntoMantener) < kRadio2Mantener))) {
        return;
    }
    if (EnMuralla(tropa) && idMurallaMantener != -1 && conDestino &&
        movimiento->DarMurallaDestino() == idMurallaMantener && MismoLugar(destino, puntoMantener)) {
        return;
    }
    // An enemy striking the troop keeps it at the fight, wherever it is struck: pulled out, it
    // walked away under the blows.
    if (enCombate && comportamiento->RespondeASuObjetivo()) {
        return;
    }
    // The attack is dropped before the move is ordered, so the fight does not compete with the way
    // back.
    if (enCombate) {
        comportamiento->DejarDeAtacar(false);
    }
    (void)tropa->DarControl().OrdenMover(puntoMantener, idMurallaMantener, false, 0, 0);
}
