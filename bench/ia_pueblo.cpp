// A managed village of a computer player on a 64 x 64 world of open ground, with the sample
// tree's definitions: the village held by its side's troop, its garrison, 12 defence posts around
// it (6 open, 2 in the forest, 2 on the shore, 2 both) and 3 tower sites, each with a defence
// tower; the management tactic's group holds 24 troops of 8 men (legionaries, archers, velites
// and horsemen).
//
// The five planning steps of the defence distribution, one after the other as the tactic runs
// them on five ticks: the posts rated on the influence map, their shares, the troops assigned
// (the towers' ranged defenders first), the places planned and the group's destinations action.
// Each round is marked for redoing, so the assignment is made afresh every time.
//
// A garrison pass of the towers: the towers listed and filtered, the need reckoned, the
// strongest archers sent in and the defenders that left their tower handed back. Each pass
// starts with every defender back in the group, so each one sends troops.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TorresPueblo.h"
#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "tests/CarpetasPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 64;
constexpr float kCentro = 32.0f;
constexpr int32_t kSoldados = 8;
// The group: so many troops of each type in its formation, in rows south of the village.
constexpr struct {
    const char* tipo;
    const char* formacion;
    int cuenta;
} kTropas[] = {{"LEGIONARIO", "LEGIONARIO_DEFAULT", 8},
               {"SAGITARIO", "SAGITARIO_DEFAULT", 8},
               {"VELITE", "VELITE_DEFAULT", 4},
               {"EQUITE", "EQUITE_CUNYA", 4}};
constexpr TPuntoCasilla kSitiosTorre[] = {{20, 20}, {44, 20}, {32, 48}};
// The posts' triangles: six around the village, then two of each other kind.
constexpr int kPuestosPorLista[kNumListasTernasPueblo] = {6, 2, 2, 2};
constexpr TPuntoCasilla kPuntosDistancia[] = {{24, 24}, {40, 24}, {24, 40}, {40, 40}};

// The world, its Roman side with a defensive strategy's brain, the village and the tactic.
class EscenarioPueblo {
public:
    EscenarioPueblo() {
        PonerRaizDatos(VARNHOLT_DATA);
        listo = CargarDefinicionesJuego() == 0 && CrearMundo() && CrearBando() && CrearPueblo() &&
                CrearTactica();
    }
    ~EscenarioPueblo() {
        tactica.End();
        if (mundo) {
            mundo->Descargar();
        }
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
    }
    EscenarioPueblo(const EscenarioPueblo&) = delete;
    EscenarioPueblo& operator=(const EscenarioPueblo&) = delete;

    bool Listo() const { return listo; }
    CTacticaGestionPueblo2& Tactica() { return tactica; }

