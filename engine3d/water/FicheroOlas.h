#pragma once
// The wave file of a map (".ola"): breaking-wave coasts, foam lines, wavelet coasts (version 2
// only) and the textures they use, and the split of a coast into emitter pieces of about 15
// units each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Vector3.h"

struct TCostaOlas {
    std::vector<TVector3> inicio;  // where waves appear
    std::vector<TVector3> rotura;  // where they break
    int32_t textura = 0;
};

struct TLineaEspumaOlas {
    std::vector<TVector3> puntos;
    int32_t textura = 0;
};

struct TTexturaOlas {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixels;  // ARGB, row by row
};

struct TFicheroOlas {
    uint8_t version = 0;
    std::vector<TCostaOlas> olas;
    std::vector<TLineaEspumaOlas> espumas;
    std::vector<TCostaOlas> ondas;
    std::vector<TTexturaOlas> texturas;
    // Everything after the last record, kept to build the textures again after a device loss.
    std::vector<uint8_t> bloqueTexturas;
};

// One emitter's share of a coast: samples of the start and break lines, one apart.
struct TPiezaCosta {
    std::vector<TVector3> inicio;
    std::vector<TVector3> rotura;
};

constexpr int32_t kMuestrasPiezaCosta = 15;
constexpr int32_t kLadoMaximoTexturaOlas = 4096;
constexpr float kLongitudMaximaCosta = 65536.0f;

// 0, or 1 for a wrong magic, a version above 2, a record of fewer than 2 points, a count or
// texture size the bytes cannot hold, or a short file; salida is then left empty.
[[nodiscard]] int LeerFicheroOlas(const uint8_t* datos, size_t tamano, TFicheroOlas* salida);
// Only the texture block, as kept by LeerFicheroOlas.
[[nodiscard]] int LeerTexturasOlas(const uint8_t* datos, size_t tamano,
                                   std::vector<TTexturaOlas>* salida);
// The emitter pieces of a coast; a piece needs at least two samples. None for a coast longer
// than kLongitudMaximaCosta.
std::vector<TPiezaCosta> DividirCosta(const TCostaOlas& costa);
