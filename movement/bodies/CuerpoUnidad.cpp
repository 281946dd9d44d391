/*
 * Animates a soldier or machine: turns requests to stand, walk, strike, hide or die into
 * animations, and keeps model, shadow, effects and hitched models with the unit. estado is what
 * the body does, estadoPendiente what waits behind it, and the sequence flags tell CambioDeEstado
 * whether a countdown or an animation's end is awaited. Actualizar runs the tick: it finishes the
 * clock's last step, tries a change of state and shifts current places into previous ones;
 * ActualizarInterpolado draws between them. PrepararEstado has to come before a new state's flags
 * are set, because it clears them.
 */
#include "movement/bodies/CuerpoUnidad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "base/Vector2D.h"
#include "base/Texto.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "orders/Aleatorio.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/TablaEntes.h"

namespace {

// The size of the water ring by body state: still soldiers make small rings, walkers big ones.
float TamanyoOnda(int32_t estado) {
    // Feeds ActualizarOndaAgua twice: the size scales the ring's step directly and its strength
    // through the square root. With no state the size is 0, so just the minimum strength is left.
    switch (estado) {
    case ESTADO_CUERPO_REPOSO: return 0.02f;
    case ESTADO_CUERPO_ANDAR:
    case 19: return 1.0f;
    case ESTADO_CUERPO_NINGUNO: return 0.0f;
    case 20: return 0.3f;
    default: return 0.5f;
    }
}

// A moved soldier stops being interpolated once its places agree to within this.
constexpr float kQuietud = 0.000001f;
// Debug bits under which every shadow stays at the definition's.
constexpr uint32_t kDepuracionSombras = DEPURACION_ACTIVA | 0x10000;
// The water ring's set-up: {in a troop, 1.0, 3.7}.
constexpr float kEscalaOnda = 1.0f;
constexpr float kVelocidadOnda = 3.7f;

// Both angles are negated on their way into the rotation, so a caller that wants the opposite tilt
// passes it negated, as the hitches do. A tilt of exactly 0 skips the product.
TCuaternion Orientacion(float angulo, float inclinacion) {
    TCuaternion rumbo;
    rumbo.RotacionY(-angulo);
    if (inclinacion == 0.0f) {
        return rumbo;
    }
    TCuaternion inclinado;
    inclinado.RotacionZ(-inclinacion);
    TCuaternion orientacion;
    rumbo.Multiplicar(inclinado, &orientacion);
    return orientacion;
}

bool EsAgua(uint8_t terreno) {
    return terreno == AGUA_PROFUNDA || terreno == ORILLA;
}

// A straight line between two values, right for coordinates. Angles need their difference passed
// through AnguloPi first.
float Interpolar(float a, float b, float factor) {
    return a + factor * (b - a);
}

// Makes a difference of angles the short way round: a turn from 3.0 to -3.0 differs by -6.0, which
// becomes about 0.28, so the soldier turns a little onwards and not almost a whole turn back.
float AnguloPi(float angulo) {
    NormalizarAnguloPi(&angulo);
    return angulo;
}

}  // namespace

// In a destructor the call reaches this class's LiberarModelo, not a derived one's, so a derived
// body with more to free has to do it itself.
CCuerpoUnidad::~CCuerpoUnidad() {
    LiberarModelo();
}

const TDefUnidad* CCuerpoUnidad::DarDefinicion() const {
    return unidad ? unidad->DarDefUnidad() : nullptr;
}

CComportamientoUnidad* CCuerpoUnidad::DarComportamiento() const {
    return unidad ? unidad->DarComportamiento() : nullptr;
}

IGestorEfectos* CCuerpoUnidad::DarGestorEfectos() const {
    return DarEscenario() ? DarEscenario()->DarGestorEfectos() : nullptr;
}

// Changes the given bits and leaves the others as they are; without a unit nothing happens. It can
// be const because the unit changes, not the body.
void CCuerpoUnidad::PonerFlagsUnidad(uint32_t bits, bool puestos) const {
    if (unidad) {
        unidad->PonerFlags(puestos ? unidad->DarFlags() | bits : unidad->DarFlags() & ~bits);
    }
}

namespace {

bool DepuracionSombras(const CUnidad* unidad) {
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo && (modo->DarFlagsDepuracion() & kDepuracionSombras) == kDepuracionSombras;
}

bool TropaCorre(const CUnidad* unidad) {
    return unidad && unidad->DarTropa() && (unidad->DarTropa()->DarFlags() & FLAG_TROPA_CORRIENDO);
}

bool TieneContenedorObjetivo(const CUnidad* unidad) {
    return unidad->DarIdTropaObjetivo() != -1 || unidad->DarIdEstructuraObjetivo() != -1;
}

}  // namespace

// --- life ---

int CCuerpoUnidad::Init(const char* motor, CUnidad* nuevaUnidad, const TVector3& posicion,
                        float angulo, IEscenarioVisual* nuevoEscenario, bool llevado) {
    // The unit is dropped first, so a failed start leaves a body without one, and the tick then
    // leaves its clock and place alone.
    unidad = nullptr;
    const int resultado = CCuerpo::Init(motor, nuevoEscenario, false);
    if (resultado != 0) {
        LiberarModelo();
        return resultado;
    }
    unidad = nuevaUnidad;
    const TDefUnidad* definicion = DarDefinicion();
    // sombra is the shadow on show; sombraGuardada is the one Actualizar goes back to after a
    // highlight.
    sombra = sombraGuardada = definicion ? definicion->idSombra : 0;
    altoSombra = definicion ? definicion->altoSombra : 0.0f;
    anchoSombra = definicion ? definicion->anchoSombra : 0.0f;
    espera = 0;
    estado = estadoPendiente = ESTADO_CUERPO_NINGUNO;
    posicionAnterior = posicionActual = posicion;
    anguloAnterior = anguloActual = angulo;
    inclinacionAnterior = inclinacionActual = 0.0f;
    posicionDibujada = TVector3();
    anguloDibujado = 0.0f;
    // A random start, so that soldiers made on the same tick need not show their variants
    // together.
    temporizadorVariante = AleatorioEntero(kTicksVariante);
    fuego = ondaAgua = rastroHumo = {};
    resaltado = fuegoDeseado = graficoPorColocar = false;
    PonerFlag(FLAG_CUERPO_LLEVADO, llevado);
    // The hitches copy posicionActual and anguloActual as their first place, so this has to come
    // after both are set.
    CargarEnganches();
    PlazarGrafico(posicion, angulo, 0.0f);
    AplicarDefinicionGrafico();
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    if (const TDefTipoTerreno* terreno = mundo ? mundo->DarConfigTerreno() : nullptr) {
        int32_t textura = 0;
        // Looks for the texture named like the unit's type, ignoring case. The loop does not stop
        // at a match, so of two equal names the last one wins; 0 stands when none matches.
        for (int i = 0; definicion && i < terreno->texturas.DarNumElementos(); i++) {
            if (CompararSinMayusculas(terreno->texturas[i]->nombre, definicion->tipo) == 0) {
                textura = terreno->texturas[i]->valor;
            }
        }
        PonerColor(textura);
    }
    return 0;
}

// Shadows, their size and the free bird's mark, as the definition gives them.
void CCuerpoUnidad::AplicarDefinicionGrafico() const {
    IObjetoGrafico* grafico = DarGrafico();
    const TDefUnidad* definicion = DarDefinicion();
    if (!grafico || !definicion) {
        return;
    }
    grafico->PonerSombras(sombra, sombra);
    grafico->PonerTamanyoSombra(anchoSombra, altoSombra);
    grafico->PonerSombraRotable((definicion->flags2 & FLAG_SOMBRA_ROTABLE) != 0);
    if (!EsLlevado() && std::strcmp(definicion->tipo, "HALCON") == 0) {
        grafico->PonerPajaroLibre(true);
    }
}

void CCuerpoUnidad::LiberarModelo() {
    // Hitches and effects are let go through the scenery, so they go before the base releases the
    // model. They leave empty handles and an empty list behind, so a second call finds nothing of
    // theirs to release.
    if (EstaInicializado()) {
        LiberarEnganches();
        LiberarEfecto(&fuego);
        LiberarEfecto(&rastroHumo);
        LiberarEfecto(&ondaAgua);
    }
    CCuerpo::LiberarModelo();
}

void CCuerpoUnidad::LiberarEfecto(TManejadorEfecto* efecto) const {
    if (efecto->id != 0) {
        if (IGestorEfectos* gestor = DarGestorEfectos()) {
            gestor->LiberarTrasActualizaciones(*efecto, 0);
        }
    }
    *efecto = {};
}

void CCuerpoUnidad::SincronizarPosicion() {
    if (!unidad) {
        return;
    }
    // Previous and current are made equal, so the next frame does not slide the unit across from
    // its old place.
    posicionAnterior = posicionActual = unidad->DarPosicion3D();
    anguloAnterior = anguloActual = unidad->DarAngulo();
}

// --- the tick ---

void CCuerpoUnidad::Actualizar() {
    // The frames may have played just part of the last tick's step. The rest is played now, before
    // a change of state looks at the clock or starts another animation.
    if (relojAlcanzado < reloj) {
        AvanzarGrafico(reloj - relojAlcanzado);
        relojAlcanzado = reloj;
    }
    AvanzarLogicoHastaReloj();
    // On a tick in which a gesture ends or begins the clock is held, so an animation started there
    // is not already one tick in.
    const bool avanza = !CambioDeEstado();
    if (TieneModelo() && unidad) {
        if (avanza) {
            relojAlcanzado = reloj;
            reloj += static_cast<uint32_t>(duracionTick);
        }
        // The places move on even when the clock is held; otherwise the model would lag behind its
        // unit at each change of gesture.
        posicionAnterior = posicionActual;
        posicionActual = unidad->DarPosicion3D();
        anguloAnterior = anguloActual;
        anguloActual = unidad->DarAngulo();
        const TDefUnidad* definicion = DarDefinicion();
        if (definicion && (definicion->flags2 & FLAG_HACE_INCLINACION)) {
            inclinacionAnterior = inclinacionActual;
            inclinacionActual = CalcularInclinacion();
        }
        if (flags & FLAG_CUERPO_ENGANCHES) {
            ActualizarEnganches();
        }
        // A highlight lasts one tick unless Resaltar is called again: the saved shadow comes back
        // here, and resaltado is lowered further down so that the next request is taken.
        if (resaltado) {
            sombra = sombraGuardada;
            AplicarSombras(sombra);
        }
        AquietarSiParado();
    }
    resaltado = false;
    // Without an effects manager there is no ring, fire or trail to make or move, and only a ring
    // held from before to let go.
    const bool conEfectos = ondaAgua.id != 0 || DarGestorEfectos();
    if (conEfectos) {
        ActualizarOndaAgua();
    }
    ActualizarVariante();
    if (conEfectos) {
        ActualizarFuegoYRastro();
    }
    // Comes after the change of state and the variant, so the familiar copies the animation chosen
    // on this tick.
    SincronizarFamiliar();
    CCuerpo::Actualizar();
}

