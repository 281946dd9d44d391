/*
 * Runs one sound output and its voices around a single notify thread. That thread sleeps on an
 * array of events while holding the Events lock. A buffer notification, a flush or a destroy
 * request wakes it, and it then refills a stream, switches a voice to its loop, or applies and
 * frees in FlushSoundChannels. Other threads change the array only after pulling it out of its
 * wait. Where locks nest here, the order is Channels, then Actualizar, then Events. Init must
 * succeed before voices can be made, and End undoes it.
 */
#include "sound/SoundDevice.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Audio.h"
#include "platform/Time.h"
#include "sound/CacheADPCM.h"
#include "sound/CargadorStreamDatosSonido.h"
#include "sound/SalidaSonido.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundChannel.h"
#include "sound/StreamSoundBuffer.h"

namespace {

// Fixed positions of the control events in the wait array. CrearEventos fills them and
// NotifyThread compares the returned slot with them, so both must change together with
// kEventosControl.
constexpr uint32_t kSlotSacar = 0;
constexpr uint32_t kSlotFlush = 1;
constexpr uint32_t kSlotDestruir = 2;

// The name of the output device with this id; empty when none has it.
std::string NombreDeDispositivo(const TSoundDeviceID& id) {
    // No table links ids to names: each name is turned into its id again and compared, so a device
    // that is no longer listed is simply not found.
    for (const std::string& nombre : AuralisDarFuncionesSalida().nombres()) {
        if (TSoundDeviceID::DeNombre(nombre) == id) {
            return nombre;
        }
    }
    return {};
}

}  // namespace

CSoundDevice::CSoundDevice() = default;

CSoundDevice::~CSoundDevice() {
    End();
}

// ---- Start and end ----

TError CSoundDevice::Init(void* /*ventana*/, int32_t frecuencia, void* /*logger*/,
                          TSoundDeviceID* id) {
    // Ending first lets Init be called again on a running device: the old thread, voices and
    // output are gone before new ones are made.
    End();
    bufferVacio = nullptr;
    canalVacio = nullptr;
    canalesEnBucle = 0;
    intercambiarCanales = false;
    frecuenciaSalida = frecuencia > 0 ? uint32_t(frecuencia) : 0;
    cache = new (std::nothrow) CCacheADPCM();
    if (cache == nullptr || InitDirectSound(id) != 0) {
        End();
        return 1;
    }
    // The events and the wait array must be ready before the thread starts, as its first act is to
    // wait on them. Clearing terminando turns the locks back on after the End above switched them
    // off.
    CrearEventos();
    salir = false;
    terminando = false;
    // Set here and not by the thread itself, so that an End arriving before the thread has run
    // still waits for it.
    threadVivo = true;
    thread = AuralisBeginThread(StartThread, this);
    if (thread == nullptr) {
        threadVivo = false;
        End();
        return 1;
    }
    // The thread already runs here, so these failures go through the full End, which stops it
    // before freeing anything.
    if (cache->Init(this) != 0 || CrearSonidoVacio() != 0) {
        End();
        return 1;
    }
    ReproducirSoundBufferVacio();
    iniciado = true;
    return 0;
}

TError CSoundDevice::InitDirectSound(TSoundDeviceID* id) {
    const TFuncionesSalidaSonido& funciones = AuralisDarFuncionesSalida();
    // With a manual output the name is ignored. The raw pointer kept in salidaManual owns nothing:
    // salida holds the object, and End clears both together.
    const auto abrir = [&](const std::string& nombre) -> std::unique_ptr<plat::AudioOutput> {
        if (!AuralisDarSalidaManual()) {
            return funciones.abrir(nombre, frecuenciaSalida);
        }
        std::unique_ptr<plat::ManualAudioOutput> manual =
            plat::ManualAudioOutput::Open(frecuenciaSalida);
        salidaManual = manual.get();
        return manual;
    };
    idDispositivo = TSoundDeviceID{};
    if (id != nullptr && !id->EsDefecto()) {
        const std::string nombre = NombreDeDispositivo(*id);
        if (!nombre.empty()) {
            salida = abrir(nombre);
            // The id is recorded only once its device has opened. After a fallback it stays at its
            // default value, and that is what the caller gets back.
            idDispositivo = salida != nullptr ? *id : TSoundDeviceID{};
        }
    }
    if (salida == nullptr) {
        salida = abrir("");
    }
    if (salida == nullptr) {
        salidaManual = nullptr;
        return 1;
    }
    if (id != nullptr) {
        *id = idDispositivo;
    }
    return 0;
}

