/*
 * Keeps a linked list of text lines and shows the stretch of it that fits the widget, starting at
 * primeraLinea. Init works out the line height and how many lines fit, then creates the scroll bar
 * as a child. Adding, removing, selecting and scrolling keep primeraLinea between 0 and
 * MaxPrimeraLinea and hand it to the bar through ActualizarBarra, while moves of the bar come back
 * through NotificarEvento. Key and mouse handlers tell the parent about a new selection with
 * Notificar; Seleccionar itself changes it silently. Dibujar sets the bar's hidden flag, which
 * EnBarra then reads to route the mouse.
 */
#include "gui/ListBoxGUI.h"

#include <algorithm>
#include <string>

#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "gui/EstiloGUI.h"
#include "gui/SliderGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"

namespace {

// Line height of a list without a font.
constexpr int32_t kAltoLineaSinFuente = 10;

// Null equals nothing, not even another null, so a search by value passes over lines without one.
bool Iguales(const char16_t* a, const char16_t* b) {
    return a != nullptr && b != nullptr && std::u16string_view(a) == std::u16string_view(b);
}

}  // namespace

TLineaListBox* CrearLineaListBox(const char16_t* texto, const char16_t* valor, int32_t dato) {
    void* memoria = Reservar(sizeof(TLineaListBox));
    if (memoria == nullptr) {
        return nullptr;
    }
    // Built in place in memory from Reservar, so it must go back through Liberar and not delete.
    // DestruirLineaListBox does that without a destructor call, which the plain fields do not
    // need.
    auto* linea = new (memoria) TLineaListBox;
    linea->texto = CopiarTextoAnchoGUI(texto != nullptr ? texto : u"");
    linea->valor = CopiarTextoAnchoGUI(valor);
    linea->dato = dato;
    return linea;
}

void DestruirLineaListBox(TLineaListBox* linea) {
    if (linea != nullptr) {
        Liberar(linea->texto);
        Liberar(linea->valor);
        Liberar(linea);
    }
}

CListBoxGUI::~CListBoxGUI() {
    TerminarLista();
}

