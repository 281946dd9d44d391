#pragma once
// Where the cinematic player's blocks come from: a reader of a cinematic file that reads one
// requested block at a time on a thread of its own. The shell implements it over the sound
// library's loader, which the 3D engine does not link; tests hand blocks from memory.
#include <cstdint>

class IFuenteCinematica {
public:
    // Block kinds, in the order a player asks for them after the header.
    enum ETipoBloque : int32_t {
        BLOQUE_CABECERA = 0,
        BLOQUE_OBJETOS = 1,
        BLOQUE_TEXTURAS = 2,
        BLOQUE_ANIMACION = 3,
    };
    // A block handed over: the caller's until it gives the data back with FreeData. A request
    // that could not be read (no file, a damaged or short file) gives no data.
    struct TBloque {
        int32_t tipo = -1;
        uint8_t* datos = nullptr;
        uint32_t tamano = 0;
    };

    virtual ~IFuenteCinematica() = default;

    // Opens the file and requests its header; 0, or 1 when the reader cannot start.
    [[nodiscard]] virtual int32_t Init(const char* fichero) = 0;
    // Requests the next block of the kind, once the reader can take a request.
    virtual void PreloadBloque(ETipoBloque tipo) = 0;
    // The requested block has been handled (read, or given up).
    virtual bool LastBloqueRead() = 0;
    // No request is outstanding.
    virtual bool CanReadBloque() = 0;
    // Waits for the request to be handled and hands its block over.
    virtual TBloque DarLastRead() = 0;
    virtual void FreeData(void* datos) = 0;
    // Small chunks with pauses while the game runs; large chunks without them while it waits.
    virtual void ActivarLecturaAsincrona() = 0;
    virtual void DesactivarLecturaAsincrona() = 0;
    // True with the header's number of animation blocks once the header has been read.
    virtual bool DarNumBloques(int32_t* numBloques) = 0;
};

// Makes the source a new player reads from; null when none can be made.
using TCrearFuenteCinematica = IFuenteCinematica* (*)();
