// The frame of the sample battle at the ford on OpenGL (run under Xvfb with Mesa's software
// renderer) at 1024 x 768: the recorded battle played until the armies fight, every soldier in
// view, then frames drawn as the game mode draws them (the interface's update, the scenery's
// preparation, the bodies placed for the frame, the world's scenery, the interface over it, the
// present), with a world step every fourth frame as at 60 frames a second. Counters: the mean and
// the worst frame, and each part's share of the frame: the scenery's parts as it tells them,
// besides the preparation, the placing, the interface and the present. The parts' run waits for
// the renderer at every boundary, so its frames are a little longer than the plain run's. The
// sample data must be built (the target sample_data writes the scenario and the recording).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#include "../tests/interface/ModoJuegoInterfazPrueba.h"
#include "../tools/BatallaMuestra.h"
#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/scenery/PartesFrame.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "render/device/GestorSuperficies.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::CPartidaBatalla;
using Reloj = std::chrono::steady_clock;

constexpr int kAncho = 1024;
constexpr int kAlto = 768;
// The in-game panel's band under the 3D view.
constexpr int kAltoPanel = 88;
// The frames per world step at 60 frames a second and 15 steps a second.
constexpr int kFramesPorPaso = 4;
// The armies fight once this many soldiers fell; the bound stops a battle that never does.
constexpr int32_t kCaidasCombate = 3;
constexpr int kPasosMaximos = 3000;
constexpr int kFramesPrevios = 8;

double Milisegundos(Reloj::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The parts of the frame besides the scenery's, after them in the counters' table.
enum : int32_t {
    kPartePreparar = kNumPartesFrame,
    kParteColocar,
    kParteInterfaz,
    kPartePresentar,
    kNumPartes
};
constexpr const char* kNombresPartes[kNumPartes] = {
    "terreno_ms",  "recogida_ms", "estaticos_ms", "soldados_ms", "efectos_ms",
    "agua_ms",     "preparar_ms", "colocar_ms",   "interfaz_ms", "presentar_ms"};

// Adds the time since the last boundary to the part going on, after the renderer finished the
// part's drawing.
class CMedidorBanco : public IMedidorPartesFrame {
public:
    void Empezar(EParteFrame parte) override { Pasar(int32_t(parte)); }
    void Terminar() override { Pasar(-1); }
    // The bench's own parts go through the same clock.
    void Pasar(int32_t parte) {
        if (esperar) {
            glFinish();
        }
        const Reloj::time_point ahora = Reloj::now();
        if (actual >= 0) {
            tiempos[size_t(actual)] += Milisegundos(ahora - desde);
        }
        actual = parte;
        desde = ahora;
    }

    bool esperar = false;
    std::array<double, kNumPartes> tiempos{};

private:
    int32_t actual = -1;
    Reloj::time_point desde;
};

int32_t SoldadosVivos(CMundo& mundo) {
    int32_t vivos = 0;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            vivos += u->elemento->DarVida() > 0 ? 1 : 0;
        }
    });
    return vivos;
}

// The box over every soldier on the field, in map x and z.
struct TCaja {
    float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
};
TCaja CajaSoldados(CMundo& mundo) {
    TCaja caja;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            const TVector2D p = u->elemento->DarPosicion2D();
            caja = {std::min(caja.x0, p.x), std::min(caja.z0, p.z), std::max(caja.x1, p.x),
                    std::max(caja.z1, p.z)};
        }
    });
    return caja;
}

