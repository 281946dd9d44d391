#pragma once
// Writes the water files field by field, little-endian, for the sample data and the tests.
#include <cstdint>
#include <vector>

#include "engine3d/water/FicheroOlas.h"
#include "engine3d/water/Rios.h"

// A river as its file chunk holds it.
struct TRioFichero {
    char nombre[32] = {};
    float flujoU = 0.0f, flujoV = 0.0f;
    int32_t textura = 0;
    std::vector<TVerticeRio> vertices;
    std::vector<uint16_t> indices;
};

std::vector<uint8_t> EscribirFicheroOlas(const TFicheroOlas& fichero);
// Each texture holds 256 x 256 pixels.
std::vector<uint8_t> EscribirFicheroRios(const std::vector<std::vector<uint32_t>>& texturas,
                                         const std::vector<TRioFichero>& rios);
