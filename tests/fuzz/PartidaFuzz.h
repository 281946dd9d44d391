#pragma once
// What the saved-game and sequence targets share: the headless game mode over the sample data
// tree, with message boxes that neither show nor print, and seeds from the sample battle.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "base/SistemaFicheros.h"
#include "orders/GrabadorReproductor.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"
#include "tools/BatallaMuestra.h"

namespace fuzz {

inline constexpr const char* kMisionMuestra = "Misiones\\Romanos\\Romanos01.MSS";

// Once per process: the sample tree as the data root, its mission in the settings, and with
// VARNHOLT_FUZZ_SEMILLAS the target's seeds written by `guardarSemillas`(folder).
inline void IniciarPartidaFuzz(void (*guardarSemillas)(const char* carpeta)) {
    static CEscritorioSilencioso escritorio;
    static bool iniciado = false;
    if (iniciado) {
        return;
    }
    iniciado = true;
    InstalarEscritorio(&escritorio);
    PonerRaizDatos(VARNHOLT_DATA);
    if (const char* carpeta = CarpetaSemillas()) {
        guardarSemillas(carpeta);
    }
}

inline void PonerMision(const char* mision) {
    CConfiguracion* configuracion = DarConfiguracion();
    std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", mision);
    configuracion->TipoPartida = kPartidaMision;
    configuracion->MisionCampanya = nullptr;
    configuracion->LiberarJugadoresPartida();
}

// The seeds' dates and times are fixed, so writing them again gives the same bytes.
inline time_t RelojSemillas() { return 0; }

// The sample battle replayed from its recording in the game mode, a world step and the recorder's
// playback of its tick at a time (the headless mode shows no game screen, so its own step would
// hold the world): en(modo) runs when the world reaches each of the ticks, given in rising order.
template <class FEn>
void JugarBatallaMuestra(std::initializer_list<int32_t> ticks, FEn en) {
    PonerRelojPartida(RelojSemillas);
    PonerMision(batalla_muestra::kMision);
    CModoAplicacionJuego modo;
    Exigir(modo.Init(0) == 0 &&
               modo.DarGrabadorReproductor()->ReproducirSecuencia(batalla_muestra::kSecuencia) == 0,
           "the sample battle does not start");
    for (const int32_t tick : ticks) {
        for (int32_t paso = 0; modo.DarMundo()->DarTicks() < tick; paso++) {
            Exigir(paso <= tick, "the sample battle does not step");
            modo.PasoRondaRed();
        }
        en(modo);
    }
    modo.End();
    PonerRelojPartida(nullptr);
}

// The sample battle's recording, as the data tree holds it.
inline std::vector<uint8_t> SecuenciaBatallaMuestra() {
    std::ifstream fichero(std::string(VARNHOLT_DATA) + "/Misiones/Batalla/Vado.sec",
                          std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(fichero)),
                               std::istreambuf_iterator<char>());
    Exigir(!bytes.empty(), "the sample battle has no recording (build the target sample_data)");
    return bytes;
}

// The bytes as the seed file of that name in the folder.
inline void EscribirSemilla(const char* carpeta, const char* nombre,
                            const std::vector<uint8_t>& bytes) {
    std::ofstream salida(std::string(carpeta) + "/" + nombre, std::ios::binary);
    salida.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Exigir(salida.good(), "a seed is not written");
}

// The game mode of the process, started once as `tipoInit` over the sample mission: a start
// loads every definition and builds the interface, which took most of an input's time when each
// input had a mode of its own. Inputs load into it one after another, as a player loads one
// game after another.
inline CModoAplicacionJuego& ModoFuzz(int tipoInit) {
    static CModoAplicacionJuego* modo = [tipoInit] {
        PonerMision(kMisionMuestra);
        auto* nuevo = new CModoAplicacionJuego;
        Exigir(nuevo->Init(tipoInit) == 0, "the game mode does not start");
        return nuevo;
    }();
    return *modo;
}

// One input: written to a temporary file named `nombre`, handed with its path to `probar` in the
// process's game mode started as `tipoInit` over the sample mission, then removed. The world is
// unloaded after each input, so that the next one starts from the same mode.
template <class FProbar>
void ProbarFicheroEnModo(const char* nombre, const uint8_t* datos, size_t tamano, int tipoInit,
                         FProbar probar) {
    const std::string ruta = EscribirTemporal(nombre, datos, tamano);
    if (ruta.empty()) {
        return;
    }
    CModoAplicacionJuego& modo = ModoFuzz(tipoInit);
    PonerMision(kMisionMuestra);
    probar(modo, ruta);
    modo.DarMundo()->Descargar();
    modo.DarMundo()->Cerrar();
    std::remove(ruta.c_str());
}

}  // namespace fuzz
