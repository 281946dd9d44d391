#pragma once
// Test support for the video library: tiny media files written with the media layer's writer, a
// straight decode to compare against, and a file creator over the disk that counts its file
// objects. Their private temporary folder is the file tests' one.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/MediaDecoder.h"
#include "platform/media/MediaWriter.h"
#include "tests/base/ZipFixture.h"
#include "video/FicheroDShow.h"

namespace prueba {

// A sweep whose pitch rises with time, so that bytes at different positions differ.
inline plat::AudioTrack Barrido(double segundos, int frecuencia, int canales) {
    plat::AudioTrack pista;
    pista.rate = frecuencia;
    pista.channels = canales;
    int muestras = static_cast<int>(segundos * frecuencia);
    for (int i = 0; i < muestras; ++i) {
        double t = static_cast<double>(i) / frecuencia;
        double valor = std::sin(2 * M_PI * (220 + 200 * t) * t);
        for (int c = 0; c < canales; ++c) {
            pista.samples.push_back(static_cast<int16_t>(valor * (c == 0 ? 9000 : 6000)));
        }
    }
    return pista;
}

// An MP3 of 44,100 Hz stereo.
inline void EscribirMp3(const std::string& ruta, double segundos) {
    plat::AudioTrack pista = Barrido(segundos, 44100, 2);
    std::string error;
    ASSERT_EQ(plat::WriteMedia(ruta, plat::Container::Mp3, nullptr, &pista, &error), 0) << error;
}

// A video of one flat colour for every frame.
inline plat::VideoTrack VideoLiso(int ancho, int alto, int fps, int frames, uint8_t r, uint8_t g,
                                  uint8_t b) {
    plat::VideoTrack pista;
    pista.width = ancho;
    pista.height = alto;
    pista.fps = fps;
    pista.frames = frames;
    pista.paint = [r, g, b](int, plat::Image& imagen) {
        for (int y = 0; y < imagen.height; ++y) {
            uint8_t* fila = imagen.Row(y);
            for (int x = 0; x < imagen.width; ++x) {
                fila[x * 4 + 0] = r;
                fila[x * 4 + 1] = g;
                fila[x * 4 + 2] = b;
                fila[x * 4 + 3] = 255;
            }
        }
    };
    return pista;
}

// An MJPEG AVI of a flat colour lasting the given seconds at 10 frames a second, with a 22,050 Hz
// mono tone as long.
inline void EscribirAvi(const std::string& ruta, double segundos, uint8_t r = 255, uint8_t g = 0,
                        uint8_t b = 0) {
    plat::VideoTrack video = VideoLiso(32, 24, 10, static_cast<int>(segundos * 10), r, g, b);
    plat::AudioTrack audio = Barrido(segundos, 22050, 1);
    std::string error;
    ASSERT_EQ(plat::WriteMedia(ruta, plat::Container::Avi, &video, &audio, &error), 0) << error;
}

// Every decoded audio byte of a file, straight from the media layer.
inline std::vector<uint8_t> DecodificarAudio(const std::string& ruta) {
    plat::MediaDecoder decodificador;
    plat::MediaDecoder::Options opciones;
    opciones.video = false;
    std::vector<uint8_t> bytes;
    if (decodificador.Open(ruta, opciones) != 0) {
        ADD_FAILURE() << "cannot open " << ruta;
        return bytes;
    }
    while (decodificador.Next() != plat::MediaDecoder::Piece::End) {
        const std::vector<int16_t>& muestras = decodificador.Samples();
        auto* inicio = reinterpret_cast<const uint8_t*>(muestras.data());
        bytes.insert(bytes.end(), inicio, inicio + muestras.size() * sizeof(int16_t));
    }
    return bytes;
}

// File objects over the disk, under a folder; the creator counts what it made and got back.
class CFicheroPrueba final : public IFicheroDShow {
public:
    ~CFicheroPrueba() { Close(); }
    TError Open(const char* nombre) override {
        Close();
        f = std::fopen(nombre, "rb");
        return f != nullptr ? 0 : 1;
    }
    void Close() override {
        if (f != nullptr) {
            std::fclose(f);
            f = nullptr;
        }
    }
    TError SetPointer(uint32_t posicion) override {
        return std::fseek(f, static_cast<long>(posicion), SEEK_SET) == 0 ? 0 : 1;
    }
    TError Read(void* buffer, uint32_t bytes, bool, uint32_t* leidos) override {
        *leidos = static_cast<uint32_t>(std::fread(buffer, 1, bytes, f));
        return 0;
    }
    uint32_t Size() override {
        long actual = std::ftell(f);
        std::fseek(f, 0, SEEK_END);
        long tamano = std::ftell(f);
        std::fseek(f, actual, SEEK_SET);
        return static_cast<uint32_t>(tamano);
    }

private:
    FILE* f = nullptr;
};

class CCreadorPrueba : public ICreadorFicheroDShow {
public:
    explicit CCreadorPrueba(std::string carpeta) : carpeta(std::move(carpeta)) {}
    IFicheroDShow* CrearFichero(const char* nombre) override {
        auto* fichero = new CFicheroPrueba();
        if (fichero->Open((carpeta + "/" + nombre).c_str()) != 0) {
            delete fichero;
            return nullptr;
        }
        ++vivos;
        return fichero;
    }
    void DestruirFichero(IFicheroDShow* fichero) override {
        --vivos;
        delete static_cast<CFicheroPrueba*>(fichero);
    }
    int Vivos() const { return vivos; }

private:
    std::string carpeta;
    int vivos = 0;
};

}  // namespace prueba
