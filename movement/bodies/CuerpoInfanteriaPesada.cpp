/*
 * Picks the soldier's idle, walk and stroke from the stance flags of its formation and, in a
 * testudo, from its place in it. PonerReposo and PonerAndar set the cycles, and ComprobarFinEspera
 * starts pending strokes, loading and hiding. ComprobarFinAnimacion ends gestures and starts
 * drawing, which Cubrirse replaces with a covering animation in a testudo. The offensive stance is
 * tested before the defensive one, and both before the testudo, when armed postures are chosen.
 */
#include "movement/bodies/CuerpoInfanteriaPesada.h"

#include <utility>

#include "defs/DefFormacion.h"
#include "troops/Unidad.h"

namespace {

// The testudo's animations by place: front, back, left flank, right flank, inside.
constexpr int32_t kLugaresTortuga = 5;
// The three tables are indexed by Lugar and must keep the same order: place 2, the left flank,
// gives ANIM_REPOSO_I, ANIM_ANDAR_I and ANIM_CUBRIRSE_I.
constexpr int32_t kReposoTortuga[kLugaresTortuga] = {ANIM_REPOSO_F, ANIM_REPOSO_A, ANIM_REPOSO_I,
                                                     ANIM_REPOSO_D, ANIM_REPOSO_C};
constexpr int32_t kAndarTortuga[kLugaresTortuga] = {ANIM_ANDAR_F, ANIM_ANDAR_A, ANIM_ANDAR_I,
                                                    ANIM_ANDAR_D, ANIM_ANDAR_C};
constexpr int32_t kCubrirseTortuga[kLugaresTortuga] = {ANIM_CUBRIRSE_F, ANIM_CUBRIRSE_A,
                                                       ANIM_CUBRIRSE_I, ANIM_CUBRIRSE_D,
                                                       ANIM_CUBRIRSE_C};

constexpr TGesto kReposoArma{TPatronAnimacion::reposo, ANIM_REPOSO_ARMA, {.aleatorio = true}};
constexpr TGesto kAndarArma{TPatronAnimacion::reposo, ANIM_ANDAR_ARMA,
                            {.aleatorio = true, .mezclar = true}};

}  // namespace

// Without a unit there is no place, and the callers' range tests then pass over the tables.
int32_t CCuerpoInfanteriaPesada::Lugar() const {
    return DarUnidad() ? DarUnidad()->DarTipoPosicionFormacion() : POSICION_NINGUNA;
}

bool CCuerpoInfanteriaPesada::RefusaCiclo(int32_t nuevo) const {
    // Covering plays under the drawing state, so the animation itself is checked too. This relies
    // on the covering animations being numbered between ANIM_CUBRIRSE_A and ANIM_CUBRIRSE_I.
    const int32_t actual = DarAnimacionActual();
    const bool cubriendose = (estado == ESTADO_CUERPO_ENFUNDAR ||
                              estado == ESTADO_CUERPO_DESENFUNDAR) &&
                             actual >= ANIM_CUBRIRSE_A && actual <= ANIM_CUBRIRSE_I;
    return cubriendose || RefusaCicloDesenfundando(nuevo);
}

// In a testudo an engaged soldier on the back or the flanks turns to the front.
TGesto CCuerpoInfanteriaPesada::ReposoArmado() const {
    const uint32_t postura = FlagsFormacion();
    if (postura & FLAG_OFENSIVA) {
        return {TPatronAnimacion::reposo, ANIM_REPOSO_OFENSIVO, {.aleatorio = true}};
    }
    if (postura & FLAG_DEFENSIVA) {
        return {TPatronAnimacion::reposo, ANIM_REPOSO_ARMA_CUBIERTO, {.aleatorio = true}};
    }
    const int32_t lugar = Lugar();
    if (!(postura & FLAG_TORTUGA) || lugar < 0 || lugar >= kLugaresTortuga) {
        return kReposoArma;
    }
    // An engaged soldier on the left flank takes ANIM_REPOSO_F instead of ANIM_REPOSO_I; one
    // inside keeps ANIM_REPOSO_C.
    const bool alFrente = Trabado() && lugar >= POSICION_DETRAS && lugar <= POSICION_FLANCO_DERECHO;
    return {TPatronAnimacion::poseBucle, alFrente ? ANIM_REPOSO_F : kReposoTortuga[lugar]};
}

