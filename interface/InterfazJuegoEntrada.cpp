// The interface's input entry points, the scroll step of each tick and the drag test of the
// primary press.
#include <algorithm>

#include "frontend/IGestorCursores.h"
#include "frontend/ServiciosShell.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/AleatorioCongelado.h"
#include "interface/BuscarHandleBool.h"
#include "interface/Camara.h"
#include "interface/GestorEventos.h"
#include "interface/HandleBoolScript.h"
#include "interface/InterfazJuego.h"
#include "interface/OrdenesInterfaz.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "render/draw/RenderContext.h"
#include "script/Handle.h"

namespace {

// Ticks after the press from which any pointer move counts as a drag.
constexpr int32_t kTicksArrastre = 15;
// Button codes of the screen stack and the mouse state word it takes.
constexpr int32_t kPilaIzq = 1;
constexpr int32_t kPilaDer = 2;
constexpr int32_t kPilaCentral = 4;

// X and Y unpack the two coordinates that the mouse methods receive in one word; RuedaRaton is the
// exception and gets its own already apart.
int32_t X(uint32_t posicion) {
    return plat::PointX(intptr_t(posicion));
}
int32_t Y(uint32_t posicion) {
    return plat::PointY(intptr_t(posicion));
}

}  // namespace

// With no event manager every key reads as up, so ShiftPulsado and DireccionTeclas need no null
// test of their own.
bool CInterfazJuego::TeclaAbajo(uint32_t tecla) const {
    return gestorEventos != nullptr && gestorEventos->TeclaAbajo(tecla);
}

bool CInterfazJuego::ShiftPulsado() const {
    return TeclaAbajo(plat::VK_SHIFT);
}

bool CInterfazJuego::ChatVisible() const {
    const CControlGUI* chat = pantallaJuego != nullptr ? pantallaJuego->BuscarHijo(kChatEdit)
                                                       : nullptr;
    return chat != nullptr && (chat->DarFlags() & F_HIDDEN) == 0;
}

// --- keys ---

bool CInterfazJuego::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    // Being a named local, this object lives until the return expression has been evaluated, so
    // the forwarded call runs within its lifetime; a temporary would end on this line.
    CAleatorioCongelado congelado;
    // A negative semaforoEscape means no script handle is set for Escape, and 0 is a usable one.
    // Raising the handle does not consume the key, which still goes on to destinoEntrada.
    if (tecla == plat::VK_ESCAPE && semaforoEscape >= 0) {
        if (CHandleBool* handle = BuscarHandleBool(DarEntornoScript(DarMundo()), semaforoEscape)) {
            handle->PonerValor(true);
        }
    }
    return destinoEntrada != nullptr && destinoEntrada->TeclaPulsada(tecla, datos);
}

bool CInterfazJuego::TeclaDoble(uint32_t tecla, uint32_t datos) {
    CAleatorioCongelado congelado;
    // An Escape that arrives as a double press raises the script handle just as a single one does
    // in TeclaPulsada.
    if (tecla == plat::VK_ESCAPE && semaforoEscape >= 0) {
        if (CHandleBool* handle = BuscarHandleBool(DarEntornoScript(DarMundo()), semaforoEscape)) {
            handle->PonerValor(true);
        }
    }
    return destinoEntrada != nullptr && destinoEntrada->TeclaDoble(tecla, datos);
}

bool CInterfazJuego::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    CAleatorioCongelado congelado;
    if (tecla == plat::VK_SHIFT && (flags & IJ_ESPERA_MAYUSCULAS) != 0) {
        // The armed order kept by a Shift-click is disarmed.
        modoOrden = ARMADA_NINGUNA;
        flags &= ~IJ_ESPERA_MAYUSCULAS;
    }
    return destinoEntrada != nullptr && destinoEntrada->TeclaSoltada(tecla, datos);
}

