#pragma once
// The in-game menu: the front end's menu controller over the layout of the kind of game, made
// through the in-game screen factory. It opens a screen by the name a key or a button gives,
// navigates between the in-game screens by the buttons that fire, and asks the player to confirm
// leaving, restarting, the result of the game and the end of a replay through popup dialogs. The
// game mode creates it when a menu is asked for and destroys it when play resumes.
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/ControladorMenus.h"

class CDialogoPopupGUI;
class CFabricaControlesMenu;
class CFabricaMenusJuego;
class IModoJuegoInterfaz;

// The confirmations, by kind: quit the program, leave the game, restart, victory, defeat, end of
// a played sequence.
enum : int32_t {
    DIALOGO_SALIDA_JUEGO = 0,
    DIALOGO_SALIDA_PARTIDA = 1,
    DIALOGO_REINICIAR_PARTIDA = 2,
    DIALOGO_VICTORIA = 3,
    DIALOGO_DERROTA = 4,
    DIALOGO_FIN_SECUENCIA = 5,
    NUM_DIALOGOS = 6,
};

// The in-game screens by identifier.
enum TMenuJuego : int32_t {
    MENU_JUEGO_PRINCIPAL = 0,
    MENU_JUEGO = 1,
    MENU_JUEGO_DIPLOMACIA = 2,
    MENU_JUEGO_OPCIONES = 3,
    MENU_JUEGO_OPCIONES_VIDEO = 4,
    MENU_JUEGO_GRABAR_PARTIDA = 5,
    MENU_JUEGO_CARGAR_PARTIDA = 6,
    MENU_JUEGO_GRABAR_SECUENCIA = 7,
    MENU_JUEGO_CARGAR_SECUENCIA = 8,
    MENU_JUEGO_OPCIONES_SONIDO = 9,
    MENU_JUEGO_OPCIONES_JUEGO = 10,
    MENU_JUEGO_OPCIONES_AVANZADAS_VIDEO = 11,
    MENU_JUEGO_OBJETIVOS = 12,
    MENU_JUEGO_RUIDO_RED = 13,
    MENU_JUEGO_TIPS = 14,
    MENU_JUEGO_DIALOGO = 15,
};

class CControladorMenusJuego : public CControladorMenus {
public:
    static constexpr const char* kMenuSingle = "GUI\\Menus\\MenuInGameSingle.GUI";
    static constexpr const char* kMenuMulti = "GUI\\Menus\\MenuInGameMulti.GUI";
    static constexpr const char* kMenuSkirmish = "GUI\\Menus\\MenuInGameSkirmish.GUI";
    static constexpr int kLongNombreMenu = 256;

    CControladorMenusJuego();
    ~CControladorMenusJuego() override;

    // Loads the layout of the settings' kind of game and opens the named menu (AbrirMenu).
    // Pictures and fonts load only with a display that has a render device. 0, or 1 when the
    // layout cannot be read (the controller is then ended).
    [[nodiscard]] int32_t Iniciar(IModoJuegoInterfaz* modo, const char* nombre,
                                  CDisplayDevice* display);
    void End() override;
    // Starts again on the menu it was opened with (after the display changed size).
    [[nodiscard]] int32_t Reabrir();

    // Asks for the screen a name stands for: a key's or a button's name, "MenuInGame" for any
    // other name, the dialog screen for null. Letter case aside.
    void AbrirMenu(const char* nombre);
    void OnComando(const TEventoGUI& evento) override;
    // Shows the confirmation of that kind over the current screen, or closes the open one.
    void MostrarDialogo(bool mostrar, int32_t tipo);
    // The player confirmed leaving the program.
    void SalirDelJuego();

    // The kind of the open confirmation; -1 when none is open.
    int32_t DarDialogo() const;
    // The name of the screen shown; empty when none.
    std::string DarPantalla() const;
    const char* DarNombreMenu() const { return nombreMenu; }
    bool VolverAMenuInGame() const { return volverAMenuInGame; }
    IModoJuegoInterfaz* DarModoJuego() const { return modoJuego; }
    // The text of the game screen's clock; null without an active in-game interface.
    const char16_t* DarTextoReloj() const;

    // The layout of a kind of game (1 network, 2 skirmish, any other single player).
    static const char* DarLayout(int32_t tipoPartida);
    // The text key of a confirmation kind; null outside 0 to 5.
    static const char* DarClaveDialogo(int32_t tipo);
    // The screen name of an identifier; null for none.
    static const char* DarNombrePantalla(int32_t codigo);
    // The in-game menu controller whose screens hold the control; null outside one.
    static CControladorMenusJuego* De(const CControlGUI* control);

private:
    void Navegar(const TEventoGUI& evento);
    void NavegarMenuJuego(const TEventoGUI& evento, const char* boton, bool pulsado);
    void NavegarPopupMenuJuego(CDialogoPopupGUI* popup, const char* boton);
    // A confirmation's answer; whether the event needs nothing more.
    bool OnDialogo(const TEventoGUI& evento);
    void MostrarPantalla(int32_t codigo);
    // Back to "MenuInGame" when the menu was opened on it, else back to the game.
    void VolverOJugar();
    void VolverAlJuego();
    // Ends the game with the result and goes back to the menus.
    void TerminarPartida(bool gano);
    CDialogoPopupGUI* DarPopup() const;

    std::unique_ptr<CFabricaMenusJuego> fabricaPantallas;
    std::unique_ptr<CFabricaControlesMenu> fabricaControles;
    IModoJuegoInterfaz* modoJuego = nullptr;
    CDisplayDevice* display = nullptr;
    char nombreMenu[kLongNombreMenu] = "";
    bool volverAMenuInGame = false;
};
