// Feeds arbitrary bytes to the .GUI layout reader through a file, then builds every screen it
// kept and asks for every style it kept: reading and building must end without a crash, a
// sanitizer report or a runaway screen.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FicheroTemporal.h"
#include "gui/ControlGUI.h"
#include "gui/FabricaGUI.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"

namespace {

// A plain control for every word, so that every control description is built.
class CFabricaControlesFuzz : public CFabricaGUI {
public:
    CControlGUI* Crear(const char*) override { return new CControlGUI; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("layout.GUI", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    // Odd-sized inputs build plain controls, even-sized ones the toolkit's widgets with their
    // parameter texts.
    CFabricaControlesFuzz controles;
    CLectorGUI lector;
    if (lector.Cargar(ruta.c_str(), nullptr, (tamano & 1) ? &controles : nullptr) == 0) {
        for (auto* nodo = lector.DarPantallas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const char* nombre = nodo->elemento->nombre;
            delete lector.CrearPantalla(nullptr, nombre != nullptr ? nombre : "", nullptr);
        }
        for (auto* nodo = lector.DarEstilos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            TDescEstiloGUI estilo;
            (void)lector.DarDescEstilo(&estilo, nodo->elemento->nombre);
        }
        char salida[16];
        (void)lector.RutaFuente(salida, ruta.c_str(), sizeof salida);
        (void)lector.RutaImagen(salida, ruta.c_str(), sizeof salida);
    }
    lector.End();
    std::remove(ruta.c_str());
    return 0;
}
