/*
 * Turns the mouse over the game view into selections, orders and camera movement. The button, move
 * and wheel handlers record the press point, the pointer and the pending drag and wheel sums. Each
 * tick then turns a held selection press into a rectangle and the pending drag into scrolling. The
 * releases read that state to choose between a box, a click, a selection by type or an order. Game
 * actions go through interfaz, and the drawing adds the selection frame while a rectangle is open.
 */
#include "interface/PantallaJuego.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Vector3.h"
#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "frontend/ServiciosShell.h"
#include "gui/BotonGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "interface/Camara.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "platform/KeyCodes.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "troops/Tropa.h"

namespace {

// Button codes of the screen stack.
constexpr int32_t kIzquierdo = 1;
constexpr int32_t kDerecho = 2;
constexpr int32_t kCentral = 4;
constexpr int32_t kIdMostrar = 2;
constexpr const char* kEstiloMostrar = "EstiloBotonMaximizarInterfaz";
constexpr int32_t kAnchoMostrar = 32;
constexpr int32_t kAltoMostrar = 31;
// The margins run from the window's edge to the button's near corner: 34 less the width of 32, and
// 33 less the height of 31, both leave a gap of 2 pixels.
constexpr int32_t kMargenMostrarX = 34;
constexpr int32_t kMargenMostrarY = 33;
constexpr const char* kSubtitulo = "Subtitulo";
constexpr const char* kTituloMision = "TituloMision";
// Per cent of the window's height of the band the subtitle sits in while the panel is hidden.
constexpr int32_t kBandaSubtitulo = 20;
// Map units per pixel of a camera drag, and radians per pixel of a free camera turn.
constexpr float kEscalaArrastre = 0.01f;
// A wheel sum beyond this is one zoom step; a sum left alone that long is forgotten.
constexpr int32_t kUmbralRueda = 359;
constexpr uint32_t kTicksRueda = 16;
// The wheel raises the free camera by a notch over this.
constexpr float kDivisorElevar = 360.0f;
// The pointer wraps within this many pixels of an edge.
constexpr int32_t kBordeEnvolver = 5;
// The selection frame's border, cut from its picture.
constexpr int32_t kBordeMarco = 3;

}  // namespace

int32_t CPantallaJuego::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                             uint32_t nuevosFlags, const char* parametros) {
    const int32_t error = CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros);
    if (error != 0) return error;
    ticks = 0;
    cuentaPulsacion = 0;
    // Minus one in both coordinates means that no press point is stored; DetectarRectangulo tests
    // for it.
    puntoPulsacion[0] = puntoPulsacion[1] = -1.0f;
    puntoCentral[0] = puntoCentral[1] = -1.0f;
    ultimaPosicion[0] = ultimaPosicion[1] = 0.0f;
    puntero[0] = puntero[1] = 0.0f;
    deltaAcumulado[0] = deltaAcumulado[1] = 0.0f;
    camaraArrastrada = rectangulo = false;
    dobleIzq = dobleDer = dobleCentral = false;
    ruedaAcumulada = 0;
    tickRueda = 0;
    return 0;
}

void CPantallaJuego::End() {
    // The frame picture was obtained from the resource manager in HijosCreados and goes back to it
    // here. Clearing the pointer keeps a repeated End from releasing it twice.
    if (marco != nullptr && DarGestor() != nullptr) DarGestor()->LiberarTextura(marco);
    marco = nullptr;
    CVentanaGUI::End();
}

void CPantallaJuego::HijosCreados() {
    CVentanaGUI::HijosCreados();
    const int32_t rect[4] = {DarAncho() - kMargenMostrarX, DarAlto() - kMargenMostrarY,
                             kAnchoMostrar, kAltoMostrar};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = kBotonMostrar;
    desc.id = kIdMostrar;
    desc.nombreEstilo = kEstiloMostrar;
    auto* boton = new CBotonGUI;
    if (boton->Init(desc, F_NOFOCUS | ST_NORMAL, nullptr) != 0) {
        // A button that failed to initialise was never added as a child, so it is deleted here.
        // MostrarBotonMostrar then finds no button and returns.
        delete boton;
    } else {
        AnyadirHijo(boton);
        // The button starts hidden until MostrarBotonMostrar(true) reveals it.
        boton->AnyadirFlags(F_HIDDEN);
    }
    if (DarGestor() != nullptr) marco = DarGestor()->DarTextura(kMarcoSeleccion);
}

