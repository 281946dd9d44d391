/*
 * Keeps one line of 16-bit text in a fixed array and turns keys, characters and mouse events into
 * edits of it. TeclaPulsada sends a key to the Control set or the plain set; the user's edits from
 * there and from Caracter go through Borrar and Insertar, which shift the array and then let
 * MoverCursor settle cursor, selection and scroll. Prefix, cursor and selection are indices into
 * the whole text, while scroll is in pixels. The selection runs between ancla and finSeleccion in
 * either order, and a negative ancla means there is none. Drawing shifts the text left by the
 * scroll and clips it to the box.
 */
#include "gui/EditBoxGUI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Mensajes.h"
#include "base/Texto.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"
#include "platform/Portapapeles.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"
#include "render/textures/Imagen.h"

namespace {

// Names that "FlagEsp" accepts; a new special flag needs its entry here or InitEditBox reports it
// as unknown.
constexpr TValorNombre kFlagsEspeciales[] = {{static_cast<int32_t>(FE_NOSELONFOCUS),
                                              "FE_NOSELONFOCUS"}};
// Characters of a "Text" parameter kept.
constexpr int kMaxParametroTexto = 9;
constexpr uint32_t kBitParpadeoCursor = 0x100;

// Only blanks and tabs separate words, so punctuation counts as part of a word for
// SiguientePalabra.
bool EsEspacio(char16_t c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

int32_t CEditBoxGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                          const char* parametros) {
    return InitEditBox(desc, "", nuevosFlags, parametros);
}

// Returns 1 when the base class fails, before any of the box's own fields is reset, and 0
// otherwise. An unknown special flag only shows a message and the loading goes on.
int32_t CEditBoxGUI::InitEditBox(const TDescControlGUI& desc, const char* textoInicial,
                                 uint32_t nuevosFlags, const char* parametros) {
    if (CControlGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    texto[0] = u'\0';
    cursor = scroll = prefijo = 0;
    flagsEspeciales = 0;
    ancla = -1;
    finSeleccion = 0;
    maximo = kMaxTexto;
    PonerTextoClaveGUI(this, textoInicial);
    // The cursor starts at 0 after the initial text; a "Text" parameter further down moves it to
    // the end again through PonerTexto.
    cursor = scroll = 0;
    // The text holds 255 characters: a larger "Max" would let typing run past it.
    maximo = std::clamp(LeerParametroEnteroGUI(parametros, "Max", kMaxTexto), 0, kMaxTexto);
    // Each search goes on from the place of the last match, so several "FlagEsp" parameters add up
    // their bits.
    for (const char* p = parametros; p != nullptr && (p = BuscarParametro(p, "FlagEsp"));) {
        char nombreFlag[64] = {};
        (void)ExtraerPalabra(nombreFlag, sizeof nombreFlag, p);
        bool noEncontrado = false;
        const int32_t valor = BuscarValorPorNombre(nombreFlag, kFlagsEspeciales,
                                                   std::size(kFlagsEspeciales), &noEncontrado);
        if (noEncontrado) {
            char mensaje[128];
            std::snprintf(mensaje, sizeof mensaje, "Flag de edit box %s no reconocido", nombreFlag);
            MostrarMensaje(mensaje, "Error", 0);
        } else {
            flagsEspeciales |= static_cast<uint32_t>(valor);
        }
    }
    const char* textoParametro = parametros != nullptr ? std::strstr(parametros, "Text") : nullptr;
    if (textoParametro != nullptr) {
        textoParametro += 4;
        if (*textoParametro == '=' || *textoParametro == ':') textoParametro++;
        char valor[kMaxParametroTexto + 1] = {};
        (void)ExtraerPalabra(valor, sizeof valor, textoParametro);
        PonerTexto(valor);
    }
    return 0;
}

void CEditBoxGUI::Tick(uint32_t tiempo) {
    tiempoParpadeo = tiempo;
}

// Gaining the focus selects everything after the prefix, so the first character typed replaces it,
// unless FE_NOSELONFOCUS is set. On losing it the parent is told while F_HASFOCUS is still on.
void CEditBoxGUI::PonerFoco(bool foco) {
    if (foco) {
        // This goes before the selection is made because it clears ancla.
        CursorAlFinal();
        if ((flagsEspeciales & FE_NOSELONFOCUS) == 0) {
            ancla = prefijo;
            finSeleccion = DarLongitud();
        }
        AnyadirFlags(F_HASFOCUS);
        return;
    }
    ancla = -1;
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, kEditBoxFocoPerdido});
    }
    QuitarFlags(F_HASFOCUS);
}

