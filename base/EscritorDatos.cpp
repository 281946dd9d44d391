/*
 * Writes nested keyword records as text through a CFichero, either one it opened or one lent by
 * the caller. Opening writes the outer brace and sets the depth to 1; from then on the depth
 * drives both the indentation and the number of braces still to close. Record methods write a key
 * line and then append values, each with its own leading blank, so further values can follow on
 * the same line. A short write only sets a flag, and Cerrar reports it once for the whole file.
 */
#include "base/EscritorDatos.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Fichero.h"

namespace {

// Room for one formatted number with its leading blank.
constexpr int kTamNumero = 48;
// Smaller magnitudes are written as 0.
constexpr float kMagnitudMinima = 0.0001f;
// Significant digits of a float, as "%g" writes it.
constexpr int kDigitosFloat = 6;

// Rounds to the decimals given: the scaled value plus or minus 0.49, truncated. A value whose
// scaled form does not fit in 32 bits is left as it is.
float Redondear(float valor, int decimales) {
    if (decimales <= 0) {
        return valor;
    }
    float potencia = 1.0f;
    for (int i = 0; i < decimales; ++i) {
        potencia *= 10.0f;
    }
    float producto = valor * potencia;
    // With one decimal, 1.26 becomes 12.6, then 13.09, and gives 1.3; an exact half such as 1.25
    // becomes 12.99 and falls to 1.2.
    producto += producto > 0.0f ? 0.49f : -0.49f;
    // Written as a negated range so that NaN, which fails both comparisons, also returns here
    // instead of reaching the integer cast, which is undefined for it.
    if (!(producto > -2147483648.0f && producto < 2147483648.0f)) {
        return valor;
    }
    return float(int32_t(producto)) / potencia;
}

// The blank and the number; to_chars writes the C locale's form whatever the user's locale is.
template <class... Formato>
std::string Numero(Formato... formato) {
    char texto[kTamNumero] = {' '};
    // to_chars adds no terminator, so the string is built from the end pointer it returns.
    const auto fin = std::to_chars(texto + 1, texto + sizeof texto, formato...).ptr;
    return std::string(texto, fin);
}

}  // namespace

CEscritorDatos::~CEscritorDatos() {
    Abandonar();
}

int CEscritorDatos::Abrir(const char* nombre) {
    Abandonar();
    return Empezar(AbrirFichero(nombre, FICHERO_ESCRITURA_BINARIA), true);
}

int CEscritorDatos::AbrirSobreFichero(CFichero* nuevo) {
    Abandonar();
    return Empezar(nuevo, false);
}

void CEscritorDatos::Abandonar() {
    // Whoever needs to know whether the text reached the disk closes the writer itself.
    static_cast<void>(Cerrar());
}

int CEscritorDatos::Empezar(CFichero* nuevo, bool esPropio) {
    profundidad = 1;
    propio = esPropio;
    if (!nuevo || !nuevo->EstaAbierto()) {
        // A file the writer opened is released here on failure; a lent one stays untouched with
        // its caller.
        if (propio) {
            CerrarFichero(nuevo);
        }
        return 1;
    }
    fichero = nuevo;
    // Must come before the first write, because Escribir ignores everything while the writer is
    // closed.
    abierto = true;
    Escribir("{");
    return 0;
}

int CEscritorDatos::Cerrar() {
    if (!abierto) {
        return 0;
    }
    // Blocks the caller left open are closed too, down to the outer brace, which lands at depth 0
    // without a tab.
    while (profundidad > 0) {
        CerrarBloque();
    }
    Escribir("\r\n");
    // Buffered text may fail only when it is flushed, so this comes before the file is released:
    // CerrarFichero returns no result.
    if (fichero->Vaciar() != 0) {
        fallo = true;
    }
    if (propio) {
        CerrarFichero(fichero);
    }
    fichero = nullptr;
    abierto = false;
    const int resultado = fallo ? 1 : 0;
    // Cleared so that a failure in this file does not count against the next one opened with the
    // same writer.
    fallo = false;
    return resultado;
}

void CEscritorDatos::Escribir(const char* texto, size_t longitud) {
    // The flag stays set until Cerrar, so callers need not check each record.
    if (abierto && fichero->Escribir(texto, 1, longitud) != longitud) {
        fallo = true;
    }
}

void CEscritorDatos::Escribir(const char* texto) {
    Escribir(texto, std::strlen(texto));
}

void CEscritorDatos::NuevaLinea(int tabuladores) {
    Escribir("\r\n");
    for (int i = 0; i < tabuladores; ++i) {
        Escribir("\t");
    }
}

void CEscritorDatos::EscribirClave(const char* clave) {
    NuevaLinea(profundidad);
    // "COLOR" and "*COLOR" both give "*COLOR"; a null key gives a lone "*".
    if (!clave || clave[0] != '*') {
        Escribir("*");
    }
    Escribir(clave ? clave : "");
}

