/*
 * Turns timed keys into cubic segments and finds positions on them. Construir works out the
 * tangents at both ends of each segment and stores the coefficients; Evaluar gets the segment and
 * local parameter from BuscarTramo and computes the cubic. inicializado marks that tramos is owned
 * and filled: Liberar frees the segments only when it is set, and Evaluar does nothing without it.
 */
#include "base/Spline.h"

#include <cstring>

#include "base/GestorMemoria.h"

namespace {

// A key with its neighbours' doubled ends: time, tension, continuity, bias and position.
struct TClave {
    float tiempo;
    float tension;
    // Enters the arriving and leaving tangents with opposite signs, so a value other than 0 can
    // put a corner at the key.
    float continuidad;
    float sesgo;
    TVector3 posicion;
};

// 2 (t(i+1) - t(i)) / span, the factor that adapts a tangent to unevenly spaced keys; 0 when the
// keys around it share one time (the segment then has no length in time anyway).
float FactorTiempo(float duracion, float span) {
    // Keys at times 0, 1 and 3: at the middle one the segment before gets 2 * 1 / 3 = 0.67 and the
    // one after 2 * 2 / 3 = 1.33. Even spacing gives 1.
    return span > 0.0f ? 2.0f * duracion / span : 0.0f;
}

}  // namespace

int CSpline::Construir(int n, const TVector3* posiciones, const float* tiempos,
                       const TVector3* tcb) {
    Liberar();
    if (n < 2 || !posiciones) {
        return 1;
    }
    // Keys -1 .. n, with the first and last doubled at each end.
    TClave* claves = static_cast<TClave*>(Reservar(sizeof(TClave) * static_cast<size_t>(n + 2)));
    tramos = static_cast<TTramo*>(Reservar(sizeof(TTramo) * static_cast<size_t>(n - 1)));
    // inicializado is still false here, so the member Liberar would not free tramos; both blocks
    // are released by hand.
    if (!claves || !tramos) {
        ::Liberar(claves);
        ::Liberar(tramos);
        tramos = nullptr;
        return 1;
    }
    for (int i = 0; i < n; i++) {
        float tiempo = tiempos ? tiempos[i] : static_cast<float>(i) / static_cast<float>(n - 1);
        claves[i + 1] = {tiempo, tcb ? tcb->x : 0.0f, tcb ? tcb->y : 0.0f, tcb ? tcb->z : 0.0f,
                         posiciones[i]};
    }
    // The doubled ends keep k[i - 1] and k[i + 2] in range and give the outer side a zero chord.
    // With two keys and no tcb both tangents equal delta, a2 and a3 become 0 and the path is
    // straight.
    claves[0] = claves[1];
    claves[n + 1] = claves[n];
    const TClave* k = claves + 1;  // k[-1] .. k[n]
    for (int i = 0; i < n - 1; i++) {
        const TClave& c0 = k[i];
        const TClave& c1 = k[i + 1];
        TVector3 delta = c1.posicion.Restar(c0.posicion);
        float duracion = c1.tiempo - c0.tiempo;

        float g = FactorTiempo(duracion, c1.tiempo - k[i - 1].tiempo);
        float uno = 1.0f - c0.tension;
        float fa = g * uno * (1.0f + c0.sesgo) * (1.0f + c0.continuidad) / 2.0f;
        float fb = g * uno * (1.0f - c0.sesgo) * (1.0f - c0.continuidad) / 2.0f;
        TVector3 salida =
            c0.posicion.Restar(k[i - 1].posicion).Escalar(fa).Sumar(delta.Escalar(fb));

        float h = FactorTiempo(duracion, k[i + 2].tiempo - c0.tiempo);
        float dos = 1.0f - c1.tension;
        float fc = h * dos * (1.0f + c1.sesgo) * (1.0f - c1.continuidad) / 2.0f;
        float fd = h * dos * (1.0f - c1.sesgo) * (1.0f + c1.continuidad) / 2.0f;
        TVector3 entrada =
            delta.Escalar(fc).Sumar(k[i + 2].posicion.Restar(c1.posicion).Escalar(fd));

        TTramo& tramo = tramos[i];
        tramo.a0 = c0.posicion;
        tramo.a1 = salida;
        // At u = 1 the four coefficients add up to c0.posicion + delta, so the segment ends on c1,
        // with entrada as its slope there.
        tramo.a2 = delta.Escalar(3.0f).Restar(salida.Escalar(2.0f)).Restar(entrada);
        tramo.a3 = salida.Sumar(entrada).Restar(delta.Escalar(2.0f));
        tramo.t0 = c0.tiempo;
        tramo.t1 = c1.tiempo;
        tramo.duracion = duracion;
    }
    ultimoTiempo = k[n - 1].tiempo;
    ::Liberar(claves);
    numTramos = n - 1;
    inicializado = true;
    return 0;
}

int CSpline::Copiar(const CSpline& otra) {
    Liberar();
    if (!otra.inicializado) {
        return 0;
    }
    size_t bytes = sizeof(TTramo) * static_cast<size_t>(otra.numTramos);
    tramos = static_cast<TTramo*>(Reservar(bytes));
    if (!tramos) {
        return 1;
    }
    std::memcpy(tramos, otra.tramos, bytes);
    numTramos = otra.numTramos;
    ultimoTiempo = otra.ultimoTiempo;
    inicializado = true;
    return 0;
}

void CSpline::Liberar() {
    if (inicializado) {
        ::Liberar(tramos);
    }
    tramos = nullptr;
    numTramos = 0;
    ultimoTiempo = 0.0f;
    inicializado = false;
}

void CSpline::BuscarTramo(float t, int* indice, float* u) const {
    if (numTramos <= 0 || t <= tramos[0].t0) {
        *indice = 0;
        *u = 0.0f;
        return;
    }
    if (t >= tramos[numTramos - 1].t1) {
        *indice = numTramos - 1;
        *u = 1.0f;
        return;
    }
    // A time that compares with nothing (NaN, as a damaged key time gives) stops at the last
    // segment instead of walking past it.
    int i = 0;
    // Stops at the first segment that ends after t, so segments without length are passed over and
    // do not reach the division. With key times 0, 1 and 3, t = 1.5 gives segment 1 and u = 0.25.
    while (i < numTramos - 1 && !(tramos[i].t1 > t)) {
        i++;
    }
    *indice = i;
    *u = (t - tramos[i].t0) / tramos[i].duracion;
}

void CSpline::Evaluar(float t, TVector3* out) const {
    if (!inicializado) {
        return;
    }
    int i;
    float u;
    BuscarTramo(t, &i, &u);
    const TTramo& s = tramos[i];
    *out = {((s.a3.x * u + s.a2.x) * u + s.a1.x) * u + s.a0.x,
            ((s.a3.y * u + s.a2.y) * u + s.a1.y) * u + s.a0.y,
            ((s.a3.z * u + s.a2.z) * u + s.a1.z) * u + s.a0.z};
}
