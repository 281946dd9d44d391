/*
 * Keeps the assault ladder's pose in step with its flags and its bearers. The end of a placing
 * swaps the carried flag for the placed one and then calls PonerReposo(), which reads the placed
 * flag to choose the pose.
 */
#include "movement/bodies/CuerpoEscala.h"

#include "combat/ComportamientoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

bool CCuerpoEscala::Llevada() const {
    CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    if (!tropa) {
        return false;
    }
    for (const CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CUnidad* portador = nodo->elemento;
        if (!portador || !(portador->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA)) {
            continue;
        }
        const CComportamientoUnidad* comportamiento = portador->DarComportamiento();
        // One bearer with the weapon sheathed is enough; a bearer without a behaviour counts as
        // sheathed.
        if (!comportamiento ||
            !(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA)) {
            return true;
        }
    }
    return false;
}

// A placed ladder keeps the last frame of its placing; a carried one sways; a lying one is
// still.
void CCuerpoEscala::PonerReposo() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    // Tested before Llevada(), so a placed ladder does not sway even if a soldier still has the
    // bearer flag.
    if (TieneFlagsUnidad(kFlagUnidadEscalaColocada)) {
        PonerFrame(DarNumFramesActual());
    } else if (Llevada()) {
        Iniciar({TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
    } else {
        Reproducir(-1, false, false, false, false);
    }
    estado = ESTADO_CUERPO_REPOSO;
}

bool CCuerpoEscala::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        switch (estado) {
        case ESTADO_CUERPO_COGER_ESCALA: break;
        case ESTADO_CUERPO_SOLTAR_ESCALA: break;
        case ESTADO_CUERPO_COLOCAR_ESCALA:
            // Both flags must change before the PonerReposo() below, or the ladder would not take
            // its placed pose.
            PonerFlagsUnidad(FLAG_UNIDAD_LLEVA_ESCALA, false);
            PonerFlagsUnidad(kFlagUnidadEscalaColocada, true);
            break;
        // Other states return here, without going to idle.
        default: return;
        }
        // The carried flag of taking up and putting down is the soldier body's.
        PonerReposo();
    });
}
