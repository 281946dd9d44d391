/*
 * Turns a text with inline picture tags into tokens, groups the tokens into lines and draws those
 * lines inside the control's box. PonerTextoW runs the whole chain: CrearTokens cuts the text at
 * its tags, AnyadirRun and AnyadirEtiqueta append the tokens, and Maquetar breaks them into lines.
 * A line holds just an index range into the token list, so both lists are cleared together and new
 * tokens need a new layout. Layout and drawing both take widths from AnchoToken, so a change there
 * moves line breaks and drawn positions together.
 */
#include "gui/StaticHipertextoGUI.h"

#include <algorithm>
#include <string>

#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/SliderGUI.h"
#include "gui/WidgetsGUI.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"
#include "render/textures/Imagen.h"

namespace {

// Distance between tab stops, counted in widths of a space.
constexpr int32_t kColumnasTabulador = 8;

// Matches the plain space alone: a no-break space stays inside its word and allows no line break.
bool EsEspacio(char16_t c) {
    return c == u' ';
}

}  // namespace

// Tokens hold raw pointers, so destroying the vector alone would release neither the pictures nor
// the words.
CStaticHipertextoGUI::~CStaticHipertextoGUI() {
    LiberarTokens();
}

int32_t CStaticHipertextoGUI::InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                        uint32_t nuevosFlags, const char* parametros) {
    LiberarTokens();
    resaltado = false;
    return CStaticGUI::InitTexto(desc, textoInicial, nuevosFlags, parametros);
}

// Tokens go before the base class ends, because LiberarTokens still has to ask DarGestor for the
// manager that takes the pictures back.
void CStaticHipertextoGUI::End() {
    LiberarTokens();
    CStaticGUI::End();
}

// Pictures go back to the resource manager, while words are the tokens' own memory. Clearing both
// lists makes a second call harmless, which matters because InitTexto, End, CrearTokens and the
// destructor all come through here.
void CStaticHipertextoGUI::LiberarTokens() {
    CGestorRecursosGUI* gestor = DarGestor();
    for (TTokenHipertexto& token : tokens) {
        if (token.imagen != nullptr && gestor != nullptr) {
            gestor->LiberarImagen(token.imagen);
        }
        Liberar(token.palabra);
    }
    tokens.clear();
    lineas.clear();
    listaHecha = false;
}

// Lays the text out once without the scroll bar and, if the lines are too tall, a second time with
// it. A null text counts as empty.
void CStaticHipertextoGUI::PonerTextoW(const char16_t* nuevo) {
    // The text keeps its own line feeds: the layout below breaks the lines.
    ReemplazarTexto(nuevo != nullptr ? nuevo : u"");
    primeraLinea = 0;
    barraVisible = false;
    CrearTokens();
    Maquetar(AnchoAjuste());
    int32_t caja[4];
    CajaTexto(caja);
    int32_t alto = 0;
    for (const TLineaHipertexto& linea : lineas) alto += linea.alto;
    // AnchoAjuste is asked again once barraVisible is set, so the second layout uses the width
    // that goes with a visible bar. Without a bar object the first layout stands, however tall it
    // is.
    if (alto > caja[3] && barra != nullptr) {
        barraVisible = true;
        Maquetar(AnchoAjuste());
    }
    AjustarBarra(DarNumLineas());
}

// Alternates between plain runs and tags: "Hola <IMG x> fin" gives the word "Hola ", the picture x
// and the word "fin". A '<' starts a tag wherever it stands, so it can't appear as visible text.
void CStaticHipertextoGUI::CrearTokens() {
    LiberarTokens();
    const char16_t* c = texto != nullptr ? texto : u"";
    while (*c != u'\0') {
        const char16_t* etiqueta = c;
        while (*etiqueta != u'\0' && *etiqueta != u'<') etiqueta++;
        AnyadirRun(c, etiqueta);
        if (*etiqueta == u'\0') {
            break;
        }
        const char16_t* cierre = etiqueta;
        while (*cierre != u'\0' && *cierre != u'>') cierre++;
        AnyadirEtiqueta(etiqueta + 1, cierre);
        // A tag without '>' reaches to the end of the text; staying on the terminator there ends
        // the loop instead of stepping past it.
        c = *cierre != u'\0' ? cierre + 1 : cierre;
    }
    listaHecha = true;
}

