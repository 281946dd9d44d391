/*
 * Runs a tree of controls through start, tick, drawing, removal and teardown. Ticks, drawing and
 * searches go down the child list, while captures, events and coordinates climb through padre to
 * the root. Removal takes two steps: QuitarHijo takes the child's roles away and marks it, and
 * BorrarMuertos frees it at the start of a later Tick, so a walk in progress keeps valid nodes.
 * The pointers capturado, encima, foco and the pending reorder own nothing and must be cleared
 * before the child they name is deleted.
 */
#include "gui/VentanaGUI.h"

#include <algorithm>
#include <cstring>

#include "gui/GestorPantallas.h"
#include "gui/ReceptorEventosGUI.h"
#include "gui/ServiciosGUI.h"
#include "render/draw/RenderContext.h"

// Shares TerminarVentana with End, so a window deleted without End still frees its children and
// its captures.
CVentanaGUI::~CVentanaGUI() {
    TerminarVentana();
}

int32_t CVentanaGUI::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                          uint32_t nuevosFlags, const char* parametros) {
    // Ends any earlier run first. The capture count must be reset after this, since
    // TerminarVentana reads it to decide whether the system capture has to be released.
    End();
    cuentaCapturas = 0;
    notificando = false;
    if (CControlGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    // Set after the control's start, whose End forgets it; a root screen reaches its style
    // through it.
    gestorPantallas = gestor;
    if (gestorPantallas != nullptr && estilo == nullptr) {
        TomarEstilo();
    }
    EmpezarMusica();
    return 0;
}

int32_t CVentanaGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                          const char* parametros) {
    return Init(nullptr, desc, nuevosFlags, parametros);
}

void CVentanaGUI::End() {
    TerminarVentana();
}

// Also in ST_NONE: children added to a window never started are still its own.
void CVentanaGUI::TerminarVentana() {
    // Releases a child's capture through CapturarRaton while the parent link still stands, so the
    // ancestors hear of it too.
    if (capturado != nullptr && capturado != this) {
        CapturarRaton(capturado, false);
    }
    // A root closed while it holds the capture itself would keep the system capture for good.
    if (padre == nullptr && cuentaCapturas > 0) {
        cuentaCapturas = 0;
        DarServiciosGUI()->CapturarRatonSistema(false);
    }
    // Children go first and the screen manager last, so this window's DarGestor still answers
    // while they are being deleted.
    DestruirHijos();
    TerminarControl();
    gestorPantallas = nullptr;
}

void CVentanaGUI::DestruirHijos() {
    // Cleared before the first delete, so nothing that runs during a child's end finds a pointer
    // to a freed sibling here.
    capturado = encima = foco = nullptr;
    moverHijo = moverAntesDe = nullptr;
    hayMovimiento = false;
    // Unlinked one at a time, so a child's end never meets a sibling already freed.
    while (TNodo* nodo = hijos.DarCabeza()) {
        CControlGUI* hijo = nodo->elemento;
        hijos.QuitarNodo(nodo);
        delete hijo;
    }
}

bool CVentanaGUI::Vivo(const CControlGUI* hijo) {
    return hijo->Inicializado() && !hijo->TieneFlags(F_KILL);
}

bool CVentanaGUI::Visible(const CControlGUI* hijo) {
    return Vivo(hijo) && !hijo->TieneFlags(F_HIDDEN);
}

// A window with a screen manager answers directly; a nested one has none and falls back on the
// control's way of finding it.
CGestorRecursosGUI* CVentanaGUI::DarGestor() const {
    if (gestorPantallas != nullptr) {
        return gestorPantallas->DarGestorRecursos();
    }
    return CControlGUI::DarGestor();
}

// Freeing comes before the walk, so a child removed by a handler during this Tick stays in memory
// until the next one. Hidden children still tick, though they are neither drawn nor given
// Actualizar.
void CVentanaGUI::Tick(uint32_t tiempo) {
    if (!Inicializado()) {
        return;
    }
    BorrarMuertos();
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (Vivo(nodo->elemento)) {
            nodo->elemento->Tick(tiempo);
        }
    }
}

