/*
 * Runs the mobile ballista's rest, movement and crew work. Trabajar starts a load or a shot, and
 * ComprobarFinAnimacion closes it by answering the crew, clearing the state and lifting the lock.
 * A derived body whose BloqueaTrabajo returns true also has its rest, walk, turn and new work
 * requests refused while it is locked; with the default false, Refusa lets them through.
 */
#include "movement/bodies/CuerpoBallestaMovil.h"

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "movement/bodies/CuerpoAriete.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

// Ready for its shots while the troop's attack lets it move; both from the first frame.
void CCuerpoBallestaMovil::PonerReposo() {
    if (estado == ESTADO_CUERPO_MORIR || Refusa()) {
        return;
    }
    // A missing unit, troop or troop behaviour leaves ataque null, which selects the plain
    // ANIM_REPOSO.
    const CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    const CComportamientoTropa* ataque = tropa ? tropa->DarComportamiento() : nullptr;
    PrepararEstado(ESTADO_CUERPO_REPOSO);
    Iniciar({TPatronAnimacion::reposo,
             ataque && ataque->PermiteMover() ? ANIM_REPOSO_ARMA : ANIM_REPOSO});
    estado = ESTADO_CUERPO_REPOSO;
}

void CCuerpoBallestaMovil::PonerAndar() {
    if (!Refusa()) {
        Postura(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true}});
    }
}

void CCuerpoBallestaMovil::GirarDerecha() {
    if (!Refusa()) {
        Postura(ESTADO_CUERPO_GIRAR, CCuerpoAriete::kGiroDerecha);
    }
}

void CCuerpoBallestaMovil::GirarIzquierda() {
    if (!Refusa()) {
        Postura(ESTADO_CUERPO_GIRAR, CCuerpoAriete::kGiroIzquierda);
    }
}

void CCuerpoBallestaMovil::Trabajar(int32_t nuevo, int32_t animacion) {
    if (Refusa() || estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    Inmediato(nuevo, {TPatronAnimacion::unaVez, animacion});
    // The lock goes on after the work has started and comes off in ComprobarFinAnimacion; without
    // that release Refusa would keep turning requests down.
    if (BloqueaTrabajo()) {
        PonerBloqueado(true);
    }
}

// The end of a load or a shot is one crew answer and unlocks the machine.
bool CCuerpoBallestaMovil::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        if (estado == ESTADO_CUERPO_CARGAR || estado == ESTADO_CUERPO_DISPARO_UNICO) {
            CComportamientoUnidad* comportamiento = DarComportamiento();
            // Only a shot reports a finished blow; a load goes straight to the crew answer.
            if (estado == ESTADO_CUERPO_DISPARO_UNICO && comportamiento) {
                comportamiento->GolpeTerminado();
            }
            BajarDotacion();
            estado = ESTADO_CUERPO_NINGUNO;
            PonerBloqueado(false);
            return;
        }
        (void)TerminarMuerte();
    });
}