void CSoundDevice::CrearEventos() {
    numEsperas = kEventosControl;
    std::fill(std::begin(esperas), std::end(esperas), nullptr);
    std::fill(std::begin(canalesEspera), std::end(canalesEspera), nullptr);
    // The voices' events follow these three, from slot 3 on. eventoReanudar is left out of the
    // array because the thread waits for it alone, in EsperarReanudacion.
    esperas[kSlotSacar] = &eventoSacar;
    esperas[kSlotFlush] = &eventoFlush;
    esperas[kSlotDestruir] = &eventoDestruir;
    eventosLibres.Vaciar();
    // All 61 notification events (64 slots less 3 control ones) start out free. A sample voice or
    // a stream voice borrows from this list and gives back through LiberarEvento.
    for (plat::Event& evento : eventosNotificacion) {
        evento.Reset();
        eventosLibres.Anyadir(&evento);
    }
    for (plat::Event* control : {&eventoSacar, &eventoReanudar, &eventoFlush, &eventoDestruir}) {
        control->Reset();
    }
    solicitudesEventos = 0;
}

void CSoundDevice::End() {
    if (thread != nullptr) {
        // salir is set before the Events lock is taken: entering the lock wakes the thread from
        // its endless wait, and it must find the flag already set when it looks. Leaving the lock
        // also wakes it if it was parked in EsperarReanudacion.
        salir = true;
        EnterCriticalRegionEvents();
        ExitCriticalRegionEvents();
        while (threadVivo) {
            plat::SleepMs(0);
        }
        AuralisEsperarThread(thread);
        thread = nullptr;
    }
    // The thread is gone: nothing needs a lock any more.
    terminando = true;
    // Voices go before the cache, the silent sample and the output. Voices still awaiting
    // destruction are in this list too, so pendientesDestruccion is only emptied further down;
    // deleting its elements would free them twice.
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    canales.Vaciar();
    canalVacio = nullptr;
    delete cache;
    cache = nullptr;
    DestroySoundBuffer(bufferVacio);
    bufferVacio = nullptr;
    salida.reset();
    salidaManual = nullptr;
    numEsperas = 0;
    eventosLibres.Vaciar();
    pendientesDestruccion.Vaciar();
    canalesEnBucle = 0;
    iniciado = false;
}

// ---- Buffers and voices ----

CSoundBuffer* CSoundDevice::CreateSoundBuffer() {
    return new (std::nothrow) CSoundBuffer();
}

void CSoundDevice::DestroySoundBuffer(CSoundBuffer* sample) {
    delete sample;
}

CStreamSoundBuffer* CSoundDevice::CreateStreamSoundBuffer() {
    return new (std::nothrow) CStreamSoundBuffer();
}

void CSoundDevice::DestroyStreamSoundBuffer(CStreamSoundBuffer* stream) {
    delete stream;
}

void CSoundDevice::DestroyStreamSoundBufferTemp(CStreamSoundBuffer* stream) {
    // Holding the Events lock keeps the notify thread out of its wait, and the wait array
    // unchanged, while the stream is freed.
    EnterCriticalRegionEvents();
    delete stream;
    ExitCriticalRegionEvents();
}

