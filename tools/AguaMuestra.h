#pragma once
// The sample maps' meadow grass and water, made from nothing: the grass model
// "PRADERAS\Pradera_2.pba" (four tufts of crossed blades, each a vertex-animated mesh of one
// sub-mesh with an alpha-tested texture), each river map's river file "Mapas\<map>\<map>.rio" (one
// 256 x 256 water texture and one mesh over the river's deep water and shores, a little below
// the banks, flowing along z) and the wave file "Mapas\Romanos01\Romanos01.ola" (a coast and a
// wavelet coast along the west bank at the ford, a foam line across its edge, one 64 x 64
// texture: the wave in its lower half, foam in its upper). Every run writes the same bytes.
//
// Header only, so the generator program and the tests that load the files share it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "EscenarioMuestra.h"
#include "EscritorPBA.h"
#include "engine3d/water/EscritorAgua.h"

namespace agua_muestra {

constexpr const char* kCarpetaPraderas = "PRADERAS";
constexpr const char* kTexturaHierba = "hierba_AT.tga";
constexpr const char* kFicheroRios = "Mapas\\Romanos01\\Romanos01.rio";
constexpr const char* kFicheroOlas = "Mapas\\Romanos01\\Romanos01.ola";
constexpr int32_t kTuftsPradera = 4;
constexpr int32_t kHojasTuft = 3;
constexpr int32_t kLadoTexturaHierba = 32;
constexpr int32_t kLadoTexturaOla = 64;
// The water lies this far below the banks' level.
constexpr float kAlturaAgua = -0.3f;
constexpr float kFlujoRio = 0.25f;
constexpr uint32_t kColorAgua = 0xC0386080u;
// The ford's west bank and where its waves start and break.
constexpr float kInicioOlasX = 24.6f;
constexpr float kRoturaOlasX = 23.4f;
constexpr float kEspumaX = 23.2f;

// A tuft: kHojasTuft crossed blades of two triangles, 0.5 to 0.9 high, inside its cell.
inline pba::TObjetoPBA Tuft(int32_t k, std::vector<TVector3>* reposo) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaAnimada;
    objeto.nombre = "hierba" + std::to_string(k);
    pba::TSubmallaPBA submalla;
    submalla.material = 0;
    submalla.tipoMaterial = 2;
    const float alto = 0.5f + 0.1f * static_cast<float>(k);
    for (int32_t h = 0; h < kHojasTuft; h++) {
        const float angulo = 3.14159265f * (static_cast<float>(h) / kHojasTuft + 0.1f * static_cast<float>(k));
        const float dx = 0.35f * std::cos(angulo);
        const float dz = 0.35f * std::sin(angulo);
        const uint16_t base = static_cast<uint16_t>(objeto.vertices.size());
        const TVector3 puntos[4] = {CrearVector3(0.5f - dx, 0.0f, 0.5f - dz),
                                    CrearVector3(0.5f + dx, 0.0f, 0.5f + dz),
                                    CrearVector3(0.5f + dx, alto, 0.5f + dz),
                                    CrearVector3(0.5f - dx, alto, 0.5f - dz)};
        const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        for (int i = 0; i < 4; i++) {
            objeto.vertices.push_back(TVerticeModelo{puntos[i].x, puntos[i].y, puntos[i].z, 0.0f,
                                                     1.0f, 0.0f, 0xFFFFFFFFu, us[i], vs[i]});
            reposo->push_back(puntos[i]);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) submalla.indices.push_back(static_cast<uint16_t>(base + i));
    }
    submalla.numVertices = static_cast<int32_t>(objeto.vertices.size());
    objeto.submallas.push_back(submalla);
    objeto.centro = CrearVector3(0.5f, alto * 0.5f, 0.5f);
    objeto.radio = 0.5f;
    return objeto;
}

