// Arbitrary bytes read as a mission script, after the declarations of the built-ins: compiling
// must neither crash nor trip a sanitizer, and a script that compiles is started, run for three
// trigger passes and ended.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/SistemaFicheros.h"
#include "script/Compilador.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

constexpr int kPasadas = 3;

// Includes look under an empty data root, so they find nothing.
bool PrepararRaiz() {
    char plantilla[] = "/tmp/varnholt_fuzz_raiz_XXXXXX";
    const char* raiz = mkdtemp(plantilla);
    PonerRaizDatos(raiz ? raiz : "/nonexistent");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool preparado = PrepararRaiz();
    (void)preparado;
    prueba::CSalidaGrabada salida;
    const std::string texto =
        std::string(prueba::kFunciones) + std::string(reinterpret_cast<const char*>(datos), tamano);
    std::unique_ptr<CProgramaScript> programa;
    if (CompilarTextoScript("fuzz.scr", texto.c_str(), &programa) == 0) {
        auto* entorno = new prueba::CEntornoScriptPrueba;
        entorno->Init();
        programa->VincularEntorno(entorno);
        programa->Comenzar();
        for (int i = 0; i < kPasadas; i++) {
            programa->EjecutarTriggers(i * 66);
        }
        programa->End();
    }
    ImprimirErroresScript();
    LimpiarErroresScript();
    return 0;
}
