// Arbitrary bytes read as a soldier's order controller with its action: the load must neither
// crash nor trip a sanitizer, whatever the bytes hold (unknown action kinds, references to the
// wrong kind of entity, any step or tick count). A controller that loads is stepped a few times
// and written back, so that whatever a load accepts can also run and be saved.
#include <cstdint>
#include <cstdio>
#include <string>

#include "combat/ControlUnidad.h"
#include "tests/fuzz/MundoFuzz.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Loads the controller for the soldier; one that loads is stepped and saved again.
void Cargar(CMundo* mundo, CUnidad* unidad, const std::string& entrada,
            const std::string& salida) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    contexto.PonerUnidad(unidad);
    CControlUnidad control;
    if (fuzz::Pasar(entrada, false, &control, &contexto) == 0) {
        for (int i = 0; i < 3; i++) {
            control.Actualizar();
        }
        fuzz::Pasar(salida, true, &control, &contexto);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("control.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CMundo mundo;
        if (fuzz::IniciarMundo(&mundo, 20, 20)) {
            // A troop and a soldier in it, for the saved references to find.
            auto* civilizacion = new CCivilizacion;
            auto* tropa = new CTropa;
            auto* unidad = new CUnidad;
            (void)tropa->Init(&mundo);
            (void)unidad->Init(&mundo);
            const bool civilizacionPuesta = mundo.AnyadirCivilizacion(civilizacion);
            const bool tropaPuesta = civilizacionPuesta && civilizacion->AnyadirTropa(tropa);
            const bool unidadPuesta = tropaPuesta && tropa->AnyadirUnidad(unidad);
            if (unidadPuesta) {
                Cargar(&mundo, unidad, entrada, salida);
            }
            if (!unidadPuesta) {
                delete unidad;
            }
            if (!tropaPuesta) {
                delete tropa;
            }
            if (!civilizacionPuesta) {
                delete civilizacion;
            }
        }
        mundo.Descargar();
    });
    return 0;
}
