// A world that is heard and drawn every tick (sound emitters, banners, icons, bodies, the debug
// views) steps to the same saved bytes and generator seed as its headless twin given the same
// seed and orders: nothing presentation does may change what peers compute.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "movement/presentation/ElementoVisual.h"
#include "orders/Aleatorio.h"
#include "tests/movement/presentation/PantallaPrueba.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kSemilla = 515151;
constexpr int kTicks = 300;

// The services of a world that is heard and drawn; each records what it is asked. The sound
// manager is the emitters' while this lives.
struct TPresentacion {
    TPresentacion() {
        modo.interfaz.raton = {200, 200};
        modo.interfaz.shift = true;
        // The debug views, with the enemy's lines too.
        modo.depuracion = DEPURACION_ACTIVA | DEPURACION_CRITTERS | DEPURACION_VER_OCULTAS;
    }

    // The drawing table's part of a tick as the interface runs it: every element's tick step,
    // then a frame placed, drawn in both passes and pointed at with the mouse.
    void Dibujar() {
        prueba::CTablaPrueba& tabla = modo.interfaz.tabla;
        for (CElementoVisual* elemento : std::vector<CElementoVisual*>(tabla.elementos)) {
            elemento->ActualizarTick();
        }
        tabla.Frame(&contexto);
        for (CElementoVisual* elemento : std::vector<CElementoVisual*>(tabla.elementos)) {
            elemento->DibujarMundo(&contexto);
            elemento->Dibujar(&contexto);
            (void)elemento->EstaBajoPunto(200.0f, 200.0f, &contexto);
        }
    }

    prueba::CSonidosPrueba sonidos;
    prueba::CEscenarioPantalla escenario;
    prueba::CModoPantalla modo;
    prueba::CContextoPantalla contexto;
};

// A troop of the battle: side, type, formation, place, and soldiers (-1: the machine's crew).
struct TTropaReparto {
    int32_t bando;
    const char* tipo;
    const char* formacion;
    TVector2D punto;
    int32_t unidades;
};

const TTropaReparto kReparto[] = {
    {0, "LEGIONARIO", "LEGIONARIO_DEFAULT", {18.0f, 20.0f}, 16},
    {1, "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT", {22.0f, 20.0f}, 16},
    {0, "SAGITARIO", "SAGITARIO_DEFAULT", {10.0f, 20.0f}, 16},
    {1, "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", {30.0f, 20.0f}, 16},
    {0, "CATAPULTA_ROMANA", "DOTACION_CATAPULTA", {5.0f, 14.0f}, -1},
};

// An order of the stream: at a tick, a troop of the cast attacks another (-1: walks to the point
// instead).
struct TOrdenReparto {
    int tick;
    int tropa;
    int objetivo;
    TVector2D punto;
};

const TOrdenReparto kOrdenes[] = {
    {0, 0, 1, {}},   {0, 1, 0, {}},  {0, 3, 2, {}},  {5, 2, -1, {12.0f, 24.0f}},
    {40, 2, 1, {}},  {60, 4, 3, {}}, {90, 3, -1, {28.0f, 14.0f}}, {150, 3, 0, {}},
};

// The cast's troops the player selects: a square and the archers.
const int kSeleccionadas[] = {0, 2};

// The battle on a 40 x 40 map from the sample data's types; the services are plugged in before
// anything is made, so troops make their overlays, bodies and emitters with them.
class CMundoReparto {
public:
    explicit CMundoReparto(TPresentacion* nueva) : presentacion(nueva) {
        if (presentacion) {
            mundo.PonerEscenarioVisual(&presentacion->escenario);
            mundo.PonerModoJuego(&presentacion->modo);
        }
        listo = mundo.Reiniciar() == 0 && mundo.DarMapa().Init(&mundo, 40, 40) == 0;
        const char* const razas[] = {"Romanos", "Barbaros"};
        const char* const nombres[] = {"Roma", "Galia"};
        for (int b = 0; listo && b < 2; b++) {
            bandos[b] = mundo.CrearCivilizacion(nombres[b], razas[b], b, "HUMANA");
            listo = bandos[b] != nullptr;
        }
        for (const TTropaReparto& datos : kReparto) {
            const TVector3 punto = CrearVector3(datos.punto.x, 0.0f, datos.punto.z);
            CTropa* tropa = listo ? mundo.CrearTropa(bandos[datos.bando], 0.0f, punto,
                                                     datos.unidades < 0 ? 0 : datos.unidades,
                                                     datos.tipo, datos.formacion,
                                                     datos.unidades < 0)
                                  : nullptr;
            listo = tropa != nullptr;
            ids.push_back(tropa ? tropa->DarHandle() : -1);
        }
        listo = listo && mundo.PrepararCaminos() == 0;
        // The player picks troops on the drawn world only: selection is the interface's.
        for (int indice : kSeleccionadas) {
            CTropa* tropa = presentacion ? Tropa(indice) : nullptr;
            if (tropa) {
                tropa->PonerSeleccionada(true);
            }
        }
    }
    ~CMundoReparto() { mundo.Descargar(); }
    CMundoReparto(const CMundoReparto&) = delete;
    CMundoReparto& operator=(const CMundoReparto&) = delete;

