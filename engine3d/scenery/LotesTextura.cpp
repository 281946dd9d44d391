/*
 * Hands out batch records from a fixed pool and chains them by texture within each pass, using
 * frame stamps to recognise old table entries instead of clearing the tables.
 */
#include "engine3d/scenery/LotesTextura.h"

CLotesTextura::CLotesTextura() : pool(size_t(kNumLotes)) {}

void CLotesTextura::Vaciar() {
    usados = 0;
    for (int32_t& n : numHuecos) {
        n = 0;
    }
}

TLote* CLotesTextura::NuevoLote() {
    if (usados >= kNumLotes) {
        return nullptr;
    }
    TLote* lote = &pool[size_t(usados++)];
    *lote = TLote{};
    return lote;
}

TLote* CLotesTextura::Encolar(int32_t pasada, int32_t textura, uint32_t marco) {
    if (textura < -1) {
        return nullptr;
    }
    std::vector<TEntrada>& tabla = tablas[pasada];
    // Shifting by one gives texture -1 an entry: -1 uses index 0 and texture 5 uses index 6.
    const size_t indice = size_t(textura + 1);
    if (indice >= tabla.size()) {
        tabla.resize(indice + 1);
    }
    TLote* lote = NuevoLote();
    if (lote == nullptr) {
        return nullptr;
    }
    TEntrada& entrada = tabla[indice];
    // An equal stamp means the texture already has a slot this frame; reusing a stamp after Vaciar
    // would chain to recycled records.
    if (entrada.marco == marco) {
        lote->ordinal = entrada.ultimo->ordinal;
        lote->siguiente = entrada.ultimo;
    } else {
        lote->ordinal = numHuecos[pasada]++;
        entrada.marco = marco;
        if (size_t(lote->ordinal) >= huecos[pasada].size()) {
            huecos[pasada].resize(size_t(lote->ordinal) + 1);
        }
    }
    huecos[pasada][size_t(lote->ordinal)] = lote;
    entrada.ultimo = lote;
    return lote;
}