bool CCuerpoUnidad::CambioDeEstado() {
    // Without the sequence flag nothing is awaited. The end of an animation is asked before a
    // countdown, and both checks are virtual, so the body type decides what follows. True means
    // that a gesture ended or began, which makes Actualizar hold the clock.
    if (!(flags & FLAG_CUERPO_SECUENCIA)) {
        return false;
    }
    if (flags & FLAG_CUERPO_FIN_ANIM) {
        return ComprobarFinAnimacion();
    }
    return (flags & FLAG_CUERPO_ESPERA) && ComprobarFinEspera();
}

// A resting soldier is no longer interpolated; one that carries a familiar record always is.
// The tick lowers the soldier's moved mark, which the save holds, so that a drawn game saves the
// bytes of a headless one. The model follows a mark of the body's own, lowered only by the frame
// that put it where the soldier rests: ticks with no frame between them (the start of a game
// places the troops before the first frame) would leave it where the soldier was made.
bool CCuerpoUnidad::EnReposo() const {
    // The angle has to be exactly equal, while each coordinate may differ by less than kQuietud.
    if ((unidad->DarFlags() & FLAG_UNIDAD_CON_FAMILIAR) || anguloActual != anguloAnterior) {
        return false;
    }
    const TVector3 d = posicionActual.Restar(posicionAnterior);
    return std::fabs(d.x) < kQuietud && std::fabs(d.y) < kQuietud && std::fabs(d.z) < kQuietud;
}

void CCuerpoUnidad::AquietarSiParado() {
    const uint32_t marcas = unidad->DarMarcasVista();
    // The mark is gathered here before it may be lowered below; the other order would lose a move
    // that no frame has drawn yet.
    graficoPorColocar = graficoPorColocar || (marcas & MARCA_VISTA_MOVIDA) != 0;
    if (EnReposo()) {
        unidad->PonerMarcasVista(marcas & ~MARCA_VISTA_MOVIDA);
    }
}

void CCuerpoUnidad::ActualizarVariante() {
    // A draw of 5 lets five ticks pass and acts on the sixth. The countdown is drawn again even
    // when no variant may start, so a refusal costs a whole new wait.
    if (temporizadorVariante != 0) {
        temporizadorVariante--;
        return;
    }
    temporizadorVariante = AleatorioEntero(kTicksVariante);
    if (PuedeVariar()) {
        IniciarVariante();
    }
}

bool CCuerpoUnidad::PuedeVariar() const {
    const TDefUnidad* definicion = DarDefinicion();
    // Just a plain cycle with nothing pending may vary, and the definition must have variants for
    // it. A variant already playing is not among the animations listed below, so it is not
    // replaced by another.
    if (estadoPendiente != ESTADO_CUERPO_NINGUNO || !TieneModelo() || !definicion) {
        return false;
    }
    const int32_t actual = DarAnimacionActual();
    const bool variaReposo = estado == ESTADO_CUERPO_REPOSO &&
                             (actual == ANIM_REPOSO || actual == ANIM_REPOSO_1) &&
                             definicion->repososE != 0;
    const bool variaAndar = estado == ESTADO_CUERPO_ANDAR &&
                            ((actual == ANIM_ANDAR && definicion->andaresE != 0) ||
                             (actual == ANIM_CORRER && definicion->correrE != 0));
    if (!variaReposo && !variaAndar) {
        return false;
    }
    const CTropa* tropa = unidad->DarTropa();
    // A soldier in a row varies just while its troop keeps the definition's standard formation.
    // One outside the rows, with a negative row number, or without a troop is free to vary.
    return unidad->DarFila() < 0 || !tropa ||
           tropa->DarFormacion() == definicion->formacionEstandar;
}

void CCuerpoUnidad::IniciarVariante() {
    const TDefUnidad* definicion = DarDefinicion();
    if (!TieneModelo() || !definicion) {
        return;
    }
    int32_t cuenta = definicion->repososE;
    const char* raiz = "REPOSO_E";
    if (estado == ESTADO_CUERPO_ANDAR) {
        const bool corre = TropaCorre(unidad);
        cuenta = corre ? definicion->correrE : definicion->andaresE;
        raiz = corre ? "CORRER_E" : "ANDAR_E";
    }
    // The first variant has no number in its name: with a count of 3, the draws 0, 1 and 2 give
    // REPOSO_E, REPOSO_E1 and REPOSO_E2. The minimum keeps the number inside the count whatever
    // the draw gives.
    const int32_t n = std::min(AleatorioEntero(cuenta), cuenta - 1);
    char nombreVariante[kLongitudNombreAnimacion];
    if (n <= 0) {
        std::snprintf(nombreVariante, sizeof nombreVariante, "%s", raiz);
    } else {
        std::snprintf(nombreVariante, sizeof nombreVariante, "%s%d", raiz, n);
    }
    // A model without that animation keeps its plain cycle; the countdown has already been drawn
    // again and brings another try later.
    if (DarAnimacion().DarIndiceAnimacion(nombreVariante) < 0) {
        return;
    }
    if (definicion->flags2 & FLAG_NOINTERPOLA_ANIM_E) {
        ReproducirPorNombre(nombreVariante, false, false, false, false);
    } else {
        MezclarPorNombre(nombreVariante, false, false, false, false);
    }
    // The variant plays once. estado is still rest or walk, and by that ComprobarFinAnimacion
    // knows to go back to the plain cycle at its end.
    EsperarFinAnimacion();
}

// --- the frame ---

void CCuerpoUnidad::ActualizarInterpolado(float a, float /*b*/) {
    // The drawn place starts as the previous tick's and stays so when InterpolarPosicion is not
    // called; the carried familiar is placed by these same fields.
    posicionDibujada = posicionAnterior;
    anguloDibujado = anguloAnterior;
    IObjetoGrafico* grafico = DarGrafico();
    if (grafico && unidad) {
        InterpolarGrafico(grafico, a);
    }
    CrearEfectosEnFrame();
}

void CCuerpoUnidad::InterpolarGrafico(IObjetoGrafico* grafico, float a) {
    // The graphic should stand at the clock's previous value plus this frame's share of the tick.
    // With duracionTick 50, reloj 150, relojAlcanzado 100 and a factor of 0.4, the step is 20 +
    // 100 - 100 = 20. A step of zero or less, as after a smaller factor, is skipped, and
    // relojAlcanzado is not taken past reloj.
    if (!EsLlevado() && relojAlcanzado != reloj) {
        const float paso = static_cast<float>(duracionTick) * a +
                           static_cast<float>(static_cast<int64_t>(reloj) - duracionTick) -
                           static_cast<float>(relojAlcanzado);
        const int64_t entero = static_cast<int64_t>(paso);
        if (entero > 0) {
            AvanzarGrafico(static_cast<uint32_t>(entero));
            relojAlcanzado = static_cast<uint32_t>(
                std::min<int64_t>(static_cast<int64_t>(relojAlcanzado) + entero, reloj));
        }
    }
    if (graficoPorColocar || (unidad->DarMarcasVista() & MARCA_VISTA_MOVIDA)) {
        InterpolarPosicion(a);
        // The mark is lowered by a frame that has just placed a soldier at rest. Until then each
        // frame places the model again, so it ends exactly where the soldier stopped.
        graficoPorColocar = !EnReposo();
    }
    InterpolarEnganches(a);
    // Told every frame rather than on a change, so that it does not hang on what the engine's
    // object answers.
    if (!EsLlevado()) {
        grafico->PonerVisible(EstaMostrada());
        PonerVisiblesEnganches(EstaMostrada());
    }
    ColocarFamiliar();
}

// Effects the drawn soldier lacks: the fire while burning is wanted, the trail of a walker.
void CCuerpoUnidad::CrearEfectosEnFrame() {
    // BuscarFuego forgets a fire the manager no longer has, so one that ended is lit again while
    // fuegoDeseado holds. A failed launch is likewise tried again on the next frame.
    if (fuegoDeseado && !BuscarFuego()) {
        CrearFuego();
    }
    const TDefUnidad* definicion = DarDefinicion();
    // A definition is found just through a unit, so unidad is not null in the tests behind this
    // one.
    if (definicion && (definicion->flags2 & FLAG_RASTRO_HUMO_MIENTRAS_ANDA) && EstaMostrada() &&
        EstaEnMovimiento() && !unidad->EstaEnMuralla() && !BuscarRastro()) {
        CrearRastroHumo();
    }
}

void CCuerpoUnidad::InterpolarPosicion(float factor) {
    posicionDibujada = CrearVector3(Interpolar(posicionAnterior.x, posicionActual.x, factor),
                                Interpolar(posicionAnterior.y, posicionActual.y, factor),
                                Interpolar(posicionAnterior.z, posicionActual.z, factor));
    anguloDibujado =
        anguloAnterior + factor * AnguloPi(anguloActual - anguloAnterior);
    float inclinacion = 0.0f;
    const TDefUnidad* definicion = DarDefinicion();
    if (definicion && (definicion->flags2 & FLAG_HACE_INCLINACION)) {
        inclinacion = inclinacionAnterior +
                      factor * AnguloPi(inclinacionActual - inclinacionAnterior);
    }
    PlazarGrafico(posicionDibujada, anguloDibujado, inclinacion);
}

void CCuerpoUnidad::PlazarGrafico(const TVector3& posicion, float angulo,
                                  float inclinacion) const {
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerTransformacion(Orientacion(angulo, inclinacion), posicion);
    }
}

float CCuerpoUnidad::CalcularInclinacion() const {
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    const TDefUnidad* definicion = DarDefinicion();
    if (!mundo || !definicion) {
        return 0.0f;
    }
    const CAlturasTerreno& alturas = mundo->DarAlturasTerreno();
    const TVector3 p = unidad->DarPosicion3D();
    const float h = unidad->DarAngulo();
    // Samples the ground at the corners of a square as wide as the unit and turned with it: (dx,
    // dz) points forward, (ex, ez) sideways. The front pair and the back pair are averaged and lie
    // a full width apart. With a width of 2, the front at 1.0 and the back at 0.0, the result is
    // -atan2(1, 2), about -0.46; Orientacion negates it once more, so the front goes up.
    const float l = definicion->ancho * 0.5f;
    const float dx = std::cos(h) * l;
    const float dz = std::sin(h) * l;
    const float ex = -std::sin(h) * l;
    const float ez = std::cos(h) * l;
    const float delante =
        (alturas.DarAltura(p.x + dx + ex, p.z + dz + ez) + alturas.DarAltura(p.x + dx - ex, p.z + dz - ez)) *
        0.5f;
    const float detras =
        (alturas.DarAltura(p.x - dx + ex, p.z - dz + ez) + alturas.DarAltura(p.x - dx - ex, p.z - dz - ez)) *
        0.5f;
    return -std::atan2(delante - detras, 2.0f * l);
}

// --- shadows, tint and marks ---

void CCuerpoUnidad::AplicarSombras(int32_t valor) const {
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerSombras(valor, valor);
    }
}

void CCuerpoUnidad::PonerSeleccionada(bool seleccionada) {
    const TDefUnidad* definicion = DarDefinicion();
    if (!TieneModelo() || !definicion || DepuracionSombras(unidad)) {
        return;
    }
    // The selected shadow is the one numbered after the definition's. Both fields are set, so that
    // the end of a highlight goes back to the new choice and not to the one before it.
    sombra = sombraGuardada = definicion->idSombra + (seleccionada ? 1 : 0);
    AplicarSombras(sombra);
}

