// The computer players' map analysis at mission start: the sector grid of a 256 x 256 map with
// closed forest, a winding river with shores on both sides and two bridges over it, built as
// the loading screen builds it (every link of the four variants, then the crossings). The
// counter "enlaces" is the number of links set, to tell the ground apart from an empty grid.
//
// Then the village analysis tools on the same map, for a village at (110, 110) off the river's
// bank, at the sizes the analysis uses: the sector grid of its surroundings (161 cells a side in
// sectors of 3) with its connections for the four classes and one spread of the village's reach;
// the lookout coverage, 100 viewpoints of radius 20 on a 200 x 200 window at resolution 2 over
// scattered hills; and the search for forest patches over 61 x 61 cells in blocks of 2. Then the
// village analysis of that village among the forest, the shore and the hills: the full machine,
// and the costliest single calls of the partial one.
//
// And the villages' AI records read from the map's AI data file, one per village of 20, so that
// none is analysed; the counter "pueblos" is the number of records read.
//
// Then a computer player's influence map over the mission's sector grid of the river map: its
// rebuild from 40 own troops and 60 remembered enemies, and a least-cost sector path across the
// map along one bank of the river.
//
// Last a computer player's cell area of 128 x 128 cells across the river, over the sample
// definitions: its own side and four enemy sides, each with its visibility map, field 60 troops
// in it; the area's refresh with the rebuild of its buckets and influence, and its reach search.
//
// And a computer player's view of the river map: the refresh of its explored map over a
// visibility map seen in patches, and the score of a village for a group of eight troops on the
// same bank, with 40 enemies remembered about the map.
//
// Last the subsystem's share of a logic step for 8 computer players on the river map, 30 troops
// each, the players fighting in pairs with a group of 6 troops against 6: per player one
// influence rebuild, one refresh of its group's cell area with the buckets' and influence's
// rebuild, one positioning decision for each fighting troop in turn, and the explored-map
// refresh of one player in 15; beside one world step of the same world without them.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/ai/MundoPueblosPrueba.h"
#include "../tools/EscritorDatosIA.h"
#include "Banco.h"
#include "MapaReducidoBanco.h"
#include "MisionMuestraBanco.h"
#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BuscadorAreas.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/EvaluacionPueblo.h"
#include "ai/analysis/MapaExplorado.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/MapaCobertura.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/analysis/PosicionamientoCombate.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/analysis/RejillaSectores2.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "orders/Aleatorio.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "map/MapaLogicoReducido.h"
#include "structures/Puente.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr const char* kDefPuente = "PUENTE_BANCO";
// The bridge's footprint: 4 cells wide, 16 long, turned to run along z over the river.
constexpr int kAnchoPuente = 4;
constexpr int kLargoPuente = 16;
constexpr float kRumboPuente = 1.5707963f;
constexpr float kXPuentes[] = {64.5f, 192.5f};

// The middle row of the river at column x: it winds 8 cells either way about the map's middle.
float CentroRio(float x) { return 128.0f + 8.0f * std::sin(x / 20.0f); }

uint32_t Palabra(uint32_t terreno) { return PonerTipoTerreno(0, terreno); }

// The ground of column x, row z: deep water 6 rows wide, 3 rows of shore either side, and squares
// of closed forest 12 cells wide in every other block of 32 away from the river.
uint32_t Suelo(int x, int z) {
    const float desdeRio = std::fabs(static_cast<float>(z) - CentroRio(static_cast<float>(x)));
    if (desdeRio < 3.0f) {
        return Palabra(AGUA_PROFUNDA);
    }
    if (desdeRio < 6.0f) {
        return Palabra(ORILLA);
    }
    const bool bloqueBosque = ((x / 32) + (z / 32)) % 2 == 0;
    return bloqueBosque && x % 32 < 12 && z % 32 < 12 ? Palabra(BOSQUE_CERRADO) : 0u;
}