int32_t CListBoxGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                          const char* parametros) {
    const int32_t maxLeido = LeerParametroEnteroGUI(parametros, "MaxLines", kMaxLineasPorDefecto);
    if (CVentanaGUI::Init(nullptr, desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    maxLineas = maxLeido < 1 ? kMaxLineasPorDefecto : maxLeido;
    VaciarLineas();
    seleccion = -1;
    primeraLinea = 0;
    const bool conFuente = estilo != nullptr && estilo->fuente != nullptr;
    // A font height of 12 at a vertical scale of 1.5 gives lines of 18 pixels.
    altoLinea = conFuente ? static_cast<int32_t>(float(estilo->fuente->DarAltoLinea()) *
                                                 estilo->escalaY)
                          : kAltoLineaSinFuente;
    // A zero line height would leave no room for any line.
    altoLinea = std::max(altoLinea, 1);
    // Whole lines only: a height of 100 with a padding of 5 leaves 90 pixels, which is 5 lines of
    // 18. This needs altoLinea to be at least 1, and CrearBarra takes the result.
    lineasVisibles = (h - 2 * PadY()) / altoLinea;
    return CrearBarra();
}

int32_t CListBoxGUI::PadX() const {
    return estilo != nullptr && estilo->fuente != nullptr ? estilo->padX : 1;
}

int32_t CListBoxGUI::PadY() const {
    return estilo != nullptr && estilo->fuente != nullptr ? estilo->padY : 1;
}

int32_t CListBoxGUI::CrearBarra() {
    barra = CrearBarraGUI(this, PadX(), PadY(), lineasVisibles);
    if (barra == nullptr) {
        return 1;
    }
    if (estilo != nullptr && estilo->TieneFlags(F_NO_SLIDER)) {
        barra->AnyadirFlags(F_HIDDEN);
    }
    return 0;
}

void CListBoxGUI::End() {
    TerminarLista();
    CVentanaGUI::End();
}

// Runs from both End and the destructor. It leaves an empty list and a null bar, so the second run
// finds nothing to do.
void CListBoxGUI::TerminarLista() {
    VaciarLineas();
    if (barra != nullptr) {
        QuitarHijo(barra);
        barra = nullptr;
    }
}

// The nodes hold bare pointers, so the lines are destroyed while the nodes can still be walked,
// and only then are the nodes dropped. Selection and scroll position are left to the caller.
void CListBoxGUI::VaciarLineas() {
    for (auto* nodo = lineas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        DestruirLineaListBox(nodo->elemento);
    }
    lineas.Vaciar();
}

// Walks from the head, so the cost grows with the index. With -1 and no selection the index stays
// negative and the result is null, as it is past the end.
TLineaListBox* CListBoxGUI::Linea(int32_t indice) const {
    if (indice == -1) {
        indice = seleccion;
    }
    if (indice < 0) {
        return nullptr;
    }
    auto* nodo = lineas.DarCabeza();
    for (int32_t i = 0; nodo != nullptr && i < indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo != nullptr ? nodo->elemento : nullptr;
}

// The highest first line that still fills the widget: 12 lines with 5 visible give 7, and 3 lines
// give 0.
int32_t CListBoxGUI::MaxPrimeraLinea() const {
    return std::max(DarNumLineas() - lineasVisibles, 0);
}

void CListBoxGUI::ActualizarBarra() {
    if (barra == nullptr) {
        return;
    }
    // The maximum goes first, so that the position is set against the range it belongs to.
    barra->PonerMaximo(MaxPrimeraLinea());
    barra->PonerPosicion(primeraLinea);
}

// The bar's width is taken off even while the bar is hidden for lack of lines. Wrapped lists show
// the bar at any length (see BarraVisible), so the wrapping width does not change as lines arrive.
int32_t CListBoxGUI::AnchoTexto() const {
    const bool sinBarra = estilo != nullptr && estilo->TieneFlags(F_NO_SLIDER);
    const bool conBarra = barra != nullptr && !sinBarra;
    return w - 2 * PadX() - (conBarra ? barra->DarAncho() : 0);
}

// Measures a copy because the font takes a terminated string and the piece may end in mid-text.
// The style and its font must exist; AnyadirLinea checks both before calling.
int32_t CListBoxGUI::AnchoDe(const char16_t* inicio, size_t longitud) const {
    const std::u16string parte(inicio, longitud);
    int32_t minX = 0, ancho = 0;
    estilo->fuente->MedirTextoW(0, 0, &minX, nullptr, &ancho, nullptr, EstiloTextoGUI(*estilo, 0),
                                parte.c_str());
    return minX + ancho;
}

void CListBoxGUI::AnyadirLinea(TLineaListBox* linea) {
    if (linea == nullptr) {
        return;
    }
    // The order matters: the null checks protect the flag test and the measuring in AnchoDe. A
    // line that fits, or that needs no wrapping, is stored as it is without a copy.
    if (estilo == nullptr || estilo->fuente == nullptr || !estilo->TieneFlags(F_TEXTWRAP) ||
        AnchoDe(linea->texto, size_t(LongitudAncha(linea->texto))) <= AnchoTexto()) {
        AnyadirPartida(linea);
        return;
    }
    const int32_t ancho = AnchoTexto();
    const char16_t* resto = linea->texto;
    while (*resto != u'\0') {
        const size_t longitud = size_t(LongitudAncha(resto));
        // At least one character is taken even if it is too wide, so each round moves resto
        // forward and the loop ends.
        size_t cabe = 1;
        while (cabe < longitud && AnchoDe(resto, cabe + 1) <= ancho) cabe++;
        size_t corte = cabe;
        if (cabe < longitud) {
            // At the last space that fits; a word too wide alone is cut.
            for (size_t i = cabe; i > 0; i--) {
                if (resto[i] == u' ') {
                    corte = i;
                    break;
                }
            }
        }
        const std::u16string parte(resto, corte);
        // Each piece repeats the value and number of the full line, so one logical line can fill
        // several indices that answer alike.
        AnyadirPartida(CrearLineaListBox(parte.c_str(), linea->valor, linea->dato));
        resto += corte;
        while (*resto == u' ') resto++;
    }
    // The pieces hold their own copies, so the original, which this method took over, ends here.
    DestruirLineaListBox(linea);
}

void CListBoxGUI::AnyadirPartida(TLineaListBox* linea) {
    // The list owns the line only once the node exists; if appending fails the line is destroyed
    // here, so callers must not touch it afterwards.
    if (linea == nullptr || lineas.Anyadir(linea) == nullptr) {
        DestruirLineaListBox(linea);
        return;
    }
    if (seleccion == -1) {
        seleccion = 0;
    }
    primeraLinea = std::min(primeraLinea, MaxPrimeraLinea());
    ActualizarBarra();
}

// The line is looked up by pointer, and one that is not in this list is left alone. Once found it
// is destroyed, so the caller's pointer dies with it.
void CListBoxGUI::QuitarLinea(TLineaListBox* linea) {
    auto* nodo = lineas.Buscar(linea);
    if (nodo == nullptr) {
        return;
    }
    lineas.QuitarNodo(nodo);
    DestruirLineaListBox(linea);
    // Removing the last of 5 lines while it is selected moves the selection from 4 to 3; removing
    // the only line gives -1, no selection.
    if (seleccion >= DarNumLineas()) {
        seleccion = DarNumLineas() - 1;
    }
    primeraLinea = std::min(primeraLinea, MaxPrimeraLinea());
    ActualizarBarra();
}

void CListBoxGUI::Vaciar() {
    VaciarLineas();
    primeraLinea = 0;
    ActualizarBarra();
}

// Out-of-range indices are clamped, which lets the arrow keys pass seleccion - 1 or + 1 unchecked.
// The view moves only when the line lies outside it.
void CListBoxGUI::Seleccionar(int32_t indice, bool centrar) {
    if (DarNumLineas() == 0) {
        return;
    }
    indice = std::clamp(indice, 0, DarNumLineas() - 1);
    if (indice < primeraLinea || indice >= primeraLinea + lineasVisibles) {
        if (centrar) {
            primeraLinea = indice - lineasVisibles / 2;
        } else {
            primeraLinea = indice < primeraLinea ? indice : indice - lineasVisibles + 1;
        }
        primeraLinea = std::clamp(primeraLinea, 0, MaxPrimeraLinea());
        ActualizarBarra();
    }
    seleccion = indice;
}

void CListBoxGUI::PonerPrimeraLinea(int32_t primera) {
    primeraLinea =
        primera == kAlFinal ? MaxPrimeraLinea() : std::clamp(primera, 0, MaxPrimeraLinea());
    ActualizarBarra();
}

// Moves the view only; the selection stays. A list that fits whole has nowhere to scroll.
void CListBoxGUI::CentrarEn(int32_t indice) {
    if (ListaLarga()) {
        PonerPrimeraLinea(std::max(indice - lineasVisibles / 2, 0));
    }
}

const char16_t* CListBoxGUI::DarValorLinea(int32_t indice) const {
    const TLineaListBox* linea = Linea(indice);
    return linea != nullptr ? linea->valor : nullptr;
}

const char16_t* CListBoxGUI::DarTextoLinea(int32_t indice) const {
    const TLineaListBox* linea = Linea(indice);
    return linea != nullptr ? linea->texto : nullptr;
}

int32_t CListBoxGUI::DarDatoLinea(int32_t indice) const {
    const TLineaListBox* linea = Linea(indice);
    return linea != nullptr ? linea->dato : -1;
}

int32_t CListBoxGUI::BuscarPorDato(int32_t dato) const {
    int32_t i = 0;
    for (auto* nodo = lineas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente, i++) {
        if (nodo->elemento->dato == dato) return i;
    }
    return -1;
}

void CListBoxGUI::SeleccionarPorDato(int32_t dato) {
    const int32_t indice = BuscarPorDato(dato);
    // An unknown number falls back to the last line. In an empty list that index is -1, but
    // Seleccionar returns before using it.
    Seleccionar(indice >= 0 ? indice : DarNumLineas() - 1, false);
}

int32_t CListBoxGUI::BuscarLinea(const char* texto, bool porTexto) const {
    char16_t ancho[1024];
    (void)AAnchoN(ancho, texto, 1024);
    return BuscarLineaW(ancho, porTexto);
}

int32_t CListBoxGUI::BuscarLineaW(const char16_t* texto, bool porTexto) const {
    int32_t i = 0;
    for (auto* nodo = lineas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente, i++) {
        const TLineaListBox* linea = nodo->elemento;
        if (Iguales(porTexto ? linea->texto : linea->valor, texto)) return i;
    }
    return -1;
}

int32_t CListBoxGUI::LineaEnPunto(int32_t py) const {
    const int32_t relativo = py - PadY() - y;
    // Tested before dividing, because integer division rounds towards zero and a point just above
    // the text would otherwise hit the first visible line.
    if (relativo < 0) {
        return -1;
    }
    const int32_t indice = relativo / altoLinea + primeraLinea;
    return indice < DarNumLineas() ? indice : -1;
}

void CListBoxGUI::Notificar(int32_t valor) {
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, valor});
    }
}

