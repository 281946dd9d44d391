// The computer players' fortress tactics on a 128 x 128 world of open ground.
//
// The assault points of a fortress of 12 wall sections, each 16 cells long along its first
// joint: every wall point is tested for assault and, in front of it, for a tower's and a
// ladder's standing point.
//
// The defence, on the sample definitions: its area scan with three enemy sides of 40 troops
// each around and inside a fortress held by 8 archers, and its archers' fire with 8 archers and
// 20 targets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "TropaBanco.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/TacticaAsaltoFortaleza.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "troops/Civilizacion.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 128;
constexpr int kSecciones = 12;
constexpr float kLargoSeccion = 16.0f;
// The sections stand in rows of this many, this far apart.
constexpr int kSeccionesPorFila = 4;
constexpr float kSeparacionFilas = 24.0f;
constexpr float kPi = 3.14159265f;

// The two siege unit types the assault points are measured for.
class CDefinicionesAsedio : public CDefinicionesEspadaBanco {
public:
    CDefinicionesAsedio() {
        listo = ReiniciarDefiniciones() == 0 && Anyadir("TORRE_ASALTO_ROMANA", 4.0f) &&
                Anyadir("ESCALA_ROMANA", 0.0f);
    }

private:
    static bool Anyadir(const char* nombre, float distanciaAsalto) {
        TDefUnidad* tipo = NuevoSoldado();
        if (!tipo) {
            return false;
        }
        std::snprintf(tipo->tipo, sizeof(tipo->tipo), "%s", nombre);
        tipo->distanciaAsalto = distanciaAsalto;
        return DarListaDefUnidades()->Anyadir(tipo) != nullptr;
    }
};

// Only the shared part of an assault is measured.
class CAsaltoBanco : public CTacticaAsaltoFortaleza {
public:
    const char* GetName() const override { return "CAsaltoBanco"; }
    int32_t GetTipo() const override { return TACTICA_ATAQUE_FRONTAL_FORT; }
};

// The fortress owned by nobody, its sections along x facing +z, and the assault of one side.
class EscenarioFortaleza {
public:
    EscenarioFortaleza() {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        CCivilizacion* propia =
            listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        listo = propia != nullptr && Fortificar();
        if (!listo) {
            return;
        }
        propia->PonerJugador(0);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
        listo = asalto.Init(&cerebro, 0) == 0;
    }
    ~EscenarioFortaleza() {
        asalto.End();
        mundo->Descargar();
    }

    bool listo = false;
    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CAsaltoBanco asalto;

private:
    bool Fortificar() {
        CMapaLogico& mapa = mundo->DarMapa();
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, CrearVector2D(0, 0), CrearVector2D(kLado - 1, kLado - 1));
        if (mapa.DarFortalezas().Insertar(fortaleza, -1) != 0) {
            delete fortaleza;
            return false;
        }
        for (int i = 0; i < kSecciones; i++) {
            const float columna = static_cast<float>(i % kSeccionesPorFila);
            const float x0 = 10.0f + (kLargoSeccion + 4.0f) * columna;
            const float z0 = 20.0f + kSeparacionFilas * static_cast<float>(i / kSeccionesPorFila);
            if (!Seccion(fortaleza, i, x0, z0)) {
                return false;
            }
        }
        return true;
    }
    static bool Seccion(CFortaleza* fortaleza, int32_t id, float x0, float z0) {
        auto* muralla = new CMuralla;
        muralla->id = id;
        muralla->orientacion = kPi / 2.0f;
        muralla->fortaleza = fortaleza;
        const float x1 = x0 + kLargoSeccion;
        muralla->esquinas[0] = CrearVector3(x0, 0.0f, z0);
        muralla->esquinas[1] = CrearVector3(x1, 0.0f, z0);
        muralla->esquinas[2] = CrearVector3(x1, 0.0f, z0 + 2.0f);
        muralla->esquinas[3] = CrearVector3(x0, 0.0f, z0 + 2.0f);
        if (fortaleza->AnyadirMuralla(muralla) != 0) {
            delete muralla;
            return false;
        }
        auto* union_ = new CSegmentoMuralla;
        union_->PonerExtremos(CrearVector2D(x0, z0 + 1.0f), CrearVector2D(x1, z0 + 1.0f));
        union_->muralla = muralla;
        if (muralla->AnyadirSegmento(union_) != 0) {
            delete union_;
            return false;
        }
        return true;
    }
};

void BM_CalcularPuntosAsalto(benchmark::State& state) {
    CDefinicionesAsedio definiciones;
    EscenarioFortaleza escenario;
    if (!definiciones.Listo() || !escenario.listo) {
        state.SkipWithError("the fortress could not be set up");
        return;
    }
    for (auto _ : state) {
        escenario.asalto.CalcularPuntosAsalto();
        benchmark::DoNotOptimize(escenario.asalto.DarPuntosTorres().DarNumElementos());
    }
    state.counters["puntos_torre"] =
        static_cast<double>(escenario.asalto.DarPuntosTorres().DarNumElementos());
}
BENCHMARK(BM_CalcularPuntosAsalto);

