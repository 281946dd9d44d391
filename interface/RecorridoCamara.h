#pragma once
// A smooth camera path: cubic Hermite segments through key points reached at given times
// (seconds), so that a shot passes every key point exactly when the script asked for it. The
// tangent at a key point is the chord of its two neighbours scaled to the segment's length in
// time; at the two ends it reduces to the end segment's chord.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Vector3.h"

class CArchivo;
class CContextoSerializacion;

struct TTramoRecorrido {
    TVector3 inicio;
    TVector3 tangente;
    TVector3 coeficiente2;
    TVector3 coeficiente3;
    float tiempoInicio = 0.0f;
    float tiempoFin = 0.0f;
    float duracion = 0.0f;
};

class CRecorridoCamara {
public:
    virtual ~CRecorridoCamara() = default;

    // The segments through n key points (n >= 1) at their times; a single key point gives one
    // segment that stays on it. 0, or 1 for no key point.
    [[nodiscard]] int Crear(int n, const TVector3* puntos, const float* tiempos);
    void Copiar(const CRecorridoCamara& otro);
    void Liberar();
    // The segment holding time t and the parameter in it (0 before the start, 1 past the end).
    void BuscarTramo(float t, int* indice, float* u) const;
    // The point at time t; the origin for a path without segments.
    TVector3 Evaluar(float t) const;
    // Group step, the segment count twice (raw and as an integer, which must agree), each
    // segment framed by group steps, the total time, group step. 0 or the first error; a failed
    // load leaves the path unbuilt.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaConstruido() const { return construido; }
    int32_t DarNumTramos() const { return int32_t(tramos.size()); }
    const TTramoRecorrido& DarTramo(int i) const { return tramos[size_t(i)]; }
    float DarTiempoTotal() const { return tiempoTotal; }

private:
    [[nodiscard]] int SerializarTramos(CArchivo* archivo);

    bool construido = false;
    std::vector<TTramoRecorrido> tramos;
    float tiempoTotal = 0.0f;
};
