/*
 * Runs the front end's menus over one full-screen background window. Init readies the base
 * controller with the two factories, creates the background, asks for the first menu and takes the
 * settings' notice, which Tick shows once no switch is pending. OnComando filters the events of
 * the controls and then passes them to Navegar. Popups belong to the background and are looked up
 * there when needed, so no pointer to one is stored here.
 */
#include "frontend/GestorMenus.h"

#include <new>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "frontend/FabricaMenus.h"
#include "frontend/ServiciosShell.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "orders/ConexionDirectPlay.h"

namespace {

struct TNombreMenu {
    int32_t codigo;
    const char* nombre;
};

// Searched by code, not indexed: the codes have gaps, so MENU_MULTIPLAYER has code 6 but stands at
// index 5.
constexpr TNombreMenu kNombresMenus[] = {
    {MENU_PRINCIPAL, "MenuPrincipal"},
    {MENU_SINGLE_PLAYER, "MenuSinglePlayer"},
    {MENU_CARGAR_PARTIDA, "MenuCargarPartida"},
    {MENU_CARGAR_SECUENCIA, "MenuCargarSecuencia"},
    {MENU_CARGAR_SECUENCIA_SIN, "MenuCargarSecuenciaSIN"},
    {MENU_MULTIPLAYER, "MenuMultiplayer"},
    {MENU_CREDITS, "MenuCredits"},
    {MENU_SKIRMISH, "MenuSkirmish"},
    {MENU_OPCIONES, "MenuOpciones"},
    {MENU_PARTIDA_SINGLE, "MenuPartidaSingle"},
    {MENU_ESTADISTICAS, "MenuEstadisticas"},
    {MENU_ESTADISTICAS_SINGLE, "MenuEstadisticasSingle"},
    {MENU_PERFILES, "MenuPerfiles"},
    {MENU_CARGAR_CONFIG, "MenuCargarConfig"},
    {MENU_PARTIDAS, "MenuPartidas"},
    {MENU_PARTIDA_RED, "MenuPartidaRed"},
    {MENU_OPCIONES_VIDEO, "MenuOpcionesVideo"},
    {MENU_OPCIONES_SONIDO, "MenuOpcionesSonido"},
    {MENU_OPCIONES_JUEGO, "MenuOpcionesJuego"},
    {MENU_OPCIONES_AVANZADAS_VIDEO, "MenuOpcionesAvanzadasVideo"},
    {MENU_FINAL_DEMO, "MenuFinalDemo"},
};

// The order matters: the session is asked about only when the network has been started.
bool SesionRedAbierta() {
    return RedIniciada() && EnSesionRed();
}

}  // namespace

const char* DarNombreMenu(int32_t codigo) {
    for (const TNombreMenu& menu : kNombresMenus) {
        if (menu.codigo == codigo) {
            return menu.nombre;
        }
    }
    return nullptr;
}

CGestorMenus::CGestorMenus() = default;

CGestorMenus::~CGestorMenus() {
    End();
}

const char* CGestorMenus::DarPrimerMenu(const CConfiguracion& config, bool hayPerfil,
                                        bool sesionRed, int32_t* codigo) {
    // The order of the tests is the priority. With an open session, a finished campaign mission
    // still leads to MENU_PARTIDA_RED; without one, the same settings give
    // MENU_ESTADISTICAS_SINGLE. A missing profile goes before both.
    if (config.mostrarPantallaFinal) {
        *codigo = MENU_FINAL_DEMO;
    } else if (!hayPerfil) {
        *codigo = MENU_PERFILES;
    } else if (sesionRed) {
        *codigo = MENU_PARTIDA_RED;
    } else if (!config.resultadoRegistrado) {
        *codigo = MENU_PRINCIPAL;
    } else if (config.MisionCampanya != nullptr) {
        *codigo = MENU_ESTADISTICAS_SINGLE;
    } else {
        *codigo = MENU_ESTADISTICAS;
    }
    return DarNombreMenu(*codigo);
}

int32_t CGestorMenus::Init(CModoAplicacionMenu* modo, CDisplayDevice* display) {
    // Lets Init be called again on a manager already in use.
    End();
    fabricaMenus.reset(new (std::nothrow) CFabricaMenus);
    fabricaControles.reset(new (std::nothrow) CFabricaControlesMenu);
    // Evaluated left to right: CrearFondo needs the screens that the base Init sets up, so it must
    // stay last. Any failure ends in End, which undoes the steps already done.
    if (fabricaMenus == nullptr || fabricaControles == nullptr ||
        CControladorMenus::Init(modo, display, kFicheroMenus, fabricaMenus.get(),
                                fabricaControles.get()) != 0 ||
        CrearFondo() != 0) {
        End();
        return 1;
    }
    CConfiguracion* config = DarConfiguracion();
    const char* perfil = DarServiciosShell()->DarNombrePerfil();
    int32_t codigo = MENU_PRINCIPAL;
    // A null name and an empty one both count as having no profile.
    const char* primero =
        DarPrimerMenu(*config, perfil != nullptr && perfil[0] != '\0', SesionRedAbierta(), &codigo);
    PedirMenu(primero, codigo);
    // Cleared only after DarPrimerMenu has read it; left set, the next Init would open the
    // statistics again.
    config->resultadoRegistrado = false;
    avisoPendiente = std::move(config->avisoMenus);
    // A moved-from string has no guaranteed content, so it is emptied here to keep the notice from
    // being taken twice.
    config->avisoMenus.clear();
    return 0;
}