CSoundChannel* CSoundDevice::AnyadirCanal(CSoundChannel* canal) {
    EnterCriticalRegionChannels();
    // From here on the list owns the voice: FlushSoundChannels or End deletes it. If the list
    // cannot take it, its events leave the wait array before the delete, or the notify thread
    // could be handed a freed voice.
    const bool anyadido = canales.Anyadir(canal) != nullptr;
    ExitCriticalRegionChannels(false);
    if (!anyadido) {
        FreeSoundChannel(canal);
        delete canal;
        return nullptr;
    }
    return canal;
}

CSoundChannel* CSoundDevice::PrepareSoundBuffer(CSoundBuffer* sample, const TPlayValues* bucle) {
    if (salida == nullptr) {
        return nullptr;
    }
    auto* canal = new (std::nothrow) CSoundChannel();
    if (canal == nullptr) {
        return nullptr;
    }
    if (canal->InitSample(this, sample, bucle) != 0) {
        delete canal;
        return nullptr;
    }
    return AnyadirCanal(canal);
}

CSoundChannel* CSoundDevice::PlaySoundBuffer(CSoundBuffer* sample, const TPlayValues* bucle) {
    CSoundChannel* canal = PrepareSoundBuffer(sample, bucle);
    if (canal != nullptr) {
        canal->Play();
    }
    return canal;
}

CSoundChannel* CSoundDevice::PrepareStreamSoundBuffer(CStreamSoundBuffer* stream,
                                                      const TPlayValues* bucle) {
    if (salida == nullptr || stream == nullptr || !stream->IsOk()) {
        return nullptr;
    }
    // Stop, the start of the buffer (the second half has played) and its middle.
    plat::Notification lista[3] = {{plat::kNotifyAtStop, nullptr},
                                   {0, nullptr},
                                   {stream->GetNumBytesCache() / 2, nullptr}};
    plat::Event* eventos[3] = {};
    for (uint32_t i = 0; i < 3; ++i) {
        lista[i].event = eventos[i] = DarEvento();
        if (eventos[i] == nullptr) {
            // Only the events obtained so far go back: if the third request fails, i is 2 and the
            // first two are returned.
            DevolverEventos(eventos, i);
            return nullptr;
        }
    }
    auto* canal = new (std::nothrow) CSoundChannel();
    if (canal == nullptr) {
        DevolverEventos(eventos, 3);
        return nullptr;
    }
    if (canal->Init(this, lista, 3, stream) != 0) {
        delete canal;
        return nullptr;
    }
    if (bucle != nullptr) {
        uint32_t inicio = 0;
        uint32_t fin = 0;
        // Each bound is chosen on its own: with a start of 4,096 and an end of -1, the loop runs
        // from byte 4,096 to the loader's own end.
        stream->GetCargadorDatos()->GetLoopInfo(inicio, fin);
        canal->streamEnBucle = true;
        canal->inicioBucleStream = bucle->inicioBucle == -1 ? inicio : uint32_t(bucle->inicioBucle);
        canal->finBucleStream = bucle->finBucle == -1 ? fin : uint32_t(bucle->finBucle);
    }
    return AnyadirCanal(canal);
}

CSoundChannel* CSoundDevice::PlayStreamSoundBuffer(CStreamSoundBuffer* stream,
                                                   const TPlayValues* bucle) {
    CSoundChannel* canal = PrepareStreamSoundBuffer(stream, bucle);
    if (canal != nullptr) {
        canal->Play();
    }
    return canal;
}

void CSoundDevice::DestroySoundChannel(CSoundChannel* canal) {
    if (canal == nullptr) {
        return;
    }
    // The voice is only queued here, under a lock of its own, so the caller never waits for the
    // Channels lock. The notify thread marks it later, and a flush does the actual delete.
    EnterCriticalSectionDestruirCanales();
    pendientesDestruccion.Anyadir(canal);
    ExitCriticalSectionDestruirCanales();
    eventoDestruir.Set();
}

void CSoundDevice::DestruirCanalesPendientesDestruccion() {
    EnterCriticalSectionDestruirCanales();
    for (auto* nodo = pendientesDestruccion.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        nodo->elemento->Destruir();
    }
    pendientesDestruccion.Vaciar();
    ExitCriticalSectionDestruirCanales();
}