void CPantallaJuego::MostrarBotonMostrar(bool mostrar) {
    CControlGUI* boton = BuscarHijo(kBotonMostrar);
    if (boton == nullptr) return;
    if (mostrar) {
        boton->QuitarFlags(F_HIDDEN);
    } else {
        boton->AnyadirFlags(F_HIDDEN);
    }
}

// --- what the screen reads ---

CGestorEventos* CPantallaJuego::Eventos() const {
    return interfaz != nullptr ? interfaz->DarGestorEventos() : nullptr;
}

CCamara* CPantallaJuego::Camara() const {
    return interfaz != nullptr ? interfaz->DarCamara() : nullptr;
}

bool CPantallaJuego::Tecla(uint32_t tecla) const {
    const CGestorEventos* eventos = Eventos();
    return eventos != nullptr && eventos->TeclaAbajo(tecla);
}

bool CPantallaJuego::CamaraDeJuego() const {
    const CCamara* camara = Camara();
    return camara != nullptr && camara->EstaEnModoJuego();
}

bool CPantallaJuego::HayMundo() const {
    const IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    return modo != nullptr && modo->HayMundoCargado();
}

// INVERT_MOUSE makes the right button select, but only with no order armed. While one is armed,
// the cancelled state included, the left button takes the selection role again.
int32_t CPantallaJuego::BotonSeleccion() const {
    const bool armada = interfaz != nullptr && interfaz->DarModoOrden() != ARMADA_NINGUNA;
    return DarConfiguracion()->INVERT_MOUSE && !armada ? kDerecho : kIzquierdo;
}

// Gives the flag's address so that callers can both test and clear it. Codes other than left and
// right share the middle button's flag.
bool* CPantallaJuego::DobleDe(int32_t boton) {
    switch (boton) {
    case kIzquierdo: return &dobleIzq;
    case kDerecho: return &dobleDer;
    default: return &dobleCentral;
    }
}

// A child that holds the capture counts even when the pointer has left it. Capture by this screen
// does not count, so a drag that began on the view is still judged by what lies under the pointer.
bool CPantallaJuego::HayHijoBajoPunto(int32_t px, int32_t py) const {
    const CControlGUI* capturado = DarHijoCapturado();
    if (capturado != nullptr && capturado != this) return true;
    return DarHijoBajoRaton(px - DarX(), py - DarY()) != nullptr;
}

// --- buttons ---

bool CPantallaJuego::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                                bool dentro) {
    // The lowest bit tells a press from a release.
    const bool presion = (pulsado & 1) != 0;
    // The middle button skips the children and the base class, so a camera drag can start and end
    // over a panel.
    if (boton == kCentral) {
        BotonCentral(px, py, presion);
        return true;
    }
    // Taken before the base class handles the event, so a capture change made there cannot alter
    // the answer.
    const bool hijo = HayHijoBajoPunto(px, py);
    const bool respuesta = CVentanaGUI::BotonRaton(px, py, pulsado, boton, dentro);
    bool* doble = DobleDe(boton);
    if (interfaz == nullptr || (!presion && *doble)) {
        // The release that follows a double click is no click.
        *doble = false;
        return respuesta;
    }
    const int32_t seleccion = BotonSeleccion();
    if (hijo) {
        // With the normal mouse, releasing the right button over a child also cancels the armed
        // order.
        if (!presion && boton == kDerecho && !DarConfiguracion()->INVERT_MOUSE) {
            interfaz->DesarmarOrden();
        }
        if (boton == seleccion) {
            // Forgets the press point, so a selection that ends over a child neither selects a box
            // nor opens a new rectangle.
            puntoPulsacion[0] = puntoPulsacion[1] = -1.0f;
            rectangulo = false;
        }
        return respuesta;
    }
    const bool ctrl = Tecla(plat::VK_CONTROL);
    if (boton == seleccion) {
        if (presion) {
            PulsarSeleccion(px, py);
            // A count above zero lets DetectarRectangulo watch this press; the release sets it
            // back to zero.
            cuentaPulsacion = 1;
        } else if (!rectangulo && ctrl) {
            interfaz->ClicSeleccionTipo();
        } else {
            SoltarSeleccion(px, py);
        }
    } else if (presion) {
        PulsarOrden(px, py);
    } else {
        // Ctrl forces the order, except while a selection rectangle is open.
        SoltarOrden(!rectangulo && ctrl);
    }
    if (!presion) *doble = false;
    if (!presion && boton == seleccion) cuentaPulsacion = 0;
    // The capture lasts from press to release, so the release reaches this screen even if the
    // pointer has moved elsewhere.
    CapturarRaton(this, presion);
    return true;
}

