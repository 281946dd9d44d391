/*
 * Supplies the base behaviour of the controls: start and end, layout from position texts, hit
 * test, tooltip and textured drawing. Init ends any earlier use before filling the fields, and End
 * and the destructor share one release routine. The silhouette and tooltip text are owned copies,
 * whereas the parent is only pointed to. Input handlers here mostly give default answers for
 * derived controls to replace, apart from the tooltip tracking in MovimientoRaton. The drawing
 * helpers turn pixel rectangles into textured quads for the render context.
 */
#include "gui/ControlGUI.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/GestorMemoria.h"
#include "base/Geometria.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "render/device/BufferVertices.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "world/IGestorSonidosJuego.h"

// The array's size comes from kNumNombresFlagsGUI, so a new name needs that constant raised too:
// an entry too many does not compile, and one too few leaves a zeroed entry at the end.
const TValorNombre kNombresFlagsGUI[kNumNombresFlagsGUI] = {
    {static_cast<int32_t>(ST_NONE), "ST_NONE"},
    {static_cast<int32_t>(ST_NORMAL), "ST_NORMAL"},
    {static_cast<int32_t>(ST_PUSHED), "ST_PUSHED"},
    {static_cast<int32_t>(ST_DOWN), "ST_DOWN"},
    {static_cast<int32_t>(ST_MASK), "ST_MASK"},
    {static_cast<int32_t>(F_LISTEN_RBUTTON), "F_LISTEN_RBUTTON"},
    {static_cast<int32_t>(F_LISTEN_ENTER), "F_LISTEN_ENTER"},
    {static_cast<int32_t>(F_PANTALLA), "F_PANTALLA"},
    {static_cast<int32_t>(F_DISABLED), "F_DISABLED"},
    {static_cast<int32_t>(F_HIDDEN), "F_HIDDEN"},
    {static_cast<int32_t>(F_ROLLOVER), "F_ROLLOVER"},
    {static_cast<int32_t>(F_HASFOCUS), "F_HASFOCUS"},
    {static_cast<int32_t>(F_TABSTOP), "F_TABSTOP"},
    {static_cast<int32_t>(F_WANTKEYS), "F_WANTKEYS"},
    {static_cast<int32_t>(F_RADIO), "F_RADIO"},
    {static_cast<int32_t>(F_NOFOCUS), "F_NOFOCUS"},
    {static_cast<int32_t>(F_NOMOUSE), "F_NOMOUSE"},
    {static_cast<int32_t>(F_KILL), "F_KILL"},
    {static_cast<int32_t>(F_DIALOG), "F_DIALOG"},
    {static_cast<int32_t>(F_TRANSPARENTE), "F_TRANSPARENTE"},
    {static_cast<int32_t>(F_USEENTER), "F_USEENTER"},
    {static_cast<int32_t>(F_USEESC), "F_USEESC"},
    {static_cast<int32_t>(F_AUTOFOCUS), "F_AUTOFOCUS"},
    {static_cast<int32_t>(F_DEVELOPER), "F_DEVELOPER"},
    {static_cast<int32_t>(F_DEVELOPER_DISABLE), "F_DEVELOPER_DISABLE"},
    {static_cast<int32_t>(F_HASTOOLTIP), "F_HASTOOLTIP"},
};

