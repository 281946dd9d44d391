// Arbitrary bytes read as the camera's block of a saved game, as a voice-over queue, and as the
// text of a camera sequence file and of a playlist: none of them may crash or trip a sanitizer.
// A block that loads is written back, so whatever a load accepts can also be saved, and a loaded
// camera is ticked and run so its orders and paths are used. With VARNHOLT_FUZZ_SEMILLAS set,
// the first input writes the seeds to that folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "interface/Camara.h"
#include "interface/ColaLocuciones.h"
#include "interface/ListaReproduccion.h"
#include "interface/SecuenciaCamara.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/Mundo.h"

namespace {

// A loaded world of 20 x 20 flat cells, so that ticks follow the ground and clamp to the map.
CMundo& Mundo() {
    static CMundo* mundo = [] {
        auto* nuevo = new CMundo;
        static_cast<void>(nuevo->Reiniciar());
        static_cast<void>(nuevo->DarMapa().Init(nuevo, 20, 20));
        static_cast<void>(nuevo->DarAlturasTerreno().Init(20, 20));
        nuevo->PonerCargado(true);
        return nuevo;
    }();
    return *mundo;
}

// The text as the seed file of that name.
void GuardarTexto(const std::string& carpeta, const char* nombre, const char* texto) {
    const std::string bytes = texto;
    if (!fuzz::EscribirBytes(carpeta + "/" + nombre,
                             reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        __builtin_trap();
    }
}

// A new camera's block and an empty voice-over queue's, a camera sequence of jumps, moves and
// turns, and a playlist.
void GuardarSemillas(const std::string& carpeta) {
    CCamara camara;
    CColaLocuciones cola;
    if (camara.Init() != 0 || fuzz::Pasar(carpeta + "/camara.sav", true, &camara, nullptr) != 0 ||
        fuzz::Pasar(carpeta + "/locuciones.sav", true, &cola, nullptr) != 0) {
        __builtin_trap();
    }
    GuardarTexto(carpeta, "secuencia.cam", "0 I 10 10 0\r\n0 I 14 10 0.66\r\n5 Q\r\n3 I 2 18 1.5\r\n");
    GuardarTexto(carpeta, "lista.txt", "  Batalla.seq 0.2 // two steps\r\n\r\nVado.seq 1\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    const std::string entrada = fuzz::EscribirTemporal("camara.sav", datos, tamano);
    if (entrada.empty()) {
        return 0;
    }
    CCamara camara;
    if (camara.Init() == 0 && fuzz::Pasar(entrada, false, &camara, nullptr) == 0) {
        camara.PonerMapa(&Mundo().DarMapa());
        camara.EjecutarOrdenes();
        for (int tick = 0; tick < 4; tick++) {
            camara.Tick();
            Mundo().ActualizarEscenarioYScript();
            camara.ProcesarOrdenes();
            camara.Actualizar(0.5f);
        }
        static_cast<void>(fuzz::Pasar(entrada + ".otra", true, &camara, nullptr));
        std::remove((entrada + ".otra").c_str());
    }
    CColaLocuciones cola;
    if (fuzz::Pasar(entrada, false, &cola, nullptr) == 0) {
        static_cast<void>(fuzz::Pasar(entrada + ".otra", true, &cola, nullptr));
        std::remove((entrada + ".otra").c_str());
    }
    std::remove(entrada.c_str());
    const char* texto = reinterpret_cast<const char*>(datos);
    CSecuenciaCamara secuencia;
    secuencia.LeerTexto(texto, tamano);
    for (size_t paso = 0; paso < secuencia.DarPasos().size() + 1 && paso < 64; paso++) {
        secuencia.Paso();
    }
    CListaReproduccion lista;
    lista.LeerTexto(texto, tamano);
    for (int paso = 0; paso < 8; paso++) {
        lista.Paso();
        lista.FinSecuenciaCamara();
    }
    return 0;
}
