// The troop presentation's per-frame and per-tick costs: one frame of icon placement for 200
// troops crowded on the screen (16 shown, so the overlap search runs) on a render context that
// only projects, and one tick of 200 marching troops' sound emitters on a sound manager that only
// counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "TropaBanco.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/Objetos3D.h"
#include "map/IRenderContext.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/EmisorTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Cells along each side of the square map. It only has to contain the crowd Poblar places, which
// spans x 30 to 35.7 and z 20 to 22.7.
constexpr int kLado = 128;
// Poblar lays these out as 10 rows of 20, and both benchmarks multiply their iterations by this
// number, so their item rates read as troops per second.
constexpr int kTropas = 200;
constexpr int kUnidadesTropa = 8;

// Looks straight down: map point (x, z) is pixel (10 x, 10 z).
class CContextoProyeccion : public IRenderContext {
public:
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) override {}
    void DibujarCirculo3D(const TVector3&, float, const TCuaternion&, uint32_t) override {}
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    // Returns false and leaves both output vectors unwritten, so a caller must test the result
    // before reading them.
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
    // The height is ignored and the result is true even for a point off the screen; bounds are
    // EnVista's business. The first troop, at (30, 0, 20), lands on pixel (300, 200).
    bool ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const override {
        *pantalla = TPuntoPantalla{punto.x * 10.0f, punto.z * 10.0f};
        return true;
    }
};

// A 640 x 480 screen with no window behind it. The registration calls do nothing, and the one
// working part is the icon table that Frame updates.
class CInterfazBanco : public IInterfazJuego {
public:
    void OlvidarUnidad(int32_t, bool) override {}
    void RegistrarEnte(int32_t, int32_t, int32_t) override {}
    void* RegistrarUnidad(int32_t) override { return nullptr; }
    void OlvidarEnte(int32_t, void*) override {}
    void RefrescarSeleccion() override {}
    // The pointer rests on the pixel where the first troop projects, so it lies at the corner of
    // the crowd in every frame.
    TPuntoRaton DarRaton() const override { return {300, 200}; }
    int32_t DarAnchoPantalla() const override { return 640; }
    int32_t DarAltoPantalla() const override { return 480; }
    // Half-open on both axes: pixel 0 is in view, while x = 640 or y = 480 is not. The limits
    // repeat the width and height returned above and must change with them.
    bool EnVista(float x, float y) const override {
        return x >= 0.0f && y >= 0.0f && x < 640.0f && y < 480.0f;
    }
    // Hands out the address of a member, so the pointer is good only while this interface lives.
    // EscenarioPresentacion::Frame updates this same table directly.
    IObjetos3D* DarObjetos3D() override { return &tabla; }

    CObjetos3D tabla;
};

// Joins the world to the bench interface: the world is given this mode, and DarInterfaz leads on
// to the icon table. There is no camera, so DarCamara returns null.
class CModoBanco : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    void ReiniciarTemporizacion() override {}

    CInterfazBanco interfaz;
};

// Counts what it is asked and plays nothing.
class CSonidosBanco : public IGestorSonidosJuego {
public:
    // All three play calls share one counter that is raised before it is returned, so the first
    // handle is 1 and successive sounds get different handles.
    THandleSonido TocarNombre(const char*, float, uint8_t, uint8_t) override { return ++ultimo; }
    THandleSonido TocarCodigo(uint32_t, float) override { return ++ultimo; }
    THandleSonido TocarEnPosicion(const char*, float, float, float, uint8_t, uint8_t) override {
        return ++ultimo;
    }
    void PonerVolumen(THandleSonido, float) override {}
    void PonerPosicion(THandleSonido, float, float) override { movidos++; }
    // No sound ever reports its end, so an emitter that asks is told that its sound is still
    // playing on every tick.
    bool HaTerminado(THandleSonido) const override { return false; }
    void Parar(THandleSonido) override {}
    void Pausar(THandleSonido) override {}
    void PonerPausa(bool) override {}
    void PararTodos() override {}
    void Actualizar(uint32_t) override {}
    void IniciarSonidoAmbiente(const TSonidoAmbiente&) override {}
    void DibujarEstadisticas(IRenderContext*) override {}

