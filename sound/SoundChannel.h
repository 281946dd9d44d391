#pragma once
// One playing voice: a sample voice over a loaded CSoundBuffer (one-shot or looping) or a stream
// voice over a CStreamSoundBuffer. The game changes a voice only by recording the wanted value
// and a pending-change bit under the device's Channels lock; the device's notify thread applies
// all pending changes in one pass. Voices are made and freed by the device only.
#include <atomic>
#include <cstdint>
#include <memory>

#include "sound/Auralis.h"
#include "sound/PlayValues.h"

namespace plat {
class Event;
class SoundBuffer;
struct Notification;
}  // namespace plat
class CSoundBuffer;
class CSoundDevice;
class CStreamSoundBuffer;

class CSoundChannel {
public:
    // Pending-change bits, applied by the notify thread in the order of the flush.
    static constexpr uint32_t kCambioFrecuencia = 0x01;
    static constexpr uint32_t kCambioVolumen = 0x02;
    static constexpr uint32_t kCambioPan = 0x04;
    static constexpr uint32_t kCambioPosicion = 0x08;
    static constexpr uint32_t kCambioDestruir = 0x10;
    static constexpr uint32_t kCambioPlay = 0x20;
    static constexpr uint32_t kCambioPausa = 0x40;
    static constexpr uint32_t kCambioRewind = 0x80;
    // Most events a voice uses.
    static constexpr uint32_t kMaxEventos = 4;

    // Requests, applied within one flush. Volume in hundredths of a decibel (0 full), pan in the
    // same units, frequency in Hz (0 the sample's own), position in bytes (sample voices).
    void SetVolume(int32_t volumen);
    void SetPan(int32_t pan);
    void SetFrequency(int32_t frecuencia);
    void SetCurrentPosition(int32_t posicion);
    // The position request to the loop's start or end (sample voices).
    void BeginLoop();
    void EndLoop();
    // Stream voices: back to the stream's start.
    void Rewind();
    // Pause and Play (Resume) cancel each other's pending request: the last one wins.
    void Pause();
    void Resume();
    void Play() { Resume(); }

    bool IsOk() const { return iniciado; }
    // The voice has stopped and let go of its buffers; it stays valid until destroyed.
    bool IsFinished() const { return terminado; }
    uint32_t GetOriginalFrequency() const { return frecuenciaOriginal; }
    uint32_t GetLoopStart() const { return inicioBucle; }
    uint32_t GetLoopEnd() const { return finBucle; }
    uint32_t GetBytesPerSample() const { return bytesFrame; }
    bool IsLoopable() const { return enBucle; }
    bool IsInPause() const { return enPausa; }
    bool IsLoopableStream() const { return streamEnBucle; }
    // The wanted values, not necessarily applied yet.
    int32_t GetVolume() const { return volumen; }
    int32_t GetPan() const { return pan; }
    uint32_t GetCurrentPosition() const { return posicion; }
    int32_t GetFrequency() const { return frecuencia; }

private:
    friend class CSoundDevice;
    CSoundChannel() = default;
    ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // A voice over a sample; with play values a looping one. 1 (voice ended) when no event is
    // free, the device's wait array has no room or the output refuses.
    TError InitSample(CSoundDevice* dispositivo, CSoundBuffer* sample, const TPlayValues* bucle);
    // A voice over a stream buffer with the notifications whose events the device took for it
    // (stop, start, middle); on failure the events go back to the device.
    TError Init(CSoundDevice* dispositivo, const plat::Notification* lista, uint32_t cuenta,
                CStreamSoundBuffer* stream);
    void End();
    // Stops and releases the buffers (a stream voice its stream buffer and loader); the events
    // go back through the device.
    void StopAndFree();
    // Records the destroy request in place of every other.
    void Destruir();
    // The wanted values become the playing buffer's; nothing is pending.
    void ResetStatusChannel();
    // Records a request under the device's Channels lock and wakes the notify thread.
    void Pedir(uint32_t cambio, uint32_t anula);
    // The position request for a caller that already holds the Channels lock.
    void SetCurrentPositionSingle(int32_t posicion);
    // Sets the notifications of the main buffer and enters their events into the device; on
    // failure the events go back to the device's free ones.
    TError RegistrarEventos(const plat::Notification* lista, uint32_t cuenta);
    // Forgets what a failed Init took (the stream buffer stays its owner's).
    TError Fallar();

    plat::Event* GetEvento(uint32_t indice) const { return eventos[indice]; }
    uint32_t GetNumEventos() const { return numEventos; }
    CStreamSoundBuffer* GetStreamBuffer() const { return streamBuffer; }
    plat::SoundBuffer* GetDSBuffer() const { return bufferPrincipal; }

    bool iniciado = false;
    std::unique_ptr<plat::SoundBuffer> duplicadoPrincipal;  // sample voices own their copies
    std::unique_ptr<plat::SoundBuffer> duplicadoBucle;
    plat::SoundBuffer* bufferPrincipal = nullptr;
    plat::SoundBuffer* bufferBucle = nullptr;
    plat::SoundBuffer* bufferActivo = nullptr;
    plat::Event* eventos[kMaxEventos] = {};
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
    bool enBucle = false;
    std::atomic<bool> enPausa{false};
    bool streamEnBucle = false;
    uint32_t inicioBucleStream = 0;
    uint32_t finBucleStream = 0;
    std::atomic<bool> terminado{false};
    uint32_t numEventos = 0;
    CStreamSoundBuffer* streamBuffer = nullptr;
    CSoundDevice* dispositivo = nullptr;
    uint32_t frecuenciaOriginal = 0;
    bool flagLooping = false;
    // Written under the device's Channels lock; the getters read them from any thread.
    std::atomic<int32_t> frecuencia{0};
    std::atomic<int32_t> volumen{0};
    std::atomic<int32_t> pan{0};
    std::atomic<uint32_t> posicion{0};
    std::atomic<uint32_t> cambiosPendientes{0};
    uint32_t bytesFrame = 1;
    bool contado = false;
};
