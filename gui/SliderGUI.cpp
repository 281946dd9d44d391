/*
 * Turns keys, wheel steps, presses and drags into one limited integer position and draws it as a
 * thumb on a track. Position changes go through PonerPosicion, which limits them, and Mover adds
 * an event to the parent; the event carries no position, so the parent reads it back. Track,
 * travel and thumb offset are each derived from the one before, and hit testing and drawing share
 * them, so both agree on where the thumb is. A press stores a repeat direction or a drag origin,
 * which Tick and MovimientoRaton use only while the parent reports this slider as its capturing
 * child.
 */
#include "gui/SliderGUI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/Texto.h"
#include "gui/EstiloGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"
#include "render/device/BufferVertices.h"
#include "render/device/Superficie.h"
#include "render/draw/RenderContext.h"

namespace {

// Cells of the style texture's first row.
constexpr int32_t kCeldaMenos = 0;
constexpr int32_t kCeldaMas = 1;
constexpr int32_t kCeldaPista = 2;
constexpr int32_t kCeldaPulgar = 3;
constexpr uint32_t kColorPulgarPlano = 0xffff00ff;
constexpr int32_t kModoCelda = 0x10022;
constexpr int32_t kPorCientoPista = 100;

// A number of the "arg" parameter, clamped to what a screen can show.
int32_t LeerMedida(const char* palabra, int32_t minimo = -kMaxMedidaGUI) {
    // Text that is not a number gives 0, and strtoll saturates on a number too long for 64 bits,
    // so the clamp still sees the right sign.
    return AcotarMedidaGUI(std::strtoll(palabra, nullptr, 10), minimo);
}

}  // namespace

// Words are read in a fixed order, and one that is missing leaves its default: "50 10" gives
// maximum 50 and position 10 with a horizontal slider and the style's thumb size.
int32_t CSliderGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                         const char* parametros) {
    int32_t nuevoMaximo = kMaximoPorDefecto;
    int32_t nuevaPosicion = 0;
    bool nuevoHorizontal = true;
    int32_t nuevoPulgar = 0;
    char arg[256];
    if (LeerParametroGUI(parametros, "arg", arg, sizeof arg)) {
        // "arg" is one quoted word of four, or the four words themselves.
        const char* cursor =
            std::strchr(arg, ' ') != nullptr ? arg : BuscarParametro(parametros, "arg");
        char palabra[32];
        // A thumb in per cent of the track is at most all of it.
        if (ExtraerPalabra(palabra, sizeof palabra, cursor)) nuevoMaximo = LeerMedida(palabra);
        if (ExtraerPalabra(palabra, sizeof palabra, cursor)) nuevaPosicion = LeerMedida(palabra);
        nuevoHorizontal = LeerBoolDeTexto(cursor, true);
        if (ExtraerPalabra(palabra, sizeof palabra, cursor)) {
            nuevoPulgar = LeerMedida(palabra, -kPorCientoPista);
        }
    }
    return InitSlider(desc, nuevoMaximo, nuevaPosicion, nuevoHorizontal, nuevoPulgar, nuevosFlags,
                      parametros);
}

