// Records the sample battle's order sequence: generar_batalla <data root>. The root must hold the
// sample definitions and the mission's scenario (generar_escenarios writes it).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "BatallaMuestra.h"
#include "EscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"

namespace {

time_t RelojFijo() { return batalla_muestra::kFechaGrabacion; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: generar_batalla <raiz de datos>\n");
        return 2;
    }
    PonerRaizDatos(argv[1]);
    // The header's date is written in local time: in UTC it reads the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    PonerRelojPartida(RelojFijo);
    const TFicheroDefiniciones* fallido = nullptr;
    int resultado = CargarDefinicionesJuego(&fallido);
    if (resultado != 0) {
        std::fprintf(stderr, "generar_batalla: no se pudo leer %s\n",
                     fallido ? fallido->fichero : "las definiciones");
    } else {
        const std::string ruta =
            escenario_muestra::RutaBajo(argv[1], batalla_muestra::kSecuencia).string();
        resultado = batalla_muestra::GrabarBatalla(ruta.c_str());
        if (resultado != 0) {
            std::fprintf(stderr, "generar_batalla: no se pudo grabar %s\n", ruta.c_str());
        }
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    return resultado == 0 ? 0 : 1;
}