namespace {

// Timer step of one tooltip update.
constexpr int32_t kPasoTooltip = 4;
// Usual draw modes of a textured quad: stretched, one texel per pixel, a frame.
constexpr int32_t kModoEstirado = 0x10022;
constexpr int32_t kModoTexelPixel = 0x20022;
constexpr int32_t kModoMarco = 0x22;

// Size along one axis, before and after the position is known.
int64_t TamanoInicial(const TPosicionGUI& tam, int64_t padre) {
    // The product is made in 64 bits, so a large percentage cannot wrap. For sizes counted from
    // the end or centred this is just the raw value, which Posicion uses until TamanoFinal
    // replaces it.
    return tam.modo == EModoPosicionGUI::Porcentaje ? padre * tam.valor / 100 : tam.valor;
}

// With a parent of 800, a size of 100 and a value of 10, the results are 690 from the end, 360
// centred, 80 as a percentage and 10 absolute.
int64_t Posicion(const TPosicionGUI& pos, int64_t tam, int64_t padre) {
    switch (pos.modo) {
        case EModoPosicionGUI::DesdeFinal: return padre - pos.valor - tam;
        case EModoPosicionGUI::Centrada: return pos.valor + (padre - tam) / 2;
        case EModoPosicionGUI::Porcentaje: return padre * pos.valor / 100;
        case EModoPosicionGUI::Absoluta: break;
    }
    return pos.valor;
}

int64_t TamanoFinal(const TPosicionGUI& tam, int64_t pos, int64_t inicial, int64_t padre) {
    // Here the value is a margin, not a size. With a parent of 800, a position of 10 and a value
    // of 20, counting from the end gives 770, which leaves 20 free; centred gives 760.
    switch (tam.modo) {
        case EModoPosicionGUI::DesdeFinal: return padre - pos - tam.valor;
        case EModoPosicionGUI::Centrada: return padre - 2 * pos - tam.valor;
        default: break;
    }
    return inicial;
}

void Eje(const TPosicionGUI& pos, const TPosicionGUI& tam, int32_t padre, int32_t* salidaPos,
         int32_t* salidaTam) {
    // Position and size depend on each other, so the order is fixed: provisional size, position
    // from it, final size from the position. Both are limited only on output, and the final size
    // uses the position before its limit.
    const int64_t inicial = TamanoInicial(tam, padre);
    const int64_t p = Posicion(pos, inicial, padre);
    *salidaPos = AcotarMedidaGUI(p);
    *salidaTam = AcotarMedidaGUI(TamanoFinal(tam, p, inicial, padre));
}

char16_t* CopiarAncho(const char16_t* texto) {
    const size_t longitud = std::char_traits<char16_t>::length(texto);
    // The extra unit is for the terminator, which the copy below includes. The caller owns the
    // block and gets null when memory runs out; the text itself must not be null.
    auto* copia = static_cast<char16_t*>(Reservar((longitud + 1) * sizeof(char16_t)));
    if (copia != nullptr) {
        std::char_traits<char16_t>::copy(copia, texto, longitud + 1);
    }
    return copia;
}

void CopiarCortado(char* destino, const char* origen, size_t tam) {
    destino[0] = '\0';
    if (origen != nullptr) {
        // strncat adds the terminator itself after at most tam - 1 characters, so a long name is
        // cut and still terminated, unlike with strncpy. It needs the empty string written above
        // to start from.
        std::strncat(destino, origen, tam - 1);
    }
}

// One quad from screen rectangle and texture coordinates, in the render context's corner order.
void LlenarQuad(TVerticePantalla quad[4], float x0, float y0, float x1, float y1, float u0,
                float v0, float u1, float v1, uint32_t color) {
    // The corners go right-top, right-bottom, left-top, left-bottom; the four arrays must keep the
    // same order or the texture is twisted.
    const float xs[4] = {x1, x1, x0, x0};
    const float ys[4] = {y0, y1, y0, y1};
    const float us[4] = {u1, u1, u0, u0};
    const float vs[4] = {v0, v1, v0, v1};
    for (int i = 0; i < 4; i++) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].color = color;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
}

// The three cut lines of a frame along one axis: inner lines border pixels inside the edges,
// never crossing.
void LineasMarco(float inicio, float tam, float borde, float lineas[4]) {
    // With start 0, size 100 and border 8 the lines are 0, 8, 92 and 100. With size 10 the border
    // is cut to 5 and the lines are 0, 5, 5 and 10, so the middle strip is empty.
    const float b = std::min(borde, tam / 2.0f);
    lineas[0] = inicio;
    lineas[1] = inicio + b;
    lineas[2] = inicio + tam - b;
    lineas[3] = inicio + tam;
}

}  // namespace

CControlGUI::~CControlGUI() {
    // A base destructor cannot reach a derived class's overrides, so the shared routine is called
    // directly. Derived classes must release their own resources themselves.
    TerminarControl();
}

// Takes 64 bits so that a layout result beyond 32 bits is limited instead of wrapped. The minimum
// must not exceed kMaxMedidaGUI, as std::clamp requires.
int32_t AcotarMedidaGUI(int64_t valor, int32_t minimo) {
    return static_cast<int32_t>(std::clamp<int64_t>(valor, minimo, kMaxMedidaGUI));
}

