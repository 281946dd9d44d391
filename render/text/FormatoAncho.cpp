#include "render/text/FormatoAncho.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Texto.h"

namespace {

// One conversion of the format: its flags, width and precision (-1 when absent), length
// modifier and conversion letter.
struct TConversion {
    std::string flags;
    int ancho = -1;
    int precision = -1;
    std::string longitud;
    char letra = 0;
};

// The output buffer, cut at its capacity.
class CSalidaAncha {
public:
    CSalidaAncha(char16_t* texto, size_t capacidad) : texto(texto), capacidad(capacidad) {}

    void Poner(char16_t c) {
        if (escritos + 1 < capacidad) {
            texto[escritos++] = c;
        }
    }
    void PonerEstrecho(const std::string& s) {
        for (char c : s) {
            Poner(static_cast<uint8_t>(c));
        }
    }
    // A text padded to the conversion's width on the left, or on the right with '-'.
    void PonerRelleno(const std::u16string& s, const TConversion& conversion) {
        const size_t ancho = conversion.ancho > 0 ? size_t(conversion.ancho) : 0;
        const size_t relleno = ancho > s.size() ? ancho - s.size() : 0;
        const bool izquierda = conversion.flags.find('-') != std::string::npos;
        if (!izquierda) {
            PonerEspacios(relleno);
        }
        for (char16_t c : s) {
            Poner(c);
        }
        if (izquierda) {
            PonerEspacios(relleno);
        }
    }
    size_t Terminar() {
        if (capacidad > 0) {
            texto[escritos] = 0;
        }
        return escritos;
    }

private:
    void PonerEspacios(size_t n) {
        for (size_t i = 0; i < n && escritos + 1 < capacidad; i++) {
            Poner(u' ');
        }
    }

