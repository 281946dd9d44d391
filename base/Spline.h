#pragma once
// A smooth path through 3D keys, parameterised by time: a Kochanek-Bartels (tension, continuity,
// bias) spline kept as one cubic per segment.
#include "base/Vector3.h"

class CSpline {
public:
    CSpline() = default;
    ~CSpline() { Liberar(); }
    CSpline(const CSpline&) = delete;
    CSpline& operator=(const CSpline&) = delete;

    // Builds n - 1 segments through the n >= 2 keys. Without times key i has time i / (n - 1);
    // tcb (tension, continuity, bias) applies to every key, 0 without it. Times must not
    // decrease. Returns 0; 1 for fewer than two keys or when out of memory (nothing built).
    [[nodiscard]] int Construir(int n, const TVector3* posiciones, const float* tiempos,
                                const TVector3* tcb);
    // Replaces this spline by a copy of otra. Returns 0, or 1 when out of memory.
    [[nodiscard]] int Copiar(const CSpline& otra);
    void Liberar();

    // The segment for time t and the local parameter in it, clamped to the ends.
    void BuscarTramo(float t, int* indice, float* u) const;
    // The position at time t; out untouched when nothing is built.
    void Evaluar(float t, TVector3* out) const;

    bool EstaConstruida() const { return inicializado; }
    int DarNumTramos() const { return numTramos; }
    float DarUltimoTiempo() const { return ultimoTiempo; }

private:
    struct TTramo {
        TVector3 a0, a1, a2, a3;
        float t0, t1, duracion;
    };

    bool inicializado = false;
    TTramo* tramos = nullptr;
    int numTramos = 0;
    float ultimoTiempo = 0.0f;
};