void CPantallaJuego::BotonCentral(int32_t px, int32_t py, bool pulsado) {
    if (pulsado) {
        PulsarCentral(px, py);
    } else {
        SoltarCentral();
    }
    CapturarRaton(this, pulsado);
    dobleCentral = false;
}

// Keeps two copies of the press point: puntoCentral stays fixed for the whole drag, while
// ultimaPosicion follows each move to measure the next step.
void CPantallaJuego::PulsarCentral(int32_t px, int32_t py) {
    puntoCentral[0] = ultimaPosicion[0] = float(px);
    puntoCentral[1] = ultimaPosicion[1] = float(py);
    deltaAcumulado[0] = deltaAcumulado[1] = 0.0f;
    if (IGestorCursores* cursores = DarServicioCursores()) cursores->PonerOculto(true);
}

void CPantallaJuego::SoltarCentral() {
    // The hidden cursor may have wandered or wrapped during the drag, so it goes back to where the
    // button went down before it is shown.
    static_cast<void>(
        DarServiciosShell()->MoverCursor(int32_t(puntoCentral[0]), int32_t(puntoCentral[1])));
    if (IGestorCursores* cursores = DarServicioCursores()) cursores->PonerOculto(false);
    if (!HayMundo() || interfaz == nullptr) return;
    // This flag tells a drag from a plain click: a drag stops the scrolling it caused, and only a
    // click goes on to follow a troop.
    if (camaraArrastrada) {
        interfaz->PararDesplazamiento();
        camaraArrastrada = false;
        return;
    }
    SeguirTropaBajoPuntero();
}

// A middle click without a drag: the camera follows the troop under the pointer.
void CPantallaJuego::SeguirTropaBajoPuntero() {
    CCamara* camara = Camara();
    IModoJuegoInterfaz* modo = interfaz->DarModo();
    if (camara == nullptr || modo == nullptr) return;
    const CTropa* tropa = ResolverTropa(modo->DarMundoJuego(), interfaz->DarRefBajoPuntero());
    if (tropa != nullptr) camara->EngancharATropa(REF_TROPA, tropa->DarHandle());
}

void CPantallaJuego::PulsarSeleccion(int32_t px, int32_t py) {
    const int32_t modo = interfaz->DarModoOrden();
    // Move and build are carried out at the press and store no press point. Other armed modes
    // store it and are settled at the release.
    if (modo == ARMADA_MOVER || modo == ARMADA_CONSTRUIR) {
        interfaz->EjecutarOrdenArmada(float(px), float(py));
        return;
    }
    puntoPulsacion[0] = float(px);
    puntoPulsacion[1] = float(py);
}

