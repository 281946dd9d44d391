// The in-game interface's hot paths on the recording graphics backend. The minimap's layer redraw:
// the fog of a 256 x 256 map and the dots of 200 troops of two sides written into the layer
// texture, which is then uploaded; with the draw calls of the minimap's frame that follows. And
// one whole interface frame (Actualizar and Dibujar) at 1024 x 768 on the in-game layout with 200
// selected troops of ten types: their icons in the info panel and the orders page of the mixed
// selection.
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
#include "interface/PantallaInfo.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "render/device/GestorSuperficies.h"
#include "tests/CarpetasPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kTipos = 10;

// A headless world of kLado x kLado cells with two enemy sides, Roma played here, and the
// interface over it on a 1024 x 768 recording display: with the minimap's layout, the troops of
// both sides in turn; with the whole in-game layout, every troop Roma's and selected.
class BancoInterfaz {
public:
    explicit BancoInterfaz(bool conPaneles) : completo(conPaneles) {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                DefinirSoldados() && pantalla.IniciarGrabacion(1024, 768) == 0;
        IniciarDiplomacia();
        listo = listo && mundo.Reiniciar() == 0 &&
                mundo.DarMapa().Init(&mundo, kLado, kLado) == 0 &&
                mundo.DarAlturasTerreno().Init(kLado, kLado) == 0 && CrearBandos() && Poblar();
        listo = listo && IniciarInterfaz() && (!completo || Seleccionar());
    }
    ~BancoInterfaz() {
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
    CInterfazJuego interfaz;

private:
    // Ten troop types, SOLDADO0 to SOLDADO9, each with an icon cell of its own.
    static bool DefinirSoldados() {
        for (int i = 0; i < kTipos; i++) {
            auto* definicion = CrearDefinicion<TDefUnidad>();
            std::snprintf(definicion->tipo, sizeof(definicion->tipo), "SOLDADO%d", i);
            definicion->base = InternarNombre("INFANTERIA_LIGERA");
            definicion->vida = 10;
            definicion->coordPInfo[0] = i % 4;
            definicion->coordPInfo[1] = i / 4;
            if (DarListaDefUnidades()->Anyadir(definicion) == nullptr) return false;
        }
        return true;
    }
    bool CrearBandos() {
        bandos[0] = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        bandos[1] = mundo.CrearCivilizacion("Galia", nullptr, 1, "HUMANA");
        if (bandos[0] == nullptr || bandos[1] == nullptr) return false;
        bandos[0]->PonerLocal(true);
        mundo.CrearMapasVisibilidad(true, 1);
        return true;
    }
    // One-soldier troops spread over the map, the types in turn, every one shown on the minimap.
    bool Poblar() {
        for (int i = 0; i < kTropas; i++) {
            const TVector3 punto = CrearVector3(float(8 + i % 20 * 12) + 0.5f, 0.0f,
                                                float(8 + i / 20 * 24) + 0.5f);
            char tipo[16];
            std::snprintf(tipo, sizeof tipo, "SOLDADO%d", i % kTipos);
            auto* tropa = new CTropa;
            auto* unidad = new CUnidad;
            if (tropa->Init(0.0f, tipo, punto, &mundo.DarMapa(), &mundo) != 0 ||
                unidad->Init(tipo, punto, 0.0f, &mundo) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                delete tropa;
                return false;
            }
            tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_MINIMAPA);
            if (!bandos[completo ? 0 : i % 2]->AnyadirTropa(tropa)) {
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
        if (!completo) {
            prueba::EscribirDisenyoMiniMapa(raiz);
            PonerRaizDatos(raiz.string().c_str());
            if (interfaz.CargarDisenyo(prueba::kFicheroDisenyoMiniMapa) != 0) return false;
        }
        interfaz.Iniciar();
        interfaz.Redimensionar(1024, 768);
        interfaz.PonerRectVista(0, 0, 1024, 680);
        auto* panel = interfaz.DarPantallaInterfaz() != nullptr
                          ? dynamic_cast<CPantallaMapa*>(
                                interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaMapa::kTipo))
                          : nullptr;
        miniMapa = panel != nullptr ? panel->DarMiniMapa() : nullptr;
        return miniMapa != nullptr;
    }
    // Every troop selected in the interface and shown by the info panel, which nothing fills in
    // this headless frame otherwise; the first frame builds the orders page.
    bool Seleccionar() {
        auto* info = dynamic_cast<CPantallaInfo*>(
            interfaz.DarPantallaInterfaz()->BuscarHijo(CPantallaInfo::kTipo));
        if (info == nullptr) return false;
        for (auto* nodo = bandos[0]->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CTropa* tropa = nodo->elemento;
            interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
            interfaz.SeleccionarEnte(tropa, true);
            if (info->AnyadirSeleccion(REF_TROPA, tropa->DarHandle()) != 0) return false;
        }
        info->ColocarIconos();
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        return interfaz.DarSeleccion().size() == size_t(kTropas);
    }

    CServiciosShellPrueba shell;
    std::filesystem::path raiz = std::filesystem::temp_directory_path() / "varnholt_bench_interfaz";
    CMundo mundo;
    CCivilizacion* bandos[2] = {};
    CGestorSuperficies superficies;
    CModoJuegoInterfazPrueba modo;
    bool completo = false;
    bool listo = false;
};

void Vaciar() {
    prueba::Dibujos().clear();
    plat::RecordingGfx::Log().clear();
}

// One redraw of the layer, as the first frame after every fifth tick does it.
void BM_RedibujarCapaMiniMapa(benchmark::State& state) {
    BancoInterfaz banco(false);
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

// One interface frame: the per-frame update (panels checked and highlighted, markers, cursor) and
// the 2D drawing of the game screen with the interface panel.
void BM_FrameInterfaz(benchmark::State& state) {
    BancoInterfaz banco(true);
    if (!banco.Listo(state)) return;
    size_t llamadas = 0;
    for (auto _ : state) {
        banco.interfaz.Actualizar(&banco.pantalla.contexto, 0.5f);
        banco.interfaz.Dibujar(&banco.pantalla.contexto);
        llamadas = prueba::Dibujos().size();
        Vaciar();
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
    state.counters["llamadas"] = double(llamadas);
    state.counters["botones_pagina0"] =
        banco.interfaz.DarPanelOrdenes() != nullptr
            ? double(banco.interfaz.DarPanelOrdenes()->DarFila(0).size() +
                     banco.interfaz.DarPanelOrdenes()->DarFila(1).size() +
                     banco.interfaz.DarPanelOrdenes()->DarFila(2).size())
            : 0.0;
}
BENCHMARK(BM_FrameInterfaz)->Unit(benchmark::kMicrosecond);

}  // namespace