void CCuerpoUnidad::Resaltar(int32_t cantidad) {
    const TDefUnidad* definicion = DarDefinicion();
    // A second highlight before the next tick is refused: it would save the highlighted shadow as
    // the one to go back to.
    if (!TieneModelo() || !definicion || resaltado) {
        return;
    }
    sombraGuardada = sombra;
    sombra = definicion->idSombra + cantidad;
    AplicarSombras(sombra);
    resaltado = true;
}

void CCuerpoUnidad::PonerTinte(int32_t valor) {
    if (!TieneModelo()) {
        return;
    }
    // Kept in the body as well, because the save takes the tint from this field and does not ask
    // the graphic.
    tinte = valor;
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerTinte(valor);
    }
}

void CCuerpoUnidad::PonerReferenciaDibujo(const uint8_t* referencia) {
    referenciaDibujo = referencia;
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerReferenciaDibujo(referencia);
    }
}

void CCuerpoUnidad::PonerVisible(bool nuevoVisible) {
    CCuerpo::PonerVisible(nuevoVisible);
    // The familiar follows the unit's own shown mark here, not the value passed in.
    SincronizarFamiliar();
}

// --- animation requests ---

bool CCuerpoUnidad::EsVarianteReposo() const {
    const int32_t actual = DarAnimacionActual();
    return actual >= ANIM_REPOSO_E && actual <= ANIM_REPOSO_E3;
}

bool CCuerpoUnidad::RefusaPeticion(int32_t indice) const {
    // While a variant plays, a request for its plain cycle is refused; otherwise a repeated
    // PonerReposo or PonerAndar would cut the variant short. Asking to walk during a rest variant
    // still goes through.
    return (flags & FLAG_CUERPO_BLOQUEADO) || (indice == ANIM_REPOSO && EsVarianteReposo()) ||
           (indice == ANIM_ANDAR && EsVarianteAndar()) ||
           (indice == ANIM_CORRER && EsVarianteCorrer());
}

void CCuerpoUnidad::Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) {
    // A refused request leaves animation and clock as they were, but the caller is not told:
    // GirarEnSitio, for one, sets estado all the same.
    if (!RefusaPeticion(indice)) {
        CCuerpo::Reproducir(indice, bucle, aleatorio, atras, fase);
    }
}

void CCuerpoUnidad::Mezclar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) {
    if (!RefusaPeticion(indice)) {
        CCuerpo::Mezclar(indice, bucle, aleatorio, atras, fase);
    }
}

// The clock goes on from where the cycle stood, inside the animation.
void CCuerpoUnidad::RecolocarRelojTrasBucle(uint32_t relojViejo) {
    // A looping clock goes on growing, while the end of an animation is judged by the clock
    // against its length. A clock of 70 in a cycle of 30 becomes 10, so 20 are left to play.
    // Backwards, frame 10 of 30 counts as 20 already played. An animation without frames gives 0
    // and avoids the division.
    const uint32_t frames = static_cast<uint32_t>(DarNumFramesActual());
    reloj = frames != 0 ? relojViejo % frames : 0;
    const uint32_t frame = static_cast<uint32_t>(DarFrameActual());
    relojAlcanzado = relojLogico = (flags & FLAG_CUERPO_ATRAS) ? frames - frame : frame;
}

void CCuerpoUnidad::QuitarBucle() {
    if (flags & FLAG_CUERPO_BUCLE) {
        // Read before the base call, so the new clock does not hang on what that call does to it.
        const uint32_t relojViejo = reloj;
        CCuerpo::QuitarBucle();
        RecolocarRelojTrasBucle(relojViejo);
    }
}

void CCuerpoUnidad::PonerBucle() {
    if (!(flags & FLAG_CUERPO_BUCLE)) {
        const uint32_t relojViejo = reloj;
        CCuerpo::PonerBucle();
        RecolocarRelojTrasBucle(relojViejo);
        reloj = relojViejo;
    }
}

bool CCuerpoUnidad::ComprobarFinAnimacion() {
    // A body without a model has no length to wait for and ends its gesture at once, so the rules
    // tied to the end still run.
    if (TieneModelo() && reloj < static_cast<uint32_t>(DarNumFramesActual())) {
        return false;
    }
    flags &= ~(FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_ESPERA | FLAG_CUERPO_FIN_ANIM);
    CComportamientoUnidad* comportamiento = DarComportamiento();
    // The ability named RED lasts for one shot: it is taken away when the shooting animation ends.
    if (DarAnimacionActual() == ANIM_DISPARAR && comportamiento && comportamiento->DarHabilidad() &&
        comportamiento->DarHabilidad() == BuscarDefHabilidad(NombreInterno("RED"))) {
        comportamiento->PonerHabilidad(nullptr);
    }
    if (estadoPendiente == ESTADO_CUERPO_NINGUNO &&
        (estado == ESTADO_CUERPO_REPOSO || estado == ESTADO_CUERPO_ANDAR)) {
        const bool andando = estado == ESTADO_CUERPO_ANDAR;
        // The cycle is started again from no state and no remembered animation. This is how a
        // variant gives way to the plain cycle: while the variant still counted as current,
        // PrepararEstado and RefusaPeticion would turn the request down.
        estado = ESTADO_CUERPO_NINGUNO;
        OlvidarAnimacion();
        if (andando) {
            PonerAndar();
        } else {
            PonerReposo();
        }
    }
    if (estado == ESTADO_CUERPO_COGER_ESCALA || estado == ESTADO_CUERPO_SOLTAR_ESCALA) {
        // Picking up the ladder sets the flag and putting it down clears it, in both cases at the
        // gesture's end and not at the request.
        PonerFlagsUnidad(FLAG_UNIDAD_LLEVA_ESCALA, estado == ESTADO_CUERPO_COGER_ESCALA);
    }
    return true;
}

bool CCuerpoUnidad::ComprobarFinEspera() {
    // A wait of 3 answers false three times and ends on the fourth call; a wait of 0 ends on the
    // first. At the end the wait flag gives way to the end-of-animation flag, so the gesture the
    // caller now starts is followed to its own end.
    espera--;
    if (espera >= 0) {
        return false;
    }
    flags &= ~FLAG_CUERPO_ESPERA;
    flags |= FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_FIN_ANIM;
    return true;
}

void CCuerpoUnidad::PrepararEstado(int32_t nuevo) {
    // A variant of the cycle being asked for is left to finish: nothing is cleared, so its end is
    // still awaited. A walking variant is not spared once the troop runs, nor a running one once
    // it walks, so a change of pace is taken at once.
    const bool corre = TropaCorre(unidad);
    if ((nuevo == ESTADO_CUERPO_ANDAR &&
         ((EsVarianteCorrer() && corre) || (EsVarianteAndar() && !corre))) ||
        (nuevo == ESTADO_CUERPO_REPOSO && EsVarianteReposo())) {
        return;
    }
    flags &= ~(FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_ESPERA | FLAG_CUERPO_FIN_ANIM);
    espera = 0;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    // Leaving a stroke for another state drops the blow under way; otherwise the behaviour would
    // keep the mark of a blow whose animation has gone.
    if (estado == ESTADO_CUERPO_ATACAR && nuevo != estado) {
        QuitarGolpeEnCurso();
    }
}

void CCuerpoUnidad::QuitarGolpeEnCurso() const {
    if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO);
    }
}

int32_t CCuerpoUnidad::PedirConEspera(int32_t maximo) {
    flags |= FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_ESPERA;
    flags &= ~FLAG_CUERPO_FIN_ANIM;
    // A wait that is already running is kept, so asking again does not put the gesture off. A
    // random length lets soldiers asked on the same tick start at different moments.
    if (espera == 0) {
        espera = AleatorioEntero(maximo);
    }
    return espera;
}

void CCuerpoUnidad::PedirGesto(int32_t nuevo) {
    // A request for the state already held or already pending changes nothing, so it can be
    // repeated without restarting the wait. Further down, estadoPendiente is set last because
    // PrepararEstado clears it.
    if (estado == ESTADO_CUERPO_MORIR || estado == nuevo || estadoPendiente == nuevo) {
        return;
    }
    PrepararEstado(nuevo);
    PedirConEspera(kMaxEsperaPeticion);
    estadoPendiente = nuevo;
}

void CCuerpoUnidad::PedirTrasCiclo(int32_t nuevo) {
    if (estado == ESTADO_CUERPO_MORIR || estado == nuevo || estadoPendiente == nuevo) {
        return;
    }
    PrepararEstado(nuevo);
    EsperarFinAnimacion();
    // The clock of a looping cycle may have passed the animation's length long ago, and the
    // gesture would then start in mid-step. Taking off the loop folds the clock into the present
    // turn, which is played out first.
    if (estado == ESTADO_CUERPO_REPOSO || estado == ESTADO_CUERPO_ANDAR) {
        QuitarBucle();
    }
    estadoPendiente = nuevo;
}

void CCuerpoUnidad::EsperarFinAnimacion() {
    flags |= FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_FIN_ANIM;
    flags &= ~FLAG_CUERPO_ESPERA;
    espera = 0;
}

void CCuerpoUnidad::AnularEstado() {
    // Takes the body back to no state without starting an animation; the next cycle or request
    // chooses one. Dying and blocked bodies are left as they are.
    if (estado == ESTADO_CUERPO_MORIR || (flags & FLAG_CUERPO_BLOQUEADO)) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_NINGUNO);
    estado = ESTADO_CUERPO_NINGUNO;
}

bool CCuerpoUnidad::EmpezarCiclo(int32_t nuevo, bool* pendiente) {
    if (estado == ESTADO_CUERPO_MORIR) {
        return false;
    }
    *pendiente = estadoPendiente != ESTADO_CUERPO_NINGUNO;
    // With a gesture pending PrepararEstado is not called, because it would clear the pending
    // state and its flags and the gesture would be lost. A false result leaves *pendiente
    // untouched and means that a dying body takes no cycle.
    if (!*pendiente) {
        PrepararEstado(nuevo);
    }
    return true;
}

void CCuerpoUnidad::AcabarCiclo(int32_t nuevo, bool pendiente) {
    estado = nuevo;
    if (pendiente) {
        QuitarBucle();
    }
}

// Idle and walk: a pending gesture lets the cycle play once and starts at its end.
void CCuerpoUnidad::Ciclo(int32_t nuevo, const TGesto& gesto) {
    bool pendiente = false;
    if (EmpezarCiclo(nuevo, &pendiente)) {
        Iniciar(gesto);
        AcabarCiclo(nuevo, pendiente);
    }
}

// Differs from Ciclo in one point: a pending gesture does not take the loop off, so the cycle
// keeps looping until that gesture starts.
void CCuerpoUnidad::CicloSinCorte(int32_t nuevo, const TGesto& gesto) {
    bool pendiente = false;
    if (EmpezarCiclo(nuevo, &pendiente)) {
        Iniciar(gesto);
        estado = nuevo;
    }
}

