#pragma once
// The front end's menu controller: the layout "GUI\Menus\MenuPrincipal.GUI" made through the
// front end's factories, a full-window background "PantallaFondo" that holds the current menu, the
// first menu chosen from the settings, the navigation between menus by the names of the buttons
// that fire, the exit confirmation that leads to the closing screen, and the notice the settings
// leave for the menus, shown over the first menu.
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/ControladorMenus.h"

class CConfiguracion;
class CDialogoPopupGUI;
class CFabricaControlesMenu;
class CFabricaMenus;

// The menus by code; 5, 14 and 15 are not used.
enum TCodigoMenu : int32_t {
    MENU_PRINCIPAL = 0,
    MENU_SINGLE_PLAYER = 1,
    MENU_CARGAR_PARTIDA = 2,
    MENU_CARGAR_SECUENCIA = 3,
    MENU_CARGAR_SECUENCIA_SIN = 4,
    MENU_MULTIPLAYER = 6,
    MENU_CREDITS = 7,
    MENU_SKIRMISH = 8,
    MENU_OPCIONES = 9,
    MENU_PARTIDA_SINGLE = 10,
    MENU_ESTADISTICAS = 11,
    MENU_ESTADISTICAS_SINGLE = 12,
    MENU_PERFILES = 13,
    MENU_CARGAR_CONFIG = 16,
    MENU_PARTIDAS = 17,
    MENU_PARTIDA_RED = 18,
    MENU_OPCIONES_VIDEO = 19,
    MENU_OPCIONES_SONIDO = 20,
    MENU_OPCIONES_JUEGO = 21,
    MENU_OPCIONES_AVANZADAS_VIDEO = 22,
    MENU_FINAL_DEMO = 23,
};

// The layout name of a menu code; null for a code no menu has.
const char* DarNombreMenu(int32_t codigo);

class CGestorMenus : public CControladorMenus {
public:
    static constexpr const char* kFicheroMenus = "GUI\\Menus\\MenuPrincipal.GUI";
    static constexpr const char* kNombreFondo = "PantallaFondo";
    static constexpr const char* kEstiloFondo = "EstiloPantallaFondo";
    static constexpr const char* kClaveSalida = "LTEXT_MSG_SALIDA_MENU";
    // The popups over the background, by kind.
    static constexpr int32_t kPopupSalida = 0;
    static constexpr int32_t kPopupAviso = 1;

    CGestorMenus();
    ~CGestorMenus() override;

    // Loads the layout, puts up the background and asks for the first menu; the settings'
    // notice for the menus is taken, to be shown once that menu is up. 0, or 1 (ended).
    [[nodiscard]] int32_t Init(CModoAplicacionMenu* modo, CDisplayDevice* display);
    void End() override;
    // Performs a pending switch; a notice waiting for the first menu is then shown over it.
    void Tick(uint32_t tiempo) override;
    void OnComando(const TEventoGUI& evento) override;

    // Shows (true) or closes (false) the exit confirmation over the background.
    void MostrarDialogoSalida(bool abrir);
    // Closes the confirmation and goes to the closing screen.
    void ConfirmarSalida();
    // The exit confirmation when it is open over the background; null otherwise.
    CDialogoPopupGUI* DarDialogoSalida() const;
    // A one-button popup over the background with the text; its button closes it.
    void MostrarAviso(const std::u16string& texto);

    // The first menu for the settings, whether a profile is current and whether a network session
    // is open; its code in *codigo.
    static const char* DarPrimerMenu(const CConfiguracion& config, bool hayPerfil,
                                     bool sesionRed, int32_t* codigo);

private:
    using CControladorMenus::Init;
    [[nodiscard]] int32_t CrearFondo();
    // A popup of that kind over the background, made when none is open; null when it cannot be.
    CDialogoPopupGUI* PopupFondo(int32_t tipo, int32_t botones, const char* nombre);
    // The popup open over the background when it is of that kind; null otherwise.
    CDialogoPopupGUI* DarPopupFondo(int32_t tipo) const;
    void Navegar(const TEventoGUI& evento);

    std::unique_ptr<CFabricaMenus> fabricaMenus;
    std::unique_ptr<CFabricaControlesMenu> fabricaControles;
    // An event being handed on to the closing screen: it never comes back here.
    bool reenviando = false;
    // The settings' notice, until the first menu is up to show it over.
    std::u16string avisoPendiente;
};