// Cuts a run without tags into words, line feeds and tabs: "a  b\nc" gives "a  ", "b", a break and
// "c". Spaces with no word before them in the run, such as those right after a tag or a line feed,
// make no token.
void CStaticHipertextoGUI::AnyadirRun(const char16_t* inicio, const char16_t* fin) {
    const char16_t* c = inicio;
    while (c < fin) {
        if (*c == u'\n' || *c == u'\t') {
            TTokenHipertexto token;
            token.tipo = *c == u'\n' ? kTokenSalto : kTokenTabulador;
            tokens.push_back(token);
            c++;
            continue;
        }
        if (EsEspacio(*c)) {
            c++;
            continue;
        }
        // A word keeps the spaces after it, so words drawn one after another stay apart.
        const char16_t* palabra = c;
        while (c < fin && !EsEspacio(*c) && *c != u'\n' && *c != u'\t') c++;
        while (c < fin && EsEspacio(*c)) c++;
        // The local string dies with this pass, so the token gets its own copy, which
        // LiberarTokens frees.
        const std::u16string copia(palabra, c);
        TTokenHipertexto token;
        token.palabra = CopiarTextoAnchoGUI(copia.c_str());
        tokens.push_back(token);
    }
}

// Looks for IMG in capitals anywhere in the tag and takes the next word as the picture's name.
// Other tags, a missing name or a picture the manager can't give add no token, so they leave no
// gap in the line.
void CStaticHipertextoGUI::AnyadirEtiqueta(const char16_t* inicio, const char16_t* fin) {
    const std::u16string etiqueta(inicio, fin);
    const size_t img = etiqueta.find(u"IMG");
    CGestorRecursosGUI* gestor = DarGestor();
    if (img == std::u16string::npos || gestor == nullptr) {
        return;
    }
    const std::u16string resto = etiqueta.substr(img + 3);
    const char16_t* cursor = resto.c_str();
    char16_t nombreAncho[kTamNombreRecursoGUI];
    if (!ExtraerPalabraAncha(nombreAncho, kTamNombreRecursoGUI, cursor)) {
        return;
    }
    char nombre[kTamNombreRecursoGUI];
    (void)AEstrechoN(nombre, nombreAncho, kTamNombreRecursoGUI);
    TTokenHipertexto token;
    token.imagen = gestor->DarImagen(nombre, false);
    if (token.imagen != nullptr) {
        tokens.push_back(token);
    }
}

// The position px counts from the line's start and matters just for tabs. Pictures keep their own
// width, unaffected by the style's scale; line breaks, and text without a font, measure 0.
int32_t CStaticHipertextoGUI::AnchoToken(const TTokenHipertexto& token, int32_t px) const {
    if (token.imagen != nullptr) {
        return static_cast<int32_t>(token.imagen->DarAncho());
    }
    if (estilo == nullptr || estilo->fuente == nullptr) {
        return 0;
    }
    if (token.tipo == kTokenTabulador) {
        const int32_t paso = static_cast<int32_t>(
            float(kColumnasTabulador * estilo->fuente->DarAvanceEspacio()) * estilo->escalaX);
        // Advances to the next stop, never by 0: with a step of 32, a tab at 40 is (40 / 32 + 1) *
        // 32 - 40 = 24 wide, and one at 32 is a full 32.
        return paso > 0 ? (px / paso + 1) * paso - px : 0;
    }
    if (token.palabra == nullptr) {
        return 0;
    }
    TEstiloTexto natural = EstiloTextoGUI(*estilo, 0);
    // Measured at scale 1 because the result is multiplied by escalaX below; leaving the style's
    // scale in would apply it twice.
    natural.escalaX = natural.escalaY = 1.0f;
    int32_t minX = 0, ancho = 0;
    estilo->fuente->MedirTextoW(0, 0, &minX, nullptr, &ancho, nullptr, natural, token.palabra);
    return static_cast<int32_t>(float(minX + ancho) * estilo->escalaX);
}

