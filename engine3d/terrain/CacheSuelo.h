#pragma once
// A ground tile cache: the 64 x 64 tiles of the ground texture set that the frame draws, copied
// by the device into 16 cache textures of 4 x 4 slots. A tile stays while it is in use; when all
// 256 slots are taken the least recently used gives way. Tiles whose slots share a cache texture
// are drawn together. Counted under the ground cache statistics category.
#include <cstdint>
#include <vector>

#include "render/device/RecursoDispositivo.h"
#include "render/textures/CreadorTexturas.h"

class CRenderContext;
class CRenderDevice;
class CTextura;

constexpr int32_t kTexturasCacheSuelo = 16;
constexpr int32_t kHuecosTexturaSuelo = 16;
constexpr int32_t kHuecosCacheSuelo = kTexturasCacheSuelo * kHuecosTexturaSuelo;

class CCacheSuelo : public CRecursoDispositivo {
public:
    CCacheSuelo() = default;
    ~CCacheSuelo() override { End(); }
    CCacheSuelo(const CCacheSuelo&) = delete;
    CCacheSuelo& operator=(const CCacheSuelo&) = delete;

    // numTexturas cache textures (16 in use) of 256 >> reduccion texels with numMips levels, for
    // tile codes 0 .. numCodigos - 1; registers with the device. Without a 3D device yet the
    // textures are set up without surfaces. 0, or 1 when a texture cannot be made, a size is
    // bad or the registration is refused.
    [[nodiscard]] int Init(int32_t numTexturas, int32_t numCodigos, CRenderDevice* dispositivo,
                           plat::GfxSystem* directDraw, int32_t reduccion, int32_t numMips);
    void End();

    // The slot holding tile codigo, copying it with its levels from texel (x, y) of origen when
    // it is not cached yet. -1 for a code outside the cache or when no slot can be had.
    int32_t DarHueco(int32_t codigo, CTextura* origen, int32_t x, int32_t y);
    // Once per frame before listing: frees the slots unused for more than 5 frames, and those
    // loaded more than 30 frames ago in textures emptier than the fullest, so tiles gather.
    void Envejecer();
    // Once per drawn frame: advances the frame and, with a context, prints the frame's hits,
    // loads and frees at (x, y).
    void Estadisticas(CRenderContext* contexto, int32_t x, int32_t y);

    // Cache texture number (slot >> 4); null outside the cache.
    CTextura* DarTextura(int32_t numero) const;
    int32_t DarTamTextura() const { return tamTextura; }
    uint32_t DarMarco() const { return marco; }
    int32_t DarAciertos() const { return aciertos; }
    int32_t DarCargados() const { return cargados; }
    int32_t DarLiberados() const { return liberados; }
    bool EstaIniciada() const { return iniciada; }

    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

private:
    struct TTexturaCache {
        int32_t codigos[kHuecosTexturaSuelo];
        CTextura* textura = nullptr;
        int32_t usados = 0;
        int32_t numero = 0;
    };
    struct THueco {
        uint32_t ultimoUso = 0;
        uint32_t cargado = 0;
        int32_t codigo = -1;
        bool enUso = false;
        int32_t siguiente = -1;  // towards the most recent
        int32_t anterior = -1;
    };

    [[nodiscard]] int CrearTexturas();
    void BorrarTexturas();
    void VaciarHuecos();
    int32_t DarTexturaConHueco() const;
    void MoverALista(int32_t textura, int32_t usadosAntes);
    void QuitarDeUso(int32_t hueco);
    void PonerMasReciente(int32_t hueco);
    void PonerMenosReciente(int32_t hueco);
    void LiberarHueco(int32_t hueco);
    void Copiar(int32_t hueco, CTextura* origen, int32_t x, int32_t y);

    bool iniciada = false;
    std::vector<TTexturaCache> texturas;
    std::vector<int32_t> tablaCodigos;  // slot of each tile code, -1 when not cached
    std::vector<THueco> huecos;
    int32_t menosReciente = -1;
    int32_t masReciente = -1;
    std::vector<std::vector<int32_t>> listasLlenado;  // list n: textures with n slots in use
    uint32_t marco = 0;
    int32_t cargados = 0;
    int32_t liberados = 0;
    int32_t aciertos = 0;
    CCreadorTexturas creador;
    CRenderDevice* dispositivo = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    int32_t tamTextura = 256;
    int32_t reduccion = 0;
    int32_t numMips = 2;
};
