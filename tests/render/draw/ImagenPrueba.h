/*
 * Writes a picture to a TGA file and reads it back, with TImagen as the form both functions share.
 * The reader takes just the header form the writer produces, so a change to one has to be made in
 * the other.
 */
#pragma once
// Pictures the render tests write and read: uncompressed 32-bit TGA files, rows top-down.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace prueba {

// The writer does not compare pixels with ancho * alto; a shorter list gives a file that LeerTga
// refuses.
struct TImagen {
    uint32_t ancho = 0;
    uint32_t alto = 0;
    std::vector<uint32_t> pixels;  // ARGB, rows top-down
};

inline bool EscribirTga(const std::filesystem::path& ruta, const TImagen& imagen) {
    std::ofstream fichero(ruta, std::ios::binary);
    // Uncompressed true colour, 32 bits with 8 of alpha, rows top-down.
    uint8_t cabecera[18] = {0, 0, 2};
    // Sizes are 16 bits, low byte first: 320 is stored as 0x40, 0x01. Larger than 65535 does not
    // fit.
    cabecera[12] = uint8_t(imagen.ancho);
    cabecera[13] = uint8_t(imagen.ancho >> 8);
    cabecera[14] = uint8_t(imagen.alto);
    cabecera[15] = uint8_t(imagen.alto >> 8);
    cabecera[16] = 32;
    cabecera[17] = 0x28;
    fichero.write(reinterpret_cast<const char*>(cabecera), sizeof(cabecera));
    for (uint32_t argb : imagen.pixels) {
        const char bgra[4] = {char(argb), char(argb >> 8), char(argb >> 16), char(argb >> 24)};
        fichero.write(bgra, 4);
    }
    // Also false when the file could not be opened, since the stream then stays failed.
    return bool(fichero);
}

// Only the form EscribirTga writes; false for anything else.
inline bool LeerTga(const std::filesystem::path& ruta, TImagen* imagen) {
    std::ifstream fichero(ruta, std::ios::binary);
    uint8_t cabecera[18];
    if (!fichero.read(reinterpret_cast<char*>(cabecera), sizeof(cabecera)) || cabecera[0] != 0 ||
        cabecera[2] != 2 || cabecera[16] != 32 || (cabecera[17] & 0x20) == 0) {
        return false;
    }
    imagen->ancho = uint32_t(cabecera[12] | cabecera[13] << 8);
    imagen->alto = uint32_t(cabecera[14] | cabecera[15] << 8);
    std::vector<uint8_t> bytes(size_t(imagen->ancho) * imagen->alto * 4);
    // A file cut short ends here, with the size in imagen already replaced but its pixels
    // untouched.
    if (!fichero.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        return false;
    }
    imagen->pixels.resize(size_t(imagen->ancho) * imagen->alto);
    for (size_t i = 0; i < imagen->pixels.size(); i++) {
        imagen->pixels[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                            uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
    }
    return true;
}

}  // namespace prueba
