#pragma once
// The sample map's fog file "Mapas\Romanos01\Romanos01.nie": two mist patches lying over the
// river valley, one north and one south of the ford, each a grid of quads that follows the
// river's bends, pale blue-white, their alpha in the vertex colours (clear at the edges, thickest
// over the water). Every run writes the same bytes. The fog file's writer is here too.
//
// Header only, so the generator program and the tests that load the file share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "AguaMuestra.h"
#include "EscenarioMuestra.h"
#include "EscritorEscenario.h"

namespace niebla_muestra {

constexpr const char* kFicheroNiebla = "Mapas\\Romanos01\\Romanos01.nie";
// The mist's height over the flat ground, its colour and its thickest alpha.
constexpr float kAlturaNiebla = 0.4f;
constexpr uint32_t kColorNiebla = 0xE8ECF0u;
constexpr float kAlfaMaximo = 240.0f;
// Half the patches' width across the river, and the spacing of their grid.
constexpr float kMedioAncho = 7.0f;
constexpr int32_t kColumnasParche = 8;
constexpr float kPasoFilas = 2.0f;

struct TVerticeNieblaEscrito {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
};

struct TParcheNieblaEscrito {
    std::vector<TVerticeNieblaEscrito> vertices;
    std::vector<uint16_t> indices;
};

// The fog file: an unused word, the patch count, then each patch's vertices and indices.
inline std::vector<uint8_t> EscribirFicheroNiebla(const std::vector<TParcheNieblaEscrito>& parches) {
    escenario_muestra::CEscritorBytes b;
    b.Entero(0).Entero(static_cast<int32_t>(parches.size()));
    for (const TParcheNieblaEscrito& parche : parches) {
        b.Entero(static_cast<int32_t>(parche.vertices.size()));
        for (const TVerticeNieblaEscrito& v : parche.vertices) b.Float(v.x).Float(v.y).Float(v.z).Palabra(v.color);
        b.Entero(static_cast<int32_t>(parche.indices.size()));
        for (uint16_t indice : parche.indices) b.Byte(static_cast<uint8_t>(indice)).Byte(static_cast<uint8_t>(indice >> 8));
    }
    return b.Bytes();
}

// A grid of columnas x filas vertices, two triangles a quad, wound as the river's mesh.
inline std::vector<uint16_t> IndicesRejilla(int32_t columnas, int32_t filas) {
    std::vector<uint16_t> indices;
    for (int32_t j = 0; j + 1 < filas; j++) {
        for (int32_t i = 0; i + 1 < columnas; i++) {
            const auto a = static_cast<uint16_t>(j * columnas + i);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(b + columnas);
            const auto d = static_cast<uint16_t>(a + columnas);
            for (uint16_t k : {a, c, b, a, d, c}) indices.push_back(k);
        }
    }
    return indices;
}

// Mist from row desde to row hasta, centred on the river; alpha falls off toward every edge.
inline TParcheNieblaEscrito Parche(int32_t desde, int32_t hasta) {
    TParcheNieblaEscrito parche;
    const int32_t filas = static_cast<int32_t>(static_cast<float>(hasta - desde) / kPasoFilas) + 1;
    for (int32_t j = 0; j < filas; j++) {
        const float z = static_cast<float>(desde) + kPasoFilas * static_cast<float>(j);
        const float centro = static_cast<float>(escenario_muestra::CentroRio(static_cast<int32_t>(z))) + 0.5f;
        const float v = 2.0f * static_cast<float>(j) / static_cast<float>(filas - 1) - 1.0f;
        for (int32_t i = 0; i < kColumnasParche; i++) {
            const float u = 2.0f * static_cast<float>(i) / static_cast<float>(kColumnasParche - 1) - 1.0f;
            const float peso = (1.0f - u * u) * (1.0f - std::fabs(v) * std::fabs(v));
            const auto alfa = static_cast<uint32_t>(std::lround(kAlfaMaximo * peso));
            parche.vertices.push_back({centro + u * kMedioAncho, kAlturaNiebla, z, alfa << 24 | kColorNiebla});
        }
    }
    parche.indices = IndicesRejilla(kColumnasParche, filas);
    return parche;
}

inline std::vector<TParcheNieblaEscrito> ParchesMuestra() {
    return {Parche(6, 26), Parche(38, 58)};
}

inline bool GenerarNiebla(const std::filesystem::path& raiz, std::string& error) {
    return agua_muestra::Escribir(agua_muestra::Ruta(raiz, kFicheroNiebla),
                                  EscribirFicheroNiebla(ParchesMuestra()), error);
}

}  // namespace niebla_muestra
