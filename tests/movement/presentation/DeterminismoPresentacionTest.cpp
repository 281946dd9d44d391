// A world drawn and heard every frame (recording sound manager, screen, interface, drawing table,
// visual world and effects, Shift held, troops selected and marked) steps to the same saved bytes
// and generator state as its headless twin given the same seed and orders: presentation reads
// the simulation and never moves it.
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "orders/Aleatorio.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/movement/presentation/PantallaPrueba.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

using prueba::CSonidosPrueba;

constexpr uint32_t kSemilla = 777;
constexpr int kTicks = 200;
constexpr int kFramesPorTick = 2;

// Everything a drawn world plugs in; a headless world plugs in none of it.
struct TPresentacion {
    CSonidosPrueba sonidos;
    prueba::CModoPantalla modo;
    prueba::CEscenarioPantalla escenario;
    prueba::CContextoPantalla contexto;
};

// Two civilizations of three troops each, their sizes drawn from the game's generator, on a map
// with a wood and a pond.
struct TMundoGemelo {
    explicit TMundoGemelo(TPresentacion* nueva) : presentacion(nueva) {
        TDefUnidad* sirviente =
            CDefinicionesTropaPrueba::Unidad("SIRVIENTE", "INFANTERIA_LIGERA", -1, "CUADRO");
        sirviente->flagsNoPasables =
            FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
        sirviente->mascaraTerreno = 0x804;
        CDefinicionesTropaPrueba::Raza("Romanos", sirviente);
        if (presentacion) {
            presentacion->modo.interfaz.shift = true;
            presentacion->modo.depuracion = DEPURACION_ACTIVA | DEPURACION_VER_OCULTAS;
            mundo.PonerModoJuego(&presentacion->modo);
            mundo.PonerEscenarioVisual(&presentacion->escenario);
        }
        EXPECT_EQ(mundo.Reiniciar(), 0);
        EXPECT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {"....................",
                                   "....FFFF....~~~~....",
                                   "....FFFF....~~~~....",
                                   "....................",
                                   "....................",
                                   "....................",
                                   "..........FFFF......",
                                   "....................",
                                   "....................",
                                   "...................."}),
                  0);
        for (int i = 0; i < 2; i++) {
            CCivilizacion* civilizacion =
                mundo.CrearCivilizacion(i == 0 ? "Roma" : "Galia", "Romanos", i, "");
            civilizacion->PonerLocal(i == 0);
            civilizacion->PonerJugador(i + 1);
            for (int t = 0; t < 3; t++) {
                const TVector3 punto = CrearVector3(2.5f + 6.0f * t, 0.0f, 3.5f + 4.0f * i);
                CTropa* tropa = mundo.CrearTropa(civilizacion, AleatorioReal(3.0f), punto,
                                                 1 + AleatorioEntero(8), "SIRVIENTE", "CUADRO",
                                                 false);
                EXPECT_NE(tropa, nullptr);
                if (!tropa) {
                    continue;
                }
                // What the interface and the sight work would set, alike in both twins.
                tropa->PonerSeleccionada(i == 0);
                tropa->PonerMascaraVisibilidad(0xFFFF);
            }
        }
        EXPECT_EQ(mundo.PrepararCaminos(), 0);
        mundo.CrearMapasVisibilidad(true, 2);
        // The local player sees the whole map, so that every marker shows.
        CMapaVisibilidad* vista = mundo.DarCivilizaciones()[0]->DarMapaVisibilidad();
        for (int z = 0; vista && z < vista->DarAlto(); z++) {
            for (int x = 0; x < vista->DarAncho(); x++) {
                vista->PonerCelda(x, z, kCeldaVistaAhora | 1);
            }
        }
    }
    ~TMundoGemelo() {
        mundo.Descargar();
        mundo.PonerEscenarioVisual(nullptr);
        mundo.PonerModoJuego(nullptr);
    }

    // One frame as the game draws it: the troop bodies, the drawing table's frame, both passes
    // and the debug view.
    void Dibujar(float fraccion) {
        IRenderContext* contexto = &presentacion->contexto;
        mundo.ActualizarInterpolado(fraccion, fraccion);
        ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
            tropa->DarCuerpoDepuracion()->ActualizarInterpolado(fraccion, 0.0f);
        });
        presentacion->modo.interfaz.tabla.Frame(contexto);
        ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
            tropa->DarPendon()->DibujarMundo(contexto);
            tropa->DarIconos()->Dibujar(contexto);
            tropa->DarCuerpoDepuracion()->DibujarDepuracion(contexto);
        });
    }

    // A tick: now and then a troop is ordered somewhere the generator draws, marked as healed
    // or robbed, and the drawn world runs its frames and the table's tick.
    void Pasar() {
        ParaCadaTropa(mundo.DarCivilizaciones(), [](CTropa* tropa) {
            if (AleatorioEntero(12) == 0) {
                (void)tropa->Mover(CrearVector2D(0.5f + AleatorioReal(19.0f),
                                                 0.5f + AleatorioReal(9.0f)),
                                   0, -1);
            }
            if (AleatorioEntero(20) == 0) {
                tropa->SumarCuraciones(tropa->DarNumCuraciones() > 0 ? -1 : 1);
            }
        });
        mundo.Actualizar();
        if (!presentacion) {
            return;
        }
        ParaCadaTropa(mundo.DarCivilizaciones(),
                      [](CTropa* tropa) { tropa->DarPendon()->ActualizarTick(); });
        for (int frame = 1; frame <= kFramesPorTick; frame++) {
            Dibujar(static_cast<float>(frame) / kFramesPorTick);
        }
    }

    TPresentacion* presentacion = nullptr;
    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
};

