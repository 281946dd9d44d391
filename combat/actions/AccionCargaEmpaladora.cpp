#include "combat/actions/AccionCargaEmpaladora.h"

#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

// The troop's state flag of a charge.
constexpr uint32_t kTropaCargando = 0x1000;

}  // namespace

int CAccionCargaEmpaladora::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    nPaso = 0;
    nTipo = ACCION_CARGA_EMPALADORA;
    PonerEnCurso();
    nFlags &= ~FLAG_ACCION_CEDE_AL_ATAQUE;
    return 0;
}

bool CAccionCargaEmpaladora::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        const CTropa* objetivo = DarObjetivo();
        CControlTropa& control = pTropa->DarControl();
        if (nPaso == 0 && objetivo && control.PuedeLlegar(objetivo->DarPosicion2D())) {
            (void)control.AtacarPorId(nIdObjetivo, false);
            pTropa->PonerFlags(pTropa->DarFlags() | kTropaCargando);
            GastarManaPuntualUnidad();
        }
        (void)CostesYCondiciones();
        return true;
    });
}
