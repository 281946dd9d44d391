// The order buttons of the sample mission's troops on the OpenGL device: every button of every page
// a lone troop opens shows a picture where its icon sits, and the hold button stays lit in every
// state it is drawn in, its pulse included.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/ControlGUI.h"
#include "gui/WidgetsGUI.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaOrdenes.h"
#include "render/device/GestorSuperficies.h"
#include "tests/interface/gl/InterfazGlPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

// What a button's rectangle holds on screen: its mean light (0 to 255) and how many colours.
struct TZona {
    double luz = 0.0;
    size_t colores = 0;
};

TZona Medir(const prueba::TImagen& imagen, const CControlGUI& control) {
    int x = control.DarX();
    int y = control.DarY();
    control.DarPadre()->ClienteAPantalla(&x, &y);
    TZona zona;
    std::set<uint32_t> colores;
    double suma = 0.0;
    size_t pixeles = 0;
    for (int fila = y; fila < y + control.DarAlto(); fila++) {
        for (int columna = x; columna < x + control.DarAncho(); columna++) {
            const uint32_t p = imagen.pixels[size_t(fila) * imagen.ancho + size_t(columna)];
            colores.insert(p & 0xFFFFFF);
            suma += 0.299 * double((p >> 16) & 0xFF) + 0.587 * double((p >> 8) & 0xFF) +
                    0.114 * double(p & 0xFF);
            pixeles++;
        }
    }
    zona.luz = pixeles > 0 ? suma / double(pixeles) : 0.0;
    zona.colores = colores.size();
    return zona;
}

class BotonesOrdenGlTest : public prueba::InterfazGlPrueba<PruebaMisionMuestra> {
protected:
    BotonesOrdenGlTest() : InterfazGlPrueba("botones_orden_gl") {}

    void SetUp() override {
        prueba::InterfazGlPrueba<PruebaMisionMuestra>::SetUp();
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        romanos->PonerLocal(true);
        ASSERT_EQ(IniciarPantalla(2, 1024, 768), 0);
        ASSERT_EQ(superficies.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()),
                  0);
        modoInterfaz.mundo = &mundo;
        modoInterfaz.interfaz = &interfaz;
        modoInterfaz.contexto = &pantalla.contexto;
        modoInterfaz.superficies = &superficies;
        ASSERT_EQ(IniciarInterfaz(), 0);
        interfaz.PonerCivilizacion(romanos);
    }
    void TearDown() override {
        prueba::InterfazGlPrueba<PruebaMisionMuestra>::TearDown();
        superficies.End();
    }

    // The troop alone in the selection, its panel rebuilt.
    void SeleccionarSola(CTropa* tropa) {
        interfaz.DeseleccionarTipo(-1);
        interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
        interfaz.SeleccionarEnte(tropa, true);
        interfaz.Actualizar(nullptr, 1.0f);
    }
    void MostrarPagina(int32_t pagina) {
        if (pagina == 0) interfaz.MostrarPagina0();
        if (pagina == 1) interfaz.MostrarPagina1();
        if (pagina == 2) interfaz.MostrarPagina2();
    }
    // The interface drawn on a black frame, read back.
    prueba::TImagen Dibujar() {
        EXPECT_EQ(pantalla.contexto.Activar(true, 0xFF000000, true, 1.0f), 0);
        interfaz.Dibujar(&pantalla.contexto);
        return prueba::CapturarOpaca(pantalla.contexto);
    }
    std::vector<CBotonOrden*> Botones() const {
        std::vector<CBotonOrden*> botones;
        for (int32_t fila = 0; fila < CPantallaOrdenes::kNumFilas; fila++) {
            const std::vector<CBotonOrden*>& enFila = interfaz.DarPanelOrdenes()->DarFila(fila);
            botones.insert(botones.end(), enFila.begin(), enFila.end());
        }
        return botones;
    }

    CGestorSuperficies superficies;
    CCivilizacion* romanos = nullptr;
};

// An icon is a picture: not one flat colour, and not black.
TEST_F(BotonesOrdenGlTest, EveryButtonOfEveryPageOfALoneTroopShowsAPicture) {
    int32_t vistos = 0;
    for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        SeleccionarSola(tropa);
        for (int32_t pagina = 0; pagina < CPantallaOrdenes::kNumPestanyas; pagina++) {
            if (!interfaz.DarPanelOrdenes()->PestanyaActiva(pagina)) continue;
            MostrarPagina(pagina);
            const prueba::TImagen imagen = Dibujar();
            for (const CBotonOrden* boton : Botones()) {
                const TZona zona = Medir(imagen, *boton);
                const std::string quien = std::string(tropa->DarNombre()) + ", page " +
                                          std::to_string(pagina) + ": " + boton->DarNombre();
                EXPECT_GE(zona.colores, 4u) << quien;
                EXPECT_GT(zona.luz, 20.0) << quien;
                vistos++;
            }
        }
    }
    EXPECT_GT(vistos, 10);
}

// The hold button as each state draws it, against its plain face: the pulse of a held position
// and a pushed face only add light; under the mouse it is tinted; disabled it is greyed, never
// black.
TEST_F(BotonesOrdenGlTest, TheHoldButtonIsLitInEveryState) {
    SeleccionarSola(romanos->DarTropas().DarCabeza()->elemento);
    CBotonOrden* hold = interfaz.DarPanelOrdenes()->BuscarBotonOrden(BOTON_MANTENER_POSICION);
    ASSERT_NE(hold, nullptr);
    const auto poner = [&](bool automatica, uint32_t estado, uint32_t flags) {
        hold->PonerAutomatica(automatica);
        hold->PonerEstado(estado);
        hold->QuitarFlags(F_ROLLOVER | F_DISABLED);
        hold->AnyadirFlags(flags);
    };
    // The tint under the mouse blinks: held lit.
    const uint32_t encendido = 0x80;
    FijarTiempoParpadeoGUI(&encendido);
    poner(false, ST_NORMAL, 0);
    const TZona plana = Medir(Dibujar(), *hold);
    ASSERT_GT(plana.luz, 40.0);

    struct TCaso {
        const char* nombre;
        bool automatica;
        uint32_t estado;
        uint32_t flags;
        uint32_t tiempo;
        double parte;  // of the plain face's light, at least
    };
    const TCaso casos[] = {
        {"held, pulse at its height", true, ST_NORMAL, 0, 0, 0.9},
        {"held, pulse halfway", true, ST_NORMAL, 0, 256, 0.9},
        {"held, pulse at its low", true, ST_NORMAL, 0, 512, 0.9},
        {"held, pushed", true, ST_PUSHED, 0, 512, 0.9},
        {"pushed", false, ST_PUSHED, 0, 0, 0.9},
        {"under the mouse", false, ST_NORMAL, F_ROLLOVER, 0, 0.8},
        {"disabled", false, ST_NORMAL, F_DISABLED, 0, 0.3},
    };
    for (const TCaso& caso : casos) {
        poner(caso.automatica, caso.estado, caso.flags);
        shell.tiempoFrame = caso.tiempo;
        const TZona zona = Medir(Dibujar(), *hold);
        EXPECT_GE(zona.luz, plana.luz * caso.parte) << caso.nombre;
        EXPECT_GE(zona.colores, 4u) << caso.nombre;
    }
    FijarTiempoParpadeoGUI(nullptr);
}

}  // namespace
