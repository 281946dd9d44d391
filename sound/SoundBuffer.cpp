/*
 * Turns PCM or IMA ADPCM bytes into output buffers that voices duplicate. For PCM the order is
 * Init, Lock, filling the locked memory, Unlock; that last step may replace the single buffer by a
 * start part and a loop part. ADPCM data is copied by InitADPCM and has no output buffer until
 * Descomprimir decodes it. Loop bounds arrive in frames and are kept in bytes.
 */
#include "sound/SoundBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/GestorMemoria.h"
#include "platform/Audio.h"
#include "sound/IMAADPCMDecoder.h"

TFormatoOnda TFormatoOnda::Pcm(uint16_t canales, uint32_t muestrasPorSegundo, uint16_t bits) {
    TFormatoOnda formato;
    formato.canales = canales;
    formato.muestrasPorSegundo = muestrasPorSegundo;
    formato.bits = bits;
    // For 2 channels of 16 bits at 44100 Hz this is 16 / 8 * 2 = 4, and the byte rate 176400.
    formato.alineacion = uint16_t(bits / 8 * canales);
    formato.bytesPorSegundo = muestrasPorSegundo * formato.alineacion;
    return formato;
}

CSoundBuffer::~CSoundBuffer() {
    End();
}

TError CSoundBuffer::Init(plat::AudioOutput* salidaSonido, uint32_t bytes,
                          const TFormatoOnda* formatoOnda, int32_t inicio, int32_t fin) {
    End();
    if (salidaSonido == nullptr || formatoOnda == nullptr) {
        return 1;
    }
    // CrearDirectSoundBuffer reads salida and formato, so both are set before it; likewise
    // bytesBuffer before PonerBucle, which derives the last frame from it.
    salida = salidaSonido;
    formato = *formatoOnda;
    muestrasPorSegundo = formato.muestrasPorSegundo;
    buffer = CrearDirectSoundBuffer(bytes);
    if (buffer == nullptr) {
        End();
        return 1;
    }
    bytesBuffer = bytes;
    PonerBucle(inicio, fin);
    iniciado = true;
    return 0;
}

// finBucle is the start of the loop's last frame, not the byte after it. With 400 bytes of 4-byte
// frames the last frame is 99, so no bounds give 0 and 396, while frames 10 to 50 give 40 and 200.
// An empty buffer has its last frame at -1, which the max turns into 0.
void CSoundBuffer::PonerBucle(int32_t inicio, int32_t fin) {
    const uint32_t bytesFrame = GetBytesPerSample();
    const int64_t ultimo = int64_t(bytesBuffer / bytesFrame) - 1;
    const int64_t primero = inicio == kSinBucle ? 0 : inicio;
    const int64_t final = fin == kSinBucle ? ultimo : fin;
    // A loop from a damaged file would make the parts read outside the sample.
    const bool valido = primero >= 0 && primero < final && final <= ultimo;
    inicioBucle = valido ? uint32_t(primero) * bytesFrame : 0;
    finBucle = uint32_t(valido ? final : std::max<int64_t>(ultimo, 0)) * bytesFrame;
}

TError CSoundBuffer::InitADPCM(plat::AudioOutput* salidaSonido, uint32_t bytesPcm,
                               uint32_t bloques, uint32_t tamBloque, const uint8_t* datos,
                               uint32_t frecuencia, const char* nombre, bool estereo) {
    End();
    // Taken in 64 bits so that an oversized product is refused rather than wrapped; zero blocks or
    // a zero block size gives 0 bytes.
    const uint64_t bytes = uint64_t(bloques) * tamBloque;
    if (nombre == nullptr || std::strlen(nombre) >= size_t(kTamNombreSonido) || bytes == 0 ||
        bytes > UINT32_MAX || datos == nullptr) {
        return 1;
    }
    auto* registro = new (std::nothrow) TDatosComprimidos();
    auto* copia = static_cast<uint8_t*>(Reservar(size_t(bytes)));
    if (registro == nullptr || copia == nullptr) {
        delete registro;
        Liberar(copia);
        return 1;
    }
    std::memcpy(copia, datos, size_t(bytes));
    registro->datos = copia;
    registro->bloques = bloques;
    registro->tamBloque = tamBloque;
    registro->bytesPcm = bytesPcm;
    registro->muestrasPorSegundo = frecuencia;
    registro->estereo = estereo;
    std::strcpy(registro->nombre, nombre);
    salida = salidaSonido;
    datosComprimidos = registro;
    muestrasPorSegundo = frecuencia;
    bytesBuffer = uint32_t(bytes);
    comprimido = true;
    iniciado = true;
    return 0;
}

TError CSoundBuffer::Descomprimir() {
    if (!comprimido) {
        return 0;
    }
    const TDatosComprimidos& datos = *datosComprimidos;
    // Set before CrearParte, which creates its buffer from formato; InitADPCM does not fill it in.
    formato = TFormatoOnda::Pcm(datos.estereo ? 2 : 1, datos.muestrasPorSegundo, 16);
    CIMAADPCMDecoder decodificador;
    uint32_t bytes = 0;
    const int16_t* pcm = nullptr;
    if (decodificador.Init(datos.datos, datos.bloques, datos.tamBloque, datos.estereo) == 0) {
        pcm = decodificador.Descomprimir(bytes);
    }
    // pcm belongs to decodificador, so it outlives this call; datos refers to the freed record and
    // must not be used from here on.
    LiberarComprimido();
    // Decoded samples loop whole.
    buffer = bytes > 0 ? CrearParte(reinterpret_cast<const uint8_t*>(pcm), bytes) : nullptr;
    bytesBuffer = buffer != nullptr ? bytes : 0;
    PonerBucle(kSinBucle, kSinBucle);
    return buffer != nullptr ? 0 : 1;
}

