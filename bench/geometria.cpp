// The geometry the simulation runs every tick: point-in-polygon and circle tests of obstacles,
// ray-triangle picks, line walks over the map and quaternion interpolation of bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "base/IteradorCirculo.h"
#include "base/IteradorLinea.h"
#include "base/Plano.h"

namespace {

// A regular polygon of n vertices, clockwise, radius 10 around (50, 50).
std::vector<TVector2D> Poligono(int n) {
    std::vector<TVector2D> v(n);
    for (int i = 0; i < n; i++) {
        // The negative angle makes the vertices run clockwise with x to the right and z up: for n
        // = 4 they are (60, 50), (50, 40), (40, 50) and (50, 60).
        float a = -kDosPi * static_cast<float>(i) / static_cast<float>(n);
        v[i] = CrearVector2D(50.0f + 10.0f * std::cos(a), 50.0f + 10.0f * std::sin(a));
    }
    return v;
}

void BM_PuntoEnPoligono(benchmark::State& state) {
    std::vector<TVector2D> poligono = Poligono(static_cast<int>(state.range(0)));
    float x = 40.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            PuntoEnPoligono2D(poligono.data(), static_cast<int>(poligono.size()), x, 52.0f));
        // The point slides along z = 52 so that both answers get timed: with four vertices it is
        // inside from x = 42 to 58 and outside at either end of the sweep.
        x = x < 60.0f ? x + 0.37f : 40.0f;
    }
}
BENCHMARK(BM_PuntoEnPoligono)->Arg(4)->Arg(16)->Arg(64);

void BM_CirculoTocaPoligono(benchmark::State& state) {
    std::vector<TVector2D> poligono = Poligono(8);
    float x = 30.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CirculoTocaPoligono(poligono.data(), 8, CrearVector2D(x, 45.0f),
                                                     1.5f));
        // The sweep takes the circle from clear of the octagon on one side, over its edges and
        // interior, to clear on the other.
        x = x < 70.0f ? x + 0.37f : 30.0f;
    }
}
BENCHMARK(BM_CirculoTocaPoligono);

void BM_RayoTriangulo(benchmark::State& state) {
    const TVector3 a = {0, 0, 0}, b = {0, 0, 4}, c = {4, 0, 0}, dir = {0.1f, -1, 0.05f};
    TVector3 hit;
    float x = 0.0f;
    for (auto _ : state) {
        // The ray drops 5 units and so meets the triangle's plane at (x + 0.5, 0, 1.25); it hits
        // up to about x = 2.25 and misses for the rest of the sweep.
        benchmark::DoNotOptimize(IntersectarRayoTriangulo(a, b, c, {x, 5, 1}, dir, &hit));
        x = x < 4.0f ? x + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_RayoTriangulo);

void BM_LineaDeCasillas(benchmark::State& state) {
    const int largo = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CIteradorLinea linea;
        // The integer division gives a shallow slope: the ends are (16, 5) and (256, 85).
        linea.Init({0, 0}, {largo, largo / 3});
        TCelda c;
        linea.Primero(&c);
        while (linea.Siguiente(&c)) {
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_LineaDeCasillas)->Arg(16)->Arg(256);

void BM_CirculoDeCasillas(benchmark::State& state) {
    CIteradorCirculo circulo;
    for (auto _ : state) {
        // The inner loop runs the iterator dry, so it has to be set up again for each pass.
        circulo.Init({100, 100}, static_cast<int>(state.range(0)));
        TCelda c;
        while (circulo.Siguiente(&c)) {
            benchmark::DoNotOptimize(c);
        }
    }
}
BENCHMARK(BM_CirculoDeCasillas)->Arg(8)->Arg(40);

void BM_InterpolarCuaterniones(benchmark::State& state) {
    TCuaternion a, b, out;
    a.RotacionY(0.3f);
    b.RotacionX(1.2f);
    float t = 0.0f;
    for (auto _ : state) {
        InterpolarCuaterniones(&out, t, a, b);
        benchmark::DoNotOptimize(out);
        t = t < 1.0f ? t + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_InterpolarCuaterniones);

}  // namespace
