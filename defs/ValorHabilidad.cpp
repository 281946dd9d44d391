/*
 * Turns the text of ability values into numbers and applies them. LeerValoresDanyo passes each
 * damage keyword's block to TValorHabilidad::Leer, whose *VALOR texts go on to LeerFloatDeTexto.
 * That function measures the number first, converts it independently of the locale and settles
 * out-of-range numbers apart. CalcularReal and Calcular later use the stored value as it stands or
 * as a percentage of the caller's base.
 */
#include "defs/ValorHabilidad.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "base/LectorDatos.h"
#include "defs/Danyo.h"
#include "defs/LecturaDefiniciones.h"

namespace {

enum : int32_t {
    PC_TIPO = 0,
    PC_VALOR = 1,
    PC_ORIGEN = 2,
    PC_SI_ES_CERO = 3,
    PC_MELEE = 4,
    PC_PROYECTIL = 5,
    PC_INCENDIO = 6,
    PC_EDIFICIO = 7,
    PC_GOLPE = 8,
};

const TPalabraClave kClavesValor[] = {
    {PC_TIPO, "*TIPO"},
    {PC_VALOR, "*VALOR"},
    {PC_ORIGEN, "*ORIGEN"},
    {PC_SI_ES_CERO, "*SI_ES_CERO"},
};

const TPalabraClave kClavesValoresDanyo[] = {
    {PC_MELEE, "*MELEE"},       {PC_PROYECTIL, "*PROYECTIL"}, {PC_INCENDIO, "*INCENDIO"},
    {PC_EDIFICIO, "*EDIFICIO"}, {PC_GOLPE, "*GOLPE"},
};

const TValorNombre kOrigenes[] = {
    {ORIGEN_NINGUNO, "ORIGEN_NINGUNO"},
    {ORIGEN_MAXIMO_MANA_TROPA, "ORIGEN_MAXIMO_MANA_TROPA"},
    {ORIGEN_MAXIMO_MANA_TROPA_ENTERA, "ORIGEN_MAXIMO_MANA_TROPA_ENTERA"},
    {ORIGEN_MAXIMO_MANA_UNIDAD, "ORIGEN_MAXIMO_MANA_UNIDAD"},
};

// Length of the part of a text that reads as a decimal float: sign, digits, point, fraction and
// an exponent that has digits.
size_t LongitudNumero(const char* texto) {
    size_t i = 0;
    if (texto[i] == '+' || texto[i] == '-') {
        i++;
    }
    const size_t inicioCifras = i;
    while (texto[i] >= '0' && texto[i] <= '9') {
        i++;
    }
    if (texto[i] == '.') {
        i++;
        while (texto[i] >= '0' && texto[i] <= '9') {
            i++;
        }
    }
    // A sign or a point without digits is no number: "-." gives 0, while "5." and "-.5" count in
    // full.
    if (i == inicioCifras || (i == inicioCifras + 1 && texto[inicioCifras] == '.')) {
        return 0;
    }
    if (texto[i] == 'e' || texto[i] == 'E') {
        // The exponent is looked at through j, so that i moves only once a digit is found: "2e+"
        // keeps length 1.
        size_t j = i + 1;
        if (texto[j] == '+' || texto[j] == '-') {
            j++;
        }
        if (texto[j] >= '0' && texto[j] <= '9') {
            while (texto[j] >= '0' && texto[j] <= '9') {
                j++;
            }
            i = j;
        }
    }
    return i;
}

// A number out of a float's range, as the C library gives it: too large is an infinity, too
// small a zero, each with the number's sign. A double tells them apart; beyond a double's range
// too, the exponent's sign does.
float FueraDeRango(const char* texto, const char* inicio, size_t longitud) {
    const bool negativo = texto[0] == '-';
    double doble = 0.0;
    // "1e-50" fits a double and shrinks to zero in the cast; "1e39" fits one too but exceeds
    // FLT_MAX, so it goes on to the infinity below.
    if (std::from_chars(inicio, texto + longitud, doble).ec == std::errc{} &&
        std::fabs(doble) <= FLT_MAX) {
        return static_cast<float>(doble);
    }
    const char* exponente = std::strpbrk(inicio, "eE");
    // strpbrk may find an e in the text after the number, so the position must lie within the
    // measured length.
    if (exponente && exponente < texto + longitud && exponente[1] == '-') {
        return negativo ? -0.0f : 0.0f;
    }
    return negativo ? -HUGE_VALF : HUGE_VALF;
}

}  // namespace

float LeerFloatDeTexto(const char* texto) {
    const size_t longitud = LongitudNumero(texto);
    if (longitud == 0) {
        return 0.0f;
    }
    // from_chars takes no plus sign and never looks at the locale.
    const char* inicio = texto[0] == '+' ? texto + 1 : texto;
    float valor = 0.0f;
    // On a range error from_chars leaves valor untouched, so that case needs its own result
    // instead of the 0 set above.
    const auto resultado = std::from_chars(inicio, texto + longitud, valor);
    if (resultado.ec == std::errc::result_out_of_range) {
        return FueraDeRango(texto, inicio, longitud);
    }
    return valor;
}

int TValorHabilidad::Leer(CLectorDatos* lector) {
    return LeerBloque(lector, kClavesValor, [&](int32_t id, CLectorDatos* bloque) {
        char texto[kLongitudTextoDefinicion];
        switch (id) {
        case PC_VALOR:
            LeerTexto(bloque, texto);
            // The percent sign is skipped before conversion: "%25" stores 25 with absoluto false,
            // "25" stores 25 with absoluto true.
            absoluto = texto[0] != '%';
            valor = LeerFloatDeTexto(absoluto ? texto : texto + 1);
            break;
        case PC_ORIGEN:
            LeerSimbolo(bloque, kOrigenes, "Tipo de origen %s desconocido", &origen);
            break;
        case PC_SI_ES_CERO: bloque->LeerEntero(&siEsCero, 0); break;
        default: break;
        }
        return 0;
    });
}

float TValorHabilidad::CalcularReal(float base) const {
    // A percentage of 25 on a base of 200 gives 200 * 25 * 0.01 = 50; an absolute value ignores
    // the base.
    return absoluto ? valor : base * valor * 0.01f;
}

int32_t TValorHabilidad::Calcular(float base) const {
    return TruncarAEntero(CalcularReal(base));
}

int LeerValoresDanyo(TValoresDanyo* valores, CLectorDatos* lector) {
    // Each keyword opens a nested value block, and that block's status is what the handler
    // returns. A damage kind that is not named keeps its values.
    return LeerBloque(lector, kClavesValoresDanyo, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_MELEE: return valores->melee.Leer(bloque);
        case PC_PROYECTIL: return valores->proyectil.Leer(bloque);
        case PC_INCENDIO: return valores->incendio.Leer(bloque);
        case PC_EDIFICIO: return valores->edificio.Leer(bloque);
        case PC_GOLPE: return valores->golpe.Leer(bloque);
        default: return 0;
        }
    });
}
