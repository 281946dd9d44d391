// Arbitrary bytes read as a media file by the video library: as compressed music through its
// stream reader and decoding graph (the whole stream's length, bytes from the start, after a jump
// back to the middle and after a rewind), and as a film through the player's decoder (its first
// frames against a running clock, then a seek). Neither may crash or trip a sanitizer; an opened
// stream reports the format it promises and never delivers more bytes than asked. Frames decoded
// per input are capped so that a long film stays a quick input.
// With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds, written here, to that folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/Movie.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/video/MediosPrueba.h"
#include "video/DShowGrafo.h"

namespace {

// Decoded bytes read from each place: a few of the graph's blocks.
constexpr uint32_t kBytesLectura = 3 * CDShowGrafo::kBytesBloque;
// Frames taken from the film before the seek.
constexpr int kFrames = 8;
// Where the seek goes, in microseconds: inside a short film, past the end of a shorter one.
constexpr uint64_t kSalto = 500000;

void Leer(CDShowGrafo& grafo, uint32_t posicion, std::vector<uint8_t>& buffer) {
    const TAPPlayValues valores;
    uint32_t entregados = 0;
    if (grafo.GetDatosSonido(posicion, kBytesLectura, buffer.data(), &entregados, &valores) != 0 ||
        entregados > kBytesLectura) {
        __builtin_trap();
    }
}

void ProbarMusica(const std::string& carpeta, const char* nombre) {
    prueba::CCreadorPrueba creador(carpeta);
    {
        CDShowGrafo grafo;
        CDShowGrafo::TInfo info;
        info.nombre = nombre;
        if (grafo.Init(info, &creador) == 0) {
            uint32_t canales = 0, frecuencia = 0, bits = 0, bytes = 0;
            if (grafo.GetInfo(&canales, &frecuencia, &bits, &bytes) != 0 || canales < 1 ||
                canales > 2 || bits != 16 || bytes != grafo.GetNumBytesSonido()) {
                __builtin_trap();
            }
            std::vector<uint8_t> buffer(kBytesLectura);
            Leer(grafo, 0, buffer);
            Leer(grafo, bytes / 2 & ~3u, buffer);
            grafo.Reset();
            Leer(grafo, 0, buffer);
        }
    }
    // Every file object the graph took went back to its creator.
    if (creador.Vivos() != 0) {
        __builtin_trap();
    }
}

void ProbarPelicula(const std::string& ruta) {
    plat::Movie pelicula;
    if (pelicula.Open(ruta, plat::PixelFormat::Rgba32, false) != 0) {
        return;
    }
    uint64_t ahora = 0;
    pelicula.Run(ahora);
    for (int i = 0; i < kFrames && !pelicula.Finished(ahora); ++i) {
        ahora += pelicula.TimeToNext(ahora) + 1;
        pelicula.Advance(ahora, nullptr);
    }
    static_cast<void>(pelicula.Seek(kSalto, ahora));
    pelicula.Advance(ahora + 1, nullptr);
}

// A short MJPEG AVI with a mono tone, and a short MP3: the film and the music the library reads.
void GuardarSemillas(const char* carpeta) {
    const std::string avi = std::string(carpeta) + "/pelicula.avi";
    const std::string mp3 = std::string(carpeta) + "/musica.mp3";
    prueba::EscribirAvi(avi, 0.2);
    prueba::EscribirMp3(mp3, 0.1);
    if (::access(avi.c_str(), R_OK) != 0 || ::access(mp3.c_str(), R_OK) != 0) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    const std::string ruta = fuzz::EscribirTemporal("video_cinelo", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    const std::size_t barra = ruta.rfind('/');
    ProbarMusica(ruta.substr(0, barra), ruta.c_str() + barra + 1);
    ProbarPelicula(ruta);
    std::remove(ruta.c_str());
    return 0;
}
