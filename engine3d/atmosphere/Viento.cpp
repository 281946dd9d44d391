/*
 * Moves gusts over the map and turns their directions, together with a running phase, into small
 * rotations for swaying objects. Actualizar advances gusts and phase by one tick, Interpolar
 * blends the last two phases for the frame, and DarBalanceo reads the blended phase and the gusts
 * without changing them. A gust alternates between travelling to its target and turning on the
 * spot toward the next one. Init has to come first, since it creates the gust.
 */
#include "engine3d/atmosphere/Viento.h"

#include <algorithm>
#include <cmath>

#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr float kLongitudMinima = 0.000001f;
constexpr float kPasoFaseBase = 2.25f;
// Share of a turn made per tick, so a turn takes about 2,000 ticks.
constexpr float kAvanceGiro = 0.0005f;
constexpr float kAvanceRafaga = 0.5f;
// Keeps the root in DarBalanceo real: 1 - 0.005 * 200 = 0.
constexpr float kDistanciaMaximaRafaga = 200.0f;

TVector3 Unitario(const TVector3& v) { return v.Normalizado(kLongitudMinima); }

// A point of the gust's area; z is drawn before x.
TVector3 PuntoAleatorio(const TVector3& minimo, const TVector3& maximo) {
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const float rz = AleatorioPresentacion01();
    const float rx = AleatorioPresentacion01();
    return CrearVector3(minimo.x + rx * (maximo.x - minimo.x), 0.0f,
                        minimo.z + rz * (maximo.z - minimo.z));
}

}  // namespace

int CViento::Init(const TParametrosMotor* nuevosParametros, int32_t nuevoAncho,
                  int32_t nuevoFondo) {
    End();
    parametros = nuevosParametros;
    ancho = nuevoAncho;
    fondo = nuevoFondo;
    fase = faseAnterior = faseInterpolada = 0.0f;
    TRafaga rafaga;
    rafaga.maximo = CrearVector3(static_cast<float>(ancho), 0.0f, static_cast<float>(fondo));
    rafaga.objetivo = PuntoAleatorio(rafaga.minimo, rafaga.maximo);
    rafaga.direccion = Unitario(rafaga.objetivo.Restar(rafaga.posicion));
    rafagas.push_back(rafaga);
    iniciado = true;
    return 0;
}

void CViento::End() {
    rafagas.clear();
    iniciado = false;
}

float CViento::PasosPorSegundo() const {
    // The fallback also keeps a zero or negative rate out of the divisions in Actualizar.
    return parametros && parametros->pasosPorSegundo > 0
               ? static_cast<float>(parametros->pasosPorSegundo)
               : 15.0f;
}

void CViento::Actualizar(const float* cantidadClima) {
    for (TRafaga& rafaga : rafagas) ActualizarRafaga(&rafaga);
    const float pasos = PasosPorSegundo();
    const float paso = kPasoFaseBase / pasos;
    faseAnterior = fase;
    fase += paso;
    // At 15 steps a second paso is 0.15; an amount of 1,000 adds another 0.15 and doubles the
    // speed, and 1,500 makes it 2.5 times.
    if (cantidadClima) fase += (*cantidadClima * 0.001f) * 15.0f / pasos * paso;
}

void CViento::ActualizarRafaga(TRafaga* rafaga) {
    if (rafaga->estado == kViajando)
        Viajar(rafaga);
    else
        Girar(rafaga);
    rafaga->direccion = Unitario(rafaga->direccion);
}

void CViento::Viajar(TRafaga* rafaga) {
    const float distancia = rafaga->posicion.Restar(rafaga->objetivo).Modulo();
    const float siguiente =
        rafaga->posicion.Sumar(rafaga->direccion).Restar(rafaga->objetivo).Modulo();
    // Looks a whole unit ahead but moves half a unit. On a straight course the gust goes on while
    // more than 0.5 from its target: at 0.6 the step ahead is 0.4 away, so it moves to 0.1 and
    // stops there on the next tick.
    if (distancia > siguiente) {
        rafaga->posicion = rafaga->posicion.Sumar(rafaga->direccion.Escalar(kAvanceRafaga));
        return;
    }
    rafaga->estado = kGirando;
    rafaga->objetivo = PuntoAleatorio(rafaga->minimo, rafaga->maximo);
    // A target on top of the gust would leave it no direction to turn to.
    if (rafaga->objetivo.Restar(rafaga->posicion).Modulo() < 1.0f) rafaga->objetivo.x += 2.0f;
    rafaga->progresoGiro = 0.0f;
    // Girar rotates this fixed start by a growing share of the angle, so rounding does not build
    // up from tick to tick.
    rafaga->direccionInicioGiro = rafaga->direccion;
}

