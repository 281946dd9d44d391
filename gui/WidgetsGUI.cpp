/*
 * Gives the widgets their common steps for reading parameters, resolving texts, choosing colours
 * and drawing. A widget's drawing starts in EmpezarDibujoGUI, which cuts the viewport through
 * RecortarViewportGUI; the text box, the state colour and the text itself come from separate
 * helpers that can follow it. After a true result the caller has to put the saved viewport back.
 * The only state kept here is the held blink time, which every blinking colour shares.
 */
#include "gui/WidgetsGUI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/GestorMemoria.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "gui/ControlGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/SliderGUI.h"
#include "gui/VentanaGUI.h"
#include "platform/Time.h"
#include "render/draw/RenderContext.h"
#include "render/text/Fuente.h"

// salida is left untouched when the result is false. tamano must be at least 1, because the first
// character is written before the word is extracted.
bool LeerParametroGUI(const char* parametros, const char* nombre, char* salida, int tamano) {
    const char* valor = parametros != nullptr ? BuscarParametro(parametros, nombre) : nullptr;
    if (valor == nullptr) {
        return false;
    }
    salida[0] = '\0';
    (void)ExtraerPalabra(salida, tamano, valor);
    return true;
}

int32_t LeerParametroEnteroGUI(const char* parametros, const char* nombre, int32_t porDefecto) {
    char valor[32];
    if (!LeerParametroGUI(parametros, nombre, valor, sizeof valor)) {
        return porDefecto;
    }
    char* fin = nullptr;
    // Base 0 accepts prefixes: "0x10" gives 16 and "010" gives 8. Only a text without leading
    // digits falls back to the default, so "12abc" gives 12.
    const long numero = std::strtol(valor, &fin, 0);
    return fin == valor ? porDefecto : static_cast<int32_t>(numero);
}

void PonerTextoClaveGUI(CControlGUI* control, const char* texto) {
    if (texto == nullptr) {
        return;
    }
    // An empty text skips the lookup and is set as it is, which empties the control.
    const char16_t* localizado = texto[0] != '\0' ? DarTextoPorClave(texto) : nullptr;
    if (localizado != nullptr) {
        control->PonerTextoW(localizado);
    } else {
        control->PonerTexto(texto);
    }
}

namespace {
bool parpadeoFijo = false;
uint32_t tiempoParpadeoFijo = 0;
}  // namespace

uint32_t TiempoParpadeoGUI() {
    return parpadeoFijo ? tiempoParpadeoFijo : plat::TickCount();
}

// The time is copied, so the pointer need not outlive the call.
void FijarTiempoParpadeoGUI(const uint32_t* tiempo) {
    parpadeoFijo = tiempo != nullptr;
    tiempoParpadeoFijo = tiempo != nullptr ? *tiempo : 0;
}

// Bit 7 changes every 128 ms: at 300 (256 + 44) it is off, at 400 (256 + 144) it is on.
bool ParpadeoEncendidoGUI() {
    return (TiempoParpadeoGUI() & 0x80) != 0;
}

void TocarSonidoWidget(const CControlGUI& control, uint32_t codigo) {
    if (!control.TieneFlags(F_DISABLED)) {
        CControlGUI::TocarSonido(codigo);
    }
}

TEstiloTexto EstiloTextoGUI(const CEstiloGUI& estilo, uint32_t color) {
    TEstiloTexto texto;
    texto.color = color;
    texto.colorSombra = estilo.colorSombraTexto;
    texto.escalaX = estilo.escalaX;
    texto.escalaY = estilo.escalaY;
    texto.sombraX = estilo.sombraOffsetX;
    texto.sombraY = estilo.sombraOffsetY;
    return texto;
}

int32_t LongitudAncha(const char16_t* texto) {
    int32_t n = 0;
    while (texto != nullptr && texto[n] != u'\0') {
        n++;
    }
    return n;
}

