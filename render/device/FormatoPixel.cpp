/*
 * Converts pixels between a surface's own layout and 32-bit work pixels, driven by channel masks.
 * Init works out each mask's shift and loss once, and the conversions use those stored numbers, so
 * Init has to run first and again whenever the format changes. Reading assembles a pixel from its
 * bytes and widens each channel with Expandir; writing cuts and places the channels in Empaquetar
 * and then stores the bytes.
 */
#include "render/device/FormatoPixel.h"

#include <bit>

namespace {

// An empty mask gives 0 because countr_zero would return 32, and shifting a 32-bit value by 32 is
// undefined. Mask 0xF800 gives 11.
uint32_t Desplazamiento(uint32_t mascara) {
    return mascara == 0 ? 0 : uint32_t(std::countr_zero(mascara));
}

// A channel of more than 8 bits loses nothing: its top 8 bits are what a work pixel keeps.
uint32_t Perdida(uint32_t mascara) {
    // A 5-bit mask loses 3 and an empty one loses 8, which is what makes the header's bit getters
    // return 0 for a missing channel.
    const int bits = std::popcount(mascara);
    return bits >= 8 ? 0 : uint32_t(8 - bits);
}

// Going byte by byte, lowest first, reads 3-byte texels at any alignment and does not depend on
// the host's byte order.
uint32_t LeerPixel(const uint8_t* en, uint32_t bytes) {
    uint32_t valor = 0;
    for (uint32_t i = 0; i < bytes; i++) {
        valor |= uint32_t(en[i]) << (8 * i);
    }
    return valor;
}

void EscribirPixel(uint8_t* en, uint32_t bytes, uint32_t valor) {
    for (uint32_t i = 0; i < bytes; i++) {
        en[i] = uint8_t(valor >> (8 * i));
    }
}

}  // namespace

void CFormatoPixel::Init(uint32_t bits, uint32_t rojo, uint32_t verde, uint32_t azul,
                         uint32_t alfa) {
    bitsPorPixel = bits;
    mascaraRojo = rojo;
    mascaraVerde = verde;
    mascaraAzul = azul;
    mascaraAlfa = alfa;
    desplazamientoRojo = Desplazamiento(rojo);
    desplazamientoVerde = Desplazamiento(verde);
    desplazamientoAzul = Desplazamiento(azul);
    desplazamientoAlfa = Desplazamiento(alfa);
    perdidaRojo = Perdida(rojo);
    perdidaVerde = Perdida(verde);
    perdidaAzul = Perdida(azul);
    perdidaAlfa = Perdida(alfa);
    valido = 1;
}

void CFormatoPixel::Init(const plat::PixelFormat& formato) {
    Init(formato.bitCount, formato.redMask, formato.greenMask, formato.blueMask,
         formato.alphaMask);
}

// A channel's top bit repeated into the bits it lacks, so 5-bit 31 reads 255 and 30 reads 240.
uint32_t CFormatoPixel::Expandir(uint32_t pixel, uint32_t mascara, uint32_t desplazamiento,
                                 uint32_t perdida) {
    const uint32_t valor = (pixel & mascara) >> desplazamiento;
    uint32_t ancho = (valor << perdida) & 0xFF;
    // The fill copies the value's lowest bit. For 6-bit green, 63 becomes 252 | 3 = 255 and 62
    // stays 248; a 1-bit alpha of 1 becomes 128 | 127 = 255.
    if ((valor & 1) != 0) {
        ancho |= (1u << perdida) - 1;
    }
    return ancho;
}

void CFormatoPixel::ConvertirA32(uint32_t* destino, const void* origen, uint32_t cuenta) const {
    const uint32_t bytes = DarBytesPorPixel();
    if (bitsPorPixel != 16 && bitsPorPixel != 24 && bitsPorPixel != 32) {
        return;
    }
    const auto* en = static_cast<const uint8_t*>(origen);
    for (uint32_t i = 0; i < cuenta; i++, en += bytes) {
        const uint32_t pixel = LeerPixel(en, bytes);
        // Expandir returns 0 for an empty mask, which would read as fully transparent, so a format
        // without alpha is given 0xFF here.
        const uint32_t alfa = mascaraAlfa == 0
                                  ? 0xFF
                                  : Expandir(pixel, mascaraAlfa, desplazamientoAlfa, perdidaAlfa);
        destino[i] = alfa << 24 |
                     Expandir(pixel, mascaraRojo, desplazamientoRojo, perdidaRojo) << 16 |
                     Expandir(pixel, mascaraVerde, desplazamientoVerde, perdidaVerde) << 8 |
                     Expandir(pixel, mascaraAzul, desplazamientoAzul, perdidaAzul);
    }
}

uint32_t CFormatoPixel::Empaquetar(uint32_t argb) const {
    const auto canal = [](uint32_t valor, uint32_t perdida, uint32_t desplazamiento,
                          uint32_t mascara) {
        // The shifted argb still carries the higher channels, and & 0xFF removes them. Red 255
        // under mask 0xF800 becomes 255 >> 3 = 31, then 31 << 11 = 0xF800.
        return mascara == 0 ? 0 : ((valor & 0xFF) >> perdida) << desplazamiento;
    };
    return canal(argb >> 24, perdidaAlfa, desplazamientoAlfa, mascaraAlfa) |
           canal(argb >> 16, perdidaRojo, desplazamientoRojo, mascaraRojo) |
           canal(argb >> 8, perdidaVerde, desplazamientoVerde, mascaraVerde) |
           canal(argb, perdidaAzul, desplazamientoAzul, mascaraAzul);
}

void CFormatoPixel::ConvertirDesde32(void* destino, const uint32_t* origen,
                                     uint32_t cuenta) const {
    const uint32_t bytes = DarBytesPorPixel();
    auto* en = static_cast<uint8_t*>(destino);
    // The destination advances bitsPorPixel / 8 bytes per pixel, so it must have room for cuenta
    // times that.
    for (uint32_t i = 0; i < cuenta; i++, en += bytes) {
        EscribirPixel(en, bytes, Empaquetar(origen[i]));
    }
}
