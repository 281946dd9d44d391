/*
 * Fits one cubic to each pair of neighbouring key points and evaluates it at a given time. Crear
 * works out the coefficients once, so a point is inicio + tangente * u + coeficiente2 * u^2 +
 * coeficiente3 * u^3, with u from 0 to 1. Evaluar gets the segment and u from BuscarTramo and sums
 * those terms. Serializar stores the coefficients themselves, so a loaded path needs no key
 * points.
 */
#include "interface/RecorridoCamara.h"

#include "base/Archivo.h"

namespace {

// Bytes of one saved segment without its group steps.
constexpr int64_t kBytesTramo = 60;

// The tangent at a key point from its neighbours; equal neighbouring times give none.
TVector3 Tangente(float h, const TVector3& antes, const TVector3& despues, float tAntes,
                  float tDespues) {
    const float intervalo = tDespues - tAntes;
    if (intervalo == 0.0f) {
        return TVector3{};
    }
    // The division gives a slope per second and h turns it into one per unit of u: neighbours 30
    // apart over 3 s and a segment of 2 s give 20.
    return despues.Restar(antes).Escalar(h / intervalo);
}

int SerializarVector(CArchivo* archivo, TVector3* v) {
    return archivo->SerializarVector3(v);
}

}  // namespace

int CRecorridoCamara::Crear(int n, const TVector3* puntos, const float* tiempos) {
    Liberar();
    if (n < 1 || !puntos || !tiempos) {
        return 1;
    }
    // The loop below makes no segment from a single point. Start and end times are equal here, so
    // BuscarTramo answers before it would divide by a duracion of 0.
    if (n == 1) {
        TTramoRecorrido quieto;
        quieto.inicio = puntos[0];
        quieto.tiempoInicio = quieto.tiempoFin = tiempos[0];
        tramos.push_back(quieto);
    }
    // The key points extended by repeating the first and the last one.
    auto punto = [&](int i) { return puntos[i < 0 ? 0 : (i >= n ? n - 1 : i)]; };
    // Repeated in step with the points, so at either end of the path the interval in Tangente
    // equals h and the scale is 1.
    auto tiempo = [&](int i) { return tiempos[i < 0 ? 0 : (i >= n ? n - 1 : i)]; };
    for (int k = 0; k + 1 < n; k++) {
        TTramoRecorrido tramo;
        const TVector3 delta = punto(k + 1).Restar(punto(k));
        const float h = tiempo(k + 1) - tiempo(k);
        const TVector3 d = Tangente(h, punto(k - 1), punto(k + 1), tiempo(k - 1), tiempo(k + 1));
        const TVector3 s = Tangente(h, punto(k), punto(k + 2), tiempo(k), tiempo(k + 2));
        tramo.inicio = punto(k);
        tramo.tangente = d;
        // The terms must add up to the next key point at u = 1. With x at 0, 10 and 40 for times
        // 0, 1 and 2, the first segment has delta 10, d 10 and s 20; the coefficients are -10 and
        // 10, and 0 + 10 - 10 + 10 = 10.
        tramo.coeficiente2 = delta.Escalar(3.0f).Restar(d.Escalar(2.0f)).Restar(s);
        tramo.coeficiente3 = d.Sumar(s).Restar(delta.Escalar(2.0f));
        tramo.tiempoInicio = tiempo(k);
        tramo.tiempoFin = tiempo(k + 1);
        tramo.duracion = h;
        tramos.push_back(tramo);
    }
    tiempoTotal = tiempos[n - 1];
    construido = true;
    return 0;
}

void CRecorridoCamara::Copiar(const CRecorridoCamara& otro) {
    tramos = otro.tramos;
    tiempoTotal = otro.tiempoTotal;
    construido = otro.construido;
}

void CRecorridoCamara::Liberar() {
    tramos.clear();
    construido = false;
}

void CRecorridoCamara::BuscarTramo(float t, int* indice, float* u) const {
    *indice = 0;
    *u = 0.0f;
    if (tramos.empty() || t <= tramos.front().tiempoInicio) {
        return;
    }
    if (t >= tramos.back().tiempoFin) {
        *indice = int(tramos.size()) - 1;
        *u = 1.0f;
        return;
    }
    // With ascending times the strict comparison passes over segments of no length, which would
    // divide by 0. A time right on an inner key point falls in the segment that starts there, with
    // u = 0.
    for (size_t i = 0; i < tramos.size(); i++) {
        if (tramos[i].tiempoFin > t) {
            *indice = int(i);
            *u = (t - tramos[i].tiempoInicio) / tramos[i].duracion;
            return;
        }
    }
}

TVector3 CRecorridoCamara::Evaluar(float t) const {
    if (tramos.empty()) {
        return TVector3{};
    }
    int indice = 0;
    float u = 0.0f;
    BuscarTramo(t, &indice, &u);
    const TTramoRecorrido& tramo = tramos[size_t(indice)];
    return tramo.inicio.Sumar(tramo.tangente.Escalar(u))
        .Sumar(tramo.coeficiente2.Escalar(u * u))
        .Sumar(tramo.coeficiente3.Escalar(u * u * u));
}

int CRecorridoCamara::SerializarTramos(CArchivo* archivo) {
    int32_t cuenta = int32_t(tramos.size());
    int32_t copia = cuenta;
    if (archivo->SerializarEntero32(&cuenta) != 0 || archivo->SerializarEntero(&copia) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (cuenta != copia || !CuentaLegible(archivo, cuenta, kBytesTramo)) {
            return 1;
        }
        tramos.assign(size_t(cuenta), TTramoRecorrido{});
    }
    // The same loop saves and loads: on load it fills the segments just made in place, so the
    // order of these calls is the file format.
    for (TTramoRecorrido& tramo : tramos) {
        if (SaltarBloqueArchivo(archivo) != 0 || SerializarVector(archivo, &tramo.inicio) != 0 ||
            SerializarVector(archivo, &tramo.tangente) != 0 ||
            SerializarVector(archivo, &tramo.coeficiente2) != 0 ||
            SerializarVector(archivo, &tramo.coeficiente3) != 0 ||
            archivo->SerializarFloat(&tramo.tiempoInicio) != 0 ||
            archivo->SerializarFloat(&tramo.tiempoFin) != 0 ||
            archivo->SerializarFloat(&tramo.duracion) != 0 || SaltarBloqueArchivo(archivo) != 0) {
            return 1;
        }
    }
    return 0;
}

int CRecorridoCamara::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (!archivo) {
        return 1;
    }
    const int resultado = SaltarBloqueArchivo(archivo) != 0 || SerializarTramos(archivo) != 0 ||
                                  archivo->SerializarFloat(&tiempoTotal) != 0 ||
                                  SaltarBloqueArchivo(archivo) != 0
                              ? 1
                              : 0;
    // Only a load changes the state: a failed one drops the half-read segments, while a failed
    // save leaves the path as it was.
    if (!archivo->Escribiendo()) {
        construido = resultado == 0;
        if (resultado != 0) {
            tramos.clear();
        }
    }
    return resultado;
}