void CPantallaJuego::SoltarSeleccion(int32_t px, int32_t py) {
    // Read before the calls below, so a change of armed mode made by them does not affect the last
    // step.
    const bool mover = interfaz->DarModoOrden() == ARMADA_MOVER;
    if (rectangulo) {
        // The box is dropped only when both sides are under the minimum, so a long thin one still
        // selects.
        const bool pequenyo = std::fabs(float(px) - puntoPulsacion[0]) < float(kRectanguloMinimo) &&
                              std::fabs(float(py) - puntoPulsacion[1]) < float(kRectanguloMinimo);
        if (!pequenyo) {
            interfaz->SeleccionarCaja(puntoPulsacion[0], puntoPulsacion[1], float(px), float(py),
                                      nullptr);
        }
        interfaz->PonerFlagsInterfaz(interfaz->DarFlags() & ~IJ_MARCO_SELECCION);
    } else if (Tecla(plat::VK_MENU)) {
        // An Alt click sends the allies a notice at the map point under the pointer, and nothing
        // if the picking found no valid point.
        TResultadoPicking pick;
        interfaz->DarElementoBajoPunto(float(px), float(py), &pick);
        if (pick.valido) interfaz->EnviarAvisoAliados(pick.punto[0], pick.punto[1]);
    } else {
        interfaz->ClicSeleccion(float(px), float(py));
    }
    if (mover) interfaz->AnularPulsacion();
    puntoPulsacion[0] = puntoPulsacion[1] = -1.0f;
    rectangulo = false;
}

// An armed order is carried out at the press; without one the press may start a facing drag. A
// cancelled order (-1) waits for the release, which only disarms it.
void CPantallaJuego::PulsarOrden(int32_t px, int32_t py) {
    const int32_t modo = interfaz->DarModoOrden();
    if (modo > ARMADA_NINGUNA) {
        interfaz->EjecutarOrdenArmada(float(px), float(py));
    } else if (modo == ARMADA_NINGUNA) {
        interfaz->RegistrarPulsacion(float(px), float(py), true, false);
    }
}

// An armed order was already carried out by PulsarOrden at the press, so its release only disarms
// it. The pointer order is given only when nothing is armed and a world is loaded.
void CPantallaJuego::SoltarOrden(bool forzar) {
    if (interfaz->DarModoOrden() != ARMADA_NINGUNA) {
        interfaz->DesarmarOrden();
    } else if (HayMundo()) {
        interfaz->OrdenEnPuntero(forzar);
    }
    // Comes last, so the press registered by PulsarOrden is still in place while OrdenEnPuntero
    // runs.
    interfaz->AnularPulsacion();
}

// On the selection button a double click selects by type, and on the order button it gives a
// forced order or cancels the armed one. The flag set here makes BotonRaton ignore the left or
// right release that follows.
bool CPantallaJuego::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    const bool hijo = HayHijoBajoPunto(px, py);
    const bool respuesta = CVentanaGUI::DobleClick(px, py, boton, dentro);
    *DobleDe(boton) = true;
    if (interfaz == nullptr) return respuesta;
    if (boton == BotonSeleccion()) {
        if (!hijo && !Tecla(plat::VK_CONTROL)) interfaz->ClicSeleccionTipo();
    } else if (boton != kCentral) {
        if (hijo) return respuesta;
        if (interfaz->DarModoOrden() == ARMADA_NINGUNA) {
            interfaz->OrdenEnPuntero(true);
        } else {
            interfaz->DesarmarOrden();
        }
    }
    CapturarRaton(this, true);
    return true;
}

// --- the mouse moving and the wheel ---

bool CPantallaJuego::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    const bool respuesta = CVentanaGUI::MovimientoRaton(px, py, botones, dentro);
    // Adds the window's position, which Redimensionar sets to (0, 0); after a resize the pointer
    // equals the point passed in.
    const int32_t x = px + DarX();
    const int32_t y = py + DarY();
    puntero[0] = float(x);
    puntero[1] = float(y);
    const CGestorEventos* eventos = Eventos();
    if (interfaz != nullptr && eventos != nullptr && eventos->BotonCentralAbajo()) {
        ArrastrarCentral(x, y);
    }
    return respuesta;
}