bool CInterfazJuego::Caracter(uint32_t caracter, uint32_t datos) {
    CAleatorioCongelado congelado;
    return destinoEntrada != nullptr && destinoEntrada->Caracter(caracter, datos);
}

// --- mouse ---

bool CInterfazJuego::MovimientoRaton(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    if (destinoEntrada == nullptr) return false;
    // The state word is rebuilt from the event manager, not from the unused botones argument: left
    // and right held together give 1 | 2 = 3, and with no event manager it stays 0.
    uint32_t estado = 0;
    if (gestorEventos != nullptr) {
        estado = (gestorEventos->BotonIzqAbajo() ? kPilaIzq : 0) |
                 (gestorEventos->BotonDerAbajo() ? kPilaDer : 0) |
                 (gestorEventos->BotonCentralAbajo() ? kPilaCentral : 0);
    }
    return destinoEntrada->MovimientoRaton(X(posicion), Y(posicion), estado);
}

// With the right button held (or the left one with a move armed) the wheel sets how spread the
// move preview's places are; otherwise the screens take it.
bool CInterfazJuego::RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y) {
    CAleatorioCongelado congelado;
    const bool derecho = gestorEventos != nullptr && gestorEventos->BotonDerAbajo();
    const bool izquierdoMover =
        gestorEventos != nullptr && gestorEventos->BotonIzqAbajo() && modoOrden == ARMADA_MOVER;
    const bool sobreGUI = pantallaJuego != nullptr &&
                          pantallaJuego->DarHijoBajoRaton(x, y) != nullptr;
    // The turn is the signed upper half of the word: 0xFF88 must become -120, and without the cast
    // it would read as 65416.
    const auto delta = int16_t(botonesYDelta >> 16);
    // A wheel turn used here returns true and never reaches destinoEntrada. Over a child control
    // of the game screen the screens get it even while the button is held.
    if (HayMundo() && !sobreGUI && (derecho || izquierdoMover)) {
        parametroPlanificador = std::clamp(parametroPlanificador + float(delta) * kPasoRueda, 0.0f,
                                           kParametroPlanificadorMaximo);
        return true;
    }
    return destinoEntrada != nullptr &&
           destinoEntrada->RuedaRaton(x, y, botonesYDelta & 0xFFFF, delta);
}

bool CInterfazJuego::BotonIzqPulsado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    const bool otro = gestorEventos != nullptr && gestorEventos->BotonDerAbajo();
    // Each left or right press decides this mark afresh: set if the other button is already down,
    // cleared if not. It is written before forwarding, so whatever destinoEntrada runs sees the
    // state of this press and not of the one before.
    flags = otro ? flags | IJ_PULSACION_ANULADA : flags & ~IJ_PULSACION_ANULADA;
    return destinoEntrada != nullptr &&
           destinoEntrada->BotonRaton(X(posicion), Y(posicion), 1, kPilaIzq);
}

bool CInterfazJuego::BotonDerPulsado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    const bool otro = gestorEventos != nullptr && gestorEventos->BotonIzqAbajo();
    flags = otro ? flags | IJ_PULSACION_ANULADA : flags & ~IJ_PULSACION_ANULADA;
    return destinoEntrada != nullptr &&
           destinoEntrada->BotonRaton(X(posicion), Y(posicion), 1, kPilaDer);
}

bool CInterfazJuego::BotonCentralPulsado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    flags |= IJ_BOTON_CENTRAL;
    // The answer is kept instead of returned at once, because the time and the picked point below
    // are recorded whether or not the screens took the press.
    const bool atendida = destinoEntrada != nullptr &&
                          destinoEntrada->BotonRaton(X(posicion), Y(posicion), 1, kPilaCentral);
    tickBotonCentral = DarServiciosShell()->DarTiempoJuego();
    TResultadoPicking resultado;
    DarElementoBajoPunto(float(X(posicion)), float(Y(posicion)), &resultado);
    puntoBotonCentral[0] = resultado.punto[0];
    puntoBotonCentral[1] = resultado.punto[1];
    return atendida;
}

