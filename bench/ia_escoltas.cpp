// Escorts, cart convoys and the computer players' tactics on a 256 x 256 world of open ground
// with the sample definitions:
// - one escort update: a troop walking a square loop guarded by 4 archer and 4 pikemen troops,
//   timed alone once the guard stands in place;
// - one step of a column of 3 carts, each with a guard ahead and behind, led along a route ahead
//   of the guided side's troops, timed alone;
// - the logic step of 8 computer players, each with an exploration, a launch attack, a patrol
//   and an escort tactic: one world step with the tactics' updates, and one without them, so
//   the tactics' share of the step is the difference. Both run the same 300 steps from the
//   tactics' start, so that they cover the same stretch of play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/groups/Convoy.h"
#include "ai/groups/Escolta.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "base/GestorMemoria.h"
#include "base/Lista.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kLado = 256;
constexpr int kUnidades = 12;
constexpr uint32_t kSemilla = 4120;
// The sides' part of the map: four columns and two rows.
constexpr float kAnchoLado = 64.0f;
constexpr float kAltoLado = 128.0f;

struct TTipoBanco {
    const char* tipo;
    const char* formacion;
};

// What a side of a race fields. The sample races have no pikemen: a melee type stands in.
struct TRazaBanco {
    const char* raza;
    TTipoBanco escoltado;
    TTipoBanco arquero;
    TTipoBanco piquero;
    TTipoBanco explorador;
    TTipoBanco ataque;
    TTipoBanco patrulla;
};
constexpr TRazaBanco kRomanos = {"Romanos",
                                 {"VELITE", "VELITE_DEFAULT"},
                                 {"SAGITARIO", "SAGITARIO_DEFAULT"},
                                 {"LEGIONARIO", "LEGIONARIO_DEFAULT"},
                                 {"EXPLORADOR_ROMANO", "EXPLORADOR_ROMANO_DEFAULT"},
                                 {"EQUITE", "EQUITE_LINEA"},
                                 {"VELITE", "VELITE_LINEA"}};
constexpr TRazaBanco kBarbaros = {"Barbaros",
                                  {"HACHERO_GERMANO", "HACHERO_GERMANO_DEFAULT"},
                                  {"ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT"},
                                  {"GUERRERO_GALO", "GUERRERO_GALO_DEFAULT"},
                                  {"JINETE_GERMANO", "JINETE_GERMANO_COLUMNA"},
                                  {"JINETE_GERMANO", "JINETE_GERMANO_LINEA"},
                                  {"HACHERO_GERMANO", "HACHERO_GERMANO_LINEA"}};
const TRazaBanco& RazaLado(int lado) { return lado % 2 == 0 ? kRomanos : kBarbaros; }

// The race's troop types list the unit type in the "PIQUEROS" group the escort recruits from,
// once per race; false when the records cannot be made.
bool PonerPiqueros(CDefTipoTropa* tipos, const char* unidad) {
    if (!tipos) {
        return false;
    }
    if (tipos->BuscarGrupo("PIQUEROS")) {
        return true;
    }
    auto* grupo = CrearDefinicion<CGrupoTipoTropa>();
    if (!grupo) {
        return false;
    }
    std::snprintf(grupo->nombre, sizeof(grupo->nombre), "PIQUEROS");
    if (tipos->AnyadirGrupo(grupo) != 0) {
        DestruirDefinicion(grupo);
        return false;
    }
    // The group is the list's now; its entry is the group's once listed.
    auto* entrada = CrearDefinicion<TUnidadTipoTropa>();
    if (!entrada) {
        return false;
    }
    entrada->unidad = BuscarDefUnidad(unidad);
    entrada->cantidad = 1;
    entrada->grupo = grupo;
    if (!entrada->unidad || !grupo->unidades.Anyadir(entrada)) {
        DestruirDefinicion(entrada);
        return false;
    }
    return true;
}