// Ctrl with the free camera turns it, explorer mode only gathers the movement for the tick, and
// other drags move the camera at once.
void CPantallaJuego::ArrastrarCentral(int32_t x, int32_t y) {
    CCamara* camara = Camara();
    if (camara == nullptr) return;
    const float dx = float(x) - ultimaPosicion[0];
    const float dy = float(y) - ultimaPosicion[1];
    const bool explorador = DarConfiguracion()->MOUSE_EXPLORER && camara->EstaEnModoJuego();
    if (Tecla(plat::VK_CONTROL) && !camara->EstaEnModoJuego()) {
        // The last position must be stored before EnvolverCursor runs, because a wrap overwrites
        // it with the cursor's new place.
        ultimaPosicion[0] = float(x);
        ultimaPosicion[1] = float(y);
        // Vertical movement turns about x and horizontal about y; a drag of 100 pixels gives 1
        // radian.
        camara->angulo.x += dy * kEscalaArrastre;
        camara->angulo.y += dx * kEscalaArrastre;
        camara->vistaCambiada = true;
        EnvolverCursor();
        return;
    }
    if (explorador && !rectangulo) {
        // The tick turns the sum into scrolling.
        deltaAcumulado[0] += dx;
        deltaAcumulado[1] += dy;
        ultimaPosicion[0] = float(x);
        ultimaPosicion[1] = float(y);
        return;
    }
    const float mx = (explorador ? deltaAcumulado[0] : dx) * kEscalaArrastre;
    const float my = (explorador ? deltaAcumulado[1] : dy) * kEscalaArrastre;
    ultimaPosicion[0] = float(x);
    ultimaPosicion[1] = float(y);
    deltaAcumulado[0] = deltaAcumulado[1] = 0.0f;
    // Without movement camaraArrastrada stays as it was, so a still press can end as a click.
    if (mx == 0.0f && my == 0.0f) return;
    if (camara->EstaEnModoJuego()) {
        // The vertical part changes sign: dragging 50 pixels down adds -0.5.
        interfaz->AnyadirDesplazamiento(mx, -my);
    } else {
        camara->DesplazarEnPantalla(CrearVector3(0.0f, 0.0f, -my), my);
        camara->DesplazarEnPantalla(CrearVector3(mx, 0.0f, 0.0f), mx);
    }
    camaraArrastrada = true;
    EnvolverCursor();
}

// Moves the cursor to the opposite side when it nears an edge, so a drag is not stopped by the
// window's border.
void CPantallaJuego::EnvolverCursor() {
    IServiciosShell* shell = DarServiciosShell();
    const int32_t ancho = shell->DarAnchoVentana();
    const int32_t alto = shell->DarAltoVentana();
    int32_t x = 0;
    int32_t y = 0;
    shell->DarPosicionCursor(&x, &y);
    const auto envolver = [](int32_t v, int32_t lado) {
        // With a side of 1024, 4 or less goes to 1019 and more than 1019 goes to 5. Neither
        // landing place meets the other test, so a wrap does not set off another one.
        if (v <= kBordeEnvolver - 1) return lado - kBordeEnvolver;
        if (v > lado - kBordeEnvolver) return kBordeEnvolver;
        return v;
    };
    const int32_t nx = envolver(x, ancho);
    const int32_t ny = envolver(y, alto);
    if ((nx == x && ny == y) || !shell->MoverCursor(nx, ny)) return;
    // The next step is measured from the new place. Otherwise a wrap from 4 to 1019 would count as
    // a drag of 1015 pixels. If the cursor could not be moved, the last position stays.
    ultimaPosicion[0] = float(nx);
    ultimaPosicion[1] = float(ny);
}

bool CPantallaJuego::RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta,
                                bool dentro) {
    // Asked before the base class sees the wheel; over a child, the camera is left alone and the
    // child's answer is returned.
    const bool hijo = HayHijoBajoPunto(px, py);
    const bool respuesta = CVentanaGUI::RuedaRaton(px, py, botones, delta, dentro);
    CCamara* camara = Camara();
    if (hijo) return respuesta;
    if (camara == nullptr) return true;
    if (camara->EstaEnModoJuego()) {
        ruedaAcumulada += int16_t(delta);
        // With the usual Windows notch of 120, three notches add up to 360 and make one zoom step.
        // Notches in opposite directions cancel out, and whatever exceeds the threshold is dropped
        // with the sum.
        if (std::abs(ruedaAcumulada) > kUmbralRueda) {
            camara->CambiarNivelZoom(ruedaAcumulada > 0);
            ruedaAcumulada = 0;
        }
        // Marks the last wheel movement, from which Tick counts before it forgets an unfinished
        // sum.
        tickRueda = ticks;
    } else {
        // The free camera needs no sum: each event raises or lowers it at once, a notch of 120 by
        // a third.
        camara->Elevar(float(int16_t(delta)) / kDivisorElevar, false);
    }
    return true;
}