bool CInterfazJuego::DobleClickIzq(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    // The 1 here, and the 2 and 4 in the next two methods, equal kPilaIzq, kPilaDer and
    // kPilaCentral.
    return destinoEntrada != nullptr && destinoEntrada->DobleClick(X(posicion), Y(posicion), 1);
}

bool CInterfazJuego::DobleClickDer(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    return destinoEntrada != nullptr && destinoEntrada->DobleClick(X(posicion), Y(posicion), 2);
}

bool CInterfazJuego::DobleClickCentral(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    return destinoEntrada != nullptr && destinoEntrada->DobleClick(X(posicion), Y(posicion), 4);
}

bool CInterfazJuego::BotonIzqSoltado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    // The third argument is 0 for a release where the press methods pass 1. IJ_PULSACION_ANULADA
    // is left as it was, so it can still be read while the release is handled.
    return destinoEntrada != nullptr &&
           destinoEntrada->BotonRaton(X(posicion), Y(posicion), 0, kPilaIzq);
}

bool CInterfazJuego::BotonDerSoltado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    return destinoEntrada != nullptr &&
           destinoEntrada->BotonRaton(X(posicion), Y(posicion), 0, kPilaDer);
}

bool CInterfazJuego::BotonCentralSoltado(uint32_t /*botones*/, uint32_t posicion) {
    CAleatorioCongelado congelado;
    return destinoEntrada != nullptr &&
           destinoEntrada->BotonRaton(X(posicion), Y(posicion), 0, kPilaCentral);
}

// The game screen's press and box drag end without selecting anything.
void CInterfazJuego::CancelarPulsacion() {
    flags &= ~(IJ_MARCO_SELECCION | IJ_ARRASTRE);
    // The pick has to be reset along with the tick. ActualizarArrastre decides by
    // resultadoPulsacion.valido and never looks for the -1: at tick 100 the difference would be
    // 101, well past the limit.
    resultadoPulsacion = TResultadoPicking{};
    tickPulsacion = -1;
}

// Starts a press by storing the three things ActualizarArrastre works from: the pick under the
// pointer, the tick, and a cleared drag flag.
void CInterfazJuego::EmpezarPulsacion(float x, float y) {
    DarElementoBajoPunto(x, y, &resultadoPulsacion);
    tickPulsacion = int32_t(tick);
    flags &= ~IJ_ARRASTRE;
}

// --- each tick ---

// A press becomes a drag once the pointer is a map unit away from it, or at once after 15 ticks.
void CInterfazJuego::ActualizarArrastre() {
    // Once set, the drag flag stays until EmpezarPulsacion or CancelarPulsacion clears it. A press
    // whose pick was not valid never turns into a drag here, however long it lasts.
    if ((flags & IJ_ARRASTRE) != 0 || !resultadoPulsacion.valido) return;
    TResultadoPicking ahora;
    const TPuntoRaton raton = DarRaton();
    DarElementoBajoPunto(float(raton.x), float(raton.y), &ahora);
    // The time test comes first and ignores the new pick. For a press at tick 100, tick 114 still
    // needs the distance below, while tick 115 sets the flag even if the pointer now picks
    // nothing.
    if (int32_t(tick) - tickPulsacion >= kTicksArrastre) {
        flags |= IJ_ARRASTRE;
        return;
    }
    const float dx = ahora.punto[0] - resultadoPulsacion.punto[0];
    const float dz = ahora.punto[1] - resultadoPulsacion.punto[1];
    // Squared lengths spare the root: offsets of 0.8 and 0.7 give 1.13 and start a drag, 0.6 and
    // 0.6 give 0.72 and do not.
    if (ahora.valido && dx * dx + dz * dz >= 1.0f) flags |= IJ_ARRASTRE;
}

