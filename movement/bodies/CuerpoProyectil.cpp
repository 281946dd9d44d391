/*
 * Keeps a projectile's model, shadow and effects in step with the CProyectil it points to.
 * Actualizar runs the tick: it releases the prepared shot when the shooting gesture ends, moves
 * the clock on by one tick and shifts the current position and heading into the previous ones.
 * ActualizarInterpolado then draws between those two, advances the graphic by the matching share
 * of the tick and starts or releases the smoke and the flame. Init or a load has to give the
 * projectile first; without one both updates do nothing.
 */
#include "movement/bodies/CuerpoProyectil.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefProyectil.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kPrioridadEfectoProyectil = 50;
// The flight, looped, in the table of animation names.
constexpr int32_t kAnimacionVolar = 158;

// Counts the values as it copies them, so numero matches the list. The list has to fit in valores;
// the longest one here holds nine numbers.
TParametrosEfecto Parametros(std::initializer_list<float> valores) {
    TParametrosEfecto parametros;
    int i = 0;
    for (float valor : valores) {
        parametros.valores[i++] = valor;
    }
    parametros.numero = i;
    return parametros;
}

// The trail's and the flame's set-ups.
const TParametrosEfecto kParametrosHumo = Parametros({1.0f, 0.01f, 1.0f});
const TParametrosEfecto kParametrosFuego =
    Parametros({0.045f, 0.4f, 7.0f, 0.25f, 0.55f, 0.0f, 0.0f, 1.0f, 1.0f});

TCuaternion Girar(const TCuaternion& rumbo, const TCuaternion& inclinacion) {
    TCuaternion resultado;
    rumbo.Multiplicar(inclinacion, &resultado);
    return resultado;
}

// Turns the short way round: from 3.0 to -3.0 the plain difference is -6.0, which normalises to
// about 0.28, so half way gives about 3.14 and not 0. The result itself is not normalised.
float Interpolar(float a, float b, float factor) {
    float diferencia = b - a;
    NormalizarAnguloPi(&diferencia);
    return a + factor * diferencia;
}

// An id of -1 stands for nobody and is not looked up. The projectile itself must not be null.
CEnte* BuscarEnte(const CProyectil* proyectil, int32_t id) {
    CMundo* mundo = proyectil->DarMundo();
    return mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

}  // namespace

int CCuerpoProyectil::Init(CProyectil* nuevo, const char* visual, const TVector3& posicion,
                           float orientacion) {
    // The old effects are released first, while the body still has the scenery they came from;
    // CCuerpo::Init is then given the new one. On an error proyectil keeps its earlier value,
    // since it is set after success.
    LiberarModelo();
    CMundo* mundo = nuevo ? nuevo->DarMundo() : nullptr;
    const int resultado = CCuerpo::Init(visual, mundo ? mundo->DarEscenarioVisual() : nullptr,
                                        false);
    if (resultado != 0) {
        CCuerpo::LiberarModelo();
        return resultado;
    }
    proyectil = nuevo;
    disparando = false;
    posicionAnterior = posicionActual = posicion;
    orientacionAnterior = orientacionActual = orientacion;
    reservado = 0;
    // All three clocks start level, so a frame drawn before the first tick has no step to catch
    // up.
    reloj = relojAlcanzado = relojLogico = 0;
    humo = fuego = TManejadorEfecto{};
    if (TieneModelo()) {
        CCuerpo::Reproducir(-1, false, false, false, false);
        TCuaternion rumbo;
        rumbo.RotacionY(-orientacion);
        ColocarModelo(rumbo, posicion);
        PonerSombra();
    }
    velocidad = TVector3{};
    return 0;
}

void CCuerpoProyectil::PonerSombra() {
    IObjetoGrafico* grafico = DarGrafico();
    const TDefProyectil* definicion = proyectil ? proyectil->DarDefinicion() : nullptr;
    if (!grafico) {
        return;
    }
    // A width of 0, or no definition, means no shadow, which the graphic is told with -1.
    if (definicion && definicion->anchoSombra != 0.0f) {
        grafico->PonerSombras(definicion->idSombra, -1);
        grafico->PonerTamanyoSombra(definicion->anchoSombra, definicion->altoSombra);
    } else {
        grafico->PonerSombras(-1, -1);
    }
}