// The world with its path planners and the mission AI data, and hostile computer sides, each
// with a defensive strategy and its brain, Romans and Barbarians in turn. It owns the tactics,
// escorts and cart columns made on it and ends them before the world goes.
class CEscenarioEscoltas {
public:
    explicit CEscenarioEscoltas(int numLados) {
        PonerSemillaAleatorio(kSemilla);
        listo = DarGestorMemoria().Init(true) == 0 && banco::CargarDefinicionesMuestra() &&
                mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->PrepararCaminos() == 0 && PonerDatosIA();
        for (int j = 0; listo && j < numLados; j++) {
            listo = NuevoLado(j);
        }
    }
    ~CEscenarioEscoltas() {
        tacticas.clear();
        escolta.reset();
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    CEscenarioEscoltas(const CEscenarioEscoltas&) = delete;
    CEscenarioEscoltas& operator=(const CEscenarioEscoltas&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // Every side sees through its own map from now on.
    void Ver() { banco::VerPorMapasBanco(*mundo); }

    CTropa* Tropa(int lado, const TTipoBanco& tipo, float x, float z) {
        CTropa* tropa = mundo->CrearTropa(lados[size_t(lado)].civilizacion, 0.0f,
                                          CrearVector3(x, 0.0f, z), kUnidades, tipo.tipo,
                                          tipo.formacion, false);
        listo = listo && tropa != nullptr;
        return tropa;
    }
    // A route of the world's bank through the points, each a walked node.
    CRuta* Ruta(int32_t id, const std::vector<TVector2D>& puntos, TModoRuta modo) {
        CRegistroRutas* registro = mundo->DarRegistroRutas();
        CRuta* ruta = registro ? registro->NuevaRuta() : nullptr;
        listo = listo && ruta != nullptr;
        if (!ruta) {
            return nullptr;
        }
        ruta->PonerId(id);
        ruta->PonerModo(modo);
        int32_t i = 0;
        for (const TVector2D& punto : puntos) {
            listo = listo && ruta->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, punto, 0}) == 0;
            i++;
        }
        ruta->PonerNumNodos(i);
        registro->PonerNumRutasLeidas(registro->DarNumRutas());
        return ruta;
    }
    // The troop walks the route from its nearest node on.
    void Seguir(CTropa* tropa, CRuta* ruta) {
        listo = listo && tropa && ruta &&
                tropa->DarCerebro()->SeguirRuta(ruta, 1, -1.0f, nullptr, nullptr, nullptr, 0,
                                                nullptr) == 0;
    }
    // The troop on its square loop of that half side around (x, z), and its guard of 4 archer
    // and 4 pikemen troops in two rows to the south; the escort recruits them.
    CTropa* Escoltado(int lado, float x, float z, float radio) {
        const TRazaBanco& raza = RazaLado(lado);
        for (int i = 0; i < 4; i++) {
            (void)Tropa(lado, raza.arquero, x - 12.0f + 8.0f * float(i), z - radio - 14.0f);
            (void)Tropa(lado, raza.piquero, x - 12.0f + 8.0f * float(i), z - radio - 8.0f);
        }
        CTropa* escoltado = Tropa(lado, raza.escoltado, x - radio, z - radio);
        CRuta* lazo = Ruta(NuevoIdRuta(),
                           {CrearVector2D(x - radio, z - radio), CrearVector2D(x + radio, z - radio),
                            CrearVector2D(x + radio, z + radio), CrearVector2D(x - radio, z + radio)},
                           RUTA_CICLICA);
        Seguir(escoltado, lazo);
        return escoltado;
    }

    void Paso() { mundo->Actualizar(); }
    void ActualizarTacticas() {
        for (auto& tactica : tacticas) {
            tactica->Update();
        }
    }
    // The tactic joins the side's, started when it is to be; listo falls when it does not start.
    template <class T>
    T* Anyadir(std::unique_ptr<T> tactica, bool arrancar = true) {
        T* suya = tactica.get();
        listo = listo && (!arrancar || suya->Start());
        tacticas.push_back(std::move(tactica));
        return suya;
    }

    CMundo& Mundo() { return *mundo; }
    CCivilizacion* Civilizacion(int lado) const { return lados[size_t(lado)].civilizacion; }
    CCerebroIA* Cerebro(int lado) const { return lados[size_t(lado)].cerebro; }
    void Fallar() { listo = false; }

