// The orders' hot path: 1,000 mixed player orders over 50 troops of 16 soldiers, each naming five
// troops, given through the manager's issue methods (checked, encoded and queued) and run by the
// single-player manager at the next step (issue and dispatch), and the same orders read back from
// one message stream and run through the dispatcher alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "TropaBanco.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "orders/BufferMensaje.h"
#include "orders/ControladorJuego.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/InterfazRed.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Two timings share one scene: a small world whose troops, all of one civilization, are kept by
// handle in ids. The constructor sets up definitions, world, troops and manager in that order, and
// listo turns false when a checked step fails, on which both benchmarks leave early. One calls Dar
// for each order and then steps the manager once, so issuing and running are timed together. The
// other builds its bytes with Escribir before the clock starts and times only the reading and
// running. For a given i, Dar and Escribir choose the same order type and the same troops.
constexpr int kLado = 128;
constexpr int kTropas = 50;
constexpr int kUnidadesTropa = 16;
constexpr int kOrdenes = 1000;
constexpr int kTropasPorOrden = 5;
constexpr float kColumnas = 4.0f;

// The order types of the mix, in turn.
constexpr int32_t kMezcla[] = {ORDEN_MARCAR_TROPAS,  ORDEN_PONER_CORRIENDO, ORDEN_CAMBIO_ACTITUD,
                               ORDEN_HOLD_POSITION,  ORDEN_MOVER_LIBREMENTE, ORDEN_ATACAR,
                               ORDEN_MOVER_TROPAS,   ORDEN_CAMBIO_FORMA_SIGUIENTE};

// A mode that leads only to the world, with null for the camera and the interface. It borrows the
// world: the scene owns it and fills the pointer in.
class ModoBanco : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return mundo; }
    CMundo* mundo = nullptr;
};

class EscenarioOrdenes {
public:
    EscenarioOrdenes() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        // Poblar asks for its troops by this name, so the two strings have to agree.
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        // Only the address is stored here; Formacion fills the object in just below.
        definicion->formacionEstandar = &formacion;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr && Formacion();
        mundo = std::make_unique<CMundo>();
        modo.mundo = mundo.get();
        mundo->PonerModoJuego(&modo);
        // The order matters, and the first failure stops the rest: the planner is given the map,
        // Poblar places troops on it, and the manager comes last because it is handed a mode that
        // must already lead to the world.
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->DarPlanificadorGrupos().Init(&mundo->DarMapa(), mundo.get()) == 0 &&
                Poblar() && gestor.Init(&modo) == 0;
    }
    ~EscenarioOrdenes() {
        // Teardown runs opposite to the setup. The world is reset by hand because its unique_ptr
        // would otherwise destroy it only after this body, when the definitions and the memory
        // manager are already gone.
        gestor.End();
        mundo.reset();
        Liberar(formacion.funcion);
        formacion.funcion = nullptr;
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    CGestorRedJuegoLocal& Gestor() { return gestor; }

    // Order i of the mix, appended to the buffer as a network message.
    void Escribir(int i, CBufferMensaje* buffer) {
        TValoresOrden valores;
        // The mix has eight types, an even number, so this flag is tied to the type: those at even
        // places in kMezcla get true, those at odd places false.
        valores.logico = i % 2 == 0;
        valores.id = -1;
        valores.punto = CrearVector2D(static_cast<float>(20 + i % 60), static_cast<float>(20 + i % 40));
        TListaSeleccion seleccion;
        // Five neighbouring indices, wrapping at 50, so no troop is named twice in one order:
        // order 7 starts at 49 and names 49, 0, 1, 2 and 3. As 7 and 50 share no factor, the
        // starting troop repeats only after 50 orders.
        for (int k = 0; k < kTropasPorOrden; k++) {
            (void)seleccion.Anyadir(new TEntradaSeleccion{ids[(i * 7 + k) % kTropas], ENTRADA_TROPA});
        }
        // The header goes first, then the body; BM_DespacharOrdenes counts on this order when it
        // reads the stream.
        CCodificadorOrdenes& codificador = gestor.DarCodificador();
        (void)codificador.EscribirCabecera(buffer);
        (void)codificador.CodificarPorTipo(kMezcla[i % std::size(kMezcla)], &valores, &seleccion,
                                           buffer, true);
        CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    }

    // Order i of the mix given through its issue method; the attack names a troop of its own
    // side, so it is refused, as a player's click on a friend is.
    void Dar(int i) {
        TListaSeleccion seleccion;
        for (int k = 0; k < kTropasPorOrden; k++) {
            (void)seleccion.Anyadir(new TEntradaSeleccion{ids[(i * 7 + k) % kTropas], ENTRADA_TROPA});
        }
        const bool logico = i % 2 == 0;
        const TVector2D punto =
            CrearVector2D(static_cast<float>(20 + i % 60), static_cast<float>(20 + i % 40));
        switch (kMezcla[i % std::size(kMezcla)]) {
            case ORDEN_MARCAR_TROPAS:
                gestor.DarOrdenMarcarTropas(logico, &seleccion);
                break;
            case ORDEN_PONER_CORRIENDO:
                gestor.DarOrdenPonerCorriendo(logico, &seleccion);
                break;
            case ORDEN_CAMBIO_ACTITUD:
                gestor.DarOrdenCambioActitud(logico, &seleccion);
                break;
            case ORDEN_HOLD_POSITION:
                gestor.DarOrdenHoldPosition(logico, &seleccion);
                break;
            case ORDEN_MOVER_LIBREMENTE:
                gestor.DarOrdenMoverLibremente(&seleccion);
                break;
            case ORDEN_ATACAR:
                gestor.DarOrdenAtacar(ids[i % kTropas], 0, &seleccion);
                break;
            case ORDEN_MOVER_TROPAS:
                gestor.DarOrdenMoverTropas(punto, 0x10, -1, 0.0f, 1.0f, &seleccion);
                break;
            // This takes the one type of the mix without a case, ORDEN_CAMBIO_FORMA_SIGUIENTE. A
            // type added to kMezcla needs its own case, or it would be issued as this one.
            default:
                gestor.DarOrdenCambioFormaSiguiente(&seleccion);
                break;
        }
        // The entries stay the caller's through the issue call, so they are released here
        // whichever case ran.
        CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    }

private:
    bool Formacion() {
        if (!PonerColumnasBanco(&formacion, kColumnas, 1.0f, 1.0f)) {
            return false;
        }
        formacion.velocidad = 0.1f;
        formacion.maximoUnidades = 40;
        formacion.flags = FLAG_MOVIBLE | FLAG_CORRER;
        return true;
    }
    bool Poblar() {
        CCivilizacion* civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            // Ten troops a row, 11 apart: troop 0 stands at (8, 8) and troop 49 at (107, 52),
            // inside the map's 128 cells.
            const TVector3 punto = CrearVector3(static_cast<float>(8 + i % 10 * 11), 0.0f,
                                                static_cast<float>(8 + i / 10 * 11));
            CTropa* tropa =
                CrearTropaBanco(mundo.get(), civilizacion, "LEGIONARIO", punto, kUnidadesTropa);
            if (!tropa) {
                return false;
            }
            // The rows come from the formation and have to exist before the soldiers are given
            // their places in them.
            tropa->CrearFilas(&formacion);
            tropa->AsignarPuestos();
            ids.push_back(tropa->DarHandle());
        }
        return true;
    }

    CDefFormacion formacion;
    ModoBanco modo;
    std::unique_ptr<CMundo> mundo;
    CGestorRedJuegoLocal gestor;
    std::vector<int32_t> ids;
    bool listo = false;
};