void CEditBoxGUI::PonerTexto(const char* nuevo) {
    PonerTextoW(TextoClaveGUI(nuevo).c_str());
}

// Cuts the text at 255 characters, not at maximo, which only Insertar applies. Null leaves the box
// empty. The parent is not notified from here.
void CEditBoxGUI::PonerTextoW(const char16_t* nuevo) {
    const int32_t n = std::min(LongitudAncha(nuevo), kMaxTexto);
    std::char_traits<char16_t>::copy(texto, nuevo != nullptr ? nuevo : u"", size_t(n));
    texto[n] = u'\0';
    // The prefix may not pass the end of the text, as MoverCursor clamps between the two: with a
    // prefix of 5, a new text of 3 characters lowers it to 3.
    prefijo = std::min(prefijo, n);
    scroll = 0;
    CursorAlFinal();
}

void CEditBoxGUI::PonerPrefijo(int32_t caracteres) {
    prefijo = std::clamp(caracteres, 0, DarLongitud());
    // Moving the cursor to where it already is pushes it out of the new prefix and drops a
    // selection that might reach into it.
    MoverCursor(cursor, false);
}

int32_t CEditBoxGUI::DarLongitud() const {
    return LongitudAncha(texto);
}

void CEditBoxGUI::TextoCambiado() {
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, kEditBoxTextoCambiado});
    }
}

// Asks the screen manager, through the parent, whether a key is held; a box with no parent or
// manager sees Shift and Control as up.
bool CEditBoxGUI::Tecla(uint32_t vk) const {
    const CGestorPantallas* gestor = padre != nullptr ? padre->DarGestorPantallas() : nullptr;
    return gestor != nullptr && gestor->TeclaAbajo(vk);
}

bool CEditBoxGUI::TeclaPulsada(uint32_t tecla, uint32_t) {
    if (TieneFlags(F_DISABLED)) {
        return false;
    }
    const bool shift = Tecla(plat::VK_SHIFT);
    const bool usada = Tecla(plat::VK_CONTROL) ? TeclaControl(tecla, shift)
                                               : TeclaEdicion(tecla, shift);
    // A transparent box acts on the key but reports it as unused.
    return usada && !TieneFlags(F_TRANSPARENTE);
}

// Keys with no Control meaning fall through to TeclaEdicion, so Home or Backspace work the same
// with Control held. The word moves return early and make no sound.
bool CEditBoxGUI::TeclaControl(uint32_t tecla, bool shift) {
    switch (tecla) {
        case 'C': case plat::VK_INSERT: Copiar(); break;
        case 'X': case plat::VK_DELETE: Cortar(); break;
        case 'V': Pegar(); break;
        case plat::VK_LEFT: case plat::VK_RIGHT:
            MoverCursor(SiguientePalabra(tecla == plat::VK_RIGHT), shift);
            return true;
        default: return TeclaEdicion(tecla, shift);
    }
    TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoAbajo : 0);
    return true;
}

bool CEditBoxGUI::TeclaEdicion(uint32_t tecla, bool shift) {
    const uint32_t abajo = estilo != nullptr ? estilo->sonidoAbajo : 0;
    const uint32_t arriba = estilo != nullptr ? estilo->sonidoArriba : 0;
    switch (tecla) {
        case plat::VK_INSERT:
            if (!shift) return false;
            Pegar();
            break;
        case plat::VK_BACK:
            // The selection is tried first, so Backspace removes just that and spares the
            // character before it. With no selection, the prefix stops it.
            if (!BorrarSeleccion() && cursor > prefijo) Borrar(cursor - 1, cursor);
            TextoCambiado();
            break;
        case plat::VK_RETURN: case plat::VK_ESCAPE:
            if (padre != nullptr) {
                const int32_t tipo = tecla == plat::VK_RETURN ? kEventoAceptar : kEventoCancelar;
                padre->NotificarEvento({this, tipo, 1});
            }
            TocarSonidoWidget(*this, arriba);
            return true;
        case plat::VK_HOME: MoverCursor(prefijo, shift); break;
        case plat::VK_END: MoverCursor(DarLongitud(), shift); break;
        case plat::VK_LEFT: MoverCursor(cursor - 1, shift); break;
        case plat::VK_RIGHT: MoverCursor(cursor + 1, shift); break;
        case plat::VK_DELETE:
            if (BorrarSeleccion()) {
                TextoCambiado();
            } else if (cursor < DarLongitud()) {
                Borrar(cursor, cursor + 1);
                TextoCambiado();
            }
            break;
        default: return false;
    }
    TocarSonidoWidget(*this, abajo);
    return true;
}

