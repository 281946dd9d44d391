/*
 * Chooses the soldier's animation from its machine position, its unit flags and whether its weapon
 * is drawn, and moves it from state to state. A request either starts at once, through Inmediato
 * or Postura, or waits, as loading and praying do, in estadoPendiente until ComprobarFinEspera
 * starts it. ComprobarFinAnimacion closes what has played, and TerminarGesto puts the soldier back
 * to idle after its own gestures, loading excepted. Crew work sets a lock in TrabajarEn which
 * TerminarGesto lifts; between the two, idle, walk and gesture requests are turned away.
 */
#include "movement/bodies/CuerpoInfanteriaLigera.h"

#include "defs/DefUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Unidad.h"

namespace {

constexpr TGesto kReposoEmpujando{TPatronAnimacion::reposo, ANIM_REPOSO_EMPUJANDO,
                                  {.aleatorio = true, .mezclar = true}};
// The walk and the idle handed to TerminarDesenfundado for when the weapon is out. PonerReposo and
// Marcha build their own armed gestures, which also set aleatorio.
constexpr TGesto kAndarArmado{TPatronAnimacion::reposo, ANIM_ANDAR_ARMA, {.mezclar = true}};
constexpr TGesto kReposoArmado{TPatronAnimacion::reposo, ANIM_REPOSO_ARMA};
// The varied building by its draw; a draw of 4 starts none.
constexpr int32_t kConstruccionesVariadas[] = {ANIM_CONSTRUIR_VARIADO, ANIM_CONSTRUIR_2,
                                               ANIM_CONSTRUIR_3, ANIM_CONSTRUIR_4};

// The ladder bearers: the right side holds the even positions from 10, the left the odd ones.
bool PortadorDerecho(int32_t posicion) {
    return posicion == POSICION_LLEVAR_F1_D || posicion == POSICION_LLEVAR_F2_D ||
           posicion == POSICION_LLEVAR_F3_D;
}

bool PortadorIzquierdo(int32_t posicion) {
    return posicion == POSICION_LLEVAR_F1_I || posicion == POSICION_LLEVAR_F2_I ||
           posicion == POSICION_LLEVAR_F3_I;
}

// By its side: the right bearer's animation, the left bearer's, or -1 for any other soldier.
int32_t PorLado(int32_t posicion, int32_t derecha, int32_t izquierda) {
    if (PortadorDerecho(posicion)) {
        return derecha;
    }
    return PortadorIzquierdo(posicion) ? izquierda : -1;
}

// Where the bearer sets the ladder up: the first row drives its foot in, the others raise it.
int32_t Colocacion(int32_t posicion) {
    switch (posicion) {
    case POSICION_LLEVAR_F1_D: return ANIM_INCAR_ESCALA_DCHA;
    case POSICION_LLEVAR_F1_I: return ANIM_INCAR_ESCALA_IZQ;
    case POSICION_LLEVAR_F2_D: return ANIM_LEVANTAR_ESCALA_DCHA;
    case POSICION_LLEVAR_F2_I: return ANIM_LEVANTAR_ESCALA_IZQ;
    case POSICION_LLEVAR_F3_D: return ANIM_LEVANTAR_ESCALA_DCHA_2;
    case POSICION_LLEVAR_F3_I: return ANIM_LEVANTAR_ESCALA_IZQ_2;
    default: return -1;
    }
}

// The pushing walk by machine position, and the hurried one; -1 where there is none.
int32_t EmpujeDePosicion(int32_t posicion, bool deprisa) {
    switch (posicion) {
    case POSICION_ESTIRAR: return deprisa ? -1 : ANIM_EMPUJAR_A;
    case POSICION_ACOMPANYAR_D: return deprisa ? ANIM_EMPUJAR_C_RAPIDO : ANIM_EMPUJAR_C;
    case POSICION_ACOMPANYAR_I: return deprisa ? ANIM_EMPUJAR_B_RAPIDO : ANIM_EMPUJAR_B;
    case POSICION_EMPUJAR: return deprisa ? ANIM_EMPUJAR_F_RAPIDO : ANIM_EMPUJAR_D;
    default:
        // Ladder bearers are found here, and only at the ordinary pace: F1_D gives
        // ANIM_CORRER_ESCALA_DCHA unhurried and -1 hurried.
        return deprisa ? -1 : PorLado(posicion, ANIM_CORRER_ESCALA_DCHA, ANIM_CORRER_ESCALA_IZQ);
    }
}

}  // namespace

