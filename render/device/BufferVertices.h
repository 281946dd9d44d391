#pragma once
// One vertex buffer of the device with what it was made from, so it can be made again after a
// device loss; and the vertex formats the drawing code uses, with their sizes.
#include <cstdint>
#include <memory>

#include "platform/Gfx.h"

// Vertex formats: position (XYZ, or pre-transformed XYZRHW), normal, diffuse colour and one or two
// texture coordinate sets.
constexpr uint32_t kFormatoXyzNormal = 0x12;
constexpr uint32_t kFormatoXyzColor = 0x42;
constexpr uint32_t kFormatoPantallaColor = 0x44;
constexpr uint32_t kFormatoXyzNormalColor = 0x52;
constexpr uint32_t kFormatoXyzTex = 0x102;
constexpr uint32_t kFormatoXyzNormalTex = 0x112;
constexpr uint32_t kFormatoXyzColorTex = 0x142;
constexpr uint32_t kFormatoPantalla = 0x144;
constexpr uint32_t kFormatoModelo = 0x152;
constexpr uint32_t kFormatoXyzNormalTex2 = 0x212;
constexpr uint32_t kFormatoXyzColorTex2 = 0x242;
constexpr uint32_t kFormatoPantallaColorTex2 = 0x244;
constexpr uint32_t kFormatoXyzNormalColorTex2 = 0x252;

// Bytes of a vertex of one of the formats above; 0 for any other code.
uint32_t TamanoVertice(uint32_t formato);

// The screen-space vertex of quads and text (format 0x144): pre-transformed position, colour
// (ARGB), texture coordinates.
struct TVerticePantalla {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(TVerticePantalla) == 28);

// Creation flags of a buffer.
constexpr uint32_t kBufferMemoriaSistema = 0x1;  // in system memory
constexpr uint32_t kBufferLectura = 0x2;         // readable: not write-only

class CBufferVertices {
public:
    CBufferVertices() = default;
    virtual ~CBufferVertices();
    CBufferVertices(const CBufferVertices&) = delete;
    CBufferVertices& operator=(const CBufferVertices&) = delete;

    // Creates a buffer of numVertices vertices of the format on the system, releasing any earlier
    // one; the device is kept for Optimizar. 0 on success, 1 on failure.
    [[nodiscard]] int32_t Crear(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo,
                                uint32_t numVertices, uint32_t formato, uint32_t flags);
    // Releases the buffer; what it was made from is kept for Recrear.
    void Liberar();
    // Crear with the kept count, format and flags.
    [[nodiscard]] int32_t Recrear(plat::GfxSystem* sistema, plat::GfxDevice* dispositivo);

    // Locks the whole buffer for writing; 1 when already locked or the lock fails.
    [[nodiscard]] int32_t Bloquear(uint32_t flagsBloqueo, void** datos);
    // 1 when not locked or the unlock fails.
    [[nodiscard]] int32_t Desbloquear();
    // Lets the driver reorganise the buffer for drawing; 0 or 1.
    [[nodiscard]] int32_t Optimizar();

    bool IsCreado() const { return creado; }
    bool IsBloqueado() const { return bloqueado; }
    // The device's buffer, to draw from (null while released).
    plat::GfxVertexBuffer* DarBuffer() const { return buffer.get(); }
    uint32_t DarNumVertices() const { return numVertices; }
    uint32_t DarFormato() const { return formato; }
    uint32_t DarTamanoVertice() const { return tamanoVertice; }
    uint32_t DarFlags() const { return flags; }

private:
    bool creado = false;
    bool bloqueado = false;
    std::shared_ptr<plat::GfxVertexBuffer> buffer;
    plat::GfxDevice* dispositivo = nullptr;
    uint32_t numVertices = 0;
    uint32_t formato = 0;
    uint32_t tamanoVertice = 0;
    uint32_t flags = 0;
};

// A shared buffer: several static meshes of one format packed into one buffer.
struct TBufferCompartido {
    CBufferVertices buffer;
    uint32_t referencias = 0;
    uint32_t usados = 0;  // vertices handed out, from the start
};