void CSoundBuffer::LiberarComprimido() {
    if (datosComprimidos != nullptr) {
        Liberar(datosComprimidos->datos);
        delete datosComprimidos;
        datosComprimidos = nullptr;
    }
    comprimido = false;
}

void CSoundBuffer::End() {
    bufferBucle.reset();
    buffer.reset();
    LiberarComprimido();
    memoriaBloqueada = nullptr;
    bloqueado = false;
    bytesBloqueados = 0;
    bytesBuffer = 0;
    iniciado = false;
}

std::unique_ptr<plat::SoundBuffer> CSoundBuffer::CrearDirectSoundBuffer(uint32_t bytes) const {
    const plat::PcmFormat pcm{formato.canales, formato.muestrasPorSegundo, formato.bits};
    if (salida == nullptr || formato.formato != TFormatoOnda::kPcm) {
        return nullptr;
    }
    return salida->GetMixer().CreateBuffer(pcm, bytes);
}

TError CSoundBuffer::Lock() {
    const TError error = Lock(0, bytesBuffer);
    // Set after the call because the ranged Lock clears it.
    bloqueoTotal = error == 0;
    return error;
}

TError CSoundBuffer::Lock(uint32_t desplazamiento, uint32_t bytes) {
    bloqueoTotal = false;
    plat::LockedRange rango;
    if (buffer == nullptr || !buffer->Lock(desplazamiento, bytes, rango)) {
        return 1;
    }
    memoriaBloqueada = rango.first;
    bytesBloqueados = rango.firstBytes;
    bloqueado = true;
    return 0;
}

TError CSoundBuffer::Unlock() {
    if (!bloqueado) {
        return 1;
    }
    bloqueado = false;
    // Splitting needs the sample's bytes from the first one on, so a ranged lock never leads
    // there. CrearBuffersLoop copies out of the memory while it is still locked.
    if (bloqueoTotal && TieneBucleParcial()) {
        return CrearBuffersLoop(memoriaBloqueada);
    }
    return buffer->Unlock({memoriaBloqueada, bytesBloqueados, nullptr, 0}) ? 0 : 1;
}

bool CSoundBuffer::TieneBucleParcial() const {
    // For 400 bytes of 4-byte frames and a loop from 0, an end at 396 covers everything (396 + 4 =
    // 400), while one at 392 does not.
    return inicioBucle != 0 || finBucle + GetBytesPerSample() < bytesBuffer;
}

TError CSoundBuffer::CrearBuffersLoop(const uint8_t* muestras) {
    const uint32_t bytesFrame = GetBytesPerSample();
    const uint32_t bytesBucle = finBucle - inicioBucle;
    std::unique_ptr<plat::SoundBuffer> inicio;
    if (inicioBucle > 0) {
        // The start part runs on past the loop start, so the voice has time to switch.
        const uint32_t solape =
            std::min(2 * muestrasPorSegundo, bytesBucle) / bytesFrame * bytesFrame;
        // The overlap is at most the loop's length, so the copy never reads past finBucle. At
        // 22050 Hz with 4-byte frames a long loop gives 44100 bytes: 11025 frames, or half a
        // second.
        inicio = CrearParte(muestras, inicioBucle + solape);
    } else {
        // Two frames of silence: the switch to the loop happens as the voice starts.
        inicio = CrearDirectSoundBuffer(2 * bytesFrame);
    }
    std::unique_ptr<plat::SoundBuffer> bucle = CrearParte(muestras + inicioBucle, bytesBucle);
    // The memory read from is the whole buffer's: it goes only now.
    memoriaBloqueada = nullptr;
    bytesBloqueados = 0;
    if (inicio == nullptr || bucle == nullptr) {
        return 1;
    }
    // This assignment frees the whole buffer, the source of both copies, so both must exist by
    // now. bytesBuffer and the loop bounds still refer to the whole sample.
    buffer = std::move(inicio);
    bufferBucle = std::move(bucle);
    return 0;
}

std::unique_ptr<plat::SoundBuffer> CSoundBuffer::CrearParte(const uint8_t* origen,
                                                            uint32_t bytes) const {
    std::unique_ptr<plat::SoundBuffer> parte = CrearDirectSoundBuffer(bytes);
    plat::LockedRange rango;
    if (parte == nullptr || !parte->LockAll(rango)) {
        return nullptr;
    }
    std::memcpy(rango.first, origen, rango.firstBytes);
    return parte->Unlock(rango) ? std::move(parte) : nullptr;
}

void CSoundBuffer::GetLoopInfo(uint32_t& inicio, uint32_t& fin) const {
    inicio = inicioBucle;
    fin = finBucle;
}

uint32_t CSoundBuffer::GetRealLenghtBufferIni() const {
    const uint32_t bytesFrame = GetBytesPerSample();
    // A loop at byte 4000 with 4-byte frames gives 3996; a loop at 0, whose start part is silence,
    // gives 0.
    return inicioBucle >= bytesFrame ? inicioBucle - bytesFrame : 0;
}

uint32_t CSoundBuffer::GetBytesPerSample() const {
    // At least 1, since PonerBucle and CrearBuffersLoop divide by it and a format not filled in
    // yet gives 0.
    return std::max<uint32_t>(formato.canales * formato.bits / 8u, 1);
}