// Height and baseline offset from the line's top. A picture's baseline is its middle, rounded up:
// 15 pixels high gives 8.
void CStaticHipertextoGUI::MedidasToken(const TTokenHipertexto& token, int32_t* alto,
                                        int32_t* base) const {
    if (token.imagen != nullptr) {
        const int32_t altoImagen = static_cast<int32_t>(token.imagen->DarAlto());
        *alto = altoImagen;
        *base = (altoImagen + 1) / 2;
        return;
    }
    if (estilo == nullptr || estilo->fuente == nullptr) {
        *alto = *base = 0;
        return;
    }
    *alto = static_cast<int32_t>(float(estilo->fuente->DarAltoLinea()) * estilo->escalaY);
    *base = static_cast<int32_t>(float(-estilo->fuente->DarTopeMayuscula()) * estilo->escalaY);
}

// Fills lines greedily: a token that would pass the width starts the next line. A token wider than
// the whole box still gets a line of its own, since a line without tokens is never closed for
// width.
void CStaticHipertextoGUI::Maquetar(int32_t ancho) {
    lineas.clear();
    TLineaHipertexto linea;
    const TTokenHipertexto vacio;
    // An empty token yields the font's measures, the least height and baseline of each line, so a
    // blank line keeps its height.
    MedidasToken(vacio, &linea.alto, &linea.base);
    const TLineaHipertexto nueva = linea;
    const auto cerrar = [&](int32_t siguiente, bool salto) {
        linea.terminaEnSalto = salto;
        lineas.push_back(linea);
        linea = nueva;
        linea.primero = siguiente;
    };
    for (int32_t i = 0; i < DarNumTokens(); i++) {
        const TTokenHipertexto& token = tokens[size_t(i)];
        if (token.tipo == kTokenSalto) {
            linea.numTokens++;
            cerrar(i + 1, true);
            continue;
        }
        const int32_t anchoToken = AnchoToken(token, linea.ancho);
        if (linea.numTokens > 0 && linea.ancho + anchoToken > ancho) {
            cerrar(i, false);
        }
        int32_t alto = 0, base = 0;
        MedidasToken(token, &alto, &base);
        linea.alto = std::max(linea.alto, alto);
        linea.base = std::max(linea.base, base);
        // Measured again because closing the line resets linea.ancho to 0, and a tab's width
        // depends on where it starts.
        linea.ancho += AnchoToken(token, linea.ancho);
        linea.numTokens++;
    }
    // An empty text still yields one line, but a line feed at the very end adds no blank line
    // after it.
    if (linea.numTokens > 0 || lineas.empty()) {
        lineas.push_back(linea);
    }
}

// Rounds up: 5 spare pixels over 4 characters make 3 gaps and (5 + 2) / 3 = 2 pixels each.
// Rounding up can promise more than the spare width, so DibujarLinea limits what it hands out.
int32_t CStaticHipertextoGUI::EspacioJustificado(int32_t sobrante, int32_t caracteres) {
    if (caracteres < 2 || sobrante <= 0) {
        return 0;
    }
    const int32_t huecos = caracteres - 1;
    return std::min((sobrante + huecos - 1) / huecos, kMaxEspacioJustificado);
}