uint32_t CListBoxGUI::Sonido(bool arriba) const {
    if (estilo == nullptr) return 0;
    return arriba ? estilo->sonidoArriba : estilo->sonidoAbajo;
}

// A disabled list ignores the key but still reports it as handled unless it is transparent, so the
// result does not depend on whether the key meant anything here.
bool CListBoxGUI::TeclaPulsada(uint32_t tecla, uint32_t) {
    if (!TieneFlags(F_DISABLED)) {
        TeclaLista(tecla);
    }
    return !TieneFlags(F_TRANSPARENTE);
}

void CListBoxGUI::TeclaLista(uint32_t tecla) {
    const int32_t anterior = seleccion;
    switch (tecla) {
        case plat::VK_RETURN: case plat::VK_SPACE:
            Notificar(kListaActivada);
            TocarSonidoWidget(*this, Sonido(true));
            // Activation leaves the selection alone, so it returns before the comparison that
            // reports changes.
            return;
        case plat::VK_END:
            Seleccionar(DarNumLineas() - 1, false);
            PonerPrimeraLinea(kAlFinal);
            break;
        case plat::VK_HOME:
            Seleccionar(0, false);
            PonerPrimeraLinea(0);
            break;
        case plat::VK_UP: Seleccionar(seleccion - 1, false); break;
        case plat::VK_DOWN: Seleccionar(seleccion + 1, false); break;
        default: return;
    }
    // Pressing up on the first line is clamped back to the same index, and so gives neither event
    // nor sound.
    if (seleccion != anterior) {
        Notificar(kListaTecla);
        TocarSonidoWidget(*this, Sonido(false));
    }
}

