/*
 * Keeps the current table of output functions and the manual-output flag as process-wide state,
 * read back through the getters below.
 */
#include "sound/SalidaSonido.h"

#include <atomic>

#include "platform/Audio.h"

namespace {

std::unique_ptr<plat::AudioOutput> AbrirDispositivo(const std::string& nombre,
                                                    uint32_t frecuencia) {
    return plat::OpenAudioOutput(nombre, frecuencia);
}

const TFuncionesSalidaSonido kFuncionesReales{plat::AudioOutputDeviceNames, AbrirDispositivo};
TFuncionesSalidaSonido g_funciones = kFuncionesReales;
std::atomic<bool> g_manual{false};

}  // namespace

void AuralisPonFuncionesSalida(const TFuncionesSalidaSonido* funciones) {
    // The table is copied, so the caller's may go away after the call; the functions it points to
    // must stay.
    g_funciones = funciones != nullptr ? *funciones : kFuncionesReales;
}

const TFuncionesSalidaSonido& AuralisDarFuncionesSalida() {
    return g_funciones;
}

void AuralisPonSalidaManual(bool manual) {
    g_manual = manual;
}

bool AuralisDarSalidaManual() {
    return g_manual;
}
