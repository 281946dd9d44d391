// The computer players' fortress tactics on a 128 x 128 world of open ground.
//
// The assault points of a fortress of 12 wall sections, each 16 cells long along its first
// joint: every wall point is tested for assault and, in front of it, for a tower's and a
// ladder's standing point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "TropaBanco.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/TacticaAsaltoFortaleza.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "troops/Civilizacion.h"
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

}  // namespace