void CInterfazJuego::PasoDesplazamiento() {
    if (DepuracionActiva(DEPURACION_SIN_SCROLL) || (flags & IJ_BLOQUEADA) != 0) return;
    // DireccionTeclas writes an axis only when one of its keys is down and then tests both for
    // non-zero, so last tick's direction must be wiped first or the view would keep moving.
    direccionDesplazamiento[0] = direccionDesplazamiento[1] = 0.0f;
    DireccionTeclas();
    DireccionBorde();
    const bool pedido = desplazamientoPendiente[0] != 0.0f || desplazamientoPendiente[1] != 0.0f;
    if ((flags & (IJ_DESPLAZAR_TECLAS | IJ_DESPLAZAR_BORDE)) == 0 && !pedido) return;
    // This has to be read before IJ_DESPLAZAR_BORDE is set below, or it would always be false. It
    // keeps MoverCamara from raising the arrow flags for a move that neither keys nor edges asked
    // for.
    const bool soloPendiente = (flags & (IJ_DESPLAZAR_TECLAS | IJ_DESPLAZAR_BORDE)) == 0;
    if (pedido) {
        // A pending request counts half and adds to the direction found so far: 1 pending with the
        // right key held gives 1.5, alone 0.5. It is zeroed afterwards, so it acts for one tick.
        direccionDesplazamiento[0] += desplazamientoPendiente[0] * 0.5f;
        direccionDesplazamiento[1] += desplazamientoPendiente[1] * 0.5f;
        flags |= IJ_DESPLAZAR_BORDE;
        desplazamientoPendiente[0] = desplazamientoPendiente[1] = 0.0f;
    }
    MoverCamara(soloPendiente);
}

void CInterfazJuego::DireccionTeclas() {
    if (ChatVisible()) return;
    float& x = direccionDesplazamiento[0];
    float& z = direccionDesplazamiento[1];
    // Opposite keys do not cancel out: up wins over down, and left over right.
    if (TeclaAbajo(plat::VK_UP)) {
        z = 1.0f;
    } else if (TeclaAbajo(plat::VK_DOWN)) {
        z = -1.0f;
    }
    if (TeclaAbajo(plat::VK_LEFT)) {
        x = -1.0f;
    } else if (TeclaAbajo(plat::VK_RIGHT)) {
        x = 1.0f;
    }
    if (x != 0.0f || z != 0.0f) flags |= IJ_DESPLAZAR_TECLAS;
}

// The screen edges scroll only full screen, with the program in front, the middle button up,
// the cursor shown and no control of the game screen holding the mouse.
void CInterfazJuego::DireccionBorde() {
    const IServiciosShell* shell = DarServiciosShell();
    const bool centro = gestorEventos != nullptr && gestorEventos->BotonCentralAbajo();
    const IGestorCursores* cursores = DarServicioCursores();
    const bool capturado = pantallaJuego != nullptr && pantallaJuego->DarHijoCapturado() != nullptr;
    // Cleared before the tests, so each early return below leaves edge scrolling off.
    flags &= ~IJ_DESPLAZAR_BORDE;
    if (shell->EnVentana() || !shell->AplicacionActiva() || centro || capturado ||
        (cursores != nullptr && cursores->EstaOculto())) {
        return;
    }
    int32_t px = 0;
    int32_t py = 0;
    shell->DarPosicionCursor(&px, &py);
    float x = 0.0f;
    float z = 0.0f;
    // The left and top edges react only at the outermost pixel, while the right and bottom ones
    // use kMargenBorde. The top of the screen is positive z, as with the up key.
    if (px <= 0) {
        x = -1.0f;
    } else if (px > shell->DarAnchoVentana() - kMargenBorde) {
        x = 1.0f;
    }
    if (py < 1) {
        z = 1.0f;
    } else if (py > shell->DarAltoVentana() - kMargenBorde) {
        z = -1.0f;
    }
    // Away from the edges the keys' direction stands. At an edge both axes are replaced: the up
    // key's (0, 1) with the pointer at the left side becomes (-1, 0).
    if (x == 0.0f && z == 0.0f) return;
    direccionDesplazamiento[0] = x;
    direccionDesplazamiento[1] = z;
    flags |= IJ_DESPLAZAR_BORDE;
}

