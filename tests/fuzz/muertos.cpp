// Arbitrary bytes read as the corpse definitions "Def\muertos.dat": no file may crash the reader
// or trip a sanitizer, every definition it keeps has a terminated name and path that fit their
// fields, and no more than the table's room is kept.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Escritorio.h"
#include "engine3d/models/Muertos.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static fuzz::CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    const std::string ruta = fuzz::EscribirTemporal("muertos.dat", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    // Without a device the cache makes its entries without reading the pictures.
    CLectorImagenes lector;
    CCacheTexturas cache;
    CMuertos muertos;
    if (cache.Init(&lector, nullptr, nullptr, 0) == 0 && muertos.Init(ruta.c_str(), &cache) == 0) {
        if (muertos.DarNumDefiniciones() > kMaxDefinicionesMuerto) {
            __builtin_trap();
        }
        for (int32_t i = 0; i < muertos.DarNumDefiniciones(); i++) {
            const TDefinicionMuerto& d = muertos.DarDefinicion(i);
            if (std::strlen(d.motor) >= sizeof d.motor || std::strlen(d.textura) >= sizeof d.textura ||
                d.hueco >= muertos.DarNumHuecos()) {
                __builtin_trap();
            }
            (void)muertos.Anyadir(d.motor, 0x7FFFFFFF, TCuaternion{}, TVector3{}, nullptr, 64);
        }
    }
    std::remove(ruta.c_str());
    return 0;
}
