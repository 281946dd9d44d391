// Eight skirmish computer players on a 256 x 256 world, each with 20 troops of 16 soldiers (two
// of them garrison its two villages), 16 villages free among them: 600 world steps. The eight
// strategies' Update is timed inside each step: per step (all eight), and per call, the calls
// that plan (one in 31) apart from the others, with the strategies' share of the world step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/ai/MundoPueblosPrueba.h"
#include "Banco.h"
#include "TropaBanco.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "base/GestorMemoria.h"
#include "orders/Aleatorio.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kJugadores = 8;
constexpr int kTropasJugador = 20;
constexpr int kUnidadesTropa = 16;
constexpr int kPueblosJugador = 2;
constexpr int kPueblosLibres = 16;
constexpr int kTicks = 600;
// The players' camps sit on a ring around the centre; their troops in rows of five around it.
constexpr float kRadioCampos = 90.0f;
constexpr float kPasoTropas = 3.0f;

using Reloj = std::chrono::steady_clock;

double Microsegundos(Reloj::duration duracion) {
    return std::chrono::duration<double, std::micro>(duracion).count();
}

// The skirmish strategy with its Update timed; it keeps the skirmish name, so the world treats
// it as one.
class CEstrategiaCronometrada : public CEstrategiaEscaramuza {
public:
    void Update() override {
        const int32_t antes = DarCuentaAtras();
        const Reloj::time_point inicio = Reloj::now();
        CEstrategiaEscaramuza::Update();
        ultima = Reloj::now() - inicio;
        // The countdown restarts only when the rules were evaluated.
        planifico = antes <= 0 && DarCuentaAtras() == kTicksPlanificacion;
    }
    Reloj::duration DarUltima() const { return ultima; }
    bool DarPlanifico() const { return planifico; }

private:
    Reloj::duration ultima{};
    bool planifico = false;
};

TVector2D Rodear(const TVector2D& centro, float radio, int i, int n) {
    const float angulo = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return CrearVector2D(centro.x + radio * std::cos(angulo), centro.z + radio * std::sin(angulo));
}

class EscenarioIA {
public:
    explicit EscenarioIA(const CDefFormacion* formacion) : formacion(formacion) {
        PonerSemillaAleatorio(1);
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                Poblar();
    }
    bool Listo() const { return listo; }
    CMundo& Mundo() { return *mundo; }
    const std::vector<CEstrategiaCronometrada*>& Estrategias() const { return estrategias; }

private:
    bool Poblar() {
        const TVector2D centro = CrearVector2D(kLado / 2.0f, kLado / 2.0f);
        std::vector<CCivilizacion*> civilizaciones;
        for (int i = 0; i < kJugadores; i++) {
            CCivilizacion* civilizacion =
                mundo->CrearCivilizacion("Jugador", nullptr, i, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(i);
            civilizaciones.push_back(civilizacion);
            const TVector2D campo = Rodear(centro, kRadioCampos, i, kJugadores);
            for (int t = 0; t < kTropasJugador - kPueblosJugador; t++) {
                const float x = campo.x + static_cast<float>(t % 5 - 2) * kPasoTropas;
                const float z = campo.z + static_cast<float>(t / 5 - 2) * kPasoTropas;
                if (!Tropa(civilizacion, CrearVector2D(x, z))) {
                    return false;
                }
            }
            // A village is its garrison's: one troop of the player in each.
            for (int p = 0; p < kPueblosJugador; p++) {
                const TVector2D punto = Rodear(campo, 12.0f, p, kPueblosJugador);
                CPueblo* pueblo = Pueblo(punto);
                CTropa* guarnicion = Tropa(civilizacion, punto);
                if (!pueblo || !guarnicion) {
                    return false;
                }
                pueblo->EntrarTropa(guarnicion->DarHandle());
            }
        }
        for (int p = 0; p < kPueblosLibres; p++) {
            const float radio = p % 2 == 0 ? 40.0f : kRadioCampos + 30.0f;
            if (!Pueblo(Rodear(centro, radio, p, kPueblosLibres))) {
                return false;
            }
        }
        mundo->CrearMapasVisibilidad(true, kJugadores);
        for (CCivilizacion* civilizacion : civilizaciones) {
            auto* estrategia = new CEstrategiaCronometrada;
            (void)estrategia->Init(mundo.get(), nullptr, kModoEscaramuzaNormal);
            civilizacion->PonerEstrategia(estrategia, 1);
            estrategia->IniciarCerebro();
            estrategias.push_back(estrategia);
        }
        return true;
    }

    CTropa* Tropa(CCivilizacion* civilizacion, const TVector2D& punto) {
        return CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                      CrearVector3(punto.x, 0.0f, punto.z), kUnidadesTropa,
                                      formacion);
    }
    // A village of the world: in the map's list, its sector and the world's structures.
    CPueblo* Pueblo(const TVector2D& punto) {
        CPueblo* pueblo = prueba::AnyadirPueblo(mundo.get(), punto);
        if (pueblo) {
            mundo->DarMapa().AnyadirEstructuraASector(pueblo);
            if (mundo->DarIdsEstructuras().Insertar(pueblo->DarHandle(), -1) != 0) {
                return nullptr;
            }
        }
        return pueblo;
    }

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    std::vector<CEstrategiaCronometrada*> estrategias;  // the civilizations'
    bool listo = false;
};

