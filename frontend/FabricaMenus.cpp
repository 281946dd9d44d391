/*
 * Creates menu screens and setup widgets from the type words of the layout. Two tables pair a word
 * with a creation function; each factory searches its own table from the top and passes what it
 * does not find to the toolkit's matching factory. The tables are constant, so the factories hold
 * no state between calls.
 */
#include "frontend/FabricaMenus.h"

#include <new>

#include "base/Texto.h"
#include "frontend/BotonColorGUI.h"
#include "frontend/BotonEquipoGUI.h"
#include "frontend/MapaEstructurasGUI.h"
#include "frontend/MenuCargarConfig.h"
#include "frontend/MenuFinalDemo.h"
#include "frontend/MenuPartidaSingle.h"
#include "frontend/MenuMultiplayer.h"
#include "frontend/MenuPartidaRed.h"
#include "frontend/MenuPartidas.h"
#include "frontend/MenuPerfiles.h"
// Options, file browsers and results.
#include "frontend/MenuCargarPartida.h"
#include "frontend/MenuCargarSecuencia.h"
#include "frontend/MenuCargarSecuenciaSIN.h"
#include "frontend/MenuEstadisticas.h"
#include "frontend/MenuEstadisticasSingle.h"
#include "frontend/MenuGrabarSecuenciaFinal.h"
#include "frontend/MenuOpciones.h"
#include "frontend/MenuOpcionesAvanzadasVideo.h"
#include "frontend/MenuOpcionesJuego.h"
#include "frontend/MenuOpcionesSonido.h"
#include "frontend/MenuOpcionesVideo.h"
#include "frontend/MenuSkirmish.h"
// The confirmation screen the in-game menus share.
#include "interface/DialogoMenu.h"

namespace {

// One row of a table. The function returns the base control type, which lets rows for different
// classes share one signature.
struct TTipoMenu {
    const char* nombre;
    CControlGUI* (*crear)();
};

// Gives each class a plain function whose address fits in a table row. The class needs a default
// constructor and must convert to CControlGUI.
template <class T>
CControlGUI* Nuevo() {
    // When memory runs out the result is null instead of an exception, so whoever asked for the
    // control has to test it.
    return new (std::nothrow) T;
}

// The menus with behaviour of their own; the others ("MenuPrincipal", "MenuSinglePlayer",
// "MenuCredits", ...) are plain windows whose buttons the controller answers.
constexpr TTipoMenu kMenus[] = {
    {"MenuPartidaSingle", Nuevo<CMenuPartidaSingle>},
    {"MenuPerfiles", Nuevo<CMenuPerfiles>},
    {"MenuCargarConfig", Nuevo<CMenuCargarConfig>},
    {"MenuFinalDemo", Nuevo<CMenuFinalDemo>},
    // Options, file browsers and results.
    {"MenuOpciones", Nuevo<CMenuOpciones>},
    {"MenuOpcionesJuego", Nuevo<CMenuOpcionesJuego>},
    {"MenuOpcionesSonido", Nuevo<CMenuOpcionesSonido>},
    {"MenuOpcionesVideo", Nuevo<CMenuOpcionesVideo>},
    {"MenuOpcionesAvanzadasVideo", Nuevo<CMenuOpcionesAvanzadasVideo>},
    {"MenuCargarPartida", Nuevo<CMenuCargarPartida>},
    {"MenuCargarSecuencia", Nuevo<CMenuCargarSecuencia>},
    {"MenuCargarSecuenciaSIN", Nuevo<CMenuCargarSecuenciaSIN>},
    {"MenuGrabarSecuenciaFinal", Nuevo<CMenuGrabarSecuenciaFinal>},
    {"MenuEstadisticas", Nuevo<CMenuEstadisticas>},
    {"MenuEstadisticasSingle", Nuevo<CMenuEstadisticasSingle>},
    {"FilaEstadisticas", Nuevo<CMenuEstadisticas::CFila>},
    {"MenuSkirmish", Nuevo<CMenuSkirmish>},
    {"MenuMultiplayer", Nuevo<CMenuMultiplayer>},
    {"MenuPartidas", Nuevo<CMenuPartidas>},
    {"MenuPartidaRed", Nuevo<CMenuPartidaRed>},
    // The confirmation screen.
    {"Dialogo", Nuevo<CDialogoMenu>},
};

// The setup menus' own widgets.
constexpr TTipoMenu kControles[] = {
    {"BotonColor", Nuevo<CBotonColorGUI>},
    {"BotonEquipo", Nuevo<CBotonEquipoGUI>},
    {"MapaEstructuras", Nuevo<CMapaEstructurasGUI>},
};

}  // namespace

CControlGUI* CFabricaMenus::Crear(const char* tipo) {
    // "menuopciones" finds the "MenuOpciones" row and creates a CMenuOpciones, while
    // "MenuPrincipal" has no row and falls through to the generic factory. A new menu class needs
    // a row here, or its word yields a generic screen without its behaviour.
    for (const TTipoMenu& menu : kMenus) {
        // Null is tested before the comparison, so a null word matches no row and reaches the
        // generic factory as it is.
        if (tipo != nullptr && CompararSinMayusculas(menu.nombre, tipo) == 0) {
            return menu.crear();
        }
    }
    return DarFabricaPantallasGUI()->Crear(tipo);
}

CControlGUI* CFabricaControlesMenu::Crear(const char* tipo) {
    // The widgets have a table apart from the menus: "BotonColor" is found here but not by
    // CFabricaMenus.
    for (const TTipoMenu& control : kControles) {
        if (tipo != nullptr && CompararSinMayusculas(control.nombre, tipo) == 0) {
            return control.crear();
        }
    }
    return DarFabricaControles()->Crear(tipo);
}