void CCuerpoProyectil::ColocarModelo(const TCuaternion& orientacion, const TVector3& posicion) {
    // Kept even without a graphic object, because SeguirEfecto turns the trail's lead by it.
    rotacion = orientacion;
    if (IObjetoGrafico* grafico = DarGrafico()) {
        grafico->PonerTransformacion(orientacion, posicion);
    }
}

void CCuerpoProyectil::LiberarModelo() {
    if (EstaInicializado()) {
        LiberarEfecto(&humo);
        LiberarEfecto(&fuego);
    }
    CCuerpo::LiberarModelo();
}

IGestorEfectos* CCuerpoProyectil::DarGestor() const {
    return DarEscenario() ? DarEscenario()->DarGestorEfectos() : nullptr;
}

// --- the tick ---

void CCuerpoProyectil::Actualizar() {
    if (!proyectil) {
        return;
    }
    SeguirEfecto(&humo, kAdelantoHumoFlecha);
    SeguirEfecto(&fuego, 0.0f);
    bool terminado = false;
    // AnimacionTerminada clears disparando as it reports the end, so one shot gesture releases one
    // projectile. If another animation has replaced the gesture of a body with a model, nothing is
    // released.
    if (disparando) {
        terminado = AnimacionTerminada();
        // A body without a model has no firing animation to wait for: the shot leaves now,
        // or the machine would hold its projectile for ever.
        if (terminado && (!TieneModelo() || DarAnimacionActual() == ANIM_DISPARAR)) {
            LanzarProyectilPreparado();
        }
    }
    // The tick the shot leaves the clock stands still.
    if (TieneModelo() && !terminado) {
        // The graphic catches up with the clock before the clock moves on. With a tick of 50 and a
        // clock at 100, relojAlcanzado comes to 100 and reloj goes to 150; the 50 between them is
        // what the frames play.
        if (relojAlcanzado < reloj) {
            AvanzarGrafico(reloj - relojAlcanzado);
        }
        AvanzarLogicoHastaReloj();
        relojAlcanzado = reloj;
        reloj += static_cast<uint32_t>(DarDuracionTick());
    }
    posicionAnterior = posicionActual;
    posicionActual = proyectil->DarPosicion();
    orientacionAnterior = orientacionActual;
    orientacionActual = proyectil->DarOrientacion();
    if (TieneModelo() && proyectil->EstaVisible() != EstaVisible()) {
        PonerVisible(proyectil->EstaVisible());
        MostrarEfectos(proyectil->EstaVisible());
    }
}

void CCuerpoProyectil::SeguirEfecto(TManejadorEfecto* efecto, float adelanto) {
    IGestorEfectos* gestor = DarGestor();
    if (efecto->id == 0) {
        return;
    }
    // An effect the manager no longer finds is forgotten here, so that MantenerEfecto can launch a
    // new one on a later frame.
    if (!gestor || !gestor->BuscarEfecto(*efecto)) {
        efecto->id = 0;
        return;
    }
    TVector3 delante;
    // The model's forward axis is +X. rotacion is the rotation last given to the model, so the
    // lead points the way the model is drawn.
    CrearVector3(1.0f, 0.0f, 0.0f).Rotar(rotacion, &delante);
    gestor->ColocarEfecto(*efecto, proyectil->DarPosicion().Sumar(delante.Escalar(adelanto)));
}

void CCuerpoProyectil::MostrarEfectos(bool mostrado) {
    IGestorEfectos* gestor = DarGestor();
    for (const TManejadorEfecto* efecto : {&humo, &fuego}) {
        if (gestor && efecto->id != 0) {
            gestor->MostrarEfecto(*efecto, mostrado);
        }
    }
}

// The troop that shot it: its own troop, else the shooting soldier's.
void CCuerpoProyectil::LanzarProyectilPreparado() const {
    CEnte* ente = BuscarEnte(proyectil, proyectil->DarIdTropa());
    CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
    if (!tropa) {
        CEnte* tirador = BuscarEnte(proyectil, proyectil->DarIdUnidad());
        CUnidad* unidad = tirador ? tirador->ComoUnidad() : nullptr;
        tropa = unidad ? unidad->DarTropa() : nullptr;
    }
    if (CComportamientoTropa* ataque = tropa ? tropa->DarComportamiento() : nullptr) {
        ataque->LanzarProyectilPreparado();
    }
}

// --- the frame ---

