#pragma once
// Script values as the AI's SetParam receives them, written in tests as a list of texts, floats
// and bools.
#include <initializer_list>
#include <variant>
#include <vector>

#include "script/ValorScript.h"

namespace prueba {

using TArgumentoScript = std::variant<const char*, float, bool>;

inline std::vector<CValorScript> ValoresScript(std::initializer_list<TArgumentoScript> argumentos) {
    std::vector<CValorScript> valores;
    for (const TArgumentoScript& argumento : argumentos) {
        CValorScript valor;
        if (const auto* texto = std::get_if<const char*>(&argumento)) {
            valor.PonerTexto(*texto);
        } else if (const auto* real = std::get_if<float>(&argumento)) {
            valor.PonerFloat(*real);
        } else {
            valor.PonerBool(std::get<bool>(argumento));
        }
        valores.push_back(valor);
    }
    return valores;
}

}  // namespace prueba
