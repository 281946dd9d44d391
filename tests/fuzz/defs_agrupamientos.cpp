// Arbitrary bytes read as the compositions file and as the troop types file, both from a data
// root of the process's own as the game reads them: neither reader may crash or trip a
// sanitizer, whatever the files hold. A few units are loaded first so that the troop types
// have something to match.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/Escritorio.h"
#include "base/SistemaFicheros.h"
#include "defs/Agrupamientos.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/TiposTropa.h"
#include "tests/fuzz/FicheroTemporal.h"

namespace {

// Boxes are neither shown nor printed: a fuzzed file warns at every turn.
class CEscritorioSilencioso : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override { return TRespuestaCaja::No; }
};

const char kUnidades[] =
    "{\r\n*UNIDAD { *TIPO VELITE *RAZA Romanos *BASE INFANTERIA_LIGERA }\r\n"
    "*UNIDAD { *TIPO CATAPULTA *RAZA Romanos *BASE CATAPULTA *ESPECIAL { *TIPO "
    "ESPECIAL_MAQUINA } }\r\n}\r\n";

// The data root of this process (next to the fuzz helper's files), with its Def folder made.
std::string Raiz() {
    static const std::string raiz = [] {
        const std::string carpeta = "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_raiz";
        std::error_code error;
        std::filesystem::create_directories(carpeta + "/Def", error);
        return carpeta;
    }();
    return raiz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    const std::string raiz = Raiz();
    const std::string unidades = fuzz::EscribirTemporal(
        "raiz/Unidades.dat", reinterpret_cast<const uint8_t*>(kUnidades), sizeof(kUnidades) - 1);
    if (unidades.empty() ||
        fuzz::EscribirTemporal("raiz/Def/DefAgrupamientos.dat", datos, tamano).empty() ||
        fuzz::EscribirTemporal("raiz/Def/defTipoTropas.dat", datos, tamano).empty()) {
        return 0;
    }
    PonerRaizDatos(raiz.c_str());
    ReiniciarDefiniciones();
    // The fixed file loads; the fuzzed ones may give any status, only a fault would be wrong.
    if (CargarFicheroDefiniciones(unidades.c_str()) != 0) {
        LiberarDefiniciones();
        return 0;
    }

    static_cast<void>(CargarAgrupamientos(nullptr));
    for (CIteradorLista<TAgrupamiento*> it(DarListaAgrupamientos()); !it.Terminado();
         it.Siguiente()) {
        BuscarAgrupamiento(it.DarElemento()->nombre);
    }
    LiberarAgrupamientos();

    CTiposTropa tipos;
    static_cast<void>(CargarTiposTropa(&tipos));
    for (CIteradorLista<CDefTipoTropa*> it(&tipos.tipos); !it.Terminado(); it.Siguiente()) {
        for (CIteradorLista<CGrupoTipoTropa*> g(&it.DarElemento()->grupos); !g.Terminado();
             g.Siguiente()) {
            g.DarElemento()->DarPotencia();
            g.DarElemento()->ElegirUnidadAleatoria();
        }
    }
    LiberarTiposTropa(&tipos);
    LiberarDefiniciones();
    return 0;
}