void CSoundDevice::Pause() {
    EnterCriticalRegionChannels();
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        // The silent voice follows the looping voices, never a pause of the device.
        if (nodo->elemento != canalVacio && !nodo->elemento->IsFinished()) {
            nodo->elemento->Pause();
        }
    }
    ExitCriticalRegionChannels(false);
}

void CSoundDevice::Resume() {
    EnterCriticalRegionChannels();
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento != canalVacio && !nodo->elemento->IsFinished()) {
            nodo->elemento->Resume();
        }
    }
    ExitCriticalRegionChannels(false);
}

void CSoundDevice::RestaurarVolumenesCorrectos() {
    EnterCriticalRegionChannels();
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (plat::SoundBuffer* buffer = nodo->elemento->bufferActivo) {
            const int32_t volumen = buffer->Volume();
            buffer->SetVolume(volumen == 0 ? -1 : volumen + 1);
        }
    }
    ExitCriticalRegionChannels(true);
}

// ---- Events and the wait array ----

plat::Event* CSoundDevice::DarEvento() {
    EnterCriticalRegionEvents();
    auto* nodo = eventosLibres.DarCabeza();
    plat::Event* evento = nodo != nullptr ? nodo->elemento : nullptr;
    eventosLibres.QuitarNodo(nodo);
    ExitCriticalRegionEvents();
    // This call still returns null, so the voice being made fails. The flush requested here gives
    // events back for a later attempt. It runs after the Events lock is released, since a flush
    // needs that lock itself.
    if (evento == nullptr) {
        // Destroyed voices hold events until the notify thread frees them.
        DestruirCanalesPendientesDestruccion();
        eventoFlush.Set();
        plat::SleepMs(0);
    }
    return evento;
}

void CSoundDevice::LiberarEvento(plat::Event* evento) {
    // The reset drops a signal left by the last owner, which would otherwise wake the thread for
    // the next voice that gets this event. The caller holds the Events lock.
    evento->Reset();
    eventosLibres.Anyadir(evento);
}

void CSoundDevice::DevolverEventos(plat::Event* const* eventos, uint32_t cuenta) {
    EnterCriticalRegionEvents();
    for (uint32_t i = 0; i < cuenta; ++i) {
        if (eventos[i] != nullptr) {
            LiberarEvento(eventos[i]);
        }
    }
    ExitCriticalRegionEvents();
}

bool CSoundDevice::IntroducirEventos(const plat::Notification* lista, uint32_t cuenta,
                                     CSoundChannel* canal) {
    // This first look is made without the lock and only decides whether a flush is worth trying.
    // The flush takes the Channels lock, so it has to come before the Events lock. The test is
    // repeated below because the count may have changed.
    if (numEsperas + cuenta >= kCapacidadEsperas) {
        FlushSoundChannels();
    }
    EnterCriticalRegionEvents();
    // One slot always stays unused: with 60 taken, 3 more make 63 and fit; with 61 taken they
    // would make 64 and are refused.
    const bool cabe = numEsperas + cuenta < kCapacidadEsperas;
    if (cabe) {
        // A voice's events go in side by side and in list order. FreeSoundChannel depends on this,
        // as it finds the first one and removes the whole run.
        for (uint32_t i = 0; i < cuenta; ++i) {
            esperas[numEsperas + i] = lista[i].event;
            canalesEspera[numEsperas + i] = canal;
        }
        numEsperas += cuenta;
    }
    ExitCriticalRegionEvents();
    return cabe;
}