void CCuerpoUnidad::Inmediato(int32_t nuevo, const TGesto& gesto) {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    PrepararEstado(nuevo);
    // Has to follow PrepararEstado, which clears these flags. The gesture starts now, and the
    // coming ticks ask ComprobarFinAnimacion about its end.
    EsperarFinAnimacion();
    Iniciar(gesto);
    estado = nuevo;
}

void CCuerpoUnidad::Postura(int32_t nuevo, const TGesto& gesto) {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    // Unlike Inmediato, no end is asked for here: the sequence flags stay as PrepararEstado leaves
    // them, so a pose normally holds until another request.
    PrepararEstado(nuevo);
    Iniciar(gesto);
    estado = nuevo;
}

void CCuerpoUnidad::MorirCon(const TGesto& gesto) {
    PrepararEstado(ESTADO_CUERPO_MORIR);
    EsperarFinAnimacion();
    estado = ESTADO_CUERPO_MORIR;
    Iniciar(gesto);
}

void CCuerpoUnidad::IniciarPendiente(const TGesto& gesto) {
    // Uses up the pending state as it takes it over, so later cycles do not believe that a gesture
    // is still waiting and cut their loop short.
    estado = estadoPendiente;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    Iniciar(gesto);
}

void CCuerpoUnidad::ApuntarCon(const TGesto& gesto) {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_APUNTAR);
    // The aim shows at once while a random countdown runs beside it. No state is left pending, so
    // what follows the countdown is up to the body type's ComprobarFinEspera.
    PedirConEspera(kMaxEsperaPeticion);
    Iniciar(gesto);
    estado = ESTADO_CUERPO_APUNTAR;
}

void CCuerpoUnidad::AndarAPie(bool mezclarAndar) {
    // Climbing goes first, and when it answers true it has already dealt with the walk. Of the two
    // cycles below, the run blends in every case and just the plain walk leaves that to the
    // caller.
    if (AndarEscalando()) {
        return;
    }
    Ciclo(ESTADO_CUERPO_ANDAR,
          Corre() ? TGesto{TPatronAnimacion::correr, ANIM_CORRER, {.mezclar = true}}
                  : TGesto{TPatronAnimacion::andar, ANIM_ANDAR,
                           {.aleatorio = true, .mezclar = mezclarAndar}});
}

bool CCuerpoUnidad::IniciarGolpe() {
    if (estadoPendiente != ESTADO_CUERPO_ATACAR) {
        return false;
    }
    IniciarPendiente({TPatronAnimacion::golpe, ANIM_ATAQUE_1, {.bucle = true}});
    return true;
}

bool CCuerpoUnidad::IniciarTiroDePie() {
    // The class name in the call keeps it to this class's countdown, so an override of
    // ComprobarFinEspera that uses this method does not call itself.
    if (!CCuerpoUnidad::ComprobarFinEspera()) {
        return false;
    }
    switch (estadoPendiente) {
    case ESTADO_CUERPO_ATACAR:
        // Close combat is tried first and makes the whole change by itself; the shot is started
        // when it refuses.
        if (!AtacarCuerpoACuerpo()) {
            IniciarPendiente({TPatronAnimacion::unaVez, ANIM_DISPARAR});
        }
        break;
    case ESTADO_CUERPO_CARGAR: IniciarPendiente({TPatronAnimacion::unaVez, ANIM_CARGAR}); break;
    case ESTADO_CUERPO_DESCARGAR:
        IniciarPendiente({TPatronAnimacion::unaVezAtras, ANIM_CARGAR_INVERSO});
        break;
    default: (void)IniciarOcultacion(); break;
    }
    return true;
}

bool CCuerpoUnidad::TerminarTiroDePie() {
    // Once the animation has ended, the handlers are tried in order and the first that recognises
    // estado stops the rest. The answer is true whether or not one did, because the gesture is
    // over either way.
    if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
        return false;
    }
    (void)(SeguirEscalando() || TerminarDisparo() || TerminarOcultacion() || TerminarMuerte());
    return true;
}

void CCuerpoUnidad::PonerReposo() {
    Ciclo(ESTADO_CUERPO_REPOSO,
          {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
}

void CCuerpoUnidad::PonerAndar() {
    Ciclo(ESTADO_CUERPO_ANDAR,
          {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true, .mezclar = true}});
}

void CCuerpoUnidad::Ocultarse() {
    // The plain body has no hiding gesture: the mark changes at once and it goes to rest. Bodies
    // that hide with a gesture change the mark at its end, in TerminarOcultacion.
    if (estado != ESTADO_CUERPO_MORIR) {
        MarcarOculto();
        PonerReposo();
    }
}

void CCuerpoUnidad::Descubrirse() {
    if (estado != ESTADO_CUERPO_MORIR) {
        DesmarcarOculto();
        PonerReposo();
    }
}

void CCuerpoUnidad::Cargar() {
    // With no loading animation to play, the behaviour hears at once that the weapon is ready.
    // Bodies that load with a gesture tell it at the gesture's end, in TerminarDisparo.
    if (estado != ESTADO_CUERPO_MORIR) {
        AvisarComportamientoListo();
        PonerReposo();
    }
}

void CCuerpoUnidad::Descargar() {
    if (estado != ESTADO_CUERPO_MORIR) {
        AvisarComportamientoNoListo();
        PonerReposo();
    }
}

void CCuerpoUnidad::AvisarComportamientoListo() {
    if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
        comportamiento->ArmaPreparada();
    }
}

void CCuerpoUnidad::AvisarComportamientoNoListo() {
    if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
        comportamiento->ArmaDescargada();
    }
}

void CCuerpoUnidad::MarcarOculto() {
    if (unidad) {
        unidad->PonerMarcaCivilizacion(true);
    }
}

void CCuerpoUnidad::DesmarcarOculto() {
    if (unidad) {
        unidad->PonerMarcaCivilizacion(false);
    }
}

void CCuerpoUnidad::PonerArmaLista() {
    const TDefUnidad* definicion = DarDefinicion();
    // The unit's flag is for definitions with FLAG_PREPARA_ARMA, while the behaviour's flag is set
    // whatever the definition says. TerminarEnfundado clears both by the same rule.
    if (definicion && (definicion->flags & FLAG_PREPARA_ARMA)) {
        PonerFlagsUnidad(FLAG_UNIDAD_ARMA_LISTA, true);
    }
    if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA);
    }
}

void CCuerpoUnidad::PonerAgachado() {
    PonerFlagsUnidad(FLAG_UNIDAD_AGACHADA, true);
    CComportamientoUnidad* comportamiento = DarComportamiento();
    // The weapon is reported ready just when it does not count as loaded yet, so crouching with a
    // loaded one does not report it again.
    if (comportamiento && !(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA)) {
        comportamiento->ArmaPreparada();
    }
}

void CCuerpoUnidad::QuitarAgachado() {
    PonerFlagsUnidad(FLAG_UNIDAD_AGACHADA, false);
    // Getting up also takes away the hidden mark of a unit that carries this flag.
    if (unidad && (unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE)) {
        DesmarcarOculto();
    }
}

// --- what the per-type bodies read ---

bool CCuerpoUnidad::Agachado() const {
    return unidad && (unidad->DarFlags() & FLAG_UNIDAD_AGACHADA);
}

bool CCuerpoUnidad::Cargado() const {
    const CComportamientoUnidad* comportamiento = DarComportamiento();
    return comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA);
}

bool CCuerpoUnidad::Desenfundado() const {
    const CComportamientoUnidad* comportamiento = DarComportamiento();
    return comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA);
}

bool CCuerpoUnidad::EnCuerpoACuerpo() const {
    const CComportamientoUnidad* comportamiento = DarComportamiento();
    return comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE);
}

bool CCuerpoUnidad::Trabado() const {
    // Wider than EnCuerpoACuerpo: a target is enough here, even without the close-combat flag.
    const CComportamientoUnidad* comportamiento = DarComportamiento();
    return comportamiento && comportamiento->TieneObjetivo();
}

bool CCuerpoUnidad::Corre() const {
    return TropaCorre(unidad);
}

int32_t CCuerpoUnidad::DarPosicionMaquina() const {
    return unidad ? unidad->DarPosicionDotacion() : -1;
}

bool CCuerpoUnidad::TieneFlagsUnidad(uint32_t bits) const {
    // One of the bits is enough; they need not all be set.
    return unidad && (unidad->DarFlags() & bits) != 0;
}

void CCuerpoUnidad::BajarDotacion() const {
    CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    // The count stops at 0, so one call too many changes nothing.
    if (tropa && tropa->DarUnidadesConAccion() > 0) {
        tropa->PonerUnidadesConAccion(tropa->DarUnidadesConAccion() - 1);
    }
}

uint32_t CCuerpoUnidad::FlagsFormacion() const {
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    return tropa && tropa->DarFormacion() ? tropa->DarFormacion()->flags : 0u;
}

int CCuerpoUnidad::SaltarBloque(CArchivo* archivo) {
    return SaltarBloqueArchivo(archivo);
}

// --- rules the per-type bodies share ---

namespace {

// How far above its feet a climber's height is measured.
constexpr float kAlturaEscalada = 0.08f;

bool EsTipo(int32_t tipo, std::initializer_list<int32_t> tipos) {
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
}

// The riders, whose drawing gesture keeps its last frame and whose sheathing blends back.
bool EsJinete(int32_t tipo) {
    return EsTipo(tipo, {4, 5, 6, 7});
}

}  // namespace

bool CCuerpoUnidad::EnModoEscalada() const {
    const CMovimientoUnidad* movimiento = unidad ? unidad->DarMovimiento() : nullptr;
    // Flyers, and soldiers whose troop has a target, do not count as climbing even if the movement
    // says so. A true answer also means that unidad and its movement exist, which AndarEscalando
    // relies on.
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    return movimiento && !unidad->EsVoladora() && movimiento->EstaEscalando() &&
           !(tropa && tropa->TieneObjetivo());
}

bool CCuerpoUnidad::AndarEscalando() {
    if (!EnModoEscalada()) {
        return false;
    }
    // False hands the walk back to the caller, either off the ladder or exactly at the target
    // height. Feet at 1.92 measure about 2.0: a target of 3.0 plays the ladder animation forwards,
    // one of 1.0 backwards. A dying body answers true below, so that the caller starts no walk
    // either.
    const float altura = unidad->DarPosicion3D().y + kAlturaEscalada;
    const float objetivo = unidad->DarMovimiento()->DarAlturaObjetivo();
    if (objetivo == altura) {
        return false;
    }
    if (estado == ESTADO_CUERPO_MORIR) {
        return true;
    }
    PrepararEstado(ESTADO_CUERPO_ANDAR);
    Reproducir(ANIM_SUBIR_ESCALA, true, false, objetivo < altura, true);
    estado = ESTADO_CUERPO_ANDAR;
    // A pending state equal to the current one marks a cycle that goes on, not a gesture still to
    // start; SeguirCiclo looks for exactly that.
    estadoPendiente = ESTADO_CUERPO_ANDAR;
    return true;
}