    // Every tower defender back in the group, stopped.
    void DevolverDefensores() {
        CTorresPueblo& torres = tactica.DarTorres();
        while (const auto* nodo = torres.DarDefensores().DarCabeza()) {
            const int32_t id = nodo->elemento;
            (void)torres.QuitarDefensor(id);
            DetenerTropa(BuscarTropaViva(mundo.get(), id));
            tactica.DarGrupo()->AnyadirTropa(id);
        }
    }

private:
    bool CrearMundo() {
        mundo = std::make_unique<CMundo>();
        if (mundo->Reiniciar() != 0 || mundo->DarMapa().Init(mundo.get(), kLado, kLado) != 0 ||
            mundo->PrepararCaminos() != 0) {
            return false;
        }
        auto* datos = new CDatosIAMision;
        mundo->PonerDatosIA(datos);
        return datos->Init(mundo.get(), "") == 0;
    }
    bool CrearBando() {
        roma = mundo->CrearCivilizacion("Roma", "Romanos", 0, "HUMANA");
        if (!roma) {
            return false;
        }
        roma->PonerJugador(0);
        auto* estrategia = new CEstrategiaDefensiva;
        if (estrategia->Init(mundo.get()) != 0) {
            delete estrategia;
            return false;
        }
        roma->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        cerebro = estrategia->DarCerebro();
        return cerebro && cerebro->DarDefTipoTropa();
    }
    bool CrearPueblo() {
        pueblo = new CPueblo;
        if (pueblo->Init(CrearVector3(kCentro, 0.0f, kCentro), 0.0f, "PUEBLO_GALO", "Aldea",
                         mundo.get(), -1, -1, -1, nullptr, "PUEBLO_GALO1") != 0 ||
            mundo->DarMapa().AnyadirPueblo(pueblo) <= 0) {
            return false;
        }
        auto* guarnicion = new CGuarnicion;
        if (guarnicion->Init(CrearVector3(kCentro + 0.5f, 0.0f, kCentro + 6.5f), 0.0f,
                             "GUARNICION", "Guarnicion", mundo.get(), true) != 0 ||
            mundo->DarMapa().AnyadirEstructuraPropia(guarnicion) <= 0) {
            return false;
        }
        guarnicion->PonerCivilizacion(roma);
        guarnicion->HacerConocidaPorTodos();
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
        for (const TPuntoCasilla& sitio : kSitiosTorre) {
            auto* torre = new CTorreDefensa;
            if (torre->Init(CrearVector3(float(sitio.x) + 0.5f, 0.0f, float(sitio.y) + 0.5f), 0.0f,
                            "TORRE_DEFENSA", "", mundo.get(), false) != 0 ||
                mundo->DarMapa().AnyadirTorreDefensa(torre) <= 0) {
                return false;
            }
            torre->PonerVista(0, kEstructuraVista | kEstructuraVisibleAhora, torre->DarVida());
        }
        return RellenarRegistro();
    }
    // The village's AI record: its posts, ranged points, tower sites and gathering point.
    bool RellenarRegistro() {
        CDatosIAMapa* datos = mundo->DarDatosIA()->DarDatosMapa();
        if (!datos) {
            return false;
        }
        datos->CompletarPueblos("");
        for (const auto* nodo = datos->DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->idPueblo != pueblo->DarHandle()) {
                continue;
            }
            TDatosIAPueblo* registro = nodo->elemento;
            int angulo = 0;
            for (int lista = 0; lista < kNumListasTernasPueblo; lista++) {
                registro->ternas[lista].clear();
                for (int i = 0; i < kPuestosPorLista[lista]; i++, angulo++) {
                    registro->ternas[lista].push_back(Terna(angulo));
                }
            }
            registro->puntos[PUNTOS_ALTURAS_CERCANAS].assign(std::begin(kPuntosDistancia),
                                                             std::end(kPuntosDistancia));
            registro->puntos[PUNTOS_TORRES].assign(std::begin(kSitiosTorre),
                                                   std::end(kSitiosTorre));
            registro->valor1 = 32;
            registro->valor2 = 26;
            return true;
        }
        return false;
    }
    // The twelfth part of the ring at 14 cells around the village, as a triangle whose third
    // corner stands on the ring.
    static TTernaCasillas Terna(int angulo) {
        constexpr int32_t kDx[] = {14, 12, 7, 0, -7, -12, -14, -12, -7, 0, 7, 12};
        constexpr int32_t kDz[] = {0, 7, 12, 14, 12, 7, 0, -7, -12, -14, -12, -7};
        const int32_t x = 32 + kDx[angulo];
        const int32_t z = 32 + kDz[angulo];
        return TTernaCasillas{x - 2, z - 2, x + 2, z - 2, x, z, angulo % 3};
    }
    bool CrearTactica() {
        if (tactica.Init(mundo.get(), roma, cerebro, pueblo->DarHandle(), -1) != 0) {
            return false;
        }
        // Our own troop holds the village: the tactic's towers get defenders.
        CTropa* dentro = Tropa("LEGIONARIO", "LEGIONARIO_DEFAULT", kCentro, kCentro + 3.0f);
        if (!dentro) {
            return false;
        }
        pueblo->EntrarTropa(dentro->DarHandle());
        int fila = 0;
        for (const auto& grupo : kTropas) {
            for (int i = 0; i < grupo.cuenta; i++, fila++) {
                CTropa* tropa = Tropa(grupo.tipo, grupo.formacion, 14.0f + 6.0f * float(fila % 6),
                                      8.0f + 4.0f * float(fila / 6));
                if (!tropa) {
                    return false;
                }
                tactica.AddTropa(tropa->DarHandle(), nullptr);
            }
        }
        (void)tactica.Start();
        return tactica.DarGrupo()->NumTropas() == 24 && tactica.DarEstadoPueblo() == 3;
    }
    CTropa* Tropa(const char* tipo, const char* formacion, float x, float z) {
        CTropa* tropa = mundo->CrearTropa(roma, 0.0f, CrearVector3(x, 0.0f, z), kSoldados, tipo,
                                          formacion, false);
        if (tropa) {
            tropa->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }

    std::unique_ptr<CMundo> mundo;
    CCivilizacion* roma = nullptr;
    CCerebroIA* cerebro = nullptr;
    CPueblo* pueblo = nullptr;
    CTacticaGestionPueblo2 tactica;
    bool listo = false;
};