void CVentanaGUI::BorrarMuertos() {
    TNodo* nodo = hijos.DarCabeza();
    while (nodo != nullptr) {
        // Read before the node is unlinked, as the node can't be used afterwards.
        TNodo* siguiente = nodo->siguiente;
        CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(F_KILL)) {
            // QuitarHijo leaves a pending reorder alone, so it is cancelled here, whole, even when
            // just one of its two children is going.
            if (moverHijo == hijo || moverAntesDe == hijo) {
                moverHijo = moverAntesDe = nullptr;
                hayMovimiento = false;
            }
            // Checked again although QuitarHijo clears these, because F_KILL can also be set on a
            // child without going through it.
            if (foco == hijo) foco = nullptr;
            if (capturado == hijo) capturado = nullptr;
            if (encima == hijo) encima = nullptr;
            hijos.QuitarNodo(nodo);
            delete hijo;
        }
        nodo = siguiente;
    }
}

// Tells the holder further down before forgetting it. The window may be its own holder; forwarding
// then would call this method without end.
void CVentanaGUI::PerderCaptura() {
    if (capturado != nullptr && capturado != this) {
        capturado->PerderCaptura();
    }
    capturado = nullptr;
}

// Passes the change to the focused child before the window's own. Losing the focus also forgets
// that child, so a later PonerFoco(true) reaches no child until one is chosen again.
void CVentanaGUI::PonerFoco(bool valor) {
    if (foco != nullptr && foco != this) {
        foco->PonerFoco(valor);
    }
    CControlGUI::PonerFoco(valor);
    if (!valor) {
        foco = nullptr;
    }
}

// Hands the same size on to the children and leaves this window's own untouched. Children not yet
// started get it too, as only F_KILL is tested.
void CVentanaGUI::Redimensionar(int32_t ancho, int32_t alto) {
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (!nodo->elemento->TieneFlags(F_KILL)) {
            nodo->elemento->Redimensionar(ancho, alto);
        }
    }
}

void CVentanaGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) {
        return;
    }
    TRectViewport anterior;
    contexto->DarViewport(&anterior);
    const int32_t ox = x + dx;
    const int32_t oy = y + dy;
    // Clips the window to the viewport it was given: at ox = -10 with w = 100 in a viewport from 0
    // to 640, x0 is 0 and x1 is 90, so 90 columns remain. An empty overlap returns before the
    // viewport is changed, leaving nothing to restore.
    const int32_t x0 = std::max(ox, anterior.x);
    const int32_t y0 = std::max(oy, anterior.y);
    const int32_t x1 = std::min(ox + w, anterior.x + anterior.ancho);
    const int32_t y1 = std::min(oy + h, anterior.y + anterior.alto);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        return;
    }
    contexto->PonerViewportRect(TRectViewport{x0, y0, x1 - x0, y1 - y0});
    // The full rectangle, not the clipped one, so a partly covered background keeps its place and
    // size.
    const int32_t rect[4] = {ox, oy, w, h};
    DibujarFondo(contexto, rect);
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (Visible(nodo->elemento)) {
            nodo->elemento->Dibujar(contexto, ox, oy);
        }
    }
    contexto->PonerViewportRect(anterior);
}

void CVentanaGUI::Actualizar(float factorTick, float factorPaso) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) {
        return;
    }
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (Visible(nodo->elemento)) {
            nodo->elemento->Actualizar(factorTick, factorPaso);
        }
    }
}

void CVentanaGUI::ActualizarTooltip(int32_t px, int32_t py) {
    if (!Inicializado()) {
        return;
    }
    // Children's positions are relative to this window, so the point loses x and y before the
    // search and before it is handed down.
    CControlGUI* hijo = DarHijoBajoRaton(px - x, py - y);
    if (hijo != nullptr) {
        hijo->ActualizarTooltip(px - x, py - y);
    } else {
        CControlGUI::ActualizarTooltip(px, py);
    }
}

void CVentanaGUI::HijosCreados() {}
void CVentanaGUI::Activar() {}
void CVentanaGUI::Desactivar() {}

