/*
 * Maps a typed character to an order code by comparing it with the first letter of each entry's
 * localized text. The table is scanned in order on each call, so when two texts share a first
 * letter the earlier entry wins.
 */
#include "interface/TeclaRapida.h"

#include "base/TablaTextos.h"
#include "base/Texto.h"

const TTeclaRapida kTeclasRapidas[] = {
    {"LTEXT_TECLARAPIDA_ATACAR", 0},
    {"LTEXT_TECLARAPIDA_ACTITUD_DEFENSIVA", 35},
    {"LTEXT_TECLARAPIDA_ORIENTAR", 9},
    {"LTEXT_TECLARAPIDA_ACTITUD_OFENSIVA", 36},
    {"LTEXT_TECLARAPIDA_HOLD_POSICION", 17},
    {"LTEXT_TECLARAPIDA_UNIR", 6},
    {"LTEXT_TECLARAPIDA_PATRULLAR", 2},
    {"LTEXT_TECLARAPIDA_MOVER", 1},
    {"LTEXT_TECLARAPIDA_PROTEGER", 12},
    {"LTEXT_TECLARAPIDA_DIVIDIR", 8},
    {"LTEXT_TECLARAPIDA_REPARAR", 18},
    {"LTEXT_TECLARAPIDA_SOLTAR_LOBO", -1},
    {"LTEXT_TECLARAPIDA_SOLTAR_HALCON", -1},
    {"LTEXT_TECLARAPIDA_FORMACION_NEXT", -1},
    {"LTEXT_TECLARAPIDA_SELECCION_TIPO", -1},
    {"LTEXT_TECLARAPIDA_SEGUIMIENTO", -1},
    {"LTEXT_TECLARAPIDA_SELECCION_PANTALLA", -1},
    {"LTEXT_TECLARAPIDA_CREAR_AVISO", -1},
    {"", 0},
};

namespace {

// Characters above 255 have no case here and stay as they are.
char16_t Mayuscula(char16_t c) {
    // The unsigned step keeps bytes from 0x80 up from being sign-extended: 0xD1 must stay 0x00D1,
    // not become 0xFFD1.
    return c < 256 ? char16_t(static_cast<unsigned char>(MayusculaEspanol(char(c)))) : c;
}

}  // namespace

const TTeclaRapida* BuscarTeclaRapida(uint32_t caracter) {
    // Larger values would lose their high bits in the cast below, and 0x10041 would pass for "A".
    if (caracter > 0xFFFF) return nullptr;
    const char16_t buscado = Mayuscula(char16_t(caracter));
    // The empty key stops the scan, so it must stay last.
    for (const TTeclaRapida* entrada = kTeclasRapidas; entrada->clave[0] != '\0'; ++entrada) {
        // Before any table is loaded a key has no text at all: it answers to its own name too.
        const char16_t* texto = DarTexto(entrada->clave);
        const char16_t letra = texto != nullptr && texto[0] != u'\0' ? texto[0]
                                                                     : char16_t(entrada->clave[0]);
        if (Mayuscula(letra) == buscado) return entrada;
    }
    return nullptr;
}
