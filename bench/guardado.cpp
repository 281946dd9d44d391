// The world block of a saved game: the sample mission stepped 300 ticks under orders (an armed
// troop sent against another), saved, and loaded into a fresh world (its scenario files read
// again and its script compiled again).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "MisionMuestraBanco.h"
#include "base/GestorMemoria.h"
#include "combat/ComportamientoTropa.h"
#include "defs/Definiciones.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTicks = 300;

int Pasar(CMundo* mundo, const std::string& ruta, bool escribir) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(
        ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
    archivo.PonerEscribiendo(escribir);
    CContextoSerializacion contexto;
    const int resultado = mundo->Serializar(&archivo, &contexto);
    archivo.Cerrar();
    return resultado;
}

// The sample mission in a data root of the benchmark's own, played and saved once.
class EscenarioGuardado : public banco::CMisionMuestraBanco {
public:
    EscenarioGuardado() : CMisionMuestraBanco("guardado") {
        listo = listo && Jugar() && Pasar(mundo.get(), DarRuta(), true) == 0;
    }

    std::string DarRuta() const { return raiz + "/partida.sav"; }
    bool Listo(benchmark::State& state) const {
        return CMisionMuestraBanco::Listo(state, "the sample mission does not play");
    }

private:
    // Every side sees through its own map; the legionaries are sent against the Gallic lookouts
    // and the other Roman troops march while the world steps.
    bool Jugar() {
        banco::VerPorMapasBanco(*mundo);
        CCivilizacion* romanos = mundo->BuscarObjetoPorNombre("Romanos");
        if (!romanos ||
            !banco::OrdenarAtaqueBanco(banco::BuscarTropaMision(*mundo, "Romanos", "PrimeraCohorte"),
                                       banco::BuscarTropaMision(*mundo, "Barbaros", "Vigias"))) {
            return false;
        }
        float desplazamiento = 6.0f;
        for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarComportamiento()->TieneObjetivo()) {
                continue;
            }
            const TVector2D punto = nodo->elemento->DarPosicion2D();
            (void)nodo->elemento->Mover(CrearVector2D(punto.x + desplazamiento, punto.z + 4.0f),
                                        0, -1);
            desplazamiento = -desplazamiento;
        }
        for (int i = 0; i < kTicks; i++) {
            mundo->Actualizar();
        }
        return true;
    }
};

EscenarioGuardado& Escenario() {
    static EscenarioGuardado escenario;
    return escenario;
}

void BM_GuardarMundo(benchmark::State& state) {
    EscenarioGuardado& escenario = Escenario();
    if (!escenario.Listo(state)) {
        return;
    }
    const std::string ruta = escenario.DarRuta() + ".otra";
    for (auto _ : state) {
        if (Pasar(&escenario.Mundo(), ruta, true) != 0) {
            state.SkipWithError("the world does not save");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(ruta));
}
BENCHMARK(BM_GuardarMundo)->Unit(benchmark::kMillisecond);

void BM_CargarMundo(benchmark::State& state) {
    EscenarioGuardado& escenario = Escenario();
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        CMundo cargado;
        if (Pasar(&cargado, escenario.DarRuta(), false) != 0) {
            state.SkipWithError("the saved world does not load");
            return;
        }
        cargado.Cerrar();
    }
}
BENCHMARK(BM_CargarMundo)->Unit(benchmark::kMillisecond);

}  // namespace