bool CCuerpoUnidad::SeguirCiclo() {
    if ((estado != ESTADO_CUERPO_REPOSO && estado != ESTADO_CUERPO_ANDAR) ||
        estadoPendiente != estado) {
        return false;
    }
    // The loop is put back and the pending mark used up, so the cycle runs on from where it is and
    // no animation is started again.
    PonerBucle();
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    return true;
}

bool CCuerpoUnidad::SeguirEscalando() {
    return estado == ESTADO_CUERPO_ANDAR && SeguirCiclo();
}

bool CCuerpoUnidad::IniciarDesenfundado(bool reposoAlAndar) {
    const bool ciclo = estado == ESTADO_CUERPO_REPOSO || estado == ESTADO_CUERPO_ANDAR;
    const bool arma = estadoPendiente == ESTADO_CUERPO_DESENFUNDAR ||
                      estadoPendiente == ESTADO_CUERPO_ENFUNDAR;
    if (!ciclo || !arma) {
        return false;
    }
    const int32_t animacion = estado == ESTADO_CUERPO_ANDAR && !reposoAlAndar
                                  ? ANIM_ANDAR_DESENFUNDANDO
                                  : ANIM_REPOSO_DESENFUNDANDO;
    // Sheathing is the drawing animation played backwards.
    Reproducir(animacion, false, false, estadoPendiente == ESTADO_CUERPO_ENFUNDAR, false);
    EsperarFinAnimacion();
    // The swap keeps the cycle to return to. From a walk with DESENFUNDAR pending, estado becomes
    // DESENFUNDAR and the walk waits in estadoPendiente, where TerminarDesenfundado and
    // TerminarEnfundado look for it.
    std::swap(estado, estadoPendiente);
    return true;
}

bool CCuerpoUnidad::TerminarEnfundado() {
    if (estado != ESTADO_CUERPO_ENFUNDAR) {
        return false;
    }
    const TDefUnidad* definicion = DarDefinicion();
    if (definicion && (definicion->flags & FLAG_PREPARA_ARMA)) {
        PonerFlagsUnidad(FLAG_UNIDAD_ARMA_LISTA, false);
    }
    if (CComportamientoUnidad* comportamiento = DarComportamiento()) {
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA);
    }
    // Goes back to the cycle that IniciarDesenfundado left waiting; anything but the walk counts
    // as rest. Riders blend into the rest, the others cut straight to it.
    if (estadoPendiente == ESTADO_CUERPO_ANDAR) {
        estado = ESTADO_CUERPO_ANDAR;
        Reproducir(ANIM_ANDAR, true, false, false, false);
    } else {
        estado = ESTADO_CUERPO_REPOSO;
        if (EsJinete(tipo)) {
            Mezclar(ANIM_REPOSO, true, false, false, false);
        } else {
            Reproducir(ANIM_REPOSO, true, false, false, false);
        }
    }
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    return true;
}

bool CCuerpoUnidad::TerminarDesenfundado(const TGesto& andarArmado, const TGesto& reposoArmado) {
    if (estado != ESTADO_CUERPO_DESENFUNDAR) {
        return false;
    }
    PonerArmaLista();
    // Read before the pending state is cleared on the next line. Riders then leave with estado
    // still at DESENFUNDAR and no new animation, while the others go on to the armed walk or rest.
    const bool andando = estadoPendiente == ESTADO_CUERPO_ANDAR;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    if (EsJinete(tipo)) {
        return true;
    }
    estado = andando ? ESTADO_CUERPO_ANDAR : ESTADO_CUERPO_REPOSO;
    Iniciar(andando ? andarArmado : reposoArmado);
    return true;
}

bool CCuerpoUnidad::RefusaCicloDesenfundando(int32_t nuevo) const {
    if (estado != ESTADO_CUERPO_ENFUNDAR && estado != ESTADO_CUERPO_DESENFUNDAR) {
        return false;
    }
    // A soldier drawing its weapon at rest refuses another rest, which would cut the gesture, but
    // accepts a walk, since the walking version is a different animation.
    const int32_t animacion =
        nuevo == ESTADO_CUERPO_ANDAR ? ANIM_ANDAR_DESENFUNDANDO : ANIM_REPOSO_DESENFUNDANDO;
    return DarAnimacionActual() == animacion;
}

bool CCuerpoUnidad::TerminarDisparo() {
    CComportamientoUnidad* comportamiento = DarComportamiento();
    switch (estado) {
    case ESTADO_CUERPO_ATACAR:
        // Both states are cleared before the behaviour is told, so anything it asks of the body in
        // return finds it free. A shot counts as a finished blow and leaves the weapon unloaded.
        estado = estadoPendiente = ESTADO_CUERPO_NINGUNO;
        if (comportamiento) {
            comportamiento->GolpeTerminado();
            comportamiento->ArmaDescargada();
        }
        return true;
    case ESTADO_CUERPO_CARGAR:
        AvisarComportamientoListo();
        return true;
    case ESTADO_CUERPO_DESCARGAR:
        AvisarComportamientoNoListo();
        // These three body types also stand up when the unloading ends.
        if (EsTipo(tipo, {2, 10, 18})) {
            QuitarAgachado();
        }
        return true;
    default: return false;
    }
}

bool CCuerpoUnidad::AtacarCuerpoACuerpo() {
    if (estadoPendiente != ESTADO_CUERPO_ATACAR || !EsTipo(tipo, {2, 6, 10, 18}) ||
        !EnCuerpoACuerpo()) {
        return false;
    }
    Reproducir(ANIM_ATAQUE_1, true, false, false, false);
    // The stroke loops, so the flags that ComprobarFinEspera has just set are taken off again;
    // left on, the end of the first turn would count as the end of the attack.
    flags &= ~(FLAG_CUERPO_SECUENCIA | FLAG_CUERPO_FIN_ANIM);
    estado = ESTADO_CUERPO_ATACAR;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    return true;
}

bool CCuerpoUnidad::IniciarOcultacion() {
    if (estadoPendiente != ESTADO_CUERPO_OCULTARSE && estadoPendiente != ESTADO_CUERPO_DESCUBRIRSE) {
        return false;
    }
    // Standing up plays the table's second copy, so that it starts again after lying down.
    const bool atras = estadoPendiente == ESTADO_CUERPO_DESCUBRIRSE;
    Reproducir(atras ? ANIM_TUMBAR_ATRAS : ANIM_TUMBAR, false, false, atras, false);
    estado = estadoPendiente;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    return true;
}

bool CCuerpoUnidad::TerminarOcultacion() {
    // Hiding ends lying down and starts nothing new; uncovering goes back to rest. The mark
    // changes here, at the gesture's end, and not when it was asked for.
    if (estado == ESTADO_CUERPO_OCULTARSE) {
        MarcarOculto();
        return true;
    }
    if (estado == ESTADO_CUERPO_DESCUBRIRSE) {
        DesmarcarOculto();
        PonerReposo();
        return true;
    }
    return false;
}

void CCuerpoUnidad::GirarEnSitio(int32_t animacion) {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    // PrepararEstado clears the sequence flags and none is set afterwards, so estado stays at
    // GIRAR until something else is asked of the body.
    PrepararEstado(ESTADO_CUERPO_GIRAR);
    Reproducir(animacion, false, false, false, false);
    estado = ESTADO_CUERPO_GIRAR;
}

void CCuerpoUnidad::MediaVueltaEnSitio() {
    const CMovimientoUnidad* movimiento = unidad ? unidad->DarMovimiento() : nullptr;
    GirarEnSitio(movimiento && movimiento->EsGiroNegativo() ? ANIM_GIRO_180_DCHA : ANIM_GIRO_180_IZQ);
}

// Turning gradually decides the side; otherwise the turn of the soldier's formation row does.
void CCuerpoUnidad::IniciarAndarGirando() {
    const CMovimientoUnidad* movimiento = unidad ? unidad->DarMovimiento() : nullptr;
    bool girando = false;
    bool derecha = false;
    if (movimiento && movimiento->GiraGradualmente()) {
        girando = true;
        derecha = movimiento->EsGiroNegativo();
    } else if (unidad) {
        (void)unidad->DarGiroFila(&girando, &derecha);
    }
    if (!girando) {
        Mezclar(ANIM_ANDAR, true, true, false, false);
        return;
    }
    const bool fase = DarAnimacionActual() == ANIM_ANDAR;
    Mezclar(derecha ? ANIM_ANDAR_GIRO_DCHA : ANIM_ANDAR_GIRO_IZQ, true, false, false, fase);
}

void CCuerpoUnidad::AndarMontado() {
    bool pendiente = false;
    if (!EmpezarCiclo(ESTADO_CUERPO_ANDAR, &pendiente)) {
        return;
    }
    if (Corre()) {
        Mezclar(ANIM_CORRER, true, true, false, true);
    } else {
        IniciarAndarGirando();
    }
    AcabarCiclo(ESTADO_CUERPO_ANDAR, pendiente);
}

void CCuerpoUnidad::FrenarComun(bool conEspera) {
    if (estado == ESTADO_CUERPO_MORIR || estado == ESTADO_CUERPO_FRENAR ||
        estadoPendiente == ESTADO_CUERPO_FRENAR) {
        return;
    }
    PrepararEstado(ESTADO_CUERPO_FRENAR);
    // With a wait the braking is just requested, and IniciarFrenado begins it after the countdown;
    // without one it begins here. The animation is for a running troop, and at a walk the state
    // changes alone.
    if (conEspera) {
        PedirConEspera(kMaxEsperaPeticion);
        estadoPendiente = ESTADO_CUERPO_FRENAR;
        return;
    }
    if (TropaCorre(unidad)) {
        Mezclar(ANIM_FRENAR_CORRER_2, true, false, false, false);
    }
    estado = ESTADO_CUERPO_FRENAR;
}

bool CCuerpoUnidad::IniciarFrenado() {
    if (estadoPendiente != ESTADO_CUERPO_FRENAR) {
        return false;
    }
    if (TropaCorre(unidad)) {
        Mezclar(ANIM_FRENAR_CORRER_2, true, false, false, false);
    }
    // The state being left is parked here, before estado is overwritten, because TerminarFrenado
    // goes back to it.
    estadoPendiente = estado;
    estado = ESTADO_CUERPO_FRENAR;
    return true;
}

bool CCuerpoUnidad::TerminarFrenado() {
    if (estado != ESTADO_CUERPO_FRENAR) {
        return false;
    }
    // A parked rest goes back to the rest animation; any other parked state resumes with the
    // walk's.
    Mezclar(estadoPendiente == ESTADO_CUERPO_REPOSO ? ANIM_REPOSO : ANIM_ANDAR, true, true, false,
            false);
    estado = estadoPendiente;
    estadoPendiente = ESTADO_CUERPO_NINGUNO;
    return true;
}

