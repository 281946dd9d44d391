// The computer players' troop toolkit over worlds of the sword fighters. The half extent of a
// troop of 16 soldiers that carries a machine (its formation slots and the machine's box), on a
// 64 x 64 world. A civilization's 200 troops of 16 soldiers spread on a 256 x 256 world: the summed
// power and the movement class of the list of their ids, and the selection of troops for half
// their power, nearest a point first (the source list is rebuilt in its first order each run, so
// every run sorts it anew). The clustering of 40 enemy positions around one troop, eight groups
// of five (the clusters are freed in each run). Eight civilizations of 30 troops each, mixed on
// a 128 x 128 world and seen by every side: the visible enemies of the first within 20 cells of
// the world's centre, and the enemies that watch its troop at the centre (vision 20). A group of
// 12 troops of the first moved through the world's group planner, sent in turn to two points so
// that every run plans and moves them all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TropaBanco.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "base/GestorMemoria.h"
#include "base/Geometria.h"
#include "map/Obstaculo.h"
#include "map/PlanificadorGrupos.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 64;
constexpr int kUnidadesTropa = 16;
constexpr int kVisionBusquedas = 20;

// One side's troops on the world; more troops join as the benchmarks need them.
class EscenarioHerramientas {
public:
    explicit EscenarioHerramientas(const CDefFormacion* formacion) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        civilizacion = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        listo = civilizacion != nullptr;
    }
    bool Listo() const { return listo; }

    // A formed troop of kUnidadesTropa at the point, heading a quarter turn, that carries a
    // machine: a soldier of the world whose 2 x 1 box stands 3 cells ahead of the troop.
    CTropa* TropaConMaquina(const TVector3& punto) {
        CTropa* tropa = listo ? CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO", punto,
                                                       kUnidadesTropa, formacion)
                              : nullptr;
        auto* maquina = new CUnidad;
        if (!tropa || maquina->Init("SOLDADO", punto, 0.0f, mundo.get()) != 0) {
            delete maquina;
            return nullptr;
        }
        maquinas.emplace_back(maquina);
        auto* obstaculo = new CObstaculo;
        obstaculo->id = mundo->DarTablaObstaculos().DarSiguienteId();
        obstaculo->tipo = OBSTACULO_CAJA;
        obstaculo->centro = CrearVector2D(punto.x, punto.z + 3.0f);
        obstaculo->mitadX = 1.0f;
        obstaculo->mitadZ = 0.5f;
        obstaculo->radio = 1.2f;
        if (mundo->DarTablaObstaculos().Insertar(obstaculo->id, obstaculo) != 0) {
            delete obstaculo;
            return nullptr;
        }
        maquina->PonerIdObstaculo(obstaculo->id);
        tropa->PonerIdMaquina(maquina->DarHandle());
        tropa->PonerAngulo(1.5707963f);
        return tropa;
    }

private:
    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    // The machines stand in the world's table apart from any troop; they go before the world.
    std::vector<std::unique_ptr<CUnidad>> maquinas;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void BM_DarRadioTropaConMaquina(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesSoldadoBanco definiciones(4.0f, kVisionBusquedas);
        auto escenario = std::make_unique<EscenarioHerramientas>(definiciones.DarFormacion());
        CTropa* tropa = definiciones.Listo() && escenario->Listo()
                            ? escenario->TropaConMaquina(CrearVector3(32.0f, 0.0f, 32.0f))
                            : nullptr;
        if (!tropa) {
            state.SkipWithError("no world");
        } else {
            for (auto _ : state) {
                benchmark::DoNotOptimize(DarRadioTropa(tropa));
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_DarRadioTropaConMaquina);

// The lists' world: its side and its troops.
constexpr int kLadoListas = 256;
constexpr int kTropas = 200;
// The troops stand on a grid of 20 columns this far apart.
constexpr int kColumnas = 20;
constexpr float kPaso = 10.0f;
constexpr float kOrigen = 20.0f;
constexpr int kGruposPuntos = 8;
constexpr int kPuntosGrupo = 5;

class EscenarioListas {
public:
    explicit EscenarioListas(const CDefFormacion* formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLadoListas, kLadoListas) == 0 &&
                Poblar(formacion);
    }
    bool Listo() const { return listo; }
    CMundo* DarMundo() { return mundo.get(); }
    const CLista<int32_t>& DarHandles() const { return handles; }

private:
    bool Poblar(const CDefFormacion* formacion) {
        CCivilizacion* civilizacion = mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            const float x = kOrigen + float(i % kColumnas) * kPaso;
            const float z = kOrigen + float(i / kColumnas) * kPaso;
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                                   CrearVector3(x, 0.0f, z), kUnidadesTropa,
                                                   formacion);
            if (!tropa || !handles.Anyadir(tropa->DarHandle())) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<CMundo> mundo;
    CLista<int32_t> handles;
    bool listo = false;
};

// Runs the body with the memory manager up, as the game runs; everything the body made is gone
// before the manager ends.
template <class F>
void ConGestorMemoria(benchmark::State& state, F cuerpo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    cuerpo();
    DarGestorMemoria().End();
}

// Runs the body over the lists' world, or skips the benchmark when it could not be made.
template <class F>
void ConEscenario(benchmark::State& state, F cuerpo) {
    ConGestorMemoria(state, [&] {
        CDefinicionesSoldadoBanco definiciones(4.0f, kVisionBusquedas);
        auto escenario = std::make_unique<EscenarioListas>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
            return;
        }
        cuerpo(*escenario);
    });
}

