/*
 * Keeps a familiar close to another troop by sending it to that troop's current position again and
 * again. The followed troop is held by handle and looked up on every update, so no pointer to it
 * is kept between ticks; the handle is the one field this action adds to the save.
 */
#include "combat/actions/AccionFamiliarSeguir.h"

#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "troops/Tropa.h"

namespace {

// The familiar closes in again from this far (squared).
constexpr float kDistanciaSeguir2 = 16.0f;

}  // namespace

int CAccionFamiliarSeguir::Iniciar(CTropa* familiar, const CTropa* seguida) {
    const int resultado = IniciarEnTropa(familiar);
    if (resultado == 0) {
        nIdTropa = seguida ? seguida->DarHandle() : -1;
        nTipo = ACCION_FAMILIAR_SEGUIR;
    }
    return resultado;
}

bool CAccionFamiliarSeguir::Actualizar() {
    return Paso([this] {
        const CTropa* seguida = pTropa ? BuscarTropaPorId(pTropa, nIdTropa) : nullptr;
        if (!seguida) {
            return true;
        }
        // Both sides are squared: 3 units apart gives 9 and no order, 4 gives 16 and a move.
        if (DistanciaPlano2(pTropa, seguida) >=
            kDistanciaSeguir2) {
            (void)OrdenarMover(pTropa, seguida->DarPosicion2D(), -1);
        }
        return false;
    });
}

int CAccionFamiliarSeguir::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nIdTropa);
    });
}

int32_t CAccionFamiliarSeguir::DarTipo() const { return ACCION_FAMILIAR_SEGUIR; }
