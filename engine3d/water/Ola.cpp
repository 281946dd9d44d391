/*
 * Takes one wave through waiting, approaching and breaking, one step a tick, and hands the results
 * to its front and foam strips. Init sets the path and the random growth rates, builds both strips
 * and runs the first tick. From then on Actualizar changes the state first and steps the strips
 * last, so that they step toward this tick's targets. The frame methods pass straight on to the
 * strips and leave the wave's state alone.
 */
#include "engine3d/water/Ola.h"

#include <algorithm>
#include <cmath>

#include "render/AleatorioPresentacion.h"

namespace {

// The front shows the lower half of the wave texture, the foam the upper half.
TVentanaTextura Ventana(int32_t textura, float v0, float v1) { return {textura, 0.0f, 1.0f, v0, v1}; }

}  // namespace

int COla::Init(COlas* propietario, const TVector3& nuevoInicio, const TVector3& nuevoFin,
               float tamano, int32_t textura) {
    inicio = posicion = posicionEspuma = nuevoInicio;
    fin = nuevoFin;
    largo = tamano;
    ancho = 0.05f;
    anchoMaximo = 2.7f;
    terminada = false;
    rotura = 0.4f;
    estado = kEsperando;
    alfa = 0.0f;
    crecimientoAlfa = AleatorioPresentacion01() * 0.013f + 0.022f;
    retraso = static_cast<int32_t>(AleatorioPresentacion01() * 30.0f);
    cajaCambiada = true;
    crecimientoLargo = AleatorioPresentacion01() * 0.02f + 0.01f;
    rumbo = std::atan2(fin.z - inicio.z, fin.x - inicio.x);
    const bool espejoFrente = AleatorioPresentacion01() >= 0.5f;
    const int resultado = frente.Init(propietario, kColumnas, kFilas, ancho, largo, rumbo,
                                      Ventana(textura, 0.5f, 1.0f), espejoFrente);
    if (resultado != 0) return resultado;
    const bool espejoEspuma = AleatorioPresentacion01() >= 0.5f;
    const int resultadoEspuma = espuma.Init(propietario, kColumnas, kFilas, anchoMaximo, largo,
                                            rumbo, Ventana(textura, 0.0f, 0.5f), espejoEspuma);
    if (resultadoEspuma != 0) return resultadoEspuma;
    Actualizar();
    return 0;
}

int COnda::Init(COlas* propietario, const TVector3& nuevoInicio, const TVector3& nuevoFin,
                float tamano, int32_t textura) {
    const int resultado = COla::Init(propietario, nuevoInicio, nuevoFin, tamano, textura);
    // The base Init has already run a tick, but that one only counts the delay, so this width is
    // in place before the approach reads it. Length 2 gives 2.7, length 1 gives 1.35.
    anchoMaximo = 2.7f * tamano * 0.5f;
    return resultado;
}

TVector3 COla::Rumbo() const { return CrearVector3(std::cos(rumbo), 0.0f, std::sin(rumbo)); }

void COla::Actualizar() {
    if (estado == kEsperando) {
        // A delay of n holds the wave for n ticks and the next one changes the state; movement
        // starts a tick after that.
        if (retraso-- <= 0) estado = kAcercandose;
    } else if (estado == kAcercandose) {
        Acercarse();
    } else {
        Romper();
    }
    frente.PonerLargo(largo);
    espuma.PonerLargo(largo);
    frente.PonerSiguientePosicion(posicion);
    espuma.PonerSiguientePosicion(posicionEspuma);
    frente.Actualizar();
    espuma.Actualizar();
    cajaCambiada = true;
}

void COla::Acercarse() {
    const float recorrido = inicio.Restar(fin).Modulo();
    posicion = posicion.Sumar(Rumbo().Escalar(PasoAcercandose()));
    posicionEspuma = posicion.Restar(Rumbo().Escalar(RetrasoEspuma()));
    frente.PonerAlfa(std::min(alfa, 1.0f));
    alfa = std::min(alfa + crecimientoAlfa, 1.0f);
    frente.PonerAncho(ancho);
    ancho = std::min(ancho + 0.03f, anchoMaximo);
    // Measured from the start, so a step that jumps past the end still counts as arrival. Equal
    // start and end points break on the first approaching tick.
    if (inicio.Restar(posicion).Modulo() >= recorrido) {
        fin = posicion;
        estado = kRompiendo;
        espuma.PonerAlfa(0.0f);
        largo += crecimientoLargo;
    }
}

void COla::Romper() {
    frente.PonerAlfa(rotura >= 0.55f ? alfa * std::max(0.0f, 1.0f - (rotura - 0.55f) * 3.5f) : alfa);
    // The plain wave's step is a sine that turns negative once rotura passes about 1.14, so the
    // wave then slides back.
    posicion = posicion.Sumar(Rumbo().Escalar(PasoRompiendo()));
    posicionEspuma = posicion.Restar(Rumbo().Escalar(RetrasoEspuma()));
    espuma.PonerAncho(rotura > 0.5f ? ((rotura - 0.5f) * 1.3f + 0.4f) * anchoMaximo : 0.0f);
    // At rotura 0.6 the foam has alpha 0.4 and 0.53 of the maximum width. It is opaque from 0.75,
    // fades after 0.95 and is gone near 1.24, before the wave ends at 1.5.
    float alfaEspuma = rotura > 0.5f ? std::min((rotura - 0.5f) * 4.0f, 1.0f) : 0.0f;
    if (rotura > 0.95f) alfaEspuma = std::max(0.0f, 1.0f - (rotura - 0.95f) * 3.5f);
    espuma.PonerAlfa(alfaEspuma);
    rotura += CrecimientoRotura();
    if (rotura > 1.5f) terminada = true;
}

void COla::Interpolar(float f) {
    frente.Interpolar(f);
    espuma.Interpolar(f);
}

void COla::Iluminar(const TLuzTerreno& luz) {
    espuma.Iluminar(luz);
    frente.Iluminar(luz);
}

void COla::Dibujar(CRenderContext* contexto) const {
    frente.Dibujar(contexto);
    espuma.Dibujar(contexto);
}

void COla::DarCaja(TVector3* minimo, TVector3* maximo) {
    if (cajaCambiada) {
        UnirCajas(espuma, frente, &cajaMinimo, &cajaMaximo);
        cajaCambiada = false;
    }
    *minimo = cajaMinimo;
    *maximo = cajaMaximo;
}
