// Writes a mission's AI data file: generar_datos_ia <data root> [mission]. The mission (by default
// each mission that stands for a sample map, one after the other) is loaded without a display, every village of its map is analysed as a
// load without the file would analyse it, and the records go to the file its scenario names
// under *DATOS_IA. The root must hold the definitions and the finished scenario: the analysis
// reads the logic map and the terrain's heights, which other generators write. The same mission
// gives the same bytes on every run.
#include <cstdio>
#include <string>
#include <vector>

#include "BatallaMuestra.h"
#include "DatosIAMuestra.h"
#include "EscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"

namespace {

int Generar(const char* raiz, const char* mision) {
    batalla_muestra::CPartidaBatalla partida(mision);
    CMundo& mundo = partida.Mundo();
    if (mundo.CargarMision(mision, &partida) != 0) {
        std::fprintf(stderr, "generar_datos_ia: no se pudo cargar %s\n", mision);
        return 1;
    }
    const std::string nombre = mundo.DarFicheroEscenario(ESCENARIO_DATOS_IA);
    if (nombre.empty()) {
        std::fprintf(stderr, "generar_datos_ia: %s no nombra fichero de datos IA\n", mision);
        return 1;
    }
    std::vector<escenario_muestra::TPuebloIAEscrito> registros;
    if (!datos_ia_muestra::AnalizarPueblos(&mundo, &registros)) {
        std::fprintf(stderr, "generar_datos_ia: no se pudieron analizar los pueblos\n");
        return 1;
    }
    const std::string ruta = escenario_muestra::RutaBajo(raiz, nombre).string();
    if (!escenario_muestra::EscribirDatosIA(ruta, registros)) {
        std::fprintf(stderr, "generar_datos_ia: no se pudo escribir %s\n", ruta.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: generar_datos_ia <raiz de datos> [mision]\n");
        return 2;
    }
    PonerRaizDatos(argv[1]);
    const TFicheroDefiniciones* fallido = nullptr;
    int resultado = CargarDefinicionesJuego(&fallido);
    if (resultado != 0) {
        std::fprintf(stderr, "generar_datos_ia: no se pudo leer %s\n",
                     fallido ? fallido->fichero : "las definiciones");
    } else if (argc == 3) {
        resultado = Generar(argv[1], argv[2]);
    } else {
        for (const char* mision : datos_ia_muestra::kMisiones) {
            resultado = Generar(argv[1], mision);
            if (resultado != 0) {
                break;
            }
        }
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    return resultado == 0 ? 0 : 1;
}
