/*
 * Chooses the pike animation from where the soldier stands and what its troop's formation asks,
 * and runs stroke, crouch and rise as delayed requests. Standing and walking go straight to a
 * cycle. A stroke records a pending state and a random wait; ComprobarFinEspera later turns the
 * pending state into a gesture, and ComprobarFinAnimacion applies what its end means, such as the
 * crouched flag. The choices read the unit, its troop and the formation flags afresh at each call
 * and keep nothing of their own.
 */
#include "movement/bodies/CuerpoPiquero.h"

#include "defs/DefFormacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

constexpr TEleccionAnimacion kAleatorioMezcla{.aleatorio = true, .mezclar = true};
constexpr TGesto kAndarElevado{TPatronAnimacion::bucleLlano, ANIM_ANDAR_ELEVADO, {.aleatorio = true}};

}  // namespace

// The pikes go up at a carrier and on a wall walkway.
bool CCuerpoPiquero::EnCarroOMuralla() const {
    const CUnidad* unidad = DarUnidad();
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    return unidad && ((tropa && tropa->TieneObjetivo()) || unidad->EstaEnMuralla());
}

bool CCuerpoPiquero::EnPrimeraFila() const {
    return DarUnidad() && DarUnidad()->DarFila() == 0;
}

void CCuerpoPiquero::PonerReposo() {
    const uint32_t formacion = FlagsFormacion();
    TGesto gesto{TPatronAnimacion::reposo, ANIM_REPOSO_VERTICAL, kAleatorioMezcla};
    // On a wall or with a target the raised pose wins over the levelled one; the formation's
    // raised weapons count just in the front row and while it is not planted. The index alone
    // changes, so the raised pose keeps the options of the upright one.
    if (EnCarroOMuralla() ||
        ((formacion & FLAG_ARMAS_LEVANTADAS) && !(formacion & FLAG_PLANTADA) && EnPrimeraFila())) {
        gesto.indice = ANIM_REPOSO_ELEVADO;
    } else if (formacion & FLAG_PLANTADA) {
        gesto = Agachado() ? TGesto{TPatronAnimacion::bucleLlano, ANIM_REPOSO_AGACHADO_OFENSIVO,
                                    {.aleatorio = true}}
                           : TGesto{TPatronAnimacion::reposo, ANIM_REPOSO_OFENSIVO,
                                    {.aleatorio = true}};
    }
    Ciclo(ESTADO_CUERPO_REPOSO, gesto);
}

void CCuerpoPiquero::PonerAndar() {
    const CUnidad* unidad = DarUnidad();
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    // The order of the tests is the priority: a target beats climbing, climbing beats the wall,
    // and running beats the front row's raised pike. When AndarEscalando refuses, as for a climber
    // already at its target height, the upright walk fills in.
    if (tropa && tropa->TieneObjetivo()) {
        Ciclo(ESTADO_CUERPO_ANDAR, kAndarElevado);
    } else if (EnModoEscalada()) {
        if (!AndarEscalando()) {
            Ciclo(ESTADO_CUERPO_ANDAR,
                  {TPatronAnimacion::bucleLlano, ANIM_ANDAR_VERTICAL, {.aleatorio = true}});
        }
    } else if (unidad && unidad->EstaEnMuralla()) {
        Ciclo(ESTADO_CUERPO_ANDAR, kAndarElevado);
    } else if (Corre()) {
        Ciclo(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::correr, ANIM_CORRER, {.mezclar = true}});
    } else if ((FlagsFormacion() & (FLAG_ARMAS_LEVANTADAS | FLAG_PLANTADA)) && EnPrimeraFila()) {
        Ciclo(ESTADO_CUERPO_ANDAR, kAndarElevado);
    } else {
        Ciclo(ESTADO_CUERPO_ANDAR,
              {TPatronAnimacion::bucleLlano, ANIM_ANDAR_VERTICAL, {.aleatorio = true}});
    }
}

// While striking, the stroke changes to fit the fight; a new stroke waits its turn.
void CCuerpoPiquero::Golpear() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    // A stroke under way is swapped, not requested again: ANIM_ATACAR_FRONTAL gives way to
    // ANIM_ATAQUE_1 once the close fight ends, and the reverse when it begins. A crouched soldier
    // keeps its stroke.
    if (estado == ESTADO_CUERPO_ATACAR) {
        const bool cuerpoACuerpo = EnCuerpoACuerpo();
        const int32_t actual = DarAnimacionActual();
        if (!Agachado() && !cuerpoACuerpo && actual == ANIM_ATACAR_FRONTAL) {
            Iniciar({TPatronAnimacion::golpe, ANIM_ATAQUE_1, {.bucle = true, .mezclar = true}});
        } else if (!Agachado() && cuerpoACuerpo && actual == ANIM_ATAQUE_1) {
            Iniciar({TPatronAnimacion::golpe, ANIM_ATACAR_FRONTAL, {.bucle = true, .mezclar = true}});
        }
        return;
    }
    // The wait flag is tested too because IniciarSinSoltar leaves estadoPendiente at ATACAR once
    // the stroke has started; the pending state alone could refuse a later stroke.
    if (estadoPendiente == ESTADO_CUERPO_ATACAR && (flags & FLAG_CUERPO_ESPERA)) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_ATACAR);
    PedirConEspera(kMaxEsperaPeticion);
    estadoPendiente = ESTADO_CUERPO_ATACAR;
}

void CCuerpoPiquero::IniciarSinSoltar(int32_t nuevo, const TGesto& gesto) {
    Iniciar(gesto);
    estado = nuevo;
}

bool CCuerpoPiquero::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        const bool primera = EnPrimeraFila();
        switch (estadoPendiente) {
        case ESTADO_CUERPO_ATACAR: {
            TGesto golpe{TPatronAnimacion::golpe, ANIM_ATAQUE_1, {.bucle = true, .mezclar = true}};
            if (Agachado()) {
                golpe = {TPatronAnimacion::golpe, ANIM_ATACAR_AGACHADO, {.bucle = true}};
            } else if (EnCuerpoACuerpo()) {
                golpe.indice = ANIM_ATACAR_FRONTAL;
            }
            IniciarSinSoltar(ESTADO_CUERPO_ATACAR, golpe);
            break;
        }
        case ESTADO_CUERPO_AGACHARSE:
            IniciarSinSoltar(ESTADO_CUERPO_AGACHARSE,
                             {TPatronAnimacion::unaVez,
                              primera ? ANIM_AGACHAR_OFENSIVO : ANIM_AGACHAR_VERTICAL});
            break;
        case ESTADO_CUERPO_LEVANTARSE:
            IniciarSinSoltar(ESTADO_CUERPO_LEVANTARSE,
                             {TPatronAnimacion::unaVezAtras, primera ? ANIM_AGACHAR_OFENSIVO_INVERSO
                                                                     : ANIM_AGACHAR_VERTICAL_INVERSO});
            break;
        default: (void)IniciarOcultacion(); break;
        }
    });
}

bool CCuerpoPiquero::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        // The crouched flag changes here, when the gesture has ended, so Agachado() still gives
        // the old answer while the soldier goes down or gets up.
        if (estado == ESTADO_CUERPO_AGACHARSE) {
            PonerFlagsUnidad(FLAG_UNIDAD_AGACHADA, true);
        } else if (estado == ESTADO_CUERPO_LEVANTARSE) {
            QuitarAgachado();
        } else {
            (void)(SeguirEscalando() || TerminarOcultacion() || TerminarMuerte());
        }
    });
}