bool CVentanaGUI::NotificarEvento(const TEventoGUI& evento) {
    if (gestorPantallas != nullptr && evento.tipo == kEventoCerrarPantalla) {
        // Closing outside a dispatch destroys this window at once: nothing of it is touched
        // after.
        gestorPantallas->CerrarPantalla();
        return true;
    }
    notificando = true;
    bool manejado = false;
    if (gestorPantallas != nullptr) {
        // A root returns false on this path whether or not a listener got the event; a nested
        // window returns its parent's answer.
        CReceptorEventosGUI* receptor = gestorPantallas->DarReceptor();
        if (receptor != nullptr) {
            receptor->NotificarEvento(evento);
        }
    } else if (padre != nullptr) {
        manejado = padre->NotificarEvento(evento);
    }
    notificando = false;
    return manejado;
}

CControlGUI* CVentanaGUI::DarSiguienteHijo(CControlGUI* hijo) const {
    const TNodo* nodo = NodoDe(hijo);
    return nodo != nullptr && nodo->siguiente != nullptr ? nodo->siguiente->elemento : nullptr;
}

// A point (5, 5) in a window at (10, 20), inside a root at (100, 50), becomes (115, 75).
void CVentanaGUI::ClienteAPantalla(int32_t* px, int32_t* py) const {
    *px += x;
    *py += y;
    if (padre != nullptr) {
        padre->ClienteAPantalla(px, py);
    }
}

void CVentanaGUI::AnyadirHijo(CControlGUI* hijo) {
    if (hijo == nullptr || hijos.Anyadir(hijo) == nullptr) {
        return;
    }
    // A child added before its own start doesn't qualify, so it won't take the focus here.
    if (TieneFlags(F_HASFOCUS) && foco == nullptr && TieneFlags(F_DIALOG) &&
        hijo->Inicializado() && !hijo->TieneFlags(F_NOFOCUS)) {
        PonerFocoHijo(hijo);
    }
}

// Takes focus, capture and hover away from the child before marking it. A control that isn't a
// direct child is ignored.
void CVentanaGUI::QuitarHijo(CControlGUI* hijo) {
    if (NodoDe(hijo) == nullptr) {
        return;
    }
    if (foco == hijo) {
        bool envuelto = false;
        CControlGUI* siguiente = BuscarSiguienteTabulador(hijo, true, true, &envuelto);
        // The child isn't marked yet, so the search can come back to it or land inside it. Focus
        // there would be lost with the child, so it goes to nobody instead.
        if (siguiente == nullptr || Contiene(hijo, siguiente)) {
            PonerFocoHijo(nullptr);
        } else {
            // The tab stop may lie in a nested window, and the focus has to be set through the
            // window that directly holds it.
            CVentanaGUI* suyo = siguiente->DarPadre();
            (suyo != nullptr ? suyo : this)->PonerFocoHijo(siguiente);
        }
    }
    if (capturado == hijo) {
        // Nothing in this branch holds the capture any more: the ancestors and the root's count
        // let it go too, or the system capture would stay taken.
        capturado = nullptr;
        // To the parent, the captured child is this window, not the removed one; a root has no
        // parent and lowers its count itself.
        padre != nullptr ? padre->CapturarRaton(this, false) : ContarCaptura(false);
    }
    if (encima == hijo) {
        encima = nullptr;
    }
    hijo->AnyadirFlags(F_KILL);
}

// Climbs from the control to the root of the tree, so a control counts as inside itself, and null
// is inside nothing.
bool CVentanaGUI::Contiene(const CControlGUI* raiz, const CControlGUI* control) {
    for (const CControlGUI* c = control; c != nullptr; c = c->DarPadre()) {
        if (c == raiz) return true;
    }
    return false;
}

