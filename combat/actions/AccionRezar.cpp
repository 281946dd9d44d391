/*
 * Keeps a troop standing in prayer until its mana is full. The start halts the troop and sets its
 * soldiers praying, and Actualizar then only compares the mana with its maximum. Once that is
 * reached the soldiers rest and the action reports itself finished.
 */
#include "combat/actions/AccionRezar.h"

#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

int CAccionRezar::Iniciar(CTropa* tropa, CTropa* /*objetivo*/, const char* nombre) {
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, nullptr, nombre);
    if (resultado != 0) {
        return resultado;
    }
    if (tropa->DarMana() >= tropa->DarManaMaximo()) {
        return 1;
    }
    nTipo = ACCION_REZAR;
    nPaso = 2;
    // The brain may be null; where there is one, its order flag and targets are cleared before the
    // halt.
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->QuitarFlagOrden();
        cerebro->LimpiarObjetivos();
    }
    (void)tropa->DarControl().Parar();
    PonerEnCurso();
    pTropa->RezarUnidades();
    return 0;
}

bool CAccionRezar::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        bool terminada = false;
        if (nPaso == 2 && pTropa->DarMana() >= pTropa->DarManaMaximo()) {
            // Mana above the maximum also ends the prayer: 105 of 100 is set back to 100.
            pTropa->PonerMana(pTropa->DarManaMaximo());
            ReposarUnidades();
            terminada = true;
        }
        (void)CostesYCondiciones();
        return terminada;
    });
}

int CAccionRezar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [](CArchivo*, int*) {});
}
