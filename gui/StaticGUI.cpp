/*
 * Shows a text in a window, over a background, and scrolls it by whole lines. InitTexto builds the
 * optional animation, measures how many lines fit and makes the scroll bar before it sets the
 * text, because PonerTextoW needs both the line count and the bar. That method stores the text,
 * wraps it if the style asks and sets the bar's range. The bar's events come back through
 * NotificarEvento, which changes primeraLinea, and drawing starts from that line. barraVisible
 * decides whether the bar shows and also narrows the wrap width.
 */
#include "gui/StaticGUI.h"

#include <algorithm>
#include <string>

#include "base/GestorMemoria.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/SliderGUI.h"
#include "gui/WidgetsGUI.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"
#include "render/textures/BitmapAnimado.h"
#include "render/textures/ImagenAnimadaDXT.h"
#include "render/textures/Imagen.h"

namespace {

constexpr int kMaxParametroTexto = 3000;
constexpr uint32_t kBitParpadeoTexto = 0x100;

}  // namespace

CStaticGUI::~CStaticGUI() {
    // TerminarStatic nulls the pointers it has dealt with, so after an earlier End it finds no bar
    // or animation left to remove.
    TerminarStatic();
}

int32_t CStaticGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                         const char* parametros) {
    return InitTexto(desc, "", nuevosFlags, parametros);
}

int32_t CStaticGUI::InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                              uint32_t nuevosFlags, const char* parametros) {
    if (CVentanaGUI::Init(nullptr, desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    primeraLinea = 0;
    barraVisible = false;
    brilloX = brilloY = 0;
    colorBrillo = 0;
    if (CrearAnimacion() != 0) {
        return 1;
    }
    // Must come before the text is set, since PonerTextoW compares its lines with this count.
    MedirLineasVisibles();
    if (CrearBarra() != 0) {
        return 1;
    }
    char textoParametro[kMaxParametroTexto];
    const bool conParametro =
        LeerParametroGUI(parametros, "Text", textoParametro, sizeof textoParametro);
    PonerTextoClaveGUI(this, conParametro ? textoParametro : textoInicial);
    // Makes sure a text exists even if the key lookup above set none.
    if (texto == nullptr) {
        PonerTextoW(u"");
    }
    return 0;
}

// A style without an animated bitmap is no error and returns 0. When the player cannot be set up
// the object stays in animacion, and TerminarStatic deletes it.
int32_t CStaticGUI::CrearAnimacion() {
    if (estilo == nullptr || estilo->bitmapAnimado == nullptr) {
        return 0;
    }
    CGestorRecursosGUI* gestor = DarGestor();
    animacion = new CImagenAnimadaDXT;
    if (gestor == nullptr ||
        animacion->Init(&estilo->bitmapAnimado->DarSecuencia(), gestor->DarRenderDevice(),
                        gestor->DarDirectDraw()) != 0) {
        return 1;
    }
    // At least 1, so the remainder below never divides by zero. The random start lets controls
    // that share a bitmap show different frames.
    const int32_t frames = std::max(estilo->bitmapAnimado->DarNumFrames(), 1);
    animacion->PonerTiempoEnPasos(AleatorioPresentacion() % frames);
    return 0;
}

int32_t CStaticGUI::CrearBarra() {
    const int32_t padX = estilo != nullptr ? estilo->padX : 0;
    const int32_t padY = estilo != nullptr ? estilo->padY : 0;
    barra = CrearBarraGUI(this, padX, padY, 1);
    if (barra == nullptr) {
        return 1;
    }
    // Hidden until PonerTextoW finds more lines than fit.
    barra->AnyadirFlags(F_HIDDEN);
    return 0;
}

void CStaticGUI::End() {
    // Runs before the base's End, because it still takes the bar out of this window's children.
    TerminarStatic();
    CVentanaGUI::End();
}

void CStaticGUI::TerminarStatic() {
    if (barra != nullptr) {
        // The bar is a child of this window, so it leaves through QuitarHijo and is not deleted
        // here, unlike the animation.
        QuitarHijo(barra);
        barra = nullptr;
    }
    delete animacion;
    animacion = nullptr;
    Liberar(texto);
    texto = nullptr;
}

int32_t CStaticGUI::AltoLinea() const {
    if (estilo == nullptr || estilo->fuente == nullptr) {
        return 0;
    }
    // The fraction is dropped: a font line of 15 at scale 1.5 gives 22 pixels.
    return static_cast<int32_t>(float(estilo->fuente->DarAltoLinea()) * estilo->escalaY);
}

void CStaticGUI::MedirLineasVisibles() {
    int32_t caja[4];
    CajaTexto(caja);
    const int32_t alto = AltoLinea();
    // Only whole lines count: a box 100 high with lines of 22 holds 4. A height of 0, without a
    // font, gives 0 and avoids the division.
    lineasVisibles = alto > 0 ? caja[3] / alto : 0;
}

void CStaticGUI::CajaTexto(int32_t caja[4]) const {
    const int32_t rect[4] = {0, 0, w, h};
    if (estilo == nullptr) {
        std::copy(rect, rect + 4, caja);
        return;
    }
    CajaTextoGUI(*estilo, rect, caja);
}

int32_t CStaticGUI::AnchoAjuste() const {
    int32_t caja[4];
    CajaTexto(caja);
    // Depends on barraVisible, so a caller must set that flag before asking for the width.
    return caja[2] - (barraVisible && barra != nullptr ? barra->DarAncho() : 0);
}

void CStaticGUI::Tick(uint32_t tiempo) {
    if (!Inicializado()) {
        return;
    }
    if (animacion != nullptr) {
        animacion->Tick();
    }
    if (estilo != nullptr && estilo->TieneFlags(F_GLOW)) {
        brilloX = AleatorioPresentacion() % 10;
        brilloY = AleatorioPresentacion() % 10;
        const uint32_t r = uint32_t(AleatorioPresentacion() % 100);
        // Scales the background's own alpha by a random share: alpha 200 with r at 45 gives 200 *
        // 200 / 255 = 156. The colour bits stay, and each tick draws new values, which makes the
        // glow flicker.
        const uint32_t alfa = (estilo->colorFondo >> 24) * (155 + r) / 255;
        colorBrillo = (estilo->colorFondo & 0x00ffffff) | (std::min(alfa, 255u) << 24);
    }
    CVentanaGUI::Tick(tiempo);
}

void CStaticGUI::Actualizar(float factorTick, float factorPaso) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) {
        return;
    }
    if (animacion != nullptr) {
        animacion->Actualizar(factorTick);
    }
    CVentanaGUI::Actualizar(factorTick, factorPaso);
}