    bool Listo() const { return listo; }
    CMundo& Mundo() { return mundo; }

    // The tick: its orders, the world's step, then, when presented, a frame drawn.
    void Pasar(int tick) {
        for (const TOrdenReparto& orden : kOrdenes) {
            if (orden.tick == tick) {
                Ordenar(orden);
            }
        }
        mundo.Actualizar();
        if (presentacion) {
            mundo.ActualizarInterpolado(0.5f, 0.5f);
            presentacion->Dibujar();
            mundo.Render(&presentacion->contexto);
        }
    }

private:
    CTropa* Tropa(int indice) {
        CEnte* ente = indice < 0 ? nullptr : mundo.DarTablaEntes().BuscarHandle(ids[indice]);
        return dynamic_cast<CTropa*>(ente);
    }
    // An order to a troop that is gone, or against one, is dropped, on both worlds alike.
    void Ordenar(const TOrdenReparto& orden) {
        CTropa* tropa = Tropa(orden.tropa);
        CTropa* objetivo = Tropa(orden.objetivo);
        if (!tropa) {
            return;
        }
        if (objetivo && tropa->DarComportamiento()) {
            tropa->DarComportamiento()->Atacar(objetivo->DarHandle(), false);
        } else if (orden.objetivo < 0) {
            (void)tropa->Mover(orden.punto, 0, -1);
        }
    }

    CMundo mundo;
    TPresentacion* presentacion;
    CCivilizacion* bandos[2] = {};
    std::vector<int32_t> ids;
    bool listo = false;
};

// What a run leaves: the world's saved bytes and the generator's seed.
struct THuella {
    prueba::TBytesArchivo bytes;
    uint32_t semilla = 0;
};

THuella Recorrer(TPresentacion* presentacion, const std::string& ruta) {
    PonerSemillaAleatorio(kSemilla);
    CMundoReparto reparto(presentacion);
    EXPECT_TRUE(reparto.Listo());
    for (int tick = 0; reparto.Listo() && tick < kTicks; tick++) {
        reparto.Pasar(tick);
    }
    THuella huella;
    huella.bytes = GuardarMundo(&reparto.Mundo(), ruta);
    huella.semilla = DarSemillaAleatorio();
    return huella;
}

TEST(DeterminismoBatallaPresentadaTest, AHeardAndDrawnWorldSavesTheSameBytesAsItsHeadlessTwin) {
    CDefinicionesMuestra definiciones;
    const std::string ruta =
        ::testing::TempDir() + "determinismo_presentado_" + std::to_string(getpid()) + ".sav";
    auto presentacion = std::make_unique<TPresentacion>();
    const THuella presentada = Recorrer(presentacion.get(), ruta);
    ASSERT_EQ(DarServicioSonidosJuego(), &presentacion->sonidos);
    // The services really ran: sounds played, overlays registered and drawn, route lines and
    // the debug view's shapes and text drawn, graphic objects made.
    EXPECT_FALSE(presentacion->sonidos.toques.empty()) << "sounds were played";
    EXPECT_GT(presentacion->modo.interfaz.tabla.siguienteId, 0) << "overlays registered";
    EXPECT_FALSE(presentacion->contexto.dibujos.empty()) << "icons were drawn";
    EXPECT_FALSE(presentacion->escenario.lineas.empty()) << "route lines were drawn";
    EXPECT_FALSE(presentacion->contexto.dibujos3D.empty()) << "the debug view drew";
    EXPECT_FALSE(presentacion->contexto.textos.empty()) << "the debug view printed";
    EXPECT_FALSE(presentacion->escenario.modelos.empty()) << "graphic objects were made";
    presentacion.reset();
    ASSERT_EQ(DarServicioSonidosJuego(), nullptr);

    const THuella muda = Recorrer(nullptr, ruta);
    std::remove(ruta.c_str());
    ASSERT_GT(presentada.bytes.size(), 100u);
    EXPECT_EQ(PrimeraDiferencia(presentada.bytes, muda.bytes), -1);
    EXPECT_EQ(presentada.semilla, muda.semilla);
}

}  // namespace
