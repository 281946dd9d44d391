// How a window passes keys and the mouse to its children: focus, Tab and arrow order, the default
// and cancel controls, hit testing, the mouse capture and the popup of a disabled window.
#include "gui/GestorPantallas.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"

namespace {

// The range test relies on the four arrow codes being consecutive.
bool EsFlecha(uint32_t tecla) {
    return tecla >= plat::VK_LEFT && tecla <= plat::VK_DOWN;
}

// A child that a mouse or key may reach through the walks.
constexpr uint32_t kNoEnfocable = F_KILL | F_NOFOCUS | F_HIDDEN | F_DISABLED;

// Null goes in and out without harm. The flag is tested before the cast, so a window that lacks
// F_PANTALLA also comes back as null.
CVentanaGUI* ComoVentana(CControlGUI* control) {
    return control != nullptr && control->TieneFlags(F_PANTALLA)
               ? dynamic_cast<CVentanaGUI*>(control)
               : nullptr;
}

}  // namespace

// The order of the tests decides who sees the key: the popup of a disabled window, then the holder
// of the capture, then a focused child with F_WANTKEYS, and after these the window's own meaning
// for Tab, Enter and Escape. The first two cases return at once, so neither the window's shortcuts
// nor its sounds apply to them.
bool CVentanaGUI::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    if (!Inicializado()) {
        return false;
    }
    if (TieneFlags(F_DISABLED)) {
        CVentanaGUI* popup = DarDialogoActivo();
        return popup != nullptr && popup->TeclaPulsada(tecla, datos);
    }
    if (capturado != nullptr) {
        // capturado can be the window itself, after a click on its background; passing the key on
        // would then recurse without end, so it is dropped.
        return capturado != this && capturado->TeclaPulsada(tecla, datos);
    }
    bool manejado = false;
    bool sonidoFoco = false;
    bool sonidoEscape = false;
    if (foco != nullptr && foco != this && !foco->TieneFlags(F_HIDDEN) &&
        foco->TieneFlags(F_WANTKEYS) && foco->TeclaPulsada(tecla, datos)) {
        manejado = true;
    } else if (tecla == plat::VK_TAB && TieneFlags(F_DIALOG)) {
        TeclaTabulador(sonidoFoco);
        manejado = true;
    } else {
        bool disparado = false;
        // A focused control that listens for Enter without being a default control keeps
        // DispararHijos from firing; the key then reaches it through TeclaFocoYFlechas.
        const bool escuchaEnter = foco != nullptr && foco->TieneFlags(F_LISTEN_ENTER) &&
                                  !foco->TieneFlags(F_USEENTER);
        if (tecla == plat::VK_RETURN || (tecla == plat::VK_SPACE && TieneFlags(F_POPUP))) {
            // Only a fresh press of Escape cancels. A repeat from a held key fails this test and
            // goes on to the focused child, so holding Escape does not cancel again and again.
            disparado = !escuchaEnter && DispararHijos(F_USEENTER, kEventoAceptar);
        } else if (tecla == plat::VK_ESCAPE && (datos & plat::kKeyDataWasDown) == 0) {
            sonidoEscape = DarNumHijos() > 0;
            disparado = DispararHijos(F_USEESC, kEventoCancelar);
        }
        manejado = disparado || TeclaFocoYFlechas(tecla, datos, sonidoFoco);
    }
    // This runs after the normal routing, and the key is reported as not handled even if a child
    // took it.
    if (gestorPantallas != nullptr && tecla == plat::VK_K && TeclaAbajo(plat::VK_CONTROL)) {
        NotificarEvento(TEventoGUI{this, kEventoControlK, 1});
        manejado = false;
    }
    TocarSonidosTecla(sonidoFoco, sonidoEscape);
    return manejado;
}

// Ctrl reverses the direction. The search may return a control deep inside a nested window, so the
// focus is set through that control's own parent, and PonerFocoHijo then carries it up to this
// window. Wrapping is accepted here, hence envuelto is not read. The sound is asked for even when
// there is nowhere to go.
void CVentanaGUI::TeclaTabulador(bool& sonidoFoco) {
    bool envuelto = false;
    CControlGUI* siguiente =
        BuscarSiguienteTabulador(foco, !TeclaAbajo(plat::VK_CONTROL), true, &envuelto);
    if (siguiente != nullptr) {
        CVentanaGUI* suyo = siguiente->DarPadre();
        (suyo != nullptr ? suyo : this)->PonerFocoHijo(siguiente);
    }
    sonidoFoco = true;
}

