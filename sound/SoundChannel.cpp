/*
 * Sets up a voice over duplicates of a sample's buffers or over a stream's buffer, and records
 * what the game asks of it. Both set-up paths register their events, copy the buffer's current
 * settings and mark the voice started last; Fallar undoes a set-up that breaks off. From then on
 * the setters store a value and a bit in cambiosPendientes inside the device's Channels region,
 * without touching the buffer.
 */
#include "sound/SoundChannel.h"

#include "platform/Mixer.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSoundBuffer.h"

CSoundChannel::~CSoundChannel() {
    End();
}

TError CSoundChannel::InitSample(CSoundDevice* dispositivoSonido, CSoundBuffer* sample,
                                 const TPlayValues* bucle) {
    End();
    dispositivo = dispositivoSonido;
    // Descomprimir returns 0 for a sample whose earlier decoding failed, as it is no longer marked
    // compressed; the check for a missing buffer catches that case.
    if (sample == nullptr || !sample->IsOk() || sample->Descomprimir() != 0 ||
        sample->GetDSBuffer() == nullptr) {
        return Fallar();
    }
    bytesFrame = sample->GetBytesPerSample();
    plat::Notification notificacion;
    const bool partido = sample->GetDSBufferLoop() != nullptr;
    // An unsplit looping sample loops by itself and needs no event.
    numEventos = bucle == nullptr || partido ? 1 : 0;
    if (numEventos == 1) {
        notificacion.event = eventos[0] = dispositivo->DarEvento();
        // A one-shot voice is notified of its stop, a split looping one of the switch point. That
        // offset comes from the sample: the fields of bucle are not read here.
        notificacion.offset = bucle == nullptr ? plat::kNotifyAtStop
                                               : sample->GetRealLenghtBufferIni();
        if (notificacion.event == nullptr) {
            // No event was taken, so Fallar must have none to hand back.
            numEventos = 0;
            return Fallar();
        }
    }
    duplicadoPrincipal = sample->GetDSBuffer()->Duplicate();
    if (partido) {
        duplicadoBucle = sample->GetDSBufferLoop()->Duplicate();
    }
    bufferPrincipal = duplicadoPrincipal.get();
    bufferBucle = duplicadoBucle.get();
    if (bufferPrincipal == nullptr || (partido && bufferBucle == nullptr) ||
        RegistrarEventos(&notificacion, numEventos) != 0) {
        return Fallar();
    }
    enBucle = bucle != nullptr;
    flagLooping = enBucle && !partido;
    bufferActivo = bufferPrincipal;
    ResetStatusChannel();
    frecuenciaOriginal = bufferPrincipal->Frequency();
    sample->GetLoopInfo(inicioBucle, finBucle);
    streamEnBucle = false;
    inicioBucleStream = finBucleStream = 0;
    enPausa = false;
    terminado = false;
    iniciado = true;
    return 0;
}

TError CSoundChannel::Init(CSoundDevice* dispositivoSonido, const plat::Notification* lista,
                           uint32_t cuenta, CStreamSoundBuffer* stream) {
    End();
    dispositivo = dispositivoSonido;
    streamBuffer = stream;
    // A longer list would overrun eventos; with 0 nothing is copied, and the check below refuses
    // the voice.
    numEventos = cuenta <= kMaxEventos ? cuenta : 0;
    for (uint32_t i = 0; i < numEventos; ++i) {
        eventos[i] = lista[i].event;
    }
    bufferPrincipal = stream != nullptr ? stream->GetDSBuffer() : nullptr;
    bytesFrame = 1;
    if (bufferPrincipal == nullptr || cuenta > kMaxEventos ||
        RegistrarEventos(lista, numEventos) != 0) {
        return Fallar();
    }
    enBucle = false;
    streamEnBucle = false;
    flagLooping = true;
    // Three notifications mean a loop, whose start and end are the offsets of entries 1 and 2.
    if (numEventos == 3) {
        inicioBucle = lista[1].offset;
        finBucle = lista[2].offset;
        enBucle = true;
    }
    bufferActivo = bufferPrincipal;
    ResetStatusChannel();
    frecuenciaOriginal = bufferPrincipal->Frequency();
    inicioBucleStream = finBucleStream = 0;
    enPausa = false;
    terminado = false;
    iniciado = true;
    return 0;
}