void CEscritorDatos::AbrirBloque(const char* clave, const char* valor) {
    EscribirClave(clave);
    if (valor) {
        EscribirValorTexto(valor);
    }
    // The depth grows only after the brace, so "{" lines up with its key and the records inside
    // get one tab more.
    NuevaLinea(profundidad);
    Escribir("{");
    profundidad++;
}

void CEscritorDatos::CerrarBloque() {
    // Surplus calls write nothing, which keeps the depth from going negative.
    if (profundidad < 1) {
        return;
    }
    // Lowered first so that "}" gets the same indentation as its "{".
    profundidad--;
    NuevaLinea(profundidad);
    Escribir("}");
}

void CEscritorDatos::EscribirTexto(const char* clave, const char* texto) {
    if (texto && texto[0]) {
        EscribirClave(clave);
        EscribirValorTexto(texto);
    }
}

void CEscritorDatos::EscribirTextoAncho(const char* clave, const char16_t* texto) {
    if (texto && texto[0]) {
        EscribirClave(clave);
        EscribirValorTextoAncho(texto);
    }
}

void CEscritorDatos::EscribirEntero(const char* clave, int valor) {
    EscribirClave(clave);
    EscribirValorEntero(valor);
}

void CEscritorDatos::EscribirHex(const char* clave, int valor) {
    EscribirClave(clave);
    EscribirValorHex(valor);
}

void CEscritorDatos::EscribirFloat(const char* clave, float valor, int decimales) {
    EscribirClave(clave);
    EscribirValorFloat(valor, decimales);
}

void CEscritorDatos::EscribirBool(const char* clave, bool valor) {
    EscribirClave(clave);
    EscribirValorBool(valor);
}

void CEscritorDatos::EscribirVector3(const char* clave, const float* valores, int decimales) {
    EscribirClave(clave);
    EscribirValorVector3(valores, decimales);
}

void CEscritorDatos::EscribirVector2(const char* clave, const float* valores, int decimales) {
    EscribirClave(clave);
    EscribirValorVector2(valores, decimales);
}

void CEscritorDatos::EscribirValorTexto(const char* texto) {
    Escribir(" \"");
    // The format has no escape: a double quote would end the text early and lose the fields
    // after it, so it is written as a single quote.
    for (const char* resto = texto ? texto : ""; *resto != '\0';) {
        // Copies whole runs between quotes: 5" x is written as the run 5, a single quote and the
        // run " x".
        const size_t tramo = std::strcspn(resto, "\"");
        Escribir(resto, tramo);
        resto += tramo;
        if (*resto == '"') {
            Escribir("'");
            ++resto;
        }
    }
    Escribir("\"");
}

// The text "Sí" gives the values 2 83 237: the count of UTF-16 units, then each unit in decimal. A
// null text gives a count of 0.
void CEscritorDatos::EscribirValorTextoAncho(const char16_t* texto) {
    const size_t longitud = texto ? std::char_traits<char16_t>::length(texto) : 0;
    Escribir(" ");
    EscribirValorEntero(int(longitud));
    for (size_t i = 0; i < longitud; ++i) {
        EscribirValorEntero(int(texto[i]));
    }
}

void CEscritorDatos::EscribirValorEntero(int valor) {
    const std::string texto = Numero(valor);
    Escribir(texto.data(), texto.size());
}

void CEscritorDatos::EscribirValorHex(int valor) {
    const uint32_t sinSigno = uint32_t(valor);
    // 65535 stays decimal, 65536 becomes 0x10000 and -1 becomes 0xffffffff.
    if (sinSigno < 0x10000) {
        EscribirValorEntero(valor);
        return;
    }
    // Numero puts a blank first; it is cut off so that "0x" can stand between the blank and the
    // digits.
    const std::string texto = " 0x" + Numero(sinSigno, 16).substr(1);
    Escribir(texto.data(), texto.size());
}

void CEscritorDatos::EscribirValorFloat(float valor, int decimales) {
    const float redondeado = Redondear(valor, decimales);
    // Tested after rounding, so 0.004 with two decimals also ends as a plain 0, and a negative
    // zero loses its sign.
    if (std::fabs(redondeado) < kMagnitudMinima) {
        Escribir(" 0");
        return;
    }
    const std::string texto =
        Numero(double(redondeado), std::chars_format::general, kDigitosFloat);
    Escribir(texto.data(), texto.size());
}

void CEscritorDatos::EscribirValorBool(bool valor) {
    Escribir(valor ? " 1" : " 0");
}

// valores must point to at least three floats.
void CEscritorDatos::EscribirValorVector3(const float* valores, int decimales) {
    for (int i = 0; i < 3; ++i) {
        EscribirValorFloat(valores[i], decimales);
    }
}

void CEscritorDatos::EscribirValorVector2(const float* valores, int decimales) {
    for (int i = 0; i < 2; ++i) {
        EscribirValorFloat(valores[i], decimales);
    }
}