bool CEditBoxGUI::Caracter(uint32_t caracter, uint32_t) {
    // Control codes such as 8 for Backspace or 13 for Enter are not text; TeclaPulsada handles
    // those as keys.
    if (caracter < 32) {
        return false;
    }
    if (!TieneFlags(F_DISABLED)) {
        (void)BorrarSeleccion();
        const char16_t c = static_cast<char16_t>(caracter);
        if (Insertar(&c, 1) > 0) {
            TextoCambiado();
        }
        // A full box drops the character but still answers with the sound.
        TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoArriba : 0);
    }
    // A disabled box ignores the character but still reports it as used, unless it is transparent.
    return !TieneFlags(F_TRANSPARENTE);
}

// The one place where the scroll follows the cursor. It relies on prefijo being no greater than
// the length.
void CEditBoxGUI::MoverCursor(int32_t posicion, bool extender) {
    const int32_t nuevo = std::clamp(posicion, prefijo, DarLongitud());
    if (extender) {
        // Only the first extending move sets the anchor: from cursor 3, two Shift+Right moves
        // leave ancla at 3 and finSeleccion at 5.
        if (ancla < 0) ancla = cursor;
        finSeleccion = nuevo;
    } else {
        ancla = -1;
    }
    cursor = nuevo;
    const int32_t px = AnchoHasta(cursor);
    // Scrolls by the least that shows the cursor. In a box 100 pixels wide, a cursor at 150 gives
    // a scroll of 50; it then stays at 50 until the cursor goes below 50 or above 150.
    if (px - scroll < 0) {
        scroll = px;
    } else if (px - scroll > AnchoCaja()) {
        scroll = px - AnchoCaja();
    }
}

// Two pixels less than the width Dibujar clips to, which keeps the cursor line inside it at the
// right end: w 100 and padX 4 give 90 of 92.
int32_t CEditBoxGUI::AnchoCaja() const {
    return w - 2 * (estilo != nullptr ? estilo->padX : 0) - 2;
}

// Measures a terminated copy of the first characters. Without a font the width is 0, so the scroll
// stays at 0 too. The count must not exceed the length.
int32_t CEditBoxGUI::AnchoHasta(int32_t caracteres) const {
    if (estilo == nullptr || estilo->fuente == nullptr || caracteres <= 0) {
        return 0;
    }
    char16_t parte[kMaxTexto + 1];
    std::char_traits<char16_t>::copy(parte, texto, size_t(caracteres));
    parte[caracteres] = u'\0';
    int32_t minX = 0, ancho = 0;
    estilo->fuente->MedirTextoW(0, 0, &minX, nullptr, &ancho, nullptr,
                                EstiloTextoGUI(*estilo, 0), parte);
    return minX + ancho;
}

// Skips the run of equal kind next to the cursor. In "ab  cd" going forward from 0 stops at 2, 4
// and 6. The result may fall inside the prefix, which MoverCursor corrects.
int32_t CEditBoxGUI::SiguientePalabra(bool adelante) const {
    const int32_t longitud = DarLongitud();
    int32_t i = cursor;
    if (adelante) {
        if (i >= longitud) return longitud;
        const bool espacio = EsEspacio(texto[i]);
        while (i < longitud && EsEspacio(texto[i]) == espacio) i++;
    } else {
        if (i <= 0) return 0;
        const bool espacio = EsEspacio(texto[i - 1]);
        while (i > 0 && EsEspacio(texto[i - 1]) == espacio) i--;
    }
    return i;
}

bool CEditBoxGUI::BorrarSeleccion() {
    if (!HaySeleccion()) {
        ancla = -1;
        return false;
    }
    // Selecting leftwards leaves finSeleccion below ancla, hence the ordering of both.
    const int32_t desde = std::max(std::min(ancla, finSeleccion), prefijo);
    const int32_t hasta = std::max(ancla, finSeleccion);
    ancla = -1;
    Borrar(desde, hasta);
    return true;
}

