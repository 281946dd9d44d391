/*
 * Turns one wish, held in coger, into requests to the soldiers' bodies, and judges the result by
 * each soldier's ladder flag. IniciarUnidad asks right away and Actualizar then watches;
 * IniciarTropa asks nothing itself and leaves the first request to the first Actualizar.
 */
#include "combat/actions/AccionEscalas.h"

#include "combat/actions/FabricaAcciones.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

bool LlevaEscala(const CUnidad* unidad) {
    return (unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA) != 0;
}

void PedirEscala(CUnidad* unidad, bool coger) {
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if (!cuerpo) {
        return;
    }
    if (coger) {
        cuerpo->CogerEscala();
    } else {
        cuerpo->SoltarEscala();
    }
}

}  // namespace

int CAccionEscalas::IniciarTropa(CTropa* tropa, bool nuevoCoger) {
    End();
    if (IniciarEnTropa(tropa) != 0) {
        return 1;
    }
    coger = nuevoCoger;
    nPaso = 0;
    nTipo = ACCION_ESCALAS;
    return 0;
}

int CAccionEscalas::IniciarUnidad(CUnidad* unidad, bool nuevoCoger) {
    End();
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    if (unidad) {
        PedirEscala(unidad, nuevoCoger);
    }
    coger = nuevoCoger;
    nPaso = 0;
    nTipo = ACCION_ESCALAS;
    return 0;
}

bool CAccionEscalas::Actualizar() {
    return Paso([this] {
        // A single soldier is not asked again here; the action waits for its flag to match.
        if (pUnidad) {
            return LlevaEscala(pUnidad) == coger;
        }
        bool pedido = false;
        if (pTropa) {
            for (auto it = pTropa->DarUnidades().DarCabeza(); it; it = it->siguiente) {
                CUnidad* unidad = it->elemento;
                // The dead are passed over, so they cannot hold the action up; a troop with nobody
                // left to ask ends on its first tick.
                if (unidad && unidad->DarVida() > 0 && LlevaEscala(unidad) != coger) {
                    PedirEscala(unidad, coger);
                    pedido = true;
                }
            }
        }
        return !pedido;
    });
}

int CAccionEscalas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &coger);
    });
}

int32_t CAccionEscalas::DarTipo() const { return ACCION_ESCALAS; }
