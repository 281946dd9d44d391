// Arbitrary bytes read as a map's object map on the recording graphics backend, over the sample
// terrain and decoration: no file may crash the load, leak or trip a sanitizer, and whatever it
// loads is collected and drawn in one frame of the whole map.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "tests/fuzz/RaizFuzz.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "tools/AguaMuestra.h"
#include "tools/EfectosEscenarioMuestra.h"
#include "tools/MapaObjetosMuestra.h"
#include "tools/ParticulasFxMuestra.h"
#include "tools/TerrenoMuestra.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace {

// The data root of the run; it goes when the run ends.
struct TCarpeta {
    std::string raiz = "/tmp/varnholt_fuzz_mapa_objetos_" + std::to_string(::getpid());
    ~TCarpeta() {
        std::error_code error;
        std::filesystem::remove_all(raiz, error);
    }
};

struct TEntorno {
    prueba::CPantallaPrueba pantalla;
    fuzz::CEscritorioSilencioso escritorio;
    CAlturasTerreno alturas;
    std::string raiz;
};

TEntorno* Entorno() {
    static TEntorno* entorno = [] {
        auto* nuevo = new TEntorno;
        static TCarpeta carpeta;
        nuevo->raiz = carpeta.raiz;
        std::string error;
        if (nuevo->pantalla.IniciarGrabacion(64, 48) != 0 ||
            !efectos_escenario::Generar(carpeta.raiz, error) ||
            !particulas_fx::Generar(carpeta.raiz, error) ||
            !agua_muestra::GenerarAgua(carpeta.raiz, error) ||
            !escenario_muestra::GenerarTerrenoMuestra(carpeta.raiz, error) ||
            !mapa_objetos_muestra::GenerarMapaObjetos(carpeta.raiz, error)) {
            return static_cast<TEntorno*>(nullptr);
        }
        InstalarEscritorio(&nuevo->escritorio);
        PonerRaizDatos(carpeta.raiz.c_str());
        if (LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &nuevo->alturas) != 0) {
            return static_cast<TEntorno*>(nullptr);
        }
        return nuevo;
    }();
    return entorno;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TEntorno* entorno = Entorno();
    if (entorno == nullptr) {
        return 0;
    }
    {
        std::ofstream salida(entorno->raiz + "/fuzz.mob", std::ios::binary | std::ios::trunc);
        salida.write(reinterpret_cast<const char*>(datos), std::streamsize(tamano));
    }
    // A scenery of its own per input: nothing of one input stays for the next.
    CEscenarioVisual escenario(&entorno->pantalla.display, &entorno->alturas);
    if (escenario.Init(&entorno->pantalla.display, 66, false) == 0 &&
        escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0) == 0) {
        (void)escenario.CargarMapaObjetos("fuzz.mob");
        escenario.Render(&entorno->pantalla.contexto, kRenderMapaCompleto);
    }
    escenario.End();
    plat::RecordingGfx::Log().clear();
    prueba::Dibujos().clear();
    return 0;
}