// The world whose map the grid covers, with its two bridges, known to every side. Troops need
// the sample definitions (their types, formations and races); the map's tools need none.
class EscenarioAnalisis {
public:
    explicit EscenarioAnalisis(bool definicionesMuestra = false)
        : definicionesMuestra(definicionesMuestra) {
        listo = DarGestorMemoria().Init(true) == 0 &&
                (definicionesMuestra ? banco::CargarDefinicionesMuestra()
                                     : ReiniciarDefiniciones() == 0) &&
                DefinirPuente() && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioAnalisis() {
        mundo.reset();
        LiberarDefiniciones();
        if (definicionesMuestra) {
            LiberarFormaciones();
        }
        DarGestorMemoria().End();
    }
    EscenarioAnalisis(const EscenarioAnalisis&) = delete;
    EscenarioAnalisis& operator=(const EscenarioAnalisis&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    bool Listo() const { return listo; }
    CMapaLogico& Mapa() { return mundo->DarMapa(); }
    CMundo& Mundo() { return *mundo; }

private:
    // A buildable bridge whose every cell is deck.
    static bool DefinirPuente() {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        if (!definicion || definicion->PonerValoresPorDefecto() != 0 ||
            definicion->casillas.Init(kAnchoPuente, kLargoPuente) != 0 ||
            definicion->terrenos.Init(kAnchoPuente, kLargoPuente) != 0) {
            return false;
        }
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, kDefPuente);
        definicion->tipo = InternarNombre("PUENTE");
        definicion->vida = 800;
        definicion->flags = FLAG_CONSTRUIBLE_ESTRUCTURA;
        for (int i = 0; i < kAnchoPuente; i++) {
            for (int j = 0; j < kLargoPuente; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = FLAG_PUENTE | FLAG_PLANO;
            }
        }
        return DarListaDefEstructuras()->Anyadir(definicion) != nullptr;
    }
    bool Poblar() {
        CMapaLogico& mapa = Mapa();
        for (int z = 0; z < kLado; z++) {
            for (int x = 0; x < kLado; x++) {
                const uint32_t palabra = Suelo(x, z);
                mapa.PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        for (float x : kXPuentes) {
            auto* puente = new CPuente;
            const TVector3 posicion = CrearVector3(x, 0.0f, CentroRio(x));
            if (puente->Init(posicion, kRumboPuente, kDefPuente, "", mundo.get(), false) != 0 ||
                mapa.AnyadirPuente(puente) <= 0) {
                delete puente;
                return false;
            }
            puente->HacerConocidaPorTodos();
        }
        return true;
    }

    const bool definicionesMuestra;
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    bool listo = false;
};

int64_t ContarEnlaces(const CRejillaSectores& rejilla) {
    int64_t enlaces = 0;
    for (int c = 0; c < rejilla.DarColumnas(); c++) {
        for (int f = 0; f < rejilla.DarFilas(); f++) {
            for (int v = 0; v < kNumVariantesEnlace; v++) {
                enlaces += std::popcount(rejilla.DarEnlaces(c, f, v));
            }
        }
    }
    return enlaces;
}

void BM_RejillaSectoresMision(benchmark::State& state) {
    EscenarioAnalisis escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CRejillaSectores rejilla;
    const TCasilla ultima{kLado - 1, kLado - 1};
    for (auto _ : state) {
        const int resultado =
            rejilla.Init(CRejillaSectores::kPasoMision, TCasilla{0, 0}, ultima, &escenario.Mapa());
        benchmark::DoNotOptimize(resultado);
    }
    state.counters["enlaces"] = static_cast<double>(ContarEnlaces(rejilla));
}
BENCHMARK(BM_RejillaSectoresMision)->Unit(benchmark::kMillisecond);

// --- the village analysis tools ---

constexpr TCasilla kPueblo{110, 110};

uint32_t SiguienteColina(uint32_t* estado) {
    *estado = *estado * 1664525u + 1013904223u;
    return *estado >> 8;
}

// The map's heights: 60 hills of 8 x 8 cells, 0 to 3 high, placed by a fixed sequence. False
// when the grid could not be made.
bool CrearColinas(CAlturasTerreno* alturas) {
    if (alturas->Init(kLado, kLado) != 0) {
        return false;
    }
    uint32_t estado = 2024;
    for (int i = 0; i < 60; i++) {
        // Each corner drawn in a statement of its own, so every compiler draws them alike.
        const int x0 = static_cast<int>(SiguienteColina(&estado) % kLado);
        const int z0 = static_cast<int>(SiguienteColina(&estado) % kLado);
        const auto altura = static_cast<float>(SiguienteColina(&estado) % 4);
        for (int z = z0; z < z0 + 8; z++) {
            for (int x = x0; x < x0 + 8; x++) {
                alturas->PonerAlturaCasilla(x, z, altura);
            }
        }
    }
    return true;
}

// The grid of the village's surroundings: its cell +- 80.
bool IniciarRejillaPueblo(EscenarioAnalisis* escenario, CRejillaSectores2* rejilla) {
    return rejilla->Init(3, 0.0f, 0.0f, TCasilla{kPueblo.x - 80, kPueblo.y - 80},
                         TCasilla{kPueblo.x + 80, kPueblo.y + 80}, &escenario->Mapa(),
                         nullptr, nullptr, nullptr, nullptr) == 0;
}

void BM_ConstruirEnlacesPueblo(benchmark::State& state) {
    EscenarioAnalisis escenario;
    CRejillaSectores2 rejilla;
    if (!escenario.Listo(state) ||
        !ListoBanco(state, IniciarRejillaPueblo(&escenario, &rejilla), "no grid")) {
        return;
    }
    for (auto _ : state) {
        rejilla.ConstruirEnlaces(kTodasLasVariantes);
        benchmark::DoNotOptimize(rejilla.DarSector(0, 0)->enlaces[0]);
    }
    state.counters["sectores"] = rejilla.DarColumnas() * rejilla.DarFilas();
}
BENCHMARK(BM_ConstruirEnlacesPueblo)->Unit(benchmark::kMillisecond);

// The village's reach: start 20, decay 0.75, threshold 1 from its sector in the path class; the
// values are reset before each spread.
void BM_PropagarAlcancePueblo(benchmark::State& state) {
    EscenarioAnalisis escenario;
    CRejillaSectores2 rejilla;
    if (!escenario.Listo(state) ||
        !ListoBanco(state, IniciarRejillaPueblo(&escenario, &rejilla), "no grid")) {
        return;
    }
    rejilla.ConstruirEnlaces(kTodasLasVariantes);
    const TCelda centro{rejilla.DarColumnas() / 2, rejilla.DarFilas() / 2};
    const float diagonal = FactorDiagonal(0.75f);
    for (auto _ : state) {
        rejilla.Reiniciar();
        benchmark::DoNotOptimize(rejilla.Propagar(centro, 20.0f, 0.75f, diagonal, 1.0f,
                                                  VARIANTE_CAMINO, PROPAGAR_SUMAR, nullptr));
    }
}
BENCHMARK(BM_PropagarAlcancePueblo)->Unit(benchmark::kMicrosecond);

// 100 viewpoints on a 10 x 10 lattice 16 cells apart around the village, the coverage cleared
// before each round. The counter "vistas" is the coverage cells one round sees.
void BM_MarcarCienMiradores(benchmark::State& state) {
    EscenarioAnalisis escenario;
    CAlturasTerreno alturas;
    CMapaCobertura cobertura;
    if (!escenario.Listo(state) ||
        !ListoBanco(state,
                    CrearColinas(&alturas) &&
                        cobertura.Init(&escenario.Mapa(), &alturas,
                                       TCelda{kPueblo.x - 100, kPueblo.y - 100}, 200, 200,
                                       2) == 0,
                    "no coverage map")) {
        return;
    }
    int64_t vistas = 0;
    for (auto _ : state) {
        cobertura.Limpiar();
        vistas = 0;
        for (int i = 0; i < 10; i++) {
            for (int j = 0; j < 10; j++) {
                vistas += cobertura.Marcar(
                    TCelda{kPueblo.x - 80 + 16 * i, kPueblo.y - 80 + 16 * j}, 20);
            }
        }
        benchmark::DoNotOptimize(vistas);
    }
    state.counters["vistas"] = static_cast<double>(vistas);
}
BENCHMARK(BM_MarcarCienMiradores)->Unit(benchmark::kMillisecond);

// The forest patches around the village: its cell +- 30 in blocks of 2, minimum 10 blocks.
void BM_BuscarAreasBosque(benchmark::State& state) {
    EscenarioAnalisis escenario;
    CBuscadorAreas buscador;
    if (!escenario.Listo(state) ||
        !ListoBanco(state,
                    buscador.InitPorTerreno(BOSQUE_CERRADO, 2,
                                            TCelda{kPueblo.x - 30, kPueblo.y - 30},
                                            TCelda{kPueblo.x + 30, kPueblo.y + 30}, 10, -1,
                                            &escenario.Mapa()) == 0,
                    "no area finder")) {
        return;
    }
    CLista<TArea> areas;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buscador.BuscarAreas(&areas));
    }
    state.counters["areas"] = areas.DarNumElementos();
}
BENCHMARK(BM_BuscarAreasBosque)->Unit(benchmark::kMicrosecond);

// The village analysis itself on the same map, for a village at (110, 110) with the hills in
// the world's own heights: the full machine from its set-up to its end, and the costliest single
// calls of the partial machine, the calls before each untimed: the argument is the call's number,
// 1 to 4 the connections of one class each, 5 the path class's accesses, 11 the regions over the
// region planners (the other calls take less).
constexpr TVector2D kPosicionPueblo{110.5f, 110.5f};

// The hills in the world's heights and the region planners the last state walks.
bool PrepararAnalisis(EscenarioAnalisis* escenario) {
    return CrearColinas(&escenario->Mundo().DarAlturasTerreno()) &&
           escenario->Mundo().DarGestorCaminos().Init(&escenario->Mapa()) == 0;
}

void BM_AnalisisPuebloCompleto(benchmark::State& state) {
    EscenarioAnalisis escenario;
    CPueblo* pueblo = nullptr;
    if (!escenario.Listo(state) || !ListoBanco(state, PrepararAnalisis(&escenario), "no world") ||
        !ListoBanco(state,
                    (pueblo = prueba::AnyadirPueblo(&escenario.Mundo(), kPosicionPueblo)) !=
                        nullptr,
                    "no village")) {
        return;
    }
    CAnalisisPueblo analisis;
    int llamadas = 0;
    for (auto _ : state) {
        (void)analisis.Init(&escenario.Mundo(), &escenario.Mapa(),
                            &escenario.Mundo().DarAlturasTerreno());
        llamadas = 0;
        while (analisis.DarEstado() != kEstadoFinAnalisisPueblo) {
            analisis.Avanzar(pueblo);
            llamadas++;
        }
        benchmark::DoNotOptimize(analisis.ternas[0].size());
    }
    state.counters["llamadas"] = llamadas;
    int64_t accesos = 0;
    for (const auto& lista : analisis.ternas) {
        accesos += static_cast<int64_t>(lista.size());
    }
    state.counters["accesos"] = static_cast<double>(accesos);
}
BENCHMARK(BM_AnalisisPuebloCompleto)->Unit(benchmark::kMillisecond);

void BM_AnalisisPuebloLlamadaParcial(benchmark::State& state) {
    EscenarioAnalisis escenario;
    if (!escenario.Listo(state) || !ListoBanco(state, PrepararAnalisis(&escenario), "no world")) {
        return;
    }
    const auto llamada = static_cast<int>(state.range(0));
    CAnalisisPueblo analisis;
    int32_t estado = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)analisis.Init(&escenario.Mundo(), &escenario.Mapa(),
                            &escenario.Mundo().DarAlturasTerreno());
        for (int i = 0; i < llamada; i++) {
            analisis.AvanzarParcial(kPosicionPueblo);
        }
        estado = analisis.DarEstado();
        state.ResumeTiming();
        analisis.AvanzarParcial(kPosicionPueblo);
    }
    state.counters["estado"] = estado;
}
BENCHMARK(BM_AnalisisPuebloLlamadaParcial)
    ->DenseRange(1, 5)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);

