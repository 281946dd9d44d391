/*
 * Loads a table in one pass: the old block goes first, the header is checked, the dimensions
 * become a byte count, and then the block is sized and read. The reading lambda answers 0 or 1,
 * and any failure empties the table again, so the loaded flag and the name are set after a
 * complete read.
 */
#include "engine3d/effects/TablaCTG.h"

#include <algorithm>
#include <cstdio>

#include "base/Fichero.h"
#include "base/OrdenBytes.h"

namespace {

constexpr int64_t kMaxBytesCTG = int64_t(1) << 31;

// a x b x c when none is negative and the product fits in the limit; -1 otherwise.
int64_t TamanoBloque(int32_t a, int32_t b, int32_t c, int64_t limite) {
    if (a < 0 || b < 0 || c < 0) {
        return -1;
    }
    if (a == 0 || b == 0 || c == 0) {
        return 0;
    }
    int64_t tamano = 1;
    for (int32_t dimension : {a, b, c}) {
        // Dividing the limit keeps the product from overflowing, and zeros have already returned,
        // so the division is defined. With a limit of 100, 5 x 5 x 5 stops at the third factor: 25
        // > 20 gives -1.
        if (tamano > limite / dimension) {
            return -1;
        }
        tamano *= dimension;
    }
    return tamano;
}

}  // namespace

void CTablaCTG::Vaciar() {
    datos.clear();
    datos.shrink_to_fit();
    cargada = false;
}

int32_t CTablaCTG::Cargar(const char* nuevoNombre) {
    Vaciar();
    if (!nuevoNombre) {
        return 1;
    }
    const int resultado = LeerConFichero(nuevoNombre, [this](CFichero* fichero) {
        uint8_t cabecera[kTamCabeceraCTG];
        const int64_t tamanoFichero = fichero->DarTamano();
        if (fichero->Leer(cabecera, 1, kTamCabeceraCTG) != kTamCabeceraCTG ||
            ValorLE32(cabecera) != kMagiaCTG || int32_t(ValorLE32(cabecera + 4)) != kVersionCTG) {
            return 1;
        }
        w = int32_t(ValorLE32(cabecera + 8));
        a = int32_t(ValorLE32(cabecera + 12));
        // The word at offset 16 is skipped.
        b = int32_t(ValorLE32(cabecera + 20));
        c = int32_t(ValorLE32(cabecera + 24));
        const int64_t restantes = tamanoFichero - int64_t(kTamCabeceraCTG);
        // Bounding the block by the bytes left stops a damaged header from forcing a huge
        // allocation.
        const int64_t tamano = TamanoBloque(a, b, c, std::min(restantes, kMaxBytesCTG));
        if (tamano < 0) {
            return 1;
        }
        datos.resize(size_t(tamano));
        return fichero->Leer(datos.data(), 1, datos.size()) == datos.size() ? 0 : 1;
    });
    if (resultado != 0) {
        Vaciar();
        return 1;
    }
    std::snprintf(nombre, sizeof nombre, "%s", nuevoNombre);
    cargada = true;
    return 0;
}