void BM_EmitirYDespacharOrdenes(benchmark::State& state) {
    EscenarioOrdenes escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kOrdenes; i++) {
            escenario.Dar(i);
        }
        // The step is inside the timed loop, once for the whole batch. The scene is not rebuilt
        // between iterations, so a batch meets the troops as the last one left them.
        escenario.Gestor().Actualizar();
    }
    state.SetItemsProcessed(state.iterations() * kOrdenes);
}
BENCHMARK(BM_EmitirYDespacharOrdenes)->Unit(benchmark::kMillisecond);

void BM_DespacharOrdenes(benchmark::State& state) {
    EscenarioOrdenes escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    // Every message one after the other, as a turn packet carries them.
    std::vector<uint8_t> flujo;
    for (int i = 0; i < kOrdenes; i++) {
        CBufferMensaje mensaje;
        escenario.Escribir(i, &mensaje);
        // The bytes are copied out because the message buffer lives for one turn of the loop.
        flujo.insert(flujo.end(), mensaje.DarDatos(), mensaje.DarDatos() + mensaje.DarLongitud());
    }
    CInterfazRed& interfaz = escenario.Gestor().DarInterfazPropia();
    CBufferMensaje lectura;
    for (auto _ : state) {
        (void)lectura.InitDesde(flujo.data(), static_cast<int32_t>(flujo.size()));
        // Nothing marks where a message ends: each order must read exactly its own bytes, or the
        // next one starts in the wrong place. The loop count has to match the number of messages
        // written above.
        for (int i = 0; i < kOrdenes; i++) {
            // The two leading bytes are read off here, so the dispatcher starts at the order
            // itself.
            lectura.LeerByte();
            lectura.LeerByte();
            benchmark::DoNotOptimize(interfaz.EjecutarOrden(&lectura));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOrdenes);
}
BENCHMARK(BM_DespacharOrdenes)->Unit(benchmark::kMillisecond);

}  // namespace
