#include "combat/actions/AccionPilum.h"

#include "combat/ComportamientoTropa.h"
#include "combat/actions/ControlOrdenes.h"
#include "combat/ControlUnidad.h"
#include "defs/DefHabilidad.h"
#include "movement/Movimiento.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Walking, or carrying out an order of its own.
bool Ocupada(const CUnidad* unidad) {
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    const CControlUnidad* control = unidad->DarControl();
    return (movimiento && movimiento->DarEstado() != 0) || (control && control->DarAccion());
}

}  // namespace

CAccionPilum::~CAccionPilum() { CAccionPilum::End(); }

int CAccionPilum::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    nTipo = ACCION_PILUM;
    OrdenAtaqueObjetivo();
    return 0;
}

void CAccionPilum::End() {
    if (bInicializada && pTropa) {
        QuitarLanzamientos();
    }
    CAccionHabilidad::End();
}

bool CAccionPilum::Lanzar() {
    if (ObjetivoActualDemasiadoCerca()) {
        return true;
    }
    if (nPaso == 1) {
        // The attack order of the start engaged the troop with its target: that is no fighting
        // that stops the throw.
        if (!pTropa->PuedeLanzarHabilidadContra(pDefHabilidad, nIdObjetivo) || !DarObjetivo()) {
            return true;
        }
        PonerEnCurso();
        CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
        if (comportamiento->DarIdObjetivoActual() != nIdObjetivo) {
            (void)comportamiento->PonerObjetivoActual(nIdObjetivo, false);
        }
        // The troop's first stroke at the target hands each soldier the target troop, which the
        // soldier then trades for a rival in it, dropping whatever it held: the pila go out once
        // the troop strikes.
        if ((comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) == 0) {
            return false;
        }
        nPaso = 2;
        for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            DarLanzamiento(nodo->elemento);
        }
        return false;
    }
    bool conLanzamiento = false;
    bool ocupada = false;
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo && !conLanzamiento;
         nodo = nodo->siguiente) {
        ocupada = ocupada || Ocupada(nodo->elemento);
        conLanzamiento = TieneLanzamiento(nodo->elemento);
    }
    return !conLanzamiento || !ocupada;
}

int CAccionPilum::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [](CArchivo*, int*) {});
}
