/*
 * Keeps a list with one record per texture surface beside three running totals. Anotar and Quitar
 * change just the list and the byte methods just the totals, so neither follows the other.
 */
#include "render/textures/GestorTexturas.h"

#include <algorithm>

void CGestorTexturas::Anotar(uint32_t ancho, uint32_t alto, uint32_t bits, uint32_t numNiveles,
                             const plat::GfxSurface* superficie) {
    uint32_t texels = 0;
    // Shifting a 32-bit value by 32 or more is undefined, hence the cap. A level whose side shifts
    // to 0 adds nothing: 4 x 1 with 3 levels counts 4 texels.
    for (uint32_t i = 0; i < numNiveles && i < 32; i++) {
        texels += (ancho >> i) * (alto >> i);
    }
    registros.push_back(TRegistro{categoriaActual, bits / 8 * texels, superficie});
    // The choice lasts for one record, so whoever creates several textures sets the category again
    // before each.
    categoriaActual = TEXTURA_MISC;
}

void CGestorTexturas::Quitar(const plat::GfxSurface* superficie) {
    auto encontrado = std::find_if(registros.begin(), registros.end(), [&](const TRegistro& r) {
        return r.superficie == superficie;
    });
    if (encontrado != registros.end()) {
        registros.erase(encontrado);
    }
}

uint32_t CGestorTexturas::SumaCategoria(int32_t categoria) const {
    uint32_t suma = 0;
    for (const TRegistro& registro : registros) {
        if (registro.categoria == categoria) {
            suma += registro.bytes;
        }
    }
    return suma;
}

void CGestorTexturas::Reiniciar() {
    bytesTexturasSistema = bytesTexturasVideo = bytesRenderBuffers = 0;
    categoriaActual = TEXTURA_MISC;
    registros.clear();
}

void CGestorTexturas::SumarBytesTexturas(bool sistema, uint32_t cuantos) {
    (sistema ? bytesTexturasSistema : bytesTexturasVideo) += cuantos;
}

void CGestorTexturas::RestarBytesTexturas(bool sistema, uint32_t cuantos) {
    (sistema ? bytesTexturasSistema : bytesTexturasVideo) -= cuantos;
}

CGestorTexturas* DarGestorTexturas() {
    static CGestorTexturas gestor;
    return &gestor;
}