    THandleSonido ultimo = 0;
    uint64_t movidos = 0;
};

// Owns the whole headless game for one benchmark run: the stubs, the world and its troops. The
// constructor builds it in dependency order and records success in listo, which a benchmark must
// check through Listo before calling Frame or Tick.
class EscenarioPresentacion {
public:
    EscenarioPresentacion() {
        // Set before any troop exists, because CrearTropa already starts the emitters marching.
        PonerServicioSonidosJuego(&sonidos);
        // The chain stops at the first failure, and the later steps test listo again, so one
        // failed step keeps the rest from running.
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                Definiciones();
        // Created even when listo is already false, since PonerModoJuego below dereferences the
        // world unconditionally.
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        // The mode has to be in place before Poblar, whose troops start their icons.
        mundo->PonerModoJuego(&modo);
        listo = listo && Poblar();
    }
    ~EscenarioPresentacion() {
        // The world goes first, while the definitions, the memory manager and the sound service it
        // was built on still exist. Leaving it to the unique_ptr would destroy it after all three
        // were gone.
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
        PonerServicioSonidosJuego(nullptr);
    }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // Updates the table without a world step, so only icon work is timed and the troops stay where
    // Poblar put them.
    void Frame() { modo.interfaz.tabla.Actualizar(&contexto, 0.5f); }
    // Calls the emitters directly, leaving the rest of the troops' step out of the measurement.
    void Tick() {
        for (CTropa* tropa : tropas) {
            tropa->DarEmisor()->Actualizar();
        }
    }
    int32_t Mostrados() { return modo.interfaz.tabla.DarIconosMostrados()->DarNumElementos(); }

private:
    static bool Definiciones() {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        // CrearTropa asks for its soldiers by this same string, so the two must stay equal.
        std::snprintf(definicion->tipo, sizeof definicion->tipo, "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_LIGERA");
        definicion->vida = 10;
        return DarListaDefUnidades()->Anyadir(definicion) != nullptr;
    }
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            // Crowded around the middle of the screen, a pixel or two apart.
            const TVector3 punto = CrearVector3(30.0f + 0.3f * static_cast<float>(i % 20), 0.0f,
                                                20.0f + 0.3f * static_cast<float>(i / 20));
            if (!CrearTropa(punto)) {
                return false;
            }
        }
        return true;
    }
    bool CrearTropa(const TVector3& punto) {
        CTropa* tropa =
            CrearTropaBanco(mundo.get(), civilizacion, "LEGIONARIO", punto, kUnidadesTropa);
        if (!tropa) {
            return false;
        }
        tropa->PonerSeleccionada(true);
        // Adds the running flag to those the troop already has instead of replacing them.
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
        tropa->DarEmisor()->EmpezarMarcha();
        tropas.push_back(tropa);
        // A failure here reaches the constructor through Poblar and leaves listo false, so no
        // benchmark times a troop without icons.
        return tropa->IniciarIconos() == 0;
    }

    CSonidosBanco sonidos;
    CModoBanco modo;
    CContextoProyeccion contexto;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    // Plain pointers for Tick to walk. The scenario never deletes them, and they must not be used
    // once the world is reset.
    std::vector<CTropa*> tropas;
    bool listo = false;
};

void BM_FrameIconos(benchmark::State& state) {
    EscenarioPresentacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Frame();
    }
    // Read after the loop, so it gives the number of icons shown by the last frame.
    state.counters["mostrados"] = escenario.Mostrados();
    // Counts all 200 troops per frame, not just those whose icons are shown.
    state.SetItemsProcessed(state.iterations() * kTropas);
}
BENCHMARK(BM_FrameIconos)->Unit(benchmark::kMicrosecond);

// Uses the same scenario as the icon benchmark, but never calls Frame, so no icon is placed here.
void BM_TickEmisores(benchmark::State& state) {
    EscenarioPresentacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
}
BENCHMARK(BM_TickEmisores)->Unit(benchmark::kMicrosecond);

}  // namespace
