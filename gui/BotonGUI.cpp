/*
 * Turns mouse and keyboard input into button states and a widget event for the parent window. The
 * input handlers move the state between ST_NORMAL and ST_PUSHED, and a qualifying release goes
 * through Pulsar, which notifies the parent. For the mouse, the parent's capture is the record
 * that a press began here; for the keys, ST_PUSHED itself plays that part. The drawing methods
 * read the same state and flags, and need a style to draw anything but the focus outline.
 */
#include "gui/BotonGUI.h"

#include <algorithm>
#include <string>

#include "base/Texto.h"
#include "gui/EstiloGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr uint32_t kColorMarcoFoco = 0xffffff00;
constexpr uint32_t kColorCruzDeshabilitado = 0xffff0000;
constexpr uint32_t kColorPulsado = 0xff404040;
constexpr int32_t kModoPulsadoMarco = 0x24;
constexpr int32_t kModoPulsado = 0x20024;
// Characters of a "Text" parameter read.
constexpr int kMaxParametroTexto = 3000;

bool EsTeclaBoton(uint32_t tecla) {
    return tecla == plat::VK_SPACE || tecla == plat::VK_RETURN;
}

}  // namespace

int32_t CBotonGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                        const char* parametros) {
    return InitTexto(desc, "", nuevosFlags, parametros);
}

int32_t CBotonGUI::InitTexto(const TDescControlGUI& desc, const char* tituloInicial,
                             uint32_t nuevosFlags, const char* parametros) {
    // The base Init comes first because it ends any earlier use and overwrites all the flags;
    // F_LISTEN_ENTER, added further down, would be lost if it were set before this call.
    if (CControlGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    titulo[0] = u'\0';
    char textoParametro[kMaxParametroTexto];
    const bool conParametro =
        LeerParametroGUI(parametros, "Text", textoParametro, sizeof textoParametro);
    PonerTextoClaveGUI(this, conParametro ? textoParametro : tituloInicial);
    marcoFoco = false;
    AnyadirFlags(F_LISTEN_ENTER);
    return 0;
}

void CBotonGUI::PonerFoco(bool foco) {
    CControlGUI::PonerFoco(foco);
    // A key press answered here leaves ST_PUSHED until the key comes up. Dropping it when the
    // focus goes means a late key release finds ST_NORMAL and does not fire.
    if (!foco && DarEstado() == ST_PUSHED) {
        PonerEstado(ST_NORMAL);
    }
}

void CBotonGUI::PonerTexto(const char* texto) {
    (void)AAnchoN(titulo, texto, kMaxTitulo + 1);
}

void CBotonGUI::PonerTextoW(const char16_t* texto) {
    // Keeps at most 31 units, so the terminator always falls inside the array of 32: a text of 40
    // units is cut to 31 and the zero goes to titulo[31].
    const int32_t n = std::min(LongitudAncha(texto), int32_t{kMaxTitulo});
    std::char_traits<char16_t>::copy(titulo, texto != nullptr ? texto : u"", size_t(n));
    titulo[n] = u'\0';
}

bool CBotonGUI::TeclaPulsada(uint32_t tecla, uint32_t) {
    if (!EsTeclaBoton(tecla)) {
        return false;
    }
    // Repeated presses of a held key find ST_PUSHED and do not play the sound again. A disabled
    // button skips this step but still answers for the key.
    if (DarEstado() != ST_PUSHED && !TieneFlags(F_DISABLED)) {
        TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoAbajo : 0);
        PonerEstado(ST_PUSHED);
    }
    return !TieneFlags(F_TRANSPARENTE);
}

bool CBotonGUI::TeclaSoltada(uint32_t tecla, uint32_t) {
    if (!EsTeclaBoton(tecla) || TieneFlags(F_DISABLED)) {
        return false;
    }
    // Only a press seen earlier lets the release fire, so a key pressed elsewhere and released
    // here does nothing. Pulsar leaves ST_NORMAL behind, which is why no state is set here.
    if (DarEstado() == ST_PUSHED) {
        Pulsar(0, kBotonPulsado);
        TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoArriba : 0);
    }
    return !TieneFlags(F_TRANSPARENTE);
}

