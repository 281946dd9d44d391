// The game screen's chat lines as the player sees them: the whole program run in this process on
// the OpenGL device in a window of the X display, on the sample Egyptian mission, whose script
// greets the player with two lines soon after the start. Over the chat list's place the screen is
// read before the lines come, while they show and once they have gone: the empty list shows the 3D
// view through, no dark box; the lines stand as light text on the view, which stays in sight
// around them; and when the last line has gone the place shows the view as it did before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/Aplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaMensajesChat.h"
#include "tests/app/ProgramaEnCarpeta.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/SueloMuestra.h"
#include "tests/app/gl/VistaGuardada.h"

namespace {

// Ticks of the chat list the run may take: the greeting comes about 30 ticks in and its lines
// live 225. The game keeps real time (no "-nonStop"), so that those ticks do not each cost a
// frame.
constexpr int32_t kTicksMaximos = 600;
// Frames with an empty list, once its lines have gone, before the place is read: the last frame
// drawn with them may still be on the screen.
constexpr int32_t kFramesVacia = 3;
// Frames with lines whose screen is read.
constexpr int32_t kLecturasConLineas = 5;

// The chat's text colour: light, near white.
bool EsTexto(uint32_t pixel) {
    return prueba::Rojo(pixel) > 180 && prueba::Verde(pixel) > 180 && prueba::Azul(pixel) > 150;
}
// What the chat list's place showed: text and ground pixels; and the ground in as tall a band
// just below it, which tells that the view is on the screen.
struct TLugar {
    int texto = 0;
    int suelo = 0;
    int sueloDebajo = 0;
};

// The place before any line came (the frame with the most ground: the first frames show the
// loading), while lines showed (the frame with the most text) and after they had gone.
struct TVistoChat {
    bool antes = false;
    bool durante = false;
    bool despues = false;
    TLugar vacio;
    TLugar conLineas;
    TLugar final;
    bool clave = false;  // a line showed a text key instead of its text
};

class CChatEnPantalla final : public CModoAplicacionJuego {
public:
    static inline TVistoChat visto;

    void Render() override {
        CModoAplicacionJuego::Render();
        const CListaMensajesChat* lista = Lista();
        if (lista == nullptr) return;
        if (lista->DarTicks() >= kTicksMaximos) {
            SalirAplicacion();
            return;
        }
        if (lista->DarNumLineas() > 0) {
            MirarLineas(*lista);
        } else if (!visto.durante) {
            TLugar lugar;
            if (!Leer(*lista, &lugar) || lugar.sueloDebajo == 0) return;
            visto.antes = true;
            if (lugar.suelo > visto.vacio.suelo) visto.vacio = lugar;
        } else if (++vacia >= kFramesVacia && Leer(*lista, &visto.final)) {
            visto.despues = true;
            prueba::GuardarCaptura("chat-vacio", captura);
            SalirAplicacion();
        }
    }
    static CModoAplicacionJuego* Crear() { return new CChatEnPantalla(); }

private:
    // The first frames with lines are read; reading the screen is slow, and the lines stay.
    void MirarLineas(const CListaMensajesChat& lista) {
        visto.durante = true;
        vacia = 0;
        for (int32_t i = 0; i < lista.DarNumLineas(); i++) {
            const char16_t* texto = lista.DarTextoLinea(i);
            visto.clave |= texto != nullptr &&
                           std::u16string(texto).find(u"LTEXT_") != std::u16string::npos;
        }
        TLugar lugar;
        if (lecturasConLineas < kLecturasConLineas && Leer(lista, &lugar)) {
            lecturasConLineas++;
            if (lugar.texto > visto.conLineas.texto) visto.conLineas = lugar;
        }
    }

    const CListaMensajesChat* Lista() const {
        CMundo* mundo = DarMundo();
        CInterfazJuego* interfaz = DarInterfazJuego();
        if (mundo == nullptr || !mundo->EstaCargado() || interfaz == nullptr ||
            interfaz->DarPantallaJuego() == nullptr) {
            return nullptr;
        }
        return dynamic_cast<const CListaMensajesChat*>(
            interfaz->DarPantallaJuego()->BuscarHijo("ChatMensajes"));
    }

    // The screen over the list's rectangle (the game screen covers the window from its corner).
    bool Leer(const CListaMensajesChat& lista, TLugar* lugar) {
        const Window ventana = pantalla.BuscarVentana("Varnholt");
        if (ventana == 0 || !pantalla.Capturar(ventana, captura)) return false;
        const int x1 = std::min(lista.DarX() + lista.DarAncho(), captura.ancho);
        const int y1 = std::min(lista.DarY() + lista.DarAlto(), captura.alto);
        const int y2 = std::min(lista.DarY() + 2 * lista.DarAlto(), captura.alto);
        for (int y = std::max(lista.DarY(), 0); y < y2; y++) {
            for (int x = std::max(lista.DarX(), 0); x < x1; x++) {
                const uint32_t pixel = captura.Pixel(x, y);
                if (y >= y1) {
                    lugar->sueloDebajo += prueba::EsSuelo(pixel) ? 1 : 0;
                    continue;
                }
                lugar->texto += EsTexto(pixel) ? 1 : 0;
                lugar->suelo += prueba::EsSuelo(pixel) ? 1 : 0;
            }
        }
        return true;
    }

    prueba::PantallaX pantalla;
    prueba::TCapturaX captura;
    int32_t vacia = 0;
    int32_t lecturasConLineas = 0;
};

class ChatEnPantalla : public ProgramaEnCarpeta {
protected:
    ChatEnPantalla() : ProgramaEnCarpeta("chat_pantalla_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        // The OpenGL device on the test's X display, not the recording one.
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(ChatEnPantalla, TheLinesShowOverTheViewAndLeaveNoBoxWhenTheyHaveGone) {
    servicios->crearModoJuego = CChatEnPantalla::Crear;
    CChatEnPantalla::visto = TVistoChat{};
    EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Egipcios\\Egipcios01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    const TVistoChat& visto = CChatEnPantalla::visto;
    ASSERT_TRUE(visto.antes) << "the game never showed before the greeting";
    ASSERT_TRUE(visto.durante) << "no chat line came";
    ASSERT_TRUE(visto.despues) << "the chat lines never went";
    ASSERT_GT(visto.vacio.suelo, 0) << "an empty box hides the view before any line came";
    EXPECT_FALSE(visto.clave) << "a text key shows";
    EXPECT_GE(visto.conLineas.texto, 100) << "the lines' text is not on the screen";
    EXPECT_GE(visto.conLineas.suelo * 4, visto.vacio.suelo * 3)
        << "the lines hide the view behind them: " << visto.conLineas.suelo << " of "
        << visto.vacio.suelo << " ground pixels";
    EXPECT_GE(visto.final.suelo * 100, visto.vacio.suelo * 95)
        << "something stays where the lines were: " << visto.final.suelo << " of "
        << visto.vacio.suelo << " ground pixels";
    EXPECT_LE(visto.final.texto * 20, visto.conLineas.texto) << "text stays after the lines went";
}

}  // namespace
