// Arbitrary bytes as the map file a setup menu's structure map reads: the size of the map, its
// structures and its picture's name. No file may crash the reader or trip a sanitizer (a size or
// a position far out of range included); afterwards every marker is of a known kind and the
// box the turned map takes is never negative. The structures are told apart by the sample
// tree's definitions, loaded once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "defs/FicheroDefiniciones.h"
#include "frontend/MapaEstructurasGUI.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

const std::filesystem::path& Raiz() {
    static const std::filesystem::path raiz = [] {
        PonerRaizDatos(VARNHOLT_DATA);
        const TFicheroDefiniciones* fallido = nullptr;
        Exigir(CargarDefinicionesJuego(&fallido) == 0, "the sample definitions do not load");
        return fuzz::CrearRaizPropia("mapa_estructuras", {"Misiones"});
    }();
    return raiz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (!fuzz::EscribirBytes((Raiz() / "Misiones" / "M.MSS").string(), datos, tamano)) {
        return 0;
    }
    CMapaEstructurasGUI mapa;
    const int32_t rect[4] = {0, 0, 100, 100};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = "MiniMapa";
    Exigir(mapa.Init(desc, ST_NORMAL, nullptr) == 0, "the control does not start");
    mapa.Cargar("Misiones\\M.MSS");
    for (const TMarcaEstructura& marca : mapa.DarMarcas()) {
        Exigir(marca.tipo >= MARCA_PUENTE && marca.tipo <= MARCA_BARRACON, "a marker of no kind");
        float px = 0.0f, py = 0.0f;
        mapa.PosicionMarca(marca, 0, 0, &px, &py);
    }
    Exigir(mapa.DarCaja()[2] >= 0 && mapa.DarCaja()[3] >= 0, "the map's box is negative");
    mapa.End();
    return 0;
}