// --- each tick ---

void CPantallaJuego::Tick(uint32_t tiempo) {
    CVentanaGUI::Tick(tiempo);
    // A wheel movement at tick 100 leaves its sum until tick 116, so stray notches far apart do
    // not add up to a zoom.
    if (ruedaAcumulada != 0 && ticks - tickRueda >= kTicksRueda) ruedaAcumulada = 0;
    ++ticks;
    // The two calls below use interfaz without checking it, so they must stay after this line.
    if (interfaz == nullptr) return;
    DetectarRectangulo();
    DesplazarConExplorador();
}

// A select press that moves 16 pixels away, outside the panel, becomes a rectangle.
void CPantallaJuego::DetectarRectangulo() {
    const CGestorEventos* eventos = Eventos();
    // Asks for the button that selects at this moment, which depends on INVERT_MOUSE and on an
    // armed order.
    const bool abajo = eventos != nullptr && (BotonSeleccion() == kIzquierdo
                                                  ? eventos->BotonIzqAbajo()
                                                  : eventos->BotonDerAbajo());
    // An open rectangle also stops here, so it stays open when the pointer comes back close to the
    // press point.
    if (cuentaPulsacion == 0 || rectangulo || !abajo || interfaz->DarModoOrden() != ARMADA_NINGUNA) return;
    ++cuentaPulsacion;
    if (puntoPulsacion[0] < 0.0f && puntoPulsacion[1] < 0.0f) return;
    // Each axis is measured alone: 16 pixels across are enough, while 12 across and 12 down are
    // not.
    const float dx = std::fabs(puntero[0] - puntoPulsacion[0]);
    const float dy = std::fabs(puntero[1] - puntoPulsacion[1]);
    const bool lejos = dx >= float(kArrastreRectangulo) || dy >= float(kArrastreRectangulo);
    // The press point decides, not the pointer: a drag that began on the view may pass over the
    // panel, but one that began on the panel opens no rectangle.
    if (lejos && !interfaz->PanelContiene(puntoPulsacion[0], puntoPulsacion[1])) {
        rectangulo = true;
        interfaz->PonerFlagsInterfaz(interfaz->DarFlags() | IJ_MARCO_SELECCION);
    } else {
        rectangulo = false;
        interfaz->PonerFlagsInterfaz(interfaz->DarFlags() & ~IJ_MARCO_SELECCION);
    }
}

void CPantallaJuego::DesplazarConExplorador() {
    const CGestorEventos* eventos = Eventos();
    const bool central = eventos != nullptr && eventos->BotonCentralAbajo();
    if (!DarConfiguracion()->MOUSE_EXPLORER || !central || !CamaraDeJuego()) return;
    const float x = deltaAcumulado[0] * kEscalaArrastre;
    const float y = deltaAcumulado[1] * kEscalaArrastre;
    // Emptied before the next test, so movement gathered while the game screen is not shown is
    // discarded instead of scrolling in one jump later.
    deltaAcumulado[0] = deltaAcumulado[1] = 0.0f;
    if ((x == 0.0f && y == 0.0f) || !interfaz->MuestraPantallaJuego()) return;
    interfaz->AnyadirDesplazamiento(x, -y);
    // Lets SoltarCentral see a drag, so the release stops the scrolling and does not follow a
    // troop.
    camaraArrastrada = true;
    EnvolverCursor();
}

// --- layout and drawing ---

