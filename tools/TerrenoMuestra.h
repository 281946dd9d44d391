#pragma once
// The visual terrain of each sample map, made from nothing over its logic map: the terrain
// "Mapas\<map>\<map>.ter" (64 x 64 cells; the river bed lowered where the map has one, the hill
// four units high, the fort flat; grass, earth, rock and gravel tiles, banks and the hill's
// track blended in by the second layer; flipped diagonals and turned tiles for variety), its
// ground texture set "Mapas\<map>\TEXTURAS\<map>.pte" (four procedural textures with two stored
// mip levels), and the cloud map "FX\nubes.tga" that all share. The same bytes on every run.
//
// Header only, so the generator program and the tests that load the terrain share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "EscenarioMuestra.h"
#include "EscritorTerreno.h"

namespace escenario_muestra {

constexpr const char* kFicheroTerreno = "Mapas\\Romanos01\\Romanos01.ter";
constexpr const char* kFicheroPaletaSuelo = "Mapas\\Romanos01\\TEXTURAS\\Romanos01.pte";
constexpr const char* kFicheroNubes = "FX\\nubes.tga";

constexpr float kMinHTerreno = -1.5f;
constexpr float kMaxHTerreno = 7.0f;
constexpr float kAltoColina = 4.0f;
// The ground textures of the set, in its order.
enum TTexturaSuelo { SUELO_HIERBA, SUELO_TIERRA, SUELO_ROCA, SUELO_GRAVA, NUM_TEXTURAS_SUELO };

// A fixed hash of a few integers, 0..255.
inline uint32_t Ruido(int32_t a, int32_t b, int32_t c = 0) {
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u +
                 static_cast<uint32_t>(c) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 255u;
}

// How far a point lies from the river's middle, across; far beyond the banks without a river.
inline float DistanciaRio(const TMapaMuestra& m, float x, float z) {
    if (!m.TieneRio()) {
        return float(kLadoMapa);
    }
    return std::fabs(x - (static_cast<float>(CentroRio(m, static_cast<int32_t>(z))) + 0.5f));
}

// The ground height at a map point: the river's bed and banks, the hill, flat elsewhere.
inline float AlturaMuestra(const TMapaMuestra& m, float x, float z) {
    const float rio = DistanciaRio(m, x, z);
    const bool vado = z >= float(m.vadoDesde) && z < float(m.vadoHasta + 1);
    if (rio <= 1.5f) {
        return vado ? -0.5f : kMinHTerreno;
    }
    if (rio <= 3.0f) {
        const float fondo = vado ? -0.5f : kMinHTerreno;
        return fondo * (3.0f - rio) / 1.5f;
    }
    const float cx = float(m.colina.x) + 0.5f, cz = float(m.colina.z) + 0.5f;
    const float r = std::sqrt((x - cx) * (x - cx) + (z - cz) * (z - cz));
    if (r <= 3.0f) {
        return kAltoColina;
    }
    return r < 7.0f ? kAltoColina * (7.0f - r) / 4.0f : 0.0f;
}
inline float AlturaMuestra(float x, float z) { return AlturaMuestra(MapaRomanos01(), x, z); }

inline uint8_t ByteAltura(float altura) {
    const float b = std::round((altura - kMinHTerreno) * 255.0f / (kMaxHTerreno - kMinHTerreno));
    return static_cast<uint8_t>(std::fmax(0.0f, std::fmin(255.0f, b)));
}

inline int16_t Tile(TTexturaSuelo textura, int32_t c, int32_t r) {
    return static_cast<int16_t>(textura * 16 + static_cast<int32_t>(Ruido(c, r, 7) % 16));
}

// Layer 0 by the logic map's ground; layer 1 where two grounds meet (banks, the hill's track).
inline void PonerTilesCelda(const TMapaMuestra& m, TTerrenoEscrito& t, int32_t c, int32_t r) {
    TCeldaTerrenoEscrita& celda = t.Celda(c, r);
    const float cx = static_cast<float>(c) + 0.5f, cz = static_cast<float>(r) + 0.5f;
    const float rio = DistanciaRio(m, cx, static_cast<float>(r));
    const float hx = float(m.colina.x) + 0.5f, hz = float(m.colina.z) + 0.5f;
    const float colina = std::sqrt((cx - hx) * (cx - hx) + (cz - hz) * (cz - hz));
    const bool vado = r >= m.vadoDesde && r <= m.vadoHasta;
    const bool pista = c < m.colina.x && c >= m.colina.x - 8 && std::abs(r - m.colina.z) <= 1;
    TTexturaSuelo suelo = SUELO_HIERBA;
    if (rio <= 1.5f) {
        suelo = vado ? SUELO_GRAVA : SUELO_ROCA;
    } else if (rio <= 3.0f) {
        suelo = SUELO_TIERRA;
    } else if (EnRectangulo(c, r, m.fuerte.x0, m.fuerte.z0, m.fuerte.x1, m.fuerte.z1)) {
        suelo = SUELO_TIERRA;
    } else if (colina > 3.0f && colina < 6.0f && !pista) {
        suelo = SUELO_ROCA;
    }
    celda.tile0 = Tile(suelo, c, r);
    if (rio > 1.5f && rio <= 4.0f) {
        celda.tile1 = Tile(SUELO_HIERBA, c + 1, r);
    } else if (pista) {
        celda.tile1 = Tile(SUELO_TIERRA, c, r + 1);
    }
    // Flipped diagonals and turned tiles, so the ground does not repeat.
    celda.flags = static_cast<uint16_t>((Ruido(c, r, 1) & 0xF) | (Ruido(c, r, 2) % 32) << 4);
}

// A sample's colour: its alpha is the second layer's weight (grass over the banks, the track
// over the hill), its light a little varied.
inline uint32_t ColorMuestra(const TMapaMuestra& m, int32_t sx, int32_t sz) {
    const float x = 0.5f * static_cast<float>(sx), z = 0.5f * static_cast<float>(sz);
    const float rio = DistanciaRio(m, x, z);
    const float hx = float(m.colina.x), hz = float(m.colina.z);
    float peso = 0.0f;
    if (rio > 1.5f && rio <= 4.0f) {
        peso = (rio - 1.5f) / 2.5f;  // grass creeping over the bank
    } else if (x >= hx - 8.0f && x <= hx && z >= hz - 1.0f && z <= hz + 2.0f) {
        peso = 1.0f - std::fabs(z - (hz + 0.5f)) / 1.5f;  // the track, strongest in its middle
    }
    const uint32_t alfa = static_cast<uint32_t>(std::round(std::fmax(0.0f, peso) * 255.0f));
    const uint32_t luz = 215 + Ruido(sx, sz, 3) % 40;
    return alfa << 24 | luz << 16 | luz << 8 | luz;
}

inline TTerrenoEscrito Terreno(const TMapaMuestra& m) {
    TTerrenoEscrito t = TTerrenoEscrito::Plano(kLadoMapa, kLadoMapa, kMinHTerreno, kMaxHTerreno);
    for (int32_t sz = 0; sz <= 2 * kLadoMapa; sz++) {
        for (int32_t sx = 0; sx <= 2 * kLadoMapa; sx++) {
            t.Altura(sx, sz) =
                ByteAltura(AlturaMuestra(m, 0.5f * static_cast<float>(sx), 0.5f * static_cast<float>(sz)));
            t.colores[static_cast<size_t>(sz) * (2 * kLadoMapa + 1) + sx] = ColorMuestra(m, sx, sz);
        }
    }
    for (int32_t r = 0; r < kLadoMapa; r++) {
        for (int32_t c = 0; c < kLadoMapa; c++) {
            PonerTilesCelda(m, t, c, r);
        }
    }
    t.CalcularTopes();
    return t;
}
inline TTerrenoEscrito TerrenoMuestra() { return Terreno(MapaRomanos01()); }

// --- ground textures ---

// One texel of a ground texture, blue, green, red.
inline void TexelSuelo(TTexturaSuelo textura, int32_t x, int32_t y, uint8_t bgr[3]) {
    const int32_t n = static_cast<int32_t>(Ruido(x, y, textura));
    const int32_t grueso = static_cast<int32_t>(Ruido(x / 8, y / 8, textura + 10));
    const int32_t v = (n + 3 * grueso) / 4;
    int32_t rgb[3] = {0, 0, 0};
    switch (textura) {
        case SUELO_HIERBA: rgb[0] = 40 + v / 6, rgb[1] = 90 + v / 3, rgb[2] = 30 + v / 8; break;
        case SUELO_TIERRA: rgb[0] = 110 + v / 4, rgb[1] = 80 + v / 5, rgb[2] = 50 + v / 6; break;
        case SUELO_ROCA: rgb[0] = rgb[1] = rgb[2] = 90 + v / 3; break;
        default: rgb[0] = 140 + n / 4, rgb[1] = 130 + n / 4, rgb[2] = 115 + n / 4; break;
    }
    bgr[0] = static_cast<uint8_t>(rgb[2]);
    bgr[1] = static_cast<uint8_t>(rgb[1]);
    bgr[2] = static_cast<uint8_t>(rgb[0]);
}

// A texture's level 0 and two stored levels, each the 2 x 2 average of the one above.
inline std::vector<uint8_t> TexturaSuelo(TTexturaSuelo textura) {
    std::vector<uint8_t> bytes(256 * 256 * 3);
    for (int32_t y = 0; y < 256; y++) {
        for (int32_t x = 0; x < 256; x++) {
            TexelSuelo(textura, x, y, &bytes[3 * static_cast<size_t>(y * 256 + x)]);
        }
    }
    size_t inicio = 0;
    for (int32_t lado = 256; lado > 64; lado /= 2) {
        const int32_t mitad = lado / 2;
        std::vector<uint8_t> nivel(static_cast<size_t>(mitad) * mitad * 3);
        for (int32_t y = 0; y < mitad; y++) {
            for (int32_t x = 0; x < mitad; x++) {
                for (int32_t k = 0; k < 3; k++) {
                    auto texel = [&](int32_t tx, int32_t ty) {
                        return static_cast<int32_t>(bytes[inicio + 3 * static_cast<size_t>(ty * lado + tx) + k]);
                    };
                    nivel[3 * static_cast<size_t>(y * mitad + x) + k] = static_cast<uint8_t>(
                        (texel(2 * x, 2 * y) + texel(2 * x + 1, 2 * y) + texel(2 * x, 2 * y + 1) +
                         texel(2 * x + 1, 2 * y + 1)) / 4);
                }
            }
        }
        inicio = bytes.size();
        bytes.insert(bytes.end(), nivel.begin(), nivel.end());
    }
    return bytes;
}

inline std::vector<uint8_t> PaletaSueloMuestra() {
    std::vector<uint8_t> texturas;
    for (int32_t i = 0; i < NUM_TEXTURAS_SUELO; i++) {
        const std::vector<uint8_t> textura = TexturaSuelo(static_cast<TTexturaSuelo>(i));
        texturas.insert(texturas.end(), textura.begin(), textura.end());
    }
    return BytesPaletaSuelo(NUM_TEXTURAS_SUELO, 2, texturas);
}

// Soft clouds that tile every 256 texels: a few whole waves along each axis.
inline std::vector<uint8_t> NubesMuestra() {
    return BytesTGA24(256, 256, [](int32_t x, int32_t y) {
        const float a = 2.0f * kPi / 256.0f;
        const float v = std::sin(a * 2.0f * static_cast<float>(x) + 1.0f) *
                            std::cos(a * 3.0f * static_cast<float>(y)) +
                        0.5f * std::sin(a * 5.0f * static_cast<float>(x + y));
        const auto b = static_cast<uint32_t>(std::fmax(0.0f, std::fmin(255.0f, 190.0f + 60.0f * v)));
        return b | b << 8 | b << 16;
    });
}

// Where a map's ground texture set goes: beside its terrain, in TEXTURAS.
inline std::string FicheroPaletaSuelo(const TMapaMuestra& m) {
    return std::string("Mapas\\") + m.nombre + "\\TEXTURAS\\" + m.nombre + ".pte";
}

// Writes every map's terrain and texture set and the clouds under the data root; false, with the
// reason, when one cannot be written.
inline bool GenerarTerrenoMuestra(const std::filesystem::path& raiz, std::string& error) {
    const std::vector<uint8_t> paleta = PaletaSueloMuestra();
    std::vector<TFicheroMuestra> ficheros;
    for (const TMapaMuestra* m : MapasMuestra()) {
        ficheros.push_back({m->Fichero(".ter"), BytesTerreno(Terreno(*m))});
        ficheros.push_back({FicheroPaletaSuelo(*m), paleta});
    }
    ficheros.push_back({kFicheroNubes, NubesMuestra()});
    return EscribirFicherosMuestra(raiz, ficheros, error);
}

}  // namespace escenario_muestra
