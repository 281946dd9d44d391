/*
 * Turns GUI events into screen changes, popup confirmations and requests to the game mode. Iniciar
 * builds the factories and the layout, opens the first screen and ticks once; from then on
 * OnComando takes the events. An event from a popup goes to OnDialogo first and, when that leaves
 * it unfinished, on to Navegar, which looks in the options table and then switches on the current
 * screen's code. Screen codes index kPantallas and confirmation kinds index kDialogos, whose popup
 * ids are a separate numbering. volverAMenuInGame decides whether leaving some screens leads to
 * "MenuInGame" or back to play.
 */
#include "interface/ControladorMenusJuego.h"

#include <new>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/FabricaMenus.h"
#include "frontend/ServiciosShell.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/FabricaMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "orders/ConexionDirectPlay.h"
#include "world/ListaObjetivos.h"

namespace {

// A confirmation: its text, the id its popup carries and its number of buttons.
struct TDialogo {
    const char* clave;
    int32_t id;
    int32_t botones;
};
// The row is the confirmation kind, so the order must follow the DIALOGO_ values. The popup id is
// a different number: kind 0 carries id 1 and kind 1 carries id 0, which is why DarDialogo
// searches the table instead of returning the id.
constexpr TDialogo kDialogos[NUM_DIALOGOS] = {
    {"LTEXT_MSG_SALIDA_JUEGO", 1, 2},      {"LTEXT_MSG_SALIDA_PARTIDA", 0, 2},
    {"LTEXT_MSG_REINICIAR_PARTIDA", 2, 2}, {"LTEXT_MSG_VICTORIA", 3, 2},
    {"LTEXT_MSG_DERROTA", 4, 2},           {"LTEXT_MSG_FIN_SECUENCIA", 5, 1},
};
// Popup ids.
constexpr int32_t kIdSalidaPartida = 0;
constexpr int32_t kIdSalidaJuego = 1;
constexpr int32_t kIdReiniciar = 2;
constexpr int32_t kIdVictoria = 3;
constexpr int32_t kIdDerrota = 4;
constexpr int32_t kIdFinSecuencia = 5;

// Indexed by the TMenuJuego value, so a name's place must match its identifier: entry 5 is
// "MenuGrabarPartida" because MENU_JUEGO_GRABAR_PARTIDA is 5.
constexpr const char* kPantallas[] = {
    "MenuPrincipal",       "MenuInGame",          "MenuDiplomacia",
    "MenuOpciones",        "MenuOpcionesVideo",   "MenuGrabarPartida",
    "MenuCargarPartida",   "MenuGrabarSecuencia", "MenuCargarSecuencia",
    "MenuOpcionesSonido",  "MenuOpcionesJuego",   "MenuOpcionesAvanzadasVideo",
    "MenuObjetivos",       "MenuRuidoRed",        "MenuTips",
    "Dialogo",
};
constexpr int32_t kNumPantallas = int32_t(sizeof(kPantallas) / sizeof(kPantallas[0]));

// The names a key or a button opens a screen by; any other name opens "MenuInGame".
struct TAperturaMenu {
    const char* nombre;
    int32_t codigo;
};
// These are not all screen names: "Opciones" opens screen 3, while "MenuOpciones" is not listed
// and so opens "MenuInGame".
constexpr TAperturaMenu kAperturas[] = {
    {"MenuDiplomacia", MENU_JUEGO_DIPLOMACIA},
    {"Opciones", MENU_JUEGO_OPCIONES},
    {"GuardarPartida", MENU_JUEGO_GRABAR_PARTIDA},
    {"CargarPartida", MENU_JUEGO_CARGAR_PARTIDA},
    {"GuardarSecuencia", MENU_JUEGO_GRABAR_SECUENCIA},
    {"CargarSecuencia", MENU_JUEGO_CARGAR_SECUENCIA},
    {"MostrarObjetivos", MENU_JUEGO_OBJETIVOS},
    {"MenuPrincipal", MENU_JUEGO_PRINCIPAL},
    {"MenuRuidoRed", MENU_JUEGO_RUIDO_RED},
    {"Tips", MENU_JUEGO_TIPS},
};

// The option screens' way back: on "Salir" pressed, "Atras" (any value) and each screen's own
// buttons.
struct TPasoOpciones {
    int32_t desde;
    const char* boton;
    // With true the row needs bit 0 of the event's value; with false an event of any value from
    // that button matches.
    bool soloPulsado;
    int32_t hacia;
};
constexpr TPasoOpciones kPasosOpciones[] = {
    {MENU_JUEGO_OPCIONES, "OpcionesVideo", true, MENU_JUEGO_OPCIONES_VIDEO},
    {MENU_JUEGO_OPCIONES, "OpcionesSonido", true, MENU_JUEGO_OPCIONES_SONIDO},
    {MENU_JUEGO_OPCIONES, "OpcionesJuego", true, MENU_JUEGO_OPCIONES_JUEGO},
    {MENU_JUEGO_OPCIONES, "Salir", true, MENU_JUEGO},
    {MENU_JUEGO_OPCIONES_VIDEO, "Atras", false, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_VIDEO, "AdvancedOptions", true, MENU_JUEGO_OPCIONES_AVANZADAS_VIDEO},
    {MENU_JUEGO_OPCIONES_VIDEO, "Salir", true, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_SONIDO, "Salir", true, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_SONIDO, "Atras", false, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_JUEGO, "Salir", true, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_JUEGO, "Atras", false, MENU_JUEGO_OPCIONES},
    {MENU_JUEGO_OPCIONES_AVANZADAS_VIDEO, "Salir", true, MENU_JUEGO_OPCIONES_VIDEO},
    {MENU_JUEGO_OPCIONES_AVANZADAS_VIDEO, "Atras", false, MENU_JUEGO_OPCIONES_VIDEO},
};

// The save and load browsers and the noise settings go back to "MenuInGame" on "Salir".
bool VuelveAMenuInGame(int32_t codigo) {
    // The range covers codes 5 to 8 and relies on the four browsers keeping neighbouring values in
    // TMenuJuego.
    return (codigo >= MENU_JUEGO_GRABAR_PARTIDA && codigo <= MENU_JUEGO_CARGAR_SECUENCIA) ||
           codigo == MENU_JUEGO_RUIDO_RED;
}

// A control without a name matches nothing.
bool Es(const char* nombre, const char* buscado) {
    return nombre != nullptr && CompararSinMayusculas(nombre, buscado) == 0;
}

// Whether a session is open is asked only when networking has started, since the second call is
// skipped if the first gives false.
bool SesionRedAbierta() {
    return RedIniciada() && EnSesionRed();
}

}  // namespace

const char* CControladorMenusJuego::DarLayout(int32_t tipoPartida) {
    switch (tipoPartida) {
    case kTipoPartidaRed: return kMenuMulti;
    case kTipoPartidaSecuencia: return kMenuSkirmish;
    default: return kMenuSingle;
    }
}

const char* CControladorMenusJuego::DarClaveDialogo(int32_t tipo) {
    return tipo >= 0 && tipo < NUM_DIALOGOS ? kDialogos[tipo].clave : nullptr;
}

const char* CControladorMenusJuego::DarNombrePantalla(int32_t codigo) {
    return codigo >= 0 && codigo < kNumPantallas ? kPantallas[codigo] : nullptr;
}

// The control may be a window itself or a child of one: the cast settles the first case, the
// parent the second. The window's screen manager then gives its listener, and the last cast yields
// null when that listener is another kind of object.
CControladorMenusJuego* CControladorMenusJuego::De(const CControlGUI* control) {
    const CVentanaGUI* ventana = dynamic_cast<const CVentanaGUI*>(control);
    if (ventana == nullptr && control != nullptr) {
        ventana = control->DarPadre();
    }
    CGestorPantallas* gestor = ventana != nullptr ? ventana->DarGestorPantallas() : nullptr;
    return gestor != nullptr ? dynamic_cast<CControladorMenusJuego*>(gestor->DarReceptor())
                             : nullptr;
}

CControladorMenusJuego::CControladorMenusJuego() = default;

// End has to run here: the members, factories included, are destroyed before the base class's
// destructor runs, so without it the screens could outlive their factories.
CControladorMenusJuego::~CControladorMenusJuego() {
    End();
}

int32_t CControladorMenusJuego::Iniciar(IModoJuegoInterfaz* modo, const char* nombre,
                                        CDisplayDevice* nuevoDisplay) {
    End();
    fabricaPantallas.reset(new (std::nothrow) CFabricaMenusJuego);
    fabricaControles.reset(new (std::nothrow) CFabricaControlesMenu);
    // Init gets plain pointers while the two members keep the ownership, so a failure at any of
    // these points is undone by End alone.
    if (fabricaPantallas == nullptr || fabricaControles == nullptr ||
        Init(nullptr, nuevoDisplay, DarLayout(DarConfiguracion()->TipoPartida),
             fabricaPantallas.get(), fabricaControles.get()) != 0) {
        End();
        return 1;
    }
    // Set once the layout has loaded, so a failed start keeps the previous mode and display.
    modoJuego = modo;
    display = nuevoDisplay;
    // Emptying the name here means that nombre must not point into nombreMenu; Reabrir passes a
    // copy for that reason.
    nombreMenu[0] = '\0';
    // AbrirMenu sets this flag but does not clear it, so each start resets it before the first
    // screen is chosen.
    volverAMenuInGame = false;
    AbrirMenu(nombre);
    // The first screen shows at once: the game mode routes the input to it before its next step.
    Tick(0);
    return 0;
}

void CControladorMenusJuego::End() {
    // The screens go before the factories that made them.
    CControladorMenus::End();
    fabricaPantallas.reset();
    fabricaControles.reset();
}

// Mode and display can be passed on again because End leaves both members as they are; the menu
// opened is the last name AbrirMenu stored.
int32_t CControladorMenusJuego::Reabrir() {
    char nombre[kLongNombreMenu];
    CopiarTextoCortado(nombre, sizeof(nombre), nombreMenu);
    return Iniciar(modoJuego, nombre, display);
}

// volverAMenuInGame is set for null and for the fallback to "MenuInGame", and left alone for a
// listed name. Opening "MenuDiplomacia" directly leaves it false, so that screen's "Salir" resumes
// play; opening it from "MenuInGame" finds it true, so "Salir" returns there.
void CControladorMenusJuego::AbrirMenu(const char* nombre) {
    if (nombre == nullptr) {
        nombreMenu[0] = '\0';
        volverAMenuInGame = true;
        MostrarPantalla(MENU_JUEGO_DIALOGO);
        return;
    }
    // The name is copied first: it may be the menu's own.
    CopiarTextoCortado(nombreMenu, sizeof(nombreMenu), nombre);
    for (const TAperturaMenu& apertura : kAperturas) {
        if (Es(nombreMenu, apertura.nombre)) {
            MostrarPantalla(apertura.codigo);
            return;
        }
    }
    volverAMenuInGame = true;
    MostrarPantalla(MENU_JUEGO);
}

// A code outside 0 to 15 would send PedirMenu a null name, so callers pass TMenuJuego values.
void CControladorMenusJuego::MostrarPantalla(int32_t codigo) {
    PedirMenu(DarNombrePantalla(codigo), codigo);
}

std::string CControladorMenusJuego::DarPantalla() const {
    const CVentanaGUI* actual = DarMenuActual();
    return actual != nullptr ? actual->DarNombre() : "";
}

const char16_t* CControladorMenusJuego::DarTextoReloj() const {
    auto* interfaz =
        modoJuego != nullptr ? dynamic_cast<CInterfazJuego*>(modoJuego->DarInterfaz()) : nullptr;
    return interfaz != nullptr && interfaz->EstaActiva() ? interfaz->DarReloj() : nullptr;
}

// --- events ---

void CControladorMenusJuego::OnComando(const TEventoGUI& evento) {
    if (evento.origen == nullptr) {
        return;
    }
    // The texts are read again before the event is handled, so that the objective texts refreshed
    // in Navegar and the menu requested at the end both use the new ones.
    const bool recarga = evento.tipo == kEventoControlK;
    if (recarga) {
        // Texts that cannot be read again keep the old ones.
        static_cast<void>(RecargarTextos());
    }
    // The popup is the parent of its buttons, so the origin's parent tells whether the event is an
    // answer.
    if (dynamic_cast<CDialogoPopupGUI*>(evento.origen->DarPadre()) != nullptr &&
        OnDialogo(evento)) {
        return;
    }
    Navegar(evento);
    // The menu is made again so that it shows the new texts.
    if (CVentanaGUI* actual = DarMenuActual(); recarga && actual != nullptr) {
        PedirMenu(actual->DarNombre(), DarCodigoActual());
    }
}

void CControladorMenusJuego::Navegar(const TEventoGUI& evento) {
    const char* boton = evento.origen->DarNombre();
    // Bit 0 of the value marks a press: 1 and 3 count, 0 and 2 do not.
    const bool pulsado = (evento.valor & 1) != 0;
    const bool escape = evento.tipo == kEventoCancelar;
    const int32_t codigo = DarCodigoActual();
    // The table goes first and a matching row ends the handling, so the option screens have
    // nothing left to do in the switch below.
    for (const TPasoOpciones& paso : kPasosOpciones) {
        if (paso.desde == codigo && Es(boton, paso.boton) && (pulsado || !paso.soloPulsado)) {
            MostrarPantalla(paso.hacia);
            return;
        }
    }
    switch (codigo) {
    case MENU_JUEGO: NavegarMenuJuego(evento, boton, pulsado); return;
    case MENU_JUEGO_DIPLOMACIA:
        // Escape resumes play even when this screen was opened from "MenuInGame"; "Salir" takes
        // the way the menu was opened into account.
        if (escape) {
            VolverAlJuego();
        } else if (Es(boton, "Salir") && pulsado) {
            VolverOJugar();
        }
        return;
    case MENU_JUEGO_OBJETIVOS:
    case MENU_JUEGO_TIPS:
        // The objective list refreshes its texts before OnComando requests the screen again, so
        // the remade screen can show the new ones.
        if (evento.tipo == kEventoControlK && modoJuego != nullptr &&
            modoJuego->DarListaObjetivos() != nullptr) {
            modoJuego->DarListaObjetivos()->ActualizarTextos();
        }
        // No press is needed here: an event of any value from "Salir" leaves the screen.
        if (escape || Es(boton, "Salir")) VolverOJugar();
        return;
    case MENU_JUEGO_DIALOGO:
        // While a popup is active the cancel belongs to it, so play resumes only when there is
        // none. OnDialogo hides the quit popup first and then lets the event come through to here.
        if (Es(boton, "CancelarDialogo") && pulsado && DarPopup() == nullptr) VolverAlJuego();
        return;
    case MENU_JUEGO_OPCIONES:
    case MENU_JUEGO_OPCIONES_VIDEO:
    case MENU_JUEGO_OPCIONES_SONIDO:
    case MENU_JUEGO_OPCIONES_JUEGO:
    case MENU_JUEGO_OPCIONES_AVANZADAS_VIDEO: return;
    // Of the known screens, codes 0, 5 to 8 and 13 end up here; 0 resumes play and the others go
    // back to "MenuInGame".
    default:
        if (Es(boton, "Salir") && pulsado) {
            if (VuelveAMenuInGame(codigo)) {
                MostrarPantalla(MENU_JUEGO);
            } else {
                VolverAlJuego();
            }
        }
        return;
    }
}

void CControladorMenusJuego::NavegarMenuJuego(const TEventoGUI& evento, const char* boton,
                                              bool pulsado) {
    // An open popup takes the event whole, so the menu's own buttons do nothing until it is
    // closed.
    if (CDialogoPopupGUI* popup = DarPopup(); popup != nullptr) {
        NavegarPopupMenuJuego(popup, boton);
        return;
    }
    if (evento.tipo == kEventoCancelar || Es(boton, "Salir")) {
        VolverAlJuego();
    } else if (Es(boton, "ReiniciarPartida")) {
        // A network game cannot start again for one of its players alone.
        if (!SesionRedAbierta()) MostrarDialogo(true, DIALOGO_REINICIAR_PARTIDA);
    } else if (Es(boton, "AbortarPartida")) {
        MostrarDialogo(true, DIALOGO_SALIDA_PARTIDA);
    } else if (pulsado && evento.tipo == kEventoWidget && boton != nullptr && boton[0] != '\0') {
        // The button's name doubles as the menu to open: "GuardarPartida" leads to code 5, and a
        // name not in kAperturas requests "MenuInGame" again. The test for an empty name keeps
        // nameless widgets from doing that.
        AbrirMenu(boton);
    }
}

void CControladorMenusJuego::NavegarPopupMenuJuego(CDialogoPopupGUI* popup, const char* boton) {
    const int32_t id = popup->DarValor();
    // Ids 0 and 2 fall through the default of OnDialogo and are answered here; the other
    // confirmations are dealt with there.
    if (id != kIdSalidaPartida && id != kIdReiniciar) {
        return;
    }
    if (Es(boton, "CancelarDialogo")) {
        MostrarDialogo(false, 0);
    } else if (Es(boton, "AceptarDialogo") && id == kIdSalidaPartida) {
        // The result is what the mode reports at this moment, so leaving after a victory still
        // counts as won. The game is ended before the network session is closed.
        TerminarPartida(modoJuego != nullptr && modoJuego->DarVictoria());
        if (SesionRedAbierta()) CerrarSesionRed();
    } else if (Es(boton, "AceptarDialogo") && modoJuego != nullptr) {
        // Only the restart id is left at this point. The return to play is requested before the
        // restart.
        VolverAlJuego();
        modoJuego->ReiniciarPartida();
    }
}