void CCuerpoUnidad::MorirMaquina() {
    if (estado == ESTADO_CUERPO_MORIR) {
        return;
    }
    const TDefVisual* visual = DarVisual();
    const char* objeto = nullptr;
    // The wreck is the destroyed geometry if the definition names one, else the first normal one;
    // with neither the model goes on showing what it has.
    if (visual && visual->destruido.geometria[0] != '\0') {
        objeto = visual->destruido.geometria;
    } else if (visual && visual->normal.DarNumElementos() > 0) {
        objeto = visual->normal[0]->geometria;
    }
    if (TieneModelo() && objeto) {
        MostrarObjetoPorNombre(objeto);
    }
    EsperarFinAnimacion();
    // Has to go before Reproducir, which refuses requests while the body is blocked and would
    // leave the machine without its destruction.
    flags &= ~FLAG_CUERPO_BLOQUEADO;
    Reproducir(ANIM_DESTRUIR, false, false, false, false);
    estado = ESTADO_CUERPO_MORIR;
}

bool CCuerpoUnidad::TerminarMuerte() {
    if (estado != ESTADO_CUERPO_MORIR) {
        return false;
    }
    DejarCadaver();
    return true;
}

// --- corpse ---

bool CCuerpoUnidad::PuedeDejarCadaver() const {
    const TDefUnidad* definicion = DarDefinicion();
    if (!unidad || TieneContenedorObjetivo(unidad) || (unidad->DarFlags() & FLAG_UNIDAD_SIN_CADAVER) ||
        (definicion && std::strcmp(definicion->tipo, "PAJARO") == 0)) {
        return false;
    }
    const CMapaLogico* mapa = unidad->DarMapa();
    const int32_t x = unidad->DarCasillaX();
    const int32_t z = unidad->DarCasillaY();
    return !(mapa && mapa->ContieneCasilla(x, z) && mapa->DarTerreno(x, z) == PRADERA);
}

void CCuerpoUnidad::DejarCadaver() {
    if (EsLlevado() || !unidad) {
        return;
    }
    // Set before the tests for scenery and corpse, so the death counts as finished even where
    // nothing is drawn.
    PonerFlagsUnidad(FLAG_UNIDAD_MUERTE_TERMINADA, true);
    const TCuaternion orientacion = Orientacion(unidad->DarAngulo(), 0.0f);
    const TVector3 posicion = unidad->DarPosicion3D();
    // Puts the model at the unit's present place, without tilt. A frame may have left it between
    // two ticks, and the corpse below is made with this same position and rotation.
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerTransformacion(orientacion, posicion);
    }
    IEscenarioVisual* escenario = DarEscenario();
    if (!escenario || !PuedeDejarCadaver()) {
        return;
    }
    const TDefVisual* visual = DarVisual();
    const char* modelo = DarNombre();
    // The corpse uses the broken model if there is one, else the normal model of this body's
    // variant, else the body's own name.
    if (visual && visual->roto.objeto[0] != '\0') {
        modelo = visual->roto.objeto;
    } else if (visual && DarVariante() < visual->normal.DarNumElementos()) {
        modelo = visual->normal[DarVariante()]->objeto;
    }
    escenario->CrearCadaver(modelo, DarColor(), orientacion, posicion, DarGrafico());
}

// --- the carried familiar ---

void CCuerpoUnidad::SincronizarFamiliar() {
    if (!familiar || !unidad) {
        return;
    }
    const bool mostrado = (unidad->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0;
    if (mostrado != familiar->EstaVisible()) {
        // The class name in the call skips the overrides, so showing the familiar does not set off
        // a synchronisation of its own.
        familiar->CCuerpo::PonerVisible(mostrado);
    }
    const int32_t actual = DarAnimacionActual();
    // While the soldier plays a variant, or nothing at all, the familiar keeps the animation it
    // had.
    if (EsVarianteAndar() || EsVarianteCorrer() || EsVarianteReposo() || actual < 0) {
        return;
    }
    // The animation first, so that a change of animation takes this frame at once too.
    familiar->ReproducirPorNombre(DarNombreAnimacion(), flags & FLAG_CUERPO_BUCLE,
                                  flags & FLAG_CUERPO_ALEATORIO, flags & FLAG_CUERPO_ATRAS,
                                  flags & FLAG_CUERPO_FASE);
    familiar->PonerFrame(DarFrameActual());
}

void CCuerpoUnidad::ColocarFamiliar() const {
    if (familiar && familiar->DarGrafico()) {
        // Uses the drawn place and not the tick's, so the familiar moves smoothly with the
        // soldier; the soldier's tilt is not passed on.
        familiar->DarGrafico()->PonerTransformacion(Orientacion(anguloDibujado, 0.0f),
                                                    posicionDibujada);
    }
}

// --- the water ring ---

TManejadorEfecto CCuerpoUnidad::ObtenerOndaAgua() {
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor) {
        ondaAgua = {};
        return ondaAgua;
    }
    if (ondaAgua.id != 0 && gestor->BuscarEfecto(ondaAgua)) {
        return ondaAgua;
    }
    // The launch place is provisional: IniciarOndaAgua puts the ring where the soldier is. An id
    // of 0 means the launch failed, and there is nothing to set up.
    ondaAgua = gestor->LanzarEfectoPrioridad(kEfectoOndaAgua, CrearVector3(-1.0f, -1.0f, -1.0f), 0,
                                             kPrioridadEfectoCuerpo);
    if (ondaAgua.id != 0) {
        IniciarOndaAgua(gestor);
    }
    return ondaAgua;
}

void CCuerpoUnidad::IniciarOndaAgua(IGestorEfectos* gestor) const {
    TParametrosEfecto parametros;
    parametros.valores[0] = unidad->DarTropa() ? 1.0f : 0.0f;
    parametros.valores[1] = kEscalaOnda;
    parametros.valores[2] = kVelocidadOnda;
    parametros.numero = 3;
    gestor->ConfigurarEfecto(ondaAgua, 0, parametros);
    gestor->RegistrarManejador(ondaAgua);
    gestor->ColocarEfecto(ondaAgua, posicionAnterior);
}

void CCuerpoUnidad::ActualizarOndaAgua() {
    const CMapaLogico* mapa = unidad ? unidad->DarMapa() : nullptr;
    const int32_t x = unidad ? unidad->DarCasillaX() : 0;
    const int32_t z = unidad ? unidad->DarCasillaY() : 0;
    // These cases leave a ring that already exists as it is and just make no new ripple. Dry
    // ground, tested next, is what releases it.
    if (!mapa || !mapa->ContieneCasilla(x, z) ||
        !(unidad->DarMarcasVista() & MARCA_VISTA_MOSTRADA) || TieneContenedorObjetivo(unidad) ||
        unidad->EsVoladora() || unidad->EsMarina() || EsLlevado()) {
        return;
    }
    if (!EsAgua(mapa->DarTerreno(x, z))) {
        LiberarEfecto(&ondaAgua);
        return;
    }
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor) {
        return;
    }
    float paso = 0.4f;
    float factor = 0.5f;
    TManejadorEfecto maestra;
    // In a troop the soldier's ring goes with a master ring that the troop's debug body holds;
    // without that master none of its soldiers makes ripples.
    if (CTropa* tropa = unidad->DarTropa()) {
        CDepuracionTropa* cuerpoTropa = tropa->DarCuerpoDepuracion();
        maestra = cuerpoTropa ? cuerpoTropa->ObtenerOndaAgua() : TManejadorEfecto{};
        if (maestra.id == 0) {
            return;
        }
        // A ring that the manager still finds but no longer counts as registered is set up again
        // in place, not launched a second time.
        if (ondaAgua.id != 0 && gestor->BuscarEfecto(ondaAgua) && !gestor->EstaRegistrado(ondaAgua)) {
            gestor->DesregistrarManejador(ondaAgua);
            IniciarOndaAgua(gestor);
        } else {
            ObtenerOndaAgua();
        }
        // Works on the square root of the number of soldiers. One soldier gives a paso of 0.3 and
        // a factor of about 0.67; four give 0.15 and, capped, 0.8; from 225 soldiers on paso stays
        // at 0.02.
        const float n = std::sqrt(static_cast<float>(tropa->DarNumUnidadesFormacion()));
        paso = std::max(0.3f / n, 0.02f);
        factor = std::min(n * 0.6666667f, 0.8f);
    } else {
        ObtenerOndaAgua();
    }
    if (ondaAgua.id == 0) {
        return;
    }
    const float tamanyo = TamanyoOnda(estado);
    // The strength has a floor of 0.4. A lone soldier at rest would get sqrt(0.02) * 0.5, about
    // 0.07, and is raised to 0.4; a lone walker gets 0.5.
    gestor->PonerIntensidadEfecto(ondaAgua, std::max(std::sqrt(tamanyo) * factor, 0.4f));
    const TVector3 posicion = unidad->DarPosicion3D();
    // The sound goes with a ripple that was really emitted, so it keeps the ripples' rhythm and
    // not the tick's.
    if (gestor->EmitirOndaAgua(ondaAgua, CrearVector3(posicion.x, posicion.y + 0.1f, posicion.z),
                               paso * tamanyo, maestra)) {
        unidad->DarMundo()->DarEmisor().ReproducirAgua(CrearVector2D(posicion.x, posicion.z));
    }
}

// --- hitched models ---

namespace {

// The offset (x, z) turned by the heading.
TVector2D Girado(const float (&desplazamiento)[2], float angulo) {
    return CrearVector2D(desplazamiento[0], desplazamiento[1]).Rotar(angulo);
}

}  // namespace

void CCuerpoUnidad::CargarEnganches() {
    // The old hitches go first, so a load can call this again without doubling them.
    LiberarEnganches();
    const TDefUnidad* definicion = DarDefinicion();
    if (!definicion || !definicion->enganches) {
        return;
    }
    IEscenarioVisual* escenario = DarEscenario();
    for (int i = 0; i < definicion->enganches->DarNumElementos(); i++) {
        TEngancheCuerpo enganche;
        enganche.definicion = *(*definicion->enganches)[i];
        // A hitch stays in the list even when no graphic object could be made for it, with an id
        // of -1; the later loops pass over it by its null pointer.
        if (escenario) {
            enganche.idGrafico =
                escenario->CrearObjetoGrafico(kCarpetaModelos, enganche.definicion.representacion);
            enganche.grafico =
                enganche.idGrafico >= 0 ? escenario->DarObjetoGrafico(enganche.idGrafico) : nullptr;
        }
        if (enganche.grafico) {
            // Hidden, as the body's own instance is, until the frame shows them together.
            enganche.grafico->PonerVisible(false);
        } else {
            enganche.idGrafico = -1;
        }
        // Both places start at the body's own, so a frame drawn before the first
        // ActualizarEnganches shows the hitch at the unit.
        enganche.posicionAnterior = enganche.posicionActual = posicionActual;
        enganche.anguloAnterior = enganche.anguloActual = anguloActual;
        enganches.push_back(enganche);
    }
    PonerFlag(FLAG_CUERPO_ENGANCHES, !enganches.empty());
}

void CCuerpoUnidad::LiberarEnganches() {
    IEscenarioVisual* escenario = DarEscenario();
    for (const TEngancheCuerpo& enganche : enganches) {
        if (enganche.grafico && escenario) {
            escenario->DestruirObjetoGrafico(enganche.idGrafico);
        }
    }
    enganches.clear();
    PonerFlag(FLAG_CUERPO_ENGANCHES, false);
}

