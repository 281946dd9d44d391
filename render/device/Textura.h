#pragma once
// The system's texture: a device texture plus a system-memory copy of all its mip levels. Pixels
// are written into the copy level by level and then uploaded into the device texture in one
// call; callers that want 32-bit pixels get a 32-bit work buffer, converted into the texture's
// format when they unlock.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/device/Superficie.h"

class CTextura : public CSuperficie {
public:
    CTextura() = default;
    ~CTextura() override { Liberar(); }

    // Releases what the texture held and creates the device texture from the description. A
    // driver that does not support the description (an unsupported mode) leaves a placeholder
    // of the described size that holds no surface and binds no texture: 0 too. 0, or 1.
    [[nodiscard]] int Crear(plat::GfxSystem* directDraw, plat::GfxDevice* dispositivo,
                            const plat::SurfaceDesc& descripcion);
    // Releases the surfaces and buffers and takes the bytes out of the statistics.
    void Liberar();

    // Locks every level of the system-memory copy (created at the first lock) for writing, and
    // unlocks them uploading the copy into the device texture. 0, or 1.
    [[nodiscard]] int BloquearNiveles();
    [[nodiscard]] int DesbloquearNiveles();
    // The same for reading an existing copy, without upload. 0, or 1.
    [[nodiscard]] int BloquearNivelesLectura();
    [[nodiscard]] int DesbloquearNivelesLectura();

    // One row of a locked level in the texture's own format. 0, or 1 when the levels are not
    // locked or the row or level is outside the texture.
    [[nodiscard]] int EscribirLinea(const void* origen, uint32_t fila, uint32_t nivel);
    [[nodiscard]] int LeerLinea(void* destino, uint32_t fila, uint32_t nivel) const;
    // One row of 32-bit pixels written into a locked level, converted to the texture's format.
    [[nodiscard]] int EscribirLinea32(const uint32_t* origen, uint32_t fila, uint32_t nivel);

    // 32-bit pixel access: lock, then the pixels of a level (a 32-bit texture's own memory, else
    // one work buffer of level 0's size whatever level is asked), then unlock, which converts a
    // handed-out work buffer into level 0 and uploads. 0, or 1.
    [[nodiscard]] int Bloquear();
    [[nodiscard]] int DarPixels(uint32_t** pixeles, int32_t* pitch, int32_t* bits, uint32_t nivel);
    [[nodiscard]] int Desbloquear();

    // Releases the system-memory copy; the next lock creates it again.
    void LiberarCopia();

    // The device texture; marks the texture used (procedural textures update only used ones).
    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override;
    bool EstaUsada() const { return usada != 0; }
    void QuitarUsada() { usada = 0; }

    uint32_t DarNumNiveles() const { return numNiveles; }
    // Size of a level (at least 1 on each side, as the levels' surfaces have).
    uint32_t DarAnchoNivel(uint32_t nivel) const;
    uint32_t DarAltoNivel(uint32_t nivel) const;
    bool EnMemoriaSistema() const { return memoriaSistema != 0; }
    bool NivelesBloqueados() const { return nivelesBloqueados != 0; }
    bool TieneCopia() const { return copia != nullptr; }
    // Whether a device texture is held (without marking the texture used).
    bool TieneSuperficie() const { return superficie != nullptr; }

private:
    // The surfaces of the copy's mip chain, level 0 first (at most the level count).
    std::vector<std::shared_ptr<plat::GfxSurface>> NivelesCopia() const;
    // Locks the copy's levels with the flags; on a failed lock those locked before are unlocked.
    int BloquearCadena(uint32_t flags);
    // Unlocks the copy's levels; 1 when one of them fails.
    int DesbloquearCadena();
    // The start of a row of a locked level, or null for a row or level outside the texture.
    uint8_t* Fila(uint32_t fila, uint32_t nivel) const;
    void ConvertirTrabajoANivel0();
    // The description of the system-memory copy, made from the created texture's.
    void DescribirCopia(const plat::PixelFormat& formatoPixel);
    void Contar(const plat::SurfaceDesc& creada);

    std::shared_ptr<plat::GfxSurface> superficie;
    uint8_t nivelesBloqueados = 0;
    plat::GfxSystem* directDraw = nullptr;
    plat::GfxDevice* dispositivo = nullptr;
    std::shared_ptr<plat::GfxSurface> copia;
    std::unique_ptr<plat::SurfaceDesc> descripcionCopia;
    std::vector<plat::SurfaceDesc> descripcionesNiveles;
    uint32_t numNiveles = 0;
    uint8_t memoriaSistema = 0;
    uint8_t usada = 0;
    std::vector<uint32_t> bufferTrabajo;
    uint8_t bufferEntregado = 0;
};