void CStaticGUI::PonerTexto(const char* nuevo) {
    // The looked-up string is a temporary that lives until this call returns, which is enough
    // because PonerTextoW copies it.
    PonerTextoW(TextoClaveGUI(nuevo).c_str());
}

void CStaticGUI::ReemplazarTexto(const char16_t* nuevo) {
    // The copy is made before the old text is freed, so nuevo may point into the current text.
    char16_t* copia = CopiarTextoAnchoGUI(nuevo != nullptr ? nuevo : u"");
    Liberar(texto);
    texto = copia;
}

void CStaticGUI::PonerTextoW(const char16_t* nuevo) {
    // Kept apart from texto, because nuevo may be texto itself, which the next line frees, and
    // because a second wrap has to start from the unwrapped words.
    const std::u16string original = nuevo != nullptr ? nuevo : u"";
    ReemplazarTexto(original.c_str());
    primeraLinea = 0;
    // Cleared before the first wrap so that AnchoAjuste gives the full width. Text without
    // F_TEXTWRAP leaves it cleared, and the bar stays hidden.
    barraVisible = false;
    if (estilo != nullptr && estilo->TieneFlags(F_TEXTWRAP)) {
        Ajustar(original.c_str(), AnchoAjuste());
        if (ContarLineas() > lineasVisibles && barra != nullptr) {
            // The bar takes its width from the text: wrap again to what is left.
            barraVisible = true;
            Ajustar(original.c_str(), AnchoAjuste());
        }
    }
    AjustarBarra(ContarLineas());
}

void CStaticGUI::AjustarBarra(int32_t lineas) {
    if (barra == nullptr) {
        return;
    }
    // The range is the number of lines that do not fit: 12 lines with 5 visible give 7, and at 7
    // the last line is at the bottom.
    barra->PonerMaximo(std::max(lineas - lineasVisibles, 0));
    // Sends no event, so primeraLinea is not reset from here; PonerTextoW does that itself.
    barra->PonerPosicion(0);
    barraVisible ? barra->QuitarFlags(F_HIDDEN) : barra->AnyadirFlags(F_HIDDEN);
}

