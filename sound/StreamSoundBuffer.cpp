/*
 * Feeds a streamed sound through a buffer of two halves: each refill locks one half, copies the
 * loader's data into it and pads what is missing with silence. posicion is the stream offset the
 * next refill reads from; without a loop it runs past longitud, which is how the end is noticed.
 * Until Init succeeds, refills write nothing and report the stream as ended.
 */
#include "sound/StreamSoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "sound/CargadorStreamDatosSonido.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundDevice.h"

CStreamSoundBuffer::~CStreamSoundBuffer() {
    End();
}

TError CStreamSoundBuffer::Init(CSoundDevice* dispositivoSonido, int32_t bytes,
                                CCargadorStreamDatosSonido* cargadorStream) {
    End();
    // Stored before any check, so that End destroys the loader on every failing path below.
    cargador = cargadorStream;
    dispositivo = dispositivoSonido;
    posicion = 0;
    reinicioPendiente = false;
    terminado = false;
    buffer = dispositivo != nullptr && cargador != nullptr ? dispositivo->CreateSoundBuffer()
                                                           : nullptr;
    int32_t canales = 0;
    int32_t frecuencia = 0;
    int32_t bitsStream = 0;
    uint32_t total = 0;
    if (buffer == nullptr || cargador->GetInfo(canales, frecuencia, bitsStream, total) != 0 ||
        canales < 1 || canales > 2 || (bitsStream != 8 && bitsStream != 16) || frecuencia <= 0 ||
        (bytes < 0 && bytes != kDosSegundos)) {
        End();
        return 1;
    }
    const TFormatoOnda formato = TFormatoOnda::Pcm(uint16_t(canales), uint32_t(frecuencia),
                                                   uint16_t(bitsStream));
    const uint64_t pedidos = bytes == kDosSegundos ? 2ull * formato.bytesPorSegundo : bytes;
    // Each half holds whole frames, so a refill never splits a frame's channels.
    const uint64_t bloque = 2ull * formato.alineacion;
    // With 16-bit stereo a frame is 4 bytes and bloque is 8, so a request of 1001 bytes becomes
    // 1000, two halves of 500.
    const uint32_t tam = uint32_t(std::min<uint64_t>(pedidos / bloque * bloque, UINT32_MAX));
    if (buffer->Init(dispositivo->GetIDirectSound(), tam, &formato, CSoundBuffer::kSinBucle,
                     CSoundBuffer::kSinBucle) != 0) {
        End();
        return 1;
    }
    tamano = tam;
    longitud = total;
    bits = uint32_t(bitsStream);
    iniciado = true;
    // Silencing reads tamano and bits, so it comes after both are set.
    Vaciar();
    Reset();
    return 0;
}

void CStreamSoundBuffer::End() {
    DestroyCargadorStreamDatosSonido(cargador);
    cargador = nullptr;
    if (buffer != nullptr) {
        // The device that made the buffer also destroys it, so it must still exist here.
        dispositivo->DestroySoundBuffer(buffer);
        buffer = nullptr;
    }
    iniciado = false;
}

void CStreamSoundBuffer::Reset() {
    reinicioPendiente = true;
}

void CStreamSoundBuffer::ResetRewind() {
    if (!reinicioPendiente && cargador != nullptr) {
        posicion = cargador->Reset();
        reinicioPendiente = true;
    }
}

plat::SoundBuffer* CStreamSoundBuffer::GetDSBuffer() const {
    return buffer != nullptr ? buffer->GetDSBuffer() : nullptr;
}

void CStreamSoundBuffer::Silencio(uint8_t* destino, uint32_t bytes) const {
    // 8-bit PCM is unsigned and rests at its midpoint, 0x80; 16-bit PCM is signed and rests at 0.
    std::memset(destino, bits == 8 ? 0x80 : 0, bytes);
}

void CStreamSoundBuffer::Vaciar() {
    if (buffer->Lock() == 0) {
        Silencio(buffer->GetBufferMemory(), tamano);
        (void)buffer->Unlock();
    }
}

bool CStreamSoundBuffer::ActualizarSoundBuffer(int mitad, const TPlayValues* bucle) {
    reinicioPendiente = false;
    if (!iniciado || terminado) {
        return true;
    }
    // The end shows one refill late. With longitud 1000 and halves of 400, the third refill pads
    // 200 bytes, the fourth starts at 1200, sets terminado and still writes a silent half, and the
    // fifth returns true.
    if (bucle == nullptr && posicion >= longitud) {
        terminado = true;
    }
    const uint32_t bytesMitad = tamano / 2;
    if (buffer->Lock(mitad == 1 ? bytesMitad : 0, bytesMitad) != 0) {
        return false;
    }
    if (bucle != nullptr) {
        LlenarConBucle(buffer->GetBufferMemory(), bytesMitad, *bucle);
    } else {
        LlenarSinBucle(buffer->GetBufferMemory(), bytesMitad);
    }
    (void)buffer->Unlock();
    return false;
}

void CStreamSoundBuffer::LlenarSinBucle(uint8_t* destino, uint32_t bytes) {
    const uint32_t pedidos = posicion < longitud ? std::min(bytes, longitud - posicion) : 0;
    uint32_t entregados = 0;
    if (pedidos > 0) {
        cargador->GetDatosSonido(posicion, pedidos, destino, entregados, nullptr);
    }
    entregados = std::min(entregados, pedidos);
    Silencio(destino + entregados, bytes - entregados);
    // Advances by the whole half, not by what was delivered, so a loader that falls short still
    // reaches the end.
    posicion += bytes;
}

void CStreamSoundBuffer::LlenarConBucle(uint8_t* destino, uint32_t bytes,
                                        const TPlayValues& bucle) {
    const uint32_t inicio = uint32_t(bucle.inicioBucle);
    const uint32_t fin = uint32_t(bucle.finBucle);
    uint32_t lleno = 0;
    while (lleno < bytes) {
        // With a loop from 100 to 500, posicion 300 and a half of 600, the first pass copies 200
        // bytes, then this wraps to 100 and the second copies 400. Empty bounds ask for 0 bytes
        // and end in silence.
        if (posicion >= fin) {
            posicion = inicio;
        }
        const uint32_t pedidos = posicion < fin ? std::min(fin - posicion, bytes - lleno) : 0;
        uint32_t entregados = 0;
        if (pedidos > 0) {
            cargador->GetDatosSonido(posicion, pedidos, destino + lleno, entregados, &bucle);
        }
        entregados = std::min(entregados, pedidos);
        // A loader that gives nothing would have this loop ask for ever.
        if (entregados == 0) {
            break;
        }
        posicion += entregados;
        lleno += entregados;
    }
    Silencio(destino + lleno, bytes - lleno);
}
