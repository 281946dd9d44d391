// Arbitrary bytes read as a TGA, BMP and DDS image and as a RIFF WAVE sound, by every reader:
// none may crash or trip a sanitizer, whatever the file holds. Pixel and sample buffers are sized
// from what the info readers give, as the game's loaders size them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FicheroTemporal.h"
#include "base/GestorMemoria.h"
#include "base/Imagen.h"
#include "base/Wav.h"

namespace {

// Reads the pixels into a buffer of the size the info reader gave.
template <class Info, class Pixeles>
void LeerImagen(const char* ruta, Info info, Pixeles pixeles) {
    int32_t ancho = 0, alto = 0, bits = 0;
    if (info(ruta, ancho, alto, bits) != 0) {
        return;
    }
    std::vector<uint8_t> buffer(size_t(ancho) * size_t(alto) * size_t((bits + 7) / 8));
    if (pixeles(ruta, buffer.data()) == 0 && bits == 32) {
        DesmultiplicarAlfa(ancho, alto, buffer.data());
    }
}

void LeerImagenes(const char* ruta) {
    LeerImagen(
        ruta,
        [](const char* r, int32_t& an, int32_t& al, int32_t& b) {
            return LeerInfoTGA(r, an, al, b);
        },
        [](const char* r, void* buffer) { return LeerPixelesTGA(r, buffer); });
    LeerImagen(
        ruta,
        [](const char* r, int32_t& an, int32_t& al, int32_t& b) {
            int32_t resX = 0, resY = 0;
            return LeerInfoBMP(r, an, al, b, &resX, &resY);
        },
        [](const char* r, void* buffer) { return LeerPixelesBMP(r, buffer); });
    LeerImagen(
        ruta,
        [](const char* r, int32_t& an, int32_t& al, int32_t& b) {
            int32_t tipo = 0;
            return LeerInfoDDS(r, an, al, b, tipo);
        },
        [](const char* r, void* buffer) { return LeerPixelesDDS(r, buffer); });
}

// What each reader answers does not matter here: every path must end cleanly.
void LeerSonido(const char* ruta) {
    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0, inicio = 0, fin = 0;
    int64_t posicion = 0;
    if (LeerFormatoWav(ruta, canales, frecuencia, bits, tamDatos) == 0 && tamDatos > 0) {
        std::vector<uint8_t> muestras(static_cast<size_t>(tamDatos));
        static_cast<void>(LeerDatosWav(ruta, tamDatos, muestras.data()));
    }
    static_cast<void>(DarPosicionDatosWav(ruta, posicion));
    static_cast<void>(LeerBucleWav(ruta, inicio, fin));
    int32_t cuenta = 0;
    int32_t* marcas = nullptr;
    if (LeerMarcasWav(ruta, cuenta, marcas) == 0) {
        Liberar(marcas);
    }
    static_cast<void>(LeerInfoWav(ruta, canales, frecuencia, bits, tamDatos, inicio, fin));
    static_cast<void>(
        LeerInfoWav(ruta, canales, frecuencia, bits, tamDatos, posicion, inicio, fin));
    int32_t longitud = 0, alineacion = 0;
    bool estereo = false;
    if (LeerFormatoADPCM(ruta, posicion, tamDatos, longitud, alineacion, frecuencia, estereo) ==
            0 &&
        tamDatos > 0) {
        std::vector<uint8_t> datos(static_cast<size_t>(tamDatos));
        static_cast<void>(LeerDatosADPCM(ruta, datos.data()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("medio", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    LeerImagenes(ruta.c_str());
    LeerSonido(ruta.c_str());
    std::remove(ruta.c_str());
    return 0;
}
