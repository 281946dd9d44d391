// Arbitrary bytes read as a mission file through the world's whole mission load: it must neither
// crash nor trip a sanitizer, whatever blocks, values and nesting the file holds. The load runs
// in a data root of the target's own that holds the group compositions and a few definitions, so
// that civilizations, troops, machines with their crews and critters are really made; the files a
// fuzzed scenario block names are simply not there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/SistemaFicheros.h"
#include "tests/fuzz/RaizFuzz.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

const char kFormaciones[] =
    "{\r\n*FORMACION { *IDENTIFICADOR CUADRO *FUNCION 1 OPERACION_SQRT_UP *MINIMO_UNIDADES 2\r\n"
    "*MAXIMO_UNIDADES 9 }\r\n"
    "*FORMACION { *IDENTIFICADOR DOTACION *FUNCION 2 OPERACION_CONST 3\r\n"
    "*POSICIONES_MAQUINA { *FILAS 1 *POSICION 0 1 1 POSICION_EMPUJAR S } }\r\n}\r\n";
const char kDefiniciones[] =
    "{\r\n*UNIDAD { *TIPO S *RAZA R *BASE INFANTERIA_LIGERA *VIDA 10 *FLAG FLAG_PUEDE_CONSTRUIR }\r\n"
    "*UNIDAD { *TIPO J *RAZA R *BASE INFANTERIA_LIGERA *VIDA 10 *ESPECIAL ESPECIAL_CENTURION }\r\n"
    "*UNIDAD { *TIPO M *RAZA R *BASE CATAPULTA *VIDA 10 *ESPECIAL ESPECIAL_MAQUINA\r\n"
    "*FORMACION_ESTANDAR DOTACION }\r\n"
    "*CRITTER { *TIPO C *BASE CIERVO *VIDA 10 *FLAG FLAG_CRITTER }\r\n"
    "*RAZA { *NOMBRE_RAZA R *GENERA S *GENERA M *MAX_MEDICOS 3 }\r\n}\r\n";
constexpr const char* kMision = "mision.mss";

// The target's data root with its files written; empty when it cannot be made.
std::string PrepararRaiz() {
    const fs::path raiz =
        fs::temp_directory_path() / ("varnholt_fuzz_" + std::to_string(::getpid()) + "_mision");
    const bool escrita = fuzz::EscribirTexto(raiz / "Def" / "Formaciones.dat", kFormaciones) &&
                         fuzz::EscribirTexto(raiz / "Def" / "Definiciones.dat", kDefiniciones) &&
                         fuzz::EscribirTexto(raiz / "Def" / "DefAgrupamientos.dat", fuzz::kAgrupamientosMinimos);
    return escrita ? raiz.string() : "";
}

bool EscribirMision(const std::string& raiz, const uint8_t* datos, size_t tamano) {
    FILE* f = std::fopen((fs::path(raiz) / kMision).c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool escrito = tamano == 0 || std::fwrite(datos, tamano, 1, f) == 1;
    return std::fclose(f) == 0 && escrito;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static fuzz::CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    static const std::string raiz = PrepararRaiz();
    if (raiz.empty() || !EscribirMision(raiz, datos, tamano)) {
        return 0;
    }
    PonerRaizDatos(raiz.c_str());
    if (fuzz::CargarDefinicionesRaiz()) {
        CMundo mundo;
        // Whatever the status, the world must close cleanly.
        static_cast<void>(mundo.CargarMision(kMision, nullptr));
        mundo.Cerrar();
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    return 0;
}