TGesto CCuerpoInfanteriaPesada::AndarArmado() const {
    const uint32_t postura = FlagsFormacion();
    if (postura & FLAG_OFENSIVA) {
        return {TPatronAnimacion::bucleLlano, ANIM_ANDAR_OFENSIVO, {.aleatorio = true}};
    }
    if (postura & FLAG_DEFENSIVA) {
        return {TPatronAnimacion::bucleLlano, ANIM_ANDAR_CUBIERTO, {.aleatorio = true}};
    }
    const int32_t lugar = Lugar();
    // Being engaged changes nothing here: the walk keeps to the soldier's place. Outside the five
    // places it falls through to the common armed walk.
    if ((postura & FLAG_TORTUGA) && lugar >= 0 && lugar < kLugaresTortuga) {
        return {TPatronAnimacion::poseBucle, kAndarTortuga[lugar]};
    }
    return kAndarArma;
}

void CCuerpoInfanteriaPesada::PonerReposo() {
    if (!RefusaCiclo(ESTADO_CUERPO_REPOSO)) {
        Ciclo(ESTADO_CUERPO_REPOSO,
              Desenfundado() ? ReposoArmado()
                             : TGesto{TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true}});
    }
}

// A testudo never runs.
void CCuerpoInfanteriaPesada::PonerAndar() {
    if (RefusaCiclo(ESTADO_CUERPO_ANDAR) || AndarEscalando()) {
        return;
    }
    // Running is tested before the drawn weapon, so an armed soldier in a running troop takes
    // ANIM_CORRER. In a testudo the test fails and one of the walks below is used.
    if (Corre() && !(FlagsFormacion() & FLAG_TORTUGA)) {
        Ciclo(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::correr, ANIM_CORRER, {.mezclar = true}});
    } else if (Desenfundado()) {
        Ciclo(ESTADO_CUERPO_ANDAR, AndarArmado());
    } else {
        Ciclo(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true}});
    }
}

void CCuerpoInfanteriaPesada::Desenfundar() {
    if (Corre()) {
        PonerArmaLista();
    } else {
        // The draw waits as a pending state, which is what Cubrirse looks for when the current
        // cycle ends.
        PedirTrasCiclo(ESTADO_CUERPO_DESENFUNDAR);
    }
}

void CCuerpoInfanteriaPesada::Disparar() {
    Inmediato(ESTADO_CUERPO_DISPARO_UNICO,
              {TPatronAnimacion::unaVez, Agachado() ? ANIM_DISPARAR_AGACHADO : ANIM_DISPARAR});
}

// The testudo has no walk by place here: it rules out the run and, without another stance, ends in
// ANIM_ANDAR_ARMA. The idle below does go by place.
TGesto CCuerpoInfanteriaPesada::AndarTrasDesenfundar() const {
    const uint32_t postura = FlagsFormacion();
    if (Corre() && !(postura & FLAG_TORTUGA)) {
        return {TPatronAnimacion::correr, ANIM_CORRER_ARMA, {.fase = true}};
    }
    if (postura & FLAG_OFENSIVA) {
        return {TPatronAnimacion::bucleLlano, ANIM_ANDAR_OFENSIVO};
    }
    if (postura & FLAG_DEFENSIVA) {
        return {TPatronAnimacion::bucleLlano, ANIM_ANDAR_CUBIERTO};
    }
    return {TPatronAnimacion::reposo, ANIM_ANDAR_ARMA, {.mezclar = true}};
}

