#pragma once
// The letter hotkeys of the game screen. Each entry's letter is the first character of its
// localized text, so translators choose the keys; a key missing from the text tables comes back
// as its own name and answers to "L". The codes are those of the order buttons; -1 marks the
// entries run by name.
#include <cstdint>

struct TTeclaRapida {
    const char* clave;
    int32_t codigo;
};

// The table in the order its entries are tried, closed by an entry with an empty key.
extern const TTeclaRapida kTeclasRapidas[];

// The first entry whose letter is the typed character, both upper-cased as Windows-1252; null
// when none matches.
const TTeclaRapida* BuscarTeclaRapida(uint32_t caracter);