// Each matching child that is visible, enabled and not being killed gets its event, not just the
// first. The next node is read after the notification, so the node has to outlive the handler.
bool CVentanaGUI::DispararHijos(uint32_t flag, int32_t tipo) {
    bool disparado = false;
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(flag) && !hijo->TieneFlags(F_HIDDEN | F_DISABLED | F_KILL)) {
            NotificarEvento(TEventoGUI{hijo, tipo, 1});
            disparado = true;
        }
    }
    return disparado;
}

// The focused child has the first say, so a control that uses the arrows itself keeps them. Once a
// dialog moves the focus by arrow the key counts as handled, even if the search found no other
// child.
bool CVentanaGUI::TeclaFocoYFlechas(uint32_t tecla, uint32_t datos, bool& sonidoFoco) {
    if (foco == nullptr || foco == this) {
        return false;
    }
    if (foco->TeclaPulsada(tecla, datos)) {
        return true;
    }
    // A window that is not a dialog leaves the arrow unhandled, which lets a dialog around it move
    // its own focus instead.
    if (!EsFlecha(tecla) || !TieneFlags(F_DIALOG)) {
        return false;
    }
    const bool adelante = tecla == plat::VK_RIGHT || tecla == plat::VK_DOWN;
    CControlGUI* siguiente = BuscarSiguienteFlecha(foco, adelante);
    if (siguiente != nullptr) {
        PonerFocoHijo(siguiente);
    }
    sonidoFoco = true;
    return true;
}

// Takes the same route as TeclaPulsada (popup, capture, focus) but gives Tab, Enter, Escape and
// the arrows no meaning of its own.
bool CVentanaGUI::TeclaDoble(uint32_t tecla, uint32_t datos) {
    if (!Inicializado()) {
        return false;
    }
    if (TieneFlags(F_DISABLED)) {
        CVentanaGUI* popup = DarDialogoActivo();
        return popup != nullptr && popup->TeclaDoble(tecla, datos);
    }
    if (capturado != nullptr) {
        return capturado != this && capturado->TeclaDoble(tecla, datos);
    }
    if (foco == nullptr || foco == this) {
        return false;
    }
    if (!foco->TieneFlags(F_HIDDEN) && foco->TieneFlags(F_WANTKEYS) &&
        foco->TeclaDoble(tecla, datos)) {
        return true;
    }
    return foco->TeclaDoble(tecla, datos);
}

// Unlike a press, a release does not look at F_DISABLED: it goes to the holder of the capture,
// else to the focus. Excluding this avoids endless recursion when the window holds its own
// capture.
bool CVentanaGUI::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    CControlGUI* destino = capturado != nullptr ? capturado : foco;
    return Inicializado() && destino != nullptr && destino != this &&
           destino->TeclaSoltada(tecla, datos);
}

bool CVentanaGUI::Caracter(uint32_t caracter, uint32_t datos) {
    CControlGUI* destino = capturado != nullptr ? capturado : foco;
    return Inicializado() && destino != nullptr && destino != this &&
           destino->Caracter(caracter, datos);
}

// While a capture is held the answer is either its holder, when the mouse is over it, or null; no
// other child can be hit. If the window itself is the holder the answer is null too.
CControlGUI* CVentanaGUI::DestinoRaton(int32_t rx, int32_t ry, bool dentro) const {
    CControlGUI* destino = dentro ? DarHijoBajoRaton(rx, ry) : nullptr;
    return capturado != nullptr && destino != capturado ? nullptr : destino;
}

// Here a captured child gets the event wherever the mouse is, and dentroDestino tells it whether
// the mouse is over it, so a button can tell a release on itself from one elsewhere. Null means
// that the window has to answer for itself.
CControlGUI* CVentanaGUI::DestinoBoton(int32_t rx, int32_t ry, bool dentro,
                                       bool* dentroDestino) const {
    CControlGUI* destino = DestinoRaton(rx, ry, dentro);
    if (capturado != nullptr && capturado != this) {
        *dentroDestino = capturado == destino;
        return capturado;
    }
    *dentroDestino = true;
    return destino != this ? destino : nullptr;
}

// The popup is returned even when the point lies outside it, with dentroPopup false, so it still
// hears of the mouse. The coordinates are relative to this window, as the popup's position is.
CVentanaGUI* CVentanaGUI::PopupConPunto(int32_t rx, int32_t ry, bool dentro,
                                        bool* dentroPopup) const {
    CVentanaGUI* popup = DarDialogoActivo();
    *dentroPopup = popup != nullptr && dentro && popup->ContienePunto(rx, ry);
    return popup;
}

