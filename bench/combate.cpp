// A battle with the sample definitions as the game loads them: four pairs of sides, Romans against
// Gauls, each side a line of troops of 16 foot soldiers and a fifth as many troops of 16 archers
// behind it, every troop sent against its match in the enemy line, every side seeing through its
// own visibility map. The argument is the troops of a side: 25 (3,200 soldiers on a 256 x 256
// world) or 50 (6,400 soldiers, the lines twice as long on a world twice as wide). Each run plays
// a fresh battle and every step of it is timed: the run's time is its steps', the counters give
// the mean and the worst step over every step of every run (with the tick of the worst), and the
// same over the steps in which some soldier fights, beside them with the prefix "combate_". A
// summary of soldiers engaged, arrows in flight and deaths over time goes with the counters; the
// "cpu" counters time the steps on the thread's processor, apart from waits for a core on a busy
// machine.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MisionMuestraBanco.h"
#include "base/GestorMemoria.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kFondo = 256;
constexpr int kPares = 4;
constexpr int kCivilizaciones = 2 * kPares;
// A side of kTropasBase troops holds a world kFondo wide; a larger side, a world as much wider.
constexpr int kTropasBase = 25;
// Foot troops per archer troop.
constexpr int kCubiertas = 4;
constexpr int kUnidadesTropa = 16;
constexpr int kTicks = 600;
// Ticks between the rows of the summary.
constexpr int kTicksResumen = 60;
// A battle whose deaths all fall within fewer steps than this is a massacre, not a battle.
constexpr int kTicksMinimosMuertes = 100;

// Each pair holds a band of the map this deep; its foot lines stand kSeparacionLineas apart
// across the band's middle, troops kPasoTropas apart along them, and the archers
// kFondoArqueros behind their own line, each behind the middle of four foot troops.
constexpr float kBanda = float(kFondo) / kPares;
constexpr float kSeparacionLineas = 12.0f;
constexpr float kPasoTropas = 12.0f;
constexpr float kFondoArqueros = 8.0f;
constexpr float kMargen = 10.0f;

struct TBando {
    const char* raza;
    const char* infanteria;
    const char* formacionInfanteria;
    const char* arqueros;
    const char* formacionArqueros;
};
constexpr TBando kBandos[2] = {
    {"Romanos", "LEGIONARIO", "LEGIONARIO_LINEA", "SAGITARIO", "SAGITARIO_DEFAULT"},
    {"Barbaros", "GUERRERO_GALO", "GUERRERO_GALO_LINEA", "ARQUERO_BARBARO",
     "ARQUERO_BARBARO_DEFAULT"},
};

// What one step of the battle shows.
struct TPaso {
    int32_t enfrentadas = 0;  // living soldiers striking or shooting at their target
    int32_t proyectiles = 0;  // projectiles in flight
    int32_t vivas[2] = {};    // living soldiers of each people
};

// How many troops a side fields and how wide the world is.
struct TForma {
    explicit TForma(int tropasPorLado)
        : infanteria(tropasPorLado * kCubiertas / (kCubiertas + 1)),
          arqueros(tropasPorLado - infanteria),
          ancho(kFondo * tropasPorLado / kTropasBase),
          unidades(kCivilizaciones * tropasPorLado * kUnidadesTropa) {}
    int Tropas() const { return infanteria + arqueros; }

    int infanteria;
    int arqueros;
    int ancho;
    int unidades;
};

// A fresh battle over the definitions already loaded.
class EscenarioBatalla {
public:
    explicit EscenarioBatalla(const TForma& forma) : forma(forma) {
        PonerSemillaAleatorio(12345);
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), forma.ancho, kFondo) == 0 && Poblar();
        if (listo) {
            banco::VerPorMapasBanco(*mundo);
        }
        listo = listo && mundo->PrepararCaminos() == 0 && Ordenar();
    }
    ~EscenarioBatalla() { mundo->Cerrar(); }
    EscenarioBatalla(const EscenarioBatalla&) = delete;
    EscenarioBatalla& operator=(const EscenarioBatalla&) = delete;

    CMundo& Mundo() { return *mundo; }
    bool Listo() const { return listo; }

    TPaso Medir() {
        TPaso paso;
        paso.proyectiles = mundo->DarProyectilesVolando().DarNumElementos();
        ParaCadaViva([&](int civilizacion, const CUnidad* unidad) {
            paso.vivas[civilizacion % 2]++;
            paso.enfrentadas += Enfrentada(unidad) ? 1 : 0;
        });
        return paso;
    }
    // A bit for each side with a soldier still standing.
    uint32_t LadosEnPie() {
        uint32_t lados = 0;
        ParaCadaViva([&](int civilizacion, const CUnidad*) { lados |= 1u << civilizacion; });
        return lados;
    }

