// The world's hot paths: one logic step of a 256 x 256 world with eight civilizations and their
// visibility maps, 300 structures and 1,000 projectiles in flight, and the entity lookup by id
// that game objects run hundreds of times a tick, for live, stale and missing ids.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "movement/Proyectil.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kCivilizaciones = 8;
constexpr int kEstructuras = 300;
constexpr int kProyectiles = 1000;

// A projectile filed in the world without a flight: it stays where it is put.
class CProyectilQuieto : public CProyectil {
public:
    int Init(CMundo* mundo) { return RegistrarSinVuelo(mundo); }
};

// A world stepped headless: every civilization with its map, structures spread over the map and
// projectiles that keep flying.
class EscenarioMundo {
public:
    EscenarioMundo() {
        listo = DarGestorMemoria().Init(true) == 0;
        // The world's blocks come from the memory manager just started.
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioMundo() {
        mundo.reset();
        DarGestorMemoria().End();
    }

    CMundo& Mundo() { return *mundo; }
    // An id of a live structure, of an ended one, and none.
    int32_t DarIdVivo() const { return idVivo; }
    int32_t DarIdViejo() const { return idViejo; }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

private:
    bool Poblar() {
        for (int i = 0; i < kCivilizaciones; i++) {
            auto* civilizacion = new CCivilizacion;
            civilizacion->PonerIndice(i);
            civilizacion->PonerLocal(i == 0);
            if (!mundo->AnyadirCivilizacion(civilizacion)) {
                delete civilizacion;
                return false;
            }
        }
        mundo->CrearMapasVisibilidad(true, kCivilizaciones);
        for (int i = 0; i < kEstructuras; i++) {
            auto* estructura = new CEstructura;
            if (estructura->Init(mundo.get()) != 0 ||
                mundo->DarIdsEstructuras().Insertar(estructura->DarHandle(), -1) != 0) {
                delete estructura;
                return false;
            }
            estructura->PonerPosicion3D(
                CrearVector3(static_cast<float>(i % 17 * 15), 0.0f, static_cast<float>(i / 17 * 14)));
            idVivo = estructura->DarHandle();
        }
        auto viejo = std::make_unique<CEstructura>();
        if (viejo->Init(mundo.get()) != 0) {
            return false;
        }
        idViejo = viejo->DarHandle();
        for (int i = 0; i < kProyectiles; i++) {
            auto* proyectil = new CProyectilQuieto;
            if (proyectil->Init(mundo.get()) != 0) {
                delete proyectil;
                return false;
            }
            proyectil->PonerPosicion(
                CrearVector3(static_cast<float>(i % kLado), 2.0f, static_cast<float>(i / 4)));
            mundo->AnyadirProyectil(proyectil);
        }
        return mundo->DarProyectilesVolando().DarNumElementos() == kProyectiles;
    }

    bool listo = false;
    std::unique_ptr<CMundo> mundo;
    int32_t idVivo = -1;
    int32_t idViejo = -1;
};

void BM_ActualizarMundo(benchmark::State& state) {
    EscenarioMundo escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Mundo().Actualizar();
    }
    state.counters["proyectiles"] = escenario.Mundo().DarProyectilesVolando().DarNumElementos();
}
BENCHMARK(BM_ActualizarMundo);

// Arguments: 0 a live id, 1 the id of an ended entity, 2 the id -1.
void BM_BuscarHandle(benchmark::State& state) {
    EscenarioMundo escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    const int32_t ids[] = {escenario.DarIdVivo(), escenario.DarIdViejo(), -1};
    const int32_t id = ids[state.range(0)];
    const CTablaEntes& tabla = escenario.Mundo().DarTablaEntes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabla.BuscarHandle(id));
    }
}
BENCHMARK(BM_BuscarHandle)->ArgName("vivo_viejo_ninguno")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