void BM_PotenciaListaHandles(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioListas& escenario) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                PotenciaListaHandles(&escenario.DarHandles(), escenario.DarMundo()));
        }
        state.SetItemsProcessed(state.iterations() * kTropas);
    });
}
BENCHMARK(BM_PotenciaListaHandles);

void BM_DarClaseMovimientoListaHandles(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioListas& escenario) {
        TClaseMovimiento clase;
        for (auto _ : state) {
            DarClaseMovimientoListaHandles(&escenario.DarHandles(), escenario.DarMundo(), &clase);
            benchmark::DoNotOptimize(clase);
        }
        state.SetItemsProcessed(state.iterations() * kTropas);
    });
}
BENCHMARK(BM_DarClaseMovimientoListaHandles);

void BM_SeleccionarTropasPorPotencia(benchmark::State& state) {
    ConEscenario(state, [&](EscenarioListas& escenario) {
        CMundo* mundo = escenario.DarMundo();
        const int32_t pedida = PotenciaListaHandles(&escenario.DarHandles(), mundo) / 2;
        // The far corner of the grid, so the sort reverses most of the list.
        const TVector2D punto = CrearVector2D(kOrigen + kPaso * (kColumnas - 1),
                                              kOrigen + kPaso * (kTropas / kColumnas - 1));
        CLista<int32_t> origen;
        CLista<int32_t> salida;
        for (auto _ : state) {
            origen.Vaciar();
            for (auto* nodo = escenario.DarHandles().DarCabeza(); nodo; nodo = nodo->siguiente) {
                origen.Anyadir(nodo->elemento);
            }
            benchmark::DoNotOptimize(SeleccionarTropasPorPotencia(&origen, &salida, pedida, mundo,
                                                                  &punto, true, true));
        }
        state.SetItemsProcessed(state.iterations() * kTropas);
    });
}
BENCHMARK(BM_SeleccionarTropasPorPotencia);

void BM_AgruparPuntos(benchmark::State& state) {
    ConGestorMemoria(state, [&] {
        // Groups 10 cells apart, their points 1.5 cells apart along a line, the lists interleaved.
        CLista<TVector2D> puntos;
        for (int i = 0; i < kPuntosGrupo; i++) {
            for (int g = 0; g < kGruposPuntos; g++) {
                puntos.Anyadir(
                    CrearVector2D(10.0f * float(g) + 1.5f * float(i), 5.0f * float(g % 2)));
            }
        }
        CGruposPuntos grupos;
        for (auto _ : state) {
            AgruparPuntos(&puntos, &grupos, 2.0f);
            benchmark::DoNotOptimize(grupos.DarNumElementos());
            LiberarGruposPuntos(&grupos);
        }
        state.SetItemsProcessed(state.iterations() * kGruposPuntos * kPuntosGrupo);
    });
}
BENCHMARK(BM_AgruparPuntos);

// The searches' world: eight sides of 30 troops, each side a player of its own, the troops on a
// grid 7 cells apart with neighbours of different sides.
constexpr int kLadoBusquedas = 128;
constexpr int kCivilizaciones = 8;
constexpr int kTropasCivilizacion = 30;
constexpr int kColumnasBusquedas = 16;
constexpr float kPasoBusquedas = 7.0f;
constexpr float kOrigenBusquedas = 8.5f;
constexpr int kTropasGrupo = 12;
constexpr float kRadioBusqueda = 20.0f;