void CSoundDevice::FreeSoundChannel(CSoundChannel* canal) {
    EnterCriticalRegionEvents();
    if (plat::SoundBuffer* principal = canal->bufferPrincipal) {
        // Its events are about to serve other voices: this buffer must not set them again.
        (void)principal->SetNotifications(nullptr, 0);
        if (canal->streamBuffer != nullptr) {
            principal->Stop();
        }
    }
    // Searches for the voice's first event behind the control slots. A voice with no events, or
    // one not in the array, runs to the end and fails the range test below, so nothing is removed.
    const uint32_t cuenta = canal->numEventos;
    uint32_t indice = kEventosControl;
    while (indice < numEsperas && (cuenta == 0 || esperas[indice] != canal->eventos[0])) {
        ++indice;
    }
    if (cuenta > 0 && indice + cuenta <= numEsperas) {
        for (uint32_t i = 0; i < cuenta; ++i) {
            LiberarEvento(canal->eventos[i]);
        }
        // Closes the gap so that the waited slots stay contiguous. With 9 slots in use and a voice
        // holding 3 to 5, slots 6 to 8 move down to 3 to 5, the count drops to 6 and slots 6 to 8
        // are cleared. Both arrays shift together, keeping each event beside its voice.
        std::copy(esperas + indice + cuenta, esperas + numEsperas, esperas + indice);
        std::copy(canalesEspera + indice + cuenta, canalesEspera + numEsperas,
                  canalesEspera + indice);
        numEsperas -= cuenta;
        std::fill(esperas + numEsperas, esperas + numEsperas + cuenta, nullptr);
        std::fill(canalesEspera + numEsperas, canalesEspera + numEsperas + cuenta, nullptr);
    }
    ExitCriticalRegionEvents();
}

// ---- The notify thread ----

void CSoundDevice::StartThread(void* dispositivo) {
    static_cast<CSoundDevice*>(dispositivo)->NotifyThread();
}

void CSoundDevice::NotifyThread() {
    AuralisNombrarEsteThread("DSNotify");
    plat::SetCurrentThreadPriority(plat::ThreadPriority::Highest);
    while (!salir) {
        cerrojoEventos.Enter();
        const int slot = plat::WaitForEvents(esperas, numEsperas, plat::kInfinite);
        // Event and voice are copied while the lock is still held, because another thread may
        // compact the array as soon as it is released. A negative slot gives nulls and the loop
        // simply waits again.
        plat::Event* evento = slot >= 0 ? esperas[slot] : nullptr;
        CSoundChannel* canal = slot >= 0 ? canalesEspera[slot] : nullptr;
        cerrojoEventos.Leave();
        // End wakes the thread through the same event as any lock request, so the flag is read
        // again before the slot is acted on.
        if (salir) {
            break;
        }
        if (slot == int(kSlotSacar)) {
            EsperarReanudacion();
        } else if (slot == int(kSlotFlush)) {
            FlushSoundChannels();
        } else if (slot == int(kSlotDestruir)) {
            DestruirCanalesPendientesDestruccion();
        } else if (canal != nullptr) {
            AtenderCanal(canal, evento);
        }
    }
    // The last thing the thread does with the device: End spins on this flag before it joins the
    // thread.
    threadVivo = false;
}

void CSoundDevice::EsperarReanudacion() {
    // Parks the thread until no caller needs the Events lock; otherwise it could retake the lock
    // and sleep ahead of a queued caller. The count is tested again after each wake, since a
    // resume signal may be left over from an earlier request.
    while (solicitudesEventos > 0 && !salir) {
        (void)eventoReanudar.Wait(plat::kInfinite);
    }
}

void CSoundDevice::AtenderCanal(CSoundChannel* canal, plat::Event* evento) {
    // The Channels lock keeps every change of a voice's state on one side of this; the voice is
    // looked up again, as a flush on another thread may have freed it since the wait.
    EnterCriticalRegionChannels();
    EnterCriticalRegionActualizar();
    // SigueEnEspera must stay first: it compares pointers only, so a voice already freed is
    // rejected before anything in it is read.
    const bool atender = SigueEnEspera(canal, evento) && !canal->IsInPause() &&
                         (canal->cambiosPendientes & CSoundChannel::kCambioDestruir) == 0;
    if (atender && canal->streamBuffer != nullptr) {
        // A stream takes all its events here. A sample with a separate loop buffer moves to it on
        // its first event, and any other sample is finished when its stop event arrives.
        AtenderStream(canal, evento);
    } else if (atender && canal->bufferBucle != nullptr &&
               canal->bufferActivo == canal->bufferPrincipal) {
        CambiarABucle(canal);
    } else if (atender && evento == canal->eventos[0]) {
        canal->StopAndFree();
        FreeSoundChannel(canal);
    }
    ExitCriticalRegionActualizar();
    ExitCriticalRegionChannels(false);
}

