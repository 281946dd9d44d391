#pragma once
// The sound device: output of the mixed voices. Until the library's own work lands it opens
// nothing, plays nothing and reports success.
#include <cstdint>

#include "sound/Auralis.h"

// Identifies an output device; all zero is the default device.
struct TSoundDeviceID {
    uint32_t datos1 = 0;
    uint16_t datos2 = 0;
    uint16_t datos3 = 0;
    uint8_t datos4[8] = {};
};
bool operator==(const TSoundDeviceID& a, const TSoundDeviceID& b);

class CSoundDevice {
public:
    // Starts the device on the window with the output frequency in Hz; id holds the requested
    // device and receives the one opened. 0 on success.
    TError Init(void* ventana, int32_t frecuencia, void* logger, TSoundDeviceID* id);
    void End();
    bool IsOk() const { return iniciado_; }
    // Re-applies every voice's volume.
    void RestaurarVolumenesCorrectos();
    int32_t DarFrecuencia() const { return frecuencia_; }
    const TSoundDeviceID& DarID() const { return id_; }

    // Swap the left and right channels; written in place by the program.
    bool intercambiarCanales = false;

    // Tests make the next Init fail.
    static void SimularFallo(bool fallar);

private:
    bool iniciado_ = false;
    int32_t frecuencia_ = 0;
    TSoundDeviceID id_;
};

CSoundDevice* CreateSoundDevice();
// Ends and frees a device; null is accepted.
void DestroySoundDevice(CSoundDevice* dispositivo);
