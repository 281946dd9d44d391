// Arbitrary bytes read as the loading screen's timing files, of a mission load and of a load from
// the game setup: the reader must neither crash nor trip a sanitizer, and whatever the file says,
// the bar is drawn within its own width. The module runs on a screen of the target's own that
// only records, over a data root of the process's own holding the sample tree's widest bar.
#include <cstdint>
#include <filesystem>

#include "app/PantallaCarga.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

// Steps of each load: more than the sample mission's load takes.
constexpr int kPasos = 64;
constexpr int kJugadores = 8;

class CPantallaFuzz : public IDibujoPantallaCarga {
public:
    int32_t DarAnchoPantalla() override { return 1024; }
    void Dibujar(const TDibujoCarga& dibujo) override {
        if (dibujo.columnas < 0 || dibujo.columnas > DarEstadoPantallaCarga().anchoBarra) {
            __builtin_trap();
        }
    }
    void Liberar() override {}
};

const fs::path& Raiz() {
    static const fs::path raiz = [] {
        fs::path carpeta = fuzz::CrearRaizPropia("pantalla_carga", {"PantallasCarga", "temp"});
        const fs::path barra = fs::path("PantallasCarga") / "BARRA_1024.BMP";
        fs::copy_file(fs::path(VARNHOLT_DATA) / barra, carpeta / barra,
                      fs::copy_options::overwrite_existing);
        static CPantallaFuzz pantalla;
        PonerDibujoPantallaCarga(&pantalla);
        return carpeta;
    }();
    return raiz;
}

void CargarMision() {
    IniciarCargaMision("Misiones\\Fuzz.mss", 0);
    for (int i = 0; i < kPasos; ++i) {
        AvanzarProgresoCarga();
    }
    TerminarCargaMision();
}

void CargarPartida() {
    IniciarCargaPartida("Fuzz.mss", kJugadores);
    for (int i = 0; i < kPasos; ++i) {
        AvanzarProgresoCarga();
    }
    CambiarFaseCargaPartida();
    for (int i = 0; i < kJugadores; ++i) {
        AvanzarJugadorCarga();
    }
    TerminarCargaPartida();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path temp = Raiz() / "temp";
    if (!fuzz::EscribirBytes((temp / "Fuzz_0MIS.ldr").string(), datos, tamano) ||
        !fuzz::EscribirBytes((temp / "FuzzMSS.ldr").string(), datos, tamano)) {
        return 0;
    }
    IniciarPantallaCargaModulo();
    CargarMision();
    CargarPartida();
    TerminarPantallaCargaModulo();
    return 0;
}