// A cell area of 128 x 128 cells across the river from (64, 64): the first bridge stands in it,
// the second just outside. Its 60 troops stand on an 8 x 8 lattice 16 cells apart (four places
// short), some in the river; every fifth is the area's own side's, the others go round the four
// enemy sides.
constexpr TCasilla kEsquinaArea{64, 64};
constexpr int kLadoArea = 128;
constexpr int kEntradasArea = 60;
constexpr int kLadosEnemigos = 4;
constexpr int kUnidadesTropaArea = 8;

// The sides' people, troop type and formation.
struct TBandoArea {
    const char* raza;
    const char* tipo;
    const char* formacion;
};
constexpr TBandoArea kPropio = {"Romanos", "LEGIONARIO", "LEGIONARIO_LINEA"};
constexpr TBandoArea kEnemigo = {"Barbaros", "GUERRERO_GALO", "GUERRERO_GALO_LINEA"};

// The river world with the sides, their troops and visibility maps, and the own side's brain
// with its area holding every troop.
class EscenarioArea {
public:
    EscenarioArea() : analisis(true) {
        listo = analisis.Listo() && Poblar() && DarMapaReducidoBanco(&Mundo());
        if (listo) {
            banco::VerPorMapasBanco(Mundo());
            cerebro.PonerCivilizacion(Mundo().DarCivilizaciones()[0]);
            cerebro.PonerMundo(&Mundo());
            const TCasilla ultima{kEsquinaArea.x + kLadoArea - 1, kEsquinaArea.y + kLadoArea - 1};
            listo = area.Init(&cerebro, kEsquinaArea, ultima, 0) == 0 &&
                    area.AnyadirTropas(tropas) == kEntradasArea;
        }
    }
    ~EscenarioArea() { area.End(); }
    EscenarioArea(const EscenarioArea&) = delete;
    EscenarioArea& operator=(const EscenarioArea&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no area"); }
    CMundo& Mundo() { return analisis.Mundo(); }
    CAreaCeldas& Area() { return area; }
    // What the group movement does before it reads the area.
    void Reconstruir() {
        area.Refrescar();
        area.DarCubetas()->Reconstruir();
        area.DarInfluencia()->Reconstruir();
    }

private:
    bool Poblar() {
        for (int c = 0; c <= kLadosEnemigos; c++) {
            const TBandoArea& bando = c == 0 ? kPropio : kEnemigo;
            CCivilizacion* civilizacion =
                Mundo().CrearCivilizacion("Lado", bando.raza, c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
        }
        for (int i = 0; i < kEntradasArea; i++) {
            const int lado = i % (kLadosEnemigos + 1);
            const TBandoArea& bando = lado == 0 ? kPropio : kEnemigo;
            const TVector3 punto =
                CrearVector3(static_cast<float>(kEsquinaArea.x + 8 + 16 * (i % 8)), 0.0f,
                             static_cast<float>(kEsquinaArea.y + 8 + 16 * (i / 8)));
            CTropa* tropa = Mundo().CrearTropa(Mundo().DarCivilizaciones()[lado], 0.0f, punto,
                                               kUnidadesTropaArea, bando.tipo, bando.formacion,
                                               false);
            if (!tropa || !tropas.Anyadir(tropa)) {
                return false;
            }
        }
        return true;
    }

    EscenarioAnalisis analisis;
    CCerebroIA cerebro;
    CAreaCeldas area;
    CLista<CTropa*> tropas;
    bool listo = false;
};

// The counter "puentes" is the bridges the buckets list, "entradas" the area's entries.
void BM_RefrescarArea(benchmark::State& state) {
    EscenarioArea escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Reconstruir();
        benchmark::DoNotOptimize(escenario.Area().DarInfluencia()->DarValorCelda(0, 0));
    }
    state.counters["entradas"] = escenario.Area().DarNumEntradas();
    state.counters["puentes"] = escenario.Area().DarCubetas()->DarPuentes().DarNumElementos();
}
BENCHMARK(BM_RefrescarArea)->Unit(benchmark::kMicrosecond);

// 100 reach searches at maximum cost 30 from starts on a 10 x 10 lattice over the area, with the
// area's influence as danger. The counter "puntos" is the places one round lists.
void BM_CienBusquedasAlcance(benchmark::State& state) {
    EscenarioArea escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    escenario.Reconstruir();
    CAlcanceArea* alcance = escenario.Area().DarAlcance();
    const uint32_t mascaraTerreno = (1u << AGUA_PROFUNDA) | (1u << BLOQUEADO);
    std::vector<TPuntoCoste> salida;
    int64_t puntos = 0;
    for (auto _ : state) {
        puntos = 0;
        for (int i = 0; i < 100; i++) {
            const TCelda inicio{kEsquinaArea.x + 4 + 12 * (i % 10),
                                kEsquinaArea.y + 4 + 12 * (i / 10)};
            alcance->BuscarAlcance(inicio, &salida, 0, mascaraTerreno, 30.0f);
            puntos += static_cast<int64_t>(salida.size());
        }
        benchmark::DoNotOptimize(puntos);
    }
    state.counters["puntos"] = static_cast<double>(puntos);
}
BENCHMARK(BM_CienBusquedasAlcance)->Unit(benchmark::kMicrosecond);

// Villages of the AI data file: a 5 x 4 lattice over the map, each record with the lists a
// village analysis fills (four access lists, its area and a few points of each other kind).
constexpr int kPueblosFichero = 20;
constexpr int kCasillasArea = 400;
constexpr const char* kFicheroDatosIA = "analisis.ia";

escenario_muestra::TPuebloIAEscrito RegistroBanco(const TVector2D& posicion) {
    using escenario_muestra::TCasillaEscrita;
    escenario_muestra::TPuebloIAEscrito registro;
    const int32_t x = static_cast<int32_t>(posicion.x);
    const int32_t y = static_cast<int32_t>(posicion.z);
    registro.casilla = {x, y};
    for (auto& ternas : registro.ternas) {
        for (int32_t i = 0; i < 8; i++) {
            ternas.push_back({{x - 10, y + i}, {x - 10, y + i + 2}, {x - 10, y + i + 1}, 3});
        }
    }
    for (const auto& terna : registro.ternas[0]) {
        registro.puntos[0].push_back(terna.c);
    }
    for (int lista = 1; lista < 7; lista++) {
        for (int32_t i = 0; lista != 4 && i < 20; i++) {
            registro.puntos[lista].push_back({x + i % 5, y - i / 5});
        }
    }
    registro.puntos[5].clear();
    for (int32_t i = 0; i < kCasillasArea; i++) {
        registro.puntos[5].push_back({x - 10 + i % 20, y - 10 + i / 20});
    }
    registro.valor1 = x;
    registro.valor2 = y;
    return registro;
}

// A 256 x 256 world of 20 villages whose AI data file is in the data root.
class EscenarioDatosIA {
public:
    EscenarioDatosIA() {
        listo = DarGestorMemoria().Init(true) == 0 && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioDatosIA() {
        mundo.reset();
        DarGestorMemoria().End();
    }
    EscenarioDatosIA(const EscenarioDatosIA&) = delete;
    EscenarioDatosIA& operator=(const EscenarioDatosIA&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    CMundo* Mundo() { return mundo.get(); }

private:
    bool Poblar() {
        std::error_code codigo;
        std::filesystem::create_directories(carpeta.raiz, codigo);
        std::vector<escenario_muestra::TPuebloIAEscrito> registros;
        for (int i = 0; i < kPueblosFichero; i++) {
            const TVector2D posicion = CrearVector2D(static_cast<float>(30 + 48 * (i % 5)),
                                                     static_cast<float>(30 + 60 * (i / 5)));
            if (!prueba::AnyadirPueblo(mundo.get(), posicion)) {
                return false;
            }
            registros.push_back(RegistroBanco(posicion));
        }
        return escenario_muestra::EscribirDatosIA((carpeta.raiz / kFicheroDatosIA).string(),
                                                  registros);
    }

    CCarpetaBanco carpeta{"analisis_ia", true};
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    bool listo = false;
};

void BM_LeerDatosIA20Pueblos(benchmark::State& state) {
    EscenarioDatosIA escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CDatosIAMapa datos;
    for (auto _ : state) {
        const int resultado = datos.Init(escenario.Mundo(), kFicheroDatosIA);
        benchmark::DoNotOptimize(resultado);
    }
    state.counters["pueblos"] = datos.DarPueblos().DarNumElementos();
}
BENCHMARK(BM_LeerDatosIA20Pueblos)->Unit(benchmark::kMicrosecond);

// --- the influence map ---

constexpr int kTropasPropiasInfluencia = 40;
constexpr int kEnemigosRecordados = 60;
constexpr int kUnidadesTropaInfluencia = 8;

// The river world with its mission sector grid, the own side's 40 troops on a lattice across
// the map and 60 enemies its brain remembers on another, and the brain's influence map.
class EscenarioInfluencia {
public:
    EscenarioInfluencia() : analisis(true) {
        listo = analisis.Listo() && Poblar();
        if (listo) {
            cerebro.PonerCivilizacion(Mundo().DarCivilizaciones()[0]);
            cerebro.PonerMundo(&Mundo());
            Recordar();
            TActitudIA* actitud = cerebro.DarActitud();
            listo = mapa.Init(actitud->decayPotenciaTropas, actitud->thresoldPotenciaTropas,
                              cerebro.DarCivilizacion(), cerebro.DarMemoria(), &cerebro) == 0;
        }
    }
    EscenarioInfluencia(const EscenarioInfluencia&) = delete;
    EscenarioInfluencia& operator=(const EscenarioInfluencia&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no map"); }
    CMundo& Mundo() { return analisis.Mundo(); }
    CMapaInfluencia& Mapa() { return mapa; }

private:
    bool Poblar() {
        auto* datos = new CDatosIAMision;
        if (datos->Init(&Mundo(), "") != 0 || !datos->DarRejilla()) {
            delete datos;
            return false;
        }
        Mundo().PonerDatosIA(datos);
        for (int c = 0; c < 2; c++) {
            const TBandoArea& bando = c == 0 ? kPropio : kEnemigo;
            CCivilizacion* civilizacion =
                Mundo().CrearCivilizacion("Lado", bando.raza, c, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(c);
        }
        CCivilizacion* propia = Mundo().DarCivilizaciones()[0];
        for (int i = 0; i < kTropasPropiasInfluencia; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(12 + 32 * (i % 8)), 0.0f,
                                                static_cast<float>(20 + 48 * (i / 8)));
            if (!Mundo().CrearTropa(propia, 0.0f, punto, kUnidadesTropaInfluencia, kPropio.tipo,
                                    kPropio.formacion, false)) {
                return false;
            }
        }
        return true;
    }
    // Enemies of 1000 to 2900 power, seen up to 1,180 ticks ago, on a 10 x 6 lattice.
    void Recordar() {
        for (int i = 0; i < kEnemigosRecordados; i++) {
            TInfoTropaVista info;
            info.id = 100000 + i;
            info.potencia = 1000 + 100 * (i % 20);
            info.posicion = CrearVector2D(static_cast<float>(8 + 25 * (i % 10)),
                                          static_cast<float>(30 + 40 * (i / 10)));
            info.edad = 20 * i;
            info.mascaraTerrenos = (i % 3 == 0) ? (1u << BOSQUE_CERRADO) : 0u;
            cerebro.DarMemoria()->DarTropasVistas().push_back(info);
        }
    }

    EscenarioAnalisis analisis;
    CCerebroIA cerebro;
    CMapaInfluencia mapa;
    bool listo = false;
};

// One rebuild as a new brain update asks for it. The counter "frente" is the front's sectors.
void BM_ReconstruirInfluencia(benchmark::State& state) {
    EscenarioInfluencia escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Mapa().Invalidar();
        escenario.Mapa().Actualizar(true, true);
        benchmark::DoNotOptimize(escenario.Mapa().DarValor(0, 0));
    }
    state.counters["frente"] = escenario.Mapa().DarFrente().DarNumElementos();
}
BENCHMARK(BM_ReconstruirInfluencia)->Unit(benchmark::kMicrosecond);

// From the map's first corner to the far corner of the same bank (the sector path follows links
// only, and no link crosses the river), for a troop that closed forest and shore do not block.
// The counter "puntos" is the path's length.
void BM_CaminoInfluenciaEsquinas(benchmark::State& state) {
    EscenarioInfluencia escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    escenario.Mapa().Actualizar(true, true);
    CLista<TVector2D> camino;
    bool hay = false;
    for (auto _ : state) {
        hay = escenario.Mapa().BuscarCamino(CrearVector2D(1.0f, 1.0f),
                                            CrearVector2D(kLado - 2.0f, 110.0f), &camino,
                                            nullptr, 0, 0, 0);
        benchmark::DoNotOptimize(hay);
    }
    if (!ListoBanco(state, hay, "no path")) {
        return;
    }
    state.counters["puntos"] = camino.DarNumElementos();
}
BENCHMARK(BM_CaminoInfluenciaEsquinas)->Unit(benchmark::kMicrosecond);

// --- a computer player's view of the map ---

// Blocks of 10 over the river map's single visibility map: the north half seen in squares of 3
// every 7 cells (too few for a block, so every cell is walked), the south half every other cell
// (a block is explored a third of the way through). The counter "explorados" is the blocks
// explored.
void BM_RefrescarMapaExplorado(benchmark::State& state) {
    EscenarioAnalisis escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    escenario.Mundo().CrearMapasVisibilidad(false, 1);
    CMapaVisibilidad* visibilidad = escenario.Mundo().DarMapaVisibilidad(0);
    CMapaExplorado explorado;
    if (!ListoBanco(state, visibilidad != nullptr, "no visibility map")) {
        return;
    }
    for (int z = 0; z < kLado; z++) {
        for (int x = 0; x < kLado; x++) {
            const bool vista = z < kLado / 2 ? x % 7 < 3 && z % 7 < 3 : (x + z) % 2 == 0;
            visibilidad->PonerCelda(x, z, vista ? kCeldaVistaAhora | 1 : 0);
        }
    }
    if (!ListoBanco(state,
                    explorado.Init(kPasoMapaExplorado, visibilidad, &escenario.Mapa()) == 0,
                    "no explored map")) {
        return;
    }
    for (auto _ : state) {
        explorado.Refrescar();
        benchmark::DoNotOptimize(explorado.EstaExplorado(0, 0));
    }
    int64_t explorados = 0;
    for (int32_t c = 0; c < explorado.DarColumnas(); c++) {
        for (int32_t f = 0; f < explorado.DarFilas(); f++) {
            explorados += explorado.EstaExplorado(c, f) ? 1 : 0;
        }
    }
    state.counters["explorados"] = static_cast<double>(explorados);
}
BENCHMARK(BM_RefrescarMapaExplorado)->Unit(benchmark::kMicrosecond);

// The village at (110, 110) north of the river, 800 inhabitants the own side knows, and the own
// side's group of eight troops on the same bank at (200..228, 60), so that a sector path leads
// there (none crosses the river); 40 enemies of 2,000 each remembered on a lattice over the map.
// The mission's AI data gives the sector grid the influence map is built on.
constexpr int kTropasGrupoEvaluacion = 8;
constexpr int kEnemigosEvaluacion = 40;

class EscenarioEvaluacion {
public:
    EscenarioEvaluacion() : analisis(true) { listo = analisis.Listo() && Poblar(); }
    EscenarioEvaluacion(const EscenarioEvaluacion&) = delete;
    EscenarioEvaluacion& operator=(const EscenarioEvaluacion&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no village"); }
    const TEvaluacionPueblo& Evaluacion() const { return evaluacion; }

private:
    bool Poblar() {
        CMundo& mundo = analisis.Mundo();
        CCivilizacion* propia = mundo.CrearCivilizacion("Propia", kPropio.raza, 0, "HUMANA");
        CCivilizacion* enemiga = mundo.CrearCivilizacion("Enemiga", kEnemigo.raza, 1, "HUMANA");
        CPueblo* pueblo = prueba::AnyadirPueblo(
            &mundo, CrearVector2D(static_cast<float>(kPueblo.x), static_cast<float>(kPueblo.y)));
        if (!propia || !enemiga || !pueblo) {
            return false;
        }
        propia->PonerJugador(0);
        enemiga->PonerJugador(1);
        const TVector3 enElCentro{};
        pueblo->PonerPuntoEntrada(&enElCentro);
        pueblo->PonerHabitantes(800);
        // The own side has seen it, so its inhabitants are known.
        pueblo->PonerVista(propia->DarJugador(), kEstructuraVista, pueblo->DarVida());
        pueblo->ActualizarVistaJugador(propia->DarJugador());
        auto* datos = new CDatosIAMision;
        mundo.PonerDatosIA(datos);
        if (datos->Init(&mundo, "") != 0 || !datos->DarRejilla()) {
            return false;
        }
        cerebro.PonerCivilizacion(propia);
        cerebro.PonerMundo(&mundo);
        for (int i = 0; i < kTropasGrupoEvaluacion; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(200 + 4 * i), 0.0f, 60.0f);
            CTropa* tropa = mundo.CrearTropa(propia, 0.0f, punto, kUnidadesTropaArea, kPropio.tipo,
                                             kPropio.formacion, false);
            if (!tropa || !tropas.Anyadir(tropa)) {
                return false;
            }
        }
        for (int i = 0; i < kEnemigosEvaluacion; i++) {
            TInfoTropaVista info;
            info.id = 100000 + i;
            info.jugador = enemiga->DarIndice();
            info.potencia = 2000;
            info.posicion = CrearVector2D(static_cast<float>(16 + 28 * (i % 8)),
                                          static_cast<float>(20 + 48 * (i / 8)));
            cerebro.DarMemoria()->DarTropasVistas().push_back(info);
        }
        return grupos.Anyadir(&tropas) &&
               evaluacion.Init(&cerebro, pueblo->DarHandle(), &grupos) == 0;
    }

    EscenarioAnalisis analisis;
    CCerebroIA cerebro;
    CLista<CTropa*> tropas;
    CLista<CLista<CTropa*>*> grupos;
    TEvaluacionPueblo evaluacion;
    bool listo = false;
};

// The counter "puntuacion" is the village's score.
void BM_EvaluarPueblo(benchmark::State& state) {
    EscenarioEvaluacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    float puntuacion = 0.0f;
    for (auto _ : state) {
        puntuacion = escenario.Evaluacion().EvaluarPueblo();
        benchmark::DoNotOptimize(puntuacion);
    }
    state.counters["puntuacion"] = puntuacion;
}
BENCHMARK(BM_EvaluarPueblo)->Unit(benchmark::kMicrosecond);

// --- the logic step of eight computer players ---

constexpr int kJugadoresPaso = 8;
constexpr int kTropasJugador = 30;
constexpr int kTropasLucha = 6;
constexpr int kRondaExplorado = 15;
// Each pair fights north of the river about (64 k + 32, 60); its area is 64 cells a side.
constexpr int kLadoAreaLucha = 64;

// One computer player: its brain with the influence map over the mission's sector grid, its
// explored map, its fighting group with the group's cell area, and the 6 enemies it engages.
struct TJugadorPaso {
    CCerebroIA cerebro;
    CMapaInfluencia influencia;
    CMapaExplorado explorado;
    CBatallon grupo;
    CAreaCeldas area;
    TCandidatoObjetivo candidatos[kTropasLucha];
    TCeldasRecientes recientes[kTropasLucha];
    TReservaPosicion reservas[kTropasLucha];
    int32_t luchadoras[kTropasLucha] = {};
};

class EscenarioPaso {
public:
    EscenarioPaso() : analisis(true) {
        PonerSemillaAleatorio(12345);
        listo = analisis.Listo() && Mundo().PrepararCaminos() == 0 && DatosIA() && Poblar();
        if (listo) {
            banco::VerPorMapasBanco(Mundo());
            listo = DarMapaReducidoBanco(&Mundo());
        }
        for (int j = 0; listo && j < kJugadoresPaso; j++) {
            listo = Preparar(j);
        }
    }
    ~EscenarioPaso() {
        for (auto& jugador : jugadores) {
            jugador->area.End();
            jugador->grupo.End();
        }
    }
    EscenarioPaso(const EscenarioPaso&) = delete;
    EscenarioPaso& operator=(const EscenarioPaso&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no players"); }
    CMundo& Mundo() { return analisis.Mundo(); }

    // The subsystem's work for every player in one logic step; the decisions that gave an
    // order are counted.
    void PasoIA() {
        for (int j = 0; j < kJugadoresPaso; j++) {
            TJugadorPaso& jugador = *jugadores[j];
            jugador.influencia.Invalidar();
            jugador.influencia.Actualizar(true, true);
            jugador.area.Refrescar();
            jugador.area.DarCubetas()->Reconstruir();
            jugador.area.DarInfluencia()->Reconstruir();
            for (int t = 0; t < kTropasLucha; t++) {
                CPosicionamientoCombate decision;
                if (decision.Init(&jugador.cerebro, &jugador.grupo, jugador.luchadoras[t]) != 0) {
                    continue;
                }
                ordenes += decision.Actualizar(jugador.candidatos, kTropasLucha, &jugador.area,
                                               0, &jugador.reservas[t]) != 0;
                decision.End();
            }
            if (paso % kRondaExplorado == j) {
                jugador.explorado.Refrescar();
            }
        }
        paso++;
    }
    int64_t DarOrdenes() const { return ordenes; }

private:
    bool DatosIA() {
        auto* datos = new CDatosIAMision;
        Mundo().PonerDatosIA(datos);
        return datos->Init(&Mundo(), "") == 0 && datos->DarRejilla();
    }
    static TVector2D CentroLucha(int par) {
        return CrearVector2D(static_cast<float>(64 * par + 32), 60.0f);
    }
    // Player j's 30 troops: the first 6 in a column facing its pair's other player 10 cells off,
    // the rest on a lattice south of the river in the player's own strip of 32 columns.
    bool Poblar() {
        for (int j = 0; j < kJugadoresPaso; j++) {
            const TBandoArea& bando = j % 2 == 0 ? kPropio : kEnemigo;
            CCivilizacion* civilizacion = Mundo().CrearCivilizacion("Lado", bando.raza, j, "HUMANA");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(j);
            jugadores.push_back(std::make_unique<TJugadorPaso>());
            const TVector2D centro = CentroLucha(j / 2);
            const float lado = j % 2 == 0 ? -5.0f : 5.0f;
            for (int i = 0; i < kTropasJugador; i++) {
                const TVector2D punto =
                    i < kTropasLucha
                        ? CrearVector2D(centro.x + lado, centro.z - 10.0f + 4.0f * float(i))
                        : CrearVector2D(float(4 + 32 * j + 8 * (i % 4)), float(150 + 12 * (i / 4)));
                CTropa* tropa =
                    Mundo().CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0.0f, punto.z),
                                       kUnidadesTropaArea, bando.tipo, bando.formacion, false);
                if (!tropa) {
                    return false;
                }
                if (i < kTropasLucha) {
                    jugadores[j]->luchadoras[i] = tropa->DarHandle();
                }
            }
        }
        return true;
    }
    // The brain remembers the other player's 30 troops; its group holds its fighters and its
    // area the 12 fighters of the pair, the candidates being the other player's 6.
    bool Preparar(int j) {
        TJugadorPaso& jugador = *jugadores[j];
        CCivilizacion* civilizacion = Mundo().DarCivilizaciones()[j];
        CCivilizacion* otra = Mundo().DarCivilizaciones()[j ^ 1];
        jugador.cerebro.PonerCivilizacion(civilizacion);
        jugador.cerebro.PonerMundo(&Mundo());
        for (auto* nodo = otra->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            TInfoTropaVista info;
            info.id = nodo->elemento->DarHandle();
            info.jugador = otra->DarIndice();
            info.potencia = 1000;
            info.posicion = nodo->elemento->DarPosicion2D();
            jugador.cerebro.DarMemoria()->DarTropasVistas().push_back(info);
        }
        TActitudIA* actitud = jugador.cerebro.DarActitud();
        const TVector2D centro = CentroLucha(j / 2);
        const TCasilla desde{static_cast<int>(centro.x) - kLadoAreaLucha / 2,
                             static_cast<int>(centro.z) - kLadoAreaLucha / 2};
        const TCasilla hasta{desde.x + kLadoAreaLucha - 1, desde.y + kLadoAreaLucha - 1};
        if (jugador.influencia.Init(actitud->decayPotenciaTropas, actitud->thresoldPotenciaTropas,
                                    civilizacion, jugador.cerebro.DarMemoria(),
                                    &jugador.cerebro) != 0 ||
            jugador.explorado.Init(kPasoMapaExplorado,
                                   Mundo().DarMapaVisibilidad(civilizacion->DarIndice()),
                                   &Mundo().DarMapa()) != 0 ||
            jugador.grupo.Init(&Mundo(), &jugador.cerebro, civilizacion) != 0 ||
            jugador.area.Init(&jugador.cerebro, desde, hasta, CAreaCeldas::COBERTURA_1) != 0) {
            return false;
        }
        const TJugadorPaso& rival = *jugadores[j ^ 1];
        for (int t = 0; t < kTropasLucha; t++) {
            jugador.grupo.AnyadirTropa(jugador.luchadoras[t]);
            jugador.area.AnyadirTropa(jugador.luchadoras[t]);
            jugador.area.AnyadirTropa(rival.luchadoras[t]);
            jugador.candidatos[t].id = rival.luchadoras[t];
            jugador.reservas[t].recientes = &jugador.recientes[t];
        }
        return jugador.grupo.NumTropas() == kTropasLucha;
    }

    EscenarioAnalisis analisis;
    std::vector<std::unique_ptr<TJugadorPaso>> jugadores;
    int64_t paso = 0;
    int64_t ordenes = 0;
    bool listo = false;
};

// One world step and the subsystem's work after it, as the game steps its AI after the world;
// only the AI's part is timed. The counter "ordenes" is the decisions per step that ordered
// something.
void BM_PasoLogicoAnalisisIA(benchmark::State& state) {
    EscenarioPaso escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        escenario.Mundo().Actualizar();
        state.ResumeTiming();
        escenario.PasoIA();
    }
    state.counters["ordenes"] = benchmark::Counter(static_cast<double>(escenario.DarOrdenes()),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PasoLogicoAnalisisIA)->Unit(benchmark::kMillisecond);

// The same world's step alone, for comparison.
void BM_PasoLogicoMundo(benchmark::State& state) {
    EscenarioPaso escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Mundo().Actualizar();
    }
}
BENCHMARK(BM_PasoLogicoMundo)->Unit(benchmark::kMillisecond);

}  // namespace