    std::unique_ptr<CEscolta> escolta;

private:
    struct TLado {
        CCivilizacion* civilizacion = nullptr;
        CCerebroIA* cerebro = nullptr;  // the strategy's
    };

    bool PonerDatosIA() {
        auto* datos = new CDatosIAMision;
        if (datos->Init(mundo.get(), "") != 0) {
            delete datos;
            return false;
        }
        mundo->PonerDatosIA(datos);
        return true;
    }
    bool NuevoLado(int j) {
        const TRazaBanco& raza = RazaLado(j);
        TLado lado;
        lado.civilizacion = mundo->CrearCivilizacion("Lado", raza.raza, j, "HUMANA");
        auto* estrategia = new CEstrategiaDefensiva;
        if (!lado.civilizacion || estrategia->Init(mundo.get()) != 0) {
            delete estrategia;
            return false;
        }
        lado.civilizacion->PonerJugador(j);
        lado.civilizacion->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        lado.cerebro = estrategia->DarCerebro();
        lados.push_back(lado);
        return lado.cerebro && PonerPiqueros(lado.cerebro->DarDefTipoTropa(), raza.piquero.tipo);
    }
    int32_t NuevoIdRuta() { return ++ultimaRuta; }

    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    std::vector<TLado> lados;
    std::vector<std::unique_ptr<CTactica>> tacticas;
    int32_t ultimaRuta = 0;
    bool listo = false;
};

// Runs the timed body once per iteration, after the untimed world step: the body's own span is
// the iteration's time.
template <class F>
void TiempoManual(benchmark::State& state, CEscenarioEscoltas& escenario, F&& cuerpo) {
    for (auto _ : state) {
        escenario.Paso();
        const auto antes = Reloj::now();
        cuerpo();
        state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - antes).count());
    }
}

// --- the escort update ---

constexpr int kTicksColocacion = 600;

void BM_EscoltaActualizar(benchmark::State& state) {
    CEscenarioEscoltas escenario(1);
    CTropa* escoltado = escenario.Escoltado(0, 128.0f, 128.0f, 30.0f);
    escenario.Ver();
    escenario.escolta = std::make_unique<CEscolta>();
    CEscolta& escolta = *escenario.escolta;
    if (!escoltado || escolta.Init(&escenario.Mundo()) != 0) {
        escenario.Fallar();
    } else {
        escolta.PonerIdEscoltado(escoltado->DarHandle());
        if (escolta.PonerCerebro(escenario.Cerebro(0)) != 0) {
            escenario.Fallar();
        }
    }
    // Measured on the march: the guard in place first.
    const auto colocada = [&] {
        return escolta.DarGrupo().DarNumGuardias() == 8 &&
               !escolta.DarGrupo().HayGuardiaSinColocar();
    };
    for (int i = 0; i < kTicksColocacion && !colocada(); i++) {
        escenario.Paso();
        escolta.Actualizar();
    }
    if (!colocada()) {
        escenario.Fallar();
    }
    if (!escenario.Listo(state)) {
        return;
    }
    TiempoManual(state, escenario, [&] { escolta.Actualizar(); });
    if (escolta.DarGrupo().DarNumGuardias() != 8 || !escolta.EstaActiva()) {
        state.SkipWithError("the escort lost its guard");
    }
}
BENCHMARK(BM_EscoltaActualizar)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// --- the convoy step ---

constexpr int kCarros = 3;
constexpr float kFilaCarros = 128.0f;

