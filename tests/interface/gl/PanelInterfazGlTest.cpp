// The interface panel over the sample mission on the OpenGL device with two troop types of the
// legion selected: the minimap of the sample map with its fog and troop dots, the info panel's
// icons of both types and the orders page 0 of the mixed selection, at 1024 x 768 and 640 x 480,
// compared with reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "defs/DefUnidad.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "render/device/GestorSuperficies.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

constexpr int kTicks = 5;

struct TCasoPanel {
    const char* nombre;
    int32_t resolucion;
    int32_t ancho;
    int32_t alto;
};

void PrintTo(const TCasoPanel& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

class PanelInterfazGlTest : public PruebaMisionMuestra,
                            public testing::WithParamInterface<TCasoPanel> {
public:
    static void SetUpTestSuite() {
        prueba::IniciarVideoGl();
        std::filesystem::create_directories(prueba::CarpetaDiferencias() / "interfaz");
    }

protected:
    PanelInterfazGlTest() : PruebaMisionMuestra("panel_interfaz_gl") {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        romanos->PonerLocal(true);
        // The sides' sight as the game manager makes it when a game starts, and a few ticks of
        // play: they see what lies around their troops.
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        for (int i = 0; i < kTicks; i++) mundo.Actualizar();
        // The in-game layouts and texts come from the data tree.
        raizJuego = std::make_unique<CRaizDatosJuego>();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
    }
    void TearDown() override {
        interfaz.Liberar();
        superficies.End();
        raizJuego.reset();
        DescargarTextos();
        DarConfiguracion()->GAME_RES = 0;
        PruebaMisionMuestra::TearDown();
    }

    // The legion's troops of its first two types, in the world's order.
    std::vector<CTropa*> DosTipos() const {
        std::vector<CTropa*> tropas;
        const char* tipos[2] = {nullptr, nullptr};
        for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const char* tipo = nodo->elemento->DarDefUnidad()->tipo;
            if (tipos[0] == nullptr) tipos[0] = tipo;
            if (tipos[1] == nullptr && std::strcmp(tipo, tipos[0]) != 0) tipos[1] = tipo;
            if (std::strcmp(tipo, tipos[0]) == 0 || (tipos[1] && std::strcmp(tipo, tipos[1]) == 0)) {
                tropas.push_back(nodo->elemento);
            }
        }
        return tropas;
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    std::unique_ptr<CRaizDatosJuego> raizJuego;
    prueba::CPantallaPrueba pantalla;
    CGestorSuperficies superficies;
    CModoJuegoInterfazPrueba modoInterfaz;
    CInterfazJuego interfaz;
    CCivilizacion* romanos = nullptr;
};

TEST_P(PanelInterfazGlTest, TwoTroopTypesSelectedShowIconsOrdersAndTheSampleMinimap) {
    const TCasoPanel& caso = GetParam();
    DarConfiguracion()->GAME_RES = caso.resolucion;
    shell.ancho = caso.ancho;
    shell.alto = caso.alto;
    ASSERT_EQ(pantalla.IniciarGl(caso.ancho, caso.alto), 0);
    ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    modoInterfaz.mundo = &mundo;
    modoInterfaz.interfaz = &interfaz;
    modoInterfaz.contexto = &pantalla.contexto;
    modoInterfaz.superficies = &superficies;
    interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw());
    ASSERT_EQ(interfaz.Init(&modoInterfaz, 0), 0);
    interfaz.Iniciar();
    interfaz.Redimensionar(caso.ancho, caso.alto);
    interfaz.PonerCivilizacion(romanos);
    const auto* pantallaInterfaz = dynamic_cast<CPantallaInterfaz*>(interfaz.DarPantallaInterfaz());
    ASSERT_NE(pantallaInterfaz, nullptr);
    auto* info = dynamic_cast<CPantallaInfo*>(pantallaInterfaz->DarPanelInfo());
    auto* mapa = dynamic_cast<CPantallaMapa*>(pantallaInterfaz->DarPanelMapa());
    ASSERT_NE(info, nullptr);
    ASSERT_NE(mapa, nullptr);
    ASSERT_NE(mapa->DarMiniMapa(), nullptr);

    const std::vector<CTropa*> tropas = DosTipos();
    ASSERT_GE(tropas.size(), 2u);
    for (CTropa* tropa : tropas) {
        interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
        interfaz.SeleccionarEnte(tropa, true);
        ASSERT_EQ(info->AnyadirSeleccion(REF_TROPA, tropa->DarHandle()), 0);
    }
    info->ColocarIconos();
    mapa->DarMiniMapa()->PedirRedibujo();
    interfaz.Actualizar(nullptr, 1.0f);
    ASSERT_NE(interfaz.DarPanelOrdenes(), nullptr);
    EXPECT_FALSE(interfaz.DarPanelOrdenes()->DarFila(0).empty());
    interfaz.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(prueba::IgualQueReferencia(std::string("interfaz/") + caso.nombre,
                                           prueba::CapturarOpaca(pantalla.contexto)));
}

INSTANTIATE_TEST_SUITE_P(Resoluciones, PanelInterfazGlTest,
                         testing::Values(TCasoPanel{"panel-interfaz-1024", 2, 1024, 768},
                                         TCasoPanel{"panel-interfaz-640", 0, 640, 480}),
                         [](const testing::TestParamInfo<TCasoPanel>& info) {
                             return std::string(info.param.nombre).substr(15);
                         });

}  // namespace
