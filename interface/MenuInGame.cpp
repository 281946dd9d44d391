/*
 * Shows the controller's clock text in the menu's label, set on activation and, in a network game,
 * again each tick. The single-player menu runs the common activation first and then looks at its
 * save buttons. F10 is turned into a cancel event sent to the menu itself.
 */
#include "interface/MenuInGame.h"

#include "base/TablaTextos.h"
#include "gui/EstiloGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/TextoFormato.h"
#include "platform/KeyCodes.h"

namespace {

constexpr const char* kClaveReloj = "LTEXT_GUI_MENU_IN_GAME_TIMER";
// The buttons a replay disables.
constexpr const char* kBotonesGrabar[] = {"GuardarSecuencia", "GuardarPartida"};

}  // namespace

std::u16string CMenuInGame::TextoReloj(const char16_t* reloj) {
    // A null clock text is formatted as an empty one.
    return FormatearTextoAncho(::DarTexto(kClaveReloj),
                               {std::u16string(reloj != nullptr ? reloj : u"")});
}

void CMenuInGame::PonerReloj() {
    CControlGUI* texto = BuscarHijo("RelojMenu");
    if (texto == nullptr) {
        return;
    }
    const CControladorMenusJuego* controlador = CControladorMenusJuego::De(this);
    texto->PonerTextoW(
        TextoReloj(controlador != nullptr ? controlador->DarTextoReloj() : nullptr).c_str());
}

void CMenuInGame::Activar() {
    CVentanaGUI::Activar();
    PonerReloj();
    if (DarEstilo() != nullptr) {
        TocarSonido(DarEstilo()->sonidoAbajo);
    }
}

bool CMenuInGame::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    if (CVentanaGUI::TeclaPulsada(tecla, datos)) {
        return true;
    }
    // F10 with Alt held is reported as unused, as is any other key the window did not take.
    if (tecla != plat::VK_F10 || TeclaAbajo(plat::VK_MENU)) {
        return false;
    }
    NotificarEvento(TEventoGUI{this, kEventoCancelar, 1});
    return true;
}

void CMenuInGameSingle::Activar() {
    CMenuInGame::Activar();
    const CControladorMenusJuego* controlador = CControladorMenusJuego::De(this);
    const IModoJuegoInterfaz* modo =
        controlador != nullptr ? controlador->DarModoJuego() : nullptr;
    // With no controller or no mode the buttons stay as they are.
    if (modo == nullptr || !modo->ReproduciendoSecuencia()) {
        return;
    }
    for (const char* nombre : kBotonesGrabar) {
        if (CControlGUI* boton = BuscarHijo(nombre); boton != nullptr) {
            boton->AnyadirFlags(F_DISABLED);
        }
    }
}

void CMenuInGameMulti::Tick(uint32_t tiempo) {
    // Goes before the window's tick, which then works with the new text.
    PonerReloj();
    CVentanaGUI::Tick(tiempo);
}
