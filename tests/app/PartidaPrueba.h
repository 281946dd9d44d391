#pragma once
// What the recorder's tests share: a data root of their own with the sample tree linked in, the
// headless game mode on the sample mission, a fixed clock, and the scripted orders of a game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/BucleAplicacion.h"
#include "app/ModoAplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosPantalla.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "interface/InterfazJuego.h"
#include "orders/BufferMensaje.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace partida_prueba {

namespace fs = std::filesystem;

inline constexpr const char* kMisionMuestra = "Misiones\\Romanos\\Romanos01.MSS";
inline constexpr time_t kAhora = 1700000000;

inline time_t RelojFijo() {
    return kAhora;
}

inline std::string Bytes(const fs::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), {});
}

inline void Escribir(const fs::path& ruta, const std::string& bytes) {
    std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
    salida.write(bytes.data(), std::streamsize(bytes.size()));
}

inline int32_t Entero(const std::string& bytes, size_t posicion) {
    int32_t valor = 0;
    std::memcpy(&valor, bytes.data() + posicion, 4);
    return valor;
}

inline void PonerEntero(std::string& bytes, size_t posicion, int32_t valor) {
    std::memcpy(bytes.data() + posicion, &valor, 4);
}

// A data root of its own (with a dot in its name, which is never an extension): the sample tree
// linked in, and real folders for the saves and the profiles.
class GrabadorTest : public testing::Test {
protected:
    void SetUp() override {
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior != nullptr ? anterior : "";
        raiz = fs::path(testing::TempDir()) / ("raiz.partidas_" + std::to_string(getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz / "Savegame");
        fs::create_directories(raiz / "Perfiles");
        for (const fs::directory_entry& entrada : fs::directory_iterator(VARNHOLT_DATA)) {
            if (!fs::exists(raiz / entrada.path().filename())) {
                fs::create_symlink(entrada.path(), raiz / entrada.path().filename());
            }
        }
        PonerRaizDatos(raiz.c_str());
        CConfiguracion* configuracion = DarConfiguracion();
        std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", kMisionMuestra);
        configuracion->TipoPartida = kPartidaMision;
        configuracion->LEVEL_SP = 1;
        configuracion->GAMEFS = false;
        configuracion->MisionCampanya = nullptr;
        configuracion->SecuenciaGrabada.clear();
        configuracion->EstadisticasJugadores.clear();
        DarServiciosPantalla()->Reiniciar();
        limitesAnteriores = {DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()};
        PonerRelojPartida(RelojFijo);
        // Loaded texts give a missing key back as itself, so the chat lines can be told apart.
        ASSERT_EQ(DarTablaTextos().Cargar("Textos"), 0);
    }
    void TearDown() override {
        // A switch to the menus the game asked for (the end of a replayed sequence does) is
        // carried out and dropped, so that the next test's program does not start with it.
        if (CambioModoPedido()) {
            CServiciosPrueba servicios;
            RealizarCambioModo();
            PonerModoAplicacion(nullptr);
            PonerTipoModo(kModoNinguno);
        }
        DarTablaTextos().Descargar();
        PonerRelojPartida(nullptr);
        CConfiguracion* configuracion = DarConfiguracion();
        configuracion->FASE[0] = '\0';
        configuracion->MisionCampanya = nullptr;
        configuracion->SecuenciaGrabada.clear();
        configuracion->EstadisticasJugadores.clear();
        configuracion->LiberarJugadoresPartida();
        DarCatalogoMisiones()->Vaciar();
        PonerRaizDatos(raizAnterior.c_str());
        PonerLimitesPasos(limitesAnteriores.first, limitesAnteriores.second);
        static_cast<void>(TomarResincronizacion());
        fs::remove_all(raiz);
    }

    void Empezar(CModoAplicacionJuego& modo) {
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_EQ(modo.IniciarMision(), 0);
        ASSERT_TRUE(modo.DarMundo()->EstaCargado());
    }
    static void Jugar(CModoAplicacionJuego& modo, int pasos) {
        for (int i = 0; i < pasos; i++) {
            modo.Actualizar(0);
        }
    }
    // Plays the sample mission's opening scene out: the interface takes the player's keys and
    // clicks only once the scene hands it back. Bounded, so a scene that never ends fails the
    // test's own checks instead of hanging it.
    static void JugarEscena(CModoAplicacionJuego& modo) {
        constexpr int kPasosMaximos = 600;
        for (int i = 0; i < kPasosMaximos && modo.DarInterfazJuego()->EstaBloqueada(); i++) {
            modo.Actualizar(0);
        }
    }
    // A relative name's file in the data root.
    fs::path Ruta(const char* carpeta, const char* fichero) const {
        return raiz / carpeta / fichero;
    }
    std::string RutaJuego(const char* relativa) const {
        return raiz.string() + "\\" + relativa;
    }
    static CGrabadorReproductor* Grabador(CModoAplicacionJuego& modo) {
        return modo.DarGrabadorReproductor();
    }
    // A system line of that text: the text in white.
    static bool HayLineaChat(CModoAplicacionJuego& modo, const std::u16string& linea) {
        const std::vector<std::u16string>& lineas = modo.DarInterfazJuego()->DarLineasChat();
        return std::find(lineas.begin(), lineas.end(), u"\bffff" + linea) != lineas.end();
    }

    CEscritorioPrueba escritorio;
    fs::path raiz;
    std::string raizAnterior;
    std::pair<int32_t, int32_t> limitesAnteriores;
};

// Replays a kept sequence through the game mode, as the replay menu asks for it, until the
// mission ends or the logic stops stepping (a dialog over the game); `alPaso` sees the world
// after each step it took.
template <typename AlPaso>
void ReproducirEnModoJuego(CModoAplicacionJuego& modo, const char* secuencia, AlPaso alPaso) {
    // Game mode updates without a world step before the replay counts as stopped.
    constexpr int kPasosSinAvance = 200;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, secuencia, 0);
    modo.Actualizar(0);
    ASSERT_TRUE(modo.DarGrabadorReproductor()->EstaReproduciendo());
    for (int sinPaso = 0; !modo.MisionTerminada() && sinPaso < kPasosSinAvance;) {
        const int32_t antes = modo.DarTickMundo();
        modo.Actualizar(0);
        if (modo.DarTickMundo() == antes) {
            sinPaso++;
            continue;
        }
        sinPaso = 0;
        alPaso(*modo.DarMundo());
    }
}

