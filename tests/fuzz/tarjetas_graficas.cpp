// Arbitrary bytes read as the video card database: the reader must neither crash nor trip a
// sanitizer, and a lookup through what it read must be safe for the cards it names and for one
// it does not. The file lives in a data root of the process's own.
#include <cstdint>
#include <filesystem>

#include "render/device/BaseDatosTarjetas.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Raiz() {
    static const fs::path raiz = fuzz::CrearRaizPropia("tarjetas_graficas", {"misc"});
    return raiz;
}

void Buscar(const CBaseDatosTarjetas& base, const TIdentificacionTarjeta& tarjeta) {
    bool encontrada = false;
    uint32_t opciones = 0;
    static_cast<void>(base.BuscarTarjeta(tarjeta, &encontrada, &opciones));
}

// Every card, driver range and system the file names, at both ends of each range.
void BuscarTodas(const CBaseDatosTarjetas& base) {
    for (const TFabricanteTarjeta& fabricante : base.DarFabricantes()) {
        for (const TDispositivoTarjeta& dispositivo : fabricante.dispositivos) {
            Buscar(base, {fabricante.id, dispositivo.id, {}, kSistemaOtro});
            for (const TRangoDriver& rango : dispositivo.rangos) {
                Buscar(base, {fabricante.id, dispositivo.id, rango.desde, kSistemaWXP});
                Buscar(base, {fabricante.id, dispositivo.id, rango.hasta, kSistemaW9x});
                for (const TEntradaSistema& sistema : rango.sistemas) {
                    Buscar(base, {fabricante.id, dispositivo.id, rango.desde, sistema.codigo});
                }
            }
        }
    }
    Buscar(base, {0xFFFFFFFFu, 0xFFFFFFFFu, {}, kSistemaOtro});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path fichero = Raiz() / "misc" / "dataBaseCards.dat";
    if (!fuzz::EscribirBytes(fichero.string(), datos, tamano)) {
        return 0;
    }
    CBaseDatosTarjetas base;
    if (base.Leer("misc\\dataBaseCards.dat") == 0) {
        BuscarTodas(base);
    }
    base.Liberar();
    return 0;
}