// The sample battle on a 1024 x 768 OpenGL display with its scenery and the in-game interface,
// the data root at the sample tree.
class BancoFrame : public CPantallaBanco {
public:
    BancoFrame() : CPantallaBanco(true) {
        listo = DarGestorMemoria().Init(true) == 0 && banco::CargarDefinicionesMuestra() &&
                AbrirPantalla("frame_batalla", kAncho, kAlto, 0xFF000000);
        if (!listo) {
            return;
        }
        partida = std::make_unique<CPartidaBatalla>();
        escenario = std::make_unique<CEscenarioVisual>(&display,
                                                       &partida->Mundo().DarAlturasTerreno());
        partida->Mundo().PonerEscenarioVisual(escenario.get());
        listo = partida->Reproducir() == 0 && IniciarInterfaz();
        if (listo) {
            partida->Mundo().IniciarEscenarioVisual(1);
        }
    }
    ~BancoFrame() {
        interfaz.Liberar();
        superficies.End();
        partida.reset();
        escenario.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    bool Listo(benchmark::State& state) const {
        return ListoBanco(state, listo,
                          "no OpenGL display, or the sample battle does not play (build "
                          "sample_data)");
    }

    // Plays on until the armies fight; the soldiers that fell.
    int32_t JugarHastaCombate() {
        const int32_t alInicio = SoldadosVivos(partida->Mundo());
        int32_t caidas = 0;
        while (caidas < kCaidasCombate && !partida->Finalizada() &&
               partida->Mundo().DarTicks() < kPasosMaximos) {
            partida->Paso();
            caidas = alInicio - SoldadosVivos(partida->Mundo());
        }
        return caidas;
    }

    // Looks down on the field from the south at the game camera's slant, far enough back that
    // every soldier is in the 60 degree view.
    bool MirarBatalla() {
        const TCaja caja = CajaSoldados(partida->Mundo());
        const float cx = 0.5f * (caja.x0 + caja.x1), cz = 0.5f * (caja.z0 + caja.z1);
        const float lado = std::max(caja.x1 - caja.x0, caja.z1 - caja.z0) + 8.0f;
        const float distancia = lado / (2.0f * std::tan(0.5f * 1.0472f)) + 4.0f;
        const float y = partida->Mundo().DarAlturasTerreno().DarAltura(cx, cz);
        const TVector3 punto = CrearVector3(cx, y, cz);
        const TVector3 ojo =
            CrearVector3(cx, y + 0.8f * distancia, cz - 0.6f * distancia);
        return contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)) == 0;
    }

    // One frame as the game mode draws it, at the fraction of the step; the meter hears each part.
    void Frame(float fraccion, CMedidorBanco& medidor) {
        medidor.Pasar(kParteInterfaz);
        interfaz.Actualizar(&contexto, fraccion);
        medidor.Pasar(kPartePreparar);
        escenario->Preparar(&contexto, fraccion, false);
        medidor.Pasar(kParteColocar);
        partida->Mundo().ActualizarInterpolado(fraccion, fraccion);
        (void)display.BeginScene();
        (void)contexto.Activar(true, 0xFF000000, true, 1.0f);
        (void)contexto.PonerViewport(0, 0, kAncho, kAlto - kAltoPanel);
        partida->Mundo().Render(&contexto, false);
        medidor.Pasar(kParteInterfaz);
        interfaz.Dibujar3D(&contexto);
        (void)contexto.PonerViewport(0, 0, kAncho, kAlto);
        interfaz.Dibujar2D(&contexto);
        contexto.Desactivar();
        (void)display.EndScene();
        medidor.Pasar(kPartePresentar);
        (void)display.Presentar(0);
        // The frame is over once the renderer drew it all.
        glFinish();
        medidor.Pasar(-1);
    }

    std::unique_ptr<CPartidaBatalla> partida;
    std::unique_ptr<CEscenarioVisual> escenario;
    CInterfazJuego interfaz;

private:
    bool IniciarInterfaz() {
        if (superficies.Init(display.DarRenderDevice(), display.DarDirectDraw()) != 0) {
            return false;
        }
        modo.mundo = &partida->Mundo();
        modo.interfaz = &interfaz;
        modo.contexto = &contexto;
        modo.superficies = &superficies;
        DarConfiguracion()->GAME_RES = 2;
        interfaz.PonerDispositivoGrafico(display.DarRenderDevice(), display.DarDirectDraw());
        if (interfaz.Init(&modo, 0) != 0) {
            return false;
        }
        interfaz.Iniciar();
        interfaz.Redimensionar(kAncho, kAlto);
        interfaz.PonerRectVista(0, 0, kAncho, kAlto - kAltoPanel);
        return true;
    }

    CServiciosShellPrueba shell;
    CGestorSuperficies superficies;
    CModoJuegoInterfazPrueba modo;
    bool listo = false;
};

// The argument: 0 measures whole frames, 1 waits for the renderer at every part's boundary.
void BM_FrameBatallaMuestra(benchmark::State& state) {
    BancoFrame banco;
    if (!banco.Listo(state)) {
        return;
    }
    const int32_t caidas = banco.JugarHastaCombate();
    if (caidas < kCaidasCombate || !banco.MirarBatalla()) {
        state.SkipWithError("the sample battle does not come to blows");
        return;
    }
    CMedidorBanco medidor;
    medidor.esperar = state.range(0) != 0;
    banco.escenario->PonerMedidorPartes(&medidor);
    int frame = 0;
    const auto siguiente = [&] {
        if (++frame % kFramesPorPaso == 0) {
            banco.partida->Paso();
        }
        return float(frame % kFramesPorPaso) / float(kFramesPorPaso);
    };
    for (int i = 0; i < kFramesPrevios; i++) {
        banco.Frame(siguiente(), medidor);
    }
    medidor.tiempos = {};
    double total = 0.0;
    double peor = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const float fraccion = siguiente();
        state.ResumeTiming();
        const Reloj::time_point inicio = Reloj::now();
        banco.Frame(fraccion, medidor);
        const double ms = Milisegundos(Reloj::now() - inicio);
        total += ms;
        peor = std::max(peor, ms);
    }
    banco.escenario->PonerMedidorPartes(nullptr);
    const double frames = std::max<double>(1.0, double(state.iterations()));
    state.counters["media_frame_ms"] = total / frames;
    state.counters["peor_frame_ms"] = peor;
    if (medidor.esperar) {
        for (int32_t p = 0; p < kNumPartes; p++) {
            state.counters[kNombresPartes[p]] = medidor.tiempos[size_t(p)] / frames;
        }
    }
    state.counters["soldados_vivos"] = SoldadosVivos(banco.partida->Mundo());
    state.counters["lotes"] = double(banco.escenario->DarLotes().DarUsados());
}
BENCHMARK(BM_FrameBatallaMuestra)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace
