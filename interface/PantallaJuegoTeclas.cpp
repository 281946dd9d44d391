// The game screen's keys: the press with its Ctrl, Alt, Shift and plain tables, the double
// press, the release and the typed character with its letter hotkeys.
#include <algorithm>

#include "frontend/Configuracion.h"
#include "interface/AleatorioCongelado.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/PantallaOrdenes.h"
#include "interface/TeclaRapida.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"

namespace {

// The order pages the C key steps through; the confirmation page after them is never chosen.
constexpr int32_t kPaginasOrdenes = 3;

// Group keys turn into group numbers by subtracting VK_0 (the 7 key gives 7), so callers test with
// this first; the ten codes are contiguous.
bool EsDigito(uint32_t tecla) {
    return tecla >= plat::VK_0 && tecla <= plat::VK_9;
}

void Alternar(bool& valor) {
    valor = !valor;
}

}  // namespace

// --- what the keys read ---

IModoJuegoInterfaz* CPantallaJuego::Modo() const {
    // Null until the interface has been set. The handlers here that dereference the result
    // directly check HayMundo() first.
    return interfaz != nullptr ? interfaz->DarModo() : nullptr;
}

// The box counts as open purely by its hidden flag, so a missing child and a hidden one both give
// null.
CControlGUI* CPantallaJuego::ChatAbierto() const {
    CControlGUI* chat = BuscarHijo(CInterfazJuego::kChatEdit);
    return chat != nullptr && !chat->TieneFlags(F_HIDDEN) ? chat : nullptr;
}

bool CPantallaJuego::SinModificador() const {
    return !Tecla(plat::VK_SHIFT) && !Tecla(plat::VK_CONTROL) && !Tecla(plat::VK_MENU);
}

// --- the four key operations ---

bool CPantallaJuego::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    // Declared before anything else so the freeze covers every handler reached from here;
    // IniciarMisionConfigurada, reached through TeclaCtrl, lifts it early on purpose.
    CAleatorioCongelado congelado;
    // An open chat gets the key ahead of Tab and every shortcut, and its answer is returned
    // unchanged.
    if (CControlGUI* chat = ChatAbierto()) return chat->TeclaPulsada(tecla, datos);
    // Alt+Tab is let through, so switching windows does not also toggle the interface.
    if (interfaz != nullptr && tecla == plat::VK_TAB && !Tecla(plat::VK_MENU)) {
        interfaz->OcultarInterfaz(!interfaz->IsOculta(), false, true);
        return true;
    }
    // The argument means hide, so false shows the panel. There is no return: Shift still goes on
    // to the base window and the tables.
    if (interfaz != nullptr && tecla == plat::VK_SHIFT) interfaz->MostrarPanelXtraInfo(false);
    // The base window comes before the shortcuts; a key it takes never reaches the tables below.
    if (CVentanaGUI::TeclaPulsada(tecla, datos)) return true;
    if (interfaz == nullptr) return false;
    // Ctrl wins over Alt, and Alt over Shift. Ctrl+Shift+3 therefore lands in TeclaCtrl, which
    // reads Shift itself and calls AsignarGrupo(3, true, false).
    if (Tecla(plat::VK_CONTROL)) {
        TeclaCtrl(tecla);
    } else if (Tecla(plat::VK_MENU)) {
        TeclaAlt(tecla);
    } else if (Tecla(plat::VK_SHIFT)) {
        TeclaShift(tecla);
    } else {
        TeclaSinModificador(tecla, datos);
    }
    // False even when a table acted on the key; only the chat, Tab and the base window can report
    // it as handled.
    return false;
}

// A digit pressed again within the repeat time centres the camera on the group it selected.
bool CPantallaJuego::TeclaDoble(uint32_t tecla, uint32_t datos) {
    CAleatorioCongelado congelado;
    // The chat swallows a double press without receiving it, unlike a single one.
    if (ChatAbierto() != nullptr) return true;
    if (CVentanaGUI::TeclaDoble(tecla, datos)) return true;
    if (interfaz == nullptr || !EsDigito(tecla)) return false;
    // Nothing is selected here: this relies on the first press having already changed the
    // selection.
    interfaz->CentrarEnSeleccion();
    return true;
}

// The extra information panel shows while Shift is held, or always with SHOW_XTRA_INFO.
bool CPantallaJuego::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    CAleatorioCongelado congelado;
    // The chat is not consulted on release: Shift+Enter opens it with Shift still down, and the
    // panel must still hide when Shift comes up.
    if (interfaz != nullptr && tecla == plat::VK_SHIFT && !DarConfiguracion()->SHOW_XTRA_INFO) {
        interfaz->MostrarPanelXtraInfo(true);
    }
    return CVentanaGUI::TeclaSoltada(tecla, datos);
}

bool CPantallaJuego::Caracter(uint32_t caracter, uint32_t datos) {
    CAleatorioCongelado congelado;
    if (CControlGUI* chat = ChatAbierto()) {
        static_cast<void>(chat->Caracter(caracter, datos));
        return true;
    }
    // Hotkeys are looked up by the typed character, not the key code; a character without an entry
    // gives null and is still reported as handled.
    const TTeclaRapida* entrada = BuscarTeclaRapida(caracter);
    if (interfaz != nullptr && entrada != nullptr) EjecutarTeclaRapida(*entrada, datos);
    return true;
}

// --- Shift and plain keys ---

void CPantallaJuego::TeclaShift(uint32_t tecla) {
    switch (tecla) {
        case plat::VK_RETURN: AbrirChat(); break;
        // Zero has its own case, so the default branch only sees digits 1 to 9. The calls match
        // the plain table's, with true in place of false.
        case plat::VK_0: interfaz->SeleccionarTodoEnPantalla(true); break;
        default:
            if (EsDigito(tecla)) interfaz->SeleccionarGrupo(int32_t(tecla - plat::VK_0), true);
            break;
    }
}

void CPantallaJuego::TeclaSinModificador(uint32_t tecla, uint32_t datos) {
    CCamara* camara = Camara();
    switch (tecla) {
        case plat::VK_BACK: interfaz->RecuperarSeleccionAnterior(); break;
        case plat::VK_RETURN: AbrirChat(); break;
        case plat::VK_ESCAPE:
        case plat::VK_F10:
            // Held down, the key opens the menu once.
            if ((datos & plat::kKeyDataWasDown) == 0) AbrirMenu(kMenuJuego);
            break;
        case plat::VK_SPACE: interfaz->CentrarEnSeleccion(); break;
        case plat::VK_PRIOR:
        case plat::VK_NEXT:
            // Page Up passes true and Page Down false; without a camera both do nothing.
            if (camara != nullptr) camara->CambiarNivelZoom(tecla == plat::VK_PRIOR);
            break;
        case plat::VK_0: interfaz->SeleccionarTodoEnPantalla(false); break;
        case plat::VK_C: SiguientePaginaOrdenes(); break;
        case plat::VK_X: interfaz->SeleccionarTodasPropias(); break;
        default:
            if (EsDigito(tecla)) {
                interfaz->SeleccionarGrupo(int32_t(tecla - plat::VK_0), false);
            } else {
                // Whatever is neither listed above nor a digit ends up here, and unknown keys are
                // ignored there.
                TeclaFuncion(tecla);
            }
            break;
    }
}

void CPantallaJuego::TeclaFuncion(uint32_t tecla) {
    CConfiguracion* configuracion = DarConfiguracion();
    const bool mundo = HayMundo();
    const bool mision = configuracion->TipoPartida == kPartidaMision;
    switch (tecla) {
        case plat::VK_F1: interfaz->CentrarEnAvisoAnterior(); break;
        case plat::VK_F2: interfaz->SeleccionarSiguienteCiclo1(); break;
        case plat::VK_F3: interfaz->SeleccionarSiguienteCiclo2(); break;
        case plat::VK_F4: interfaz->SeleccionarSiguientePueblo(); break;
        case plat::VK_F5: Alternar(configuracion->SHOW_CIVILIZATION_COLORS); break;
        case plat::VK_F6:
            Alternar(configuracion->GROUP_BAR);
            // The bar is asked for only while the interface is visible, so F6 with a hidden
            // interface changes the setting without requesting the bar.
            interfaz->MostrarBarraGrupos(!interfaz->IsOculta());
            break;
        case plat::VK_F7:
            Alternar(configuracion->SHOW_XTRA_INFO);
            // The setting has to be flipped first because the argument reads its new value: going
            // from off to on passes false, which shows the panel.
            interfaz->MostrarPanelXtraInfo(!configuracion->SHOW_XTRA_INFO);
            break;
        case plat::VK_F8:
            // The cast gives null both for a missing child and for one of another type, and F8
            // then does nothing.
            if (auto* mapa = dynamic_cast<CMiniMapa*>(BuscarHijo(CMiniMapa::kTipo))) {
                mapa->AlternarImagenExtra();
            }
            break;
        case plat::VK_F9:
            // This check also protects the Modo() dereference below.
            if (!mundo) break;
            if (mision) {
                AbrirMenu("MostrarObjetivos");
            } else if (!Modo()->ReproduciendoSecuencia()) {
                AbrirMenu("MenuDiplomacia");
            }
            break;
        case plat::VK_F11:
            if (mundo && mision) AbrirMenu("Tips");
            break;
        default: break;
    }
}

void CPantallaJuego::AbrirChat() {
    // The box is looked up directly because ChatAbierto() returns null while it is still hidden.
    interfaz->AbrirEntradaChat(BuscarHijo(CInterfazJuego::kChatEdit));
}

// A menu that cannot open leaves the game as it was.
void CPantallaJuego::AbrirMenu(const char* nombre) const {
    if (HayMundo()) static_cast<void>(Modo()->AbrirMenuJuego(nombre));
}

// The next of the order pages after the current one whose tab is enabled, wrapping.
void CPantallaJuego::SiguientePaginaOrdenes() {
    const CPantallaOrdenes* panel = interfaz->DarPanelOrdenes();
    if (panel == nullptr) return;
    const int32_t actual = panel->DarPestanya();
    // Only the other two pages are tried. From page 1 the order is 2, then 0, so with tab 2
    // disabled page 0 opens; if neither is enabled the current page stays.
    for (int32_t paso = 1; paso < kPaginasOrdenes; paso++) {
        const int32_t pagina = (actual + paso) % kPaginasOrdenes;
        if (!panel->PestanyaActiva(pagina)) continue;
        switch (pagina) {
            case 0: interfaz->MostrarPagina0(); break;
            case 1: interfaz->MostrarPagina1(); break;
            default: interfaz->MostrarPagina2(); break;
        }
        return;
    }
}
