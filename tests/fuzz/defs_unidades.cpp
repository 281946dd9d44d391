// Arbitrary bytes read as a unit definition file: the reader must neither crash nor trip a
// sanitizer, whatever the file holds. Weapons and formations are loaded first so that the
// lookups of the unit reader have something to find.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Escritorio.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/fuzz/FicheroTemporal.h"

namespace {

// Boxes are neither shown nor printed: a fuzzed file warns at every turn.
class CEscritorioSilencioso : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override { return TRespuestaCaja::No; }
};

const char kArmas[] =
    "{\r\n*ARMA { *UNIDAD U *ESTADO MAQUINA *RITMO 2 }\r\n}\r\n";
const char kFormaciones[] =
    "{\r\n*FORMACION { *IDENTIFICADOR F *FUNCION 1 OPERACION_SQRT_UP\r\n"
    "*POSICIONES_MAQUINA { *FILAS 1 *POSICION 0 1 1 POSICION_EMPUJAR a } }\r\n}\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    ReiniciarDefiniciones();
    const std::string armas = fuzz::EscribirTemporal(
        "armas.dat", reinterpret_cast<const uint8_t*>(kArmas), sizeof(kArmas) - 1);
    const std::string formaciones =
        fuzz::EscribirTemporal("formaciones.dat", reinterpret_cast<const uint8_t*>(kFormaciones),
                         sizeof(kFormaciones) - 1);
    const std::string unidades = fuzz::EscribirTemporal("unidades.dat", datos, tamano);
    // The fixed files load; the fuzzed one may give any status, only a fault would be wrong.
    if (CargarFicheroDefiniciones(armas.c_str()) == 0 &&
        CargarFormaciones(formaciones.c_str()) == 0) {
        static_cast<void>(CargarFicheroDefiniciones(unidades.c_str()));
        CalcularRangoPotenciaUnidades();
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    std::remove(armas.c_str());
    std::remove(formaciones.c_str());
    std::remove(unidades.c_str());
    return 0;
}