bool CSoundDevice::SigueEnEspera(const CSoundChannel* canal, const plat::Event* evento) {
    EnterCriticalRegionEvents();
    bool sigue = false;
    for (uint32_t i = kEventosControl; i < numEsperas && !sigue; ++i) {
        sigue = esperas[i] == evento && canalesEspera[i] == canal;
    }
    ExitCriticalRegionEvents();
    return sigue;
}

void CSoundDevice::CambiarABucle(CSoundChannel* canal) {
    plat::SoundBuffer* bucle = canal->bufferBucle;
    // The loop buffer gets the voice's current settings now, before it is heard.
    bucle->SetFrequency(uint32_t(std::max<int32_t>(canal->frecuencia, 0)));
    bucle->SetVolume(canal->volumen);
    bucle->SetPan(intercambiarCanales ? -canal->pan : canal->pan.load());
    // contado keeps a voice from being counted twice, as AplicarCambios may have counted it when
    // it was started.
    if (!canal->contado) {
        IncRefChannelsLooped();
        canal->contado = true;
    }
    canal->flagLooping = true;
    // Carries the position over into the loop buffer, whose byte 0 is the loop start. With the
    // cursor at 10,400, a loop start of 10,000 and a loop of 300 bytes, the offset 400 wraps to
    // 100. A cursor before the loop start gives 0.
    const uint32_t cursor = canal->bufferPrincipal->PlayCursor();
    const uint32_t posicion = cursor > canal->inicioBucle ? cursor - canal->inicioBucle : 0;
    (void)bucle->SetPlayCursor(posicion % bucle->Bytes());
    // The loop starts before the main buffer stops, so the voice is not left silent between the
    // two.
    bucle->Play(true);
    canal->bufferPrincipal->Stop();
    canal->bufferActivo = bucle;
}

void CSoundDevice::AtenderStream(CSoundChannel* canal, plat::Event* evento) {
    const TPlayValues limites{int32_t(canal->inicioBucleStream), int32_t(canal->finBucleStream)};
    const TPlayValues* bucle = canal->streamEnBucle ? &limites : nullptr;
    CStreamSoundBuffer* stream = canal->streamBuffer;
    bool terminado = false;
    // The half that has just played is the one refilled: at the start of the buffer the second
    // half (1), at the middle the first half (0). The stop event matches neither branch and
    // changes nothing.
    if (evento == canal->eventos[1]) {
        terminado = stream->ActualizarSoundBuffer(1, bucle);
    } else if (evento == canal->eventos[2]) {
        // Read before the refill, to tell a restart asked for by AplicarCambios from an ordinary
        // middle notification. Only a restart has to start the buffer, and not when the data has
        // already ended.
        const bool reinicio = stream->EstaPendienteReinicio();
        terminado = stream->ActualizarSoundBuffer(0, bucle);
        if (reinicio && !terminado) {
            canal->bufferActivo->Play(canal->flagLooping);
        }
    }
    if (terminado) {
        canal->bufferActivo->Stop();
        FreeSoundChannel(canal);
        canal->StopAndFree();
    }
}