int32_t CSliderGUI::InitSlider(const TDescControlGUI& desc, int32_t nuevoMaximo,
                               int32_t nuevaPosicion, bool nuevoHorizontal, int32_t nuevoPulgar,
                               uint32_t nuevosFlags, const char* parametros) {
    if (CControlGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    horizontal = nuevoHorizontal;
    // The maximum goes in before the position, because PonerPosicion limits against it. Nothing is
    // sent to the parent during set-up.
    maximo = nuevoMaximo;
    PonerPosicion(nuevaPosicion);
    tamPulgar = nuevoPulgar;
    if (estilo != nullptr) {
        // Without a style a size of 0 stays 0, and the thumb then has no length.
        if (tamPulgar == 0) tamPulgar = estilo->altoBloque;
        // A style without cells keeps the described thickness.
        if (estilo->anchoBloque > 0) (horizontal ? h : w) = estilo->anchoBloque;
    }
    repeticion = 0;
    arrastrePista = false;
    return 0;
}

void CSliderGUI::PonerMaximo(int32_t nuevo) {
    maximo = nuevo;
    // Passing the current position through the limit again pulls it down when the maximum shrinks:
    // position 80 with a new maximum of 50 becomes 50.
    PonerPosicion(posicion);
}

void CSliderGUI::PonerPosicion(int32_t nueva) {
    // A negative maximum counts as 0 here, since std::clamp needs its upper bound to be no less
    // than its lower one.
    posicion = std::clamp(nueva, 0, std::max(maximo, 0));
}

int32_t CSliderGUI::DarExtremo() const {
    return estilo != nullptr ? estilo->altoBloque : 0;
}

int32_t CSliderGUI::DarPista() const {
    // A slider 200 long with end buttons of 16 has a track of 168. Without a style the buttons
    // have no length and the track is the whole slider.
    return Largo() - 2 * DarExtremo();
}

// The pixels the thumb's start can move through, which is the track less the thumb. On a track of
// 168, a size of -25 leaves 168 * 75 / 100 = 126 and a fixed size of 16 leaves 152.
int32_t CSliderGUI::DarRecorrido() const {
    const int32_t pista = DarPista();
    return tamPulgar < 0 ? pista * (100 + tamPulgar) / 100 : pista - tamPulgar;
}

int32_t CSliderGUI::DarLargoPulgar() const {
    // The percentage is stored negative, so the sign is turned back: -25 on a track of 168 gives a
    // thumb of 42, which with the travel of 126 fills the track.
    return tamPulgar < 0 ? DarPista() * -tamPulgar / 100 : tamPulgar;
}

int32_t CSliderGUI::DarOffsetPulgar() const {
    // With nothing to scroll the thumb rests at the start of the track, and the division below
    // never meets a maximum of 0.
    if (maximo < 1) {
        return 0;
    }
    // The product is taken in 64 bits so that a large maximum cannot overflow it. Travel 126,
    // position 50 and maximum 100 give an offset of 63.
    return static_cast<int32_t>(int64_t{DarRecorrido()} * posicion / maximo);
}

void CSliderGUI::DarRectPulgar(int32_t rect[4]) const {
    const int32_t inicio = DarExtremo() + DarOffsetPulgar();
    if (horizontal) {
        rect[0] = x + inicio, rect[1] = y, rect[2] = DarLargoPulgar(), rect[3] = h;
    } else {
        rect[0] = x, rect[1] = y + inicio, rect[2] = w, rect[3] = DarLargoPulgar();
    }
}

// Inverse of DarOffsetPulgar for a distance instead of a place. With travel 126 and maximum 100, a
// distance of 20 gives 2000 / 126 = 15 with 110 left over, and as twice 110 exceeds 126 the result
// is 16 steps.
int32_t CSliderGUI::PosicionDesdeDesplazamiento(int32_t inicio, int32_t desplazamiento,
                                                int32_t recorrido, int32_t maximo, bool minimo) {
    int64_t pasos = 0;
    // No travel means no division and no steps, although minimo can still ask for one below.
    if (recorrido > 0) {
        const int64_t numerador = int64_t{maximo} * std::abs(int64_t{desplazamiento});
        pasos = numerador / recorrido;
        // Nearest by magnitude; an exact half goes down.
        if (2 * (numerador % recorrido) > recorrido) pasos++;
        // The sign returns only after rounding, so equal distances either way give equal steps:
        // -20 gives -16 where 20 gives 16.
        if (desplazamiento < 0) pasos = -pasos;
    }
    if (minimo && pasos == 0 && desplazamiento != 0) {
        pasos = desplazamiento > 0 ? 1 : -1;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(inicio + pasos, 0, std::max(maximo, 0)));
}

void CSliderGUI::Notificar(int32_t valor) {
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, valor});
    }
}

// The parent is told even when the limit leaves the position unchanged, as with a step down from
// 0.
void CSliderGUI::Mover(int32_t nueva) {
    PonerPosicion(nueva);
    Notificar(kSliderMovido);
}

bool CSliderGUI::TieneCaptura() const {
    return padre != nullptr && padre->DarHijoCapturado() == this;
}

void CSliderGUI::Tick(uint32_t tiempo) {
    if ((repeticion & kRepitiendo) == 0 || !TieneCaptura()) {
        return;
    }
    // A press carries no time, so the first tick after it only starts the clock. The press itself
    // has already made the first step.
    if (primerTick) {
        primerTick = false;
        tiempoRepeticion = tiempo;
    } else if (tiempo - tiempoRepeticion > kPeriodoRepeticion) {
        tiempoRepeticion = tiempo;
        Mover(posicion + ((repeticion & kRepiteMas) != 0 ? 1 : -1));
    }
}