bool CControladorMenusJuego::OnDialogo(const TEventoGUI& evento) {
    // OnComando has already checked the parent with a dynamic_cast, which makes this static_cast
    // valid; any new caller must do the same.
    auto* popup = static_cast<CDialogoPopupGUI*>(evento.origen->DarPadre());
    const char* boton = evento.origen->DarNombre();
    const bool aceptar = Es(boton, "AceptarDialogo");
    const bool cancelar = Es(boton, "CancelarDialogo");
    switch (popup->DarValor()) {
    case kIdSalidaJuego:
        if (cancelar) {
            MostrarDialogo(false, 0);
        } else if (aceptar) {
            SalirDelJuego();
        }
        // On the dialog screen a cancel also resumes play.
        return DarCodigoActual() != MENU_JUEGO_DIALOGO;
    // Cancelling lets the player go on after the result; accepting ends the game, won for id 3 and
    // lost for id 4. Other controls of the popup change nothing but still count as handled.
    case kIdVictoria:
    case kIdDerrota:
        if (cancelar) {
            MostrarDialogo(false, 0);
            VolverAlJuego();
        } else if (aceptar) {
            TerminarPartida(popup->DarValor() == kIdVictoria);
        }
        return true;
    case kIdFinSecuencia:
        // This popup has a single button, so which control fired is not looked at.
        TerminarPartida(false);
        return false;
    default: return false;
    }
}

void CControladorMenusJuego::VolverOJugar() {
    if (volverAMenuInGame) {
        MostrarPantalla(MENU_JUEGO);
    } else {
        VolverAlJuego();
    }
}

void CControladorMenusJuego::VolverAlJuego() {
    if (modoJuego != nullptr) modoJuego->PedirVolverAlJuego();
}

void CControladorMenusJuego::TerminarPartida(bool gano) {
    if (modoJuego != nullptr) static_cast<void>(modoJuego->FinalizarPartida(gano, true));
}

// The game mode carries the quit out.
void CControladorMenusJuego::SalirDelJuego() {
    if (modoJuego != nullptr) modoJuego->ConfirmarSalida();
}

// --- confirmations ---

CDialogoPopupGUI* CControladorMenusJuego::DarPopup() const {
    // An active dialog of another class counts as no popup.
    const CVentanaGUI* actual = DarMenuActual();
    return actual != nullptr ? dynamic_cast<CDialogoPopupGUI*>(actual->DarDialogoActivo())
                             : nullptr;
}

int32_t CControladorMenusJuego::DarDialogo() const {
    const CDialogoPopupGUI* popup = DarPopup();
    // Popup ids are mapped back to kinds by search: an open popup with id 0 gives kind 1. Without
    // a popup the loop does not run.
    for (int32_t tipo = 0; popup != nullptr && tipo < NUM_DIALOGOS; tipo++) {
        if (kDialogos[tipo].id == popup->DarValor()) {
            return tipo;
        }
    }
    return -1;
}

void CControladorMenusJuego::MostrarDialogo(bool mostrar, int32_t tipo) {
    CVentanaGUI* actual = DarMenuActual();
    CDialogoPopupGUI* abierto = DarPopup();
    // Hiding ignores tipo and closes whichever confirmation is open; with none open it does
    // nothing.
    if (!mostrar) {
        if (abierto != nullptr) abierto->Mostrar(false, nullptr);
        return;
    }
    // The null key doubles as the range check for the kDialogos index below.
    if (actual == nullptr || DarClaveDialogo(tipo) == nullptr) {
        return;
    }
    const TDialogo& dialogo = kDialogos[tipo];
    // The same confirmation asked for again replaces the open one; a popup with another id is left
    // in place.
    if (abierto != nullptr && abierto->DarValor() == dialogo.id) {
        actual->QuitarHijo(abierto);
    }
    TDescControlGUI desc;
    desc.padre = actual;
    desc.nombre = "DialogoPopup";
    auto* popup = new (std::nothrow) CDialogoPopupGUI;
    if (popup == nullptr || popup->InitPopup(DarPantallas(), desc, dialogo.id, dialogo.botones,
                                             F_PANTALLA | F_DIALOG | F_TABSTOP | ST_NORMAL,
                                             nullptr) != 0) {
        // Deleting a null pointer does nothing, so one branch serves both a failed allocation and
        // a failed InitPopup.
        delete popup;
        return;
    }
    // The text is looked up at each showing, so it follows the last reload of the texts.
    popup->Mostrar(true, DarTexto(dialogo.clave));
}
