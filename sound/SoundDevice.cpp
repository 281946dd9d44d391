#include "sound/SoundDevice.h"

#include <cstring>
#include <new>

namespace {
bool g_simularFallo = false;
}

bool operator==(const TSoundDeviceID& a, const TSoundDeviceID& b) {
    return a.datos1 == b.datos1 && a.datos2 == b.datos2 && a.datos3 == b.datos3 &&
           std::memcmp(a.datos4, b.datos4, sizeof(a.datos4)) == 0;
}

void CSoundDevice::SimularFallo(bool fallar) {
    g_simularFallo = fallar;
}

TError CSoundDevice::Init(void* /*ventana*/, int32_t frecuencia, void* /*logger*/,
                          TSoundDeviceID* id) {
    End();
    if (g_simularFallo) {
        return 1;
    }
    frecuencia_ = frecuencia;
    id_ = id != nullptr ? *id : TSoundDeviceID{};
    if (id != nullptr) {
        *id = id_;
    }
    iniciado_ = true;
    return 0;
}

void CSoundDevice::End() {
    iniciado_ = false;
}

void CSoundDevice::RestaurarVolumenesCorrectos() {}

CSoundDevice* CreateSoundDevice() {
    return new (std::nothrow) CSoundDevice();
}

void DestroySoundDevice(CSoundDevice* dispositivo) {
    if (dispositivo != nullptr) {
        dispositivo->End();
        delete dispositivo;
    }
}