// Arrows along the slider's own axis move it; with F_TABSTOP the arrows of the other axis do too.
// Values past either end are left to the limit in PonerPosicion.
bool CSliderGUI::TeclaPulsada(uint32_t tecla, uint32_t) {
    const bool tab = TieneFlags(F_TABSTOP);
    int32_t nueva = posicion;
    switch (tecla) {
        case plat::VK_LEFT: if (horizontal || tab) nueva--; break;
        case plat::VK_UP: if (!horizontal || tab) nueva--; break;
        case plat::VK_RIGHT: if (horizontal || tab) nueva++; break;
        case plat::VK_DOWN: if (!horizontal || tab) nueva++; break;
        case plat::VK_HOME: nueva = 0; break;
        case plat::VK_END: nueva = maximo; break;
        case plat::VK_PRIOR:
            // tamPulgar is negative here, so adding moves back: -25 with maximum 100 turns 60 into
            // 35. A thumb of fixed size gives no page length, and the position stays.
            if (tamPulgar < 0) nueva += static_cast<int32_t>(int64_t{maximo} * tamPulgar / 100);
            break;
        case plat::VK_NEXT:
            if (tamPulgar < 0) nueva -= static_cast<int32_t>(int64_t{maximo} * tamPulgar / 100);
            break;
        default: return false;
    }
    Mover(nueva);
    return !TieneFlags(F_TRANSPARENTE);
}

// Sorts the press by its place along the slider: first button, last button or track. Only a press
// on the track allows dragging; one on a button starts the repeat that Tick carries on.
void CSliderGUI::Pulsar(int32_t px, int32_t py) {
    const int32_t c = Coordenada(px, py);
    const int32_t extremo = DarExtremo();
    const int32_t inicioPulgar = extremo + DarOffsetPulgar();
    arrastrePista = false;
    if (c < extremo) {
        repeticion = kRepitiendo | kRepiteMenos;
        primerTick = true;
        Mover(posicion - 1);
    } else if (c >= Largo() - extremo) {
        repeticion = kRepitiendo | kRepiteMas;
        primerTick = true;
        Mover(posicion + 1);
    } else {
        arrastrePista = true;
        // A press on the thumb itself moves nothing and only prepares the drag.
        if (c < inicioPulgar || c >= inicioPulgar + DarLargoPulgar()) {
            // From the thumb's centre towards the press, at least one step.
            const int32_t centro = inicioPulgar + DarLargoPulgar() / 2;
            // Brings the thumb's centre near the press. With buttons of 16, travel 126, a thumb of
            // 42 and position 50 of 100, the centre is at 100; a press at 150 adds 40 steps, and
            // at position 90 the centre lies at 150.
            Mover(PosicionDesdeDesplazamiento(posicion, c - centro, DarRecorrido(), maximo, true));
        }
    }
    arrastreX = px;
    arrastreY = py;
    // Stored after any jump above, so the drag goes on from the new position.
    arrastrePosicion = posicion;
}

bool CSliderGUI::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                            bool dentro) {
    // Read before CapturarRaton below, so the release that ends a drag outside the slider still
    // counts as handled.
    const bool capturaba = TieneCaptura();
    if (boton != kBotonIzquierdo || TieneFlags(F_DISABLED)) {
        return RespuestaRaton(dentro) || capturaba;
    }
    const bool pulsa = (pulsado & 1) != 0;
    const uint32_t abajo = estilo != nullptr ? estilo->sonidoAbajo : 0;
    if (pulsa) {
        if (dentro) Pulsar(px, py);
        PonerEstado(ST_PUSHED);
        Notificar(kSliderPulsado);
        if (dentro) TocarSonidoWidget(*this, abajo);
    } else {
        // Stops the repeat, and with it the shifted drawing of the held button.
        repeticion = 0;
        dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
        PonerEstado(ST_NORMAL);
        if (dentro) {
            const uint32_t arriba = estilo != nullptr ? estilo->sonidoArriba : 0;
            // A style without a release sound uses the press sound again.
            TocarSonidoWidget(*this, arriba != 0 ? arriba : abajo);
        }
    }
    if (padre != nullptr) {
        padre->CapturarRaton(this, pulsa);
    }
    return RespuestaRaton(dentro) || capturaba;
}

bool CSliderGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    const bool respuesta = CControlGUI::MovimientoRaton(px, py, botones, dentro);
    // Only a captured drag moves the thumb, so it goes on when the pointer leaves the slider,
    // whatever dentro says.
    if ((botones & kBotonIzquierdo) != 0 && TieneCaptura()) {
        if (arrastrePista) {
            const int32_t d = horizontal ? px - arrastreX : py - arrastreY;
            PonerPosicion(
                PosicionDesdeDesplazamiento(arrastrePosicion, d, DarRecorrido(), maximo, false));
        }
        QuitarFlags(F_ROLLOVER);
        Notificar(kSliderMovido);
    } else {
        PonerEstado(ST_NORMAL);
        dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
    }
    return respuesta;
}

bool CSliderGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    // The second press of a quick pair is handled as an ordinary press, so fast clicks on an end
    // button each make a step.
    return BotonRaton(px, py, 1, boton, dentro);
}