private:
    // hacer (side, soldier) for every living soldier.
    template <typename F>
    void ParaCadaViva(F hacer) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        for (int c = 0; c < civilizaciones.DarNumElementos(); c++) {
            for (auto* t = civilizaciones[c]->DarTropas().DarCabeza(); t; t = t->siguiente) {
                for (auto* n = t->elemento->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                    if (n->elemento->DarVida() > 0) {
                        hacer(c, n->elemento);
                    }
                }
            }
        }
    }
    // Striking in melee, or with an arrow on its way or a shot under way at its target.
    static bool Enfrentada(const CUnidad* unidad) {
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        constexpr uint32_t kLuchando = FLAG_COMPORTAMIENTO_GOLPEANDO |
                                       FLAG_COMPORTAMIENTO_DISPARANDO |
                                       FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
        return comportamiento && comportamiento->DarIdObjetivo() != -1 &&
               (comportamiento->DarFlags() & kLuchando) != 0;
    }

    bool Poblar() {
        for (int c = 0; c < kCivilizaciones; c++) {
            char nombre[16];
            std::snprintf(nombre, sizeof(nombre), "Lado%d", c);
            const TBando& bando = kBandos[c % 2];
            CCivilizacion* civilizacion = mundo->CrearCivilizacion(nombre, bando.raza, c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
            for (int t = 0; t < forma.Tropas(); t++) {
                const bool arqueros = t >= forma.infanteria;
                if (!mundo->CrearTropa(civilizacion, Orientacion(c), Punto(c, t), kUnidadesTropa,
                                       arqueros ? bando.arqueros : bando.infanteria,
                                       arqueros ? bando.formacionArqueros
                                                : bando.formacionInfanteria,
                                       false)) {
                    return false;
                }
            }
        }
        return true;
    }
    // The even side of a pair faces +z, the odd one -z.
    static float Orientacion(int civilizacion) {
        constexpr float kCuartoVuelta = 1.5707964f;
        return civilizacion % 2 == 0 ? kCuartoVuelta : -kCuartoVuelta;
    }
    // Foot troop t stands at the t-th place of its line; archer troop a behind foot troops
    // 4a to 4a + 3.
    TVector3 Punto(int civilizacion, int tropa) const {
        const float centro = (float(civilizacion / 2) + 0.5f) * kBanda;
        const float lado = civilizacion % 2 == 0 ? -1.0f : 1.0f;
        if (tropa < forma.infanteria) {
            return CrearVector3(kMargen + float(tropa) * kPasoTropas, 0.0f,
                                centro + lado * 0.5f * kSeparacionLineas);
        }
        const int a = tropa - forma.infanteria;
        const float x =
            kMargen + (float(a * kCubiertas) + 0.5f * float(kCubiertas - 1)) * kPasoTropas;
        return CrearVector3(x, 0.0f,
                            centro + lado * (0.5f * kSeparacionLineas + kFondoArqueros));
    }
    // Each foot troop is sent against the foot troop facing it; each archer troop against one
    // of the four enemy foot troops facing those it stands behind.
    bool Ordenar() {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        for (int c = 0; c < kCivilizaciones; c++) {
            std::vector<CTropa*> propias;
            std::vector<CTropa*> rivales;
            if (!Listar(civilizaciones[c], &propias) || !Listar(civilizaciones[c ^ 1], &rivales)) {
                return false;
            }
            for (int t = 0; t < forma.Tropas(); t++) {
                const int objetivo =
                    t < forma.infanteria ? t : (t - forma.infanteria) * kCubiertas + 1;
                if (!banco::OrdenarAtaqueBanco(propias[t], rivales[objetivo])) {
                    return false;
                }
            }
        }
        return true;
    }
    bool Listar(CCivilizacion* civilizacion, std::vector<CTropa*>* tropas) const {
        for (auto* n = civilizacion->DarTropas().DarCabeza(); n; n = n->siguiente) {
            tropas->push_back(n->elemento);
        }
        return int(tropas->size()) == forma.Tropas();
    }

    const TForma forma;
    std::unique_ptr<CMundo> mundo;
    bool listo = false;
};

