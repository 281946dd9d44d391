// Structures' per-tick work on a 256 x 256 map: 300 structures stepped once (what each of 8
// civilizations sees of them through its visibility map, and their fire), their 4 x 4
// footprints stamped on the logic map and restored, 20 villages stepped with 50 villagers
// each walking their routes, and the passage checks of 20 fortress gates among 200 troops.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "structures/Puerta.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Divides evenly into the eight 32-column bands that Poblar hands out, one per civilization. The
// rows of structures, villages and fortresses are spaced to stay inside this side too, so a
// smaller map means revisiting their origins.
constexpr int kLado = 256;
constexpr int kEstructuras = 300;
constexpr int kCivilizaciones = 8;
constexpr int kCasillasLado = 4;
constexpr int kPueblos = 20;
constexpr int kAldeanos = 50;
constexpr int kPuertas = 20;
constexpr int kTropasPorPuerta = 10;
// A fortress's side in cells; its gate stands in the middle of its west wall.
constexpr int kLadoFortaleza = 20;

// Writes the text to a temporary file and hands its path to the reader; whether it read.
template <class FLeer>
bool LeerTextoTemporal(const char* nombre, const std::string& texto, FLeer leer) {
    // The name is fixed, so two runs at once would share the file in the temporary directory. The
    // text is written in binary mode, which keeps its \r\n line ends as they stand.
    const std::filesystem::path ruta = std::filesystem::temp_directory_path() / nombre;
    std::FILE* fichero = std::fopen(ruta.c_str(), "wb");
    if (!fichero) {
        return false;
    }
    std::fputs(texto.c_str(), fichero);
    // Closing flushes the buffered text, so it must come before the reader opens the same path.
    std::fclose(fichero);
    // The reader follows the convention of returning 0 on success. The file is removed afterwards
    // whether or not it was read.
    const bool leido = leer(ruta.c_str()) == 0;
    std::filesystem::remove(ruta);
    return leido;
}

