/*
 * Sets, copies and converts the tagged values that scripts work with. The Poner methods here write
 * their part of the union and then the tag, and copying goes through those same methods, so a
 * short string does not cost a move of the whole payload. The conversions switch on the tag and
 * return 1 for kinds they lack. Numbers and text are converted by fixed C rules, so a script gives
 * the same result under any user locale.
 */
#include "script/ValorScript.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "base/Texto.h"

namespace {

// Below this magnitude a float is FALSE.
constexpr float kUmbralVerdadero = 0.0001f;

}  // namespace

// Works because the pointer codes follow the base codes in the same order, 4 further on:
// SCRIPT_FLOAT, 2, gives 6. New codes must keep both runs aligned.
int32_t TipoPunteroScript(int32_t tipo) {
    if (tipo >= SCRIPT_HANDLE && tipo <= SCRIPT_BOOL) {
        return tipo + (SCRIPT_PUNTERO_HANDLE - SCRIPT_HANDLE);
    }
    return -1;
}

bool EsTipoPunteroScript(int32_t tipo) {
    return tipo >= SCRIPT_PUNTERO_HANDLE && tipo <= SCRIPT_PUNTERO_BOOL;
}

// to_chars adds no terminator, so one byte of the buffer is held back for it; 1.5 comes out as
// "1.500000".
void FormatearFloatScript(float valor, char* salida, size_t tamano) {
    char texto[64];
    // to_chars never looks at the locale; a float's "%f" needs at most 48 characters.
    const auto fin = std::to_chars(texto, texto + sizeof texto - 1, double(valor),
                                   std::chars_format::fixed, 6);
    *fin.ptr = 0;
    CopiarTextoCortado(salida, tamano, texto);
}

float LeerFloatScript(const char* texto) {
    // Made once, on the first call, and kept for the life of the program.
    static const locale_t localeC = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return float(strtod_l(texto, nullptr, localeC));
}

int32_t TruncarFloatScript(float valor) {
    if (std::isnan(valor)) {
        return 0;
    }
    // 2^31 is exact as a float while INT32_MAX is not, hence the >= against it. Converting a value
    // out of range would be undefined behaviour; -2.9 passes both tests and gives -2.
    if (valor >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (valor <= -2147483648.0f) {
        return INT32_MIN;
    }
    return int32_t(valor);
}

void CValorScript::Copiar(const CValorScript& otro) {
    referencia = otro.referencia;
    switch (otro.tipo) {
    case SCRIPT_HANDLE: PonerHandle(otro.carga.handle); break;
    case SCRIPT_FLOAT: PonerFloat(otro.carga.real); break;
    case SCRIPT_STRING: PonerTexto(otro.carga.texto); break;
    case SCRIPT_BOOL: PonerBool(otro.carga.logico != 0); break;
    default: PonerReferencia(otro.tipo, otro.carga.direccion); break;
    }
}

void CValorScript::PonerHandle(CHandle* handle) {
    carga.handle = handle;
    tipo = SCRIPT_HANDLE;
}

void CValorScript::PonerFloat(float valor) {
    carga.real = valor;
    tipo = SCRIPT_FLOAT;
}

void CValorScript::PonerTexto(const char* texto) {
    const size_t longitud = texto ? strnlen(texto, kLongitudMaximaTextoScript) : 0;
    // memmove: the text may be this value's own.
    std::memmove(carga.texto, texto ? texto : "", longitud);
    carga.texto[longitud] = 0;
    tipo = SCRIPT_STRING;
}

void CValorScript::AnyadirTexto(const char* texto) {
    const size_t longitud = strnlen(carga.texto, kLongitudMaximaTextoScript);
    // Only the room left is filled: after 2040 characters, 7 more fit. The tag is not set, so the
    // value must already be a string, and the text must not be null.
    const size_t resto = strnlen(texto, kLongitudMaximaTextoScript - longitud);
    std::memmove(carga.texto + longitud, texto, resto);
    carga.texto[longitud + resto] = 0;
}

void CValorScript::PonerBool(bool valor) {
    carga.logico = valor ? 1 : 0;
    tipo = SCRIPT_BOOL;
}

void CValorScript::PonerReferencia(int32_t tipoPuntero, void* direccion) {
    carga.direccion = direccion;
    tipo = tipoPuntero;
}

int CValorScript::ConvertirAFloat(float* salida) const {
    switch (tipo) {
    case SCRIPT_HANDLE:
        *salida = carga.handle ? 1.0f : 0.0f;
        return 0;
    case SCRIPT_FLOAT:
        *salida = carga.real;
        return 0;
    case SCRIPT_STRING:
        *salida = LeerFloatScript(carga.texto);
        return 0;
    case SCRIPT_BOOL:
        *salida = carga.logico ? 1.0f : 0.0f;
        return 0;
    default:
        return 1;
    }
}

int CValorScript::ConvertirABool(bool* salida) const {
    switch (tipo) {
    case SCRIPT_HANDLE:
        *salida = carga.handle != nullptr;
        return 0;
    case SCRIPT_FLOAT:
        *salida = std::fabs(carga.real) >= kUmbralVerdadero;
        return 0;
    // Only emptiness counts, so "0" and "FALSE" are true here although ConvertirAFloat reads both
    // as 0.
    case SCRIPT_STRING:
        *salida = carga.texto[0] != 0;
        return 0;
    case SCRIPT_BOOL:
        *salida = carga.logico != 0;
        return 0;
    default:
        return 1;
    }
}

int CValorScript::ConvertirATexto(char* salida, size_t tamano) const {
    switch (tipo) {
    case SCRIPT_FLOAT:
        FormatearFloatScript(carga.real, salida, tamano);
        return 0;
    case SCRIPT_STRING:
        CopiarTextoCortado(salida, tamano, carga.texto);
        return 0;
    case SCRIPT_BOOL:
        CopiarTextoCortado(salida, tamano, carga.logico ? "TRUE" : "FALSE");
        return 0;
    default:
        return 1;
    }
}