void CEditBoxGUI::Borrar(int32_t desde, int32_t hasta) {
    const int32_t longitud = DarLongitud();
    if (hasta <= desde) {
        return;
    }
    // The count includes the terminator: deleting [2, 4) from "abcdef" moves 6 - 4 + 1 = 3 places,
    // giving "abef".
    std::char_traits<char16_t>::move(texto + desde, texto + hasta, size_t(longitud - hasta + 1));
    MoverCursor(desde, false);
}

// Returns how many characters went in. With maximo 10 and 8 characters present, inserting 5 takes
// the first 2. A text already at or over maximo takes none.
int32_t CEditBoxGUI::Insertar(const char16_t* nuevo, int32_t cuenta) {
    const int32_t longitud = DarLongitud();
    const int32_t n = std::min(cuenta, maximo - longitud);
    if (n <= 0) {
        return 0;
    }
    // The tail and its terminator move before the gap is filled; the ranges overlap, so this must
    // be a move and not a copy.
    std::char_traits<char16_t>::move(texto + cursor + n, texto + cursor,
                                     size_t(longitud - cursor + 1));
    std::char_traits<char16_t>::copy(texto + cursor, nuevo, size_t(n));
    MoverCursor(cursor + n, false);
    return n;
}

void CEditBoxGUI::Copiar() const {
    if (!HaySeleccion()) {
        return;
    }
    const int32_t desde = std::min(ancla, finSeleccion);
    const int32_t hasta = std::max(ancla, finSeleccion);
    char estrecho[kMaxTexto + 1];
    char16_t parte[kMaxTexto + 1];
    std::char_traits<char16_t>::copy(parte, texto + desde, size_t(hasta - desde));
    parte[hasta - desde] = u'\0';
    (void)AEstrechoN(estrecho, parte, sizeof estrecho);
    (void)plat::CopiarTextoPortapapeles(estrecho);
}

void CEditBoxGUI::Cortar() {
    // The copy comes first, since deleting clears the selection it reads.
    Copiar();
    if (BorrarSeleccion()) {
        TextoCambiado();
    }
}

void CEditBoxGUI::Pegar() {
    const std::string pegado = plat::LeerTextoPortapapeles();
    // An empty clipboard leaves the selection alone. Otherwise the selection goes before the
    // insertion, so its room counts for the pasted text.
    if (pegado.empty()) {
        return;
    }
    char16_t ancho[kMaxTexto + 1];
    (void)AAnchoN(ancho, pegado.c_str(), kMaxTexto + 1);
    (void)BorrarSeleccion();
    (void)Insertar(ancho, LongitudAncha(ancho));
    TextoCambiado();
}

// The border between two positions is the middle of each character. With the text starting at 10
// and widths 0, 8 and 20, the second character's middle is 10 + 14 = 24: 23 gives position 1, and
// 24 gives 2.
int32_t CEditBoxGUI::PosicionEnPunto(int32_t px) const {
    const int32_t izquierda =
        x + (estilo != nullptr ? estilo->padX + estilo->marcoTexto[0] : 0) - scroll;
    const int32_t longitud = DarLongitud();
    int32_t anterior = 0;
    for (int32_t i = 0; i < longitud; i++) {
        const int32_t siguiente = AnchoHasta(i + 1);
        if (izquierda + (anterior + siguiente) / 2 > px) {
            return i;
        }
        anterior = siguiente;
    }
    return longitud;
}

bool CEditBoxGUI::TieneCaptura() const {
    return padre != nullptr && padre->DarHijoCapturado() == this;
}

bool CEditBoxGUI::BotonRaton(int32_t px, int32_t, uint32_t pulsado, int32_t boton,
                             bool dentro) {
    // Read before the capture is released below, so that letting go outside the box still counts
    // as handled.
    const bool capturaba = TieneCaptura();
    if (boton != kBotonIzquierdo || padre == nullptr) {
        return RespuestaRaton(dentro) || capturaba;
    }
    const bool pulsa = (pulsado & 1) != 0;
    // A press on a box without focus only asks for the focus; moving the cursor here as well would
    // clear the selection PonerFoco makes. Dragging needs a press while focused.
    if (!TieneFlags(F_HASFOCUS)) {
        if (pulsa) padre->PonerFocoHijo(this);
    } else if (pulsa) {
        padre->CapturarRaton(this, true);
        MoverCursor(PosicionEnPunto(px), false);
    } else {
        padre->CapturarRaton(this, false);
    }
    if (dentro) {
        TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoAbajo : 0);
    }
    return RespuestaRaton(dentro) || capturaba;
}