// Reads one position text: "%50" is half the parent, ">10" is 10 from the end, "^0" is centred and
// "-20" is absolute. When it returns false, as for null, empty or unknown text, the output is left
// untouched.
bool CControlGUI::LeerPosicion(const char* texto, TPosicionGUI* posicion) {
    if (texto == nullptr) {
        return false;
    }
    const char c = texto[0];
    const char* numero = texto + 1;
    switch (c) {
        case '%': posicion->modo = EModoPosicionGUI::Porcentaje; break;
        case '^': posicion->modo = EModoPosicionGUI::Centrada; break;
        case '>': posicion->modo = EModoPosicionGUI::DesdeFinal; break;
        case '<':
            *posicion = {};
            // Resets to the default position and ignores whatever follows the sign.
            return true;
        default:
            if (c != '-' && (c < '0' || c > '9')) {
                return false;
            }
            posicion->modo = EModoPosicionGUI::Absoluta;
            // An absolute value has no mode sign, so the number starts at the first character,
            // minus included.
            numero = texto;
            break;
    }
    // Text without digits reads as 0, so ">" alone means flush with the end. Where long has 64
    // bits, the limit below keeps the narrowing from changing the value.
    const long valor = std::strtol(numero, nullptr, 10);
    posicion->valor = static_cast<int32_t>(std::clamp<long>(valor, INT32_MIN, INT32_MAX));
    return true;
}

void CControlGUI::CalcularRect(const TPosicionGUI valores[4], int32_t anchoPadre,
                               int32_t altoPadre, int32_t rect[4]) {
    // Both arrays run x, y, width, height, so each axis pairs an element with the one two places
    // on.
    Eje(valores[0], valores[2], anchoPadre, &rect[0], &rect[2]);
    Eje(valores[1], valores[3], altoPadre, &rect[1], &rect[3]);
}

int32_t CControlGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags, const char*) {
    // Must run before the fields are overwritten: it releases the previous tooltip, texts, style
    // and silhouette, while padre still holds the old parent.
    End();
    flags = nuevosFlags;
    padre = desc.padre;
    if (desc.rect != nullptr) {
        x = desc.rect[0], y = desc.rect[1], w = desc.rect[2], h = desc.rect[3];
    } else {
        x = y = w = h = 0;
    }
    CopiarCortado(nombre, desc.nombre, sizeof nombre);
    id = desc.id;
    texX = desc.texX;
    texY = desc.texY;
    parametro = desc.parametro;
    idTooltip = -1;
    retardoTooltip = 0;
    PonerTooltipTexto(desc.tooltip);
    contadorTooltip = 0;
    ratonDentro = false;
    colorForzado = 0;
    PonerSilueta(nullptr, 0);
    CopiarCortado(nombreEstilo, desc.nombreEstilo, sizeof nombreEstilo);
    TomarEstilo();
    // Outside developer mode these marks become plain hidden and disabled flags. That is settled
    // once, here, so a later change of mode does not touch a control already started.
    if (!DarServiciosGUI()->ModoDesarrollador()) {
        if (TieneFlags(F_DEVELOPER)) AnyadirFlags(F_HIDDEN);
        if (TieneFlags(F_DEVELOPER_DISABLE)) AnyadirFlags(F_DISABLED);
    }
    return 0;
}

void CControlGUI::End() {
    TerminarControl();
}

// Also in ST_NONE: a control started without a state still holds its style and texts.
void CControlGUI::TerminarControl() {
    // The tooltip id, its text and the silhouette are reset as they are released, so End followed
    // by the destructor does not release them twice.
    QuitarTooltipPuesto();
    PonerTooltipTexto(nullptr);
    DevolverEstilo();
    flags = ST_NONE;
    PonerSilueta(nullptr, 0);
}

CGestorRecursosGUI* CControlGUI::DarGestor() const {
    // The manager is found through the parents; a control without a parent gets null.
    return padre != nullptr ? padre->DarGestor() : nullptr;
}

bool CControlGUI::ContienePunto(int32_t px, int32_t py) const {
    if (TieneFlags(F_KILL | F_HIDDEN)) {
        return false;
    }
    if (numPuntosSilueta > 0) {
        // Silhouette points are relative to the control's corner, hence the subtraction. When
        // there is a silhouette it replaces the rectangle test altogether.
        return PuntoEnPoligono2D(silueta, numPuntosSilueta, static_cast<float>(px - x),
                                 static_cast<float>(py - y));
    }
    // The far edges are excluded: x 10 and width 5 accept 10 to 14. Comparing px - x with w avoids
    // the sum x + w.
    return px >= x && px - x < w && py >= y && py - y < h;
}

void CControlGUI::Tick(uint32_t) {}
void CControlGUI::PerderCaptura() {}

void CControlGUI::PonerFoco(bool foco) {
    foco ? AnyadirFlags(F_HASFOCUS) : QuitarFlags(F_HASFOCUS);
}

void CControlGUI::PonerTexto(const char*) {}
void CControlGUI::PonerTextoW(const char16_t*) {}

const char16_t* CControlGUI::DarTexto() const {
    return nullptr;
}

