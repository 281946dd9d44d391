#pragma once
// Decoded IMA ADPCM samples kept by name, least recently used first, within a limit of PCM
// bytes, so that a sample loaded on demand is decoded once and copied from here afterwards.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "sound/Auralis.h"

namespace plat {
class CriticalSection;
}
class CSoundDevice;

// Names are kept in 256 characters; longer ones are refused.
constexpr int kTamNombreSonido = 256;

struct TSampleADPCMCacheado {
    int16_t* muestras = nullptr;  // owned by the cache
    uint32_t bytes = 0;
    char nombre[kTamNombreSonido] = {};
    uint32_t frecuencia = 0;
    uint32_t canales = 0;
    uint32_t bits = 16;
};

struct TEstadisticaCacheADPCM {
    uint32_t bytes = 0;
    uint32_t muestras = 0;
};

class CCacheADPCM {
public:
    static constexpr uint32_t kLimiteBytes = 4000000;

    CCacheADPCM() = default;
    ~CCacheADPCM();
    CCacheADPCM(const CCacheADPCM&) = delete;
    CCacheADPCM& operator=(const CCacheADPCM&) = delete;

    // 0, 1 when out of memory.
    [[nodiscard]] TError Init(CSoundDevice* dispositivo);
    void End();
    bool IsOk() const { return iniciado; }

    // The lock a caller holds around GetDescomprData and its use of the record.
    void Lock();
    void Unlock();
    // The decoded sample of an IMA ADPCM WAV by name (exact case), decoding and caching it when
    // it is new; it becomes the most recently used. The record is valid while the caller holds
    // the lock. 1 for a name of 256 characters or more, a file that is not 4-bit IMA ADPCM with
    // 1 or 2 channels, or a decode that yields nothing; nothing is cached then.
    [[nodiscard]] TError GetDescomprData(const char* nombre, TSampleADPCMCacheado** sample);

    // These take the lock themselves.
    bool EstaCacheado(const char* nombre);
    void QuitarDeCache(const char* nombre);
    void Vaciar();
    void DarEstadistica(TEstadisticaCacheADPCM* estadistica);

private:
    void EnterCritSecAccesoLista();
    void ExitCritSecAccesoLista();
    // Evicts from the least recently used until the new bytes fit, or nothing is left.
    void ComprobarLimiteMemoria(uint32_t nuevos);
    // Reads and decodes the file into a new record; null on any failure.
    TSampleADPCMCacheado* Decodificar(const char* nombre);
    // Frees a cached sample and forgets it.
    void Quitar(CLista<TSampleADPCMCacheado*>::TNodo* nodo);
    uint32_t BytesCacheados() const;

    bool iniciado = false;
    CLista<TSampleADPCMCacheado*>* orden = nullptr;
    CTablaHash<TSampleADPCMCacheado*>* nombres = nullptr;
    CSoundDevice* dispositivo = nullptr;
    uint32_t limite = kLimiteBytes;
    plat::CriticalSection* cerrojo = nullptr;
};
