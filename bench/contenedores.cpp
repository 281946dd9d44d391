// The hot paths of the base containers: list nodes through the cell queue against the heap,
// the by-name and by-id lookups, and growing arrays.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "base/GestorMemoria.h"
#include "base/Lista.h"
#include "base/TablaHash.h"
#include "base/TablaHashEnteros.h"
#include "base/VectorDinamico.h"

namespace {

// Starts the program's manager for one benchmark, with or without the cell queue; a manager that
// cannot start skips the benchmark.
class GestorIniciado {
public:
    GestorIniciado(benchmark::State& state, bool usarPool) {
        if (DarGestorMemoria().Init(usarPool) != 0) {
            state.SkipWithError("the memory manager did not start");
        }
    }
    ~GestorIniciado() { DarGestorMemoria().End(); }
};

// A troop order queue's life: nodes appended at the tail and removed from the head.
void BM_ListaColaDeOrdenes(benchmark::State& state) {
    GestorIniciado gestor(state, state.range(0) != 0);
    const int longitud = static_cast<int>(state.range(1));
    CLista<void*> lista;
    for (auto _ : state) {
        for (int i = 0; i < longitud; i++) {
            lista.Anyadir(&lista);
        }
        while (lista.DarCabeza()) {
            lista.QuitarNodo(lista.DarCabeza());
        }
    }
    state.SetItemsProcessed(state.iterations() * longitud);
}
BENCHMARK(BM_ListaColaDeOrdenes)
    ->ArgNames({"pool", "nodes"})
    ->ArgsProduct({{0, 1}, {16, 4096}});

void BM_ListaRecorrido(benchmark::State& state) {
    GestorIniciado gestor(state, true);
    CLista<int> lista;
    for (int i = 0; i < state.range(0); i++) {
        lista.Anyadir(i);
    }
    for (auto _ : state) {
        long suma = 0;
        for (CIteradorLista<int> it(&lista); !it.Terminado(); it.Siguiente()) {
            suma += it.DarElemento();
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListaRecorrido)->Arg(1024);

// By-name lookups in a 100-bucket table, as the world's named objects are found.
void BM_TablaHashBuscar(benchmark::State& state) {
    GestorIniciado gestor(state, true);
    const int numero = static_cast<int>(state.range(0));
    std::vector<std::vector<char>> nombres;
    CTablaHash<int> tabla;
    bool lleno = tabla.Init(100) == 0;
    for (int i = 0; i < numero; i++) {
        nombres.emplace_back(32);
        std::snprintf(nombres.back().data(), 32, "Legionario%04d", i);
        lleno = lleno && tabla.Insertar(nombres.back().data(), i) == 0;
    }
    if (!lleno) {
        state.SkipWithError("the table could not be filled");
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabla.BuscarElemento(nombres[i].data()));
        i = (i + 1) % numero;
    }
}
BENCHMARK(BM_TablaHashBuscar)->Arg(100)->Arg(2000);

void BM_TablaHashEnterosBuscar(benchmark::State& state) {
    GestorIniciado gestor(state, true);
    const int numero = static_cast<int>(state.range(0));
    CTablaHashEnteros<int> tabla;
    bool lleno = true;
    for (int id = 0; id < numero; id++) {
        lleno = lleno && tabla.Insertar(id, id) == 0;
    }
    if (!lleno) {
        state.SkipWithError("the table could not be filled");
    }
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabla.Buscar(id));
        id = (id + 1) % numero;
    }
}
BENCHMARK(BM_TablaHashEnterosBuscar)->Arg(1000)->Arg(20000);

// Arrays grow by a step of 32, copying the whole array each time.
void BM_VectorDinamicoAnyadir(benchmark::State& state) {
    GestorIniciado gestor(state, true);
    for (auto _ : state) {
        CVectorDinamico<void*> vector;
        benchmark::DoNotOptimize(vector.Init(0, 32));
        for (int i = 0; i < state.range(0); i++) {
            benchmark::DoNotOptimize(vector.Insertar(&vector, -1));
        }
        benchmark::DoNotOptimize(vector.DarElementos());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorDinamicoAnyadir)->Arg(256)->Arg(8192);

}  // namespace