void DibujarTextoCajaGUI(CRenderContext* contexto, const CEstiloGUI& estilo,
                         const char16_t* texto, const int32_t caja[4], uint32_t color) {
    if (estilo.fuente == nullptr || texto == nullptr) {
        return;
    }
    const TEstiloTexto estiloTexto = EstiloTextoGUI(estilo, color);
    int32_t minX = 0, minY = 0, ancho = 0, alto = 0;
    estilo.fuente->MedirTextoW(0, 0, &minX, &minY, &ancho, &alto, estiloTexto, texto);
    // The text is measured from (0, 0), and subtracting minX and minY puts its measured edge, not
    // its origin, on the box. With a box at 10 that is 100 wide, minX 2 and a text 40 wide,
    // centring gives 10 - 2 + 30 = 38. A text wider than the box sticks out, as nothing is clipped
    // here.
    int32_t px = caja[0] - minX;
    if (estilo.TieneFlags(F_TEXTCENTER)) {
        px += (caja[2] - ancho) / 2;
    } else if (estilo.TieneFlags(F_TEXTRIGHT)) {
        px += caja[2] - ancho;
    }
    const int32_t py = caja[1] - minY + (caja[3] - alto) / 2;
    estilo.fuente->DibujarTextoW(px, py, estiloTexto, contexto, texto);
}

void CajaTextoGUI(const CEstiloGUI& estilo, const int32_t rect[4], int32_t caja[4]) {
    caja[0] = rect[0] + estilo.marcoTexto[0];
    caja[1] = rect[1] + estilo.marcoTexto[1];
    caja[2] = estilo.marcoTexto[2] != 0 ? estilo.marcoTexto[2] : rect[2];
    caja[3] = estilo.marcoTexto[3] != 0 ? estilo.marcoTexto[3] : rect[3];
}

// Intersects the rectangle with the current viewport: x 90 and width 50 in a viewport 100 wide
// from 0 leave x 90 and width 10. anterior is filled even when the result is false.
bool RecortarViewportGUI(CRenderContext* contexto, const int32_t rect[4],
                         TRectViewport* anterior) {
    contexto->DarViewport(anterior);
    const int32_t x0 = std::max(rect[0], anterior->x);
    const int32_t y0 = std::max(rect[1], anterior->y);
    const int32_t x1 = std::min(rect[0] + rect[2], anterior->x + anterior->ancho);
    const int32_t y1 = std::min(rect[1] + rect[3], anterior->y + anterior->alto);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) {
        return false;
    }
    (void)contexto->PonerViewportRect({x0, y0, x1 - x0, y1 - y0});
    return true;
}

CSliderGUI* CrearBarraGUI(CVentanaGUI* ventana, int32_t padX, int32_t padY, int32_t rango) {
    constexpr int32_t kAnchoPorDefecto = 10;
    CGestorRecursosGUI* gestor = ventana->DarGestor();
    const CEstiloGUI* estiloVentana = ventana->DarEstilo();
    const char* nombre = ventana->DarNombreEstilo();
    if (estiloVentana != nullptr && estiloVentana->estiloComplementario[0] != '\0') {
        nombre = estiloVentana->estiloComplementario;
    }
    // The style is fetched just to read its width and released again; the slider receives it by
    // name. nombre points into the window's data, so it stays usable after the release.
    const CEstiloGUI* estiloBarra =
        gestor != nullptr && nombre[0] != '\0' ? gestor->DarEstilo(nombre) : nullptr;
    const int32_t ancho = estiloBarra != nullptr && estiloBarra->anchoBloque > 0
                              ? estiloBarra->anchoBloque
                              : kAnchoPorDefecto;
    if (estiloBarra != nullptr) {
        gestor->LiberarEstilo(estiloBarra);
    }
    // A window of 200 by 100 with paddings 4 and 6 and a bar 10 wide gives x 186, y 6 and height
    // 88.
    const int32_t rect[4] = {ventana->DarAncho() - padX - ancho, padY, ancho,
                             ventana->DarAlto() - 2 * padY};
    TDescControlGUI desc;
    desc.padre = ventana;
    desc.rect = rect;
    desc.nombreEstilo = nombre;
    auto* barra = new CSliderGUI;
    // Anything but 0 is a failure; the bar is not yet a child then, so it can be deleted here.
    if (barra->InitSlider(desc, rango, 0, false, 0, F_NOFOCUS | ST_NORMAL, nullptr) != 0) {
        delete barra;
        return nullptr;
    }
    ventana->AnyadirHijo(barra);
    return barra;
}