// A line feed at the end counts the empty line after it, so "a" followed by one gives 2. A null
// text counts as 1.
int32_t CStaticGUI::ContarLineas() const {
    int32_t lineas = 1;
    for (const char16_t* c = texto; c != nullptr && *c != u'\0'; c++) {
        if (*c == u'\n') lineas++;
    }
    return lineas;
}

int32_t CStaticGUI::AnchoLinea(const char16_t* inicio, int32_t longitud) const {
    // The piece is cut from a longer text and has no terminator of its own, hence the copy. The
    // style and its font must exist, which Ajustar checks before it calls this.
    const std::u16string linea(inicio, size_t(longitud));
    int32_t minX = 0, ancho = 0;
    estilo->fuente->MedirTextoW(0, 0, &minX, nullptr, &ancho, nullptr,
                                EstiloTextoGUI(*estilo, 0), linea.c_str());
    return minX + ancho;
}

// Walks the text once, with linea at the start of the current line and ultimoEspacio at the last
// place it can break. If "uno dos" fits but "uno dos t" does not, the break goes after "dos" and
// "tres" begins the next line.
void CStaticGUI::Ajustar(const char16_t* original, int32_t ancho) {
    if (estilo == nullptr || estilo->fuente == nullptr) {
        return;
    }
    std::u16string ajustado;
    const char16_t* linea = original;
    const char16_t* ultimoEspacio = nullptr;
    for (const char16_t* c = original; *c != u'\0'; c++) {
        if (*c == u'\n') {
            ajustado.append(linea, c + 1);
            linea = c + 1;
            // Forgotten at each line feed, so a break never falls back into a finished line.
            ultimoEspacio = nullptr;
            continue;
        }
        if (*c == u' ') {
            ultimoEspacio = c;
        }
        // A break needs a space after the line's first character. A single word wider than the box
        // therefore stays whole and runs past the width, and leading spaces cannot produce an
        // empty line.
        if (ultimoEspacio != nullptr && ultimoEspacio > linea &&
            AnchoLinea(linea, int32_t(c - linea + 1)) > ancho - kMargenAjuste) {
            ajustado.append(linea, ultimoEspacio);
            ajustado += u'\n';
            linea = ultimoEspacio;
            while (*linea == u' ') linea++;
            ultimoEspacio = nullptr;
            // The loop's increment then lands on the first character of the new line, so the word
            // carried over is measured again from there.
            c = linea - 1;
        }
    }
    // Adds the last line, which no break or line feed has closed.
    ajustado.append(linea);
    ReemplazarTexto(ajustado.c_str());
}

const char16_t* CStaticGUI::TextoVisible() const {
    // Each line feed passed counts one line, and the loop's step then moves beyond it: with
    // primeraLinea 2, "a", "b" and "c" on separate lines give "c". If the lines run out, the
    // result is the empty end of the text.
    const char16_t* c = texto != nullptr ? texto : u"";
    for (int32_t linea = 0; linea < primeraLinea && *c != u'\0'; c++) {
        if (*c == u'\n') linea++;
    }
    return c;
}

uint32_t CStaticGUI::ColorTexto() const {
    // Disabled comes first, so a disabled text does not blink.
    if (TieneFlags(F_DISABLED)) {
        return estilo->colorDeshabilitado;
    }
    // The tested bit changes every 256 counts of the blink time: 0 to 255 show the plain colour,
    // 256 to 511 the highlighted one.
    if (estilo->TieneFlags(F_BLINK) && (TiempoParpadeoGUI() & kBitParpadeoTexto) != 0) {
        return estilo->colorResaltado;
    }
    return estilo->colorTexto;
}

bool CStaticGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    // Read before the base call, so the test sees ratonDentro as it was before this move. Only a
    // real entry restarts the tooltip count, not each move inside.
    const bool entra = dentro && !ratonDentro;
    (void)CVentanaGUI::MovimientoRaton(px, py, botones, dentro);
    if (entra) {
        contadorTooltip = 0;
    } else if (!dentro) {
        QuitarTooltipPuesto();
    }
    dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
    return RespuestaRaton(dentro);
}

bool CStaticGUI::RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta,
                            bool dentro) {
    return RuedaEnBarraGUI(*this, barra, px, py, botones, delta, dentro);
}

