// Arbitrary bytes played as a recorded sequence in the headless game mode over the sample data
// tree: the sequence is refused, or its mission plays 150 ticks of it without a crash, a
// sanitizer report or a leak.
#include <cstdint>
#include <string>

#include "tests/fuzz/PartidaFuzz.h"

namespace {

// Enough for the sample battle's sides to meet, trade blows and lose their first men; a step of
// it costs tens of milliseconds in the sanitized build, and the fuzz stage gives a target seconds.
constexpr int kTicksReproducidos = 150;

// The sample battle's recording as the seed.
void GuardarSemillas(const char* carpeta) {
    fuzz::EscribirSemilla(carpeta, "batalla.sec", fuzz::SecuenciaBatallaMuestra());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::IniciarPartidaFuzz(GuardarSemillas);
    fuzz::ProbarFicheroEnModo(
        "secuencia.sec", datos, tamano, 0, [](CModoAplicacionJuego& modo, const std::string& ruta) {
            if (modo.DarGrabadorReproductor()->ReproducirSecuencia(ruta.c_str()) != 0) {
                return;
            }
            const int32_t inicio = modo.DarMundo()->DarTicks();
            // Step by step: the headless mode shows no game screen, so its own step holds the world.
            for (int tick = 0; tick < kTicksReproducidos; tick++) {
                modo.PasoRondaRed();
            }
            fuzz::Exigir(modo.DarMundo()->DarTicks() - inicio == kTicksReproducidos,
                         "a sequence that started did not play its ticks");
        });
    return 0;
}