bool CBotonGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    const bool respuesta = CControlGUI::MovimientoRaton(px, py, botones, dentro);
    // During a captured drag the button rises when the pointer leaves and sinks when it comes
    // back. The capture is kept meanwhile, so returning before the release still fires.
    if ((botones & kBotonIzquierdo) != 0 && TieneCaptura() && !TieneFlags(F_DISABLED)) {
        PonerEstado(dentro ? ST_PUSHED : ST_NORMAL);
    }
    dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
    return respuesta;
}

bool CBotonGUI::BotonRaton(int32_t, int32_t, uint32_t pulsado, int32_t boton, bool dentro) {
    // Read before anything else, since the CapturarRaton call below changes the answer, and both
    // the firing test and the return value need the capture as it was on entry.
    const bool capturaba = TieneCaptura();
    if (!EscuchaBoton(boton) || TieneFlags(F_DISABLED)) {
        return RespuestaRaton(dentro) || capturaba;
    }
    const bool pulsa = (pulsado & 1) != 0;
    const uint32_t abajo = estilo != nullptr ? estilo->sonidoAbajo : 0;
    // A style without a release sound repeats its press sound for the mouse; the key release has
    // no such fallback and passes the 0 on.
    const uint32_t arriba = estilo != nullptr && estilo->sonidoArriba != 0 ? estilo->sonidoArriba
                                                                           : abajo;
    if (pulsa) {
        PonerEstado(dentro ? ST_PUSHED : ST_NORMAL);
        if (dentro) TocarSonidoWidget(*this, abajo);
    } else if (dentro) {
        AnyadirFlags(F_ROLLOVER);
        // Without the capture the press began somewhere else, so a release over the button only
        // refreshes its look and sound. The mouse button's number is passed on as the event's
        // value.
        if (capturaba) Pulsar(pulsado, boton);
        PonerEstado(ST_NORMAL);
        TocarSonidoWidget(*this, arriba);
    } else {
        QuitarFlags(F_ROLLOVER);
        PonerEstado(ST_NORMAL);
    }
    if (padre != nullptr) {
        // Taken on a press and given back on a release, wherever the pointer is. It follows
        // Pulsar, so the parent hears the event before the capture is given back.
        padre->CapturarRaton(this, pulsa);
    }
    return RespuestaRaton(dentro) || capturaba;
}

bool CBotonGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    if (padre == nullptr || !(dentro || TieneCaptura())) {
        return RespuestaRaton(dentro);
    }
    // The second click fires like a click; the capture then stays until the real release.
    padre->CapturarRaton(this, true);
    // A pressed word of 0 selects BotonRaton's release branch, and the capture taken just above
    // satisfies its firing test. That branch gives the capture back, hence the second request
    // after it.
    const bool respuesta = BotonRaton(px, py, 0, boton, dentro);
    padre->CapturarRaton(this, true);
    return respuesta;
}

// The parent is called synchronously and the button's state is written again afterwards, so the
// event's handler must not destroy the button on the spot. The first argument is unused here.
void CBotonGUI::Pulsar(uint32_t, int32_t valor) {
    PonerEstado(ST_DOWN);
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, valor});
    }
    PonerEstado(ST_NORMAL);
}

bool CBotonGUI::TieneCaptura() const {
    return padre != nullptr && padre->DarHijoCapturado() == this;
}

bool CBotonGUI::EscuchaBoton(int32_t boton) const {
    return boton == kBotonIzquierdo || (boton == kBotonDerecho && TieneFlags(F_LISTEN_RBUTTON));
}

// A forced colour of 0 means none. In that case the style is dereferenced, so callers must have
// checked that it is not null, as Dibujar does.
uint32_t CBotonGUI::ColorEstado() const {
    if (colorForzado != 0) {
        return colorForzado;
    }
    return ColorEstadoGUI(*this, *estilo);
}

void CBotonGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) {
        return;
    }
    const uint32_t color = ColorEstado();
    // A pushed button is drawn one pixel right and down: with x 10 and dx 5 the face starts at 16.
    // The caption box is derived from the same rectangle and sinks with it.
    const int32_t hundido = DarEstado() == ST_PUSHED ? 1 : 0;
    const int32_t rect[4] = {x + dx + hundido, y + dy + hundido, w, h};
    if (estilo->textura != nullptr) {
        // With F_DISABLEDRAW the face keeps the texture's own colours and a second pass shows the
        // disabled look; the caption still takes the state's colour.
        const uint32_t colorTextura = estilo->TieneFlags(F_DISABLEDRAW) ? 0xffffffff : color;
        if (estilo->TieneFlags(F_TEXFRAME)) {
            DibujarMarco(contexto, rect, colorTextura, 0, 0, estilo->padX, estilo->padY, 0);
        } else {
            // The texture is a grid of cells: with blocks of 64 by 32, cell 2,1 starts at texel
            // 128,32.
            DibujarTexturaEstilo(contexto, rect, colorTextura, texX * estilo->anchoBloque,
                                 texY * estilo->altoBloque, 0);
        }
        if (TieneFlags(F_DISABLED) && estilo->TieneFlags(F_DISABLEDRAW)) {
            DibujarDeshabilitado(contexto, dx, dy);
        } else if (hundido != 0 && estilo->TieneFlags(F_PUSHDRAW)) {
            DibujarPulsado(contexto, dx, dy);
        }
    } else {
        const uint32_t fondo =
            TieneFlags(F_HASFOCUS) ? estilo->colorFondoSeleccion : estilo->colorFondo;
        const TPuntoPantalla p1 = PuntoGUI(rect[0], rect[1]);
        const TPuntoPantalla p2 = PuntoGUI(rect[0] + w, rect[1] + h);
        contexto->DibujarRectangulo(p1, p2, fondo, true);
        // With no texture to tint, the disabled state is shown by the two diagonals of the box.
        if (TieneFlags(F_DISABLED)) {
            contexto->DibujarLinea2D(p1, p2, color);
            contexto->DibujarLinea2D(PuntoGUI(rect[0] + w, rect[1]), PuntoGUI(rect[0], rect[1] + h),
                                     color);
        }
    }
    int32_t caja[4];
    CajaTextoGUI(*estilo, rect, caja);
    DibujarTextoCajaGUI(contexto, *estilo, titulo, caja, color);
    if (marcoFoco) {
        DibujarMarcoFoco(contexto, dx, dy);
    }
}

void CBotonGUI::DibujarMarcoFoco(CRenderContext* contexto, int32_t dx, int32_t dy) {
    // Leaves out the one-pixel sinking, so the outline stays still while the face moves. The far
    // corners subtract 1 to land on the last pixel: a width of 100 runs from x0 to x0 + 99.
    const int32_t x0 = x + dx, y0 = y + dy;
    contexto->DibujarRectangulo(PuntoGUI(x0, y0), PuntoGUI(x0 + w - 1, y0 + h - 1), kColorMarcoFoco,
                                false);
    contexto->DibujarRectangulo(PuntoGUI(x0 + 1, y0 + 1), PuntoGUI(x0 + w - 2, y0 + h - 2),
                                kColorMarcoFoco, false);
}

void CBotonGUI::DibujarDeshabilitado(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (estilo == nullptr) {
        return;
    }
    const int32_t rect[4] = {x + dx, y + dy, w, h};
    if (!estilo->TieneFlags(F_TEXFRAME)) {
        DibujarTexturaEstilo(contexto, rect, estilo->colorDeshabilitado,
                             texX * estilo->anchoBloque, texY * estilo->altoBloque, 0);
        return;
    }
    // Draws each diagonal three times, one pixel further right each time, to make the cross
    // thicker.
    for (int32_t i = 0; i < 3; i++) {
        const int32_t izquierda = rect[0] + i, derecha = rect[0] + w + i;
        contexto->DibujarLinea2D(PuntoGUI(izquierda, rect[1]), PuntoGUI(derecha, rect[1] + h),
                                 kColorCruzDeshabilitado);
        contexto->DibujarLinea2D(PuntoGUI(derecha, rect[1]), PuntoGUI(izquierda, rect[1] + h),
                                 kColorCruzDeshabilitado);
    }
}

void CBotonGUI::DibujarPulsado(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (estilo == nullptr) {
        return;
    }
    // The offset of 1 matches the sunk face in Dibujar, so this pass covers it exactly.
    const int32_t rect[4] = {x + dx + 1, y + dy + 1, w, h};
    if (estilo->TieneFlags(F_TEXFRAME)) {
        DibujarMarco(contexto, rect, colorForzado, 0, 0, estilo->padX, estilo->padY,
                     kModoPulsadoMarco);
    } else {
        DibujarTexturaEstilo(contexto, rect, kColorPulsado, texX * estilo->anchoBloque,
                             texY * estilo->altoBloque, kModoPulsado);
    }
}
