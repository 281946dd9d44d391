#pragma once
// The terrain file ".ter" written from a plain record: header, cell records, height bytes and
// base colours, field by field, little-endian, in the order the reader takes them.
//
// Header only, so the terrain generator and the tests that load what it writes share it.
#include <cstdint>
#include <vector>

#include "EscritorEscenario.h"

namespace escenario_muestra {

struct TCeldaTerrenoEscrita {
    int16_t tile0 = -1;
    int16_t tile1 = -1;
    uint16_t flags = 0;
    uint8_t tope = 0;
};

struct TTerrenoEscrito {
    int32_t magia = 0x3333;
    int32_t ancho = 0;
    int32_t alto = 0;
    float maxH = 0.0f;
    float minH = 0.0f;
    std::vector<TCeldaTerrenoEscrita> celdas;  // ancho x alto, row after row
    std::vector<uint8_t> alturas;              // (2 ancho + 1)(2 alto + 1), sample row after row
    std::vector<uint32_t> colores;             // as many, A8R8G8B8

    // A terrain of ancho x alto cells, every sample at byte 0, every colour opaque white.
    static TTerrenoEscrito Plano(int32_t ancho, int32_t alto, float minH, float maxH) {
        TTerrenoEscrito terreno;
        terreno.ancho = ancho;
        terreno.alto = alto;
        terreno.minH = minH;
        terreno.maxH = maxH;
        terreno.celdas.resize(static_cast<size_t>(ancho) * alto);
        const size_t muestras = static_cast<size_t>(2 * ancho + 1) * (2 * alto + 1);
        terreno.alturas.assign(muestras, 0);
        terreno.colores.assign(muestras, 0xFFFFFFFFu);
        return terreno;
    }
    uint8_t& Altura(int32_t sx, int32_t sz) {
        return alturas[static_cast<size_t>(sz) * (2 * ancho + 1) + sx];
    }
    TCeldaTerrenoEscrita& Celda(int32_t c, int32_t r) {
        return celdas[static_cast<size_t>(r) * ancho + c];
    }
    // Every cell's top byte as the highest of its nine samples.
    void CalcularTopes() {
        for (int32_t r = 0; r < alto; r++) {
            for (int32_t c = 0; c < ancho; c++) {
                uint8_t tope = 0;
                for (int32_t k = 0; k < 9; k++) {
                    const uint8_t altura = Altura(2 * c + k % 3, 2 * r + k / 3);
                    tope = altura > tope ? altura : tope;
                }
                Celda(c, r).tope = tope;
            }
        }
    }
};

inline std::vector<uint8_t> BytesTerreno(const TTerrenoEscrito& terreno) {
    CEscritorBytes b;
    b.Entero(terreno.magia).Entero(terreno.ancho).Entero(terreno.alto);
    b.Float(terreno.maxH).Float(terreno.minH);
    for (const TCeldaTerrenoEscrita& celda : terreno.celdas) {
        b.Byte(static_cast<uint8_t>(celda.tile0)).Byte(static_cast<uint8_t>(celda.tile0 >> 8));
        b.Byte(static_cast<uint8_t>(celda.tile1)).Byte(static_cast<uint8_t>(celda.tile1 >> 8));
        b.Byte(static_cast<uint8_t>(celda.flags)).Byte(static_cast<uint8_t>(celda.flags >> 8));
        b.Byte(celda.tope).Byte(0);
    }
    for (uint8_t altura : terreno.alturas) {
        b.Byte(altura);
    }
    for (uint32_t color : terreno.colores) {
        b.Palabra(color);
    }
    return b.Bytes();
}

// --- pictures ---

// A 24-bit TGA, rows from the top, every pixel blue, green, red from one function of (x, y).
template <class Pixel>
std::vector<uint8_t> BytesTGA24(int32_t ancho, int32_t alto, Pixel pixel) {
    CEscritorBytes b;
    b.Byte(0).Byte(0).Byte(2).Ceros(5).Ceros(4);
    b.Byte(static_cast<uint8_t>(ancho)).Byte(static_cast<uint8_t>(ancho >> 8));
    b.Byte(static_cast<uint8_t>(alto)).Byte(static_cast<uint8_t>(alto >> 8));
    b.Byte(24).Byte(0x20);
    for (int32_t y = 0; y < alto; y++) {
        for (int32_t x = 0; x < ancho; x++) {
            const uint32_t bgr = pixel(x, y);
            b.Byte(static_cast<uint8_t>(bgr)).Byte(static_cast<uint8_t>(bgr >> 8));
            b.Byte(static_cast<uint8_t>(bgr >> 16));
        }
    }
    return b.Bytes();
}

// --- ground texture set ---

// A .pte file: the count, the mip magic with its unused word and the stored level count when
// niveles >= 0, then the textures' bytes (each level 0 and its stored levels).
inline std::vector<uint8_t> BytesPaletaSuelo(int32_t numTexturas, int32_t niveles,
                                            const std::vector<uint8_t>& texturas) {
    CEscritorBytes b;
    b.Entero(numTexturas);
    if (niveles >= 0) {
        b.Palabra(0x23458977u).Entero(0).Entero(niveles);
    }
    std::vector<uint8_t> bytes = b.Bytes();
    bytes.insert(bytes.end(), texturas.begin(), texturas.end());
    return bytes;
}

}  // namespace escenario_muestra