// The offset turns with the troop, or with the row of the place it follows.
TVector2D CCuerpoUnidad::PuntoReferenciaEnganche(const TEngancheCuerpo& enganche) const {
    const CTropa* tropa = unidad->DarTropa();
    const TEnganche& definicion = enganche.definicion;
    // Without a reference unit the point hangs on the troop's own position and heading.
    if (!definicion.refUnidadPuesta) {
        return tropa->DarPosicion2D().Sumar(Girado(definicion.refPos, tropa->DarAngulo()));
    }
    const int32_t fila = definicion.refUnidad[0];
    const int32_t columna = definicion.refUnidad[1];
    const TVector2D desplazamiento = Girado(definicion.refPos, tropa->DarAnguloFila(fila));
    const CFilaFormacion* laFila = tropa->DarFila(fila);
    CEnte* ente = nullptr;
    // The column is checked against the row before it is used as an index. If the row, the place
    // or its soldier is missing, the formation's own position for that row and column stands in,
    // so the hitch still has a point to aim at.
    if (laFila && columna >= 0 && columna < laFila->DarNumPosiciones()) {
        ente = unidad->DarMundo()->DarTablaEntes().BuscarHandle(laFila->DarIdsUnidades()[columna]);
    }
    const CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    const TVector2D base =
        soldado ? soldado->DarPosicion2D() : tropa->DarPosicionValidaFormacion(fila, columna);
    return base.Sumar(desplazamiento);
}

void CCuerpoUnidad::ActualizarEnganches() {
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    if (!tropa || !unidad->DarMundo()) {
        return;
    }
    const CAlturasTerreno& alturas = unidad->DarMundo()->DarAlturasTerreno();
    const TVector3 posicion = unidad->DarPosicion3D();
    for (TEngancheCuerpo& enganche : enganches) {
        if (!enganche.grafico) {
            continue;
        }
        // a is where the hitch stands, fixed to the unit but turned with the troop; b is the point
        // it looks at. The heading is that of the line from a to b, and the pitch is the rise of
        // the ground over its flat length: a rise of 1 over a length of 1 gives 45 degrees.
        const TVector2D a = CrearVector2D(posicion.x, posicion.z)
                                .Sumar(Girado(enganche.definicion.posicion, tropa->DarAngulo()));
        const TVector2D b = PuntoReferenciaEnganche(enganche);
        const float dx = b.x - a.x;
        const float dz = b.z - a.z;
        enganche.posicionAnterior = enganche.posicionActual;
        enganche.anguloAnterior = enganche.anguloActual;
        enganche.inclinacionAnterior = enganche.inclinacionActual;
        // The hitch stands at the unit's height, not at that of the ground beneath itself; the
        // ground counts for the pitch alone.
        enganche.posicionActual = CrearVector3(a.x, posicion.y, a.z);
        enganche.anguloActual = std::atan2(dz, dx);
        enganche.inclinacionActual =
            std::atan2(alturas.DarAltura(b.x, b.z) - alturas.DarAltura(a.x, a.z),
                       std::sqrt(dx * dx + dz * dz));
    }
}

void CCuerpoUnidad::InterpolarEnganches(float factor) {
    for (const TEngancheCuerpo& enganche : enganches) {
        if (!enganche.grafico) {
            continue;
        }
        const TVector3& p = enganche.posicionAnterior;
        const TVector3& q = enganche.posicionActual;
        const TVector3 posicion = CrearVector3(Interpolar(p.x, q.x, factor),
                                               Interpolar(p.y, q.y, factor),
                                               Interpolar(p.z, q.z, factor));
        const float angulo =
            enganche.anguloAnterior +
            factor * AnguloPi(enganche.anguloActual - enganche.anguloAnterior);
        const float inclinacion =
            enganche.inclinacionAnterior +
            factor * AnguloPi(enganche.inclinacionActual - enganche.inclinacionAnterior);
        // A hitch pitches up towards a higher reference point.
        enganche.grafico->PonerTransformacion(Orientacion(angulo, -inclinacion), posicion);
    }
}

void CCuerpoUnidad::PonerVisiblesEnganches(bool visibles) {
    for (const TEngancheCuerpo& enganche : enganches) {
        if (enganche.grafico) {
            enganche.grafico->PonerVisible(visibles);
        }
    }
}

// --- the fire and the smoke trail ---

namespace {

// The burning effect's fire and smoke, as its type reads them (the seventh value is a flag).
constexpr TParametrosEfecto kFuegoCuerpo{{0.18f, 0.8f, 1.5f, 0.5f, 0.55f, 0.0f, 0.0f, 1.0f, 1.0f},
                                         9};
constexpr TParametrosEfecto kHumoFuegoCuerpo{{0.1f, 0.1f, 0.6f, 0.6f, 0.0f, 1.0f, 1.0f}, 7};
// The troop's burning sound is its emitter's intensity loop, the records of this mask.
constexpr int32_t kMascaraSonidoFuego = 0x2;
// Heights above the body's position at which its effects start.
constexpr float kAlturaFuego = 0.7f;
constexpr float kAlturaRastro = 0.1f;
constexpr float kAlturaEfecto = 0.1f;

TVector3 Elevado(const TVector3& punto, float altura) {
    return CrearVector3(punto.x, punto.y + altura, punto.z);
}

// A trail's amount as its launch priority; an amount out of any sensible range gives none.
int32_t PrioridadRastro(float cantidad) {
    // An amount of 0.25 becomes 25. Converting a float outside the range of int32_t is undefined,
    // so large values are clamped first, and infinity and NaN, which a clamp would not cure, give
    // 0.
    const float prioridad = cantidad * 100.0f;
    constexpr float kMaxPrioridad = 1.0e9f;
    if (!std::isfinite(prioridad)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(prioridad, -kMaxPrioridad, kMaxPrioridad));
}

}  // namespace

bool CCuerpoUnidad::EfectoVivo(TManejadorEfecto* efecto) const {
    // Also empties the handle of an effect that has ended, or that no manager can be asked about,
    // so that it does not hold back a later launch.
    if (efecto->id == 0) {
        return false;
    }
    IGestorEfectos* gestor = DarGestorEfectos();
    if (gestor && gestor->BuscarEfecto(*efecto)) {
        return true;
    }
    *efecto = {};
    return false;
}

bool CCuerpoUnidad::BuscarFuego() {
    return EfectoVivo(&fuego);
}

bool CCuerpoUnidad::BuscarRastro() {
    return EfectoVivo(&rastroHumo);
}

void CCuerpoUnidad::QuitarFuego() {
    LiberarEfecto(&fuego);
    CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    CEmisorSonidos* emisor = tropa ? tropa->DarEmisor() : nullptr;
    // The troop's emitter makes the burning sound, so it goes with this one body's fire.
    if (emisor && emisor->HaySonido(kMascaraSonidoFuego)) {
        emisor->QuitarSonidos(kMascaraSonidoFuego);
    }
    // Left raised, this would make CrearEfectosEnFrame light the fire again on the next frame.
    fuegoDeseado = false;
}

// Burning stays wanted: the trail lives only where the game is drawn, and a saved game must not
// depend on that.
void CCuerpoUnidad::QuitarRastroHumo() {
    LiberarEfecto(&rastroHumo);
}

bool CCuerpoUnidad::CrearFuego() {
    return unidad && CrearFuegoCon(unidad->DarPosicion3D(), kFuegoCuerpo, kHumoFuegoCuerpo, true);
}

bool CCuerpoUnidad::CrearFuegoCon(const TVector3& punto, const TParametrosEfecto& llamas,
                                  const TParametrosEfecto& humo, bool apagado) {
    // True means that a fire burns afterwards, new or old, so calling again does not light a
    // second one over the first.
    if (BuscarFuego()) {
        return true;
    }
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor) {
        return false;
    }
    fuego = gestor->LanzarEfectoPrioridad(kEfectoFuegoConHumoNegro, punto, 0,
                                          kPrioridadEfectoCuerpo);
    if (fuego.id == 0) {
        return false;
    }
    gestor->ConfigurarEfecto(fuego, 0, llamas);
    gestor->ConfigurarEfecto(fuego, 1, humo);
    gestor->RegistrarManejador(fuego);
    // Launched at punto but placed at the previous tick's position, the one ActualizarFuegoYRastro
    // goes on using.
    gestor->ColocarEfecto(fuego, Elevado(posicionAnterior, kAlturaFuego));
    // Such a fire exists at strength 0 until PonerFuegoMaquina gives it an intensity.
    if (apagado) {
        gestor->PonerIntensidadEfecto(fuego, 0.0f);
    }
    return true;
}

void CCuerpoUnidad::PonerFuegoMaquina(float intensidad) {
    // A negative intensity is ignored, while 0 still marks the fire as wanted. The effect may not
    // exist yet: a drawn frame makes it through CrearEfectosEnFrame, and a later call then gives
    // it its strength.
    if (intensidad < 0.0f) {
        return;
    }
    fuegoDeseado = true;
    IGestorEfectos* gestor = DarGestorEfectos();
    if (gestor && BuscarFuego()) {
        gestor->PonerIntensidadEfecto(fuego, intensidad);
    }
    CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    // Just the troop's own kind of emitter takes an intensity. For another kind, or none, the
    // pointer is null and the sound is left alone.
    if (auto* emisor = tropa ? dynamic_cast<CEmisorSonidosTropa*>(tropa->DarEmisor()) : nullptr) {
        emisor->Intensidad(intensidad);
    }
}

bool CCuerpoUnidad::CrearRastroHumo() {
    if (BuscarRastro()) {
        return true;
    }
    IGestorEfectos* gestor = DarGestorEfectos();
    const TDefUnidad* definicion = DarDefinicion();
    if (!gestor || !definicion) {
        return false;
    }
    // The rows further back raise more smoke.
    float cantidad = definicion->cantidadHumoRastro;
    // In a troop the amount is squared and scaled by the row: with 0.5 and 5 rows, row 0 gives 0,
    // row 2 gives 0.125 and row 4 gives 0.25. A soldier outside the rows counts as the middle one,
    // and the divisor is at least 1, so a single row does not divide by zero. Without a troop the
    // amount stays as defined.
    if (const CTropa* tropa = unidad->DarTropa()) {
        const int32_t filas = tropa->DarNumFilas();
        const int32_t fila = unidad->DarFila() >= 0 ? unidad->DarFila() : filas / 2;
        cantidad = static_cast<float>(fila) * cantidad * cantidad /
                   static_cast<float>(std::max(filas - 1, 1));
    }
    rastroHumo = gestor->LanzarEfectoPrioridad(kEfectoHumoRastro, unidad->DarPosicion3D(), 0,
                                               PrioridadRastro(cantidad));
    if (rastroHumo.id == 0) {
        return false;
    }
    const CMundo* mundo = unidad->DarMundo();
    const TDefTipoTerreno* terreno = mundo ? mundo->DarConfigTerreno() : nullptr;
    TParametrosEfecto parametros;
    parametros.valores[0] = cantidad;
    const bool nieve = terreno && terreno->tipoHumoRastro == TIPO_HUMO_RASTRO_NIEVE;
    parametros.valores[1] = nieve ? 1.0f : 0.0f;
    parametros.numero = 2;
    gestor->ConfigurarEfecto(rastroHumo, 0, parametros);
    gestor->RegistrarManejador(rastroHumo);
    gestor->PonerPuntoInicioEfecto(rastroHumo, Elevado(posicionAnterior, kAlturaRastro));
    gestor->MostrarEfecto(rastroHumo, true);
    gestor->ActivarEfecto(rastroHumo, true);
    return true;
}