// Spaces are left out and a picture counts as one character; tabs and line feeds have no word and
// add nothing.
int32_t CStaticHipertextoGUI::CaracteresLinea(const TLineaHipertexto& linea) const {
    int32_t caracteres = 0;
    for (int32_t i = linea.primero; i < linea.primero + linea.numTokens; i++) {
        const TTokenHipertexto& token = tokens[size_t(i)];
        if (token.imagen != nullptr) {
            caracteres++;
        }
        for (const char16_t* c = token.palabra; c != nullptr && *c != u'\0'; c++) {
            if (!EsEspacio(*c)) caracteres++;
        }
    }
    return caracteres;
}

void CStaticHipertextoGUI::DibujarLinea(CRenderContext* contexto, const TLineaHipertexto& linea,
                                        int32_t px, int32_t py, int32_t ancho, bool ultima) {
    int32_t sobrante = ancho - linea.ancho;
    int32_t espacio = 0;
    if (estilo->TieneFlags(F_TEXTCENTER)) {
        px += sobrante / 2;
    } else if (estilo->TieneFlags(F_TEXTRIGHT)) {
        // Centred and right-aligned lines only shift their start; espacio stays 0 for them. The
        // remaining case leaves the last line and lines ended by a line feed unstretched.
        px += sobrante;
    } else if (!ultima && !linea.terminaEnSalto) {
        espacio = EspacioJustificado(sobrante, CaracteresLinea(linea));
    }
    const uint32_t color = resaltado ? estilo->colorResaltado : estilo->colorTexto;
    int32_t cx = px;
    for (int32_t i = linea.primero; i < linea.primero + linea.numTokens; i++) {
        const TTokenHipertexto& token = tokens[size_t(i)];
        // Measured from the stretched position, so a tab after widened words still lands on a tab
        // stop.
        const int32_t anchoToken = AnchoToken(token, cx - px);
        const int32_t caracteres = token.imagen != nullptr ? 1 : LongitudAncha(token.palabra);
        // No word takes more of the spare width than is left.
        const int32_t extra =
            caracteres > 0 ? std::min(espacio * caracteres, std::max(sobrante, 0)) / caracteres
                           : 0;
        // With espacio 2, 7 pixels spare and a word of 6 characters, extra is min(12, 7) / 6 = 1
        // and 1 pixel is left; a following word of 6 then gets 0.
        sobrante -= extra * caracteres;
        if (token.imagen != nullptr) {
            // The picture's middle on the baseline.
            const int32_t arriba = py + linea.base - int32_t(token.imagen->DarAlto()) / 2;
            token.imagen->Dibujar(float(cx), float(arriba), contexto, 0xffffffff);
        } else if (token.palabra != nullptr && estilo->fuente != nullptr) {
            TEstiloTexto estiloTexto = EstiloTextoGUI(*estilo, color);
            estiloTexto.espaciado = extra;
            (void)estilo->fuente->DibujarTextoW(cx, py + linea.base, estiloTexto, contexto,
                                                token.palabra);
        }
        cx += anchoToken + extra * caracteres;
    }
}

void CStaticHipertextoGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    int32_t rect[4];
    TRectViewport anterior;
    if (!EmpezarDibujoGUI(*this, contexto, dx, dy, rect, &anterior)) {
        return;
    }
    DibujarFondo(contexto, rect);
    int32_t caja[4];
    CajaTexto(caja);
    const int32_t px = rect[0] + caja[0] + estilo->padX;
    int32_t py = rect[1] + caja[1] + estilo->padY;
    // Starts at the first scrolled-to line and stops once a line's top reaches the control's lower
    // edge, so a line cut by that edge is still drawn.
    for (int32_t i = primeraLinea; i < DarNumLineas() && py < rect[1] + h; i++) {
        DibujarLinea(contexto, lineas[size_t(i)], px, py, AnchoAjuste(), i + 1 == DarNumLineas());
        py += lineas[size_t(i)].alto;
    }
    DibujarBarra(contexto, rect);
    (void)contexto->PonerViewportRect(anterior);
}