// The processor time this thread has used, in milliseconds: on a shared machine a step's wall
// time also counts the waits for a core, which say nothing of the step's own cost.
double MilisegundosHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

// The time one step took on the wall clock and on this thread's processor.
struct TTiempoPaso {
    double paredMs;
    double cpuMs;
};

// What a whole battle showed, over its steps.
class CResumenBatalla {
public:
    explicit CResumenBatalla(int unidades) : unidades(unidades) {}

    void Anotar(int tick, const TPaso& paso) {
        if (paso.enfrentadas > 0) {
            pasosCombate++;
            sumaEnfrentadas += paso.enfrentadas;
        }
        maxEnfrentadas = std::max(maxEnfrentadas, paso.enfrentadas);
        maxProyectiles = std::max(maxProyectiles, paso.proyectiles);
        pasosConFlechas += paso.proyectiles > 0 ? 1 : 0;
        const int32_t muertas = unidades - paso.vivas[0] - paso.vivas[1];
        if (muertas > muertasTotal) {
            primeraMuerte = primeraMuerte < 0 ? tick : primeraMuerte;
            ultimaMuerte = tick;
        }
        muertasTotal = muertas;
        for (int b = 0; b < 2; b++) {
            muertasBando[b] = unidades / 2 - paso.vivas[b];
        }
        if ((tick + 1) % kTicksResumen == 0) {
            filas[(tick + 1) / kTicksResumen - 1] = {paso.enfrentadas, paso.proyectiles, muertas};
        }
    }
    // Why the battle measured is not a battle; null when it is one.
    const char* Fallo(uint32_t ladosEnPie) const {
        if (pasosCombate == 0) {
            return "no soldier fought";
        }
        if (maxProyectiles == 0) {
            return "no arrow flew";
        }
        if (muertasTotal == 0) {
            return "nobody died";
        }
        if (ultimaMuerte - primeraMuerte < kTicksMinimosMuertes) {
            return "every death fell within a few steps";
        }
        for (int p = 0; p < kPares; p++) {
            if ((ladosEnPie >> (2 * p) & 3u) == 0) {
                return "a pair of sides died out to the last soldier";
            }
        }
        return nullptr;
    }
    void Publicar(benchmark::State& state, uint32_t ladosEnPie) const {
        state.counters["pasos_combate"] = pasosCombate;
        state.counters["enfrentadas_media"] =
            pasosCombate > 0 ? double(sumaEnfrentadas) / pasosCombate : 0.0;
        state.counters["enfrentadas_max"] = maxEnfrentadas;
        state.counters["flechas_max"] = maxProyectiles;
        state.counters["pasos_con_flechas"] = pasosConFlechas;
        state.counters["muertes"] = muertasTotal;
        state.counters["muertes_romanos"] = muertasBando[0];
        state.counters["muertes_galos"] = muertasBando[1];
        state.counters["primera_muerte"] = primeraMuerte;
        state.counters["ultima_muerte"] = ultimaMuerte;
        state.counters["lados_en_pie"] = std::popcount(ladosEnPie);
    }
    void Imprimir() const {
        std::printf("paso  enfrentadas  flechas  muertes (de %d)\n", unidades);
        for (int i = 0; i < kTicks / kTicksResumen; i++) {
            std::printf("%4d  %11d  %7d  %7d\n", (i + 1) * kTicksResumen, filas[i].enfrentadas,
                        filas[i].proyectiles, filas[i].muertas);
        }
    }

private:
    struct TFila {
        int32_t enfrentadas;
        int32_t proyectiles;
        int32_t muertas;
    };
    int unidades;
    int32_t pasosCombate = 0;
    int64_t sumaEnfrentadas = 0;
    int32_t maxEnfrentadas = 0;
    int32_t maxProyectiles = 0;
    int32_t pasosConFlechas = 0;
    int32_t muertasTotal = 0;
    int32_t muertasBando[2] = {};
    int32_t primeraMuerte = -1;
    int32_t ultimaMuerte = -1;
    TFila filas[kTicks / kTicksResumen] = {};
};