// A request that meets the lock is dropped, not kept for later.
void CCuerpoInfanteriaLigera::Gesto(int32_t nuevo, const TGesto& gesto) {
    if (!Bloqueado()) {
        Inmediato(nuevo, gesto);
    }
}

// Taking up and putting down share one animation per side; only the pattern tells them apart.
TGesto CCuerpoInfanteriaLigera::EscalaEnMano(bool soltar) const {
    return {soltar ? TPatronAnimacion::unaVezAtrasMezcla : TPatronAnimacion::unaVezMezcla,
            PorLado(DarPosicionMaquina(), ANIM_COGER_ESCALA_DCHA, ANIM_COGER_ESCALA_IZQ),
            {.mezclar = true}};
}

TGesto CCuerpoInfanteriaLigera::Empuje(bool deprisa) const {
    const int32_t animacion = EmpujeDePosicion(DarPosicionMaquina(), deprisa);
    // Only the unhurried push falls back on the plain walk. A hurried soldier without an
    // animation, at POSICION_ESTIRAR for instance, keeps the index -1 in the push pattern.
    if (animacion == -1 && !deprisa) {
        return {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true}};
    }
    return {TPatronAnimacion::empuje, animacion, {.mezclar = true}};
}

// Armed, the soldier idles armed; a bearer of the ladder holds it (by its side; a soldier at no
// bearer's position plays nothing new); a worker goes on building; the others idle plainly.
void CCuerpoInfanteriaLigera::PonerReposo() {
    bool pendiente = false;
    // EmpezarCiclo comes last because it fills in pendiente, which AcabarCiclo needs below; a
    // refusal by the lock or by the drawing must leave before that.
    if (Bloqueado() || RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO) ||
        !EmpezarCiclo(ESTADO_CUERPO_REPOSO, &pendiente)) {
        return;
    }
    const TDefUnidad* definicion = DarDefinicion();
    // The order sets the precedence: a drawn weapon wins over the ladder, and the ladder over
    // building.
    if (Desenfundado()) {
        Iniciar({TPatronAnimacion::reposo, ANIM_REPOSO_ARMA, {.aleatorio = true}});
    } else if (definicion && (definicion->flags & FLAG_COGER_SOLTAR) &&
               TieneFlagsUnidad(FLAG_UNIDAD_LLEVA_ESCALA)) {
        Iniciar({TPatronAnimacion::reposo,
                 PorLado(DarPosicionMaquina(), ANIM_REPOSO_ESCALA_DCHA, ANIM_REPOSO_ESCALA_IZQ),
                 {.aleatorio = true, .mezclar = true}});
    } else if (TieneFlagsUnidad(FLAG_UNIDAD_CONSTRUYENDO)) {
        // Each idle put on a worker makes a new draw, so its building animation can change from
        // one to the next.
        ConstruirVariado();
    } else {
        Iniciar({TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
    }
    AcabarCiclo(ESTADO_CUERPO_REPOSO, pendiente);
}

TGesto CCuerpoInfanteriaLigera::Marcha() const {
    if (EnModoEscalada()) {
        return {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true, .mezclar = true}};
    }
    // Both flags are needed: a crewman not yet at its post walks as any other soldier.
    if (TieneFlagsUnidad(FLAG_UNIDAD_PUESTO_TIPADO) && TieneFlagsUnidad(FLAG_UNIDAD_EN_PUESTO)) {
        return Empuje(false);
    }
    // Tested before Corre, so a soldier with its weapon drawn keeps the armed walk even in a
    // running troop.
    if (Desenfundado()) {
        return {TPatronAnimacion::reposo, ANIM_ANDAR_ARMA, {.aleatorio = true, .mezclar = true}};
    }
    return Corre() ? TGesto{TPatronAnimacion::correr, ANIM_CORRER, {.mezclar = true}}
                   : TGesto{TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true}};
}

