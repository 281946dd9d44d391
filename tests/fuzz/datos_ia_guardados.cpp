// Arbitrary bytes loaded as the mission AI data block of a saved game over a 64 x 64 world of
// three villages: the load must neither crash nor trip a sanitizer, and what loads must save,
// load again and save the same bytes. With VARNHOLT_FUZZ_SEMILLAS set, the first input writes
// the seeds to that folder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "map/PlanificadorRegiones.h"
#include "tests/fuzz/MundoPueblosFuzz.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

std::string LeerFichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

CContextoSerializacion Contexto() {
    CContextoSerializacion contexto;
    contexto.PonerMundo(fuzz::MundoPueblos());
    return contexto;
}

// The data of the villages' world with a record that holds regions of the first planner.
void GuardarSemillas(const char* carpeta) {
    CMundo* mundo = fuzz::MundoPueblos();
    CDatosIAMision datos;
    fuzz::Exigir(datos.Init(mundo, "") == 0, "the seed's data is not made");
    const TClaseMovimiento clase = kClasesPlanificadores[0];
    const CPlanificadorRegiones* planificador =
        mundo->DarGestorCaminos().BuscarPlanificadorClase(clase);
    fuzz::Exigir(planificador != nullptr, "the seed's planner is missing");
    TDatosIAPueblo* pueblo = datos.DarDatosMapa()->DarPueblos().DarCabeza()->elemento;
    pueblo->regiones.push_back({clase, {planificador->DarRegion(10, 12), nullptr}});
    pueblo->ternas[2].push_back({1, 2, 3, 4, 5, 6, 7});
    fuzz::GuardarSemilla(carpeta, "datos_ia.sav", &datos, Contexto());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("datos_ia_guardados", {"Def"});
    static const bool definiciones = fuzz::EscribirDefinicionesIAVacias(raiz);
    fuzz::Exigir(definiciones, "the definition files are not written");
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    fuzz::ConFicheros("datos_ia.sav", datos, tamano, [](const auto& entrada, const auto& salida) {
        CDatosIAMision cargados;
        if (fuzz::Pasar(entrada, false, &cargados, Contexto()) != 0) {
            return;
        }
        fuzz::Exigir(fuzz::Pasar(salida, true, &cargados, Contexto()) == 0,
                     "a block that loaded does not save");
        CDatosIAMision otros;
        fuzz::Exigir(fuzz::Pasar(salida, false, &otros, Contexto()) == 0,
                     "the save of a loaded block does not load");
        const std::string tercera = salida + ".3";
        fuzz::Exigir(fuzz::Pasar(tercera, true, &otros, Contexto()) == 0,
                     "a block loaded from a save does not save");
        const bool iguales = LeerFichero(salida) == LeerFichero(tercera);
        std::remove(tercera.c_str());
        fuzz::Exigir(iguales, "a loaded block changed through a save and a load");
    });
    return 0;
}