struct TMedidas {
    double tickTotal = 0.0;
    double tickPeor = 0.0;
    double mundoTotal = 0.0;
    double planTotal = 0.0;
    double planPeor = 0.0;
    int64_t planes = 0;
    double restoTotal = 0.0;
    double restoPeor = 0.0;
    int64_t restos = 0;
    int64_t ticks = 0;
    int64_t objetivos = 0;  // the players' objectives at the end
};

void Medir(EscenarioIA* escenario, TMedidas* medidas) {
    for (int tick = 0; tick < kTicks; tick++) {
        const Reloj::time_point inicio = Reloj::now();
        escenario->Mundo().Actualizar();
        medidas->mundoTotal += Microsegundos(Reloj::now() - inicio);
        double enTick = 0.0;
        for (const CEstrategiaCronometrada* estrategia : escenario->Estrategias()) {
            const double us = Microsegundos(estrategia->DarUltima());
            enTick += us;
            if (estrategia->DarPlanifico()) {
                medidas->planTotal += us;
                medidas->planPeor = std::max(medidas->planPeor, us);
                medidas->planes++;
            } else {
                medidas->restoTotal += us;
                medidas->restoPeor = std::max(medidas->restoPeor, us);
                medidas->restos++;
            }
        }
        medidas->tickTotal += enTick;
        medidas->tickPeor = std::max(medidas->tickPeor, enTick);
        medidas->ticks++;
    }
    for (const CEstrategiaCronometrada* estrategia : escenario->Estrategias()) {
        medidas->objetivos += static_cast<int64_t>(estrategia->DarObjetivos().size());
    }
}

void BM_EscaramuzaOchoJugadores(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    TMedidas medidas;
    {
        CDefinicionesSoldadoBanco definiciones;
        for (auto _ : state) {
            state.PauseTiming();
            auto escenario = std::make_unique<EscenarioIA>(definiciones.DarFormacion());
            state.ResumeTiming();
            if (!definiciones.Listo() || !escenario->Listo()) {
                state.SkipWithError("no world");
                break;
            }
            Medir(escenario.get(), &medidas);
            state.PauseTiming();
            escenario.reset();
            state.ResumeTiming();
        }
    }
    DarGestorMemoria().End();
    const auto media = [](double total, int64_t n) { return n > 0 ? total / double(n) : 0.0; };
    state.counters["estrategias_tick_media_us"] = media(medidas.tickTotal, medidas.ticks);
    state.counters["estrategias_tick_peor_us"] = medidas.tickPeor;
    state.counters["cuota_del_mundo_pct"] =
        medidas.mundoTotal > 0.0 ? 100.0 * medidas.tickTotal / medidas.mundoTotal : 0.0;
    state.counters["update_planifica_media_us"] = media(medidas.planTotal, medidas.planes);
    state.counters["update_planifica_peor_us"] = medidas.planPeor;
    state.counters["update_resto_media_us"] = media(medidas.restoTotal, medidas.restos);
    state.counters["update_resto_peor_us"] = medidas.restoPeor;
    state.counters["objetivos_al_final"] = static_cast<double>(medidas.objetivos);
}
BENCHMARK(BM_EscaramuzaOchoJugadores)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
