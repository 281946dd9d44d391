/*
 * Sends a carried troop out to fight and brings it home afterwards. The first step gives the
 * attack order, later steps wait while the troop's behaviour still has a target, and then Volver
 * queues the return orders and the action finishes. Target and home are kept as handles and looked
 * up again when needed, so either may vanish in the meantime.
 */
#include "combat/actions/AccionSalirAAtacar.h"

#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefUnidad.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The kinds and actions of the two orders that bring the troop back: a walk beside the carrier,
// then the boarding.
constexpr int32_t kAccionMoverUnidad = 4;
constexpr int32_t kAccionIrATropa = 10;

TOrdenTropa OrdenVuelta(int32_t codigo, int32_t tipoAccion) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.extra = -1.0f;
    orden.valor = -1;
    orden.tipoAccion = tipoAccion;
    return orden;
}

}  // namespace

int CAccionSalirAAtacar::Iniciar(CTropa* tropa, const CTropa* objetivo, const CTropa* casa) {
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        End();
        return resultado;
    }
    nObjetivo = objetivo ? objetivo->DarHandle() : -1;
    nIdCasa = casa ? casa->DarHandle() : -1;
    nFlags &= ~FLAG_ACCION_CEDE_AL_ATAQUE;
    nPaso = 0;
    nTipo = ACCION_SALIR_A_ATACAR;
    return 0;
}

bool CAccionSalirAAtacar::Actualizar() {
    return Paso([this] {
        const CTropa* casa = pTropa ? BuscarTropaPorId(pTropa, nIdCasa) : nullptr;
        // Tested on every step, fighting included: without the home troop or its machine there is
        // nothing to board. Volver relies on this test when it uses the machine without a null
        // check.
        if (!casa || !casa->DarUnidadEspecial(UNIDAD_MAQUINA)) {
            return true;
        }
        if (nPaso == 0) {
            if (BuscarTropaPorId(pTropa, nObjetivo)) {
                (void)pTropa->DarControl().AtacarPorId(nObjetivo, false);
            }
            // The step advances even when the target was not found; the troop then has no attack
            // order from here and heads back as soon as its behaviour has no target.
            nPaso = 1;
            return false;
        }
        const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
        if (comportamiento && comportamiento->TieneObjetivo()) {
            return false;
        }
        return Volver(casa);
    });
}

bool CAccionSalirAAtacar::Volver(const CTropa* casa) {
    if (casa->DarUnidadEspecial(UNIDAD_MAQUINA)->DarVida() <= 0) {
        return true;
    }
    CControlTropa& control = pTropa->DarControl();
    const float ancho = pTropa->DarAnchoFormacion();
    // The walk is queued only for a troop nearer than its formation width; farther away, boarding
    // is the sole order. With a width of 10, a distance of 8 gives 100 > 64 and adds the walk,
    // while 12 gives 100 > 144, which fails. The walk has to be queued first, so that boarding
    // follows it.
    if (ancho * ancho > DistanciaPlano2(pTropa, casa)) {
        TOrdenTropa mover = OrdenVuelta(OT_MOVER, kAccionMoverUnidad);
        const TVector2D punto = PuntoJuntoAlContenedor(casa);
        mover.x = punto.x;
        mover.z = punto.z;
        control.EncolarOrden(mover);
    }
    TOrdenTropa embarque = OrdenVuelta(OT_IR_A_TROPA, kAccionIrATropa);
    embarque.valor = nIdCasa;
    control.EncolarOrden(embarque);
    return true;
}

TVector2D CAccionSalirAAtacar::PuntoJuntoAlContenedor(const CTropa* casa) const {
    TVector2D embarque = casa->DarPosicion2D();
    if (const COcupacionTorreAsalto* contenedor = casa->DarOcupacion()) {
        contenedor->DarPuntoEmbarque2D(&embarque);
    }
    const TVector2D t = pTropa->DarPosicion2D();
    const TVector2D h = casa->DarPosicion2D();
    // The sign tells on which side of the line through home and boarding point the troop stands.
    // With home (0, 0) at angle 0, boarding point (5, 0), radius 2 and the troop at (3, 4), lado
    // is 4*3 - (-2)*4 = 20, so the result is (5, 2). On the line itself, or when the home position
    // stands in for the boarding point, lado is 0 and the negative side is taken.
    const float lado = (t.z - embarque.z) * (t.x - h.x) - (t.x - embarque.x) * (t.z - h.z);
    const float signo = lado > 0.0f ? 1.0f : -1.0f;
    const float radio = casa->DarDefUnidad() ? casa->DarDefUnidad()->radioRodeoX : 0.0f;
    const float giro = -casa->DarAngulo();
    return CrearVector2D(embarque.x + signo * radio * std::sin(giro),
                         embarque.z + signo * radio * std::cos(giro));
}

int CAccionSalirAAtacar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nObjetivo);
        SerializarCampo32(a, resultado, &nIdCasa);
    });
}

int32_t CAccionSalirAAtacar::DarTipo() const { return ACCION_SALIR_A_ATACAR; }
