/*
 * Brings a troop into launch position and then calls the virtual Lanzar every tick until it
 * returns true. nModo tells a target troop (0) from a point (1); nPaso 0 is the approach and any
 * other value the launch. The brain's PonerSinEnfrentamiento flag is raised at the start and
 * lowered when the approach ends. A derived ability goes through one of the two starts and
 * overrides Lanzar.
 */
#include "combat/actions/AccionHabilidad.h"

#include <cstring>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

void PonerSinEnfrentamiento(CTropa* tropa, bool valor) {
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerSinEnfrentamiento(valor);
    }
}

bool TieneObjetivo(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    return comportamiento && comportamiento->TieneObjetivo();
}

}  // namespace

void CAccionHabilidad::Reiniciar() {
    vPunto = CrearVector2D(0.0f, 0.0f);
    fDistanciaLanzamiento = -1.0f;
    nModo = 0;
    nTickUltimaOrden = 0;
}

int CAccionHabilidad::IniciarComun(CTropa* tropa, const char* nombre) {
    End();
    // No target is passed, so the base start leaves nIdObjetivo at -1; IniciarContraTropa has to
    // write its handle afterwards.
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, nullptr, nombre);
    if (resultado != 0) {
        return resultado;
    }
    nTipo = ACCION_HABILIDAD;
    // The base start leaves nPaso at 1, which would skip the approach.
    nPaso = 0;
    nTickUltimaOrden = 0;
    const TDefArma* arma = ArmaHabilidad();
    fDistanciaLanzamiento = arma ? arma->rangoMax : pDefHabilidad->rangoMaximo;
    // AproximarPunto asks for a distance strictly below this one, which a reach of 0 could never
    // meet, so the formation's depth stands in.
    if (!arma && fDistanciaLanzamiento == 0.0f) {
        fDistanciaLanzamiento = tropa->DarFondoFormacion();
    }
    // Raised last, so a failed start does not leave the brain held back.
    PonerSinEnfrentamiento(tropa, true);
    return 0;
}

int CAccionHabilidad::IniciarContraTropa(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    End();
    Reiniciar();
    const int resultado = IniciarComun(tropa, nombre);
    if (resultado != 0) {
        return resultado;
    }
    nIdObjetivo = objetivo ? objetivo->DarHandle() : -1;
    nModo = 0;
    return 0;
}

// The point must not be a reference to this action's own vPunto, which Reiniciar zeroes before the
// point is read.
int CAccionHabilidad::IniciarEnPunto(CTropa* tropa, const TVector2D& punto, const char* nombre) {
    End();
    Reiniciar();
    const int resultado = IniciarComun(tropa, nombre);
    if (resultado != 0) {
        return resultado;
    }
    (void)OrdenarMover(tropa, punto, IdMurallaEnPunto(tropa, punto));
    vPunto = punto;
    nModo = 1;
    return 0;
}

bool CAccionHabilidad::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        const bool arrojadiza = (pDefHabilidad->flagsTipo & FLAG_ATAQUE_ARROJADIZO) != 0;
        // A troop without an attack behaviour is tested apart, because TieneObjetivo gives false
        // for it too and a thrown ability would end at once.
        const bool sinObjetivo = pTropa->DarComportamiento() && !TieneObjetivo(pTropa);
        bool terminada = arrojadiza && sinObjetivo;
        // Costs are charged after the step, on the last tick as well. The result of
        // CostesYCondiciones is dropped, so losing a needed centurion or medic does not end the
        // action here.
        if (!terminada) {
            terminada = nModo == 0 ? AproximarTropa() : AproximarPunto();
        }
        (void)CostesYCondiciones();
        if (terminada) {
            ReanudarAtaque();
        }
        return terminada;
    });
}

// The launch itself begins on the next tick, when nPaso is no longer 0.
void CAccionHabilidad::EnPosicion() {
    (void)pTropa->DarControl().Parar();
    PonerSinEnfrentamiento(pTropa, false);
    nPaso = 1;
}

bool CAccionHabilidad::AproximarPunto() {
    if (nPaso != 0) {
        return Lanzar();
    }
    if (DistanciaPlano2(pTropa->DarPosicion2D(), vPunto) <
        fDistanciaLanzamiento * fDistanciaLanzamiento) {
        EnPosicion();
    }
    return false;
}

bool CAccionHabilidad::AproximarTropa() {
    if (nPaso != 0) {
        return Lanzar();
    }
    CEnte* objetivo = DarEnteObjetivo();
    // The target is gone: the brain must be released here, since the approach will not reach the
    // place that normally does it.
    if (!objetivo) {
        (void)pTropa->DarControl().Parar();
        PonerSinEnfrentamiento(pTropa, false);
        return true;
    }
    const TDefArma arma = CopiarArma();
    const int32_t ticks = static_cast<int32_t>(pTropa->DarTicks());
    // A troop already attacking is left to its behaviour. After an order at tick 100 the next can
    // go out at 131, not at 130.
    if (!TieneObjetivo(pTropa) && ticks - nTickUltimaOrden > kTicksNuevaOrdenHabilidad) {
        const TVector2D destino = objetivo->DarPosicion2D();
        (void)OrdenarMover(pTropa, destino, IdMurallaEnPunto(pTropa, destino));
        nTickUltimaOrden = ticks;
    }
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (comportamiento && comportamiento->EstaAlAlcance(objetivo, &arma)) {
        PonerSinEnfrentamiento(pTropa, false);
        nPaso = 1;
    }
    return false;
}

TDefArma CAccionHabilidad::CopiarArma() const {
    if (const TDefArma* arma = ArmaHabilidad()) {
        return *arma;
    }
    // Returned by value, since without a weapon the record exists only here; it carries the
    // ability's ranges for the reach test.
    TDefArma propia;
    propia.tipoDanyo = DANYO_FINAL;
    propia.tipologiaDanyo = CUERPO_A_CUERPO;
    propia.coefAreaB = 1.0f;
    propia.rangoMax = pDefHabilidad->rangoMaximo;
    propia.rangoMin = pDefHabilidad->rangoMinimo;
    return propia;
}

bool CAccionHabilidad::ObjetivoActualDemasiadoCerca() const {
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    // Looks at the behaviour's current target, which need not be nIdObjetivo. Without a weapon the
    // minimum is 0 and no distance is too near.
    const CEnte* actual =
        comportamiento ? BuscarTropaPorId(pTropa, comportamiento->DarIdObjetivoActual()) : nullptr;
    if (!actual) {
        return true;
    }
    const TDefArma* arma = ArmaHabilidad();
    const float minimo = arma ? arma->rangoMin : 0.0f;
    return Distancia2(actual) < minimo * minimo;
}

void CAccionHabilidad::ReanudarAtaque() {
    if (TieneObjetivo(pTropa)) {
        return;
    }
    TOrdenTropa orden;
    orden.codigo = OT_ATACAR;
    orden.valor = nIdObjetivo;
    orden.extra = -1.0f;
    orden.tipoAccion = -1;
    pTropa->DarControl().EncolarOrden(orden);
}

// The default effect is applied once: returning true ends the action on its first launch tick.
bool CAccionHabilidad::Lanzar() {
    pTropa->UsarAuraMana(pDefHabilidad->nombre);
    return true;
}

int CAccionHabilidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [this](CArchivo* a, int* resultado) {
            SerializarCampoPunto(a, resultado, &vPunto);
            SerializarCampo32(a, resultado, &fDistanciaLanzamiento);
            SerializarCampo32(a, resultado, &nModo);
            SerializarCampo32(a, resultado, &nTickUltimaOrden);
        });
}