class EscenarioBusquedas {
public:
    explicit EscenarioBusquedas(const CDefFormacion* formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLadoBusquedas, kLadoBusquedas) == 0 &&
                mundo->PrepararCaminos() == 0 && Poblar(formacion);
    }
    bool Listo() const { return listo; }
    CMundo* DarMundo() { return mundo.get(); }
    CCivilizacion* DarPrimera() { return mundo->DarCivilizaciones()[0]; }
    // The first side's troop nearest the centre.
    CTropa* DarCentral() { return central; }
    // The first side's first troops.
    const CLista<CTropa*>& DarGrupo() const { return grupo; }
    static TVector2D Centro() {
        return CrearVector2D(kLadoBusquedas / 2.0f, kLadoBusquedas / 2.0f);
    }

private:
    bool Poblar(const CDefFormacion* formacion) {
        for (int c = 0; c < kCivilizaciones; c++) {
            CCivilizacion* civilizacion = mundo->CrearCivilizacion("Lado", nullptr, c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
        }
        float mejor = 1e30f;
        for (int i = 0; i < kCivilizaciones * kTropasCivilizacion; i++) {
            CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i % kCivilizaciones];
            const float x = kOrigenBusquedas + float(i % kColumnasBusquedas) * kPasoBusquedas;
            const float z = kOrigenBusquedas + float(i / kColumnasBusquedas) * kPasoBusquedas;
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                                   CrearVector3(x, 0.0f, z), kUnidadesTropa,
                                                   formacion);
            if (!tropa) {
                return false;
            }
            if (civilizacion == DarPrimera()) {
                const float d = DistanciaPlano2(tropa->DarPosicion2D(), Centro());
                if (d < mejor) {
                    mejor = d;
                    central = tropa;
                }
                if (grupo.DarNumElementos() < kTropasGrupo && !grupo.Anyadir(tropa)) {
                    return false;
                }
            }
        }
        return central != nullptr;
    }

    std::unique_ptr<CMundo> mundo;
    CTropa* central = nullptr;
    CLista<CTropa*> grupo;
    bool listo = false;
};

// Runs the body over the searches' world, or skips the benchmark when it could not be made.
template <class F>
void ConEscenarioBusquedas(benchmark::State& state, F cuerpo) {
    ConGestorMemoria(state, [&] {
        CDefinicionesSoldadoBanco definiciones(4.0f, kVisionBusquedas);
        auto escenario = std::make_unique<EscenarioBusquedas>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
            return;
        }
        cuerpo(*escenario);
    });
}

void BM_BuscarEnemigosEnRadio(benchmark::State& state) {
    ConEscenarioBusquedas(state, [&](EscenarioBusquedas& escenario) {
        std::vector<CTropa*> enemigos;
        for (auto _ : state) {
            enemigos.clear();
            BuscarEnemigosEnRadio(EscenarioBusquedas::Centro(), kRadioBusqueda,
                                  escenario.DarMundo(), escenario.DarPrimera(), &enemigos);
            benchmark::DoNotOptimize(enemigos.data());
        }
        state.counters["halladas"] = double(enemigos.size());
    });
}
BENCHMARK(BM_BuscarEnemigosEnRadio);

void BM_BuscarObservadoresEnemigos(benchmark::State& state) {
    ConEscenarioBusquedas(state, [&](EscenarioBusquedas& escenario) {
        std::vector<CTropa*> observadores;
        for (auto _ : state) {
            BuscarObservadoresEnemigos(escenario.DarCentral(), escenario.DarMundo(),
                                       &observadores);
            benchmark::DoNotOptimize(observadores.data());
        }
        state.counters["halladas"] = double(observadores.size());
    });
}
BENCHMARK(BM_BuscarObservadoresEnemigos);

void BM_MoverGrupoConPlanificador(benchmark::State& state) {
    ConEscenarioBusquedas(state, [&](EscenarioBusquedas& escenario) {
        const TVector2D destinos[] = {CrearVector2D(30.5f, 90.5f), CrearVector2D(90.5f, 30.5f)};
        CPlanificadorGrupos& planificador = escenario.DarMundo()->DarPlanificadorGrupos();
        int vuelta = 0;
        for (auto _ : state) {
            MoverGrupoConPlanificador(destinos[vuelta++ % 2], -1, 0, &escenario.DarGrupo(),
                                      &planificador, nullptr);
        }
        state.SetItemsProcessed(state.iterations() * kTropasGrupo);
    });
}
BENCHMARK(BM_MoverGrupoConPlanificador);

}  // namespace
