// The media layer under the video library: files written and decoded back, damaged input, a
// byte source that fails, and the fitting of a picture into a window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/ByteSource.h"
#include "platform/media/MediaDecoder.h"
#include "platform/media/MediaWriter.h"
#include "platform/media/Movie.h"
#include "platform/media/PlayWindow.h"
#include "tests/video/MediosPrueba.h"

namespace {

// Files go into the fixture's folder, written by the media layer's writer or as raw bytes, and
// come back through a decoder whose Next() is called until it reports End. A piece before that is
// either sound, read with Samples(), or a picture, read with Frame() and Time(). Rejected input
// and refused writes are expected to return 1 with a non-empty reason. GoogleTest builds a new
// fixture for each test, so no test depends on another's files. The window fitting at the end is
// plain arithmetic and needs no folder.
class MediaTest : public ::testing::Test {
protected:
    prueba::CarpetaTemporal carpeta;
};

TEST_F(MediaTest, AnAviComesBackWithItsPicturesAndSound) {
    std::string ruta = carpeta.Dentro("azul.avi");
    prueba::EscribirAvi(ruta, 1.0, 0, 0, 255);
    plat::MediaDecoder decodificador;
    std::string error;
    ASSERT_EQ(decodificador.Open(ruta, {}, &error), 0) << error;
    EXPECT_EQ(decodificador.Width(), 32);
    EXPECT_EQ(decodificador.Height(), 24);
    EXPECT_DOUBLE_EQ(decodificador.FrameDuration(), 0.1);
    EXPECT_EQ(decodificador.Audio().channels, 1);
    EXPECT_EQ(decodificador.Audio().rate, 22050);
    int frames = 0;
    size_t muestras = 0;
    for (;;) {
        plat::MediaDecoder::Piece pieza = decodificador.Next();
        if (pieza == plat::MediaDecoder::Piece::End) {
            break;
        }
        if (pieza == plat::MediaDecoder::Piece::Audio) {
            muestras += decodificador.Samples().size();
            continue;
        }
        // The counter still holds the index of this picture, so the times expected run from 0.0
        // for the first to 0.9 for the tenth.
        EXPECT_NEAR(decodificador.Time(), frames * 0.1, 1e-9);
        // Row 12, column 16 is the middle of the 32 x 24 picture at four bytes a pixel. MJPEG is
        // lossy, so the pure blue that was written is checked with a margin on red (byte 0) and
        // blue (byte 2).
        const uint8_t* pixel = decodificador.Frame().Row(12) + 16 * 4;
        EXPECT_LT(pixel[0], 40);
        EXPECT_GT(pixel[2], 215);
        ++frames;
    }
    // One second at 10 pictures a second makes 10 frames, and the mono tone has 1.0 * 22050
    // samples, so the sound must return without loss or padding.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(muestras, 22050u);
    // End is lasting: asking again after it must give End once more.
    EXPECT_EQ(decodificador.Next(), plat::MediaDecoder::Piece::End);
}

TEST_F(MediaTest, InputThatIsNotMediaGivesAReason) {
    carpeta.Escribir("ruido.avi", std::string(3000, '\x5A'));
    carpeta.Escribir("vacio.avi", "");
    // The third name is never written, so the loop covers noise, an empty file and a missing one.
    // A fresh decoder each time keeps one failure from hiding another.
    for (const char* nombre : {"ruido.avi", "vacio.avi", "falta.avi"}) {
        plat::MediaDecoder decodificador;
        std::string error;
        EXPECT_EQ(decodificador.Open(carpeta.Dentro(nombre), {}, &error), 1) << nombre;
        EXPECT_FALSE(error.empty()) << nombre;
        EXPECT_FALSE(decodificador.IsOpen());
        EXPECT_EQ(decodificador.Next(), plat::MediaDecoder::Piece::End);
    }
}

TEST_F(MediaTest, PicturesOfAnImplausibleSizeAreNotDecoded) {
    std::string ruta = carpeta.Dentro("ancho.avi");
    plat::VideoTrack video = prueba::VideoLiso(8200, 16, 10, 1, 1, 2, 3);
    // The writer accepts the 8200-pixel width, so the refusal below comes from the decoder, and
    // already in Open rather than at the first picture.
    ASSERT_EQ(plat::WriteMedia(ruta, plat::Container::Avi, &video, nullptr), 0);
    plat::MediaDecoder decodificador;
    std::string error;
    EXPECT_EQ(decodificador.Open(ruta, {}, &error), 1);
    EXPECT_FALSE(error.empty());
}

// A source that gives its first bytes and then fails every read.
class FuenteRota : public plat::ByteSource {
public:
    explicit FuenteRota(std::vector<uint8_t> bytes, size_t buenos)
        : bytes(std::move(bytes)), buenos(buenos) {}
    int64_t Read(void* buffer, size_t size) override {
        // The test is on the position, not on a count of reads: a seek back below the limit makes
        // reading work again. The limit must not exceed the number of bytes, since the copy below
        // relies on it.
        if (posicion >= buenos) {
            return -1;
        }
        // A read that crosses the limit is cut short first. With 100 good bytes and the position
        // at 90, a request for 64 returns 10 and the next one returns -1.
        size_t n = std::min(size, buenos - posicion);
        std::memcpy(buffer, bytes.data() + posicion, n);
        posicion += n;
        return static_cast<int64_t>(n);
    }
    bool Seek(uint64_t position) override {
        posicion = static_cast<size_t>(position);
        return position <= bytes.size();
    }
    // The full length is reported, unreadable half included, so the size gives the decoder no hint
    // of the coming failure.
    int64_t Size() override { return static_cast<int64_t>(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
    size_t buenos;
    size_t posicion = 0;
};

TEST_F(MediaTest, AReadErrorEndsTheStreamWithWhatWasDecoded) {
    std::string ruta = carpeta.Dentro("musica.mp3");
    prueba::EscribirMp3(ruta, 2.0);
    // The undamaged file is decoded first, as the measure for the broken run.
    std::vector<uint8_t> todo = prueba::DecodificarAudio(ruta);
    FILE* f = std::fopen(ruta.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(1 << 20);
    // The argument is evaluated before the resize, so fread still sees the whole 1 MiB buffer; the
    // vector then shrinks to what was read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);

    FuenteRota fuente(bytes, bytes.size() / 2);
    plat::MediaDecoder decodificador;
    plat::MediaDecoder::Options opciones;
    // The source carries no file name, so the format is named outright.
    opciones.format = "mp3";
    ASSERT_EQ(decodificador.Open(fuente, opciones), 0);
    size_t decodificados = 0;
    while (decodificador.Next() != plat::MediaDecoder::Piece::End) {
        decodificados += decodificador.Samples().size() * sizeof(int16_t);
    }
    // Half of the file is readable. More than a quarter of the sound shows that the part before
    // the error was kept, and less than all of it shows that the error did cut the stream. Both
    // sides count bytes.
    EXPECT_GT(decodificados, todo.size() / 4);
    EXPECT_LT(decodificados, todo.size());
}

TEST_F(MediaTest, SoundThatChangesItsChannelsMidwayDecodesToTheLayoutItOpenedWith) {
    // A stereo stream followed by a mono one: the mono frames are mixed up to the stereo the
    // stream opened with, both halves come through and the stream then ends.
    plat::AudioTrack estereo = prueba::Barrido(0.5, 44100, 2);
    plat::AudioTrack mono = prueba::Barrido(0.5, 44100, 1);
    ASSERT_EQ(plat::WriteMedia(carpeta.Dentro("estereo.mp3"), plat::Container::Mp3, nullptr,
                               &estereo), 0);
    ASSERT_EQ(plat::WriteMedia(carpeta.Dentro("mono.mp3"), plat::Container::Mp3, nullptr, &mono),
              0);
    // An MP3 is a run of separate frames, so two files joined end to end still read as one stream.
    carpeta.Escribir("ambas.mp3", carpeta.Leer("estereo.mp3") + carpeta.Leer("mono.mp3"));

    plat::MediaDecoder decodificador;
    ASSERT_EQ(decodificador.Open(carpeta.Dentro("ambas.mp3"), {}), 0);
    EXPECT_EQ(decodificador.Audio().channels, 2);
    size_t muestras = 0;
    while (decodificador.Next() != plat::MediaDecoder::Piece::End) {
        // Samples are interleaved, so a piece must hold whole left and right pairs even where it
        // came from a mono frame.
        ASSERT_EQ(decodificador.Samples().size() % 2, 0u);
        muestras += decodificador.Samples().size() / 2;
    }
    // Each half has 22050 samples per channel, 44100 together. The bound of 39690 allows for codec
    // losses at the edges, yet one half alone could not reach it.
    EXPECT_GT(muestras, 44100u * 9 / 10);
}

TEST_F(MediaTest, WritingRefusesTracksTheContainerCannotTake) {
    plat::VideoTrack video = prueba::VideoLiso(16, 16, 10, 3, 1, 2, 3);
    plat::AudioTrack seisCanales;
    seisCanales.channels = 6;
    // 600 samples are 100 full moments of six channels, so the track is not empty and its channel
    // count is what gets refused.
    seisCanales.samples.assign(600, 0);
    struct Caso {
        const char* nombre;
        plat::Container contenedor;
        const plat::VideoTrack* video;
        const plat::AudioTrack* audio;
    };
    const Caso casos[] = {{"nothing", plat::Container::Avi, nullptr, nullptr},
                          {"video in an MP3", plat::Container::Mp3, &video, nullptr},
                          {"six channels", plat::Container::Avi, nullptr, &seisCanales}};
    for (const Caso& caso : casos) {
        std::string ruta = carpeta.Dentro("malo");
        std::string error;
        EXPECT_EQ(plat::WriteMedia(ruta, caso.contenedor, caso.video, caso.audio, &error), 1)
            << caso.nombre;
        EXPECT_FALSE(error.empty()) << caso.nombre;
        // A refused write must not leave a file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(ruta)) << caso.nombre;
    }
}

TEST_F(MediaTest, AMovieNeedsAPicture) {
    prueba::EscribirMp3(carpeta.Dentro("sonido.mp3"), 0.5);
    plat::Movie pelicula;
    std::string error;
    // The same kind of MP3 opens in a plain decoder, so it is the missing picture that a movie
    // refuses.
    EXPECT_EQ(pelicula.Open(carpeta.Dentro("sonido.mp3"), plat::PixelFormat::Rgba32, false, &error),
              1);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(pelicula.IsOpen());
}

TEST(FitRectangleTest, APictureFillsTheWindowWithItsAspectKept) {
    struct Caso {
        int ancho, alto, areaAncho, areaAlto;
        plat::Rectangle esperado;
    };
    // In the second row the height limits the scale to 480 / 240 = 2, the picture becomes 640 wide
    // and the 160 spare pixels split into 80 a side. In the third the width limits it, leaving 120
    // rows, 60 above. A zero size must give an all-zero rectangle.
    const Caso casos[] = {
        {320, 240, 640, 480, {0, 0, 640, 480}},   // same aspect
        {320, 240, 800, 480, {80, 0, 640, 480}},  // bars at the sides
        {320, 240, 640, 600, {0, 60, 640, 480}},  // bars above and below
        {320, 240, 0, 480, {0, 0, 0, 0}},         // no area
        {0, 240, 640, 480, {0, 0, 0, 0}},         // no picture
    };
    for (const Caso& caso : casos) {
        plat::Rectangle r = plat::FitRectangle(caso.ancho, caso.alto, caso.areaAncho, caso.areaAlto);
        EXPECT_EQ(r.x, caso.esperado.x);
        EXPECT_EQ(r.y, caso.esperado.y);
        EXPECT_EQ(r.width, caso.esperado.width);
        EXPECT_EQ(r.height, caso.esperado.height);
    }
}

}  // namespace
