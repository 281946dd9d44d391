/*
 * Fills a localized format from a list of typed values in one pass, left to right. The result is
 * built apart from a copy of the format, so a mismatch found at any point can still return the
 * format untouched.
 */
#include "interface/TextoFormato.h"

#include <string>

namespace {

std::u16string NumeroAncho(int32_t numero) {
    const std::string texto = std::to_string(numero);
    return std::u16string(texto.begin(), texto.end());
}

// The conversion's text for the value, or false when they do not match.
bool Convertir(char16_t conversion, const TValorFormato& valor, std::u16string* salida) {
    if (conversion == u'd' || conversion == u'i') {
        const int32_t* numero = std::get_if<int32_t>(&valor);
        if (numero == nullptr) return false;
        *salida += NumeroAncho(*numero);
        return true;
    }
    if (conversion == u's') {
        const std::u16string* texto = std::get_if<std::u16string>(&valor);
        if (texto == nullptr) return false;
        *salida += *texto;
        return true;
    }
    return false;
}

}  // namespace

std::u16string FormatearTextoAncho(const char16_t* formato,
                                   const std::vector<TValorFormato>& valores) {
    if (formato == nullptr) return {};
    const std::u16string original(formato);
    std::u16string salida;
    size_t siguiente = 0;
    for (size_t i = 0; i < original.size(); i++) {
        if (original[i] != u'%') {
            salida += original[i];
            continue;
        }
        // A lone percent sign at the very end has no conversion letter, which counts as a
        // mismatch.
        if (++i >= original.size()) return original;
        if (original[i] == u'%') {
            salida += u'%';
            continue;
        }
        // Only the single letter after the percent sign is read, so "%5d" or "%.2f" returns the
        // format as it stands.
        if (siguiente >= valores.size() || !Convertir(original[i], valores[siguiente], &salida)) {
            return original;
        }
        siguiente++;
    }
    // Values left over also count as a mismatch: "%d" with two values comes back as "%d".
    return siguiente == valores.size() ? salida : original;
}
