// The interface panel over the sample mission on the OpenGL device with two troop types of the
// legion selected: the minimap of the sample map with its fog and troop dots, the info panel's
// icons of both types and the orders page 0 of the mixed selection, at 1024 x 768 and 640 x 480,
// compared with reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "defs/DefUnidad.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaMapa.h"
#include "interface/PantallaOrdenes.h"
#include "render/device/GestorSuperficies.h"
#include "tests/interface/gl/InterfazGlPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

constexpr int kTicks = 5;

class PanelInterfazGlTest : public prueba::InterfazGlPrueba<PruebaMisionMuestra>,
                            public testing::WithParamInterface<prueba::TCasoResolucion> {
protected:
    PanelInterfazGlTest() : InterfazGlPrueba("panel_interfaz_gl") {}

    void SetUp() override {
        prueba::InterfazGlPrueba<PruebaMisionMuestra>::SetUp();
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        romanos->PonerLocal(true);
        // The sides' sight as the game manager makes it when a game starts, and a few ticks of
        // play: they see what lies around their troops.
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        for (int i = 0; i < kTicks; i++) mundo.Actualizar();
    }
    void TearDown() override {
        prueba::InterfazGlPrueba<PruebaMisionMuestra>::TearDown();
        superficies.End();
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

    CGestorSuperficies superficies;
    CCivilizacion* romanos = nullptr;
};

TEST_P(PanelInterfazGlTest, TwoTroopTypesSelectedShowIconsOrdersAndTheSampleMinimap) {
    const prueba::TCasoResolucion& caso = GetParam();
    ASSERT_EQ(IniciarPantalla(caso), 0);
    ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    modoInterfaz.mundo = &mundo;
    modoInterfaz.interfaz = &interfaz;
    modoInterfaz.contexto = &pantalla.contexto;
    modoInterfaz.superficies = &superficies;
    ASSERT_EQ(IniciarInterfaz(), 0);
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
    EXPECT_TRUE(FotogramaIgualQue(caso.nombre));
}

INSTANTIATE_TEST_SUITE_P(Resoluciones, PanelInterfazGlTest,
                         testing::Values(
                             prueba::TCasoResolucion{"panel-interfaz-1024", 2, 1024, 768},
                             prueba::TCasoResolucion{"panel-interfaz-640", 0, 640, 480}),
                         prueba::NombreCasoResolucion);

}  // namespace