// A world with 8 civilizations whose maps each see a band of the map, and 300 structures of a
// 4 x 4 footprint in rows across it.
class EscenarioEstructuras {
public:
    EscenarioEstructuras() {
        // The chain stops at the first failure and its order matters: the memory manager and an
        // empty definition list come first, then the definitions, then the world and its map, and
        // last Poblar, which places structures by the name FUERTE on that map. After a failure
        // listo stays false and the destructor still undoes what was built.
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                Definir("FUERTE", "ATACABLE") && Definir("ALDEA", "PUEBLO") &&
                Definir("PORTON", "PUERTA") && DefinirPueblo() &&
                mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    // Structures, villages and gates were initialised with a pointer to the world, so they are
    // deleted while it still exists.
    ~EscenarioEstructuras() {
        for (CEstructura* estructura : estructuras) {
            delete estructura;
        }
        for (CPueblo* pueblo : pueblos) {
            delete pueblo;
        }
        for (CPuerta* puerta : puertas) {
            delete puerta;
        }
        // Released by hand because members are destroyed only after this body ends, by which time
        // the definitions and the memory manager would already be gone.
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

    // Villages of 50 inhabitants over 50 routes: one villager on each.
    bool Aldear() {
        // A fixed seed makes the random sequence start from the same point in every run, so
        // timings can be compared.
        PonerSemillaAleatorio(1);
        for (int i = 0; i < kPueblos; i++) {
            auto* pueblo = new CPueblo;
            // Five columns by four rows: village 7 is in column 2, row 1, at x = 20 + 96 = 116 and
            // z = 20 + 60 = 80. The routes reach 8 cells to either side, well short of the next
            // village 48 cells away.
            const float x = 20.0f + static_cast<float>((i % 5) * 48);
            const float z = 20.0f + static_cast<float>((i / 5) * 60);
            if (pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "ALDEA", "", mundo.get(), kAldeanos,
                             kAldeanos, -1, nullptr, "ALDEA_BANCO") != 0) {
                // It is not in the vector yet, so the destructor would not free it.
                delete pueblo;
                return false;
            }
            pueblos.push_back(pueblo);
            // One step is taken here, so the first update of a village falls outside the timed
            // loop.
            pueblo->Actualizar();
        }
        return true;
    }

    // Fortresses of player 1, each with a gate in its west wall, and ten troops of player 0
    // about each gate: five outside walking in, whom the gate does not let through, and five
    // standing inside. The gates stay shut, so every check walks the whole list.
    bool Fortificar() {
        // The troops below name SOLDADO and CUADRO, and the outer ones are given a route, so the
        // definitions and the world's path data have to be ready before the loop.
        if (!DefinirSoldado() || mundo->PrepararCaminos() != 0) {
            return false;
        }
        CCivilizacion* asaltante = mundo->DarCivilizaciones()[0];
        for (int i = 0; i < kPuertas; i++) {
            const float x0 = 20.0f + static_cast<float>((i % 5) * 48);
            const float z0 = 20.0f + static_cast<float>((i / 5) * 60);
            CFortaleza* fortaleza = Fortaleza(i, x0, z0);
            auto* puerta = new CPuerta;
            const float zPuerta = z0 + kLadoFortaleza / 2.0f;
            // The null test comes first, so Init is not given a missing fortress. For the first
            // fortress x0 and z0 are 20, and its gate stands at (20, 30), turned by pi radians.
            if (!fortaleza || puerta->Init(CrearVector3(x0, 0.0f, zPuerta), 3.14159265f, "PORTON",
                                           "", mundo.get(), fortaleza) != 0) {
                delete puerta;
                return false;
            }
            puertas.push_back(puerta);
            for (int k = 0; k < kTropasPorPuerta / 2; k++) {
                // Runs from -2 to 2, spreading the five troops on each side one cell apart along
                // the wall, centred on the gate. With x0 = 20, the outer ones start from x = 17
                // back to 15.4 and the inner ones from 23 up to 24.2.
                const float lado = static_cast<float>(k - 2);
                CTropa* fuera = mundo->CrearTropa(
                    asaltante, 0.0f, CrearVector3(x0 - 3.0f - 0.4f * k, 0.0f, zPuerta + lado), 4,
                    "SOLDADO", "CUADRO", false);
                CTropa* dentro = mundo->CrearTropa(
                    asaltante, 0.0f, CrearVector3(x0 + 3.0f + 0.3f * k, 0.0f, zPuerta + lado), 4,
                    "SOLDADO", "CUADRO", false);
                if (!fuera || !dentro) {
                    return false;
                }
                // The target lies 10 cells behind the west wall, so the way there leads through
                // the gate. The inner troops get neither a route nor the moving state.
                fuera->DarMovimiento()->NuevaRuta(CrearVector2D(x0 + 10.0f, zPuerta), -1);
                fuera->DarControl().PonerEstado(ESTADO_MOVER);
            }
        }
        return true;
    }

    // These three vectors own their objects, which the destructor deletes. The benchmarks walk
    // them directly.
    std::vector<CEstructura*> estructuras;
    std::vector<CPueblo*> pueblos;
    std::vector<CPuerta*> puertas;

private:
    // A foot soldier that stands in squares of 4 to 12.
    static bool DefinirSoldado() {
        const std::string formaciones =
            "{\r\n*FORMACION\r\n{\r\n*IDENTIFICADOR CUADRO\r\n*FUNCION 1 "
            "OPERACION_SQRT_UP\r\n*MINIMO_UNIDADES 4\r\n*MAXIMO_UNIDADES 12\r\n"
            "*FLAG FLAG_MOVIBLE\r\n}\r\n}\r\n";
        auto* soldado = CrearDefinicion<TDefUnidad>();
        // The formation file has to be loaded before CUADRO is looked up below, since the
        // soldier's definition keeps the result of that search.
        if (!soldado || !LeerTextoTemporal("varnholt_bench_formaciones.dat", formaciones,
                                           [](const char* ruta) { return CargarFormaciones(ruta); })) {
            return false;
        }
        std::strcpy(soldado->tipo, "SOLDADO");
        soldado->base = InternarNombre("INFANTERIA_PESADA");
        soldado->vida = 10;
        soldado->formacionEstandar = BuscarDefFormacion("CUADRO");
        return DarListaDefUnidades()->Anyadir(soldado) != nullptr;
    }
    // A fortress of player 1 whose corner cell is (x0, z0), its cells inside marked.
    CFortaleza* Fortaleza(int indice, float x0, float z0) {
        auto* fortaleza = new CFortaleza;
        CMapaLogico& mapa = mundo->DarMapa();
        fortaleza->Init(&mapa, indice, CrearVector2D(x0, z0),
                        CrearVector2D(x0 + kLadoFortaleza, z0 + kLadoFortaleza));
        // The attackers belong to player 0, so a different owner here makes them outsiders to the
        // gate.
        fortaleza->duenyo = 1;
        // Until the insertion succeeds the fortress belongs to this function, hence the delete.
        // Afterwards this class keeps no pointer to free it with.
        if (mapa.DarFortalezas().Insertar(fortaleza, -1) != 0) {
            delete fortaleza;
            return nullptr;
        }
        for (int z = 0; z < kLadoFortaleza; z++) {
            // Starts at 1 to leave out the west column, where the gate stands: 19 x 20 = 380 cells
            // are marked as inside.
            for (int x = 1; x < kLadoFortaleza; x++) {
                const uint32_t palabra = FLAG_INTERIOR_FORTALEZA;
                // The row z goes first here, unlike PonerCelda of the visibility map, which takes
                // x first. Both words of the cell receive the flag.
                mapa.PonerCasilla(static_cast<int>(z0) + z, static_cast<int>(x0) + x,
                                  TCasillaLogica{{palabra, palabra}});
            }
        }
        return fortaleza;
    }
    // The villagers' critter and a village whose 50 routes each walk back and forth across it.
    static bool DefinirPueblo() {
        auto* aldeano = CrearDefinicion<TDefUnidad>();
        if (!aldeano) {
            return false;
        }
        std::strcpy(aldeano->tipo, "ALDEANO");
        aldeano->base = InternarNombre("ALDEANO");
        aldeano->vida = 10;
        aldeano->velocidad = 0.2f;
        aldeano->velocidadGiro = 1.0f;
        // The villager is in the unit list before the village text that names ALDEANO is read.
        DarListaDefUnidades()->Anyadir(aldeano);
        std::string texto = "{\r\n*PUEBLO\r\n{\r\n*TIPO ALDEA_BANCO\r\n*GRUPO_INDIVIDUOS\r\n{\r\n"
                            "*INDIVIDUO ALDEANO\r\n";
        for (int r = 0; r < kAldeanos; r++) {
            // Lanes repeat every ten routes, from -5 to 4, so five villagers share each one: route
            // 13 gives 3 - 5 = -2.
            const std::string z = std::to_string(r % 10 - 5);
            // Each route first jumps to x = -8, then walks to 8, back to -8 and to 8 again,
            // relative coordinates that span 16 cells.
            texto += "*ORDEN { *TELETRANSPORTAR -8 " + z + " *IR_A_PUNTO 8 " + z +
                     " 0 ir *IR_A_PUNTO -8 " + z + " 0 volver *IR_A_PUNTO 8 " + z + " 0 ir }\r\n";
        }
        texto += "}\r\n}\r\n}\r\n";
        return LeerTextoTemporal("varnholt_bench_pueblos.dat", texto,
                                 [](const char* ruta) { return CargarFicheroDefiniciones(ruta); });
    }
    static bool Definir(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        if (!definicion || definicion->PonerValoresPorDefecto() != 0) {
            return false;
        }
        std::strcpy(definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 500;
        // Half the side, 2, so the four corners run from -2 to 2 and the footprint is centred on
        // the structure's position. All three structure definitions share it.
        const float m = kCasillasLado / 2.0f;
        for (TPuntoSuperficie p : {TPuntoSuperficie{-m, 0, -m}, TPuntoSuperficie{m, 0, -m},
                                   TPuntoSuperficie{m, 0, m}, TPuntoSuperficie{-m, 0, m}}) {
            if (definicion->puntosSuperficie.Insertar(p, -1) != 0) {
                return false;
            }
        }
        definicion->CalcularSuperficie();
        // Both grids need their size before the loop below writes to their cells.
        if (definicion->casillas.Init(kCasillasLado, kCasillasLado) != 0 ||
            definicion->terrenos.Init(kCasillasLado, kCasillasLado) != 0) {
            return false;
        }
        for (int i = 0; i < kCasillasLado; i++) {
            for (int j = 0; j < kCasillasLado; j++) {
                definicion->casillas[i][j] = true;
                // The terrain value is shifted into its field and combined with the impassable
                // flag, for all 16 cells.
                definicion->terrenos[i][j] = (31u << kBitTerreno) | FLAG_NOPASABLE;
            }
        }
        DarListaDefEstructuras()->Anyadir(definicion);
        return true;
    }
    bool Poblar() {
        for (int i = 0; i < kCivilizaciones; i++) {
            CCivilizacion* civilizacion = mundo->NuevaCivilizacion(i == 0 ? "A" : "B");
            if (!civilizacion) {
                return false;
            }
            civilizacion->PonerJugador(i);
            // Once added, the civilization is left to the world. Only a refused one is deleted
            // here.
            if (!mundo->AnyadirCivilizacion(civilizacion)) {
                delete civilizacion;
                return false;
            }
        }
        mundo->CrearMapasVisibilidad(true, kCivilizaciones);
        for (int i = 0; i < kCivilizaciones; i++) {
            CMapaVisibilidad* mapa = mundo->DarMapaVisibilidad(i);
            // The test of the map sits in the loop condition, so a player without a visibility map
            // is passed over.
            for (int z = 0; mapa && z < kLado; z++) {
                for (int x = 0; x < kLado; x++) {
                    // Column 70 gives 70 / 32 = 2, so only player 2 sees it, and its band covers
                    // columns 64 to 95.
                    mapa->PonerCelda(x, z, (x / 32) % kCivilizaciones == i ? 0x7F : 0);
                }
            }
        }
        for (int i = 0; i < kEstructuras; i++) {
            auto* estructura = new CEstructura;
            // Twenty columns by fifteen rows: structure 47 is in column 7, row 2, at x = 92 and z
            // = 40. Columns 2, 10 and 18 fall on x = 32, 128 and 224, so those footprints straddle
            // two visibility bands.
            const float x = 8.0f + static_cast<float>((i % 20) * 12);
            const float z = 8.0f + static_cast<float>((i / 20) * 16);
            if (estructura->Init(CrearVector3(x, 0.0f, z), 0.0f, "FUERTE", "", mundo.get(), false) !=
                0) {
                delete estructura;
                return false;
            }
            estructuras.push_back(estructura);
        }
        return true;
    }

    bool listo = false;
    // Created before the constructor's body runs, so the object exists before the memory manager
    // is started. Reiniciar and the map's Init wait until after that.
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
};

void BM_ActualizarEstructuras(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        for (CEstructura* estructura : escenario.estructuras) {
            estructura->Actualizar();
        }
    }
    // An item is one structure stepped, so the reported rate is structures per second, 300 to an
    // iteration.
    state.SetItemsProcessed(state.iterations() * kEstructuras);
}
BENCHMARK(BM_ActualizarEstructuras);

void BM_MarcarYDesmarcar(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        for (CEstructura* estructura : escenario.estructuras) {
            // Unmarking before marking leaves the footprint stamped at the end of each pass, so
            // every iteration starts from the same state.
            estructura->DesmarcarDeMapa();
            estructura->MarcarEnMapa();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEstructuras);
}
BENCHMARK(BM_MarcarYDesmarcar);

// One tick of 20 villages whose 50 villagers each walk their routes.
void BM_ActualizarPueblos(benchmark::State& state) {
    EscenarioEstructuras escenario;
    // Aldear runs only on a world that was built. The 300 structures stand in it too, but are not
    // stepped here.
    if (!escenario.Listo(state) || !escenario.Aldear()) {
        state.SkipWithError("no villages");
        return;
    }
    for (auto _ : state) {
        for (CPueblo* pueblo : escenario.pueblos) {
            pueblo->Actualizar();
        }
    }
    // Counted per villager, 20 x 50 = 1000 items an iteration, although Actualizar is called once
    // per village.
    state.SetItemsProcessed(state.iterations() * kPueblos * kAldeanos);
}
BENCHMARK(BM_ActualizarPueblos);

// One passage check of each of 20 gates, each among ten troops.
void BM_ComprobarPasoPuertas(benchmark::State& state) {
    EscenarioEstructuras escenario;
    if (!escenario.Listo(state) || !escenario.Fortificar()) {
        state.SkipWithError("no fortresses");
        return;
    }
    for (auto _ : state) {
        for (CPuerta* puerta : escenario.puertas) {
            // Nothing in this loop steps the troops or the world, so the checks keep meeting the
            // arrangement that Fortificar set up.
            puerta->ComprobarPaso();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPuertas);
}
BENCHMARK(BM_ComprobarPasoPuertas);

}  // namespace