// The mean and the worst of a set of steps' times, on the wall clock and on the processor, and
// the tick of the worst of each.
class CSerieTiempos {
public:
    void Anotar(int tick, const TTiempoPaso& tiempo) {
        pasos++;
        totalMs += tiempo.paredMs;
        totalCpuMs += tiempo.cpuMs;
        if (tiempo.paredMs > peorMs) {
            peorMs = tiempo.paredMs;
            pasoPeor = tick;
        }
        if (tiempo.cpuMs > peorCpuMs) {
            peorCpuMs = tiempo.cpuMs;
            pasoPeorCpu = tick;
        }
    }
    void Publicar(benchmark::State& state, const std::string& prefijo) const {
        const double n = std::max<double>(1.0, double(pasos));
        state.counters[prefijo + "media_paso_ms"] = totalMs / n;
        state.counters[prefijo + "peor_paso_ms"] = peorMs;
        state.counters[prefijo + "paso_peor"] = pasoPeor;
        state.counters[prefijo + "media_cpu_ms"] = totalCpuMs / n;
        state.counters[prefijo + "peor_cpu_ms"] = peorCpuMs;
        state.counters[prefijo + "paso_peor_cpu"] = pasoPeorCpu;
        state.counters[prefijo + "pasos"] = double(pasos);
    }

private:
    int64_t pasos = 0;
    double totalMs = 0.0;
    double peorMs = 0.0;
    double totalCpuMs = 0.0;
    double peorCpuMs = 0.0;
    int32_t pasoPeor = -1;
    int32_t pasoPeorCpu = -1;
};

// The times of the steps of every battle played: all of them, and those in which some soldier
// fights.
struct TTiemposBatallas {
    CSerieTiempos todos;
    CSerieTiempos combate;
};

// One battle: every step measured and timed into the times; the seconds its steps took.
double Jugar(EscenarioBatalla& batalla, CResumenBatalla* resumen, TTiemposBatallas* tiempos) {
    double segundos = 0.0;
    for (int tick = 0; tick < kTicks; tick++) {
        const auto inicio = std::chrono::steady_clock::now();
        const double inicioCpu = MilisegundosHilo();
        batalla.Mundo().Actualizar();
        const double cpu = MilisegundosHilo() - inicioCpu;
        const std::chrono::duration<double> paso = std::chrono::steady_clock::now() - inicio;
        const TPaso medido = batalla.Medir();
        const TTiempoPaso tiempo = {paso.count() * 1000.0, cpu};
        segundos += paso.count();
        tiempos->todos.Anotar(tick, tiempo);
        if (medido.enfrentadas > 0) {
            tiempos->combate.Anotar(tick, tiempo);
        }
        resumen->Anotar(tick, medido);
    }
    return segundos;
}

void BM_Batalla(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    if (banco::CargarDefinicionesMuestra()) {
        const TForma forma(static_cast<int>(state.range(0)));
        bool impreso = false;
        TTiemposBatallas tiempos;
        for (auto _ : state) {
            EscenarioBatalla batalla(forma);
            if (!batalla.Listo()) {
                state.SkipWithError("the sample troops do not take the field armed and ordered");
                break;
            }
            CResumenBatalla resumen(forma.unidades);
            state.SetIterationTime(Jugar(batalla, &resumen, &tiempos));
            const uint32_t enPie = batalla.LadosEnPie();
            if (const char* fallo = resumen.Fallo(enPie)) {
                resumen.Imprimir();
                state.SkipWithError(fallo);
                break;
            }
            resumen.Publicar(state, enPie);
            tiempos.todos.Publicar(state, "");
            tiempos.combate.Publicar(state, "combate_");
            if (!impreso) {
                resumen.Imprimir();
                impreso = true;
            }
        }
    } else {
        state.SkipWithError("the sample definitions do not load");
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    DarGestorMemoria().End();
}
BENCHMARK(BM_Batalla)
    ->ArgName("tropas_lado")
    ->Arg(kTropasBase)
    ->Arg(2 * kTropasBase)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