bool CControlGUI::TeclaPulsada(uint32_t, uint32_t) {
    return false;
}
bool CControlGUI::TeclaDoble(uint32_t, uint32_t) {
    return false;
}
bool CControlGUI::TeclaSoltada(uint32_t, uint32_t) {
    return false;
}
bool CControlGUI::Caracter(uint32_t, uint32_t) {
    return false;
}

bool CControlGUI::MovimientoRaton(int32_t, int32_t, uint32_t, bool dentro) {
    if (TieneFlags(F_HASTOOLTIP)) {
        // ratonDentro still holds the previous event's answer here, so this is true only on
        // entering and restarts the delay. It must be updated after this block, not before.
        if (dentro && !ratonDentro) {
            contadorTooltip = 0;
        } else if (!dentro) {
            QuitarTooltipPuesto();
        }
    }
    ratonDentro = dentro;
    return RespuestaRaton(dentro);
}

bool CControlGUI::BotonRaton(int32_t, int32_t, uint32_t, int32_t, bool dentro) {
    return RespuestaRaton(dentro);
}
bool CControlGUI::DobleClick(int32_t, int32_t, int32_t, bool dentro) {
    return RespuestaRaton(dentro);
}
bool CControlGUI::RuedaRaton(int32_t, int32_t, uint32_t, int32_t, bool dentro) {
    return RespuestaRaton(dentro);
}

void CControlGUI::Redimensionar(int32_t, int32_t) {}
void CControlGUI::Dibujar(CRenderContext*, int32_t, int32_t) {}
void CControlGUI::DibujarDeshabilitado(CRenderContext*, int32_t, int32_t) {}
void CControlGUI::DibujarPulsado(CRenderContext*, int32_t, int32_t) {}
void CControlGUI::Actualizar(float, float) {}

void CControlGUI::ActualizarTooltip(int32_t px, int32_t py) {
    if (!TieneFlags(F_HASTOOLTIP)) {
        return;
    }
    // Each call adds 4 while the pointer is inside: a delay of 20 takes five calls to fill and the
    // sixth draws. A delay of 0 draws on the first call.
    if (contadorTooltip >= retardoTooltip) {
        DibujarTooltip(px, py);
    } else if (ratonDentro) {
        contadorTooltip += kPasoTooltip;
    }
}

void CControlGUI::QuitarTooltipPuesto() {
    // An id of -1 means no tooltip is put up, so repeated calls ask the service to remove it just
    // once.
    if (idTooltip != -1) {
        DarServiciosGUI()->QuitarTooltip(idTooltip);
        idTooltip = -1;
    }
}

void CControlGUI::PonerSilueta(const TVector2D* puntos, int32_t numPuntos) {
    // The old block goes before the new points are read, so the caller must not pass this
    // control's own silhouette.
    Liberar(silueta);
    silueta = nullptr;
    numPuntosSilueta = 0;
    if (puntos == nullptr || numPuntos <= 0) {
        return;
    }
    silueta = static_cast<TVector2D*>(Reservar(sizeof(TVector2D) * numPuntos));
    if (silueta != nullptr) {
        std::copy(puntos, puntos + numPuntos, silueta);
        // The count is set only once the copy exists; if memory runs out it stays 0 and
        // ContienePunto falls back to the rectangle.
        numPuntosSilueta = numPuntos;
    }
}

void CControlGUI::PonerTooltipTexto(const char16_t* texto) {
    Liberar(textoTooltip);
    // An empty text is stored as null, the same as no text. The old block is already freed, so the
    // argument must not be the control's own text.
    textoTooltip = texto != nullptr && texto[0] != u'\0' ? CopiarAncho(texto) : nullptr;
}

// Adds to the values passed in instead of setting them: a control at 5, in a window at 20, inside
// another at 100, starts with 5 and ends with 125.
void CControlGUI::SumarPosicionPadres(int32_t* px, int32_t* py) const {
    for (const CVentanaGUI* v = padre; v != nullptr; v = v->DarPadre()) {
        *px += v->DarX();
        *py += v->DarY();
    }
}