TGesto CCuerpoInfanteriaPesada::ReposoTrasDesenfundar() const {
    const uint32_t postura = FlagsFormacion();
    const int32_t lugar = Lugar();
    if (postura & FLAG_OFENSIVA) {
        return {TPatronAnimacion::reposo, ANIM_REPOSO_OFENSIVO, {.mezclar = true}};
    }
    if (postura & FLAG_DEFENSIVA) {
        return {TPatronAnimacion::reposo, ANIM_REPOSO_ARMA_CUBIERTO, {.mezclar = true}};
    }
    if ((postura & FLAG_TORTUGA) && lugar >= 0 && lugar < kLugaresTortuga) {
        return {TPatronAnimacion::poseBucle, kReposoTortuga[lugar]};
    }
    return {TPatronAnimacion::reposo, ANIM_REPOSO_ARMA, {.mezclar = true}};
}

bool CCuerpoInfanteriaPesada::Cubrirse() {
    // Covering begins only from an idle or a walk with a draw pending; otherwise false lets the
    // chain go on to the ordinary steps.
    const bool ciclo = estado == ESTADO_CUERPO_REPOSO || estado == ESTADO_CUERPO_ANDAR;
    if (!ciclo || estadoPendiente != ESTADO_CUERPO_DESENFUNDAR ||
        !(FlagsFormacion() & FLAG_TORTUGA)) {
        return false;
    }
    const int32_t lugar = Lugar();
    // A soldier without a valid place starts no animation, but its states are still exchanged
    // below, so the draw goes ahead.
    if (lugar >= 0 && lugar < kLugaresTortuga) {
        Iniciar({TPatronAnimacion::unaVez, kCubrirseTortuga[lugar]});
    }
    EsperarFinAnimacion();
    // The draw becomes the current state and the interrupted cycle the pending one: idle with a
    // draw pending turns into drawing with an idle pending.
    std::swap(estado, estadoPendiente);
    return true;
}

bool CCuerpoInfanteriaPesada::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        const uint32_t postura = FlagsFormacion();
        if (estadoPendiente == ESTADO_CUERPO_ATACAR) {
            int32_t golpe = ANIM_ATAQUE_1;
            // The covered stroke is tested before the testudo's, so a formation with both flags
            // uses ANIM_ATAQUE_CUBIERTO. The offensive stance has no case and keeps ANIM_ATAQUE_1.
            if (postura & (FLAG_DEFENSIVA | FLAG_STANDARD)) {
                golpe = ANIM_ATAQUE_CUBIERTO;
            } else if (postura & FLAG_TORTUGA) {
                golpe = ANIM_ATAQUE_2;
            }
            IniciarPendiente({TPatronAnimacion::golpe, golpe, {.bucle = true}});
        } else if (estadoPendiente == ESTADO_CUERPO_CARGAR) {
            IniciarPendiente({TPatronAnimacion::unaVez, ANIM_CARGAR});
        } else {
            (void)IniciarOcultacion();
        }
    });
}

bool CCuerpoInfanteriaPesada::TerminarGesto() {
    // Loading ends without going back to idle; the behaviour is told and the state stays as it is.
    if (estado == ESTADO_CUERPO_CARGAR) {
        AvisarComportamientoListo();
        return true;
    }
    if (estado != ESTADO_CUERPO_DISPARO_UNICO) {
        return false;
    }
    // The stroke in progress is cleared before the idle is requested.
    QuitarGolpeEnCurso();
    PonerReposo();
    return true;
}

bool CCuerpoInfanteriaPesada::ComprobarFinAnimacion() {
    // Cubrirse must come before IniciarDesenfundado: both deal with a pending draw, and in a
    // testudo the covering has to take it first. TerminarGesto comes last, for the states no other
    // step has claimed.
    return TrasFinAnimacion([&] {
        (void)(Cubrirse() || IniciarDesenfundado() || SeguirEscalando() || TerminarEnfundado() ||
               TerminarDesenfundado(AndarTrasDesenfundar(), ReposoTrasDesenfundar()) ||
               TerminarOcultacion() || TerminarMuerte() || TerminarGesto());
    });
}
