#pragma once
// Reader of a cinematic data file (".CSG") block by block on a thread of its own,
// "LdrCinematica", so the cinematic player can ask for the next block while it plays the
// current one. The caller requests one block at a time by kind, may poll, then takes it and
// gives its memory back. Background reading takes small chunks with pauses, so the game runs on;
// foreground reading takes large chunks without them.
//
// File (little-endian, read strictly in sequence): ".CSG", version 1 (32-bit), a 16-byte header
// (THeader), then the blocks in the order the program asks for them.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/Threads.h"
#include "sound/Auralis.h"

class CFichero;

class CCargadorCinematica {
public:
    enum ETypeRead : int32_t {
        LECTURA_HEADER = 0,
        LECTURA_BLOQUE_1 = 1,        // the header's second size
        LECTURA_BLOQUE_2 = 2,        // the header's first size
        LECTURA_BLOQUE_LONGITUD = 3, // a 32-bit length, then that many bytes
    };
    struct THeader {
        uint32_t tamBloque2 = 0;
        uint32_t tamBloque1 = 0;
        uint32_t numBloques3 = 0;
        uint32_t reservado = 0;  // not read by the library
    };
    struct TDataRead {
        int32_t type = -1;
        uint8_t* data = nullptr;  // the caller's until FreeData; null when no block came
        uint32_t size = 0;
    };

    static constexpr uint32_t kTrozoFondo = 16000;
    static constexpr uint32_t kPausaFondo = 50;
    static constexpr uint32_t kTrozoPrimerPlano = 600000;
    static constexpr int32_t kVersion = 1;

    CCargadorCinematica() = default;
    ~CCargadorCinematica();
    CCargadorCinematica(const CCargadorCinematica&) = delete;
    CCargadorCinematica& operator=(const CCargadorCinematica&) = delete;

    // Starts the reader on the file, in background mode, and requests the header. 1 when the
    // name does not fit or the thread cannot start.
    TError Init(const char* nombre);
    // Waits for the block being read, stops the reader and frees every block still held.
    void End();

    // Requests the next block of that kind, once the reader can take a request.
    void PreloadBloque(ETypeRead tipo);
    // No request outstanding: the last one was collected with DarLastRead.
    bool CanReadBloque();
    // The requested block has been handled.
    bool LastBloqueRead();
    // Waits for the request to be handled and returns its record. A request that ended without
    // a block (no file, a bad magic or version, a size beyond the file, a short read) gives a
    // record without data.
    const TDataRead* DarLastRead();
    // Gives a block's memory back.
    void FreeData(void* data);

    void ActivarLecturaAsincrona();
    void DesactivarLecturaAsincrona();
    // The header once read; null before, or when the file gave none.
    const THeader* DarHeader();

    bool IsOk() const { return inicializado; }

private:
    enum EEstado : int32_t { ESTADO_LIBRE, ESTADO_PEDIDO, ESTADO_LEYENDO, ESTADO_LEIDO };

    void NotifyThread();
    // Handles the request taken, if any.
    void AtenderPeticion();
    // Reads a block of the kind; a record without data when none can be read.
    TDataRead LeerBloque(ETypeRead tipo);
    // The size of the next block of the kind; 1 when the file refuses it.
    TError DarTamanoBloque(ETypeRead tipo, uint32_t& tamano);
    // Reads the block's bytes chunk by chunk, pausing after each; false on a short read.
    bool LeerTrozos(uint8_t* datos, uint32_t tamano);
    void Liberar(uint8_t* datos);
    void EnterCritSecEstado() { cerrojo.Enter(); }
    void ExitCritSecEstado() { cerrojo.Leave(); }

    bool inicializado = false;
    std::atomic<bool> parar{false};
    CFichero* fichero = nullptr;
    char nombre[256] = {};
    TDataRead ultimaLectura;
    EEstado estado = ESTADO_LIBRE;
    plat::CriticalSection cerrojo;
    THeader cabecera;
    bool hayCabecera = false;
    plat::Thread thread;
    plat::Event eventoLibre;
    plat::Event eventoPeticion;
    plat::Event eventoHecho;
    std::vector<uint8_t*> bloques;
    std::atomic<uint32_t> tamTrozo{kTrozoFondo};
    std::atomic<uint32_t> pausa{kPausaFondo};
};

// An uninitialised reader; null when out of memory.
CCargadorCinematica* CreateCargadorCinematica();
// Ends and frees a reader; null is ignored.
void DestroyCargadorCinematica(CCargadorCinematica* cargador);
