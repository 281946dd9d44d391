#pragma once
// Textures loaded from image files by name and kept, so that a file many models, effects or
// screens use is read once. The cache reads through the image reader its owner chose, creates
// with a texture creator of its own, and as a device resource lets go of every surface when the
// device is lost and loads every file again, in load order, when it is back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/TablaHash.h"
#include "render/textures/RecursoTexturas.h"

class CLectorImagenes;
class CTextura;

// Options of CCacheTexturas::Init.
constexpr uint32_t kCacheMemoriaSistema = 0x1;  // textures in system memory
constexpr uint32_t kCacheSinMipmaps = 0x2;      // never a generated second level

// One loaded file with what it was loaded with, so a restore can load it the same way.
struct TEntradaCacheTextura {
    std::unique_ptr<CTextura> textura;
    std::string nombre;
    bool color32 = false;
    bool alfa1Basta = false;
    int32_t indiceCreacion = 0;  // the number of entries before it
    bool sinMipmaps = false;
};

class CCacheTexturas : public CRecursoTexturas {
public:
    CCacheTexturas();
    ~CCacheTexturas() override;
    CCacheTexturas(const CCacheTexturas&) = delete;
    CCacheTexturas& operator=(const CCacheTexturas&) = delete;

    // Empties the cache, binds a new creator when the device can draw and registers with the
    // render device. 0, or 1 (nothing is then kept).
    [[nodiscard]] int Init(CLectorImagenes* lector, CRenderDevice* dispositivo,
                           plat::GfxSystem* directDraw, uint32_t opciones);
    // Deletes every texture, unbinds the creator and unregisters.
    void End();

    // The texture of the file: the one already loaded under exactly that name (letter case
    // counts), else a new one loaded now. Without a device that can draw, the entry is made with
    // a texture that holds no surface yet. 0 with the texture; 1 with none and no entry made.
    [[nodiscard]] int CargarTextura(const char* nombre, bool color32, bool alfa1Basta,
                                    CTextura** textura, bool sinMipmaps);
    // The entry's creation index, or -1 for a name never loaded (or none).
    int32_t DarIndice(const char* nombre) const;

    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;
    int32_t DarNumTexturas() const override { return int32_t(entradas.size()); }
    int32_t DarNumTexturasTotal() const override { return int32_t(entradas.size()); }

    bool EstaIniciada() const { return iniciada; }

private:
    TEntradaCacheTextura* Buscar(const char* nombre) const;
    // Creates the entry's texture and fills it from its file; 0 also when the device cannot draw
    // (nothing is loaded then). 0, or 1.
    [[nodiscard]] int CargarDeFichero(TEntradaCacheTextura& entrada);

    bool iniciada = false;
    CLectorImagenes* lector = nullptr;
    std::vector<std::unique_ptr<TEntradaCacheTextura>> entradas;  // in load order
    CTablaHash<TEntradaCacheTextura*> indice;
    uint32_t opciones = 0;
};
