#pragma once
// What the toolkit's widgets share: their parameter texts, the text-key lookup of given texts,
// the blink clock, sounds that a disabled widget keeps quiet, and text drawn in a style.
#include <cstdint>
#include <string>

#include "render/text/EstiloTexto.h"

class CControlGUI;
class CEstiloGUI;

// The value of the parameter (the next word after "name=" or "name:"), at most tamano - 1
// characters; false when the text does not name it.
bool LeerParametroGUI(const char* parametros, const char* nombre, char* salida, int tamano);
// An integer parameter; the default when absent or not a number.
int32_t LeerParametroEnteroGUI(const char* parametros, const char* nombre, int32_t porDefecto);

// Sets the control's text: the localised text when the key has one (PonerTextoW), else the
// narrow text itself (PonerTexto). Nothing for null.
void PonerTextoClaveGUI(CControlGUI* control, const char* texto);

// Milliseconds of the blink clock; a blinking colour is on while bit 7 of it is set.
uint32_t TiempoParpadeoGUI();
// Holds the blink clock at a time (tests comparing pictures); null lets it follow the clock again.
void FijarTiempoParpadeoGUI(const uint32_t* tiempo);
bool ParpadeoEncendidoGUI();

// Plays the code unless the control is disabled.
void TocarSonidoWidget(const CControlGUI& control, uint32_t codigo);

// The text style of a widget's style in a colour: its scale, shadow colour and shadow offset.
TEstiloTexto EstiloTextoGUI(const CEstiloGUI& estilo, uint32_t color);

// Length of a wide text (0 for null).
int32_t LongitudAncha(const char16_t* texto);

class CRenderContext;

// The text in the style's font inside the box {x, y, w, h}: centred vertically, and centred
// (F_TEXTCENTER), right-aligned (F_TEXTRIGHT) or from the left across. Nothing without a font.
void DibujarTextoCajaGUI(CRenderContext* contexto, const CEstiloGUI& estilo,
                         const char16_t* texto, const int32_t caja[4], uint32_t color);
// The style's text box inside a control's rectangle {x, y, w, h}: "*MARCOTEXTO" offsets, a width
// or height of 0 giving the control's.
void CajaTextoGUI(const CEstiloGUI& estilo, const int32_t rect[4], int32_t caja[4]);

struct TRectViewport;
// Cuts the viewport to the rectangle {x, y, w, h}, keeping the old one in anterior; false (the
// viewport untouched) when nothing of the rectangle is left.
bool RecortarViewportGUI(CRenderContext* contexto, const int32_t rect[4], TRectViewport* anterior);

class CSliderGUI;
class CVentanaGUI;
// The vertical scroll bar of a text or list window, added as its child: the complementary style
// (else the window's own), as wide as that style's TEXBLOCKW (10 without one), along the right
// edge inside the paddings, positions 0 to rango. Null when it cannot be made.
CSliderGUI* CrearBarraGUI(CVentanaGUI* ventana, int32_t padX, int32_t padY, int32_t rango);

// A copy of the wide text allocated with Reservar (freed with Liberar); null for null or when out
// of memory.
char16_t* CopiarTextoAnchoGUI(const char16_t* texto);

// The localised text of the key, else the narrow text itself widened ("" for null).
std::u16string TextoClaveGUI(const char* texto);

struct TPuntoPantalla;
// A pixel position as the render context takes it.
TPuntoPantalla PuntoGUI(int32_t px, int32_t py);

// The state colour of a button or check box: CLRTEXT, CLRDISABLED when disabled, CLRHIGHLIGHT
// when pushed; CLRSELTEXT while focused and CLRROLLOVER while under the mouse, when blinking on.
uint32_t ColorEstadoGUI(const CControlGUI& control, const CEstiloGUI& estilo);

// The wheel of a window with a scroll bar: inside it goes to the bar (the window's answer is not
// F_TRANSPARENTE); outside it is not handled.
bool RuedaEnBarraGUI(const CControlGUI& ventana, CSliderGUI* barra, int32_t px, int32_t py,
                     uint32_t botones, int32_t delta, bool dentro);

// The start of drawing a widget that clips to itself: false when it is inert, hidden or without a
// style, or when nothing of its rectangle is left in the viewport. Otherwise rect holds its
// rectangle at (dx, dy), the viewport is cut to it and anterior holds the old one.
bool EmpezarDibujoGUI(const CControlGUI& control, CRenderContext* contexto, int32_t dx, int32_t dy,
                      int32_t rect[4], TRectViewport* anterior);
