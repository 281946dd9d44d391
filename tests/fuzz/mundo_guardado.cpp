// Arbitrary bytes read as the world block of a saved game: the load must neither crash nor trip a
// sanitizer, and must leave a world that closes cleanly. A block that loads is saved, that save is
// loaded into a fresh world and saved again, and both saves must be the same bytes. The block
// names its scenario files: the target's data root holds a 16 x 16 logic map and two obstacles,
// the definitions of one troop type, one critter and one race, and the mission over them that
// the seed is saved from.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"
#include "tools/EscritorEscenario.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLado = 16;
constexpr int kTicksSemilla = 20;

const char kFormaciones[] =
    "{\r\n*FORMACION { *IDENTIFICADOR CUADRO *FUNCION 1 OPERACION_SQRT_UP *MINIMO_UNIDADES 2\r\n"
    "*MAXIMO_UNIDADES 9 }\r\n}\r\n";
const char kDefiniciones[] =
    "{\r\n*UNIDAD { *TIPO S *RAZA R *BASE INFANTERIA_LIGERA *VIDA 10 }\r\n"
    "*CRITTER { *TIPO C *BASE CIERVO *VIDA 10 *FLAG FLAG_CRITTER }\r\n"
    "*RAZA { *NOMBRE_RAZA R *GENERA S }\r\n}\r\n";
const char kMision[] =
    "{\r\n*ESCENARIO { *LOGICO \"Mapas\\F\\F.log\" *ESQUIVABLES \"Mapas\\F\\F.esq\" }\r\n"
    "*CIVILIZACION { *NOMBRE \"A\" *HUMANA *RAZA R *COLOR 0\r\n"
    "*TROPA { *TIPO S *NOMBRE \"T\" *POSICION 4 0 4 *UNIDADES 4 *FORMACION CUADRO } }\r\n"
    "*CIVILIZACION { *NOMBRE \"B\" *RAZA R *COLOR 1\r\n"
    "*TROPA { *TIPO S *NOMBRE \"U\" *POSICION 11 0 11 *UNIDADES 3 *FORMACION CUADRO } }\r\n"
    "*CRITTER { *TIPO C *POSICION 8 0 3 *ORIENTACION 0.5 }\r\n}\r\n";
constexpr const char* kFicheroMision = "mision.mss";

bool EscribirBytes(const fs::path& ruta, const std::vector<uint8_t>& bytes) {
    fs::create_directories(ruta.parent_path());
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return f.good();
}

std::vector<uint8_t> MapaLogico() {
    escenario_muestra::TMapaLogicoEscrito mapa;
    mapa.ancho = kLado;
    mapa.alto = kLado;
    mapa.celdas.assign(kLado * kLado, 0);
    return escenario_muestra::BytesMapaLogico(mapa);
}

std::vector<uint8_t> Obstaculos() {
    escenario_muestra::TObstaculosEscritos obstaculos;
    obstaculos.obstaculos.push_back({0, {6.5f, 9.5f}, 1.0f, 0.0f, 0.0f, 0.0f});
    obstaculos.obstaculos.push_back({1, {12.5f, 4.5f}, 1.5f, 1.0f, 0.5f, 0.3f});
    return escenario_muestra::BytesObstaculos(obstaculos);
}

// The target's data root with its files written; empty when it cannot be made.
std::string PrepararRaiz() {
    const fs::path raiz = fs::temp_directory_path() /
                          ("varnholt_fuzz_" + std::to_string(::getpid()) + "_mundo_guardado");
    const fs::path def = raiz / "Def";
    const bool escrita = fuzz::EscribirTexto(def / "Formaciones.dat", kFormaciones) &&
                         fuzz::EscribirTexto(def / "Definiciones.dat", kDefiniciones) &&
                         fuzz::EscribirTexto(def / "DefAgrupamientos.dat", fuzz::kAgrupamientosMinimos) &&
                         // Read again by a saved game's AI data; no troop type or combat
                         // parameter set is needed.
                         fuzz::EscribirTexto(def / "defTipoTropas.dat", fuzz::kTiposTropaMinimos) &&
                         fuzz::EscribirTexto(def / "ParamsCombate.dat", "") &&
                         fuzz::EscribirTexto(raiz / kFicheroMision, kMision) &&
                         EscribirBytes(raiz / "Mapas" / "F" / "F.log", MapaLogico()) &&
                         EscribirBytes(raiz / "Mapas" / "F" / "F.esq", Obstaculos());
    return escrita ? raiz.string() : "";
}

int PasarMundo(const std::string& ruta, bool escribir, CMundo* mundo) {
    CContextoSerializacion contexto;
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        return mundo->Serializar(archivo, &contexto);
    });
}

// The mission played a little and saved as the seed.
void GuardarSemilla(const char* carpeta) {
    CMundo mundo;
    fuzz::Exigir(mundo.CargarMision(kFicheroMision, nullptr) == 0 && mundo.Iniciar() == 0,
                 "the seed mission does not load");
    mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
    for (int i = 0; i < kTicksSemilla; i++) {
        mundo.Actualizar();
    }
    fuzz::Exigir(PasarMundo(std::string(carpeta) + "/mundo.sav", true, &mundo) == 0,
                 "the seed world does not save");
    mundo.Cerrar();
}

void Comprobar(const std::string& entrada) {
    const std::string salida = entrada + ".otra";
    const std::string otraVez = entrada + ".tercera";
    {
        CMundo cargado;
        if (PasarMundo(entrada, false, &cargado) == 0) {
            fuzz::Exigir(PasarMundo(salida, true, &cargado) == 0,
                         "a world that loaded does not save");
            CMundo otro;
            fuzz::Exigir(PasarMundo(salida, false, &otro) == 0,
                         "the save of a loaded world does not load");
            fuzz::Exigir(PasarMundo(otraVez, true, &otro) == 0 &&
                             prueba::Leer(salida) == prueba::Leer(otraVez),
                         "a loaded world changed through a save and a load");
            otro.Cerrar();
        }
        cargado.Cerrar();
    }
    std::remove(salida.c_str());
    std::remove(otraVez.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static fuzz::CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    static const std::string raiz = PrepararRaiz();
    if (raiz.empty()) {
        return 0;
    }
    PonerRaizDatos(raiz.c_str());
    const std::string entrada = fuzz::EscribirTemporal("mundo_guardado.sav", datos, tamano);
    if (!entrada.empty() && fuzz::CargarDefinicionesRaiz()) {
        static bool semillas = false;
        if (const char* carpeta = fuzz::CarpetaSemillas(); carpeta && !semillas) {
            semillas = true;
            GuardarSemilla(carpeta);
        }
        Comprobar(entrada);
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    std::remove(entrada.c_str());
    return 0;
}
