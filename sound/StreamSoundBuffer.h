#pragma once
// The double buffer of a streamed sound: the device's notify thread refills one half while the
// other plays, reading from a stream loader, which the stream buffer owns from Init on.
#include <cstdint>

#include "sound/Auralis.h"
#include "sound/PlayValues.h"

namespace plat {
class SoundBuffer;
}
class CCargadorStreamDatosSonido;
class CSoundBuffer;
class CSoundDevice;

class CStreamSoundBuffer {
public:
    // Buffer size of Init meaning two seconds of the stream's sound.
    static constexpr int32_t kDosSegundos = -1;

    // Takes the loader (destroyed with the buffer, also when Init fails) and makes a silent
    // buffer of the given bytes, rounded down to whole frames in each half; the stream then
    // waits for its first play. 1 when the loader's format cannot be played or the device
    // refuses the buffer.
    [[nodiscard]] TError Init(CSoundDevice* dispositivo, int32_t bytes,
                              CCargadorStreamDatosSonido* cargador);
    // The next play starts by filling the first half.
    void Reset();
    // Back to the loader's start position, then as Reset; nothing while a restart is pending.
    void ResetRewind();
    void End();
    // Refills a half (0 the first, 1 the second) from the stream, with the loop bounds or none.
    // Without bounds the stream ends: the half after its last byte is padded with silence, and
    // the refill after that returns true. With bounds it wraps at the loop end; a loader that
    // delivers nothing ends the half in silence.
    bool ActualizarSoundBuffer(int mitad, const TPlayValues* bucle);

    bool IsOk() const { return iniciado; }
    plat::SoundBuffer* GetDSBuffer() const;
    CCargadorStreamDatosSonido* GetCargadorDatos() const { return cargador; }
    uint32_t GetNumBytesCache() const { return tamano; }
    uint32_t GetPosicion() const { return posicion; }
    uint32_t GetLongitud() const { return longitud; }
    bool EstaPendienteReinicio() const { return reinicioPendiente; }
    bool HaTerminado() const { return terminado; }

private:
    friend class CSoundDevice;
    CStreamSoundBuffer() = default;
    ~CStreamSoundBuffer();
    CStreamSoundBuffer(const CStreamSoundBuffer&) = delete;
    CStreamSoundBuffer& operator=(const CStreamSoundBuffer&) = delete;

    // Fills the whole buffer with silence.
    void Vaciar();
    void Silencio(uint8_t* destino, uint32_t bytes) const;
    void LlenarConBucle(uint8_t* destino, uint32_t bytes, const TPlayValues& bucle);
    void LlenarSinBucle(uint8_t* destino, uint32_t bytes);

    bool iniciado = false;
    CSoundBuffer* buffer = nullptr;
    CCargadorStreamDatosSonido* cargador = nullptr;
    uint32_t tamano = 0;
    CSoundDevice* dispositivo = nullptr;
    uint32_t posicion = 0;
    uint32_t longitud = 0;
    uint32_t bits = 0;
    bool reinicioPendiente = false;
    bool terminado = false;
};