void CSoundDevice::FlushSoundChannels() {
    EnterCriticalRegionChannels();
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr;) {
        // The next node is taken first, because this one may be removed from the list below.
        auto* siguiente = nodo->siguiente;
        CSoundChannel* canal = nodo->elemento;
        if (canal->cambiosPendientes & CSoundChannel::kCambioDestruir) {
            // A looping voice is counted out before it goes, so that the silent voice can start
            // again if it was the last.
            if (canal->flagLooping && canal->contado) {
                DecRefChannelsLooped();
                canal->contado = false;
            }
            // A finished voice has already given its events back, and they may now serve another
            // voice, so it must not go through FreeSoundChannel again.
            if (!canal->IsFinished()) {
                EnterCriticalRegionActualizar();
                FreeSoundChannel(canal);
                ExitCriticalRegionActualizar();
            }
            delete canal;
            canales.QuitarNodo(nodo);
        } else if (!canal->IsFinished()) {
            AplicarCambios(canal);
        }
        nodo = siguiente;
    }
    ExitCriticalRegionChannels(false);
}

void CSoundDevice::AplicarCambios(CSoundChannel* canal) {
    // The caller holds the Channels lock from this read to the clearing at the end. Settings and
    // position are applied before play, so a voice starts with them in force; if play and pause
    // are both pending, the stop comes last.
    const uint32_t cambios = canal->cambiosPendientes;
    plat::SoundBuffer* buffer = canal->bufferActivo;
    CStreamSoundBuffer* stream = canal->streamBuffer;
    if (cambios & CSoundChannel::kCambioFrecuencia) {
        buffer->SetFrequency(uint32_t(std::max<int32_t>(canal->frecuencia, 0)));
    }
    if (cambios & CSoundChannel::kCambioPan) {
        buffer->SetPan(intercambiarCanales ? -canal->pan : canal->pan.load());
    }
    if (cambios & CSoundChannel::kCambioVolumen) {
        buffer->SetVolume(canal->volumen);
    }
    if ((cambios & CSoundChannel::kCambioPosicion) && stream == nullptr) {
        (void)buffer->SetPlayCursor(canal->posicion);
    }
    if ((cambios & CSoundChannel::kCambioRewind) && stream != nullptr) {
        EnterCriticalRegionActualizar();
        (void)canal->bufferPrincipal->SetPlayCursor(0);
        stream->ResetRewind();
        ExitCriticalRegionActualizar();
    }
    if (cambios & CSoundChannel::kCambioPlay) {
        if (canal->flagLooping && !canal->contado) {
            IncRefChannelsLooped();
            canal->contado = true;
        }
        // A stream about to restart fills its first half on the notify thread, then plays.
        if (stream != nullptr && stream->EstaPendienteReinicio()) {
            // The middle event is set by hand: AtenderStream answers it by filling the first half
            // and then playing, so the buffer is not started here on old data.
            canal->eventos[2]->Set();
        } else {
            buffer->Play(canal->flagLooping);
        }
    }
    if (cambios & CSoundChannel::kCambioPausa) {
        // A paused looping voice no longer counts, and playing it again counts it anew through the
        // play branch.
        if (canal->contado) {
            DecRefChannelsLooped();
            canal->contado = false;
        }
        buffer->Stop();
    }
    canal->cambiosPendientes = 0;
}

// ---- The silent voice ----

TError CSoundDevice::CrearSonidoVacio() {
    DestroySoundBuffer(bufferVacio);
    bufferVacio = CreateSoundBuffer();
    // One second of 16-bit stereo at the output's own rate: at 48,000 Hz the buffer takes 192,000
    // bytes.
    const TFormatoOnda formato = TFormatoOnda::Pcm(2, frecuenciaSalida, 16);
    if (bufferVacio == nullptr ||
        bufferVacio->Init(salida.get(), formato.bytesPorSegundo, &formato, CSoundBuffer::kSinBucle,
                          CSoundBuffer::kSinBucle) != 0) {
        return 1;
    }
    const TPlayValues bucle;
    canalVacio = PrepareSoundBuffer(bufferVacio, &bucle);
    return canalVacio != nullptr ? 0 : 1;
}