void CPantallaJuego::Redimensionar(int32_t ancho, int32_t alto) {
    CVentanaGUI::Redimensionar(ancho, alto);
    PonerPosicion(0, 0);
    PonerTamano(ancho, alto);
    if (CControlGUI* boton = BuscarHijo(kBotonMostrar)) {
        boton->PonerPosicion(ancho - kMargenMostrarX, alto - kMargenMostrarY);
        boton->Redimensionar(kAnchoMostrar, kAltoMostrar);
    }
    ColocarSubtitulo(ancho, alto);
    if (CControlGUI* titulo = BuscarHijo(kTituloMision)) {
        titulo->PonerPosicion(0, 0);
        titulo->Redimensionar(ancho, alto);
    }
    // The stored press point belongs to the old size, so a drag in progress is given up.
    ReiniciarArrastre();
}

// Centred across, just above the panel, or in the bottom fifth while the panel is hidden.
void CPantallaJuego::ColocarSubtitulo(int32_t ancho, int32_t alto) {
    CControlGUI* subtitulo = BuscarHijo(kSubtitulo);
    if (subtitulo == nullptr) return;
    const int32_t x = (ancho - subtitulo->DarAncho()) / 2;
    // The panel's current position is read here, so it must already be laid out for the new size
    // for the subtitle to sit right above it.
    const CVentanaGUI* panel = interfaz != nullptr ? interfaz->DarPantallaInterfaz() : nullptr;
    int32_t y = 0;
    if (panel != nullptr && (panel->DarFlags() & F_HIDDEN) == 0) {
        y = panel->DarY() - subtitulo->DarAlto();
    } else {
        const int32_t banda = alto * kBandaSubtitulo / 100;
        // Centres the subtitle in the band: with a height of 1000 the band is 200, and a subtitle
        // 40 high goes to 1000 - 200 + 80 = 880.
        y = alto - banda + (banda - subtitulo->DarAlto()) / 2;
    }
    subtitulo->PonerPosicion(x, y);
}

// Abandons a press or drag at any stage: it clears the frame flag and the press point, and gives
// up the capture.
void CPantallaJuego::ReiniciarArrastre() {
    if (interfaz != nullptr) interfaz->PonerFlagsInterfaz(interfaz->DarFlags() & ~IJ_MARCO_SELECCION);
    puntoPulsacion[0] = puntoPulsacion[1] = -1.0f;
    camaraArrastrada = rectangulo = false;
    IGestorCursores* cursores = DarServicioCursores();
    // While the interface is blocked the cursor's state is left alone, so a resize does not bring
    // back a hidden cursor.
    if (cursores != nullptr && (interfaz == nullptr || !interfaz->EstaBloqueada())) {
        cursores->PonerOculto(false);
    }
    LiberarCaptura();
}

bool CPantallaJuego::DarRectanguloSeleccion(float desde[2], float hasta[2]) const {
    if (!rectangulo) return false;
    // The drag may run in any direction, so the corners are sorted: a press at (300, 200) with the
    // pointer at (100, 250) gives (100, 200) to (300, 250). Without a rectangle the outputs are
    // not written.
    desde[0] = std::min(puntoPulsacion[0], puntero[0]);
    desde[1] = std::min(puntoPulsacion[1], puntero[1]);
    hasta[0] = std::max(puntoPulsacion[0], puntero[0]);
    hasta[1] = std::max(puntoPulsacion[1], puntero[1]);
    return true;
}

void CPantallaJuego::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    // The window and its children are drawn first, so the selection frame lies over them.
    CVentanaGUI::Dibujar(contexto, dx, dy);
    float desde[2];
    float hasta[2];
    if (contexto == nullptr || !DarRectanguloSeleccion(desde, hasta)) return;
    const TPuntoPantalla p1{desde[0], desde[1]};
    const TPuntoPantalla p2{hasta[0], hasta[1]};
    if (marco != nullptr) {
        contexto->DibujarMarcoTexturado(p1, p2, kBordeMarco, kBordeMarco, marco, kColorMarco);
    } else {
        // Without the frame picture the selection is still shown, as a plain rectangle in the same
        // colour.
        contexto->DibujarRectangulo(p1, p2, kColorMarco, true);
    }
}
