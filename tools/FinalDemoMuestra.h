#pragma once
// The closing screen's sample pictures and trailer, made from nothing: three 320 x 240 pictures
// "ScreenshotsDemo\Final1.tga" to "Final3.tga" (a sky over hills with a banner, in the three
// peoples' colours) and "Videos\TrailerDemo.avi", two seconds of the banners passing one after
// the other. The same bytes every run.
//
// Header only, so the generator program and the tests that need the files share it.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CarpetaMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"
#include "platform/media/Image.h"
#include "platform/media/MediaWriter.h"

namespace final_demo {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr int kFps = 25;
constexpr int kSegundos = 2;
constexpr const char* kCarpetaImagenes = "ScreenshotsDemo";
constexpr const char* kCarpetaVideos = "Videos";
constexpr const char* kTrailer = "TrailerDemo.avi";
constexpr int kNumImagenes = 3;

struct TColor {
    uint8_t r, g, b;
};

// The banner colour of each picture: red for the Romans, green for the Barbarians, gold for the
// Egyptians.
constexpr TColor kEstandartes[kNumImagenes] = {{180, 30, 30}, {40, 130, 50}, {210, 170, 40}};

// The picture of a banner colour at pixel (x, y), with the banner moved by desplazamiento pixels.
inline TColor Pixel(int x, int y, TColor estandarte, int desplazamiento) {
    const float altura = 150.0f + 18.0f * std::sin(float(x) / 37.0f) + 10.0f * std::sin(float(x) / 13.0f);
    if (float(y) > altura) {
        return {uint8_t(40 + y / 8), uint8_t(90 + y / 6), 40};
    }
    const int mastil = 150 + desplazamiento;
    if (x >= mastil && x < mastil + 4 && y >= 60 && y < 160) {
        return {90, 70, 40};
    }
    if (x >= mastil + 4 && x < mastil + 64 && y >= 62 && y < 102) {
        return estandarte;
    }
    const auto cielo = uint8_t(120 + y / 3);
    return {uint8_t(cielo / 2), uint8_t(cielo * 3 / 4), cielo};
}

// The pixels of picture n (0 to 2) as 32-bit BGRA, rows from the top.
inline std::vector<uint8_t> Imagen(int n) {
    std::vector<uint8_t> pixeles;
    pixeles.reserve(size_t(kAncho) * kAlto * 4);
    for (int y = 0; y < kAlto; ++y) {
        for (int x = 0; x < kAncho; ++x) {
            const TColor c = Pixel(x, y, kEstandartes[n], 0);
            pixeles.insert(pixeles.end(), {c.b, c.g, c.r, 255});
        }
    }
    return pixeles;
}

inline std::string NombreImagen(int n) {
    return "Final" + std::to_string(n + 1) + ".tga";
}

inline bool GuardarImagen(const std::filesystem::path& ruta, int n) {
    const std::vector<uint8_t> pixeles = Imagen(n);
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito = EscribirTGA(fichero, kAncho, kAlto, pixeles.data()) == 0;
    CerrarFichero(fichero);
    return escrito;
}

// The trailer's frame: each banner in turn crosses the picture.
inline void PintarFotograma(int indice, plat::Image& imagen) {
    const int porBandera = kFps * kSegundos / kNumImagenes + 1;
    const int n = std::min(indice / porBandera, kNumImagenes - 1);
    const int desplazamiento = (indice % porBandera) * 6 - 100;
    for (int y = 0; y < imagen.height; ++y) {
        uint8_t* fila = imagen.Row(y);
        for (int x = 0; x < imagen.width; ++x) {
            const TColor c = Pixel(x, y, kEstandartes[n], desplazamiento);
            fila[x * 4 + 0] = c.r;
            fila[x * 4 + 1] = c.g;
            fila[x * 4 + 2] = c.b;
            fila[x * 4 + 3] = 255;
        }
    }
}

// Writes the trailer through a file of its own renamed into place: builds writing the same tree
// at once never leave half a video.
inline bool GuardarTrailer(const std::filesystem::path& destino, std::string& error) {
    const std::filesystem::path temporal =
        destino.string() + "." + std::to_string(getpid()) + ".tmp";
    plat::VideoTrack video;
    video.width = kAncho;
    video.height = kAlto;
    video.fps = kFps;
    video.frames = kFps * kSegundos;
    video.paint = PintarFotograma;
    if (plat::WriteMedia(temporal.string(), plat::Container::Avi, &video, nullptr, &error) != 0) {
        return false;
    }
    std::error_code codigo;
    std::filesystem::rename(temporal, destino, codigo);
    if (codigo) {
        std::filesystem::remove(temporal, codigo);
        error = "no se pudo escribir " + destino.string();
        return false;
    }
    return true;
}

inline bool Generar(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path imagenes = raiz / kCarpetaImagenes;
    const std::filesystem::path videos = raiz / kCarpetaVideos;
    if (!muestra::CrearCarpeta(imagenes, error) || !muestra::CrearCarpeta(videos, error)) {
        return false;
    }
    for (int n = 0; n < kNumImagenes; ++n) {
        if (!GuardarImagen(imagenes / NombreImagen(n), n)) {
            error = "no se pudo escribir " + (imagenes / NombreImagen(n)).string();
            return false;
        }
    }
    return GuardarTrailer(videos / kTrailer, error);
}

}  // namespace final_demo