bool CSliderGUI::RuedaRaton(int32_t, int32_t, uint32_t, int32_t delta, bool dentro) {
    if (delta != 0) {
        // Only the sign of delta counts: one step per event, towards 0 when it is positive.
        Mover(posicion + (delta > 0 ? -1 : 1));
    }
    return RespuestaRaton(dentro);
}

void CSliderGUI::DibujarCelda(CRenderContext* contexto, int32_t inicio, int32_t largo,
                              int32_t celda, uint32_t color, int32_t dx, int32_t dy,
                              bool desplazado) const {
    CSuperficie* textura = DarTexturaEstilo();
    // A texture without size would make the divisions below divide by zero, and a part without
    // length has nothing to draw.
    if (textura == nullptr || textura->DarAncho() == 0 || textura->DarAlto() == 0 ||
        largo < 1) {
        return;
    }
    const int32_t d = desplazado ? 1 : 0;
    const float x0 = float(x + dx + d + (horizontal ? inicio : 0));
    const float y0 = float(y + dy + d + (horizontal ? 0 : inicio));
    const float x1 = x0 + float(horizontal ? largo : w);
    const float y1 = y0 + float(horizontal ? h : largo);
    // Cell 2 with anchoBloque 16 in a texture 64 wide spans u from 0.5 to 0.75.
    const float u0 = float(celda * estilo->anchoBloque) / float(textura->DarAncho());
    const float u1 = float((celda + 1) * estilo->anchoBloque) / float(textura->DarAncho());
    const float v1 = float(estilo->altoBloque) / float(textura->DarAlto());
    // Corners top-right, bottom-right, top-left, bottom-left; a vertical slider turns the cell.
    const float xs[4] = {x1, x1, x0, x0};
    const float ys[4] = {y0, y1, y0, y1};
    const float usH[4] = {u1, u1, u0, u0};
    const float vsH[4] = {0.0f, v1, 0.0f, v1};
    // Here u grows downwards and v to the right, so in both directions u follows the slider's
    // length.
    const float usV[4] = {u0, u1, u0, u1};
    const float vsV[4] = {v1, v1, 0.0f, 0.0f};
    const float* us = horizontal ? usH : usV;
    const float* vs = horizontal ? vsH : vsV;
    TVerticePantalla quad[4];
    for (int i = 0; i < 4; i++) {
        quad[i].x = xs[i], quad[i].y = ys[i], quad[i].color = color;
        quad[i].u = us[i], quad[i].v = vs[i];
    }
    contexto->DibujarQuadTexturado(quad, textura, 0, kModoCelda);
}

void CSliderGUI::DibujarPlano(CRenderContext* contexto, int32_t ox, int32_t oy,
                              uint32_t color) const {
    contexto->DibujarRectangulo(PuntoGUI(ox + x, oy + y), PuntoGUI(ox + x + w, oy + y + h), color,
                                false);
    // The rectangle holds a size, not a far corner, hence the additions below.
    int32_t pulgar[4];
    DarRectPulgar(pulgar);
    contexto->DibujarRectangulo(PuntoGUI(ox + pulgar[0], oy + pulgar[1]),
                                PuntoGUI(ox + pulgar[0] + pulgar[2], oy + pulgar[1] + pulgar[3]),
                                kColorPulgarPlano, true);
}

void CSliderGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) {
        return;
    }
    // The first state that applies picks the colour: pushed, then pointer over, then focus during
    // the lit half of the blink, then plain text.
    uint32_t color = estilo->colorTexto;
    if (DarEstado() == ST_PUSHED) {
        color = estilo->colorResaltado;
    } else if (TieneFlags(F_ROLLOVER)) {
        color = estilo->colorEncima;
    } else if (TieneFlags(F_HASFOCUS) && ParpadeoEncendidoGUI()) {
        color = estilo->colorTextoSeleccion;
    }
    if (DarTexturaEstilo() == nullptr) {
        DibujarPlano(contexto, dx, dy, color);
        return;
    }
    const int32_t extremo = DarExtremo();
    const bool menos = (repeticion & kRepiteMenos) != 0;
    const bool mas = (repeticion & kRepiteMas) != 0;
    // The track goes first, because the thumb drawn last has to lie on top of it.
    DibujarCelda(contexto, extremo, DarPista(), kCeldaPista, color, dx, dy, false);
    DibujarCelda(contexto, 0, extremo, kCeldaMenos, color, dx, dy, menos);
    DibujarCelda(contexto, Largo() - extremo, extremo, kCeldaMas, color, dx, dy, mas);
    DibujarCelda(contexto, extremo + DarOffsetPulgar(), DarLargoPulgar(), kCeldaPulgar, color, dx,
                 dy, false);
}
