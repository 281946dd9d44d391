#pragma once
// How the library reaches sound outputs: the names of the output devices and opening one by name
// ("" the default device). The real ones go through the platform's audio; tests put in a list
// of their own, or have every device open as a manual output that only they drive.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class AudioOutput;
}

struct TFuncionesSalidaSonido {
    std::vector<std::string> (*nombres)() = nullptr;
    std::unique_ptr<plat::AudioOutput> (*abrir)(const std::string& nombre,
                                                uint32_t frecuencia) = nullptr;
};

// Null puts back the real functions.
void AuralisPonFuncionesSalida(const TFuncionesSalidaSonido* funciones);
const TFuncionesSalidaSonido& AuralisDarFuncionesSalida();

// While on, sound devices open on a manual output (CSoundDevice::MezclarManual drives it).
void AuralisPonSalidaManual(bool manual);
bool AuralisDarSalidaManual();