bool CVentanaGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    if (!Inicializado()) {
        return false;
    }
    // The point arrives in the parent's coordinates and the children get it relative to this
    // window: with the window at (100, 50), a mouse at (130, 60) reaches them as (30, 10).
    const int32_t rx = px - x;
    const int32_t ry = py - y;
    if (TieneFlags(F_DISABLED)) {
        bool enPopup = false;
        CVentanaGUI* popup = PopupConPunto(rx, ry, dentro, &enPopup);
        return popup != nullptr && popup->MovimientoRaton(rx, ry, botones, enPopup);
    }
    CControlGUI* destino = DestinoRaton(rx, ry, dentro);
    // In a dialog, hovering is enough to focus a child with F_AUTOFOCUS. The F_HASFOCUS test keeps
    // every further movement over it from setting the focus again.
    if (TieneFlags(F_DIALOG) && destino != nullptr && destino->TieneFlags(F_AUTOFOCUS) &&
        !destino->TieneFlags(F_HASFOCUS | F_NOFOCUS)) {
        PonerFocoHijo(destino);
    }
    bool alguno = false;
    TNodo* nodo = hijos.DarCabeza();
    while (nodo != nullptr) {
        CControlGUI* hijo = nodo->elemento;
        if (Vivo(hijo)) {
            // All live children are told, not just the one hit, since the others need dentro false
            // to notice that the mouse has left them. The |= makes the call whatever alguno
            // already holds.
            alguno |= hijo->MovimientoRaton(rx, ry, botones, hijo == destino);
        }
        // Reordering can invalidate the saved node, so it is looked up again by its child. If the
        // child is no longer listed, nodo is null and the walk ends.
        if (hayMovimiento) {
            // The walk goes on after the current child in the new order.
            MoverHijo();
            nodo = NodoDe(hijo);
        }
        nodo = nodo != nullptr ? nodo->siguiente : nullptr;
    }
    ratonDentro = dentro;
    return alguno || RespuestaRaton(dentro);
}

// Common route of clicks, double clicks and the wheel; evento makes the actual call on the chosen
// target. resuelto stays true when the answer is final, which includes an uninitialised window and
// a disabled one without a popup. It turns false only when no child is the target and the window
// must decide for itself.
template <class Evento>
bool CVentanaGUI::RutarClick(int32_t px, int32_t py, bool dentro, const Evento& evento,
                             bool* resuelto) {
    *resuelto = true;
    if (!Inicializado()) {
        return false;
    }
    const int32_t rx = px - x;
    const int32_t ry = py - y;
    bool dentroHijo = false;
    if (TieneFlags(F_DISABLED)) {
        CVentanaGUI* popup = PopupConPunto(rx, ry, dentro, &dentroHijo);
        return popup != nullptr && evento(popup, rx, ry, dentroHijo);
    }
    CControlGUI* hijo = DestinoBoton(rx, ry, dentro, &dentroHijo);
    if (hijo != nullptr) {
        return evento(hijo, rx, ry, dentroHijo);
    }
    *resuelto = false;
    return false;
}

bool CVentanaGUI::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                             bool dentro) {
    bool resuelto = false;
    const bool respuesta = RutarClick(
        px, py, dentro,
        [=](CControlGUI* c, int32_t rx, int32_t ry, bool d) {
            return c->BotonRaton(rx, ry, pulsado, boton, d);
        },
        &resuelto);
    if (resuelto) {
        return respuesta;
    }
    // Bit 0 of pulsado tells a press from a release. A press must fall inside, but a release is
    // accepted outside too, because a window that captured the mouse on the press must be able to
    // let it go anywhere. If it holds no capture, CapturarRaton ignores the release.
    const bool presion = (pulsado & 1) != 0;
    if (TieneFlags(F_TRANSPARENTE) || (!dentro && presion)) {
        return false;
    }
    CapturarRaton(this, presion);
    return true;
}

bool CVentanaGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    bool resuelto = false;
    const bool respuesta = RutarClick(
        px, py, dentro,
        [=](CControlGUI* c, int32_t rx, int32_t ry, bool d) {
            return c->DobleClick(rx, ry, boton, d);
        },
        &resuelto);
    if (resuelto) {
        return respuesta;
    }
    if (TieneFlags(F_TRANSPARENTE) || !dentro) {
        return false;
    }
    // A double click captures as a press does; the release that follows arrives through BotonRaton
    // and ends the capture.
    CapturarRaton(this, true);
    return true;
}

