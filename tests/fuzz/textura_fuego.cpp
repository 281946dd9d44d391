// Arbitrary bytes as the fire texture's palette file, on the recording device: the reader must
// neither crash nor trip a sanitizer; a file shorter than its 256 colours is refused, and a fire
// over a palette it took burns for a few steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "render/textures/TexturaFuego.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"
#include "tests/render/draw/PantallaPrueba.h"

namespace {

// Bytes of the palette: red, green and blue of 256 heats.
constexpr size_t kBytesPaleta = 256 * 3;
constexpr int kPasos = 3;
constexpr uint32_t kMsPaso = 66;

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

prueba::CPantallaPrueba* Pantalla() {
    static prueba::CPantallaPrueba* pantalla = [] {
        auto* nueva = new prueba::CPantallaPrueba;
        Exigir(nueva->IniciarGrabacion(64, 48) == 0, "the recording display does not start");
        return nueva;
    }();
    return pantalla;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("textura_fuego", {"."});
    if (!fuzz::EscribirBytes((raiz / kFicheroPaletaFuego).string(), datos, tamano)) {
        return 0;
    }
    prueba::CPantallaPrueba* pantalla = Pantalla();
    CTexturaFuego fuego;
    if (fuego.Init(pantalla->DarRenderDevice(), pantalla->display.DarDirectDraw()) != 0) {
        return 0;
    }
    Exigir(tamano >= kBytesPaleta, "a short palette was taken");
    for (int paso = 0; paso < kPasos; paso++) {
        // Only a texture bound for drawing burns on.
        static_cast<void>(fuego.DarTextura()->DarSuperficie());
        fuego.Actualizar(uint32_t(paso) * kMsPaso);
    }
    fuego.End();
    return 0;
}
