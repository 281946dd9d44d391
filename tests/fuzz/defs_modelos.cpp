// Arbitrary bytes read as the model catalogue: the reader may report and skip anything, but never
// crash or trip a sanitizer, and whatever it keeps must answer its queries.
#include <cstdint>
#include <string>

#include "base/Escritorio.h"
#include "defs/DefModelo.h"
#include "defs/Definiciones.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/AnimacionModelo.h"

namespace {

// Boxes are neither shown nor printed: a fuzzed file warns at every turn.
class CEscritorioSilencioso : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override { return TRespuestaCaja::No; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    const std::string fichero = fuzz::EscribirTemporal("Modelos.dat", datos, tamano);
    if (fichero.empty()) {
        return 0;
    }
    ReiniciarDefiniciones();
    CargarDefModelos(fichero.c_str());
    for (CIteradorLista<TDefModelo*> it(DarListaDefModelos()); !it.Terminado(); it.Siguiente()) {
        CAnimacionModelo animacion;
        animacion.Init(it.DarElemento());
        for (int i = 0; i < it.DarElemento()->DarNumAnimaciones(); i++) {
            animacion.PonerAnimacion(i, 0, (i & 1) != 0, (i & 2) ? -1.0f : 1.0f);
            animacion.ActualizarAnimacion(66);
            static_cast<void>(animacion.DarFrameActual());
        }
        animacion.PonerObjetoPorNombre(it.DarElemento()->nombre);
        static_cast<void>(animacion.DarNumTexturas());
    }
    LiberarDefiniciones();
    return 0;
}