void CCuerpoProyectil::ActualizarInterpolado(float factor, float /*b*/) {
    if (!proyectil) {
        return;
    }
    if (relojAlcanzado != reloj) {
        // The goal is the clock's previous value plus this frame's share of the tick. With a tick
        // of 50, reloj at 150 and relojAlcanzado at 100, a factor of 0.5 advances 25, to 125; at
        // 0.75 the step is 12.5, of which 12 are played. The lost half is made up later, because
        // relojAlcanzado counts just the whole steps played.
        const float paso = static_cast<float>(DarDuracionTick()) * factor +
                           static_cast<float>(static_cast<int64_t>(reloj) - DarDuracionTick()) -
                           static_cast<float>(relojAlcanzado);
        const int64_t avance = static_cast<int64_t>(paso);
        AvanzarGrafico(static_cast<uint32_t>(avance));
        relojAlcanzado = static_cast<uint32_t>(static_cast<int64_t>(relojAlcanzado) + avance);
    }
    const TVector3 posicion =
        posicionAnterior.Sumar(posicionActual.Restar(posicionAnterior).Escalar(factor));
    const float orientacion = Interpolar(orientacionAnterior, orientacionActual, factor);
    ColocarModelo(DarOrientacion(orientacion, factor), posicion);
    MantenerEfecto(&humo, DebeLlevarHumo(), kEfectoHumoFlecha);
    MantenerEfecto(&fuego, DebeLlevarFuego(), kEfectoFuego);
}

bool CCuerpoProyectil::DebeLlevarHumo() const {
    const TDefProyectil* definicion = proyectil->DarDefinicion();
    return definicion && definicion->tipo == TIPO_FLECHA_FUEGO && proyectil->EstaVisible();
}

// A fire weapon's projectile burns once released; a fire arrow has its trail instead.
bool CCuerpoProyectil::DebeLlevarFuego() const {
    const TDefProyectil* definicion = proyectil->DarDefinicion();
    return (proyectil->DarArma().flags & FLAG_ARMA_FUEGO) != 0 &&
           !(definicion && definicion->tipo == TIPO_FLECHA_FUEGO) && proyectil->EstaVisible() &&
           (proyectil->DarFlags() & PROYECTIL_SOLTADO) != 0;
}

// Asked on each drawn frame, so it does nothing when the effect is already there. A launch that
// gives id 0 leaves the handle empty, and the next frame tries again.
void CCuerpoProyectil::MantenerEfecto(TManejadorEfecto* efecto, bool mantener, int32_t tipo) {
    if (!mantener) {
        LiberarEfecto(efecto);
        return;
    }
    IGestorEfectos* gestor = DarGestor();
    if (efecto->id != 0 || !gestor) {
        return;
    }
    const TVector3& posicion = proyectil->DarPosicion();
    *efecto = gestor->LanzarEfectoPrioridad(tipo, posicion, 0, kPrioridadEfectoProyectil);
    if (efecto->id == 0) {
        return;
    }
    gestor->ConfigurarEfecto(*efecto, 0, tipo == kEfectoHumoFlecha ? kParametrosHumo
                                                                   : kParametrosFuego);
    gestor->RegistrarManejador(*efecto);
    gestor->ActivarEfecto(*efecto, true);
    if (tipo == kEfectoHumoFlecha) {
        gestor->PonerPuntoInicioEfecto(*efecto, posicion);
    } else {
        gestor->ColocarEfecto(*efecto, posicion);
    }
    gestor->PonerIntensidadEfecto(*efecto, 1.0f);
}

void CCuerpoProyectil::LiberarEfecto(TManejadorEfecto* efecto) {
    if (efecto->id == 0) {
        return;
    }
    if (IGestorEfectos* gestor = DarGestor()) {
        gestor->LiberarTrasActualizaciones(*efecto, 0);
    }
    // Cleared even when there is no manager, so the same handle is not released a second time.
    efecto->id = 0;
}

// --- animations ---

void CCuerpoProyectil::Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras,
                                  bool fase) {
    CCuerpo::Reproducir(indice, bucle, aleatorio, atras, fase);
    if (TieneModelo()) {
        relojAlcanzado = reloj;
    }
}

void CCuerpoProyectil::Cargar() { Reproducir(ANIM_CARGAR, false, false, false, false); }

void CCuerpoProyectil::Disparar() {
    disparando = true;
    Reproducir(ANIM_DISPARAR, false, false, false, false);
}

