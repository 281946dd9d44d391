#pragma once
// What the battle frame benchmarks share: a game of the sample battle on an OpenGL display of one
// of the game's screen sizes, 1024 x 768 unless told (run under Xvfb with Mesa's software
// renderer, on an X screen no smaller than the display) with its scenery and the in-game
// interface, frames drawn as the game mode draws them (the interface's update, the scenery's
// preparation, the bodies placed for the frame, the world's scenery, the interface over it, the
// present) with a world step every fourth frame as at 60 frames a second, and the counters of a
// run of frames: the mean and the worst frame, the texture data sent up a frame, and each part's
// share of the frame when the run waits for the renderer at every boundary (its frames are then a
// little longer than the plain run's). Pinned to one core, Mesa's software renderer rasterises in
// the drawing thread (it starts as many threads as the cores the process may run on). The sample
// data must be built (the target sample_data writes the scenario and the recording).
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "../tests/interface/ModoJuegoInterfazPrueba.h"
#include "../tools/BatallaMuestra.h"
#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/scenery/PartesFrame.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "platform/GfxGl.h"
#include "render/device/GestorSuperficies.h"
#include "troops/Unidad.h"

namespace banco {

using Reloj = std::chrono::steady_clock;

// The display's size in pixels.
struct TTamanoFrame {
    int ancho;
    int alto;
};
inline constexpr TTamanoFrame kFrame1024x768 = {1024, 768};
inline constexpr TTamanoFrame kFrame1280x1024 = {1280, 1024};
// The in-game panel's band under the 3D view.
inline constexpr int kAltoPanel = 88;
// The frames per world step at 60 frames a second and 15 steps a second.
inline constexpr int kFramesPorPaso = 4;
// Frames drawn before the measure, so that every cache is warm.
inline constexpr int kFramesPrevios = 8;

inline double Milisegundos(Reloj::duration d) {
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
inline constexpr const char* kNombresPartes[kNumPartes] = {
    "terreno",  "recogida", "estaticos", "soldados", "efectos",
    "agua",     "preparar", "colocar",   "interfaz", "presentar"};

// What a part took: its time, and the draws and primitives it handed the driver.
struct TCosteParte {
    double ms = 0.0;
    double llamadas = 0.0;
    double primitivas = 0.0;
};

// Adds the time since the last boundary to the part going on, after the renderer finished the
// part's drawing, and what the part drew.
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
        plat::GlCounters& contadores = plat::GlDrawCounters();
        if (actual >= 0) {
            TCosteParte& coste = costes[size_t(actual)];
            coste.ms += Milisegundos(ahora - desde);
            coste.llamadas += double(contadores.draws);
            coste.primitivas += double(contadores.primitives);
        }
        contadores.draws = contadores.primitives = 0;
        actual = parte;
        desde = ahora;
    }

    bool esperar = false;
    std::array<TCosteParte, kNumPartes> costes{};

private:
    int32_t actual = -1;
    Reloj::time_point desde;
};

// Whether the video subsystem runs on an X server.
inline bool SobreX() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Keeps the video subsystem, and so one connection to the X server, for the rest of the run once
// it runs on the server: a server whose last client left resets itself, and a window made while
// it does finds no server and lands on SDL's offscreen driver.
inline void RetenerX() {
    static bool retenido = false;
    if (retenido || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    retenido = SobreX();
    if (!retenido) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The living soldiers whose feet are in the view.
inline int32_t SoldadosEnVista(CMundo& mundo, const CRenderContext& contexto) {
    int32_t enVista = 0;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            const TVector2D p = u->elemento->DarPosicion2D();
            const float y = mundo.DarAlturasTerreno().DarAltura(p.x, p.z);
            enVista += u->elemento->DarVida() > 0 &&
                               contexto.EstaEnVista(CrearVector3(p.x, y, p.z))
                           ? 1
                           : 0;
        }
    });
    return enVista;
}

// A game of the sample battle on a display of that size with the in-game interface, the data
// root at the sample tree. The game is started by the function given (0, or its failing step's
// code), and the world's scenery is made after it.
class CBancoFrame : public CPantallaBanco {
public:
    using FEmpezar = std::function<int32_t(batalla_muestra::CPartidaBatalla&)>;