void CInterfazJuego::MoverCamara(bool soloPendiente) {
    if (camara == nullptr) return;
    const float x = direccionDesplazamiento[0];
    const float z = direccionDesplazamiento[1];
    const float v = velocidadDesplazamiento;
    // Outside game mode the look-at point itself is shifted along the world axes, with no reach
    // measured and no arrow flags raised.
    if (!camara->EstaEnModoJuego()) {
        const TVector2D mira = camara->DarPuntoSuelo();
        camara->MirarPunto(CrearVector2D(mira.x + v * x, mira.z + v * z), false, false);
        return;
    }
    MedirAlcanceVista();
    if (x != 0.0f) {
        camara->AvanzarLado(v * x, false);
        // These flags are what FlechasBordeVisibles and DibujarFlechasBorde read to choose the
        // arrows.
        if (!soloPendiente) flags |= x < 0.0f ? IJ_SCROLL_X_MENOS : IJ_SCROLL_X_MAS;
    }
    if (z != 0.0f) {
        camara->AvanzarAdelante(v * z, false);
        if (!soloPendiente) flags |= z < 0.0f ? IJ_SCROLL_Z_MENOS : IJ_SCROLL_Z_MAS;
    }
}

// The ground, at the height of the look-at point, under the middle of each edge of the 3D view,
// found with the rays of the render context that drew the last frame from the frame's look-at
// point. An edge that looks above the horizon reaches nowhere on the ground and bounds nothing.
void CInterfazJuego::MedirAlcanceVista() {
    TAlcanceVista alcance;
    CRenderContext* contexto = modoJuego != nullptr ? modoJuego->DarContextoRender() : nullptr;
    // Without a context or with an empty view the loop is skipped, and the camera still receives
    // the default reach.
    if (contexto != nullptr && rectVista.ancho > 0 && rectVista.alto > 0) {
        const float izquierda = float(rectVista.x);
        const float arriba = float(rectVista.y);
        const float derecha = float(rectVista.x + rectVista.ancho - 1);
        const float abajo = float(rectVista.y + rectVista.alto - 1);
        const float centroX = 0.5f * (izquierda + derecha);
        const float centroY = 0.5f * (arriba + abajo);
        const float bordes[4][2] = {
            {izquierda, centroY}, {derecha, centroY}, {centroX, arriba}, {centroX, abajo}};
        const TVector3 mira = camara->puntoMiraFrame;
        for (const auto& borde : bordes) {
            TVector3 origen;
            TVector3 direccion;
            // Rejecting level and rising rays also keeps the division below away from zero.
            if (!contexto->DarRayoPantalla(borde[0], borde[1], &origen, &direccion) ||
                direccion.y > -CCamara::kTolerancia) {
                continue;
            }
            // Distance along the ray to the look-at height: from y 20 down to 0 with direction.y
            // -0.5, t is 40. It is negative when the ray starts below that height, and such an
            // edge is skipped.
            const float t = (mira.y - origen.y) / direccion.y;
            if (t < 0.0f) continue;
            const float dx = origen.x + t * direccion.x - mira.x;
            const float dz = origen.z + t * direccion.z - mira.z;
            // Every edge feeds all four sides, so the result also holds for a turned camera: a dx
            // of -12 offers 12 to xMenos and -12 to xMas, and the larger value stays.
            alcance.xMenos = std::max(alcance.xMenos, -dx);
            alcance.xMas = std::max(alcance.xMas, dx);
            alcance.zMenos = std::max(alcance.zMenos, -dz);
            alcance.zMas = std::max(alcance.zMas, dz);
        }
    }
    camara->PonerAlcanceVista(alcance);
}