void CControlGUI::DibujarTextura(CRenderContext* contexto, const int32_t rect[4], uint32_t color,
                                 CSuperficie* textura, int32_t texelX, int32_t texelY,
                                 int32_t modo, bool estirar, bool recortar) const {
    int32_t r[4] = {rect[0], rect[1], rect[2], rect[3]};
    if (textura == nullptr || textura->DarAncho() == 0 || textura->DarAlto() == 0) {
        return;
    }
    if (recortar) {
        TRectViewport vista;
        contexto->DarViewport(&vista);
        const int32_t x0 = std::max(r[0], vista.x);
        const int32_t y0 = std::max(r[1], vista.y);
        const int32_t x1 = std::min(r[0] + r[2], vista.x + vista.ancho);
        const int32_t y1 = std::min(r[1] + r[3], vista.y + vista.alto);
        // Moves the texture origin by the pixels cut off at the left and top, so the image does
        // not slide: a rectangle from -10 in a viewport from 0 starts 10 texels further in.
        texelX += x0 - r[0];
        texelY += y0 - r[1];
        r[0] = x0, r[1] = y0, r[2] = x1 - x0, r[3] = y1 - y0;
    }
    // Also ends the case of a rectangle wholly outside the viewport, where the cut leaves a zero
    // or negative size.
    if (r[2] < 1 || r[3] < 1) {
        return;
    }
    const float ancho = static_cast<float>(textura->DarAncho());
    const float alto = static_cast<float>(textura->DarAlto());
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (!estirar) {
        // Texels become fractions of the texture: with a width of 256, texel 64 and 32 pixels
        // drawn, u goes from 0.25 to 0.375.
        u0 = static_cast<float>(texelX) / ancho;
        v0 = static_cast<float>(texelY) / alto;
        u1 = static_cast<float>(texelX + r[2]) / ancho;
        v1 = static_cast<float>(texelY + r[3]) / alto;
    }
    // A mode of 0 asks for the usual one; the pushed passes of the buttons give their own.
    if (modo == 0) {
        modo = estirar ? kModoEstirado : kModoTexelPixel;
    }
    TVerticePantalla quad[4];
    LlenarQuad(quad, static_cast<float>(r[0]), static_cast<float>(r[1]),
               static_cast<float>(r[0] + r[2]), static_cast<float>(r[1] + r[3]), u0, v0, u1, v1,
               color);
    contexto->DibujarQuadTexturado(quad, textura, 0, modo);
}

void CControlGUI::DibujarTexturaEstilo(CRenderContext* contexto, const int32_t rect[4],
                                       uint32_t color, int32_t texelX, int32_t texelY,
                                       int32_t modo) const {
    DibujarTextura(contexto, rect, color, DarTexturaEstilo(), texelX, texelY, modo,
                   TexturaEstiloEstirada(), true);
}

void CControlGUI::DibujarMarco(CRenderContext* contexto, const int32_t rect[4], uint32_t color,
                               int32_t, int32_t, int32_t bordeX, int32_t bordeY,
                               int32_t modo) const {
    CSuperficie* textura = DarTexturaEstilo();
    if (textura == nullptr || textura->DarAncho() == 0 || textura->DarAlto() == 0 ||
        rect[2] < 1 || rect[3] < 1) {
        return;
    }
    const float ancho = static_cast<float>(textura->DarAncho());
    const float alto = static_cast<float>(textura->DarAlto());
    float xs[4], ys[4], us[4], vs[4];
    // The screen and the texture are cut with the same border in pixels, so the corners keep their
    // size while the edges and centre stretch. When the rectangle is narrower than two borders,
    // the corners shrink.
    LineasMarco(static_cast<float>(rect[0]), static_cast<float>(rect[2]),
                static_cast<float>(bordeX), xs);
    LineasMarco(static_cast<float>(rect[1]), static_cast<float>(rect[3]),
                static_cast<float>(bordeY), ys);
    // Here the border is a fraction of the texture: 8 pixels of 64 give cuts at 0, 0.125, 0.875
    // and 1.
    LineasMarco(0.0f, 1.0f, static_cast<float>(bordeX) / ancho, us);
    LineasMarco(0.0f, 1.0f, static_cast<float>(bordeY) / alto, vs);
    if (modo == 0) {
        modo = kModoMarco;
    }
    // The render context clips every quad to the viewport.
    for (int fila = 0; fila < 3; fila++) {
        for (int columna = 0; columna < 3; columna++) {
            TVerticePantalla quad[4];
            // Neighbouring pieces share the same cut values, so no gap opens between them.
            LlenarQuad(quad, xs[columna], ys[fila], xs[columna + 1], ys[fila + 1], us[columna],
                       vs[fila], us[columna + 1], vs[fila + 1], color);
            contexto->DibujarQuadTexturado(quad, textura, 0, modo);
        }
    }
}

void CControlGUI::TocarSonido(uint32_t codigo) {
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    // Code 0 means no sound, which is what the widgets pass when they have no style; the sound
    // manager may be absent too.
    if (codigo != 0 && sonidos != nullptr) {
        sonidos->TocarCodigo(codigo, 1.0f);
    }
}
