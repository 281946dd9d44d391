// Arbitrary bytes read as a wave file (.ola): no file may crash the reader or trip a sanitizer,
// every record it accepts holds two points or more and every coast splits without fault. With
// VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds to that folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine3d/water/EscritorAgua.h"
#include "engine3d/water/FicheroOlas.h"
#include "tests/fuzz/FicheroTemporal.h"

namespace {

// A coast of that many points along x, breaking a unit further on.
TCostaOlas Costa(int puntos, int32_t textura) {
    TCostaOlas costa;
    for (int i = 0; i < puntos; i++) {
        costa.inicio.push_back(CrearVector3(float(i) * 10.0f, 1.0f, 0.0f));
        costa.rotura.push_back(CrearVector3(float(i) * 10.0f, 1.0f, 1.0f));
    }
    costa.textura = textura;
    return costa;
}

TTexturaOlas Textura(int32_t ancho, int32_t alto) {
    TTexturaOlas textura{ancho, alto, {}};
    for (int32_t i = 0; i < ancho * alto; i++) textura.pixels.push_back(0x80F0F8FFu + uint32_t(i));
    return textura;
}

// A version 2 file with a record of every kind, and a version 1 file of one short coast.
void GuardarSemillas(const char* carpeta) {
    TFicheroOlas completo;
    completo.version = 2;
    completo.olas = {Costa(4, 0)};
    completo.espumas = {TLineaEspumaOlas{{CrearVector3(0, 1, 2), CrearVector3(30, 1, 2)}, 0}};
    completo.ondas = {Costa(3, 0)};
    completo.texturas = {Textura(4, 2)};
    TFicheroOlas corto;
    corto.version = 1;
    corto.olas = {Costa(2, 0)};
    corto.texturas = {Textura(2, 2)};
    for (const auto& [nombre, fichero] : {std::pair{"completo.ola", completo}, {"corto.ola", corto}}) {
        const std::vector<uint8_t> bytes = EscribirFicheroOlas(fichero);
        if (!fuzz::EscribirBytes(std::string(carpeta) + "/" + nombre, bytes.data(), bytes.size())) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    TFicheroOlas fichero;
    if (LeerFicheroOlas(datos, tamano, &fichero) == 0) {
        for (const TCostaOlas& costa : fichero.olas) {
            if (costa.inicio.size() < 2 || costa.inicio.size() != costa.rotura.size()) __builtin_trap();
            (void)DividirCosta(costa);
        }
        for (const TTexturaOlas& textura : fichero.texturas) {
            if (textura.pixels.size() !=
                static_cast<size_t>(textura.ancho) * static_cast<size_t>(textura.alto)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