void CGestorMenus::Tick(uint32_t tiempo) {
    CControladorMenus::Tick(tiempo);
    // Shown after the menu is added, the popup is drawn over it.
    if (!avisoPendiente.empty() && !CambioPendiente()) {
        MostrarAviso(avisoPendiente);
        avisoPendiente.clear();
    }
}

int32_t CGestorMenus::CrearFondo() {
    int32_t ancho = 0;
    int32_t alto = 0;
    DarServiciosGUI()->DarTamanoPantalla(&ancho, &alto);
    const int32_t rect[4] = {0, 0, ancho, alto};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = kNombreFondo;
    desc.nombreEstilo = kEstiloFondo;
    auto* fondo = new (std::nothrow) CVentanaGUI;
    // Neither failure reaches the screen stack: the window is stacked only after its Init
    // succeeds, and deleting a null pointer does nothing.
    if (fondo == nullptr || fondo->Init(DarPantallas(), desc, F_PANTALLA | F_TABSTOP | ST_NORMAL,
                                        nullptr) != 0) {
        delete fondo;
        return 1;
    }
    fondo->PonerFoco(true);
    DarPantallas()->Apilar(fondo);
    // From here on DarAnfitrion gives this window, which the popup methods below use as their
    // parent.
    PonerAnfitrion(fondo);
    return 0;
}

void CGestorMenus::End() {
    // The base holds raw pointers to both factories, so it has to end before they are freed.
    CControladorMenus::End();
    fabricaMenus.reset();
    fabricaControles.reset();
}

CDialogoPopupGUI* CGestorMenus::DarPopupFondo(int32_t tipo) const {
    CVentanaGUI* fondo = DarAnfitrion();
    // The cast gives null for a dialog of another class, and the kind is then compared, so an open
    // notice is not mistaken for the exit confirmation. Only the background's active dialog is
    // looked at.
    auto* popup =
        fondo != nullptr ? dynamic_cast<CDialogoPopupGUI*>(fondo->DarDialogoActivo()) : nullptr;
    return popup != nullptr && popup->DarValor() == tipo ? popup : nullptr;
}

CDialogoPopupGUI* CGestorMenus::DarDialogoSalida() const {
    return DarPopupFondo(kPopupSalida);
}

CDialogoPopupGUI* CGestorMenus::PopupFondo(int32_t tipo, int32_t botones, const char* nombre) {
    CVentanaGUI* fondo = DarAnfitrion();
    if (fondo == nullptr) {
        return nullptr;
    }
    // Asking twice for the same kind reuses the open popup instead of stacking a second one.
    if (CDialogoPopupGUI* abierto = DarPopupFondo(tipo)) {
        return abierto;
    }
    const int32_t rect[4] = {0, 0, fondo->DarAncho(), fondo->DarAlto()};
    TDescControlGUI desc;
    desc.padre = fondo;
    desc.rect = rect;
    desc.nombre = nombre;
    auto* popup = new (std::nothrow) CDialogoPopupGUI;
    if (popup == nullptr ||
        popup->InitPopup(DarPantallas(), desc, tipo, botones,
                         F_PANTALLA | F_DIALOG | F_TABSTOP | ST_NORMAL, nullptr) != 0) {
        delete popup;
        return nullptr;
    }
    return popup;
}

void CGestorMenus::MostrarDialogoSalida(bool abrir) {
    // Closing goes through the lookup and not through PopupFondo, which would create a popup just
    // to hide it.
    if (!abrir) {
        if (CDialogoPopupGUI* dialogo = DarDialogoSalida()) {
            dialogo->Mostrar(false, nullptr);
        }
        return;
    }
    if (CDialogoPopupGUI* dialogo = PopupFondo(kPopupSalida, 2, "DialogoSalida")) {
        dialogo->Mostrar(true, DarTexto(kClaveSalida));
    }
}

void CGestorMenus::MostrarAviso(const std::u16string& texto) {
    if (CDialogoPopupGUI* aviso = PopupFondo(kPopupAviso, 1, "DialogoAviso")) {
        aviso->Mostrar(true, texto.c_str());
    }
}

void CGestorMenus::ConfirmarSalida() {
    MostrarDialogoSalida(false);
    PedirMenu(DarNombreMenu(MENU_FINAL_DEMO), MENU_FINAL_DEMO);
}

void CGestorMenus::OnComando(const TEventoGUI& evento) {
    // The flag is set while Navegar hands an event to the current menu; if that event comes back
    // up, it stops here instead of being handed down again without end. The null test covers the
    // uses of origen below and in Navegar.
    if (evento.origen == nullptr || reenviando) {
        return;
    }
    // The notice's button only closes it: the menu under it has its own "AceptarDialogo".
    if (CDialogoPopupGUI* aviso = DarPopupFondo(kPopupAviso);
        aviso != nullptr && evento.origen->DarPadre() == aviso) {
        if ((evento.valor & 1) != 0) {
            aviso->Mostrar(false, nullptr);
        }
        return;
    }
    const bool recarga = evento.tipo == kEventoControlK;
    if (recarga) {
        // Texts that cannot be read again keep the old ones.
        static_cast<void>(RecargarTextos());
    }
    Navegar(evento);
    CVentanaGUI* actual = DarMenuActual();
    // Asks for the current menu again under its own name and code, after the texts were read anew.
    // The exit confirmation is closed first.
    if (recarga && actual != nullptr) {
        MostrarDialogoSalida(false);
        PedirMenu(actual->DarNombre(), DarCodigoActual());
    }
}
