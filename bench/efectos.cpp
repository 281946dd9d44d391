// The effects' share of a frame over a scene of ten fires, ten chimneys, 400 arrow trails and ten
// impact bursts: one logic tick of the effects list, and one frame's blend and three passes on
// the recording graphics backend, so what is measured is the effects' own work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Banco.h"
#include "engine3d/effects/EfectoHumoImpacto.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Turbulencia.h"
#include "platform/GfxRecording.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/Vista.h"

namespace {

constexpr int kFuegos = 10;
constexpr int kChimeneas = 10;
constexpr int kFlechas = 400;
constexpr int kImpactos = 10;
constexpr int kTicksPrevios = 60;
// Ticks between two bursts of one impact.
constexpr int kCadenciaImpactos = 30;

// A recording display with a context in a scene and an effects list full of the scene's
// effects, stepped until every effect has particles.
class Banco : public CPantallaBanco {
public:
    Banco() : CPantallaBanco(false) {
        PonerSemillaAleatorioPresentacion(5);
        listo = AbrirPantalla("efectos", 640, 480, 0xFF000000) &&
                lista.Init(nullptr, nullptr, display.DarRenderDevice(), nullptr) == 0 &&
                turbulencia.Init(15) == 0 && Lanzar();
        for (int i = 0; listo && i < kTicksPrevios; i++) {
            Tick();
        }
        plat::RecordingGfx::Log().clear();
    }
    ~Banco() { lista.End(); }

    // One logic tick: the arrows fly on, the impacts burst again now and then.
    void Tick() {
        turbulencia.Avanzar();
        for (size_t i = 0; i < flechas.size(); i++) {
            const float x = float(i % 20) - 10.0f + 0.3f * float(tick % 40);
            flechas[i]->PonerPosicion(x, 3.0f + 0.05f * float(tick % 40), 20.0f + float(i / 20));
        }
        if (tick % kCadenciaImpactos == 0) {
            for (CEfecto* impacto : impactos) {
                impacto->Estallar();
            }
        }
        lista.Actualizar();
        tick++;
    }
    void Frame(float t) {
        lista.Interpolar(nullptr, t);
        for (int pasada : {2, 0, 1}) {
            lista.DibujarPasada(&contexto, pasada);
        }
    }

    CListaEfectos lista;
    CTurbulencia turbulencia;
    bool listo = false;

private:
    // Launches n of the type in a row at depth z; false when one is missing.
    bool LanzarFila(int32_t tipo, int n, float z, std::vector<CEfecto*>* salida) {
        CGestorEfectos* gestor = lista.DarGestor();
        for (int i = 0; i < n; i++) {
            THandleEfecto handle;
            const TVector3 punto = CrearVector3(float(2 * i) - float(n), 0.0f, z);
            CEfecto* efecto = gestor->LanzarEfecto(tipo, &handle, &punto, nullptr, 0);
            if (!efecto || efecto->Configurar(&lista, &turbulencia, nullptr) != 0) {
                return false;
            }
            efecto->Registrar();
            efecto->Colocar(punto);
            if (salida) {
                salida->push_back(efecto);
            }
        }
        return true;
    }
    bool Lanzar() {
        return LanzarFila(EFECTO_FUEGO, kFuegos, 15.0f, nullptr) &&
               LanzarFila(EFECTO_HUMO_CHIMENEA, kChimeneas, 25.0f, nullptr) &&
               LanzarFila(EFECTO_HUMO_FLECHA, kFlechas, 20.0f, &flechas) &&
               LanzarFila(EFECTO_HUMO_IMPACTO, kImpactos, 12.0f, &impactos);
    }

    std::vector<CEfecto*> flechas;
    std::vector<CEfecto*> impactos;
    int tick = 0;
};

void BM_ActualizarEfectos(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no scene");
        return;
    }
    for (auto _ : state) {
        banco.Tick();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActualizarEfectos);

void BM_DibujarEfectos(benchmark::State& state) {
    Banco banco;
    if (!banco.listo) {
        state.SkipWithError("no scene");
        return;
    }
    float t = 0.0f;
    for (auto _ : state) {
        banco.Frame(t);
        t = std::fmod(t + 0.25f, 1.0f);
        plat::RecordingGfx::Log().clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DibujarEfectos);

}  // namespace