// A troop's banners: their count, points and wall keys.
int PasarPendones(CArchivo* archivo, CTropa* tropa) {
    int32_t cuantos = tropa->DarPendon()->DarPendones().DarNumElementos();
    int resultado = archivo->SerializarEntero32(&cuantos);
    for (auto* nodo = tropa->DarPendon()->DarPendones().DarCabeza(); nodo; nodo = nodo->siguiente) {
        TVector3 punto = nodo->elemento.posicion;
        int32_t muralla = nodo->elemento.idMuralla;
        resultado |= archivo->SerializarVector3(&punto);
        resultado |= archivo->SerializarEntero32(&muralla);
    }
    return resultado;
}

// What the world saves of itself and its troops, and the generator's state.
struct THuellaMundo {
    int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) const {
        int32_t contadores[] = {mundo->DarTicks(), mundo->DarTablaEntes().DarSiguienteId(),
                                static_cast<int32_t>(DarSemillaAleatorio())};
        int resultado = 0;
        for (int32_t& contador : contadores) {
            resultado |= archivo->SerializarEntero32(&contador);
        }
        resultado |= mundo->DarMapa().Serializar(archivo, contexto);
        resultado |= mundo->DarEmisor().Serializar(archivo, contexto);
        for (int i = 0; i < mundo->DarCivilizaciones().DarNumElementos(); i++) {
            resultado |= mundo->DarCivilizaciones()[i]->Serializar(archivo, contexto);
        }
        ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
            contexto->PonerTropa(tropa);
            TVector3 punto = tropa->DarPosicion3D();
            resultado |= archivo->SerializarVector3(&punto);
            resultado |= tropa->DarMovimiento()->Serializar(archivo, contexto);
            resultado |= tropa->DarComportamiento()->Serializar(archivo, contexto);
            resultado |= tropa->DarCuerpoDepuracion()->Serializar(archivo, contexto);
            resultado |= tropa->DarEmisor()->Serializar(archivo, contexto);
            resultado |= PasarPendones(archivo, tropa);
        });
        return resultado;
    }

    CMundo* mundo = nullptr;
};

struct TRecorrido {
    std::vector<uint8_t> huella;
    int pendones = 0;
};

TRecorrido Recorrer(TPresentacion* presentacion) {
    PonerSemillaAleatorio(kSemilla);
    TMundoGemelo gemelo(presentacion);
    TRecorrido recorrido;
    for (int tick = 0; tick < kTicks; tick++) {
        gemelo.Pasar();
        ParaCadaTropa(gemelo.mundo.DarCivilizaciones(), [&](CTropa* tropa) {
            recorrido.pendones += tropa->DarPendon()->DarPendones().DarNumElementos();
        });
    }
    CFicheroPrueba fichero("determinismo_presentacion");
    CContextoSerializacion contexto;
    contexto.PonerMundo(&gemelo.mundo);
    const THuellaMundo huella{&gemelo.mundo};
    EXPECT_EQ(fichero.Pasar(true, &huella, &contexto), 0);
    recorrido.huella = fichero.Contenido();
    return recorrido;
}

TEST(DeterminismoPresentacionTest, ADrawnAndHeardWorldStepsLikeItsHeadlessTwin) {
    const TRecorrido sinPresentacion = Recorrer(nullptr);
    TPresentacion presentacion;
    const TRecorrido conPresentacion = Recorrer(&presentacion);

    // The drawn world did draw, play and mark.
    EXPECT_GT(presentacion.sonidos.DarNumToques(), 0u) << "sounds were played";
    EXPECT_FALSE(presentacion.escenario.lineas.empty());
    EXPECT_FALSE(presentacion.escenario.marcas.Lanzados(kEfectoMarcadorEstado).empty());
    EXPECT_FALSE(presentacion.contexto.dibujos.empty());
    EXPECT_GT(sinPresentacion.pendones, 0) << "banners were planted";

    ASSERT_GT(sinPresentacion.huella.size(), 100u);
    EXPECT_EQ(conPresentacion.pendones, sinPresentacion.pendones);
    EXPECT_EQ(conPresentacion.huella, sinPresentacion.huella);
}

}  // namespace