// The guided side, of the carts' player, and the column of 3 carts on a route east that bends
// north-east; the guided troops walk the route ahead of the carts.
void BM_ConvoyPaso(benchmark::State& state) {
    CEscenarioEscoltas escenario(1);
    CCivilizacion* guiada =
        escenario.Mundo().CrearCivilizacion("Guiada", "Romanos", 0, "HUMANA");
    if (!guiada) {
        escenario.Fallar();
    }
    std::vector<TVector2D> puntos;
    for (int i = 0; i < 10; i++) {
        puntos.push_back(CrearVector2D(16.0f + 16.0f * float(i), kFilaCarros));
    }
    for (int i = 1; i <= 5; i++) {
        puntos.push_back(CrearVector2D(160.0f + 14.0f * float(i), kFilaCarros + 14.0f * float(i)));
    }
    CRuta* ruta = escenario.Ruta(1, puntos, RUTA_NORMAL);
    auto tactica = std::make_unique<CTacticaMostrarRutaCarros>();
    if (guiada && tactica->Init(escenario.Cerebro(0), guiada) != 0) {
        escenario.Fallar();
    }
    // Carts on the route's nodes from x 48 back, each guard 6 from its cart.
    for (int i = 0; i < kCarros; i++) {
        const float x = 48.0f - 16.0f * float(i);
        CTropa* carro = escenario.Tropa(0, kRomanos.escoltado, x, kFilaCarros);
        CTropa* delante = escenario.Tropa(0, kRomanos.piquero, x + 6.0f, kFilaCarros);
        CTropa* detras = escenario.Tropa(0, kRomanos.arquero, x - 6.0f, kFilaCarros);
        CLista<int32_t> guardias;
        if (!carro || !delante || !detras || !guardias.Anyadir(delante->DarHandle()) ||
            !guardias.Anyadir(detras->DarHandle()) ||
            tactica->AnyadirConvoy(carro->DarHandle(), &guardias, ruta) != 0) {
            escenario.Fallar();
        }
    }
    // Two guided troops on the route ahead of the column.
    for (int i = 0; i < 2 && guiada; i++) {
        CTropa* tropa = escenario.Mundo().CrearTropa(
            guiada, 0.0f, CrearVector3(80.0f + 16.0f * float(i), 0.0f, kFilaCarros), kUnidades,
            kRomanos.piquero.tipo, kRomanos.piquero.formacion, false);
        if (!tropa) {
            escenario.Fallar();
        }
        escenario.Seguir(tropa, ruta);
    }
    escenario.Ver();
    CTacticaMostrarRutaCarros* carros = escenario.Anyadir(std::move(tactica));
    if (!escenario.Listo(state)) {
        return;
    }
    TiempoManual(state, escenario, [&] { carros->Update(); });
    if (carros->DarConvoyes().DarNumElementos() != kCarros) {
        state.SkipWithError("a cart was lost");
    }
}
BENCHMARK(BM_ConvoyPaso)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// --- the computer players' logic step ---

constexpr int kLados = 8;
constexpr int kTicksPaso = 300;

// Side j's part of the map: column j % 4, row j / 4. Its escort loops in the south of it, its
// patrol walks the middle to and fro, its scout starts in the north, and its attack group of 3
// troops stands at its edge away from its neighbour j ^ 1, sent against that neighbour's attack
// group (remembered by the brain): the two cross both parts and meet half way.
struct TParteLado {
    float x0;
    float z0;
};
TParteLado ParteLado(int lado) {
    return {kAnchoLado * float(lado % 4), kAltoLado * float(lado / 4)};
}

std::vector<CTropa*> TropasAtaque(CEscenarioEscoltas& escenario, int lado) {
    const TParteLado parte = ParteLado(lado);
    const float x = parte.x0 + (lado % 2 == 0 ? 8.0f : kAnchoLado - 8.0f);
    std::vector<CTropa*> tropas;
    for (int i = 0; i < 3; i++) {
        tropas.push_back(
            escenario.Tropa(lado, RazaLado(lado).ataque, x, parte.z0 + 96.0f + 8.0f * float(i)));
    }
    return tropas;
}