bool CEditBoxGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    (void)CControlGUI::MovimientoRaton(px, py, botones, dentro);
    if (TieneCaptura()) {
        // The press left the cursor at its point, so the first move anchors the selection there.
        MoverCursor(PosicionEnPunto(px), true);
    }
    return !TieneFlags(F_TRANSPARENTE);
}

bool CEditBoxGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    // The 0 makes a double click follow the path of a release: cursor and selection stay as they
    // are.
    return BotonRaton(px, py, 0, boton, dentro);
}

// A texture wins over a picture, and a picture over the plain fill. The style must exist.
void CEditBoxGUI::DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const {
    if (estilo->textura != nullptr) {
        if (estilo->TieneFlags(F_TEXFRAME)) {
            DibujarMarco(contexto, rect, 0xffffffff, 0, 0, estilo->padX, estilo->padY, 0);
        } else {
            DibujarTexturaEstilo(contexto, rect, 0xffffffff, texX * estilo->anchoBloque,
                                 texY * estilo->altoBloque, 0);
        }
    } else if (estilo->imagen != nullptr) {
        estilo->imagen->Dibujar(float(rect[0]), float(rect[1]), contexto, estilo->colorFondo);
    } else {
        contexto->DibujarRectangulo(PuntoGUI(rect[0], rect[1]),
                                    PuntoGUI(rect[0] + rect[2], rect[1] + rect[3]),
                                    estilo->colorFondo, true);
    }
}

void CEditBoxGUI::DibujarTexto(CRenderContext* contexto, const int32_t area[4]) const {
    CFuente* fuente = estilo->fuente;
    const int32_t px = area[0] - scroll;
    // The baseline lies at four fifths of the height: top 10 and height 20 give 26.
    const int32_t base = area[1] + area[3] * 4 / 5;
    (void)fuente->DibujarTextoW(px, base, EstiloTextoGUI(*estilo, estilo->colorTexto), contexto,
                                texto);
    // The whole line is already drawn, so the selection's background covers its part and those
    // characters are drawn again on top in their own colour.
    if (HaySeleccion()) {
        const int32_t desde = std::min(ancla, finSeleccion);
        const int32_t hasta = std::max(ancla, finSeleccion);
        const int32_t x0 = px + AnchoHasta(desde);
        contexto->DibujarRectangulo(PuntoGUI(x0, area[1]), PuntoGUI(px + AnchoHasta(hasta),
                                                             area[1] + area[3]),
                                    estilo->colorFondoSeleccion, true);
        char16_t parte[kMaxTexto + 1];
        std::char_traits<char16_t>::copy(parte, texto + desde, size_t(hasta - desde));
        parte[hasta - desde] = u'\0';
        (void)fuente->DibujarTextoW(x0, base, EstiloTextoGUI(*estilo, estilo->colorTextoSeleccion),
                                    contexto, parte);
    }
    // The cursor shows while the bit is set, 256 units of Tick's time on and 256 off: 300 shows it
    // and 600 hides it.
    if (TieneFlags(F_HASFOCUS) && (tiempoParpadeo & kBitParpadeoCursor) != 0) {
        const int32_t cx = px + AnchoHasta(cursor);
        contexto->DibujarLinea2D(PuntoGUI(cx, area[1]), PuntoGUI(cx, area[1] + area[3]),
                                 estilo->colorTexto);
    }
}

void CEditBoxGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    int32_t rect[4];
    TRectViewport anterior;
    if (!EmpezarDibujoGUI(*this, contexto, dx, dy, rect, &anterior)) {
        return;
    }
    DibujarFondo(contexto, rect);
    const int32_t area[4] = {rect[0] + estilo->padX + estilo->marcoTexto[0],
                             rect[1] + estilo->padY + estilo->marcoTexto[1],
                             w - 2 * estilo->padX, h - 2 * estilo->padY};
    TRectViewport caja;
    // The text needs this clip because DibujarTexto draws the whole line, scrolled part included.
    // The earlier viewport is put back even when nothing is left to draw in.
    if (estilo->fuente != nullptr && RecortarViewportGUI(contexto, area, &caja)) {
        DibujarTexto(contexto, area);
    }
    (void)contexto->PonerViewportRect(anterior);
}