void CCuerpoProyectil::Volar(bool aleatorio) {
    Mezclar(kAnimacionVolar, true, aleatorio, false, false);
}

// Not a plain query: at the end it also clears disparando, so a call from elsewhere just before
// Actualizar would keep the shot from being released.
bool CCuerpoProyectil::AnimacionTerminada() {
    if (reloj < static_cast<uint32_t>(DarNumFramesActual())) {
        return false;
    }
    disparando = false;
    return true;
}

TCuaternion CCuerpoProyectil::DarOrientacion(float orientacion, float factor) const {
    const uint32_t flags = proyectil ? proyectil->DarFlags() : 0;
    const uint32_t enArco = PROYECTIL_SOLTADO | PROYECTIL_PARABOLICO;
    TCuaternion rumbo;
    TCuaternion inclinacion;
    // Both bits are needed, released and on an arc. A velocity of (1, 1, 0) gives a heading of 0
    // and a pitch of 45 degrees; (0, 0, 1) gives a heading of -90 degrees and no pitch.
    if ((flags & enArco) == enArco) {
        rumbo.RotacionY(std::atan2(-velocidad.z, velocidad.x));
        inclinacion.RotacionZ(
            std::atan2(velocidad.y, std::sqrt(velocidad.x * velocidad.x +
                                              velocidad.z * velocidad.z)));
        return Girar(rumbo, inclinacion);
    }
    CEnte* tirador = proyectil ? BuscarEnte(proyectil, proyectil->DarIdUnidad()) : nullptr;
    const CUnidad* maquina = tirador ? tirador->ComoUnidad() : nullptr;
    // Held by a machine, the shot takes the machine's tilt at the same share of the tick, negated
    // as it is for the machine's own model, so the two lean together.
    if (maquina && maquina->EsMaquina() && maquina->DarCuerpo()) {
        const CCuerpoUnidad* suyo = maquina->DarCuerpo();
        rumbo.RotacionY(-orientacion);
        inclinacion.RotacionZ(
            -Interpolar(suyo->DarInclinacionAnterior(), suyo->DarInclinacionActual(), factor));
        return Girar(rumbo, inclinacion);
    }
    TCuaternion giro;
    giro.DesdeEjeAngulo(orientacion, CrearVector3(0.0f, -1.0f, 0.0f));
    return giro;
}

// --- saving ---

int CCuerpoProyectil::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CCuerpo::Serializar(archivo, contexto);
    }
    // Neither the owner nor the effects are in the save: the context gives the projectile, and the
    // handles start empty so that later frames launch the effects anew.
    if (resultado == 0 && leyendo) {
        proyectil = contexto->DarProyectil();
        humo = fuego = TManejadorEfecto{};
    }
    uint8_t lanzando = disparando ? 1 : 0;
    // After the first failure no further field is passed and resultado stays non-zero. The order
    // of the calls is the saved layout, and reading and writing share it.
    auto pasar = [&](void* datos, int bytes) {
        if (resultado == 0 && archivo->SerializarBytes(datos, 1, bytes) != 0) {
            resultado = 1;
        }
    };
    pasar(&lanzando, 1);
    disparando = lanzando != 0;
    for (float* valor : {&velocidad.x, &velocidad.y, &velocidad.z}) {
        pasar(valor, 4);
    }
    pasar(&reservado, 1);
    for (float* valor : {&posicionActual.x, &posicionActual.y, &posicionActual.z,
                         &orientacionActual}) {
        pasar(valor, 4);
    }
    // The rotation of the current tick: a load places the model with it at the current position
    // and takes the current heading as the previous one too, so the same rotation is saved again.
    TCuaternion guardada = leyendo ? TCuaternion{} : DarOrientacion(orientacionActual, 1.0f);
    for (float* valor : {&guardada.w, &guardada.x, &guardada.y, &guardada.z}) {
        pasar(valor, 4);
    }
    // Previous and current are made equal so that a frame drawn right after the load shows the
    // projectile where it was saved, with no slide.
    if (resultado == 0 && leyendo) {
        posicionAnterior = posicionActual;
        orientacionAnterior = orientacionActual;
        if (TieneModelo()) {
            PonerFrame(static_cast<int32_t>(reloj));
            ColocarModelo(guardada, posicionActual);
            PonerSombra();
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