// --- orders as the player gives them ---

inline CTropa* PrimeraTropa(int civilizacion, int salto = 0) {
    CCivilizacion* civ = DarCivilizacionLocal(civilizacion);
    if (civ == nullptr) return nullptr;
    TNodoLista<CTropa*>* nodo = civ->DarTropas().DarCabeza();
    for (int i = 0; nodo != nullptr && i < salto; i++) nodo = nodo->siguiente;
    return nodo != nullptr ? nodo->elemento : nullptr;
}

inline void Encolar(CModoAplicacionJuego& modo, int32_t tipo, TValoresOrden valores,
             const CTropa* tropa) {
    CGestorRedJuego* gestor = modo.DarGestorRed();
    TListaSeleccion seleccion;
    seleccion.Init();
    if (tropa != nullptr) {
        static_cast<void>(seleccion.Anyadir(new TEntradaSeleccion{tropa->DarHandle(),
                                                                  ENTRADA_TROPA}));
    }
    auto* buffer = new CBufferMensaje;
    const int32_t resultado =
        gestor->DarCodificador().CodificarPorTipo(tipo, &valores, &seleccion, buffer, true);
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    ASSERT_EQ(resultado, 0);
    gestor->EncolarOrden(buffer);
}

// The 40 orders of the scripted game, one every 12 steps: moves, attitudes, hold, formation
// changes, an alliance request and chat lines.
inline void EncolarGuion(CModoAplicacionJuego& modo, int numero) {
    CTropa* tropa = PrimeraTropa(0, numero % 2);
    if (tropa == nullptr) tropa = PrimeraTropa(0);
    TValoresOrden valores;
    switch (numero % 8) {
    case 0:
    case 4:
        valores.punto = {tropa->DarPosicion2D().x + 10.0f + float(numero),
                         tropa->DarPosicion2D().z - 5.0f};
        valores.corto = -1;
        valores.real = -1.0f;
        Encolar(modo, ORDEN_MOVER_TROPAS, valores, tropa);
        break;
    case 1:
        valores.logico = numero % 3 == 0;
        Encolar(modo, ORDEN_CAMBIO_ACTITUD, valores, tropa);
        break;
    case 2:
        valores.logico = true;
        Encolar(modo, ORDEN_HOLD_POSITION, valores, tropa);
        break;
    case 3:
        Encolar(modo, ORDEN_CAMBIO_FORMA_SIGUIENTE, valores, tropa);
        break;
    case 5:
        valores.byte = 0;
        valores.otroByte = 1;
        Encolar(modo, ORDEN_SOLICITAR_ALIANZA, valores, nullptr);
        break;
    default:
        std::memcpy(valores.texto, u"hola", sizeof u"hola");
        Encolar(modo, ORDEN_MENSAJE_CHAT, valores, nullptr);
        break;
    }
}

}  // namespace partida_prueba
