#pragma once
// Reads a narrow (Windows-1252) or wide (UTF-16) text one character at a time and applies the
// inline style codes it meets to the current style, so drawing, measuring and applying codes all
// see the same characters:
//   8  then 1 to 4 hexadecimal digits: the colour, one digit per channel (times 17), the last
//      digit blue, then green, red and alpha; with fewer than 4 digits alpha is 255 and the
//      missing channels 0.
//   11 then the same: the shadow colour.
//   7  then a letter and decimal digits: scale x for X (either case), scale y for any other
//      letter, the number divided by 100.
// A '-' right after a code's digits is taken with it, so that a digit after it is text. A code
// without digits takes the field from the base style (or leaves it without one). Only values
// below 256 are codes. A text that ends inside a code ends there: the reader never moves past
// the terminator.
#include <cstdint>

#include "render/text/EstiloTexto.h"

constexpr uint32_t kCodigoEscala = 7;
constexpr uint32_t kCodigoColor = 8;
constexpr uint32_t kCodigoSombra = 11;

class CLectorTexto {
public:
    // A null text reads as empty.
    explicit CLectorTexto(const char* texto) : estrecho(texto) {}
    explicit CLectorTexto(const char16_t* texto) : ancho(texto) {}

    // The next character that is not a code, after applying every code before it to the style;
    // 0 at the end of the text.
    uint32_t LeerCaracter(TEstiloTexto& estilo);

private:
    // The character at the reading position (0 at the end), and a step past it (none at the end).
    uint32_t Mirar() const;
    void Avanzar();
    uint32_t Tomar();
    // Up to four hexadecimal digits as a colour into the field.
    void LeerColor(TEstiloTexto& estilo, uint32_t TEstiloTexto::* campo);
    // A letter and decimal digits as a scale.
    void LeerEscala(TEstiloTexto& estilo);
    // The '-' that may close a code's digits.
    void SaltarGuion();

    const char* estrecho = nullptr;
    const char16_t* ancho = nullptr;
};