// A child is tested before its contents, so the outer of two matches wins. A removed child hides
// its whole subtree, while hidden and unstarted children are still found.
CControlGUI* CVentanaGUI::BuscarHijoSi(bool (*coincide)(const CControlGUI*, const void*),
                                       const void* clave) const {
    for (TNodo* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        CControlGUI* hijo = nodo->elemento;
        if (hijo->TieneFlags(F_KILL)) {
            continue;
        }
        if (coincide(hijo, clave)) {
            return hijo;
        }
        // The flag is tested first, so a window without F_PANTALLA can match itself but its
        // children aren't searched.
        auto* ventana = hijo->TieneFlags(F_PANTALLA) ? dynamic_cast<CVentanaGUI*>(hijo) : nullptr;
        CControlGUI* dentro = ventana != nullptr ? ventana->BuscarHijoSi(coincide, clave) : nullptr;
        if (dentro != nullptr) {
            return dentro;
        }
    }
    return nullptr;
}

CControlGUI* CVentanaGUI::BuscarHijo(const char* nombreBuscado) const {
    if (nombreBuscado == nullptr) {
        return nullptr;
    }
    return BuscarHijoSi(
        [](const CControlGUI* c, const void* clave) {
            return std::strcmp(c->DarNombre(), static_cast<const char*>(clave)) == 0;
        },
        nombreBuscado);
}

CControlGUI* CVentanaGUI::BuscarHijoPorId(int32_t idBuscado) const {
    // The key points at this call's own parameter, which lives until the search returns.
    return BuscarHijoSi(
        [](const CControlGUI* c, const void* clave) {
            return c->DarId() == *static_cast<const int32_t*>(clave);
        },
        &idBuscado);
}

// A null second argument to MoverDelante stands for the end of the list, which is the top. A child
// already there makes no request and leaves any pending one as it was.
void CVentanaGUI::TraerAlFrente(CControlGUI* hijo) {
    if (hijos.DarCola() != nullptr && hijos.DarCola()->elemento == hijo) {
        return;
    }
    MoverDelante(hijo, nullptr);
}

// If the child is already first, it is asked to move before itself, which MoverHijo ignores.
void CVentanaGUI::EnviarAlFondo(CControlGUI* hijo) {
    MoverDelante(hijo, hijos.DarCabeza() != nullptr ? hijos.DarCabeza()->elemento : nullptr);
}

// Only notes the request, since changing the list here could upset a walk in progress. There is
// one slot, so a second request before it is carried out replaces the first.
void CVentanaGUI::MoverDelante(CControlGUI* hijo, CControlGUI* otro) {
    moverHijo = hijo;
    moverAntesDe = otro;
    hayMovimiento = true;
}

// Both children are looked up again because either may have left the list since the request. With
// children A, B, C, moving C before A gives C, A, B.
void CVentanaGUI::MoverHijo() {
    hayMovimiento = false;
    CControlGUI* hijo = moverHijo;
    CControlGUI* antesDe = moverAntesDe;
    moverHijo = moverAntesDe = nullptr;
    TNodo* nodo = NodoDe(hijo);
    if (nodo == nullptr || hijo == antesDe) {
        return;
    }
    TNodo* destino = antesDe != nullptr ? NodoDe(antesDe) : nullptr;
    // A vanished target cancels the move; going on with a null node would send the child to the
    // top instead.
    if (antesDe != nullptr && destino == nullptr) {
        return;
    }
    hijos.QuitarNodo(nodo);
    hijos.InsertarAntes(hijo, destino);
}

CGestorPantallas* CVentanaGUI::DarGestorPantallas() const {
    for (const CVentanaGUI* v = this; v != nullptr; v = v->DarPadre()) {
        if (v->gestorPantallas != nullptr) {
            return v->gestorPantallas;
        }
    }
    return nullptr;
}

bool CVentanaGUI::TeclaAbajo(uint32_t tecla) const {
    const CGestorPantallas* gestor = DarGestorPantallas();
    return gestor != nullptr && gestor->TeclaAbajo(tecla);
}

// The cast is needed because the list stores pointers to non-const controls; the control itself
// isn't changed here.
CVentanaGUI::TNodo* CVentanaGUI::NodoDe(const CControlGUI* hijo) const {
    return hijo != nullptr ? hijos.Buscar(const_cast<CControlGUI*>(hijo)) : nullptr;
}
