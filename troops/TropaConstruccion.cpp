/*
 * Scales a value by the building action under way, finds whether the troop holds an ability, and
 * tells whether its mana lets an ability go on.
 */
#include "combat/actions/AccionConstruir.h"
#include "defs/DefHabilidad.h"
#include "troops/Tropa.h"

float CTropa::AjustarPorConstruccion(float valor) const {
    const CAccion* accion = control.DarAccion();
    // The type test is what makes the cast valid; with another action, or none, the value comes
    // back unchanged.
    return accion && accion->DarTipo() == kAccionConstruir
               ? static_cast<const CAccionConstruir*>(accion)->FactorConstruccion(valor)
               : valor;
}

bool CTropa::TieneHabilidad(const TDefHabilidad* habilidad) const {
    for (int32_t i = 0; habilidad && i < habilidades.DarNumElementos(); i++) {
        if (habilidades[i] == habilidad) {
            return true;
        }
    }
    return false;
}

bool CTropa::PuedeSeguirHabilidad(const TDefHabilidad* habilidad) const {
    const TValorHabilidad& parada = habilidad->paradaAutomatica;
    // Mana must stay above the stop level: being equal to it already ends the ability.
    return mana > parada.Calcular(BaseMana(parada.origen));
}
