/*
 * Gives the localized text of a key, or the key's own bytes widened when there is none.
 */
#include "interface/TextoClave.h"

#include "base/TablaTextos.h"

std::u16string AnchoDeEstrecho(const char* texto) {
    std::u16string ancho;
    for (const char* c = texto; c != nullptr && *c != '\0'; c++) {
        // A plain signed char would turn 0xF1 into 0xFFF1.
        ancho.push_back(char16_t(static_cast<unsigned char>(*c)));
    }
    return ancho;
}

std::u16string TextoOClave(const char* clave) {
    const char16_t* texto = DarTexto(clave);
    return texto != nullptr && *texto != u'\0' ? std::u16string(texto) : AnchoDeEstrecho(clave);
}
