#pragma once
// The sample manager: the table of loaded samples by name, each one CSoundBuffer that any number
// of voices play. A sample loads on demand when first asked for, or ahead of time on a background
// thread, "LdrSampls", that works through a queue of names. IMA ADPCM samples loaded on demand are
// decoded through the device's cache; loaded in the background they stay compressed until their
// first play.
#include <atomic>
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "platform/Threads.h"
#include "sound/Auralis.h"
#include "sound/CacheADPCM.h"

class CCargadorDatosSonidos;
class CFichero;
class CSoundBuffer;
class CSoundDevice;
class CThreadAuralis;
struct TFormatoOnda;

struct TEstadisticaGestorSonidos {
    uint32_t bytesTotales = 0;  // plain + compressed + cached
    uint32_t muestras = 0;      // samples with a buffer
    uint32_t muestrasPlanas = 0;
    uint32_t bytesPlanos = 0;
    uint32_t muestrasComprimidas = 0;
    uint32_t bytesComprimidos = 0;
    uint32_t muestrasCache = 0;
    uint32_t bytesCache = 0;
};

class CGestorSonidos {
public:
    // A sample's format and loop in sample frames (-1 for none).
    struct TSoundType {
        int32_t canales = 0;
        int32_t frecuencia = 0;
        int32_t bits = 0;
        int32_t inicioBucle = -1;
        int32_t finBucle = -1;
    };
    // A sample read in the background that stays IMA ADPCM compressed.
    struct TExtraADPCMInfo {
        uint32_t bytesComprimidos = 0;
        uint32_t tamBloque = 0;
        uint32_t frecuencia = 0;
        bool estereo = false;
        const char* nombre = nullptr;
    };

    CGestorSonidos() = default;
    ~CGestorSonidos();
    CGestorSonidos(const CGestorSonidos&) = delete;
    CGestorSonidos& operator=(const CGestorSonidos&) = delete;

    // The loader reads samples by name (null: only IMA ADPCM files load, through the cache); the
    // device makes their buffers (null: nothing loads). 0.
    TError Init(CCargadorDatosSonidos* cargador, CSoundDevice* dispositivo);
    void End();
    bool IsOk() const { return iniciado; }

    // The sample's buffer, loading it now when the name is new (names are exact, case-sensitive).
    // 1 when it cannot be loaded, then and ever after for that name, and for names of 256
    // characters or more.
    TError GetSoundBuffer(const char* nombre, CSoundBuffer** buffer);
    // The name has been entered, loaded or failed.
    bool EstaCargadoSoundBuffer(const char* nombre);
    // Destroys the sample's buffer and forgets the name.
    void UnloadSoundBuffer(const char* nombre);
    // Queues the name for the background loader, once (in any case of letters).
    void LoadDinSoundBuffer(const char* nombre);
    // Starts the loader thread when none runs; 1 when it cannot start.
    TError IniciarCargaDinamica();
    void DarEstadistica(TEstadisticaGestorSonidos* estadistica);

private:
    struct TSample {
        CSoundBuffer* buffer = nullptr;  // null when loading the name failed
        char nombre[kTamNombreSonido] = {};
    };

    TError FillSoundBuffer(const char* nombre, CSoundBuffer* buffer);
    TError FillSoundBuffer(const uint8_t* datos, uint32_t bytes, const TSoundType* tipo,
                           CSoundBuffer* buffer, const TExtraADPCMInfo* adpcm);
    // Copies PCM bytes into a buffer started with the format and loop.
    TError RellenarBuffer(CSoundBuffer* buffer, const uint8_t* datos, uint32_t bytes,
                          const TFormatoOnda& formato, int32_t inicioBucle, int32_t finBucle);
    // A new copy of the sample's bytes decoded through the device's cache; null when it is not
    // IMA ADPCM or cannot be read.
    uint8_t* CopiarDeCache(const char* nombre, TSoundType& tipo, uint32_t& bytes);
    // Under LoadData: the name's buffer, loading it (from the data when given) when new.
    TError InternalGetSoundBuffer(const char* nombre, CSoundBuffer** buffer, const uint8_t* datos,
                                  uint32_t bytes, const TSoundType* tipo,
                                  const TExtraADPCMInfo* adpcm);
    // Under LoadData, on the loader thread: reads the file in pieces, letting go of LoadData
    // between them.
    void InternalFillSoundBufferDinamic(const char* nombre);
    void CargarPcm(const char* nombre, CFichero* fichero, const TSoundType& tipo, uint32_t bytes,
                   int64_t posicion);
    // An IMA ADPCM file, kept compressed.
    void CargarADPCM(const char* nombre, CFichero* fichero);
    // The bytes at the file position, read in pieces with a pause after each; null on failure.
    uint8_t* LeerEnTrozos(CFichero* fichero, int64_t posicion, uint32_t bytes);
    // Enters the name with its buffer (null for a load that failed); false when out of memory.
    bool Entrar(const char* nombre, CSoundBuffer* buffer);
    TSample* Buscar(const char* nombre);
    bool EnCola(const char* nombre) const;
    void Olvidar(CLista<TSample*>::TNodo* nodo);

    static void ProcedimientoThread(void* gestor);
    void ThreadCarga();
    void EndThread();
    // Leaves LoadData for 50 ms, so an on-demand load can run in between.
    void ExitWaitEnterCritSecLoadData();
    void EnterCritSecListaLoadDin() { cerrojoLista.Enter(); }
    void ExitCritSecListaLoadDin() { cerrojoLista.Leave(); }
    void EnterCritSecEsperaThread() { cerrojoEspera.Enter(); }
    void ExitCritSecEsperaThread() { cerrojoEspera.Leave(); }
    void EnterCritSecLoadData() { cerrojoCarga.Enter(); }
    void ExitCritSecLoadData() { cerrojoCarga.Leave(); }

    bool iniciado = false;
    CLista<TSample*> muestras;
    CTablaHash<TSample*> nombres;
    CCargadorDatosSonidos* cargador = nullptr;
    CSoundDevice* dispositivo = nullptr;
    CLista<char*> cola;
    plat::CriticalSection cerrojoLista;
    plat::CriticalSection cerrojoEspera;
    plat::CriticalSection cerrojoCarga;
    CThreadAuralis* thread = nullptr;
    std::atomic<bool> parar{false};
};

CGestorSonidos* CreateGestorSonidos();
// Ends and frees a manager; null is ignored.
void DestroyGestorSonidos(CGestorSonidos* gestor);