void CCuerpoUnidad::ColocarEfecto(const TManejadorEfecto& efecto) {
    ColocarEfectoDesplazado(efecto, CrearVector3(0.0f, kAlturaEfecto, 0.0f));
}

void CCuerpoUnidad::ColocarEfectoDesplazado(const TManejadorEfecto& efecto,
                                            const TVector3& desplazamiento) const {
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor || !unidad) {
        return;
    }
    // The offset's x and z turn with the unit and its y is added as it is. The base is the
    // previous tick's position, from which the frame starts drawing.
    const float xz[2] = {desplazamiento.x, desplazamiento.z};
    const TVector2D girado = Girado(xz, unidad->DarAngulo());
    gestor->ColocarEfecto(efecto, CrearVector3(posicionAnterior.x + girado.x,
                                               posicionAnterior.y + desplazamiento.y,
                                               posicionAnterior.z + girado.z));
}

// The fire follows the soldier's visibility; the trail follows a shown walker, stops in water,
// and goes when it stands or hides.
void CCuerpoUnidad::ActualizarFuegoYRastro() {
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor || !unidad) {
        return;
    }
    if (BuscarFuego()) {
        gestor->MostrarEfecto(fuego, EstaMostrada());
        gestor->ColocarEfecto(fuego, posicionAnterior);
    }
    if (!BuscarRastro()) {
        return;
    }
    if (!EstaMostrada() || !EstaEnMovimiento()) {
        QuitarRastroHumo();
        return;
    }
    ColocarEfecto(rastroHumo);
    // An inactive trail is restarted at the present place before it may be switched on, so that
    // its smoke does not go on from where it stopped.
    if (!gestor->EstaActivoEfecto(rastroHumo)) {
        gestor->ReiniciarEfecto(rastroHumo, posicionAnterior);
    }
    gestor->ActivarEfecto(rastroHumo, !EnAgua());
}

bool CCuerpoUnidad::EstaMostrada() const {
    return unidad && (unidad->DarMarcasVista() & MARCA_VISTA_MOSTRADA);
}

bool CCuerpoUnidad::EnAgua() const {
    const CMapaLogico* mapa = unidad ? unidad->DarMapa() : nullptr;
    const int32_t x = unidad ? unidad->DarCasillaX() : 0;
    const int32_t z = unidad ? unidad->DarCasillaY() : 0;
    return mapa && mapa->ContieneCasilla(x, z) && EsAgua(mapa->DarTerreno(x, z));
}

// A row moves while it has a section to follow and has not finished it.
bool CCuerpoUnidad::EstaEnMovimiento() const {
    if (!unidad) {
        return false;
    }
    const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // A soldier may stand still by itself and yet be moved by its formation, so its own movement
    // is asked first, then its row. The troop's stretches of path are asked just for soldiers
    // outside the rows.
    if (movimiento && movimiento->DarEstado() != MOVIMIENTO_PARADO) {
        return true;
    }
    const CTropa* tropa = unidad->DarTropa();
    if (!tropa) {
        return false;
    }
    if (unidad->DarFila() >= 0) {
        const CFilaFormacion* fila = tropa->DarFila(unidad->DarFila());
        return fila && fila->DarNodoTramo() && !fila->EstaTerminada();
    }
    const CMovimientoTropa* movimientoTropa = tropa->DarMovimiento();
    return movimientoTropa && movimientoTropa->DarTramos().DarNumElementos() > 0;
}

// --- the debug drawing ---

namespace {

constexpr float kRadioDepuracion = 0.1f;
constexpr float kRadioContenedor = 0.05f;
constexpr uint32_t kNegroDepuracion = 0xFF000000u;
constexpr uint32_t kRojoDepuracion = 0xFFFF0000u;
constexpr uint32_t kBlancoDepuracion = 0xFFFFFFFFu;
constexpr uint32_t kAmarilloDepuracion = 0xFFFFFF00u;

// The debug shapes lie flat at height 0, whatever the height of the terrain there.
TVector3 EnSuelo(float x, float z) {
    return CrearVector3(x, 0.0f, z);
}

void Circulo(IRenderContext* contexto, const TVector3& centro, float radio, uint32_t color) {
    contexto->DibujarCirculo3D(centro, radio, TCuaternion{}, color);
}

void CirculoEnVista(IRenderContext* contexto, const TVector3& centro, uint32_t color) {
    if (contexto->EstaEnVista(centro)) {
        Circulo(contexto, centro, kRadioDepuracion, color);
    }
}

}  // namespace

// The movement's goal, the soldier, a carried familiar's place, the soldier's obstacle and its
// container's point.
void CCuerpoUnidad::DibujarDepuracion(IRenderContext* contexto) const {
    const TDefUnidad* definicion = DarDefinicion();
    // A definition is found just through a unit, so this test also covers the uses of unidad
    // below.
    if (!contexto || !definicion) {
        return;
    }
    if (const CMovimientoUnidad* movimiento = unidad->DarMovimiento()) {
        const TVector2D& objetivo = movimiento->DarPuntoObjetivo();
        CirculoEnVista(contexto, EnSuelo(objetivo.x, objetivo.z), kNegroDepuracion);
    }
    const TVector2D posicion = unidad->DarPosicion2D();
    CirculoEnVista(contexto, EnSuelo(posicion.x, posicion.z), kRojoDepuracion);
    if (EsLlevado()) {
        const float xz[2] = {definicion->posicionFamiliar[0], definicion->posicionFamiliar[2]};
        const TVector2D lugar = posicion.Sumar(Girado(xz, unidad->DarAngulo()));
        Circulo(contexto, EnSuelo(lugar.x, lugar.z), kRadioDepuracion, kBlancoDepuracion);
    }
    if (definicion->flags & FLAG_ESQUIVABLE) {
        DibujarObstaculo(contexto);
    }
    const CTropa* tropa = unidad->DarTropa();
    const COcupacionTorreAsalto* contenedor = tropa ? tropa->DarOcupacion() : nullptr;
    if ((definicion->flags & FLAG_CONTENEDOR) && contenedor) {
        const TVector2D punto = contenedor->DarPuntoAcople();
        Circulo(contexto, EnSuelo(punto.x, punto.z), kRadioContenedor, kAmarilloDepuracion);
    }
}

void CCuerpoUnidad::DibujarObstaculo(IRenderContext* contexto) const {
    const CMundo* mundo = unidad->DarMundo();
    const CObstaculo* obstaculo =
        mundo ? mundo->BuscarObstaculo(unidad->DarIdObstaculo()) : nullptr;
    if (!obstaculo) {
        return;
    }
    TVector2D esquinas[4];
    obstaculo->DarEsquinas(esquinas);
    for (int i = 0; i < 4; i++) {
        const TVector2D& a = esquinas[i];
        // The remainder joins the last corner back to the first, which closes the outline.
        const TVector2D& b = esquinas[(i + 1) % 4];
        contexto->DibujarLinea3D(EnSuelo(a.x, a.z), EnSuelo(b.x, b.z), kRojoDepuracion);
    }
}

// --- save and load ---

int CCuerpoUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    resultado = resultado != 0 ? resultado : CCuerpo::Serializar(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        // Set before the fields are read, because RestaurarTrasCarga needs the unit's definition
        // for the hitches and the shadow.
        unidad = contexto->DarUnidad();
        // The effects are not in the save. Later ticks and frames make them again, the fire
        // because fuegoDeseado is saved.
        fuego = ondaAgua = rastroHumo = {};
        resaltado = false;
    }
    resultado = SerializarCampos(archivo);
    if (resultado != 0) {
        return resultado;
    }
    // A state outside the known range fails the load here, before the body is restored from it.
    if (leyendo && (estado < 0 || estado >= kNumEstadosCuerpo || estadoPendiente < 0 ||
                    estadoPendiente >= kNumEstadosCuerpo)) {
        return 1;
    }
    if (leyendo) {
        RestaurarTrasCarga();
    }
    return SaltarBloqueArchivo(archivo);
}

int CCuerpoUnidad::SerializarCampos(CArchivo* archivo) {
    // Errors are gathered with |=, so the fields are all passed even after a failure and the
    // result is non-zero if one of them failed. The order of the calls is the saved layout and has
    // to be the same for reading and writing. Without a model the tint is saved as 0.
    int32_t tinteGuardado = TieneModelo() ? tinte : 0;
    int resultado = SerializarPunto(archivo, &posicionActual);
    for (float* campo : {&inclinacionActual, &anguloActual}) {
        resultado |= SerializarFinito(archivo, campo);
    }
    for (int32_t* campo : {&temporizadorVariante, &estado, &estadoPendiente, &espera}) {
        resultado |= archivo->SerializarEntero32(campo);
    }
    resultado |= archivo->SerializarMarca();
    resultado |= archivo->SerializarEntero32(&sombraGuardada);
    resultado |= archivo->SerializarEntero32(&sombra);
    resultado |= archivo->SerializarMarca();
    resultado |= archivo->SerializarFloat(&altoSombra);
    resultado |= archivo->SerializarFloat(&anchoSombra);
    resultado |= archivo->SerializarBool(&fuegoDeseado);
    resultado |= archivo->SerializarMarca();
    resultado |= archivo->SerializarEntero32(&tinteGuardado);
    resultado |= archivo->SerializarMarca();
    if (resultado == 0 && !archivo->Escribiendo()) {
        // PonerTinte does nothing without a model, so the field is cleared first and cannot keep
        // its earlier value.
        tinte = 0;
        PonerTinte(tinteGuardado);
    }
    return resultado;
}

void CCuerpoUnidad::RestaurarTrasCarga() {
    // Sets the played mark one tick behind the clock, the gap Actualizar leaves for the frames to
    // play. The previous places are not saved and start equal to the current ones, so nothing
    // slides after a load.
    relojAlcanzado = reloj - static_cast<uint32_t>(duracionTick);
    anguloAnterior = anguloActual;
    posicionAnterior = posicionActual;
    inclinacionAnterior = inclinacionActual;
    const int32_t frames = DarNumFramesActual();
    const int32_t frame = static_cast<int32_t>(reloj);
    // A backwards animation counts its frames down: a clock of 10 in an animation of 30 is frame
    // 20.
    PonerFrame((flags & FLAG_CUERPO_ATRAS) ? frames - frame : frame);
    relojLogico = reloj;
    PlazarGrafico(posicionActual, anguloActual, 0.0f);
    CargarEnganches();
    const TDefUnidad* definicion = DarDefinicion();
    // Under the shadow debug bits, a shadow saved as selected or highlighted goes back to the
    // definition's.
    if (definicion && DepuracionSombras(unidad)) {
        sombra = definicion->idSombra;
    }
    // Comes last, so the graphic receives the shadow just settled and the sizes read from the
    // save.
    AplicarDefinicionGrafico();
}
