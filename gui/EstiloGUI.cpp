/*
 * Supplies the fixed data behind styles: the flag names, the packing of sound names into codes,
 * and the starting values of a style.
 */
#include "gui/EstiloGUI.h"

// The size is fixed by kNumNombresFlagsEstilo, which must grow with each new flag; a count that is
// too high leaves an entry with a null name.
const TValorNombre kNombresFlagsEstilo[kNumNombresFlagsEstilo] = {
    {F_TEXTCENTER, "F_TEXTCENTER"}, {F_ALPHABLENDIMG, "F_ALPHABLENDIMG"},
    {F_SCALEIMG, "F_SCALEIMG"},     {F_TEXFRAME, "F_TEXFRAME"},
    {F_TEXSCALE, "F_TEXSCALE"},     {F_TEXTWRAP, "F_TEXTWRAP"},
    {F_PUSHDRAW, "F_PUSHDRAW"},     {F_DISABLEDRAW, "F_DISABLEDRAW"},
    {F_TEXTRIGHT, "F_TEXTRIGHT"},   {F_TEXTJUST, "F_TEXTJUST"},
    {F_GLOW, "F_GLOW"},             {F_NO_SLIDER, "F_NO_SLIDER"},
    {F_BLINK, "F_BLINK"},
};

uint32_t CodigoSonidoGUI(const char* nombre) {
    uint32_t codigo = 0;
    for (int i = 0; i < 4 && nombre != nullptr && nombre[i] != '\0'; i++) {
        // The cast to uint8_t stops characters above 127 from spreading sign bits over the others.
        // "AB" gives 0x4241.
        codigo |= uint32_t(uint8_t(nombre[i])) << (8 * i);
    }
    return codigo;
}

TValoresEstiloGUI ValoresEstiloPorDefecto() {
    // Fields not set below keep the struct's zeros: no padding, sounds or flags.
    TValoresEstiloGUI valores;
    valores.colorFondo = 0xff000000;
    valores.colorTexto = 0xffffffff;
    valores.colorResaltado = 0xff808080;
    valores.colorEncima = 0xff404040;
    valores.colorDeshabilitado = 0xff808080;
    valores.colorFondoSeleccion = 0xffffffff;
    valores.colorTextoSeleccion = 0xff000000;
    valores.colorSombraTexto = 0xff000000;
    valores.colorFondoTooltip = 0xffffffff;
    valores.colorTextoTooltip = 0xff000000;
    valores.colorMarcoTooltip = 0xff000000;
    valores.escalaX = 1.0f;
    valores.escalaY = 1.0f;
    valores.sombraOffsetX = 1.0f;
    valores.sombraOffsetY = 1.0f;
    return valores;
}
