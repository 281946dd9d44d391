// Arbitrary bytes as an MP3 music file in the sound library's data root: read through the
// library's file objects for the video library, which must report the file's size and never
// hand out more than it holds, and played by the MP3 stream loader on its own and as both files
// of an SMD descriptor. Neither may crash or trip a sanitizer, and the loader's reads never
// hand out more than asked. With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds,
// encoded here, to that folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/MediaWriter.h"
#include "sound/CargadorStreamMP3.h"
#include "sound/FicheroDShow.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizSonido.h"

namespace {

constexpr const char* kMusica = "Music\\Fuzz.mp3";
constexpr const char* kDescriptor = "Music\\Fuzz.smd";
constexpr const char* kTextoDescriptor =
    "{\r\n *FICHEROINTRO Fuzz.mp3\r\n *FICHEROLOOP Fuzz.mp3\r\n"
    " *INILOOP 0x100\r\n *FINLOOP 40000\r\n *FININTRO 20000\r\n}\r\n";
// Decoded bytes of each read, and reads of a music.
constexpr uint32_t kBytesLectura = 1u << 14;
constexpr int kLecturas = 3;

void Exigir(bool cumplido) {
    if (!cumplido) {
        __builtin_trap();
    }
}

// The file object reports the size and reads what is there, from the start and the middle.
void ProbarFichero(uint32_t tamano) {
    CFicheroDShow fichero;
    Exigir(fichero.Init() == 0 && fichero.Open(kMusica) == 0 && fichero.Size() == tamano);
    std::vector<uint8_t> buffer(kBytesLectura);
    for (const uint32_t desde : {0u, tamano / 2}) {
        uint32_t leidos = 0;
        Exigir(fichero.SetPointer(desde) == 0 &&
               fichero.Read(buffer.data(), kBytesLectura, false, &leidos) == 0 &&
               leidos == std::min(kBytesLectura, tamano - desde));
    }
    fichero.End();
}

void ProbarMusica(const char* nombre, bool conBucle) {
    CCargadorStreamMP3s cargador;
    if (cargador.AbrirMusica(nombre, "Music", conBucle) != 0) {
        return;
    }
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    static_cast<void>(cargador.GetInfo(canales, frecuencia, bits, bytes));
    std::vector<uint8_t> buffer(kBytesLectura);
    for (int i = 0; i < kLecturas; i++) {
        fuzz::LeerStream(cargador, 0, buffer);
    }
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    cargador.End();
}

// Short tones, mono at 22,050 Hz and stereo at 44,100 Hz.
void GuardarSemillas(const char* carpeta) {
    for (const int canales : {1, 2}) {
        plat::AudioTrack pista;
        pista.rate = canales == 1 ? 22050 : 44100;
        pista.channels = canales;
        for (int i = 0; i < pista.rate / 10; ++i) {
            const auto muestra = int16_t(8000 * std::sin(i * 0.05));
            pista.samples.insert(pista.samples.end(), size_t(canales), muestra);
        }
        std::string error;
        const std::string ruta =
            std::string(carpeta) + (canales == 1 ? "/mono.mp3" : "/estereo.mp3");
        Exigir(plat::WriteMedia(ruta, plat::Container::Mp3, nullptr, &pista, &error) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    const std::filesystem::path carpeta = fuzz::RaizSonido("musica_mp3", "Music") / "Music";
    static const bool descriptor = fuzz::EscribirBytes(
        (carpeta / "Fuzz.smd").string(), reinterpret_cast<const uint8_t*>(kTextoDescriptor),
        std::char_traits<char>::length(kTextoDescriptor));
    Exigir(descriptor);
    if (!fuzz::EscribirBytes((carpeta / "Fuzz.mp3").string(), datos, tamano)) {
        return 0;
    }
    ProbarFichero(uint32_t(tamano));
    ProbarMusica(kMusica, false);
    ProbarMusica(kDescriptor, true);
    return 0;
}
