/*
 * Creates the screens of the in-game menus from their type words. Crear searches a table whose
 * entries are plain creation functions, so most words lead straight to one class, while the main
 * menu's word leads to a function that picks the class from the settings. Words not in the table
 * go to the toolkit's screen factory.
 */
#include "interface/FabricaMenusJuego.h"

#include <new>

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/MenuOpciones.h"
#include "frontend/MenuOpcionesAvanzadasVideo.h"
#include "frontend/MenuOpcionesJuego.h"
#include "frontend/MenuOpcionesSonido.h"
#include "frontend/MenuOpcionesVideo.h"
#include "interface/DialogoMenu.h"
#include "interface/MenuInGame.h"
#include "interface/MenuCargarPartidaJuego.h"
#include "interface/MenuCargarSecuenciaJuego.h"
#include "interface/MenuDiplomacia.h"
#include "interface/MenuGrabarPartidaJuego.h"
#include "interface/MenuGrabarSecuenciaJuego.h"
#include "interface/MenuObjetivos.h"
#include "interface/MenuRuidoRed.h"
#include "interface/MenuTips.h"

namespace {

// Returns null when memory runs out instead of throwing, so the caller of Crear can receive null
// even for a known word.
template <class T>
CControlGUI* Nuevo() {
    return new (std::nothrow) T;
}

// The main menu of the kind of game; a kind without one is a plain window.
CControlGUI* NuevoMenuInGame() {
    // The settings are read when the menu is created, so the kind of game must be set before the
    // layout is loaded; a later change does not affect a menu already built.
    switch (DarConfiguracion()->TipoPartida) {
    case kPartidaMision: return Nuevo<CMenuInGameSingle>();
    case kTipoPartidaRed: return Nuevo<CMenuInGameMulti>();
    case kTipoPartidaSecuencia: return Nuevo<CMenuInGameSkirmish>();
    // Goes to the generic factory directly: asking CFabricaMenusJuego for this word would lead
    // back into this function without end.
    default: return DarFabricaPantallasGUI()->Crear("MenuInGame");
    }
}

struct TTipoMenuJuego {
    const char* tipo;
    CControlGUI* (*crear)();
};

// To add a screen, add a row with its word and Nuevo of its class. The search stops at the first
// match, so a repeated word would leave the later row unreached.
constexpr TTipoMenuJuego kMenusJuego[] = {
    {"MenuInGame", NuevoMenuInGame},
    {"Dialogo", Nuevo<CDialogoMenu>},
    // The option screens are the front end's own.
    {"MenuOpciones", Nuevo<CMenuOpciones>},
    {"MenuOpcionesVideo", Nuevo<CMenuOpcionesVideo>},
    {"MenuOpcionesAvanzadasVideo", Nuevo<CMenuOpcionesAvanzadasVideo>},
    {"MenuOpcionesSonido", Nuevo<CMenuOpcionesSonido>},
    {"MenuOpcionesJuego", Nuevo<CMenuOpcionesJuego>},
    // The in-game screens with behaviour of their own.
    {CMenuDiplomacia::kTipo, Nuevo<CMenuDiplomacia>},
    {CMenuObjetivos::kTipo, Nuevo<CMenuObjetivos>},
    {CMenuTips::kTipo, Nuevo<CMenuTips>},
    {CMenuRuidoRed::kTipo, Nuevo<CMenuRuidoRed>},
    {CMenuGrabarPartidaJuego::kTipo, Nuevo<CMenuGrabarPartidaJuego>},
    {CMenuCargarPartidaJuego::kTipo, Nuevo<CMenuCargarPartidaJuego>},
    {CMenuGrabarSecuenciaJuego::kTipo, Nuevo<CMenuGrabarSecuenciaJuego>},
    {CMenuCargarSecuenciaJuego::kTipo, Nuevo<CMenuCargarSecuenciaJuego>},
};

}  // namespace

CControlGUI* CFabricaMenusJuego::Crear(const char* tipo) {
    for (const TTipoMenuJuego& menu : kMenusJuego) {
        if (tipo != nullptr && CompararSinMayusculas(menu.tipo, tipo) == 0) {
            return menu.crear();
        }
    }
    return DarFabricaPantallasGUI()->Crear(tipo);
}