void PonerTacticasLado(CEscenarioEscoltas& escenario, int lado,
                       const std::vector<std::vector<CTropa*>>& ataques) {
    const TParteLado parte = ParteLado(lado);
    const TRazaBanco& raza = RazaLado(lado);
    CCerebroIA* cerebro = escenario.Cerebro(lado);

    auto exploracion = std::make_unique<CTacticaExploracion3>();
    CTropa* explorador = escenario.Tropa(lado, raza.explorador, parte.x0 + 32.0f, parte.z0 + 120.0f);
    if (exploracion->Init(cerebro) != 0 || !explorador) {
        escenario.Fallar();
    } else {
        exploracion->AddTropa(explorador->DarHandle(), nullptr);
    }
    escenario.Anyadir(std::move(exploracion));

    auto patrulla = std::make_unique<CTacticaPatrullarGrupo>();
    CRuta* ronda = escenario.Ruta(100 + lado,
                                  {CrearVector2D(parte.x0 + 10.0f, parte.z0 + 74.0f),
                                   CrearVector2D(parte.x0 + 54.0f, parte.z0 + 74.0f),
                                   CrearVector2D(parte.x0 + 54.0f, parte.z0 + 86.0f)},
                                  RUTA_PING_PONG);
    if (!ronda || patrulla->Init(cerebro, ronda, 0) != 0) {
        escenario.Fallar();
    }
    for (int i = 0; i < 2; i++) {
        if (CTropa* tropa = escenario.Tropa(lado, raza.patrulla, parte.x0 + 10.0f + 8.0f * float(i),
                                            parte.z0 + 74.0f)) {
            patrulla->AddTropa(tropa->DarHandle(), nullptr);
        }
    }
    escenario.Anyadir(std::move(patrulla));

    auto ataque = std::make_unique<CTacticaLanzarAtaquePunto>();
    if (ataque->Init(&escenario.Mundo(), escenario.Civilizacion(lado), cerebro, 0, 0) != 0) {
        escenario.Fallar();
    }
    for (CTropa* tropa : ataques[size_t(lado)]) {
        ataque->AddTropa(tropa->DarHandle(), nullptr);
    }
    for (CTropa* enemiga : ataques[size_t(lado ^ 1)]) {
        TInfoTropaVista vista;
        RellenarInfoTropaVista(&vista, enemiga);
        cerebro->DarMemoria()->DarTropasVistas().push_back(vista);
    }
    escenario.Anyadir(std::move(ataque));

    // The escort recruits as it is made; it has no start of its own.
    auto escoltar = std::make_unique<CTacticaEscoltar>();
    CTropa* escoltado = escenario.Escoltado(lado, parte.x0 + 32.0f, parte.z0 + 40.0f, 14.0f);
    if (!escoltado ||
        escoltar->Init(&escenario.Mundo(), escoltado, kComposicionPiquerosYArqueros, cerebro) != 0 ||
        !escoltar->DarEscolta()) {
        escenario.Fallar();
    }
    escenario.Anyadir(std::move(escoltar), false);
}

// The 8 sides with their troops first (every attack group made before any brain remembers
// one), then their tactics, started.
std::unique_ptr<CEscenarioEscoltas> EscenarioPaso() {
    auto escenario = std::make_unique<CEscenarioEscoltas>(kLados);
    std::vector<std::vector<CTropa*>> ataques;
    for (int j = 0; j < kLados; j++) {
        ataques.push_back(TropasAtaque(*escenario, j));
    }
    escenario->Ver();
    for (int j = 0; j < kLados; j++) {
        PonerTacticasLado(*escenario, j, ataques);
    }
    return escenario;
}

// One world step and every tactic's update after it, as the game steps its AI after the world;
// "parte_tacticas" is the tactics' share of that step, timed apart in the same run.
void BM_PasoLogicoConTacticas(benchmark::State& state) {
    auto escenario = EscenarioPaso();
    if (!escenario->Listo(state)) {
        return;
    }
    double mundo = 0.0;
    double tacticas = 0.0;
    for (auto _ : state) {
        const auto antes = Reloj::now();
        escenario->Paso();
        const auto medio = Reloj::now();
        escenario->ActualizarTacticas();
        mundo += std::chrono::duration<double>(medio - antes).count();
        tacticas += std::chrono::duration<double>(Reloj::now() - medio).count();
    }
    state.counters["parte_tacticas"] = tacticas / (mundo + tacticas);
}
BENCHMARK(BM_PasoLogicoConTacticas)->Iterations(kTicksPaso)->Unit(benchmark::kMillisecond);

// The same world's step without the tactics' updates, for the share.
void BM_PasoLogicoSinTacticas(benchmark::State& state) {
    auto escenario = EscenarioPaso();
    if (!escenario->Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario->Paso();
    }
}
BENCHMARK(BM_PasoLogicoSinTacticas)->Iterations(kTicksPaso)->Unit(benchmark::kMillisecond);

}  // namespace