// Since it shares the route of clicks, the wheel goes to a captured child even when the mouse is
// elsewhere. The window itself takes no capture for it.
bool CVentanaGUI::RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta,
                             bool dentro) {
    bool resuelto = false;
    const bool respuesta = RutarClick(
        px, py, dentro,
        [=](CControlGUI* c, int32_t rx, int32_t ry, bool d) {
            return c->RuedaRaton(rx, ry, botones, delta, d);
        },
        &resuelto);
    if (resuelto) {
        return respuesta;
    }
    return !TieneFlags(F_TRANSPARENTE) && (dentro || (botones & 1) == 0);
}

// The capture is a chain: each window stores the child that leads to the holder, and the call
// climbs with this as the child until the root, which counts it. hijo may be the window itself.
void CVentanaGUI::CapturarRaton(CControlGUI* hijo, bool capturar) {
    if (hijo == nullptr) {
        return;
    }
    if (capturar) {
        if (capturado != nullptr && capturado != hijo) {
            capturado->PerderCaptura();
        }
        capturado = hijo;
        // Capturing also focuses a plain control. Screens are left out, so a capture climbing
        // through nested windows does not by itself move the focus to them.
        if (!hijo->TieneFlags(F_NOFOCUS | F_PANTALLA)) {
            PonerFocoHijo(hijo);
        }
    } else {
        // A release by a control that does not hold the capture would upset the root's count.
        if (hijo != capturado) {
            return;
        }
        // Cleared before PerderCaptura, so that a second release made from inside that call stops
        // at the test above.
        capturado = nullptr;
        hijo->PerderCaptura();
    }
    padre != nullptr ? padre->CapturarRaton(this, capturar) : ContarCaptura(capturar);
}

// The system is called only when the count leaves or returns to zero: counts 0, 1, 2, 1, 0 give
// one call to capture and one to release. The test for a positive count keeps extra releases from
// driving it below zero.
void CVentanaGUI::ContarCaptura(bool capturar) {
    if (capturar) {
        if (cuentaCapturas++ == 0) {
            DarServiciosGUI()->CapturarRatonSistema(true);
        }
    } else if (cuentaCapturas > 0 && --cuentaCapturas == 0) {
        DarServiciosGUI()->CapturarRatonSistema(false);
    }
}

// Goes down the chain to the last holder and releases there, so that CapturarRaton clears every
// level on its way up. If this window holds A and A holds a button, the loop ends with A and the
// button. A window that holds itself ends the loop.
void CVentanaGUI::LiberarCaptura() {
    CVentanaGUI* dueno = this;
    CControlGUI* poseedor = capturado;
    if (poseedor == nullptr) {
        return;
    }
    for (CVentanaGUI* ventana = ComoVentana(poseedor);
         poseedor != dueno && ventana != nullptr && ventana->capturado != nullptr;
         ventana = ComoVentana(poseedor)) {
        dueno = ventana;
        poseedor = ventana->capturado;
    }
    dueno->CapturarRaton(poseedor, false);
}

// A child that is hidden, refuses focus or is being killed counts as null, which clears the focus.
// The old child is told before foco changes and the new one after, so the new one already finds
// itself in foco.
void CVentanaGUI::PonerFocoHijo(CControlGUI* hijo) {
    if (hijo != nullptr && hijo->TieneFlags(F_HIDDEN | F_NOFOCUS | F_KILL)) {
        hijo = nullptr;
    }
    if (hijo != foco) {
        CControlGUI* viejo = foco;
        if (viejo != nullptr) {
            viejo->PonerFoco(false);
        }
        foco = hijo;
        if (hijo != nullptr) {
            hijo->PonerFoco(true);
        }
    }
    // Runs even when foco did not change, so the path of focus from the root down to this control
    // is restored. Clearing the focus leaves the parents alone.
    if (foco != nullptr && padre != nullptr) {
        padre->PonerFocoHijo(this);
    }
}

// Takes the first usable child in list order, with or without F_TABSTOP. A nested window counts
// only if something inside it took the focus. When false is returned this window's focus is
// unchanged.
bool CVentanaGUI::EnfocarPrimero() {
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(kNoEnfocable)) {
            continue;
        }
        if (hijo->TieneFlags(F_PANTALLA)) {
            CVentanaGUI* ventana = ComoVentana(hijo);
            if (ventana == nullptr || !ventana->EnfocarPrimero()) {
                continue;
            }
        }
        PonerFocoHijo(hijo);
        return true;
    }
    return false;
}

// Searches from the tail, so of several visible popups the last in the list is the active one. The
// search stops there even if the cast fails, and the result is then null.
CVentanaGUI* CVentanaGUI::DarDialogoActivo() const {
    for (TNodo* nodo = hijos.DarCola(); nodo != nullptr; nodo = nodo->anterior) {
        CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(F_POPUP) && !hijo->TieneFlags(F_HIDDEN | F_KILL)) {
            return dynamic_cast<CVentanaGUI*>(hijo);
        }
    }
    return nullptr;
}

