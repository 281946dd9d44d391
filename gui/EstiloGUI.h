#pragma once
// A style: the colours, paddings, sounds, flags and text layout that controls draw with, and the
// shared font, picture, texture, tooltip font and animated bitmap it names. Layout files describe
// styles (TDescEstiloGUI, gui/LectorGUI.h); the resource manager turns a description into one
// shared CEstiloGUI per name that every control of that style holds.
#include <cstdint>

#include "base/Texto.h"

class CBitmapAnimado;
class CFuente;
class CImagen;
class CTextura;

// Style flags of "*FLAGS" in a style block.
constexpr uint32_t F_TEXTCENTER = 0x1;
constexpr uint32_t F_ALPHABLENDIMG = 0x2;
constexpr uint32_t F_SCALEIMG = 0x4;     // picture stretched to the control
constexpr uint32_t F_TEXFRAME = 0x8;     // texture drawn as a nine-part frame
constexpr uint32_t F_TEXSCALE = 0x10;    // texture stretched instead of one texel per pixel
constexpr uint32_t F_TEXTWRAP = 0x20;
constexpr uint32_t F_PUSHDRAW = 0x40;
constexpr uint32_t F_DISABLEDRAW = 0x80;
constexpr uint32_t F_TEXTRIGHT = 0x100;
constexpr uint32_t F_TEXTJUST = 0x200;
constexpr uint32_t F_GLOW = 0x400;
constexpr uint32_t F_NO_SLIDER = 0x800;
constexpr uint32_t F_BLINK = 0x1000;

constexpr int kNumNombresFlagsEstilo = 13;
extern const TValorNombre kNombresFlagsEstilo[kNumNombresFlagsEstilo];

// Room of a resource or style name in a layout file: 299 characters and the terminator.
constexpr int kTamNombreRecursoGUI = 300;

// A sound code from its name: the first four characters, the first in the lowest byte, a shorter
// name padded with zero bytes; 0 for none.
uint32_t CodigoSonidoGUI(const char* nombre);

// The 27 values of a style, in the order layout descriptions and styles keep them.
struct TValoresEstiloGUI {
    uint32_t colorFondo = 0;            // "*CLRBACK"; nothing is filled when its alpha is 0
    uint32_t colorTexto = 0;            // "*CLRTEXT"
    uint32_t colorResaltado = 0;        // "*CLRHIGHLIGHT": pushed
    uint32_t colorEncima = 0;           // "*CLRROLLOVER": under the mouse
    uint32_t colorDeshabilitado = 0;    // "*CLRDISABLED"
    uint32_t colorFondoSeleccion = 0;   // "*CLRSELBACK"
    uint32_t colorTextoSeleccion = 0;   // "*CLRSELTEXT"
    uint32_t colorSombraTexto = 0;      // "*CLRSOMBRATEXT"
    uint32_t colorTextoTooltip = 0;     // "*CLRTOOLTIPTEXT"
    uint32_t colorFondoTooltip = 0;     // "*CLRTOOLTIPBACK"
    uint32_t colorMarcoTooltip = 0;     // "*CLRTOOLTIPMARQUEE"
    int32_t anchoBloque = 0;            // "*TEXBLOCKW": texels of one texture cell across
    int32_t altoBloque = 0;             // "*TEXBLOCKH"
    int32_t padX = 0;                   // "*PADX": padding, and a frame's border width
    int32_t padY = 0;                   // "*PADY"
    uint32_t sonidoAbajo = 0;           // "*SOUNDDOWN": press, focus move
    uint32_t sonidoArriba = 0;          // "*SOUNDUP": release, Escape
    uint32_t musica = 0;                // "*MUSIC": a screen's music
    uint32_t flags = 0;                 // F_TEXTCENTER ... F_BLINK
    int32_t marcoTexto[4] = {};         // "*MARCOTEXTO" x, y, w, h (w or h 0: the control's)
    float escalaX = 0.0f;               // "*SCALEX"
    float escalaY = 0.0f;               // "*SCALEY"
    float sombraOffsetX = 0.0f;         // "*SOMBRAOFFSETX"
    float sombraOffsetY = 0.0f;         // "*SOMBRAOFFSETY"
};

// The defaults a style block starts from.
TValoresEstiloGUI ValoresEstiloPorDefecto();

// What controls hold: the values and the shared resources, each one reference of the manager
// that made the style (none when it has no name or cannot be loaded).
class CEstiloGUI : public TValoresEstiloGUI {
public:
    bool TieneFlags(uint32_t mascara) const { return (flags & mascara) != 0; }

    CTextura* textura = nullptr;
    CFuente* fuente = nullptr;
    CImagen* imagen = nullptr;
    CFuente* fuenteTooltip = nullptr;  // without it no tooltip shows
    CBitmapAnimado* bitmapAnimado = nullptr;
    // The second style widgets use for their parts ("*ESTILOCOMPLEMENTARIO"); empty when none.
    char estiloComplementario[kTamNombreRecursoGUI] = {};
};
