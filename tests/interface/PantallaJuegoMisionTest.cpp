// The game screen over the sample mission, from synthetic SDL events: a click selects a troop of
// the legion, a rectangle takes the legion's troops, and a second-button click on open ground
// sends them there.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frontend/MensajesVentana.h"
#include "interface/Camara.h"
#include "interface/GestorEventos.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "platform/Window.h"
#include "render/device/GestorSuperficies.h"
#include "render/draw/PantallaPrueba.h"
#include "tests/interface/EventosPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "tests/interface/VistaDesdeArriba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

class PantallaJuegoMisionTest : public PruebaMisionMuestra {
protected:
    PantallaJuegoMisionTest() : PruebaMisionMuestra("pantalla_juego") {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        romanos->PonerLocal(true);
        // The soldiers are shown as the world's tick shows those the player sees: these views
        // look at troops that stand in his sight.
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int32_t c = 0; c < civilizaciones.DarNumElementos(); c++) {
            for (auto* t = civilizaciones[c]->DarTropas().DarCabeza(); t; t = t->siguiente) {
                for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                    u->elemento->PonerVisible(true);
                }
            }
        }
        ASSERT_NE(romanos->DarTropas().DarCabeza(), nullptr);
        primera = romanos->DarTropas().DarCabeza()->elemento;
        const TVector2D centro = primera->DarPosicion2D();
        ASSERT_EQ(pantalla.IniciarGrabacion(1024, 768), 0);
        ASSERT_EQ(
            prueba::MirarDesdeArriba(*pantalla.contexto.DarVista(), centro.x, centro.z, 60.0f), 0);
        // The in-game layouts come from the data tree.
        raizJuego = std::make_unique<CRaizDatosJuego>();
        modoInterfaz.mundo = &mundo;
        modoInterfaz.interfaz = &interfaz;
        modoInterfaz.contexto = &pantalla.contexto;
        ASSERT_EQ(interfaz.Init(&modoInterfaz, 0), 0);
        ASSERT_EQ(camara.Init(), 0);
        interfaz.PonerCamara(&camara);
        interfaz.PonerRectVista(0, 0, 1024, 768);
        interfaz.Redimensionar(1024, 768);
        ASSERT_EQ(eventos.Init(&interfaz, &modoInterfaz), 0);
        interfaz.PonerGestorEventos(&eventos);
        ASSERT_EQ(gestor.Init(&modoInterfaz), 0);
        interfaz.PonerGestorJuego(&gestor);
        interfaz.PonerCivilizacion(romanos);
        for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            interfaz.RegistrarEnte(nodo->elemento->DarHandle(), TIPO_TROPA, 1);
        }
    }
    void TearDown() override {
        gestor.End();
        eventos.End();
        interfaz.Liberar();
        camara.End();
        raizJuego.reset();
        PruebaMisionMuestra::TearDown();
    }

    TPuntoPantalla Pantalla(float x, float y, float z) const {
        TPuntoPantalla punto;
        EXPECT_TRUE(pantalla.contexto.ProyectarPunto(CrearVector3(x, y, z), &punto));
        return punto;
    }
    TPuntoPantalla PuntoDe(const CTropa* tropa) const {
        const TVector3 p = tropa->DarUnidades().DarCabeza()->elemento->DarPosicion3D();
        const TPuntoPantalla punto = Pantalla(p.x, p.y, p.z);
        return TPuntoPantalla{punto.x + 1.0f, punto.y + 1.0f};
    }
    // The first ground the selection can reach east of the first troop: its screen point, and
    // what lies under that point.
    TPuntoPantalla SueloAbierto(TResultadoPicking* pick) {
        const TVector2D centro = primera->DarPosicion2D();
        TVector2D destino = centro;
        for (float d = 4.0f; d < 20.0f; d += 1.0f) {
            destino = CrearVector2D(centro.x + d, centro.z);
            if (interfaz.PuedenIrA(interfaz.DarSeleccion(), destino.x, destino.z, -1, 0)) break;
        }
        const TPuntoPantalla suelo = Pantalla(destino.x, 0.0f, destino.z);
        interfaz.DarElementoBajoPunto(suelo.x, suelo.y, pick);
        return suelo;
    }
    // The one order sent moves the whole selection to the picked point.
    void ComprobarMovimiento(const TResultadoPicking& pick) {
        const std::vector<TOrdenLeida> ordenes = gestor.Sacar();
        ASSERT_EQ(ordenes.size(), 1u);
        EXPECT_EQ(ordenes[0].tipo, ORDEN_MOVER_TROPAS);
        EXPECT_NEAR(ordenes[0].valores.punto.x, pick.punto[0], 0.5f);
        EXPECT_NEAR(ordenes[0].valores.punto.z, pick.punto[1], 0.5f);
        EXPECT_EQ(ordenes[0].seleccion.size(), interfaz.DarSeleccion().size());
    }
    void Enviar(const SDL_Event& evento) { prueba::EnviarEvento(evento, entrada, &eventos); }
    void Mover(int32_t x, int32_t y, uint32_t estado) {
        shell.ratonX = x;
        shell.ratonY = y;
        Enviar(prueba::EventoMovimiento(x, y, estado));
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
    void Boton(uint8_t boton, bool abajo, int32_t x, int32_t y) {
        Mover(x, y, abajo ? SDL_BUTTON(boton) : 0);
        Enviar(prueba::EventoBoton(boton, abajo, x, y));
    }

    CServiciosShellPrueba shell;
    std::unique_ptr<CRaizDatosJuego> raizJuego;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modoInterfaz;
    CInterfazJuego interfaz;
    CCamara camara;
    CGestorEventos eventos;
    CGestorOrdenesLeidas gestor;
    plat::InputState entrada;
    CCivilizacion* romanos = nullptr;
    CTropa* primera = nullptr;
};

