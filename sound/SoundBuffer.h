#pragma once
// One loaded sample as output memory that any number of voices play. A sample whose loop does
// not cover the whole sound is split into a start part and a loop part, so a looping voice plays
// the start once and then loops the loop part by itself, with one notification at the switch.
// An IMA ADPCM sample may stay compressed until its first play.
#include <cstdint>
#include <memory>

#include "sound/Auralis.h"
#include "sound/CacheADPCM.h"

namespace plat {
class AudioOutput;
class SoundBuffer;
}  // namespace plat

// The wave format of a sample: PCM, 1 or 2 channels, 8 or 16 bits.
struct TFormatoOnda {
    static constexpr uint16_t kPcm = 1;

    uint16_t formato = kPcm;
    uint16_t canales = 0;
    uint32_t muestrasPorSegundo = 0;
    uint32_t bytesPorSegundo = 0;
    uint16_t alineacion = 0;
    uint16_t bits = 0;
    uint16_t extra = 0;

    // PCM with the block alignment and byte rate that follow from the rest.
    static TFormatoOnda Pcm(uint16_t canales, uint32_t muestrasPorSegundo, uint16_t bits);
};

// An IMA ADPCM sample kept as it came from the file until its first play.
struct TDatosComprimidos {
    uint8_t* datos = nullptr;  // owned
    uint32_t bloques = 0;
    uint32_t tamBloque = 0;
    uint32_t bytesPcm = 0;  // as the file announces them
    uint32_t muestrasPorSegundo = 0;
    bool estereo = false;
    char nombre[kTamNombreSonido] = {};
};

class CSoundBuffer {
public:
    // Loop bounds of Init meaning the first and the last frame.
    static constexpr int32_t kSinBucle = -1;

    // Starts an output buffer of the given bytes and format; the loop in sample frames. A loop
    // that does not lie inside the sample (start from its end on, or end before its start or past
    // its last frame) is taken as no loop. 1 when the output refuses the buffer.
    [[nodiscard]] TError Init(plat::AudioOutput* salida, uint32_t bytes,
                              const TFormatoOnda* formato, int32_t inicioBucle,
                              int32_t finBucle);
    // Keeps a copy of bloques x tamBloque bytes of IMA ADPCM data to decode at the first play.
    // 1 for a name of 256 characters or more, no blocks, or no memory.
    [[nodiscard]] TError InitADPCM(plat::AudioOutput* salida, uint32_t bytesPcm, uint32_t bloques,
                                   uint32_t tamBloque, const uint8_t* datos,
                                   uint32_t muestrasPorSegundo, const char* nombre, bool estereo);
    // Decodes a compressed sample into a plain one that loops whole. 1 when it cannot.
    TError Descomprimir();
    void End();

    // The whole buffer, or a range of it; the first region of the lock is GetBufferMemory. 1 when
    // the output refuses.
    [[nodiscard]] TError Lock();
    [[nodiscard]] TError Lock(uint32_t desplazamiento, uint32_t bytes);
    // After a whole lock, a sample with a loop that does not cover all of it is split here.
    [[nodiscard]] TError Unlock();

    // The loop in bytes.
    void GetLoopInfo(uint32_t& inicio, uint32_t& fin) const;
    // Where a looping voice is told to switch to the loop part: one frame before the loop.
    uint32_t GetRealLenghtBufferIni() const;
    // Bytes per sample frame.
    uint32_t GetBytesPerSample() const;

    bool IsOk() const { return iniciado; }
    plat::SoundBuffer* GetDSBuffer() const { return buffer.get(); }
    plat::SoundBuffer* GetDSBufferLoop() const { return bufferBucle.get(); }
    uint32_t GetBufferBytes() const { return bytesBuffer; }
    uint8_t* GetBufferMemory() const { return memoriaBloqueada; }
    uint32_t GetSamplesPerSec() const { return muestrasPorSegundo; }
    bool EstaComprimido() const { return comprimido; }

private:
    friend class CSoundDevice;
    CSoundBuffer() = default;
    ~CSoundBuffer();
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    std::unique_ptr<plat::SoundBuffer> CrearDirectSoundBuffer(uint32_t bytes) const;
    // Replaces the whole buffer by a start part and a loop part made from the sample's bytes.
    TError CrearBuffersLoop(const uint8_t* copia);
    // Copies bytes into a new buffer; null when the output refuses it.
    std::unique_ptr<plat::SoundBuffer> CrearParte(const uint8_t* origen, uint32_t bytes) const;
    // The loop does not cover the whole sample.
    bool TieneBucleParcial() const;
    void PonerBucle(int32_t inicio, int32_t fin);
    void LiberarComprimido();

    bool iniciado = false;
    std::unique_ptr<plat::SoundBuffer> buffer;
    std::unique_ptr<plat::SoundBuffer> bufferBucle;
    uint32_t bytesBuffer = 0;
    uint8_t* memoriaBloqueada = nullptr;
    bool bloqueado = false;
    uint32_t bytesBloqueados = 0;
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
    TFormatoOnda formato;
    plat::AudioOutput* salida = nullptr;
    bool bloqueoTotal = false;
    TDatosComprimidos* datosComprimidos = nullptr;
    uint32_t muestrasPorSegundo = 0;
    bool comprimido = false;
};
