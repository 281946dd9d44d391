#pragma once
// The sound device: one output, every voice playing on it, the decoded-sample cache and a silent
// looping voice, and one thread, "DSNotify", that starts, stops, changes, loops, refills and frees
// the voices. Callers never touch a voice's output buffer: they record a change in the voice and
// wake the thread, which applies all changes of all voices in one pass.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Lista.h"
#include "platform/Threads.h"
#include "sound/Auralis.h"
#include "sound/PlayValues.h"
#include "sound/SoundDeviceID.h"

namespace plat {
class AudioOutput;
class ManualAudioOutput;
struct Notification;
}  // namespace plat
class CCacheADPCM;
class CSoundBuffer;
class CSoundChannel;
class CStreamSoundBuffer;
class CThreadAuralis;

class CSoundDevice {
public:
    // Wait slots: the control events come first, then the voices' events.
    static constexpr uint32_t kCapacidadEsperas = 64;
    static constexpr uint32_t kEventosControl = 3;
    static constexpr uint32_t kEventosNotificacion = kCapacidadEsperas - kEventosControl;

    CSoundDevice();
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // Opens the output at the frequency (8,000 to 192,000 Hz) on the device of the id, falling
    // back to the default device when the id is null, all zero or does not open; the id then
    // gets the device actually used. The window and the logger are not used. 1 when no output
    // opens or the device cannot start (its notify thread, cache or silent voice).
    [[nodiscard]] TError Init(void* ventana, int32_t frecuencia, void* logger,
                              TSoundDeviceID* id);
    // Stops the notify thread, then frees every voice, the cache and the output: whatever Init
    // got to make.
    void End();
    bool IsOk() const { return iniciado; }
    plat::AudioOutput* GetIDirectSound() const { return salida.get(); }
    // When on, every pan is applied negated (left and right swapped).
    void SetSwitchPanning(bool intercambiar) { intercambiarCanales = intercambiar; }
    bool GetSwitchPanning() const { return intercambiarCanales; }
    CCacheADPCM* DarCacheADPCM() const { return cache; }
    // The device in use, all zero for the default device.
    const TSoundDeviceID* GetActualSoundDeviceID() const { return &idDispositivo; }

    // A voice for a loaded sample, prepared and not playing; with play values a looping one.
    // Null when no voice can be made.
    CSoundChannel* PrepareSoundBuffer(CSoundBuffer* sample, const TPlayValues* bucle);
    CSoundChannel* PlaySoundBuffer(CSoundBuffer* sample, const TPlayValues* bucle);
    // A voice over a stream buffer, which it owns from then on; the play values give the loop
    // bounds in bytes (-1 the loader's own), null plays once to the end. Null when no voice can
    // be made: the stream buffer is then still the caller's.
    CSoundChannel* PrepareStreamSoundBuffer(CStreamSoundBuffer* stream, const TPlayValues* bucle);
    CSoundChannel* PlayStreamSoundBuffer(CStreamSoundBuffer* stream, const TPlayValues* bucle);

    CSoundBuffer* CreateSoundBuffer();
    void DestroySoundBuffer(CSoundBuffer* sample);
    CStreamSoundBuffer* CreateStreamSoundBuffer();
    // Ends a stream buffer (and its loader) and frees it.
    void DestroyStreamSoundBuffer(CStreamSoundBuffer* stream);
    void DestroyStreamSoundBufferTemp(CStreamSoundBuffer* stream);
    // Hands a voice over for destruction; safe from any thread. The voice must not be used
    // afterwards.
    void DestroySoundChannel(CSoundChannel* canal);

    // Pause or resume every voice that has not finished.
    void Pause();
    void Resume();
    void Desactivar() { Pause(); }
    void Activar() { Resume(); }
    // Re-applies every voice's volume.
    void RestaurarVolumenesCorrectos();

    // Enters a voice's notifications into the wait array; false when it has no room.
    bool IntroducirEventos(const plat::Notification* lista, uint32_t cuenta, CSoundChannel* canal);
    // A free notify event, or null (the pending destructions are then marked).
    plat::Event* DarEvento();
    // Gives unused events back to the free ones.
    void DevolverEventos(plat::Event* const* eventos, uint32_t cuenta);

