#pragma once
// The interface over a small loaded world of two enemy civilizations, Roma (played here) and
// Galia, seen straight from above on the recording backend so that a screen point picks a map
// point; the real game manager, whose outgoing orders are read back through the codec; and
// synthetic SDL events through the platform's translation into the event manager.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frontend/Configuracion.h"
#include "frontend/MensajesVentana.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "map/MapaLogico.h"
#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "platform/Window.h"
#include "render/draw/PantallaPrueba.h"
#include "tests/interface/EventosPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/interface/VistaDesdeArriba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

// One order as it left for the network: its type, its fields and its selection.
struct TOrdenLeida {
    int32_t tipo = -1;
    TValoresOrden valores;
    std::vector<TEntradaSeleccion> seleccion;
};

// The game manager with its outgoing list read back.
class CGestorOrdenesLeidas : public CGestorRedJuegoLocal {
public:
    // Every outgoing order, oldest first; the list is then empty.
    std::vector<TOrdenLeida> Sacar() {
        std::vector<TOrdenLeida> leidas;
        while (CBufferMensaje* buffer = SacarSaliente()) {
            std::unique_ptr<CBufferMensaje> propio(buffer);
            static_cast<void>(propio->EmpezarLectura());
            static_cast<void>(propio->LeerByte());
            static_cast<void>(propio->LeerByte());
            TOrdenLeida leida;
            leida.tipo = propio->LeerByte();
            TListaSeleccion lista;
            EXPECT_EQ(DarCodificador().CodificarPorTipo(leida.tipo, &leida.valores, &lista,
                                                        propio.get(), false),
                      0);
            for (auto* nodo = lista.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
                leida.seleccion.push_back(*nodo->elemento);
            }
            CCodificadorOrdenes::LiberarSeleccion(&lista);
            leidas.push_back(leida);
        }
        return leidas;
    }
};

class PartidaInterfazTest : public MundoCamaraTest {
protected:
    static constexpr int32_t kAncho = 1024;
    static constexpr int32_t kAlto = 768;

    void SetUp() override {
        MundoCamaraTest::SetUp();
        DarConfiguracion()->GAME_RES = 2;
        ASSERT_EQ(pantalla.IniciarGrabacion(kAncho, kAlto), 0);
        // Over the middle of the map.
        ASSERT_EQ(prueba::MirarDesdeArriba(*pantalla.contexto.DarVista(), 10.0f, 10.0f, 40.0f), 0);
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        modo.contexto = &pantalla.contexto;
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.PonerCamara(&camara);
        interfaz.PonerRectVista(0, 0, kAncho, kAlto);
        interfaz.Redimensionar(kAncho, kAlto);
        ASSERT_EQ(eventos.Init(&interfaz, &modo), 0);
        interfaz.PonerGestorEventos(&eventos);
        ASSERT_EQ(gestor.Init(&modo), 0);
        interfaz.PonerGestorJuego(&gestor);
        shell.ancho = kAncho;
        shell.alto = kAlto;

        tipo = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        tipo->mascaraTerreno = 1u << AGUA_PROFUNDA;
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        IniciarDiplomacia();
        roma = Bando("Roma", 0);
        galia = Bando("Galia", 1);
        roma->PonerLocal(true);
        interfaz.PonerCivilizacion(roma);
        PonerTerreno(NORMAL);
    }
    void TearDown() override {
        gestor.End();
        eventos.End();
        interfaz.Liberar();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        DarConfiguracion()->GAME_RES = 0;
        MundoCamaraTest::TearDown();
    }

    CCivilizacion* Bando(const char* nombre, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Romanos", jugador, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        if (civilizacion != nullptr) civilizacion->PonerJugador(jugador);
        return civilizacion;
    }
    // Every cell of the map of that terrain type.
    void PonerTerreno(uint32_t terreno) {
        for (int x = 0; x < kLado; x++) {
            for (int z = 0; z < kLado; z++) {
                TCasillaLogica& casilla = mundo.DarMapa().DarCasilla(x, z);
                casilla.palabra[0] = casilla.palabra[1] = PonerTipoTerreno(0, terreno);
            }
        }
    }
    // The screen pixel of a map point.
    TPuntoPantalla Pantalla(float x, float z) const {
        TPuntoPantalla punto;
        EXPECT_TRUE(pantalla.contexto.ProyectarPunto(CrearVector3(x, 0.0f, z), &punto));
        return punto;
    }
    void Puntero(float x, float z) {
        const TPuntoPantalla punto = Pantalla(x, z);
        shell.ratonX = int32_t(punto.x);
        shell.ratonY = int32_t(punto.y);
    }
    // A troop whose first soldier's marker covers its screen point.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, const char* nombre = "SOLDADO") {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), 2, nombre,
                                         "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa == nullptr) return nullptr;
        // This world draws no soldiers, so the first one's screen box is set by hand; the troop
        // (registered with a marker as it was made) is kept out of the per-frame marker update,
        // which would drop a box it cannot project.
        interfaz.OlvidarEnte(tropa->DarHandle(), nullptr);
        interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 0);
        const int32_t soldado = tropa->DarUnidades().DarCabeza()->elemento->DarHandle();
        const TPuntoPantalla punto = Pantalla(x, z);
        interfaz.DarMarcadores().PonerRectangulo(
            TRectMarcador{int32_t(punto.x) - 10, int32_t(punto.y) - 10, 20, 20}, REF_SOLDADO,
            soldado, true, nullptr);
        return tropa;
    }

    static SDL_Event Vacio() { return prueba::EventoVacio(); }
    void Enviar(const SDL_Event& evento) { prueba::EnviarEvento(evento, entrada, &eventos); }

    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    CGestorEventos eventos;
    CGestorOrdenesLeidas gestor;
    plat::InputState entrada;
    CDefinicionesTropaPrueba definiciones;
    TDefUnidad* tipo = nullptr;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
};