// Coordinates are relative to this window. Where children overlap, the last in the list wins. A
// capture replaces the search: only its holder can be hit.
CControlGUI* CVentanaGUI::DarHijoBajoRaton(int32_t px, int32_t py) const {
    if (capturado != nullptr) {
        const bool valido =
            capturado != this && Visible(capturado) && capturado->ContienePunto(px, py);
        return valido ? capturado : nullptr;
    }
    for (TNodo* nodo = hijos.DarCola(); nodo != nullptr; nodo = nodo->anterior) {
        CControlGUI* hijo = nodo->elemento;
        if (!Visible(hijo) || hijo->TieneFlags(F_NOMOUSE) || !hijo->ContienePunto(px, py)) {
            continue;
        }
        if (hijo->TieneFlags(F_PANTALLA) && hijo->TieneFlags(F_TRANSPARENTE)) {
            // A transparent screen counts only where one of its children lies.
            CVentanaGUI* ventana = ComoVentana(hijo);
            if (ventana == nullptr ||
                ventana->DarHijoBajoRaton(px - hijo->DarX(), py - hijo->DarY()) == nullptr) {
                continue;
            }
        }
        return hijo;
    }
    return nullptr;
}

bool CVentanaGUI::Candidato(const CControlGUI* hijo) const {
    return hijo->TieneFlags(F_TABSTOP) && !hijo->TieneFlags(kNoEnfocable);
}

// Walks the children as a ring, at most once round, starting at desde itself so that a nested
// window can first move within itself. With A, B and C as tab stops, going forward from B gives C;
// from C it gives A with envuelto true.
CControlGUI* CVentanaGUI::BuscarSiguienteTabulador(CControlGUI* desde, bool adelante,
                                                   bool descender, bool* envuelto) const {
    *envuelto = false;
    TNodo* const extremo = adelante ? hijos.DarCabeza() : hijos.DarCola();
    // Without a child to start from, the first child visited is the ring's first.
    TNodo* nodo = NodoDe(desde);
    if (nodo == nullptr) {
        nodo = extremo;
    }
    for (int32_t i = 0; nodo != nullptr && i < DarNumHijos(); i++) {
        CControlGUI* hijo = nodo->elemento;
        if (Candidato(hijo)) {
            CVentanaGUI* ventana = descender ? ComoVentana(hijo) : nullptr;
            if (ventana != nullptr) {
                bool dentroEnvuelto = false;
                // A nested window that already has the focus continues from its own foco; another
                // is entered at its first child in the direction of travel. A result found by
                // wrapping is refused, so Tab leaves the nested window at its end instead of
                // circling in it.
                CControlGUI* interior = ventana->BuscarSiguienteTabulador(
                    hijo == desde ? ventana->foco : nullptr, adelante, true, &dentroEnvuelto);
                if (interior != nullptr && !dentroEnvuelto) {
                    return interior;
                }
            }
            if (hijo != desde) {
                return hijo;
            }
        }
        TNodo* siguiente = adelante ? nodo->siguiente : nodo->anterior;
        if (siguiente == nullptr) {
            *envuelto = true;
            siguiente = extremo;
        }
        nodo = siguiente;
    }
    *envuelto = true;
    return nullptr;
}

// Arrows stay within a group: a child with F_TABSTOP and those after it up to the next F_TABSTOP.
// For T1, a, b, T2, forward from b gives T1 and backward from T1 gives b.
CControlGUI* CVentanaGUI::BuscarSiguienteFlecha(CControlGUI* desde, bool adelante) const {
    TNodo* const partida = NodoDe(desde);
    if (partida == nullptr) {
        return nullptr;
    }
    TNodo* inicio = partida;
    while (!inicio->elemento->TieneFlags(F_TABSTOP) && inicio->anterior != nullptr) {
        inicio = inicio->anterior;
    }
    TNodo* fin = partida;
    while (fin->siguiente != nullptr && !fin->siguiente->elemento->TieneFlags(F_TABSTOP)) {
        fin = fin->siguiente;
    }
    TNodo* nodo = partida;
    do {
        if (adelante) {
            nodo = nodo == fin ? inicio : nodo->siguiente;
        } else {
            nodo = nodo == inicio ? fin : nodo->anterior;
        }
        // The step comes before the test, so desde is tried last: it is returned if it is the only
        // usable member, and null means the group has none.
        if (!nodo->elemento->TieneFlags(kNoEnfocable)) {
            return nodo->elemento;
        }
    } while (nodo != partida);
    return nullptr;
}