bool CListBoxGUI::EnBarra(int32_t px, int32_t py) const {
    if (barra == nullptr) {
        return false;
    }
    // While the bar holds the capture it gets the mouse even outside its area, so a drag survives
    // leaving it. Otherwise it must be visible, and the point is made relative to the list,
    // because the bar is its child.
    return DarHijoCapturado() == barra ||
           (!barra->TieneFlags(F_HIDDEN) && barra->ContienePunto(px - x, py - y));
}

bool CListBoxGUI::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                             bool dentro) {
    // Read before anything below changes the capture. It lets a release outside the list count as
    // ours, so that the capture taken on the press is given back.
    const bool capturaba = padre != nullptr && padre->DarHijoCapturado() == this;
    if (boton != kBotonIzquierdo || TieneFlags(F_DISABLED)) {
        return RespuestaRaton(dentro) || capturaba;
    }
    const bool pulsa = (pulsado & 1) != 0;
    if (EnBarra(px, py)) {
        (void)barra->BotonRaton(px - x, py - y, pulsado, boton, true);
    } else {
        const int32_t linea = dentro ? LineaEnPunto(py) : -1;
        // Runs on press and release alike, so releasing over another line selects that one too;
        // only the press makes a sound. The view is not scrolled.
        if (linea >= 0 && linea != seleccion) {
            seleccion = linea;
            Notificar(kListaClick);
            if (pulsa) TocarSonidoWidget(*this, Sonido(false));
        }
    }
    if (!(RespuestaRaton(dentro) || capturaba)) {
        return false;
    }
    if (padre != nullptr) {
        padre->CapturarRaton(this, pulsa);
    }
    return !TieneFlags(F_TRANSPARENTE);
}

bool CListBoxGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    if (boton != kBotonIzquierdo || TieneFlags(F_DISABLED)) {
        return RespuestaRaton(dentro);
    }
    if (EnBarra(px, py)) {
        (void)barra->DobleClick(px - x, py - y, boton, true);
    } else if (dentro && LineaEnPunto(py) >= 0) {
        Notificar(kListaActivada);
    }
    if (dentro) {
        TocarSonidoWidget(*this, Sonido(true));
    }
    return RespuestaRaton(dentro);
}

bool CListBoxGUI::RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta,
                             bool dentro) {
    return RuedaEnBarraGUI(*this, barra, px, py, botones, delta, dentro);
}

bool CListBoxGUI::NotificarEvento(const TEventoGUI& evento) {
    if (barra != nullptr && evento.origen == barra) {
        // The position is only read here: the bar is the source of the change, so nothing is
        // written back to it.
        primeraLinea = std::clamp(barra->DarPosicion(), 0, MaxPrimeraLinea());
        return true;
    }
    return CVentanaGUI::NotificarEvento(evento);
}

