/*
 * Supplies the start, the update frame and the movement helpers on which concrete healing actions
 * build. IniciarCuracion checks the target and sets the first step; Actualizar then finds the
 * target again by its id on each call and hands it to the kind's PasoActual. The wait and the walk
 * orders share nTickOrden, from which both measure elapsed ticks. bContado remembers whether this
 * action has raised the target's healing count, so that End can take it back.
 */
#include "combat/actions/AccionCuracion.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/Definiciones.h"
#include "movement/Movimiento.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

// Within this the healer steps back from the troop it healed.
constexpr float kDistanciaRetroceso2 = 2.25f;
// A direction shorter than this gives no step.
constexpr float kLongitudMinima = 1e-6f;

void OlvidarObjetivos(CTropa* tropa) {
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->LimpiarObjetivos();
    }
}

}  // namespace

bool ImpedimentoCuracion(const CTropa* sanadora, const CTropa* tropa) {
    return sanadora->DarContenedorObjetivo() || tropa->DarContenedorObjetivo() ||
           tropa->EstaEmbarcando();
}

bool PuedeCurarse(const CTropa* sanadora, const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const bool trabada =
        comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0;
    return !tropa->TieneVidaMaxima() && !trabada && !ImpedimentoCuracion(sanadora, tropa);
}

void MoverSanadora(CTropa* sanadora, const CTropa* tropa) {
    OlvidarObjetivos(sanadora);
    (void)OrdenarMover(sanadora, tropa->DarPosicion2D(), IdMurallaMovimiento(tropa));
}

void MoverSanadoraAUnidad(CTropa* sanadora, const CUnidad* unidad) {
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    OlvidarObjetivos(sanadora);
    (void)OrdenarMover(sanadora, unidad->DarPosicion2D(),
                       movimiento ? movimiento->DarIdMuralla() : -1);
}

void RetrocederDe(CTropa* sanadora, const CTropa* tropa) {
    const TVector2D desde = sanadora->DarPosicion2D();
    const TVector2D otra = tropa->DarPosicion2D();
    if (DistanciaPlano2(desde, otra) >= kDistanciaRetroceso2) {
        return;
    }
    float dx = desde.x - otra.x;
    float dz = desde.z - otra.z;
    const float longitud = std::sqrt(dx * dx + dz * dz);
    // Two troops on the same spot give no direction; the zero step avoids dividing by 0 and makes
    // the point the healer's own place. Otherwise an offset of (0.3, 0.4), of length 0.5, becomes
    // (0.6, 0.8).
    if (longitud < kLongitudMinima) {
        dx = dz = 0.0f;
    } else {
        dx /= longitud;
        dz /= longitud;
    }
    const TVector2D punto = CrearVector2D(desde.x + dx, desde.z + dz);
    if (IdMurallaEnPunto(sanadora, punto) == -1) {
        OlvidarObjetivos(sanadora);
        (void)OrdenarMover(sanadora, punto, -1);
    }
}

// A call that repeats the current state changes nothing: true, true, false adds 1, nothing, then
// -1. Without a troop *contado keeps its value.
void ContarCuracion(CTropa* tropa, bool* contado, bool contar) {
    if (tropa && *contado != contar) {
        tropa->SumarCuraciones(contar ? 1 : -1);
        *contado = contar;
    }
}

const TDefHabilidad* HabilidadCuracion(const char* nombre) {
    return BuscarDefHabilidad(InternarNombre(nombre));
}

CAccionCuracion::~CAccionCuracion() { CAccionCuracion::End(); }

void CAccionCuracion::End() {
    if (bInicializada && pTropa) {
        ContarCuracion(BuscarTropaPorId(pTropa, nIdObjetivo), &bContado, false);
    }
    CAccion::End();
}

int CAccionCuracion::IniciarCuracion(CTropa* tropa, CTropa* objetivo, int32_t espera,
                                     float cerca2) {
    End();
    int resultado = IniciarEnTropa(tropa);
    // Cleared even after End, which leaves it set when the former target can no longer be found.
    bContado = false;
    // Having nothing to heal refuses only a near target: with cerca2 at 42.25, an unhurt troop 5
    // away is turned down and one 10 away is accepted. Actualizar asks the question again from
    // step 2 on.
    if (resultado == 0 &&
        (!objetivo || !HabilidadCuracion(DarNombre()) || ImpedimentoCuracion(tropa, objetivo) ||
         (DistanciaPlano2(tropa, objetivo) < cerca2 &&
          !PuedeAtender(objetivo)))) {
        resultado = 1;
    }
    if (resultado != 0) {
        CAccion::End();
        return resultado;
    }
    nIdObjetivo = objetivo->DarHandle();
    nTickOrden = 0;
    nEsperaInicial = espera;
    nPaso = espera != 0 ? 0 : 1;
    return 0;
}

bool CAccionCuracion::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        CTropa* objetivo = BuscarTropaPorId(pTropa, nIdObjetivo);
        // A missing target leads straight to the final step, so PasoActual can meet a null target
        // in that step only; the earlier steps may rely on a real one.
        if (!objetivo || (nPaso >= 2 && !PuedeAtender(objetivo))) {
            if (nPaso <= nUltimoPasoCamino && objetivo) {
                (void)pTropa->DarControl().Parar();
                return true;
            }
            nPaso = nPasoFinal;
        }
        return PasoActual(objetivo);
    });
}

void CAccionCuracion::Esperar() {
    // The comparison is strict, so a wait of 10 needs 11 elapsed ticks. The new stamp also
    // restarts the interval that MoverSiToca measures.
    if (nTicks - nTickOrden > nEsperaInicial) {
        nTickOrden = nTicks;
        nPaso = 1;
    }
}

void CAccionCuracion::MoverSiToca(const CTropa* objetivo) {
    if (nTicks - nTickOrden > kTicksNuevaOrdenCuracion) {
        // Each new order reads the target's position afresh, which lets the walk follow a troop
        // that moves.
        MoverSanadora(pTropa, objetivo);
        nTickOrden = nTicks;
    }
}
