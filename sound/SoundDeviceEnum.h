#pragma once
// The sound output devices that can really be opened, each with its description and id, for the
// options menu: the default device first, then every listed device that opens.
#include <cstdint>

#include "base/Lista.h"
#include "sound/Auralis.h"
#include "sound/SoundDeviceID.h"

struct TSoundDeviceInfo {
    static constexpr int kTamDescripcion = 256;

    char descripcion[kTamDescripcion] = {};
    TSoundDeviceID id;
};

class CSoundDeviceEnum {
public:
    // The description of the default device.
    static constexpr const char* kDispositivoDefecto = "Dispositivo de sonido por defecto";

    CSoundDeviceEnum() = default;
    virtual ~CSoundDeviceEnum();
    CSoundDeviceEnum(const CSoundDeviceEnum&) = delete;
    CSoundDeviceEnum& operator=(const CSoundDeviceEnum&) = delete;

    // Lists the devices anew. 0.
    TError Init();
    void End();
    int32_t GetNumDevices() const { return dispositivos.DarNumElementos(); }
    // The device at the index (from 0), null past the last one.
    const TSoundDeviceInfo* GetSoundDeviceInfo(int32_t indice) const;
    // Appends a device; the description is cut to fit.
    void AddSoundDevice(const TSoundDeviceID& id, const char* descripcion);

private:
    // With exactly two devices the default one only repeats the real one: it goes.
    void RevisarEnumeracion();

    CLista<TSoundDeviceInfo*> dispositivos;
};

CSoundDeviceEnum* CreateSoundDeviceEnum();
// Ends and frees an enumeration; null is ignored.
void DestroySoundDeviceEnum(CSoundDeviceEnum* enumeracion);
