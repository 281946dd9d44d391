/*
 * Keeps a fixed set of effect textures loaded and hands them out by index. Init starts the image
 * reader, then the cache that reads through it, then loads the file table in order into an array
 * whose positions match the table's. Dar and DarFichero check their index against the same table
 * size, so an index outside it gives null.
 */
#include "engine3d/scenery/TexturasEfecto.h"

#include <cstdio>

#include "base/Mensajes.h"

namespace {

constexpr const char* kFicheros[kNumTexturasFX] = {
    "FX\\SHADOW.TGA",           "FX\\LINE.TGA",
    "FX\\FLECHA_INTERFAZ_1.TGA", "FX\\FLECHA_INTERFAZ_2.TGA",
    "FX\\FLECHA_INTERFAZ_3.TGA", "FX\\FLECHA_INTERFAZ_4.TGA",
    "FX\\SHADOW_ESTRUCTURAS.TGA",
};

// Effect textures are drawn at their own size: no generated levels.
constexpr uint32_t kOpcionesCacheEfectos = kCacheSinMipmaps;

void AvisarFichero(const char* fichero) {
    char texto[256];
    std::snprintf(texto, sizeof(texto), "No encuentro el fichero %s", fichero);
    MostrarMensaje(texto, "ERROR", kMensajeAviso);
}

}  // namespace

const char* CTexturasEfecto::DarFichero(int32_t indice) {
    return indice >= 0 && indice < kNumTexturasFX ? kFicheros[indice] : nullptr;
}

// Ending first lets Init run again on a started object. When a file fails, the textures loaded
// before it stay available through Dar until End.
int32_t CTexturasEfecto::Init(CRenderDevice* dispositivo, plat::GfxSystem* directDraw) {
    End();
    lector.Init();
    const int resultado = cache.Init(&lector, dispositivo, directDraw, kOpcionesCacheEfectos);
    if (resultado != 0) {
        return resultado;
    }
    for (int32_t i = 0; i < kNumTexturasFX; i++) {
        const int cargada = cache.CargarTextura(kFicheros[i], false, false, &texturas[size_t(i)],
                                                false);
        if (cargada != 0) {
            AvisarFichero(kFicheros[i]);
            return cargada;
        }
    }
    return 0;
}

void CTexturasEfecto::End() {
    // The pointers are dropped before the cache that supplied them ends, and the reader goes last
    // because the cache was given its address.
    texturas.fill(nullptr);
    cache.End();
    lector.End();
}

CTextura* CTexturasEfecto::Dar(int32_t indice) const {
    return indice >= 0 && indice < kNumTexturasFX ? texturas[size_t(indice)] : nullptr;
}
