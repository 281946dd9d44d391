#include "combat/actions/AccionMoverTropa.h"

#include "combat/actions/FabricaAcciones.h"
#include "troops/Tropa.h"

bool TropaQuieta(const CTropa* tropa) {
    return tropa && tropa->DarControl().DarEstado() == ESTADO_QUIETO;
}

int CAccionMoverTropa::Iniciar(CTropa* tropa, const TVector2D& nuevoPunto, float orientacion,
                               int32_t idObjetivo) {
    if (IniciarEnTropa(tropa) != 0) {
        return 1;
    }
    punto = nuevoPunto;
    orientacionFinal = orientacion;
    if (!tropa || !tropa->DarControl().OrdenMover(punto, idObjetivo, false, 0, 0)) {
        End();
        return 1;
    }
    nPaso = 0;
    bOrdenAutomaticaAlAcabar = true;
    nTipo = ACCION_MOVER_TROPA;
    return 0;
}

bool CAccionMoverTropa::Actualizar() {
    return Paso([this] {
        if (!TropaQuieta(pTropa)) {
            return false;
        }
        if (nPaso == 0 && DifiereOrientacion(pTropa->DarAngulo(), orientacionFinal)) {
            pTropa->DarControl().Girar(orientacionFinal);
            nPaso = 1;
            return false;
        }
        return true;
    });
}

bool CAccionMoverTropa::HaTerminado() const { return nPaso == 1 && TropaQuieta(pTropa); }

int CAccionMoverTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &orientacionFinal);
        SerializarCampoPunto(a, resultado, &punto);
    });
}

int32_t CAccionMoverTropa::DarTipo() const { return ACCION_MOVER_TROPA; }