// A crew in a running troop hurries its machine along, whatever was pending.
void CCuerpoInfanteriaLigera::PonerAndar() {
    // AndarEscalando is asked last, once the lock and the drawing have let the walk through; when
    // it answers true, no other walk is started.
    if (Bloqueado() || RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR) || AndarEscalando()) {
        return;
    }
    const CUnidad* unidad = DarUnidad();
    const bool dotacion = TieneFlagsUnidad(FLAG_UNIDAD_PUESTO_TIPADO) ||
                          (unidad && unidad->EsMaquina());
    // Being at the post is not asked here, unlike in Marcha. At POSICION_EMPUJAR in a running
    // troop, Empuje(true) gives ANIM_EMPUJAR_F_RAPIDO; at a walk, Marcha gives ANIM_EMPUJAR_D once
    // the soldier is in its post.
    if (!EnModoEscalada() && Corre() && dotacion) {
        Postura(ESTADO_CUERPO_ANDAR, Empuje(true));
        return;
    }
    Ciclo(ESTADO_CUERPO_ANDAR, Marcha());
}

void CCuerpoInfanteriaLigera::Desenfundar() {
    if (Corre()) {
        PonerArmaLista();
    } else if (!Bloqueado()) {
        PedirTrasCiclo(ESTADO_CUERPO_DESENFUNDAR);
    }
}

void CCuerpoInfanteriaLigera::Enfundar() {
    if (!Bloqueado()) {
        PedirTrasCiclo(ESTADO_CUERPO_ENFUNDAR);
    }
}

void CCuerpoInfanteriaLigera::Disparar() {
    // The single shot has a state of its own so that TerminarGesto can clear the stroke in
    // progress and return to idle.
    Gesto(ESTADO_CUERPO_DISPARO_UNICO,
          {TPatronAnimacion::unaVez, Agachado() ? ANIM_DISPARAR_AGACHADO : ANIM_DISPARAR});
}

// False means that the work belongs to another position and nothing was changed, so the caller
// must answer for this soldier. True leaves it locked in ESTADO_CUERPO_DOTACION until
// TerminarGesto.
bool CCuerpoInfanteriaLigera::TrabajarEn(int32_t posicion, int32_t animacion) {
    if (DarPosicionMaquina() != posicion) {
        return false;
    }
    Inmediato(ESTADO_CUERPO_DOTACION, {TPatronAnimacion::unaVez, animacion});
    PonerBloqueado(true);
    return true;
}

// When ammunition is loaded, a soldier at POSICION_DISPARAR only answers, while one at
// POSICION_EMPUJAR answers and then starts the pushing idle.
void CCuerpoInfanteriaLigera::ResponderDotacion(bool empujando) {
    BajarDotacion();
    const int32_t posicion = DarPosicionMaquina();
    if (empujando && posicion != POSICION_CARGAR_MUNICION && posicion != POSICION_DISPARAR) {
        Iniciar(kReposoEmpujando);
    }
}

// The loaders of ammunition and the shooter only answer; the others stand pushing.
void CCuerpoInfanteriaLigera::CargarMaquina() {
    // TrabajarEn starts the gesture itself, so it must stay behind the lock and death tests.
    if (Bloqueado() || estado == ESTADO_CUERPO_MORIR ||
        TrabajarEn(POSICION_CARGAR_MAQUINA, ANIM_CARGAR_MAQUINA)) {
        return;
    }
    const int32_t posicion = DarPosicionMaquina();
    if (posicion != POSICION_CARGAR_MUNICION && posicion != POSICION_DISPARAR) {
        Postura(ESTADO_CUERPO_REPOSO, kReposoEmpujando);
    }
    // Passes false because Postura has already set the pushing pose; true would start it a second
    // time.
    ResponderDotacion(false);
}

void CCuerpoInfanteriaLigera::CargarMunicionMaquina() {
    if (!Bloqueado() && estado != ESTADO_CUERPO_MORIR &&
        !TrabajarEn(POSICION_CARGAR_MUNICION, ANIM_CARGAR_MUNICION_MAQUINA)) {
        ResponderDotacion(true);
    }
}

void CCuerpoInfanteriaLigera::DispararMaquina() {
    if (!Bloqueado() && estado != ESTADO_CUERPO_MORIR &&
        !TrabajarEn(POSICION_DISPARAR, ANIM_DISPARAR_MAQUINA)) {
        ResponderDotacion(true);
    }
}