    void EnterCriticalRegionChannels();
    // With despertar the notify thread applies the pending changes.
    void ExitCriticalRegionChannels(bool despertar);
    void EnterCriticalRegionEvents();
    void ExitCriticalRegionEvents();
    void EnterCritSecRewind();
    void ExitCritSecRewind();

    // With a manual output: the next frames of the mix, interleaved left and right (empty
    // otherwise).
    std::vector<int16_t> MezclarManual(uint32_t frames);
    // Whether the silent voice plays now (it does while no counted looping voice plays).
    bool SonidoVacioActivo() const;
    int32_t DarNumCanalesEnBucle() const { return canalesEnBucle; }

private:
    static void StartThread(void* dispositivo);
    void NotifyThread();
    // The voice whose event was signalled.
    void AtenderCanal(CSoundChannel* canal, plat::Event* evento);
    // The event is still the voice's in the wait array.
    bool SigueEnEspera(const CSoundChannel* canal, const plat::Event* evento);
    void AtenderStream(CSoundChannel* canal, plat::Event* evento);
    void CambiarABucle(CSoundChannel* canal);
    void EsperarReanudacion();

    TError InitDirectSound(TSoundDeviceID* id);
    // Creates the events, the wait array and the free events.
    void CrearEventos();
    void LiberarEvento(plat::Event* evento);
    void FreeSoundChannel(CSoundChannel* canal);
    void FlushSoundChannels();
    void AplicarCambios(CSoundChannel* canal);
    void DestruirCanalesPendientesDestruccion();
    CSoundChannel* AnyadirCanal(CSoundChannel* canal);

    void EnterCriticalRegionActualizar();
    void ExitCriticalRegionActualizar();
    void EnterCriticalSectionDestruirCanales();
    void ExitCriticalSectionDestruirCanales();
    void Entrar(plat::CriticalSection& cerrojo);
    void Salir(plat::CriticalSection& cerrojo);

    TError CrearSonidoVacio();
    void ReproducirSoundBufferVacio();
    void PararSoundBufferVacio();
    // Counts a looping voice in or out; the silent voice plays while none is counted.
    void IncRefChannelsLooped();
    void DecRefChannelsLooped();

    std::atomic<bool> salir{false};
    bool iniciado = false;
    std::unique_ptr<plat::AudioOutput> salida;
    plat::ManualAudioOutput* salidaManual = nullptr;
    CThreadAuralis* thread = nullptr;
    plat::Event eventoSacar;
    plat::Event eventoReanudar;
    plat::Event eventoFlush;
    uint32_t numEsperas = 0;
    plat::Event* esperas[kCapacidadEsperas] = {};
    CSoundChannel* canalesEspera[kCapacidadEsperas] = {};
    plat::Event eventosNotificacion[kEventosNotificacion];
    CLista<plat::Event*> eventosLibres;
    CLista<CSoundChannel*> canales;
    std::atomic<bool> terminando{false};
    plat::CriticalSection cerrojoEventos;
    plat::CriticalSection cerrojoActualizar;
    plat::CriticalSection cerrojoCanales;
    plat::CriticalSection cerrojoRewind;
    // Threads waiting for the Events lock: the notify thread goes back to its wait only when
    // none is left, so no caller waits for an unrelated event to get the lock.
    std::atomic<int> solicitudesEventos{0};
    std::atomic<bool> threadVivo{false};
    CSoundBuffer* bufferVacio = nullptr;
    CSoundChannel* canalVacio = nullptr;
    int32_t canalesEnBucle = 0;
    // Every pan is applied negated: left and right swapped.
    bool intercambiarCanales = false;
    uint32_t frecuenciaSalida = 0;
    CLista<CSoundChannel*> pendientesDestruccion;
    plat::CriticalSection cerrojoDestruirCanales;
    plat::Event eventoDestruir;
    CCacheADPCM* cache = nullptr;
    TSoundDeviceID idDispositivo;
};

CSoundDevice* CreateSoundDevice();
// Ends and frees a device; null is accepted.
void DestroySoundDevice(CSoundDevice* dispositivo);
