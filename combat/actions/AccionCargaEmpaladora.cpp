#include "combat/actions/AccionCargaEmpaladora.h"

#include "defs/DefHabilidad.h"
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

// The charge's own increments (its pace and its blows) hold while its effect lasts: the effect
// goes on the troop as the charge starts, paid for by the charge's cost alone, and the troop
// takes its boosted pace at once.
void CAccionCargaEmpaladora::Acometer() {
    if ((pDefHabilidad->flagsTipo & FLAG_MODIFICADOR) == 0 ||
        pTropa->TieneHabilidadActivaDef(pDefHabilidad)) {
        return;
    }
    pTropa->ActivarHabilidad(pDefHabilidad, nullptr, false);
    pTropa->PonerVelocidadMovimiento(pTropa->DarVelocidad());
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
            Acometer();
        }
        (void)CostesYCondiciones();
        return true;
    });
}
