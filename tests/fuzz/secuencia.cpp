// Arbitrary bytes played as a recorded sequence in the headless game mode over the sample data
// tree: the sequence is refused, or its mission plays 300 ticks of it without a crash, a
// sanitizer report or a leak.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/PartidaFuzz.h"

namespace {

constexpr int kTicksReproducidos = 300;

// The recording of the sample mission as the seed.
void GuardarSemillas(const char* carpeta) {
    fuzz::GuardarSemillaPartida(60, [&](CModoAplicacionJuego& modo) {
        modo.TerminarGrabacion();
        const std::vector<uint8_t>& secuencia = DarConfiguracion()->SecuenciaGrabada;
        std::ofstream salida(std::string(carpeta) + "/muestra.sec", std::ios::binary);
        salida.write(reinterpret_cast<const char*>(secuencia.data()),
                     std::streamsize(secuencia.size()));
        fuzz::Exigir(!secuencia.empty() && salida.good(), "the seed is not written");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::IniciarPartidaFuzz(GuardarSemillas);
    fuzz::ProbarFicheroEnModo(
        "secuencia.sec", datos, tamano, 0, [](CModoAplicacionJuego& modo, const std::string& ruta) {
            if (modo.DarGrabadorReproductor()->ReproducirSecuencia(ruta.c_str()) != 0) {
                return;
            }
            for (int tick = 0; tick < kTicksReproducidos; tick++) {
                modo.Actualizar(0);
            }
        });
    return 0;
}