bool CListBoxGUI::BarraVisible() const {
    if (barra == nullptr || estilo == nullptr || estilo->TieneFlags(F_NO_SLIDER)) {
        return false;
    }
    // A plain list shows the bar as soon as one line does not fit: with 5 visible, 6 lines pass
    // the test (5 >= 5) and 5 do not.
    return estilo->TieneFlags(F_TEXTWRAP) || DarNumLineas() - 1 >= lineasVisibles;
}

void CListBoxGUI::DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const {
    const bool deshabilitada = TieneFlags(F_DISABLED);
    if (estilo->textura != nullptr) {
        if (estilo->TieneFlags(F_TEXFRAME)) {
            DibujarMarco(contexto, rect, 0xffffffff, 0, 0, estilo->padX, estilo->padY, 0);
        } else {
            // The disabled look is the next block to the right in the texture: with texX 2 and
            // blocks 64 wide, it starts at 192 instead of 128.
            DibujarTexturaEstilo(contexto, rect, 0xffffffff,
                                 (texX + (deshabilitada ? 1 : 0)) * estilo->anchoBloque,
                                 texY * estilo->altoBloque, 0);
        }
        return;
    }
    const TPuntoPantalla p1{float(rect[0]), float(rect[1])};
    const TPuntoPantalla p2{float(rect[0] + rect[2]), float(rect[1] + rect[3])};
    contexto->DibujarRectangulo(p1, p2, estilo->colorFondo, true);
    // Without a texture, a disabled list is crossed out with both diagonals.
    if (deshabilitada) {
        contexto->DibujarLinea2D(p1, p2, estilo->colorTexto);
        contexto->DibujarLinea2D({p2.x, p1.y}, {p1.x, p2.y}, estilo->colorTexto);
    }
}

void CListBoxGUI::DibujarLineas(CRenderContext* contexto, const int32_t area[4]) const {
    CFuente* fuente = estilo->fuente;
    const int32_t ascenso =
        static_cast<int32_t>(float(-fuente->DarTopeMayuscula()) * estilo->escalaY);
    // The selected line blinks between two colours only with the focus; without it, it keeps the
    // plain selection colour.
    const bool resaltada = TieneFlags(F_HASFOCUS) && ParpadeoEncendidoGUI();
    int32_t fila = 0;
    int32_t indice = 0;
    for (auto* nodo = lineas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente, indice++) {
        if (indice < primeraLinea) continue;
        // Lets one row more than lineasVisibles through, so that a partly visible line fills the
        // remainder at the bottom. The viewport set by Dibujar cuts it off.
        if (fila > lineasVisibles) break;
        uint32_t color = estilo->colorTexto;
        if (indice == seleccion) {
            color = resaltada ? estilo->colorResaltado : estilo->colorTextoSeleccion;
        }
        const int32_t caja[4] = {area[0] + 1, area[1] + fila * altoLinea, area[2] - 1, altoLinea};
        if (estilo->TieneFlags(F_TEXTCENTER)) {
            DibujarTextoCajaGUI(contexto, *estilo, nodo->elemento->texto, caja, color);
        } else {
            (void)fuente->DibujarTextoW(caja[0], caja[1] + ascenso, EstiloTextoGUI(*estilo, color),
                                        contexto, nodo->elemento->texto);
        }
        fila++;
    }
}

void CListBoxGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) {
        return;
    }
    const bool conBarra = BarraVisible();
    if (barra != nullptr) {
        // Refreshed on each draw, since the number of lines may have changed. A hidden bar also
        // stops receiving clicks through EnBarra.
        conBarra ? barra->QuitarFlags(F_HIDDEN) : barra->AnyadirFlags(F_HIDDEN);
    }
    const int32_t rect[4] = {x + dx, y + dy, w, h};
    DibujarFondo(contexto, rect);
    // The width of the text area, despite the name. With a padding of 4 and the bar at 180 it is
    // 176; without a bar, a list 200 wide gives 192.
    const int32_t derecha = conBarra ? barra->DarX() - PadX() : w - 2 * PadX();
    const int32_t area[4] = {rect[0] + PadX() + estilo->marcoTexto[0],
                             rect[1] + PadY() + estilo->marcoTexto[1], derecha,
                             h - 2 * PadY()};
    TRectViewport anterior;
    if (estilo->fuente != nullptr && RecortarViewportGUI(contexto, area, &anterior)) {
        DibujarLineas(contexto, area);
        (void)contexto->PonerViewportRect(anterior);
    }
    if (barra != nullptr) {
        barra->Dibujar(contexto, rect[0], rect[1]);
    }
}
