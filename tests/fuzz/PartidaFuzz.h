#pragma once
// What the saved-game and sequence targets share: the headless game mode over the sample data
// tree, with message boxes that neither show nor print, and the seed a real game gives.
#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "base/SistemaFicheros.h"
#include "orders/GrabadorReproductor.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/fuzz/RaizFuzz.h"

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

inline void PonerMisionMuestra() {
    CConfiguracion* configuracion = DarConfiguracion();
    std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", kMisionMuestra);
    configuracion->TipoPartida = kPartidaMision;
    configuracion->MisionCampanya = nullptr;
    configuracion->LiberarJugadoresPartida();
}

// The sample mission played a few steps, for the seeds.
template <class FGuardar>
void GuardarSemillaPartida(int pasos, FGuardar guardar) {
    PonerMisionMuestra();
    CModoAplicacionJuego modo;
    Exigir(modo.Init(0) == 0 && modo.IniciarMision() == 0, "the sample mission does not start");
    for (int i = 0; i < pasos; i++) {
        modo.Actualizar(0);
    }
    guardar(modo);
    modo.End();
}

// One input: written to a temporary file named `nombre`, handed with its path to `probar` in a
// fresh game mode started as `tipoInit` over the sample mission, then removed.
template <class FProbar>
void ProbarFicheroEnModo(const char* nombre, const uint8_t* datos, size_t tamano, int tipoInit,
                         FProbar probar) {
    const std::string ruta = EscribirTemporal(nombre, datos, tamano);
    if (ruta.empty()) {
        return;
    }
    PonerMisionMuestra();
    {
        CModoAplicacionJuego modo;
        if (modo.Init(tipoInit) == 0) {
            probar(modo, ruta);
            modo.End();
        }
    }
    std::remove(ruta.c_str());
}

}  // namespace fuzz
