#pragma once
// The scenery's stock effect textures, from their own cache: the blob shadow atlas, the route
// line, the four ground marker arrows and the structure shadow bands. They load in that order
// when the scenery starts; a missing file is told to the player once and stops the rest.
#include <array>
#include <cstdint>

#include "render/textures/CacheTexturas.h"
#include "render/textures/LectorImagenes.h"

class CRenderDevice;
class CTextura;
namespace plat {
class GfxSystem;
}

// Indexes of the effect textures.
constexpr int32_t kTexturaFXSombra = 0;
constexpr int32_t kTexturaFXLinea = 1;
constexpr int32_t kTexturaFXFlecha1 = 2;
constexpr int32_t kTexturaFXSombraEstructuras = 6;
constexpr int32_t kNumTexturasFX = 7;

class CTexturasEfecto {
public:
    CTexturasEfecto() = default;
    ~CTexturasEfecto() { End(); }
    CTexturasEfecto(const CTexturasEfecto&) = delete;
    CTexturasEfecto& operator=(const CTexturasEfecto&) = delete;

    // Starts the cache and loads the seven files in index order. 0, or the failing step's code;
    // a file that does not load shows "No encuentro el fichero <name>" and leaves the later ones
    // unloaded.
    [[nodiscard]] int32_t Init(CRenderDevice* dispositivo, plat::GfxSystem* directDraw);
    void End();

    // Effect texture of that index; null out of range or not loaded.
    CTextura* Dar(int32_t indice) const;
    // The cache other effects load their textures through.
    CCacheTexturas& DarCache() { return cache; }

    static const char* DarFichero(int32_t indice);

private:
    CLectorImagenes lector;
    CCacheTexturas cache;
    std::array<CTextura*, kNumTexturasFX> texturas{};
};