bool CStaticGUI::NotificarEvento(const TEventoGUI& evento) {
    // Any event from the bar, a press as well as a move, copies its position and ends here. Events
    // from other children go on to the base.
    if (barra != nullptr && evento.origen == barra) {
        primeraLinea = barra->DarPosicion();
        return true;
    }
    return CVentanaGUI::NotificarEvento(evento);
}

// Uses the first source the style has: texture, picture, animation, then plain colour. A texture
// whose background alpha is 0 draws nothing unless it glows, and the later sources are not tried
// in its place.
void CStaticGUI::DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const {
    const uint32_t fondo = estilo->colorFondo;
    const bool conAlfa = (fondo >> 24) != 0;
    if (estilo->textura != nullptr) {
        if (estilo->TieneFlags(F_GLOW)) {
            // The glow shifts the whole rectangle by the offsets from the last Tick and keeps its
            // size.
            const int32_t movido[4] = {rect[0] + brilloX, rect[1] + brilloY, rect[2], rect[3]};
            DibujarTextura(contexto, movido, colorBrillo, DarTexturaEstilo(), 0, 0, 0, true, true);
        } else if (conAlfa && estilo->TieneFlags(F_TEXFRAME)) {
            DibujarMarco(contexto, rect, fondo, 0, 0, estilo->padX, estilo->padY, 0);
        } else if (conAlfa) {
            // texX and texY count cells, so cell 2 with anchoBloque 32 starts 64 pixels into the
            // texture.
            DibujarTexturaEstilo(contexto, rect, fondo, texX * estilo->anchoBloque,
                                 texY * estilo->altoBloque, 0);
        }
    } else if (estilo->imagen != nullptr) {
        const float x0 = float(rect[0]), y0 = float(rect[1]);
        if (estilo->TieneFlags(F_SCALEIMG)) {
            estilo->imagen->DibujarEscalada(x0, y0, x0 + float(rect[2]), y0 + float(rect[3]),
                                            contexto, fondo, true);
        } else {
            estilo->imagen->Dibujar(x0, y0, contexto, fondo);
        }
    } else if (animacion != nullptr) {
        animacion->Dibujar(contexto, rect[0], rect[1], fondo);
    } else if (conAlfa) {
        contexto->DibujarRectangulo({float(rect[0]), float(rect[1])},
                                    {float(rect[0] + rect[2]), float(rect[1] + rect[3])}, fondo,
                                    true);
    }
}

void CStaticGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    int32_t rect[4];
    TRectViewport anterior;
    // On failure nothing has been drawn and the method leaves without putting the viewport back,
    // so every later path has to reach the restore at the end.
    if (!EmpezarDibujoGUI(*this, contexto, dx, dy, rect, &anterior)) {
        return;
    }
    DibujarFondo(contexto, rect);
    if (estilo->fuente != nullptr && texto != nullptr) {
        int32_t caja[4];
        CajaTexto(caja);
        // The box is relative to the control, so the control's place on screen is added, then the
        // style's padding.
        caja[0] += rect[0] + estilo->padX;
        caja[1] += rect[1] + estilo->padY;
        const TEstiloTexto estiloTexto = EstiloTextoGUI(*estilo, ColorTexto());
        if (estilo->TieneFlags(F_TEXTCENTER)) {
            DibujarTextoCajaGUI(contexto, *estilo, TextoVisible(), caja, ColorTexto());
        } else {
            // Lowers the starting height by the capitals' top, which is negated and scaled: -12 at
            // escalaY 1.5 moves it down 18 pixels.
            const int32_t ascenso = static_cast<int32_t>(
                float(-estilo->fuente->DarTopeMayuscula()) * estilo->escalaY);
            (void)estilo->fuente->DibujarTextoW(caja[0], caja[1] + ascenso, estiloTexto, contexto,
                                                TextoVisible());
        }
    }
    // Drawn after the text, so it covers anything beneath it, and before the viewport is put back.
    DibujarBarra(contexto, rect);
    (void)contexto->PonerViewportRect(anterior);
}

void CStaticGUI::DibujarBarra(CRenderContext* contexto, const int32_t rect[4]) const {
    if (barra != nullptr) {
        // The flag is set again at each drawing, so barraVisible wins over any change made to the
        // bar itself.
        barraVisible ? barra->QuitarFlags(F_HIDDEN) : barra->AnyadirFlags(F_HIDDEN);
        barra->Dibujar(contexto, rect[0], rect[1]);
    }
}