void CSoundDevice::ReproducirSoundBufferVacio() {
    // Works on the output buffer directly rather than through the voice's Play, which would send
    // it through AplicarCambios and could count it as a looping voice. The silent voice must exist
    // already.
    plat::SoundBuffer* buffer = canalVacio->bufferActivo;
    buffer->SetVolume(0);
    (void)buffer->SetPlayCursor(0);
    buffer->Play(true);
}

void CSoundDevice::PararSoundBufferVacio() {
    canalVacio->bufferActivo->Stop();
}

bool CSoundDevice::SonidoVacioActivo() const {
    return canalVacio != nullptr && canalVacio->bufferActivo != nullptr &&
           canalVacio->bufferActivo->IsPlaying();
}

void CSoundDevice::IncRefChannelsLooped() {
    // Only the steps between 0 and 1 matter. With two looping voices, the first stops the silent
    // voice, the second just raises the count to 2, and the silent voice returns when both have
    // been counted out. A count of 0 is never lowered.
    if (canalesEnBucle == 0) {
        PararSoundBufferVacio();
    }
    ++canalesEnBucle;
}

void CSoundDevice::DecRefChannelsLooped() {
    if (canalesEnBucle > 0 && --canalesEnBucle == 0) {
        ReproducirSoundBufferVacio();
    }
}

std::vector<int16_t> CSoundDevice::MezclarManual(uint32_t frames) {
    return salidaManual != nullptr ? salidaManual->Mix(frames) : std::vector<int16_t>{};
}

// ---- Locks ----

void CSoundDevice::Entrar(plat::CriticalSection& cerrojo) {
    // Once End has joined the thread, locking becomes a no-op. terminando must not change between
    // an enter and its exit, or the lock would be left unbalanced.
    if (!terminando) {
        cerrojo.Enter();
    }
}

void CSoundDevice::Salir(plat::CriticalSection& cerrojo) {
    if (!terminando) {
        cerrojo.Leave();
    }
}

void CSoundDevice::EnterCriticalRegionChannels() {
    Entrar(cerrojoCanales);
}

void CSoundDevice::ExitCriticalRegionChannels(bool despertar) {
    // The lock is released before the wake, so that the notify thread does not run straight into
    // it when it starts the flush.
    Salir(cerrojoCanales);
    if (despertar && !terminando) {
        eventoFlush.Set();
    }
}

// The notify thread holds this lock while it waits: a caller first pulls it out of its wait.
void CSoundDevice::EnterCriticalRegionEvents() {
    if (terminando) {
        return;
    }
    // The count goes up before the wake. In the other order the thread could wake, see no request,
    // and go back to sleep with the lock while this caller is still waiting.
    ++solicitudesEventos;
    eventoSacar.Set();
    cerrojoEventos.Enter();
}

void CSoundDevice::ExitCriticalRegionEvents() {
    if (terminando) {
        return;
    }
    cerrojoEventos.Leave();
    // Only the last caller lets the thread go. With two requests, the first exit lowers the count
    // to 1 and the thread stays parked; the second reaches 0 and resumes it.
    if (--solicitudesEventos == 0) {
        eventoReanudar.Set();
    }
}

void CSoundDevice::EnterCritSecRewind() {
    Entrar(cerrojoRewind);
}

void CSoundDevice::ExitCritSecRewind() {
    Salir(cerrojoRewind);
}

void CSoundDevice::EnterCriticalRegionActualizar() {
    Entrar(cerrojoActualizar);
}

void CSoundDevice::ExitCriticalRegionActualizar() {
    Salir(cerrojoActualizar);
}

void CSoundDevice::EnterCriticalSectionDestruirCanales() {
    Entrar(cerrojoDestruirCanales);
}

void CSoundDevice::ExitCriticalSectionDestruirCanales() {
    Salir(cerrojoDestruirCanales);
}

CSoundDevice* CreateSoundDevice() {
    return new (std::nothrow) CSoundDevice();
}

void DestroySoundDevice(CSoundDevice* dispositivo) {
    delete dispositivo;
}
