// The siege of Alesia as the player sees it: the whole program run in this process on the OpenGL
// device in a window of the X display, on the mission as the campaign starts it. The player's
// winning orders (tests/world/PlanAlesia.h) put the first cohort into the assault tower and send
// the tower against the west wall, the camera following it as a player does; once it has docked,
// its timber stands in the picture against the wall's stone, and the cohort's soldiers stand on the
// walkway. The picture is kept in the build's "render-vistas" folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/Aplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "render/draw/RenderContext.h"
#include "tests/app/JuegoModo.h"
#include "tests/app/ProgramaEnCarpeta.h"
#include "tests/world/PlanAlesia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/VistaGuardada.h"

namespace {

// Frames the whole scene may take: far beyond the tower's drive to the wall (a few hundred ticks).
constexpr int32_t kFramesMaximos = 6000;
// Frames the cohort is given, once the tower has docked, to cross onto the walkway.
constexpr int32_t kFramesCruce = 240;
// The square about the tower's middle on the screen whose timber is counted.
constexpr int kRadioTorre = 40;

// The tower's timber as the scenery lights it: brown, red well above blue.
bool EsMadera(uint32_t pixel) {
    const int r = prueba::Rojo(pixel);
    const int g = prueba::Verde(pixel);
    const int b = prueba::Azul(pixel);
    return r >= 50 && r > g && g > b && r - b >= 30;
}

struct TVistoTorre {
    bool acoplada = false;  // the tower's bridge lay on the walkway
    int madera = -1;        // timber pixels about the docked tower's middle on the screen
    int enAdarve = 0;       // the cohort's soldiers standing at the walkway's height
};

// The game mode of the mission that, once the player has the game, plays the winning plan's
// orders, keeps the camera on the tower, and reads the screen once the tower has docked and the
// cohort has had its time to cross.
class CTorreEnPantalla final : public CModoAplicacionJuego {
public:
    static inline TVistoTorre visto;

    void Render() override {
        CModoAplicacionJuego::Render();
        CMundo* mundo = DarMundo();
        if (mundo == nullptr || !mundo->EstaCargado() || DarCivilizacionLocal(0) == nullptr ||
            (DarFlagsModo() & JUEGO_PASO_REDUCIDO) != 0 || DarInterfazJuego()->EstaBloqueada()) {
            return;
        }
        if (!Paso()) SalirAplicacion();
    }
    static CModoAplicacionJuego* Crear() { return new CTorreEnPantalla(); }

private:
    // One frame; false once the scene is over or cannot go on.
    bool Paso() {
        if (++frames > kFramesMaximos || !plan.Paso()) return false;
        const CTropa* torre = partida_prueba::TropaRomana("TorreAsalto");
        if (torre == nullptr) return false;
        DarCamaraJuego()->MirarPunto(torre->DarPosicion2D(), false, true);
        visto.acoplada = torre->DarOcupacion() && torre->DarOcupacion()->PuenteAbierto();
        if (!visto.acoplada) return true;
        if (acoplada++ < kFramesCruce) return true;
        ventana = ventana != 0 ? ventana : pantalla.BuscarVentana("Varnholt");
        prueba::TCapturaX c;
        if (ventana == 0 || !pantalla.Capturar(ventana, c)) return false;
        prueba::GuardarCaptura("alesia-torre-acoplada", c);
        TPuntoPantalla p;
        const TVector3 centro = torre->DarPosicion3D();
        if (DarContextoRender()->ProyectarPunto({centro.x, centro.y + 1.2f, centro.z}, &p)) {
            visto.madera = Contar(c, int(p.x), int(p.y));
        }
        visto.enAdarve = EnAdarve();
        return false;
    }

    static int Contar(const prueba::TCapturaX& c, int x0, int y0) {
        int cuenta = 0;
        for (int y = std::max(y0 - kRadioTorre, 0); y < std::min(y0 + kRadioTorre, c.alto); y++) {
            for (int x = std::max(x0 - kRadioTorre, 0); x < std::min(x0 + kRadioTorre, c.ancho);
                 x++) {
                cuenta += EsMadera(c.Pixel(x, y)) ? 1 : 0;
            }
        }
        return cuenta;
    }

    static int EnAdarve() {
        const CTropa* cohorte = partida_prueba::TropaRomana("PrimeraCohorte");
        int n = 0;
        for (auto* nodo = cohorte ? cohorte->DarUnidades().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            n += nodo->elemento->DarVida() > 0 && nodo->elemento->EstaEnMuralla() ? 1 : 0;
        }
        return n;
    }

    partida_prueba::CJuegoModo juego{*this};
    CPlanAlesia<partida_prueba::CJuegoModo> plan{juego};
    prueba::PantallaX pantalla;
    Window ventana = 0;
    int32_t frames = 0;
    int32_t acoplada = 0;  // frames since the tower docked
};

class TorreAlesiaEnPantalla : public ProgramaEnCarpeta {
protected:
    TorreAlesiaEnPantalla() : ProgramaEnCarpeta("torre_alesia_pantalla_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        // The OpenGL device on the test's X display, not the recording one.
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(TorreAlesiaEnPantalla, TheDockedAssaultTowerStandsAgainstTheWallWithItsCohortOnTheWalkway) {
    servicios->crearModoJuego = CTorreEnPantalla::Crear;
    CTorreEnPantalla::visto = TVistoTorre{};
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop -mision:Misiones\\Romanos\\Romanos02.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    const TVistoTorre& visto = CTorreEnPantalla::visto;
    ASSERT_TRUE(visto.acoplada) << "the tower never docked on the display";
    EXPECT_GE(visto.madera, 400) << "timber pixels about the docked tower's middle";
    EXPECT_GE(visto.enAdarve, 8) << "the cohort's soldiers on the walkway";
}

}  // namespace
