/*
 * Passes a burning-cell notice on to the troop's behaviour, ignoring a null troop or one without a
 * behaviour.
 */
#include "combat/AvisoFuegoTropas.h"

#include "combat/ComportamientoTropa.h"
#include "troops/Tropa.h"

void CAvisoFuegoTropas::AvisarCasillaArdiendo(CTropa* tropa, CEnte* casilla) {
    CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    if (comportamiento) {
        comportamiento->AvisarFuego(casilla);
    }
}

IAvisoCasillaArdiendo* DarAvisoFuegoTropas() {
    // Built on the first call; callers must not delete it.
    static CAvisoFuegoTropas aviso;
    return &aviso;
}