// Checks the events before touching anything, then sets the buffer's notifications and last enters
// them in the device; if that is refused, the notifications come off again. Handing the events
// back is left to the caller's Fallar. A count of 0 succeeds, as an unsplit looping sample has
// none.
TError CSoundChannel::RegistrarEventos(const plat::Notification* lista, uint32_t cuenta) {
    if (cuenta == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < cuenta; ++i) {
        if (lista[i].event == nullptr) {
            return 1;
        }
    }
    if (!bufferPrincipal->SetNotifications(lista, cuenta)) {
        return 1;
    }
    if (!dispositivo->IntroducirEventos(lista, cuenta, this)) {
        (void)bufferPrincipal->SetNotifications(nullptr, 0);
        return 1;
    }
    return 0;
}

TError CSoundChannel::Fallar() {
    // Needs eventos and numEventos as they were, so both are cleared only afterwards; dispositivo
    // must already be set.
    dispositivo->DevolverEventos(eventos, numEventos);
    for (plat::Event*& evento : eventos) {
        evento = nullptr;
    }
    numEventos = 0;
    duplicadoBucle.reset();
    duplicadoPrincipal.reset();
    bufferPrincipal = bufferBucle = bufferActivo = nullptr;
    streamBuffer = nullptr;
    return 1;
}

void CSoundChannel::End() {
    // Keeps a second End, or one after a failed set-up, from doing anything.
    if (iniciado) {
        StopAndFree();
        iniciado = false;
    }
}

void CSoundChannel::StopAndFree() {
    if (streamBuffer != nullptr) {
        dispositivo->DestroyStreamSoundBufferTemp(streamBuffer);
        streamBuffer = nullptr;
    }
    duplicadoBucle.reset();
    duplicadoPrincipal.reset();
    bufferPrincipal = bufferBucle = bufferActivo = nullptr;
    // Set last, so whoever sees IsFinished true finds the buffers already let go.
    terminado = true;
}

void CSoundChannel::Destruir() {
    dispositivo->EnterCriticalRegionChannels();
    // An assignment, not Pedir: pending 0x03 becomes 0x10, dropping the frequency and volume
    // changes.
    cambiosPendientes = kCambioDestruir;
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::ResetStatusChannel() {
    frecuencia = int32_t(bufferActivo->Frequency());
    pan = bufferActivo->Pan();
    volumen = bufferActivo->Volume();
    posicion = bufferActivo->PlayCursor();
    cambiosPendientes = 0;
}

void CSoundChannel::Pedir(uint32_t cambio, uint32_t anula) {
    // Reading and writing back are separate steps, so the caller must hold the Channels lock or a
    // concurrent request could be lost. A pause with play and volume pending gives (0x22 & ~0x20)
    // | 0x40 = 0x42: the volume change stays.
    cambiosPendientes = (cambiosPendientes & ~anula) | cambio;
}

void CSoundChannel::SetVolume(int32_t nuevo) {
    dispositivo->EnterCriticalRegionChannels();
    // Value and bit change under one hold of the lock, so they are seen together; of several calls
    // before a flush, the last value counts.
    volumen = nuevo;
    Pedir(kCambioVolumen, 0);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::SetPan(int32_t nuevo) {
    dispositivo->EnterCriticalRegionChannels();
    pan = nuevo;
    Pedir(kCambioPan, 0);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::SetFrequency(int32_t nueva) {
    dispositivo->EnterCriticalRegionChannels();
    frecuencia = nueva;
    Pedir(kCambioFrecuencia, 0);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::SetCurrentPosition(int32_t nueva) {
    dispositivo->EnterCriticalRegionChannels();
    SetCurrentPositionSingle(nueva);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::BeginLoop() {
    SetCurrentPosition(int32_t(inicioBucle));
}

void CSoundChannel::EndLoop() {
    SetCurrentPosition(int32_t(finBucle));
}

void CSoundChannel::SetCurrentPositionSingle(int32_t nueva) {
    posicion = uint32_t(nueva);
    Pedir(kCambioPosicion, 0);
}

void CSoundChannel::Rewind() {
    dispositivo->EnterCriticalRegionChannels();
    Pedir(kCambioRewind, 0);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::Pause() {
    dispositivo->EnterCriticalRegionChannels();
    // Changes at once, so IsInPause can answer true before the pause is applied.
    enPausa = true;
    Pedir(kCambioPausa, kCambioPlay);
    dispositivo->ExitCriticalRegionChannels(true);
}

void CSoundChannel::Resume() {
    dispositivo->EnterCriticalRegionChannels();
    enPausa = false;
    // Resuming while a pause is still pending swaps 0x40 for 0x20, so that pause is not carried
    // out.
    Pedir(kCambioPlay, kCambioPausa);
    dispositivo->ExitCriticalRegionChannels(true);
}
