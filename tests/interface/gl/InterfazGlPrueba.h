#pragma once
// The in-game interface drawn on the OpenGL device for the pictures under
// tests/fixtures/render/interfaz: the services the GUI and the shell ask for, the data tree's
// layouts and texts, an OpenGL display of the size a test asks for and the interface over a game
// mode that writes down its requests.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "interface/InterfazJuego.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace prueba {

// A picture at one of the in-game resolutions: its reference, GAME_RES and the display's size.
struct TCasoResolucion {
    const char* nombre;
    int32_t resolucion;
    int32_t ancho;
    int32_t alto;
};

inline void PrintTo(const TCasoResolucion& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

// The test's name for a case: the width its reference's name ends in, after the last '-'.
inline std::string NombreCasoResolucion(const testing::TestParamInfo<TCasoResolucion>& info) {
    const std::string nombre = info.param.nombre;
    return nombre.substr(nombre.rfind('-') + 1);
}

// The fixture over the test's own base: the data tree is the root from the end of the base's
// set-up, when a base with a data root of its own has loaded what it reads there.
template <class TBase = testing::Test, class TModo = CModoJuegoInterfazPrueba>
class InterfazGlPrueba : public TBase {
public:
    static void SetUpTestSuite() { IniciarVideoGlConCarpeta("interfaz"); }

protected:
    using TBase::TBase;

    void SetUp() override {
        TBase::SetUp();
        raizJuego.emplace();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
    }
    void TearDown() override {
        interfaz.Liberar();
        DescargarTextos();
        raizJuego.reset();
        DarConfiguracion()->GAME_RES = 0;
        TBase::TearDown();
    }

    // The OpenGL display of that size, which the shell gives as its window, and the in-game
    // layouts of that resolution. 0, or 1.
    int IniciarPantalla(int32_t resolucion, int32_t ancho, int32_t alto) {
        DarConfiguracion()->GAME_RES = resolucion;
        shell.ancho = ancho;
        shell.alto = alto;
        servicios.anchoPantalla = ancho;
        servicios.altoPantalla = alto;
        return pantalla.IniciarGl(ancho, alto);
    }
    int IniciarPantalla(const TCasoResolucion& caso) {
        return IniciarPantalla(caso.resolucion, caso.ancho, caso.alto);
    }
    // The interface on the display and started, as the game mode makes it: its screens take
    // their size from the layout over the display. 0, or 1.
    int CrearInterfaz() {
        interfaz.PonerDispositivoGrafico(pantalla.DarRenderDevice(),
                                         pantalla.display.DarDirectDraw());
        if (interfaz.Init(&modoInterfaz, 0) != 0) return 1;
        interfaz.Iniciar();
        return 0;
    }
    // The same, then laid out for the display's size as a resize of the window does. 0, or 1.
    int IniciarInterfaz() {
        if (CrearInterfaz() != 0) return 1;
        interfaz.Redimensionar(shell.ancho, shell.alto);
        return 0;
    }

    // The frame as it stands against the reference "interfaz/<nombre>".
    testing::AssertionResult FotogramaIgualQue(const std::string& nombre) {
        return IgualQueReferencia("interfaz/" + nombre, CapturarOpaca(pantalla.contexto));
    }
    // The interface's next frame drawn over the view, against the reference.
    testing::AssertionResult DibujoIgualQue(const std::string& nombre) {
        interfaz.Actualizar(nullptr, 1.0f);
        interfaz.Dibujar(&pantalla.contexto);
        return FotogramaIgualQue(nombre);
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    std::optional<CRaizDatosJuego> raizJuego;
    CPantallaPrueba pantalla;
    TModo modoInterfaz;
    CInterfazJuego interfaz;
};

}  // namespace prueba