inline pba::TModeloPBA ModeloPradera() {
    pba::TModeloPBA modelo;
    modelo.nombre = escenario_muestra::kModeloPradera;
    modelo.materiales = {kTexturaHierba};
    pba::TAnimacionPBA animacion{"REPOSO", 1, {}, {}};
    for (int32_t k = 0; k < kTuftsPradera; k++) {
        std::vector<TVector3> reposo;
        modelo.objetos.push_back(Tuft(k, &reposo));
        pba::TPistaVerticesPBA pista;
        pista.objeto = k;
        pista.numVertices = static_cast<int32_t>(reposo.size());
        pista.numerosFrame = {0};
        pista.minimo = CrearVector3(0.0f, 0.0f, 0.0f);
        pista.maximo = CrearVector3(1.0f, 1.0f, 1.0f);
        for (const TVector3& p : reposo) {
            for (float valor : {p.x, p.y, p.z}) pista.bytes.push_back(static_cast<uint8_t>(std::lround(valor * 255.0f)));
        }
        animacion.pistasVertices.push_back(pista);
    }
    modelo.animaciones.push_back(animacion);
    return modelo;
}

// Green blades on transparent ground: a blade in the middle columns, clear at the sides.
inline std::vector<uint8_t> PixelesHierba() {
    std::vector<uint8_t> pixeles;
    for (int32_t y = 0; y < kLadoTexturaHierba; y++) {
        for (int32_t x = 0; x < kLadoTexturaHierba; x++) {
            const int32_t ancho = 2 + (kLadoTexturaHierba - y) / 4;
            const bool hoja = std::abs(2 * x - kLadoTexturaHierba) < ancho;
            const auto verde = static_cast<uint8_t>(120 + (y * 3) % 60);
            pixeles.insert(pixeles.end(), {40, verde, 60, static_cast<uint8_t>(hoja ? 255 : 0)});
        }
    }
    return pixeles;
}

// Blue-green water with soft bands, ARGB.
inline std::vector<uint32_t> PixelesAgua() {
    std::vector<uint32_t> pixeles(256 * 256);
    for (int32_t y = 0; y < 256; y++) {
        for (int32_t x = 0; x < 256; x++) {
            const auto onda = static_cast<uint32_t>(24.0f * (1.0f + std::sin(static_cast<float>(x + 2 * y) * 0.098f)));
            pixeles[static_cast<size_t>(y * 256 + x)] = 0xFF000000u | ((40 + onda) << 16) | ((90 + onda) << 8) | (130 + onda);
        }
    }
    return pixeles;
}

// One quad per row over the deep water and shores of the map's logic map.
inline TRioFichero Rio(const escenario_muestra::TMapaMuestra& mapa) {
    TRioFichero rio;
    std::strncpy(rio.nombre, "Rio", sizeof(rio.nombre) - 1);
    rio.flujoU = 0.0f;
    rio.flujoV = kFlujoRio;
    rio.textura = 0;
    for (int32_t z = 0; z < escenario_muestra::kLadoMapa; z++) {
        const float x0 = static_cast<float>(escenario_muestra::CentroRio(mapa, z) - 2);
        const float x1 = static_cast<float>(escenario_muestra::CentroRio(mapa, z) + 3);
        const auto base = static_cast<uint16_t>(rio.vertices.size());
        const float z0 = static_cast<float>(z);
        const float z1 = z0 + 1.0f;
        rio.vertices.push_back({x0, kAlturaAgua, z0, kColorAgua, 0.0f, z0 * 0.25f});
        rio.vertices.push_back({x1, kAlturaAgua, z0, kColorAgua, 1.0f, z0 * 0.25f});
        rio.vertices.push_back({x1, kAlturaAgua, z1, kColorAgua, 1.0f, z1 * 0.25f});
        rio.vertices.push_back({x0, kAlturaAgua, z1, kColorAgua, 0.0f, z1 * 0.25f});
        // Clockwise seen from above, so that the back-face cull keeps it.
        for (uint16_t i : {0, 2, 1, 0, 3, 2}) rio.indices.push_back(static_cast<uint16_t>(base + i));
    }
    return rio;
}
inline TRioFichero Rio() { return Rio(escenario_muestra::MapaRomanos01()); }

