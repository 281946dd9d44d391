#pragma once
// A surface's pixel layout: bit count and the four channel masks, with each channel's shift and
// loss (how many bits it lacks against 8) worked out once, so conversions to and from 32-bit
// work pixels (alpha << 24 | red << 16 | green << 8 | blue) need no bit scans per pixel.
#include <cstdint>

#include "platform/GfxTypes.h"

class CFormatoPixel {
public:
    CFormatoPixel() = default;
    virtual ~CFormatoPixel() = default;

    // Stores the bit count and masks, computes shifts and losses; valid afterwards.
    void Init(uint32_t bits, uint32_t rojo, uint32_t verde, uint32_t azul, uint32_t alfa);
    // The same from a platform format record.
    void Init(const plat::PixelFormat& formato);
    void Liberar() { valido = 0; }

    // Bits of each channel: 8 minus the loss, 0 for an empty mask.
    uint32_t DarBitsRojo() const { return 8 - perdidaRojo; }
    uint32_t DarBitsVerde() const { return 8 - perdidaVerde; }
    uint32_t DarBitsAzul() const { return 8 - perdidaAzul; }
    uint32_t DarBitsAlfa() const { return 8 - perdidaAlfa; }

    // Converts count pixels of this format (16, 24 or 32 bits, little-endian) into 32-bit work
    // pixels, each channel widened so that its maximum reads 255; no alpha mask reads as opaque.
    // Nothing for any other bit count.
    void ConvertirA32(uint32_t* destino, const void* origen, uint32_t cuenta) const;
    // One 32-bit work pixel in this format: each channel cut to its bits (no rounding) and moved
    // to its place; channels the format lacks give nothing.
    uint32_t Empaquetar(uint32_t argb) const;
    // Converts count 32-bit work pixels into texels of this format, each texel bits / 8 bytes
    // little-endian (2, 3 or 4 bytes).
    void ConvertirDesde32(void* destino, const uint32_t* origen, uint32_t cuenta) const;

    uint32_t DarBitsPorPixel() const { return bitsPorPixel; }
    uint32_t DarBytesPorPixel() const { return bitsPorPixel / 8; }
    uint32_t DarMascaraRojo() const { return mascaraRojo; }
    uint32_t DarMascaraVerde() const { return mascaraVerde; }
    uint32_t DarMascaraAzul() const { return mascaraAzul; }
    uint32_t DarMascaraAlfa() const { return mascaraAlfa; }
    bool EsValido() const { return valido != 0; }

private:
    // One channel of a pixel widened to 8 bits.
    static uint32_t Expandir(uint32_t pixel, uint32_t mascara, uint32_t desplazamiento,
                             uint32_t perdida);

    uint32_t bitsPorPixel = 0;
    uint32_t mascaraRojo = 0, mascaraVerde = 0, mascaraAzul = 0, mascaraAlfa = 0;
    uint32_t desplazamientoRojo = 0, desplazamientoVerde = 0, desplazamientoAzul = 0,
             desplazamientoAlfa = 0;
    uint32_t perdidaRojo = 8, perdidaVerde = 8, perdidaAzul = 8, perdidaAlfa = 8;
    uint8_t valido = 0;
};