char16_t* CopiarTextoAnchoGUI(const char16_t* texto) {
    if (texto == nullptr) {
        return nullptr;
    }
    const int32_t n = LongitudAncha(texto);
    auto* copia = static_cast<char16_t*>(Reservar(sizeof(char16_t) * size_t(n + 1)));
    if (copia != nullptr) {
        // n + 1 takes the terminator along.
        std::char_traits<char16_t>::copy(copia, texto, size_t(n + 1));
    }
    return copia;
}

std::u16string TextoClaveGUI(const char* texto) {
    if (texto == nullptr || texto[0] == '\0') {
        return {};
    }
    if (const char16_t* localizado = DarTextoPorClave(texto)) {
        return localizado;
    }
    // The buffer has room for one unit per byte plus the terminator. It is then cut at the first
    // zero, as the conversion may fill less.
    std::u16string ancho(std::strlen(texto) + 1, u'\0');
    (void)AAnchoN(ancho.data(), texto, static_cast<int>(ancho.size()));
    ancho.resize(std::char_traits<char16_t>::length(ancho.c_str()));
    return ancho;
}

TPuntoPantalla PuntoGUI(int32_t px, int32_t py) {
    return {static_cast<float>(px), static_cast<float>(py)};
}

// Later tests win: under the mouse beats focused, and both beat disabled and pushed. They apply
// only while the blink is on, so the colour alternates with the one chosen before.
uint32_t ColorEstadoGUI(const CControlGUI& control, const CEstiloGUI& estilo) {
    uint32_t color = estilo.colorTexto;
    if (control.TieneFlags(F_DISABLED)) {
        color = estilo.colorDeshabilitado;
    } else if (control.DarEstado() == ST_PUSHED) {
        color = estilo.colorResaltado;
    }
    const bool encendido = ParpadeoEncendidoGUI();
    if (control.TieneFlags(F_HASFOCUS) && encendido) color = estilo.colorTextoSeleccion;
    if (control.TieneFlags(F_ROLLOVER) && encendido) color = estilo.colorEncima;
    return color;
}

// The bar is called with dentro true because the wheel counts anywhere in the window, not just
// over the bar. Its answer is ignored, and the point is made relative to the window first.
bool RuedaEnBarraGUI(const CControlGUI& ventana, CSliderGUI* barra, int32_t px, int32_t py,
                     uint32_t botones, int32_t delta, bool dentro) {
    if (!dentro) {
        return false;
    }
    if (barra != nullptr) {
        (void)barra->RuedaRaton(px - ventana.DarX(), py - ventana.DarY(), botones, delta, true);
    }
    return !ventana.TieneFlags(F_TRANSPARENTE);
}

// If the first test fails, rect and anterior are not written. If the clipping fails they are
// filled, but the viewport has not changed and needs no restoring.
bool EmpezarDibujoGUI(const CControlGUI& control, CRenderContext* contexto, int32_t dx, int32_t dy,
                      int32_t rect[4], TRectViewport* anterior) {
    if (!control.Inicializado() || control.TieneFlags(F_HIDDEN) || control.DarEstilo() == nullptr) {
        return false;
    }
    rect[0] = control.DarX() + dx;
    rect[1] = control.DarY() + dy;
    rect[2] = control.DarAncho();
    rect[3] = control.DarAlto();
    return RecortarViewportGUI(contexto, rect, anterior);
}