TEST_F(PantallaJuegoMisionTest, AClickARectangleAndAnOrderClickOnTheSampleMission) {
    const TPuntoPantalla punto = PuntoDe(primera);
    Boton(SDL_BUTTON_LEFT, true, int32_t(punto.x), int32_t(punto.y));
    Boton(SDL_BUTTON_LEFT, false, int32_t(punto.x), int32_t(punto.y));
    ASSERT_EQ(interfaz.DarSeleccion().size(), 1u);
    EXPECT_EQ(interfaz.DarSeleccion().front()->id, primera->DarHandle());

    // The whole view: every troop of the legion that shows in it (the ladder hidden south of the
    // fort lies beyond the view and may not project at all).
    size_t enVista = 0;
    for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector3 q = nodo->elemento->DarUnidades().DarCabeza()->elemento->DarPosicion3D();
        TPuntoPantalla p;
        if (!pantalla.contexto.ProyectarPunto(q, &p)) continue;
        p = TPuntoPantalla{p.x + 1.0f, p.y + 1.0f};
        enVista += p.x > 5.0f && p.x < 1019.0f && p.y > 5.0f && p.y < 763.0f;
    }
    Boton(SDL_BUTTON_LEFT, true, 2, 2);
    Mover(1021, 765, SDL_BUTTON_LMASK);
    interfaz.Tick();
    Boton(SDL_BUTTON_LEFT, false, 1021, 765);
    EXPECT_EQ(interfaz.ContarTropasDistintas(), int32_t(enVista));
    EXPECT_GE(enVista, 2u);

    // An order click on the first reachable open ground around the first troop.
    TResultadoPicking pick;
    const TPuntoPantalla suelo = SueloAbierto(&pick);
    ASSERT_TRUE(pick.valido);
    Boton(SDL_BUTTON_RIGHT, true, int32_t(suelo.x), int32_t(suelo.y));
    Boton(SDL_BUTTON_RIGHT, false, int32_t(suelo.x), int32_t(suelo.y));
    ComprobarMovimiento(pick);
}

// --- order buttons from the interface panel, then a click in the world ---