    explicit CBancoFrame(const FEmpezar& empezar, TTamanoFrame tamanoFrame = kFrame1024x768)
        : CPantallaBanco(true), tamano(tamanoFrame) {
        RetenerX();
        listo = DarGestorMemoria().Init(true) == 0 && CargarDefinicionesMuestra() &&
                AbrirPantalla("frame_batalla", tamano.ancho, tamano.alto, 0xFF000000);
        enPantalla = !listo || VentanaEnPantalla();
        listo = listo && enPantalla;
        if (!listo) {
            return;
        }
        partida = std::make_unique<batalla_muestra::CPartidaBatalla>();
        escenario = std::make_unique<CEscenarioVisual>(&display,
                                                       &partida->Mundo().DarAlturasTerreno());
        partida->Mundo().PonerEscenarioVisual(escenario.get());
        listo = empezar(*partida) == 0 && IniciarInterfaz();
        if (listo) {
            partida->Mundo().IniciarEscenarioVisual(1);
        }
    }
    ~CBancoFrame() {
        interfaz.Liberar();
        superficies.End();
        partida.reset();
        escenario.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    CBancoFrame(const CBancoFrame&) = delete;
    CBancoFrame& operator=(const CBancoFrame&) = delete;

    bool Listo(benchmark::State& state) const {
        return ListoBanco(state, enPantalla,
                          "the window is not whole on an X screen (start Xvfb with a screen at "
                          "least as large as the display, and -noreset)") &&
               ListoBanco(state, listo,
                          "no OpenGL display, or the sample battle does not play (build "
                          "sample_data)");
    }

    // Plays on until that many soldiers fell or the bound of steps; the soldiers that fell.
    int32_t JugarHastaCaidas(int32_t caidasBuscadas, int32_t pasosMaximos) {
        const int32_t alInicio = batalla_muestra::SoldadosVivos(partida->Mundo());
        int32_t caidas = 0;
        while (caidas < caidasBuscadas && !partida->Finalizada() &&
               partida->Mundo().DarTicks() < pasosMaximos) {
            partida->Paso();
            caidas = alInicio - batalla_muestra::SoldadosVivos(partida->Mundo());
        }
        return caidas;
    }

    // Looks at that point of the map as the player's camera does at its standard zoom: 48
    // degrees down, turned 45 degrees, 20.2 away from the point it looks at.
    bool Mirar(TVector2D centro) {
        constexpr float kInclinacion = 48.0f * 3.14159265f / 180.0f;
        constexpr float kGiro = -45.0f * 3.14159265f / 180.0f;
        constexpr float kDistancia = 20.184486f;
        const float y = partida->Mundo().DarAlturasTerreno().DarAltura(centro.x, centro.z);
        const TVector3 punto = CrearVector3(centro.x, y, centro.z);
        const float horizontal = kDistancia * std::cos(kInclinacion);
        const TVector3 ojo = CrearVector3(centro.x - horizontal * std::sin(kGiro),
                                          y + kDistancia * std::sin(kInclinacion),
                                          centro.z - horizontal * std::cos(kGiro));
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
        (void)contexto.PonerViewport(0, 0, tamano.ancho, tamano.alto - kAltoPanel);
        partida->Mundo().Render(&contexto, false);
        medidor.Pasar(kParteInterfaz);
        interfaz.Dibujar3D(&contexto);
        (void)contexto.PonerViewport(0, 0, tamano.ancho, tamano.alto);
        interfaz.Dibujar2D(&contexto);
        contexto.Desactivar();
        (void)display.EndScene();
        medidor.Pasar(kPartePresentar);
        (void)display.Presentar(0);
        // The frame is over once the renderer drew it all.
        glFinish();
        medidor.Pasar(-1);
    }

    // The benchmark's frames, a world step every kFramesPorPaso of them, after kFramesPrevios
    // unmeasured ones; esperar waits for the renderer at every part's boundary. The counters
    // tell the frames, the parts when waited for, and the soldiers alive and in view at the end.
    void MedirFrames(benchmark::State& state, bool esperar) {
        CMedidorBanco medidor;
        medidor.esperar = esperar;
        escenario->PonerMedidorPartes(&medidor);
        for (int i = 0; i < kFramesPrevios; i++) {
            Frame(SiguienteFraccion(), medidor);
        }
        medidor.costes = {};
        const uint64_t subidosAntes = plat::GlDrawCounters().uploadedBytes;
        double total = 0.0;
        double peor = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            const float fraccion = SiguienteFraccion();
            state.ResumeTiming();
            const Reloj::time_point inicio = Reloj::now();
            Frame(fraccion, medidor);
            const double ms = Milisegundos(Reloj::now() - inicio);
            total += ms;
            peor = std::max(peor, ms);
        }
        escenario->PonerMedidorPartes(nullptr);
        const double frames = std::max<double>(1.0, double(state.iterations()));
        state.counters["media_frame_ms"] = total / frames;
        state.counters["peor_frame_ms"] = peor;
        state.counters["subidas_kb"] =
            double(plat::GlDrawCounters().uploadedBytes - subidosAntes) / 1024.0 / frames;
        if (esperar) {
            PublicarPartes(state, medidor, frames);
        }
        state.counters["soldados_vivos"] = batalla_muestra::SoldadosVivos(partida->Mundo());
        state.counters["soldados_en_vista"] = SoldadosEnVista(partida->Mundo(), contexto);
        state.counters["lotes"] = double(escenario->DarLotes().DarUsados());
    }