    char16_t* texto;
    size_t capacidad;
    size_t escritos = 0;
};

bool EsDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A character that can belong to a conversion (not the terminator).
bool EsAscii(char16_t c) {
    return c != 0 && c < 0x80;
}

// Widths and precisions beyond this are taken as this: the output is cut long before.
constexpr int kMaximaCantidad = 100000;

// Decimal digits at the cursor, capped.
int LeerNumero(const char16_t*& cursor) {
    int numero = 0;
    for (; EsDigito(*cursor); cursor++) {
        numero = std::min(numero * 10 + int(*cursor - u'0'), kMaximaCantidad);
    }
    return numero;
}

// A width or precision: digits, or '*' taking an int argument.
int LeerCantidad(const char16_t*& cursor, va_list& argumentos) {
    if (*cursor == u'*') {
        cursor++;
        return std::clamp(va_arg(argumentos, int), -kMaximaCantidad, kMaximaCantidad);
    }
    return LeerNumero(cursor);
}

// Parses the conversion after a '%'; the cursor ends past its letter (or at the terminator).
TConversion LeerConversion(const char16_t*& cursor, va_list& argumentos) {
    TConversion conversion;
    for (; EsAscii(*cursor) && std::strchr("-+ #0", static_cast<char>(*cursor)) != nullptr;
         cursor++) {
        conversion.flags += static_cast<char>(*cursor);
    }
    if (*cursor == u'*' || EsDigito(*cursor)) {
        const int ancho = LeerCantidad(cursor, argumentos);
        if (ancho < 0) {  // a negative '*' width means left alignment
            conversion.flags += '-';
        }
        conversion.ancho = std::abs(ancho);
    }
    if (*cursor == u'.') {
        cursor++;
        conversion.precision = std::max(LeerCantidad(cursor, argumentos), -1);
    }
    for (; EsAscii(*cursor) && std::strchr("hlqjztL", static_cast<char>(*cursor)) != nullptr;
         cursor++) {
        conversion.longitud += static_cast<char>(*cursor);
    }
    if (EsAscii(*cursor)) {
        conversion.letra = static_cast<char>(*cursor++);
    }
    return conversion;
}

// The narrow printf format of a numeric conversion.
std::string FormatoEstrecho(const TConversion& conversion) {
    // Appended piece by piece: over a literal + string GCC 12 warns of an overlap that cannot
    // happen (-Wrestrict, its bug 105329).
    std::string formato = "%";
    formato += conversion.flags;
    if (conversion.ancho >= 0) {
        formato += std::to_string(conversion.ancho);
    }
    if (conversion.precision >= 0) {
        formato += '.';
        formato += std::to_string(conversion.precision);
    }
    return formato + conversion.longitud + conversion.letra;
}

template <class T>
std::string FormatearValor(const TConversion& conversion, T valor) {
    const std::string formato = FormatoEstrecho(conversion);
    const int longitud = std::snprintf(nullptr, 0, formato.c_str(), valor);
    if (longitud <= 0) {
        return {};
    }
    std::vector<char> texto(size_t(longitud) + 1);
    std::snprintf(texto.data(), texto.size(), formato.c_str(), valor);
    return std::string(texto.data(), size_t(longitud));
}

std::string FormatearEntero(const TConversion& conversion, va_list& argumentos) {
    const std::string& l = conversion.longitud;
    if (l == "ll" || l == "q") {
        return FormatearValor(conversion, va_arg(argumentos, long long));
    }
    if (l == "l") {
        return FormatearValor(conversion, va_arg(argumentos, long));
    }
    if (l == "z") {
        return FormatearValor(conversion, va_arg(argumentos, size_t));
    }
    if (l == "j") {
        return FormatearValor(conversion, va_arg(argumentos, intmax_t));
    }
    if (l == "t") {
        return FormatearValor(conversion, va_arg(argumentos, ptrdiff_t));
    }
    return FormatearValor(conversion, va_arg(argumentos, int));
}

std::string FormatearReal(const TConversion& conversion, va_list& argumentos) {
    if (conversion.longitud == "L") {
        return FormatearValor(conversion, va_arg(argumentos, long double));
    }
    TConversion sinLongitud = conversion;
    sinLongitud.longitud.clear();
    return FormatearValor(sinLongitud, va_arg(argumentos, double));
}

// The text of %s or %hs, cut at the precision.
std::u16string TextoArgumento(const TConversion& conversion, va_list& argumentos) {
    std::u16string texto;
    if (conversion.longitud == "h") {
        const char* estrecho = va_arg(argumentos, const char*);
        const size_t largo = estrecho != nullptr ? std::strlen(estrecho) : 0;
        texto.resize(largo + 1);
        AAncho(texto.data(), estrecho, int(largo + 1));
        texto.resize(largo);
    } else {
        const char16_t* ancho = va_arg(argumentos, const char16_t*);
        texto = ancho != nullptr ? ancho : u"(null)";
    }
    if (conversion.precision >= 0 && texto.size() > size_t(conversion.precision)) {
        texto.resize(size_t(conversion.precision));
    }
    return texto;
}

// A %c: UTF-16 unless %hc, which widens a Windows-1252 character.
char16_t CaracterArgumento(const TConversion& conversion, va_list& argumentos) {
    const int valor = va_arg(argumentos, int);
    if (conversion.longitud != "h") {
        return static_cast<char16_t>(valor);
    }
    const char estrecho[2] = {static_cast<char>(valor), 0};
    char16_t ancho[2] = {};
    AAncho(ancho, estrecho, 2);
    return ancho[0];
}

void PonerConversion(CSalidaAncha& salida, const TConversion& conversion,
                     va_list& argumentos) {
    switch (conversion.letra) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            salida.PonerEstrecho(FormatearEntero(conversion, argumentos));
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            salida.PonerEstrecho(FormatearReal(conversion, argumentos));
            break;
        case 'p':
            salida.PonerEstrecho(FormatearValor(conversion, va_arg(argumentos, void*)));
            break;
        case 's':
            salida.PonerRelleno(TextoArgumento(conversion, argumentos), conversion);
            break;
        case 'c':
            salida.PonerRelleno(std::u16string(1, CaracterArgumento(conversion, argumentos)),
                                conversion);
            break;
        case 'n':
            // Writing through an argument is no service of a text formatter.
            (void)va_arg(argumentos, void*);
            break;
        case '%':
            salida.Poner(u'%');
            break;
        default:
            break;
    }
}

}  // namespace

size_t FormatearAncho(char16_t* salida, size_t capacidad, const char16_t* formato,
                      va_list argumentos) {
    CSalidaAncha texto(salida, capacidad);
    va_list copia;
    va_copy(copia, argumentos);
    for (const char16_t* cursor = formato; cursor != nullptr && *cursor != 0;) {
        if (*cursor != u'%') {
            texto.Poner(*cursor++);
            continue;
        }
        cursor++;
        PonerConversion(texto, LeerConversion(cursor, copia), copia);
    }
    va_end(copia);
    return texto.Terminar();
}