class PanelJuegoMisionTest : public PantallaJuegoMisionTest {
protected:
    void SetUp() override {
        PantallaJuegoMisionTest::SetUp();
        interfaz.Iniciar();
        interfaz.Redimensionar(1024, 768);
        ordenes = interfaz.DarPanelOrdenes();
        ASSERT_NE(ordenes, nullptr);
        // The first troop alone, clicked in the world; the frame builds its orders page.
        const TPuntoPantalla punto = PuntoDe(primera);
        Boton(SDL_BUTTON_LEFT, true, int32_t(punto.x), int32_t(punto.y));
        Boton(SDL_BUTTON_LEFT, false, int32_t(punto.x), int32_t(punto.y));
        ASSERT_EQ(interfaz.ContarTropasDistintas(), 1);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
    // A left click in the middle of the order button, through the window's events.
    void PulsarBoton(int32_t codigo) {
        CBotonOrden* boton = ordenes->BuscarBotonOrden(codigo);
        ASSERT_NE(boton, nullptr) << codigo;
        int32_t x = boton->DarX() + boton->DarAncho() / 2;
        int32_t y = boton->DarY() + boton->DarAlto() / 2;
        ordenes->ClienteAPantalla(&x, &y);
        Boton(SDL_BUTTON_LEFT, true, x, y);
        Boton(SDL_BUTTON_LEFT, false, x, y);
    }
    void Clic(const TPuntoPantalla& punto) {
        Boton(SDL_BUTTON_LEFT, true, int32_t(punto.x), int32_t(punto.y));
        Boton(SDL_BUTTON_LEFT, false, int32_t(punto.x), int32_t(punto.y));
    }

    CPantallaOrdenes* ordenes = nullptr;
};

TEST_F(PanelJuegoMisionTest, AndarThenAClickOnOpenGroundMovesTheTroopThere) {
    PulsarBoton(BOTON_ANDAR);
    ASSERT_EQ(interfaz.DarModoOrden(), 1);
    TResultadoPicking pick;
    const TPuntoPantalla suelo = SueloAbierto(&pick);
    ASSERT_TRUE(pick.valido);
    Clic(suelo);
    ComprobarMovimiento(pick);
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
}

TEST_F(PanelJuegoMisionTest, AtacarThenAClickOnAnEnemyTroopAttacksIt) {
    CTropa* enemiga = nullptr;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos() && enemiga == nullptr; i++) {
        CCivilizacion* civilizacion = civilizaciones[i];
        if (civilizacion == romanos || civilizacion->EsNeutral()) continue;
        if (auto* tropa = civilizacion->DarTropas().DarCabeza()) enemiga = tropa->elemento;
    }
    ASSERT_NE(enemiga, nullptr);
    interfaz.RegistrarEnte(enemiga->DarHandle(), TIPO_TROPA, 1);
    // The view turns to the enemy; the selection stays.
    const TVector2D lejos = enemiga->DarPosicion2D();
    ASSERT_EQ(prueba::MirarDesdeArriba(*pantalla.contexto.DarVista(), lejos.x, lejos.z, 60.0f),
              0);
    PulsarBoton(BOTON_ATACAR);
    ASSERT_EQ(interfaz.DarModoOrden(), 2);
    Clic(PuntoDe(enemiga));
    const std::vector<TOrdenLeida> dadas = gestor.Sacar();
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].tipo, ORDEN_ATACAR);
    EXPECT_EQ(dadas[0].valores.id, enemiga->DarHandle());
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
}

// --- the minimap of the sample mission ---

class MiniMapaMisionTest : public PantallaJuegoMisionTest {
protected:
    void SetUp() override {
        PantallaJuegoMisionTest::SetUp();
        ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()),
                  0);
        modoInterfaz.superficies = &superficies;
        interfaz.Iniciar();
        interfaz.Redimensionar(1024, 768);
        auto* panel = dynamic_cast<CPantallaInterfaz*>(interfaz.DarPantallaInterfaz());
        ASSERT_NE(panel, nullptr);
        auto* mapa = dynamic_cast<CPantallaMapa*>(panel->DarPanelMapa());
        ASSERT_NE(mapa, nullptr);
        mini = mapa->DarMiniMapa();
        ASSERT_NE(mini, nullptr);
    }
    void TearDown() override {
        PantallaJuegoMisionTest::TearDown();
        modoInterfaz.superficies = nullptr;
        superficies.End();
    }

    CGestorSuperficies superficies;
    CMiniMapa* mini = nullptr;
};

// A left click on the minimap puts the view's look-at point on the place of the map under the
// pointer, within half a cell: the whole path from the window's event to the camera.
TEST_F(MiniMapaMisionTest, AClickOnTheMinimapLooksAtThePlaceUnderThePointer) {
    struct TLugar {
        const char* nombre;
        float x, z;
    };
    const float lado = mini->DarAnchoMapa();
    const TLugar lugares[] = {
        {"the middle", lado / 2.0f, lado / 2.0f},
        {"the first troop", primera->DarPosicion2D().x, primera->DarPosicion2D().z},
        {"near the west corner", 3.0f, 3.0f},
        {"near the north corner", 3.0f, lado - 3.0f},
        {"near the east corner", lado - 3.0f, lado - 3.0f},
        {"near the south corner", lado - 3.0f, 3.0f},
    };
    for (const TLugar& lugar : lugares) {
        camara.MirarPunto(CrearVector2D(lado / 2.0f, 0.0f), false, true);
        const TPuntoPantalla enWidget = mini->MapaAWidget(lugar.x, lugar.z);
        int32_t x = int32_t(std::lround(enWidget.x)) + mini->DarX();
        int32_t y = int32_t(std::lround(enWidget.y)) + mini->DarY();
        mini->DarPadre()->ClienteAPantalla(&x, &y);
        Boton(SDL_BUTTON_LEFT, true, x, y);
        Boton(SDL_BUTTON_LEFT, false, x, y);
        interfaz.Tick();
        camara.Tick();
        EXPECT_NEAR(camara.DarPuntoSuelo().x, lugar.x, 0.5f) << lugar.nombre;
        EXPECT_NEAR(camara.DarPuntoSuelo().z, lugar.z, 0.5f) << lugar.nombre;
    }
}

}  // namespace
