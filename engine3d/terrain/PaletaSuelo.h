#pragma once
// A terrain's ground texture set: the textures of its .pte file as system-memory textures, each
// loaded the first time a cell needs one of its tiles and kept for the mission. The tile caches
// copy tiles from them into the textures that are drawn. Counted under the ground palette
// statistics category.
#include <cstdint>
#include <vector>

#include "render/device/RecursoDispositivo.h"
#include "render/textures/CreadorTexturas.h"

class CFicheroPaletaSuelo;
class CRenderDevice;
class CTextura;

class CPaletaSuelo : public CRecursoDispositivo {
public:
    CPaletaSuelo() = default;
    ~CPaletaSuelo() override { End(); }
    CPaletaSuelo(const CPaletaSuelo&) = delete;
    CPaletaSuelo& operator=(const CPaletaSuelo&) = delete;

    // The set of the open file (not owned): reduction 0 or 1 drops that many leading levels,
    // numMips levels are made, in system memory when memoriaSistema. Registers with the device.
    // 0, or 1 for a reduction other than 0 or 1 or more levels than the file's five, when the
    // creator cannot be bound to the device or the registration is refused.
    // Without a 3D device yet the creator stays unbound and textures load as empty.
    [[nodiscard]] int Init(CFicheroPaletaSuelo* fichero, CRenderDevice* dispositivo,
                           plat::GfxSystem* directDraw, int32_t reduccion, int32_t numMips,
                           bool memoriaSistema);
    void End();

    // Texture indice, loaded on first use with the load options a and b. 0, or 1 when it cannot
    // be loaded or the index is outside the set (out is then null); a failed load is tried again
    // at the next call.
    [[nodiscard]] int DarTextura(int32_t indice, uint8_t a, uint8_t b, CTextura** textura);
    int32_t DarNumEntradas() const { return static_cast<int32_t>(entradas.size()); }
    bool EstaIniciada() const { return iniciada; }

    // Device loss: the loaded textures let go of their surfaces; restored, they load again.
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

private:
    struct TEntrada {
        CTextura* textura = nullptr;
        uint8_t a = 0;
        uint8_t b = 0;
        int32_t indice = 0;
    };

    [[nodiscard]] int CargarTextura(int32_t indice, CTextura* textura);
    void LiberarTexturas();

    bool iniciada = false;
    CFicheroPaletaSuelo* fichero = nullptr;
    CCreadorTexturas creador;
    CRenderDevice* dispositivo = nullptr;
    std::vector<TEntrada> entradas;
    bool memoriaSistema = true;
    int32_t numMips = 2;
    int32_t reduccion = 0;
};