// The defence's world: a fortress from (44, 44) to (84, 84) on open ground (its watch area
// reaches from 34 to 94), 8 Roman archers inside along its north side, and the enemy sides'
// Gallic troops on a lattice 5 apart from (36, 36), the first side's first, every troop seen by
// every side. The defence has taken up the fight: its targets are the troops in the area.
class EscenarioDefensa {
public:
    EscenarioDefensa(int numEnemigos, int tropasPorEnemigo) {
        listo = DarGestorMemoria().Init(true) == 0 && banco::CargarDefinicionesMuestra() &&
                tipos->Init() == 0 && Arqueros() && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Fortificar() &&
                Poblar(numEnemigos, tropasPorEnemigo);
        if (!listo) {
            return;
        }
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(mundo->DarCivilizaciones()[0]);
        cerebro.PonerDefTipoTropa(tipos.get());
        listo = defensa.Init(&cerebro, 0) == 0;
        for (CTropa* arquero : arqueros) {
            defensa.AddTropa(arquero->DarHandle(), nullptr);
        }
        listo = listo && defensa.Start();
        defensa.Update();
        defensa.Update();
        listo = listo && defensa.DarFase() == E_COMBATE &&
                defensa.DarLista(DEFENSA_ARQUEROS).size() == kArqueros;
    }
    ~EscenarioDefensa() {
        defensa.End();
        cerebro.PonerDefTipoTropa(nullptr);
        mundo.reset();
        tipos.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    EscenarioDefensa(const EscenarioDefensa&) = delete;
    EscenarioDefensa& operator=(const EscenarioDefensa&) = delete;

    static constexpr size_t kArqueros = 8;
    bool listo = false;
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    std::unique_ptr<CDefTipoTropa> tipos = std::make_unique<CDefTipoTropa>();
    CCerebroIA cerebro;
    CTacticaDefensaFortaleza defensa;

private:
    // The archers' troop group of the defence.
    bool Arqueros() {
        auto* grupo = CrearDefinicion<CGrupoTipoTropa>();
        auto* unidad = CrearDefinicion<TUnidadTipoTropa>();
        if (!grupo || !unidad || !(unidad->unidad = BuscarDefUnidad("SAGITARIO"))) {
            DestruirDefinicion(grupo);
            DestruirDefinicion(unidad);
            return false;
        }
        std::snprintf(grupo->nombre, sizeof grupo->nombre, "FORT_DISTANCIA");
        unidad->cantidad = 100;
        unidad->grupo = grupo;
        grupo->unidades.AnyadirAlFinal(unidad);
        return tipos->AnyadirGrupo(grupo) == 0;
    }
    bool Fortificar() {
        CMapaLogico& mapa = mundo->DarMapa();
        for (int z = 44; z < 84; z++) {
            for (int x = 44; x < 84; x++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
            }
        }
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, CrearVector2D(44, 44), CrearVector2D(84, 84));
        if (mapa.DarFortalezas().Insertar(fortaleza, -1) != 0) {
            delete fortaleza;
            return false;
        }
        return true;
    }
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, const char* formacion, float x,
                  float z) {
        CTropa* tropa =
            mundo->CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), 8, tipo, formacion, false);
        if (tropa) {
            tropa->PonerMascaraVisibilidad(0xFFFF);
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
            }
        }
        return tropa;
    }
    bool Poblar(int numEnemigos, int tropasPorEnemigo) {
        for (int c = 0; c <= numEnemigos; c++) {
            CCivilizacion* civilizacion =
                mundo->CrearCivilizacion("Lado", c == 0 ? "Romanos" : "Barbaros", c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
        }
        for (size_t i = 0; i < kArqueros; i++) {
            CTropa* arquero = Tropa(mundo->DarCivilizaciones()[0], "SAGITARIO", "SAGITARIO_DEFAULT",
                                    50.0f + 4.0f * static_cast<float>(i), 80.0f);
            if (!arquero) {
                return false;
            }
            arqueros.push_back(arquero);
        }
        for (int i = 0; i < numEnemigos * tropasPorEnemigo; i++) {
            const float x = 36.0f + 5.0f * static_cast<float>(i % 11);
            const float z = 36.0f + 5.0f * static_cast<float>(i / 11);
            if (!Tropa(mundo->DarCivilizaciones()[1 + i / tropasPorEnemigo], "GUERRERO_GALO",
                       "GUERRERO_GALO_LINEA", x, z)) {
                return false;
            }
        }
        return true;
    }

    std::vector<CTropa*> arqueros;
};

// The counters are what one scan finds: "atacantes", "amenazas" (enemies within reach of a
// defender inside).
void BM_BuscarAmenazasDefensa(benchmark::State& state) {
    EscenarioDefensa escenario(3, 40);
    if (!ListoBanco(state, escenario.listo, "the defence could not be set up")) {
        return;
    }
    TEscaneoDefensa escaneo;
    for (auto _ : state) {
        escaneo = TEscaneoDefensa{};
        escenario.defensa.BuscarAmenazas(&escaneo, true);
        benchmark::DoNotOptimize(escaneo.atacantes.data());
    }
    state.counters["atacantes"] = static_cast<double>(escaneo.atacantes.size());
    state.counters["amenazas"] = static_cast<double>(escaneo.amenazas.size());
}
BENCHMARK(BM_BuscarAmenazasDefensa)->Unit(benchmark::kMicrosecond);

// The counter "objetivos" is the targets the archers share.
void BM_RepartirDisparos(benchmark::State& state) {
    EscenarioDefensa escenario(1, 20);
    if (!ListoBanco(state, escenario.listo, "the defence could not be set up")) {
        return;
    }
    for (auto _ : state) {
        escenario.defensa.RepartirDisparos();
        benchmark::ClobberMemory();
    }
    state.counters["objetivos"] = static_cast<double>(escenario.defensa.DarObjetivos().size());
}
BENCHMARK(BM_RepartirDisparos)->Unit(benchmark::kMicrosecond);

}  // namespace
