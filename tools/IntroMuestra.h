#pragma once
// The sample data tree's intro, made from nothing: "Videos\logos.avi" under a data root, two
// seconds of 320 x 240 MJPEG pictures (a keep inside a golden ring, a gleam passing over it,
// fading in and out) with a 22,050 Hz mono PCM chord that swells and fades with the picture.
//
// Header only, so the generator program and the tests that need the file share it.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/media/Image.h"
#include "platform/media/MediaWriter.h"

namespace intro_muestra {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr int kFps = 25;
constexpr int kSegundos = 2;
constexpr int kFotogramas = kFps * kSegundos;
constexpr int kFrecuencia = 22050;
constexpr const char* kCarpeta = "Videos";
constexpr const char* kFichero = "logos.avi";
constexpr float kPi = 3.14159265f;

struct TColor {
    float r, g, b;
};

// How bright the moment is: up over the first half second, down over the last.
inline float Envolvente(float segundo) {
    const float margen = std::min(segundo, float(kSegundos) - segundo);
    return std::clamp(margen / 0.5f, 0.0f, 1.0f);
}

// A keep of three towers with battlements, standing on the ring's centre line.
inline bool EnTorre(int x, int y) {
    const bool cuerpo = x >= 130 && x < 190 && y >= 100 && y < 160;
    const bool torres = (x >= 124 && x < 142) || (x >= 178 && x < 196) || (x >= 151 && x < 169);
    const bool almenas = torres && y >= 80 && y < 160 && !(y < 88 && (x / 6) % 2 == 1);
    return cuerpo || almenas;
}

// The picture at pixel (x, y) at the moment, before fading.
inline TColor Pixel(int x, int y, float segundo) {
    const float fondo = 1.0f - float(y) / float(kAlto);
    TColor color{10.0f, 18.0f + 30.0f * fondo, 40.0f + 70.0f * fondo};
    const float distancia = std::hypot(float(x - kAncho / 2), float(y - kAlto / 2));
    if (distancia >= 84.0f && distancia < 98.0f) {
        color = {225.0f, 175.0f, 60.0f};
    } else if (EnTorre(x, y)) {
        color = {60.0f, 45.0f, 35.0f};
    }
    // The gleam: a diagonal band crossing the picture from left to right.
    const float banda = float(x + y) - (segundo / float(kSegundos)) * float(kAncho + kAlto);
    if (banda > -24.0f && banda < 0.0f) {
        const float brillo = 1.0f + 0.6f * std::sin(-banda / 24.0f * kPi);
        color = {color.r * brillo, color.g * brillo, color.b * brillo};
    }
    return color;
}

inline uint8_t Byte(float valor) {
    return uint8_t(std::clamp(std::lround(valor), 0L, 255L));
}

inline void PintarFotograma(int indice, plat::Image& imagen) {
    const float segundo = float(indice) / float(kFps);
    const float luz = Envolvente(segundo);
    for (int y = 0; y < imagen.height; ++y) {
        uint8_t* fila = imagen.Row(y);
        for (int x = 0; x < imagen.width; ++x) {
            const TColor color = Pixel(x, y, segundo);
            fila[x * 4 + 0] = Byte(color.r * luz);
            fila[x * 4 + 1] = Byte(color.g * luz);
            fila[x * 4 + 2] = Byte(color.b * luz);
            fila[x * 4 + 3] = 255;
        }
    }
}

inline plat::VideoTrack Video() {
    plat::VideoTrack video;
    video.width = kAncho;
    video.height = kAlto;
    video.fps = kFps;
    video.frames = kFotogramas;
    video.paint = PintarFotograma;
    return video;
}

// A fifth over A, swelling and fading with the picture.
inline plat::AudioTrack Sonido() {
    plat::AudioTrack sonido;
    sonido.rate = kFrecuencia;
    sonido.channels = 1;
    for (int i = 0; i < kFrecuencia * kSegundos; ++i) {
        const float t = float(i) / float(kFrecuencia);
        const float acorde = 0.6f * std::sin(2.0f * kPi * 220.0f * t) +
                             0.4f * std::sin(2.0f * kPi * 330.0f * t);
        sonido.samples.push_back(int16_t(std::lround(12000.0f * Envolvente(t) * acorde)));
    }
    return sonido;
}

inline std::filesystem::path RutaIntro(const std::filesystem::path& raiz) {
    return raiz / kCarpeta / kFichero;
}

// Writes the intro under the root. Several builds may write the same tree at once: each writes a
// file of its own and renames it into place, so no reader ever meets half an intro.
inline bool GenerarIntro(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path destino = RutaIntro(raiz);
    std::error_code codigo;
    std::filesystem::create_directories(destino.parent_path(), codigo);
    const std::filesystem::path temporal =
        destino.string() + "." + std::to_string(getpid()) + ".tmp";
    const plat::VideoTrack video = Video();
    const plat::AudioTrack sonido = Sonido();
    if (plat::WriteMedia(temporal.string(), plat::Container::Avi, &video, &sonido, &error) != 0) {
        return false;
    }
    std::filesystem::rename(temporal, destino, codigo);
    if (codigo) {
        std::filesystem::remove(temporal, codigo);
        error = "no se pudo escribir " + destino.string();
        return false;
    }
    return true;
}

}  // namespace intro_muestra