// Runs the measure on a fresh village, under the memory manager's pool; a measure answers null
// when it went as it should, else what went wrong.
template <class Medida>
void MedirEnPueblo(benchmark::State& state, Medida medir) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        auto escenario = std::make_unique<EscenarioPueblo>();
        const char* error = escenario->Listo() ? medir(*escenario) : "no village";
        if (error) {
            state.SkipWithError(error);
        }
        state.SetItemsProcessed(state.iterations());
    }
    DarGestorMemoria().End();
}

void BM_PuebloCincoPasosPlanificacion(benchmark::State& state) {
    MedirEnPueblo(state, [&](EscenarioPueblo& escenario) -> const char* {
        CDistribucionPueblo& distribucion = escenario.Tactica().DarDistribucion();
        distribucion.CrearPuestos();
        const int32_t puestos = distribucion.DarPuestos().DarNumElementos();
        for (auto _ : state) {
            // Every pass redistributes, as after troops came or went.
            distribucion.MarcarRehacer();
            distribucion.CrearPuestos();
            distribucion.RepartirPorcentajes();
            distribucion.AsignarTropas();
            distribucion.CalcularPlazas();
            distribucion.IniciarAccion();
            benchmark::DoNotOptimize(distribucion.DarPlazas().DarNumElementos());
        }
        return puestos == 12 && distribucion.DarPlazas().DarNumElementos() > 0
                   ? nullptr
                   : "not 12 posts, or no places";
    });
}
BENCHMARK(BM_PuebloCincoPasosPlanificacion)->Unit(benchmark::kMicrosecond);

void BM_PuebloPasadaGuarnicion(benchmark::State& state) {
    MedirEnPueblo(state, [&](EscenarioPueblo& escenario) -> const char* {
        CTacticaGestionPueblo2& tactica = escenario.Tactica();
        int32_t enviados = 0;
        int64_t total = 0;
        for (auto _ : state) {
            state.PauseTiming();
            escenario.DevolverDefensores();
            state.ResumeTiming();
            tactica.DarTorres().GuarnecerTorres(tactica);
            enviados = tactica.DarTorres().DarDefensores().DarNumElementos();
            total += enviados;
        }
        // Defenders sent per pass.
        state.counters["enviados"] = benchmark::Counter(static_cast<double>(total),
                                                        benchmark::Counter::kAvgIterations);
        return enviados > 0 ? nullptr : "no defender sent";
    });
}
BENCHMARK(BM_PuebloPasadaGuarnicion)->Unit(benchmark::kMicrosecond);

}  // namespace
