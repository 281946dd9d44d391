/*
 * Gets a troop out of its container and then gives it an attack order. The first step asks for the
 * exit, the second waits until no unit is left inside and attacks by the stored id. Either way the
 * action ends by itself, since the attack is carried on by the troop's control.
 */
#include "combat/actions/AccionCambiarObjetivo.h"

#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "troops/Tropa.h"

int CAccionCambiarObjetivo::Iniciar(CTropa* tropa, const CTropa* objetivo) {
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    // Kept as a handle, with -1 for no target, so no pointer has to stay valid during the exit.
    nObjetivo = objetivo ? objetivo->DarHandle() : -1;
    nPaso = 0;
    nTipo = ACCION_CAMBIAR_OBJETIVO;
    nFlags &= ~FLAG_ACCION_INTERRUMPIBLE;
    return 0;
}

bool CAccionCambiarObjetivo::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        if (nPaso == 0) {
            // A refused exit ends the action without an attack.
            if (!PedirSalidaContenedor(pTropa, false)) {
                return true;
            }
            nPaso = 1;
            return false;
        }
        if (pTropa->ContarUnidadesEnContenedor() > 0) {
            return false;
        }
        (void)pTropa->DarControl().AtacarPorId(nObjetivo, false);
        return true;
    });
}

int CAccionCambiarObjetivo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nObjetivo);
    });
}

int32_t CAccionCambiarObjetivo::DarTipo() const { return ACCION_CAMBIAR_OBJETIVO; }