inline TCostaOlas CostaVado() {
    TCostaOlas costa;
    for (int32_t z = escenario_muestra::kVadoDesde - 1; z <= escenario_muestra::kVadoHasta + 2; z++) {
        costa.inicio.push_back(CrearVector3(kInicioOlasX, kAlturaAgua, static_cast<float>(z)));
        costa.rotura.push_back(CrearVector3(kRoturaOlasX, kAlturaAgua, static_cast<float>(z)));
    }
    costa.textura = 0;
    return costa;
}

// The wave in the lower half (a bright crest fading back), foam in the upper (speckled white).
inline TTexturaOlas TexturaOla() {
    TTexturaOlas textura;
    textura.ancho = textura.alto = kLadoTexturaOla;
    for (int32_t y = 0; y < kLadoTexturaOla; y++) {
        for (int32_t x = 0; x < kLadoTexturaOla; x++) {
            uint32_t alfa = 0;
            if (y >= kLadoTexturaOla / 2) {
                alfa = static_cast<uint32_t>(255 * (y - kLadoTexturaOla / 2) / (kLadoTexturaOla / 2 - 1));
            } else {
                alfa = ((x * 7 + y * 13) % 5 == 0) ? 120u : 220u;
            }
            textura.pixels.push_back((alfa << 24) | 0x00F0F8FFu);
        }
    }
    return textura;
}

inline TFicheroOlas FicheroOlas() {
    TFicheroOlas fichero;
    fichero.version = 2;
    fichero.olas = {CostaVado()};
    TLineaEspumaOlas espuma;
    for (int32_t z = escenario_muestra::kVadoDesde - 1; z <= escenario_muestra::kVadoHasta + 2; z += 2) {
        espuma.puntos.push_back(CrearVector3(kEspumaX, kAlturaAgua + 0.02f, static_cast<float>(z)));
    }
    fichero.espumas = {espuma};
    fichero.ondas = {CostaVado()};
    fichero.texturas = {TexturaOla()};
    return fichero;
}

inline std::filesystem::path Ruta(const std::filesystem::path& raiz, const char* nombre) {
    std::string relativa = nombre;
    for (char& c : relativa) {
        if (c == '\\') c = '/';
    }
    return raiz / relativa;
}

inline bool Escribir(const std::filesystem::path& ruta, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    if (!muestra::CrearCarpeta(ruta.parent_path(), error)) return false;
    std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
    salida.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!salida) {
        error = "no se pudo escribir " + ruta.string();
        return false;
    }
    return true;
}

// The river file of every map that has a river, beside its other files.
inline bool GenerarRios(const std::filesystem::path& raiz, std::string& error) {
    for (const escenario_muestra::TMapaMuestra* mapa : escenario_muestra::MapasMuestra()) {
        if (mapa->TieneRio() &&
            !Escribir(Ruta(raiz, mapa->Fichero(".rio").c_str()),
                      EscribirFicheroRios({PixelesAgua()}, {Rio(*mapa)}), error)) {
            return false;
        }
    }
    return true;
}

inline bool GenerarAgua(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path praderas = raiz / kCarpetaPraderas;
    const std::string modelo = std::string(escenario_muestra::kModeloPradera) + ".pba";
    return Escribir(praderas / modelo, pba::EscribirPBA(ModeloPradera()), error) &&
           // A model's texture file is its material's name with ".ptx" added.
           Escribir(praderas / "TEXTURAS" / (std::string(kTexturaHierba) + ".ptx"),
                    pba::EscribirPTX(kLadoTexturaHierba, kLadoTexturaHierba, 32, PixelesHierba()),
                    error) &&
           Escribir(Ruta(raiz, kFicheroOlas), EscribirFicheroOlas(FicheroOlas()), error) &&
           GenerarRios(raiz, error);
}

}  // namespace agua_muestra