void CViento::Girar(TRafaga* rafaga) {
    const TVector3 deseada = Unitario(rafaga->objetivo.Restar(rafaga->posicion));
    rafaga->progresoGiro += kAvanceGiro;
    if (rafaga->progresoGiro >= 1.0f) {
        rafaga->estado = kViajando;
        // Set exactly, so that Viajar's test starts on a course straight at the target.
        rafaga->direccion = deseada;
        return;
    }
    const TVector3& inicio = rafaga->direccionInicioGiro;
    float delta = std::atan2(inicio.z, inicio.x) - std::atan2(deseada.z, deseada.x);
    // Brings the difference within half a turn so the gust takes the short way: from 170 to -170
    // degrees, 340 becomes -20 and the turn is +20. From +x to +z at progress 0.5, the direction
    // is (0.707, 0, 0.707).
    NormalizarAnguloPi(&delta);
    const float theta = -delta * rafaga->progresoGiro;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    rafaga->direccion =
        CrearVector3(c * inicio.x - s * inicio.z, inicio.y, c * inicio.z + s * inicio.x);
}

void CViento::Interpolar(float f) { faseInterpolada = (1.0f - f) * faseAnterior + f * fase; }

TTransformacion CViento::DarBalanceo(const TVector3& p, float cantidad) const {
    // Swings between 0.9 and 1.0; adding the position keeps objects in different places out of
    // step.
    const float e = std::sin(faseInterpolada + p.x + p.z) * 0.05f + 0.95f;
    TVector3 suma;
    float pesos = 0.0f;
    for (const TRafaga& rafaga : rafagas) {
        const float g =
            std::min(rafaga.posicion.Restar(p).Modulo(), kDistanciaMaximaRafaga);
        // The pull fades with distance but keeps a floor: 1.2 at the gust, 0.7 at 150 units, 0.2
        // from 200 on, each times e and cantidad.
        const float k = e * (std::sqrt(1.0f - 0.005f * g) + 0.2f) * cantidad;
        suma = suma.Sumar(rafaga.direccion.Escalar(k));
        pesos += k;
    }
    // A zero amount or gusts that cancel out leave no axis to normalise, so x stands in.
    if (suma.x == 0.0f && suma.z == 0.0f) suma.x = 0.01f;
    TTransformacion balanceo;
    // One gust right at the object, with e and cantidad at 1, gives 0.12 radians, about 7 degrees.
    balanceo.orientacion.DesdeEjeAngulo(pesos * 0.1f, Unitario(suma));
    return balanceo;
}

void CViento::DibujarDepuracion(CRenderContext* contexto) const {
    constexpr uint32_t kAzul = 0xFF0000FF;
    constexpr uint32_t kBlanco = 0xFFFFFFFF;
    constexpr uint32_t kRojo = 0xFFFF0000;
    CRenderDevice* device = contexto->DarRenderDevice();
    device->PonerZBuffer(false);
    const TCuaternion plano;
    for (const TRafaga& rafaga : rafagas) {
        contexto->DibujarCirculo3D(rafaga.posicion, 2.0f, plano, kAzul);
        contexto->DibujarLinea3D(rafaga.posicion, rafaga.posicion.Sumar(rafaga.direccion),
                                 kBlanco);
        contexto->DibujarCirculo3D(rafaga.objetivo, 2.0f, plano, kRojo);
        contexto->DibujarLinea3D(rafaga.posicion, rafaga.objetivo, kAzul);
    }
    // Turned back on for whatever is drawn next.
    device->PonerZBuffer(true);
}
