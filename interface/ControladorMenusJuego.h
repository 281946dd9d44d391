#pragma once
// The in-game menu until the in-game menus' own work lands: it loads the layout of the kind of
// game, shows one screen of it at a time on its own screen stack and listens to its buttons:
// "Salir" or Escape resume play, "AbortarPartida" asks whether to leave the game, "ReiniciarPartida"
// whether to restart it, and the "Dialogo" screen carries a confirmation out on "AceptarDialogo"
// or takes it back on "CancelarDialogo".
#include <cstdint>
#include <memory>
#include <string>

#include "gui/ReceptorEventosGUI.h"

class CGestorPantallas;
class CGestorRecursosGUI;
class CLectorGUI;
class CRenderContext;
class CRenderDevice;
class IModoJuegoInterfaz;
namespace plat {
class GfxSystem;
}

// The confirmations, by number: quit the program, leave the game, restart, victory, defeat, end
// of a played sequence.
enum : int32_t {
    DIALOGO_SALIDA_JUEGO = 0,
    DIALOGO_SALIDA_PARTIDA = 1,
    DIALOGO_REINICIAR_PARTIDA = 2,
    DIALOGO_VICTORIA = 3,
    DIALOGO_DERROTA = 4,
    DIALOGO_FIN_SECUENCIA = 5,
    NUM_DIALOGOS = 6,
};

class CControladorMenusJuego : public CReceptorEventosGUI {
public:
    static constexpr const char* kMenuSingle = "GUI\\Menus\\MenuInGameSingle.GUI";
    static constexpr const char* kMenuMulti = "GUI\\Menus\\MenuInGameMulti.GUI";
    static constexpr const char* kMenuSkirmish = "GUI\\Menus\\MenuInGameSkirmish.GUI";
    static constexpr const char* kMenuJuego = "MenuInGame";
    static constexpr const char* kPantallaDialogo = "Dialogo";
    // The dialog screen's text.
    static constexpr const char* kTextoDialogo = "Texto";

    CControladorMenusJuego();
    ~CControladorMenusJuego() override;
    CControladorMenusJuego(const CControladorMenusJuego&) = delete;
    CControladorMenusJuego& operator=(const CControladorMenusJuego&) = delete;

    // Loads the layout of the kind of game (1 network, 2 skirmish, any other single player) and
    // shows the named screen: the dialog screen for null, the main menu for a name the layout
    // lacks. Pictures and fonts load only with a render device. 0, or 1 when the layout cannot be
    // read or the screen made (the controller is then ended).
    [[nodiscard]] int32_t Init(IModoJuegoInterfaz* nuevoModo, int32_t tipoPartida,
                               const char* nombre, CRenderDevice* renderDevice,
                               plat::GfxSystem* directDraw);
    void End();
    // False once it closed itself (never in this form: play resumes through the game mode).
    bool EstaActivo() const { return activo; }

    // One logic step: a screen switch asked for during an event, then the screens' tick.
    void Actualizar(uint32_t tiempo);
    void Dibujar(CRenderContext* contexto);
    // The screens are measured again against the display.
    void Redimensionar(int32_t ancho, int32_t alto);

    // Shows the confirmation of that number on the dialog screen, or takes the shown one back
    // (to the screen it covered, or to the game when it covered none).
    void MostrarDialogo(bool mostrar, int32_t tipo);
    // The shown dialog's number; -1 when none is shown.
    int32_t DarDialogo() const { return dialogo; }
    // The name of the screen shown; empty when none.
    const std::string& DarPantalla() const { return pantalla; }
    static const char* DarLayout(int32_t tipoPartida);
    // The text key of a dialog; null outside 0 to 5.
    static const char* DarClaveDialogo(int32_t tipo);

    // Where the window's input goes while the menu is open.
    CGestorPantallas* DarPantallas() { return pantallas.get(); }
    void NotificarEvento(const TEventoGUI& evento) override;

private:
    // Shows the screen now, or at the next step while an event is being handled.
    void MostrarPantalla(const std::string& nombre);
    void CambiarPantalla(const std::string& nombre);
    void CancelarDialogo();
    void AceptarDialogo();
    void PonerTextoDialogo();

    IModoJuegoInterfaz* modo = nullptr;
    std::unique_ptr<CLectorGUI> lector;
    std::unique_ptr<CGestorRecursosGUI> recursos;
    std::unique_ptr<CGestorPantallas> pantallas;
    bool activo = false;
    bool notificando = false;
    std::string pantalla;
    std::string pendiente;
    // The screen the dialog covers; empty when it covers none.
    std::string cubierta;
    int32_t dialogo = -1;
};
