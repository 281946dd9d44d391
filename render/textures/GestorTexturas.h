#pragma once
// The one record of texture memory: every texture and render surface adds its bytes when it is
// created and takes them away when it is released, and every texture is listed under the
// category its creator chose, so a debug overlay can show where the memory goes.
#include <cstdint>
#include <vector>

class CRenderContext;
namespace plat {
class GfxSurface;
}

// Categories of the textures (the statistics' lines name them).
enum ECategoriaTextura : int32_t {
    TEXTURA_PBA = 0,
    TEXTURA_GUI_IMG = 1,
    TEXTURA_GUI_TEXT = 2,
    TEXTURA_FONT = 3,
    TEXTURA_CACHE_SUELO = 4,
    TEXTURA_PALETA_SUELO = 5,
    TEXTURA_EFECTOS = 6,
    TEXTURA_MISC = 7,
};
constexpr int32_t kNumCategoriasTextura = 8;

class CGestorTexturas {
public:
    // Sets the category of the next texture created.
    void PonerCategoria(int32_t categoria) { categoriaActual = categoria; }
    int32_t DarCategoria() const { return categoriaActual; }
    // Records a new texture's bytes (bits / 8 x the sum of its levels' sizes) under the current
    // category, keyed by its surface; the category goes back to miscellaneous.
    void Anotar(uint32_t ancho, uint32_t alto, uint32_t bits, uint32_t numNiveles,
                const plat::GfxSurface* superficie);
    // Removes the first record of the surface; nothing when it has none.
    void Quitar(const plat::GfxSurface* superficie);
    // The bytes of the records of a category.
    uint32_t SumaCategoria(int32_t categoria) const;
    // All totals 0, category miscellaneous, no records: at program start and end, and when the
    // display device starts.
    void Reiniciar();

    // The totals the surfaces change: textures in system or video memory, and render buffers
    // (primary surface, back buffers, depth buffers).
    void SumarBytesTexturas(bool sistema, uint32_t cuantos);
    void RestarBytesTexturas(bool sistema, uint32_t cuantos);
    void SumarBytesRenderBuffers(uint32_t cuantos) { bytesRenderBuffers += cuantos; }
    void RestarBytesRenderBuffers(uint32_t cuantos) { bytesRenderBuffers -= cuantos; }
    uint32_t DarBytesTexturasSistema() const { return bytesTexturasSistema; }
    uint32_t DarBytesTexturasVideo() const { return bytesTexturasVideo; }
    uint32_t DarBytesRenderBuffers() const { return bytesRenderBuffers; }
    int DarNumRegistros() const { return int(registros.size()); }

    // The debug overlay: the three totals, then the bytes of each category, one line every 10
    // pixels down from (x, y), in the context's debug text.
    void DibujarEstadistica(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color) const;

private:
    struct TRegistro {
        int32_t categoria = TEXTURA_MISC;
        uint32_t bytes = 0;
        const plat::GfxSurface* superficie = nullptr;
    };

    std::vector<TRegistro> registros;
    int32_t categoriaActual = TEXTURA_MISC;
    // The totals wrap like the unsigned counters they are: a stray release never traps.
    uint32_t bytesTexturasSistema = 0, bytesTexturasVideo = 0, bytesRenderBuffers = 0;
};

// The program's texture statistics.
CGestorTexturas* DarGestorTexturas();
