#include "engine3d/water/Ola.h"

#include <algorithm>
#include <cmath>

#include "render/AleatorioPresentacion.h"

void COla::Init(const TVector3& nuevoInicio, const TVector3& nuevoFin, float tamano) {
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
    crecimientoLargo = AleatorioPresentacion01() * 0.02f + 0.01f;
    rumbo = std::atan2(fin.z - inicio.z, fin.x - inicio.x);
    frente = TTiraOla{};
    frente.ancho = ancho;
    frente.largo = largo;
    frente.espejo = AleatorioPresentacion01() >= 0.5f;
    espuma = TTiraOla{};
    espuma.ancho = anchoMaximo;
    espuma.largo = largo;
    espuma.espejo = AleatorioPresentacion01() >= 0.5f;
    Actualizar();
}

void COnda::Init(const TVector3& nuevoInicio, const TVector3& nuevoFin, float tamano) {
    COla::Init(nuevoInicio, nuevoFin, tamano);
    anchoMaximo = 2.7f * tamano * 0.5f;
}

TVector3 COla::Rumbo() const { return CrearVector3(std::cos(rumbo), 0.0f, std::sin(rumbo)); }

void COla::Actualizar() {
    if (estado == kEsperando) {
        if (retraso-- <= 0) estado = kAcercandose;
    } else if (estado == kAcercandose) {
        Acercarse();
    } else {
        Romper();
    }
    frente.largo = espuma.largo = largo;
    frente.posicion = posicion;
    espuma.posicion = posicionEspuma;
}

void COla::Acercarse() {
    const float recorrido = inicio.Restar(fin).Modulo();
    posicion = posicion.Sumar(Rumbo().Escalar(PasoAcercandose()));
    posicionEspuma = posicion.Restar(Rumbo().Escalar(RetrasoEspuma()));
    frente.alfa = std::min(alfa, 1.0f);
    alfa = std::min(alfa + crecimientoAlfa, 1.0f);
    frente.ancho = ancho;
    ancho = std::min(ancho + 0.03f, anchoMaximo);
    if (inicio.Restar(posicion).Modulo() >= recorrido) {
        fin = posicion;
        estado = kRompiendo;
        espuma.alfa = 0.0f;
        largo += crecimientoLargo;
    }
}

void COla::Romper() {
    frente.alfa = rotura >= 0.55f ? alfa * std::max(0.0f, 1.0f - (rotura - 0.55f) * 3.5f) : alfa;
    posicion = posicion.Sumar(Rumbo().Escalar(PasoRompiendo()));
    posicionEspuma = posicion.Restar(Rumbo().Escalar(RetrasoEspuma()));
    espuma.ancho = rotura > 0.5f ? ((rotura - 0.5f) * 1.3f + 0.4f) * anchoMaximo : 0.0f;
    espuma.alfa = rotura > 0.5f ? std::min((rotura - 0.5f) * 4.0f, 1.0f) : 0.0f;
    if (rotura > 0.95f) espuma.alfa = std::max(0.0f, 1.0f - (rotura - 0.95f) * 3.5f);
    rotura += CrecimientoRotura();
    if (rotura > 1.5f) terminada = true;
}
