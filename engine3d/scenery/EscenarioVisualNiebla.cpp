// The scenery's fog map: made, or started again, when the world loads the map's fog file; the
// effects list steps, blends and draws it in its last pass; it leaves the list before the list
// ends.
#include "engine3d/atmosphere/Niebla.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"

int CEscenarioVisual::CargarMapaNiebla(const char* fichero) {
    if (!efectos) {
        return 1;
    }
    if (niebla) {
        niebla->Desregistrar();
    } else {
        niebla = std::make_unique<CNiebla>();
    }
    const int32_t inicio = niebla->Init(efectos.get());
    if (inicio != 0) {
        niebla.reset();
        return inicio;
    }
    // An unreadable file still leaves the fog in the list, empty; the world reports it.
    const int32_t carga = niebla->Cargar(fichero);
    niebla->Registrar();
    niebla->Activar(true);
    return carga;
}

void CEscenarioVisual::QuitarNiebla() {
    if (niebla) {
        niebla->Desregistrar();
    }
    niebla.reset();
}