void CCuerpoInfanteriaLigera::CogerEscala() {
    Gesto(ESTADO_CUERPO_COGER_ESCALA, EscalaEnMano(false));
}

void CCuerpoInfanteriaLigera::SoltarEscala() {
    Gesto(ESTADO_CUERPO_SOLTAR_ESCALA, EscalaEnMano(true));
}

void CCuerpoInfanteriaLigera::ColocarEscala() {
    // At no bearer's position the index is -1, yet the state is still requested. When it ends,
    // TerminarGesto takes the carrying flag away.
    Gesto(ESTADO_CUERPO_COLOCAR_ESCALA,
          {TPatronAnimacion::unaVezMezcla, Colocacion(DarPosicionMaquina()), {.mezclar = true}});
}

void CCuerpoInfanteriaLigera::Construir() {
    if (!Bloqueado()) {
        Postura(ESTADO_CUERPO_CONSTRUIR, {TPatronAnimacion::poseBucle, ANIM_CONSTRUIR});
    }
}

void CCuerpoInfanteriaLigera::ConstruirVariado() {
    if (Bloqueado() || estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    const int32_t tirada = AleatorioEntero(4);
    // The range test keeps the index inside the four entries: a draw of 3 gives ANIM_CONSTRUIR_4,
    // a draw of 4 gives -1. The state changes in both cases.
    const int32_t animacion = tirada >= 0 && tirada < 4 ? kConstruccionesVariadas[tirada] : -1;
    Postura(ESTADO_CUERPO_CONSTRUIR_VARIADO,
            {TPatronAnimacion::bucleLlano, animacion, {.aleatorio = true}});
}

void CCuerpoInfanteriaLigera::Aturdir() {
    if (Bloqueado() || estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    // The state is written directly and estadoPendiente is left alone, which is how a waiting
    // gesture outlives the stun.
    EsperarFinAnimacion();
    Mezclar(ANIM_ATURDIR, true, false, false, false);
    estado = ESTADO_CUERPO_ATURDIDO;
}

bool CCuerpoInfanteriaLigera::ComprobarFinEspera() {
    // Loading and praying have their own gestures here; for any other pending state the stroke is
    // tried first, and hiding only if that starts nothing.
    return TrasFinEspera([&] {
        if (estadoPendiente == ESTADO_CUERPO_CARGAR) {
            IniciarPendiente({TPatronAnimacion::unaVez, ANIM_CARGAR});
        } else if (estadoPendiente == ESTADO_CUERPO_REZAR) {
            IniciarPendiente({TPatronAnimacion::poseBucle, ANIM_REZAR_1});
        } else {
            (void)(IniciarGolpe() || IniciarOcultacion());
        }
    });
}

// Returns whether the finished state was one of its own. Loading leaves early, without the idle:
// it only tells the behaviour that it is ready.
bool CCuerpoInfanteriaLigera::TerminarGesto() {
    switch (estado) {
    case ESTADO_CUERPO_CARGAR: AvisarComportamientoListo(); return true;
    case ESTADO_CUERPO_DOTACION:
        BajarDotacion();
        estado = ESTADO_CUERPO_NINGUNO;
        // The lock must be lifted before the PonerReposo below, which returns at once while locked
        // and would leave the soldier without its idle.
        PonerBloqueado(false);
        break;
    case ESTADO_CUERPO_DISPARO_UNICO:
        QuitarGolpeEnCurso();
        break;
    case ESTADO_CUERPO_COLOCAR_ESCALA: PonerFlagsUnidad(FLAG_UNIDAD_LLEVA_ESCALA, false); break;
    case ESTADO_CUERPO_COGER_ESCALA:
    case ESTADO_CUERPO_SOLTAR_ESCALA:
    case ESTADO_CUERPO_ATURDIDO: break;
    default: return false;
    }
    PonerReposo();
    return true;
}

bool CCuerpoInfanteriaLigera::ComprobarFinAnimacion() {
    // The steps are tried in order and the first to answer true ends the chain, so one finished
    // animation is handled by one step.
    return TrasFinAnimacion([&] {
        (void)(IniciarDesenfundado() || SeguirEscalando() || TerminarEnfundado() ||
               TerminarDesenfundado(kAndarArmado, kReposoArmado) || TerminarOcultacion() ||
               TerminarMuerte() || TerminarGesto());
    });
}