    std::unique_ptr<batalla_muestra::CPartidaBatalla> partida;
    std::unique_ptr<CEscenarioVisual> escenario;
    CInterfazJuego interfaz;

private:
    // Whether the window has its size on an X screen: one larger than its screen was made
    // smaller, and one on SDL's offscreen driver draws nowhere a player looks, so that either's
    // frames would measure something else.
    bool VentanaEnPantalla() const {
        int ancho = 0;
        int alto = 0;
        ventana.ClientSize(ancho, alto);
        return SobreX() && ancho == tamano.ancho && alto == tamano.alto;
    }
    bool IniciarInterfaz() {
        if (superficies.Init(display.DarRenderDevice(), display.DarDirectDraw()) != 0) {
            return false;
        }
        modo.mundo = &partida->Mundo();
        modo.interfaz = &interfaz;
        modo.contexto = &contexto;
        modo.superficies = &superficies;
        // One layout serves every size from 800 x 600 up; the panel spans the display's width.
        DarConfiguracion()->GAME_RES = 2;
        interfaz.PonerDispositivoGrafico(display.DarRenderDevice(), display.DarDirectDraw());
        if (interfaz.Init(&modo, 0) != 0) {
            return false;
        }
        interfaz.Iniciar();
        interfaz.Redimensionar(tamano.ancho, tamano.alto);
        interfaz.PonerRectVista(0, 0, tamano.ancho, tamano.alto - kAltoPanel);
        return true;
    }
    // The next frame's fraction of its step, after the world's step when the frame starts one.
    float SiguienteFraccion() {
        if (++frame % kFramesPorPaso == 0) {
            partida->Paso();
        }
        return float(frame % kFramesPorPaso) / float(kFramesPorPaso);
    }
    static void PublicarPartes(benchmark::State& state, const CMedidorBanco& medidor,
                               double frames) {
        for (int32_t p = 0; p < kNumPartes; p++) {
            const TCosteParte& coste = medidor.costes[size_t(p)];
            const std::string nombre = kNombresPartes[p];
            state.counters[nombre + "_ms"] = coste.ms / frames;
            state.counters[nombre + "_llamadas"] = coste.llamadas / frames;
            state.counters[nombre + "_primitivas"] = coste.primitivas / frames;
        }
    }

    CServiciosShellPrueba shell;
    CGestorSuperficies superficies;
    CModoJuegoInterfazPrueba modo;
    TTamanoFrame tamano;
    bool enPantalla = true;
    int frame = 0;
    bool listo = false;
};

}  // namespace banco
