// Text through the bitmap font on the recording graphics backend, so what is measured is the
// font's own work: reading the characters and their codes, placing and clipping the glyph quads
// with their shadows, and writing them into the screen vertex pool in batches per page. The
// sample data's fonts are generated into a temporary folder first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/render/draw/PantallaPrueba.h"
#include "../tools/FuentesMuestra.h"
#include "render/text/Fuente.h"

namespace {

constexpr int kCaracteres = 2000;
constexpr int kPorLinea = 100;

// A display on the recording backend and a sample font loaded on it.
class Banco {
public:
    explicit Banco(const char* nombreFuente) {
        carpeta = std::filesystem::temp_directory_path() / "varnholt_bench_fuentes";
        std::string error;
        listo = fuentes_muestra::GenerarFuentes(carpeta.string(), error) &&
                pantalla.IniciarGrabacion(1280, 720) == 0 &&
                fuente.Cargar((carpeta / "Fonts" / nombreFuente).string().c_str(), true,
                              pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()) == 0;
    }
    ~Banco() {
        fuente.End();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
    // What the recording device kept of the last draws.
    static void Vaciar() {
        prueba::Dibujos().clear();
        plat::RecordingGfx::Log().clear();
    }

    std::filesystem::path carpeta;
    prueba::CPantallaPrueba pantalla;
    CFuente fuente;
    bool listo = false;
};

// 2,000 characters of running text in lines of 100: letters, digits, signs and spaces.
std::string Texto(const std::string& palabras) {
    std::string texto;
    for (int i = 0; i < kCaracteres; i++) {
        texto += (i + 1) % kPorLinea == 0 ? '\n' : palabras[size_t(i) % palabras.size()];
    }
    return texto;
}

const std::string kPalabras = "Las tropas de Varnholt cruzan el puente: 120 soldados. ";

// Draws the text from the pen (4, y) in the default style, with its shadow, every iteration.
void Dibujar(benchmark::State& state, const char* nombreFuente, const std::string& texto,
             int32_t y) {
    Banco banco(nombreFuente);
    if (!banco.listo) {
        state.SkipWithError("no display or font");
        return;
    }
    const TEstiloTexto estilo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            banco.fuente.DibujarTexto(4, y, estilo, &banco.pantalla.contexto, texto.c_str()));
        Banco::Vaciar();
    }
    state.SetItemsProcessed(state.iterations() * kCaracteres);
}

void BM_DibujarTexto(benchmark::State& state) {
    Dibujar(state, "Arial_10.FNB", Texto(kPalabras), 12);
}
BENCHMARK(BM_DibujarTexto);

// The larger font's two pages alternate with the letters, and a code opens every word.
void BM_DibujarTextoCodigosYPaginas(benchmark::State& state) {
    Dibujar(state, "Arial_20.fnb",
            Texto("\x08" "F80-Ola \x08" "8CF-zu \x07X150ya\x07X100 "), 24);
}
BENCHMARK(BM_DibujarTextoCodigosYPaginas);

void BM_MedirTexto(benchmark::State& state) {
    Banco banco("Arial_10.FNB");
    if (!banco.listo) {
        state.SkipWithError("no display or font");
        return;
    }
    const std::string texto = Texto(kPalabras);
    const TEstiloTexto estilo;
    for (auto _ : state) {
        int32_t ancho = 0, alto = 0;
        banco.fuente.MedirTexto(0, 0, nullptr, nullptr, &ancho, &alto, estilo, texto.c_str());
        benchmark::DoNotOptimize(ancho + alto);
    }
    state.SetItemsProcessed(state.iterations() * kCaracteres);
}
BENCHMARK(BM_MedirTexto);

}  // namespace
