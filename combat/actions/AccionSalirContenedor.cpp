/*
 * Splits a move order for a carried troop into leaving and walking. The start only checks and
 * notes the destination; the first step asks for the exit, the following ones wait until no
 * soldier is left in the carrier, and the last gives the move order. A refused exit finishes the
 * action without any move.
 */
#include "combat/actions/AccionSalirContenedor.h"

#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "troops/Tropa.h"

int CAccionSalirContenedor::Iniciar(CTropa* tropa, const TVector2D& punto) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    const int32_t idMuralla = IdMurallaEnPunto(tropa, punto);
    // Checked before anything is stored, so an unreachable point leaves no destination behind.
    if (!tropa->PuedeIrA(punto, 0, idMuralla)) {
        return 1;
    }
    vPunto = punto;
    nIdMuralla = idMuralla;
    nPaso = 0;
    nTipo = ACCION_SALIR_CONTENEDOR;
    return 0;
}

bool CAccionSalirContenedor::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        if (nPaso == 0) {
            if (!PedirSalidaContenedor(pTropa, true)) {
                return true;
            }
            nPaso = 1;
            return false;
        }
        if (pTropa->ContarUnidadesEnContenedor() > 0) {
            return false;
        }
        // Reached only with the carrier count at 0, so the move order goes to the whole troop at
        // once.
        MarcarCerebroOcupado(pTropa);
        (void)OrdenarMover(pTropa, vPunto, nIdMuralla);
        return true;
    });
}

int CAccionSalirContenedor::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &vPunto);
        SerializarCampo32(a, resultado, &nIdMuralla);
    });
}

int32_t CAccionSalirContenedor::DarTipo() const { return ACCION_SALIR_CONTENEDOR; }
