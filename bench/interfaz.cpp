// The in-game interface's hot paths on the recording graphics backend. The minimap's layer redraw:
// the fog of a 256 x 256 map and the dots of 200 troops of two sides written into the layer
// texture, which is then uploaded; with the draw calls of the minimap's frame that follows.
// The whole interface frame (Actualizar and Dibujar at 1024 x 768 with 200 selected troops of ten
// types, their icons and the orders page of the mixed selection) joins this file once the info and
// orders panels draw.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "../tests/interface/DisenyoMiniMapa.h"
#include "../tests/interface/ModoJuegoInterfazPrueba.h"
#include "../tests/render/draw/PantallaPrueba.h"
#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/PantallaMapa.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "render/device/GestorSuperficies.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;

// A headless world of kLado x kLado cells with two enemy sides, Roma played here, and the
// interface over it on a 1024 x 768 recording display with the minimap's layout.
class BancoMiniMapa {
public:
    BancoMiniMapa() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                DefinirSoldado() && pantalla.IniciarGrabacion(1024, 768) == 0;
        IniciarDiplomacia();
        listo = listo && mundo.Reiniciar() == 0 &&
                mundo.DarMapa().Init(&mundo, kLado, kLado) == 0 &&
                mundo.DarAlturasTerreno().Init(kLado, kLado) == 0 && CrearBandos() && Poblar();
        listo = listo && IniciarInterfaz();
    }
    ~BancoMiniMapa() {
        interfaz.Liberar();
        superficies.End();
        mundo.PonerModoJuego(nullptr);
        mundo.Descargar();
        TerminarDiplomacia();
        PonerRaizDatos("");
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
        LiberarDefiniciones();
    }

    bool Listo(benchmark::State& state) const {
        if (!listo || miniMapa == nullptr) {
            state.SkipWithError("no display, world or minimap");
            return false;
        }
        return true;
    }

    prueba::CPantallaPrueba pantalla;
    CMiniMapa* miniMapa = nullptr;

private:
    static bool DefinirSoldado() {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "SOLDADO");
        definicion->base = InternarNombre("INFANTERIA_LIGERA");
        definicion->vida = 10;
        return DarListaDefUnidades()->Anyadir(definicion) != nullptr;
    }
    bool CrearBandos() {
        bandos[0] = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        bandos[1] = mundo.CrearCivilizacion("Galia", nullptr, 1, "HUMANA");
        if (bandos[0] == nullptr || bandos[1] == nullptr) return false;
        bandos[0]->PonerLocal(true);
        mundo.CrearMapasVisibilidad(true, 1);
        return true;
    }
    // One-soldier troops spread over the map, the sides in turn, every one shown on the minimap.
    bool Poblar() {
        for (int i = 0; i < kTropas; i++) {
            const TVector3 punto = CrearVector3(float(8 + i % 20 * 12) + 0.5f, 0.0f,
                                                float(8 + i / 20 * 24) + 0.5f);
            auto* tropa = new CTropa;
            auto* unidad = new CUnidad;
            if (tropa->Init(0.0f, "SOLDADO", punto, &mundo.DarMapa(), &mundo) != 0 ||
                unidad->Init("SOLDADO", punto, 0.0f, &mundo) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                delete tropa;
                return false;
            }
            tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_MINIMAPA);
            if (!bandos[i % 2]->AnyadirTropa(tropa)) {
                delete tropa;
                return false;
            }
        }
        return true;
    }
    bool IniciarInterfaz() {
        if (superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()) != 0) {
            return false;
        }
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        modo.contexto = &pantalla.contexto;
        modo.superficies = &superficies;
        mundo.PonerModoJuego(&modo);
        DarConfiguracion()->GAME_RES = 2;
        PonerRaizDatos(VARNHOLT_DATA);
        if (interfaz.Init(&modo, 0) != 0) return false;
        prueba::EscribirDisenyoMiniMapa(raiz);
        PonerRaizDatos(raiz.string().c_str());
        if (interfaz.CargarDisenyo(prueba::kFicheroDisenyoMiniMapa) != 0) return false;
        interfaz.Iniciar();
        interfaz.PonerRectVista(0, 0, 1024, 680);
        auto* panel = interfaz.DarPantallaInterfaz() != nullptr
                          ? dynamic_cast<CPantallaMapa*>(
                                interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaMapa::kTipo))
                          : nullptr;
        miniMapa = panel != nullptr ? panel->DarMiniMapa() : nullptr;
        return miniMapa != nullptr;
    }

    CServiciosShellPrueba shell;
    std::filesystem::path raiz = std::filesystem::temp_directory_path() / "varnholt_bench_interfaz";
    CMundo mundo;
    CCivilizacion* bandos[2] = {};
    CGestorSuperficies superficies;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    bool listo = false;
};

void Vaciar() {
    prueba::Dibujos().clear();
    plat::RecordingGfx::Log().clear();
}

// One redraw of the layer, as the first frame after every fifth tick does it.
void BM_RedibujarCapaMiniMapa(benchmark::State& state) {
    BancoMiniMapa banco;
    if (!banco.Listo(state)) return;
    for (auto _ : state) {
        banco.miniMapa->PedirRedibujo();
        banco.miniMapa->Actualizar(0.0f, 0.0f);
        Vaciar();
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
    state.counters["capa_px"] =
        double(banco.miniMapa->DarAnchoCapa()) * double(banco.miniMapa->DarAltoCapa());
    // The draw calls of the minimap's frame: the map picture, the layer, the icons and the view.
    banco.miniMapa->Dibujar(&banco.pantalla.contexto, 0, prueba::kYPantallaInterfaz);
    state.counters["llamadas"] = double(prueba::Dibujos().size());
    Vaciar();
}
BENCHMARK(BM_RedibujarCapaMiniMapa)->Unit(benchmark::kMicrosecond);

}  // namespace
