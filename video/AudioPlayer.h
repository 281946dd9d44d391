#pragma once
// Compressed music for the sound library: an intro file followed by a loop file that repeats
// between two byte positions, or a single file. Each file has its own decoding graph; requests
// run on across them in order.
#include <cstdint>

#include "video/Cinelo.h"
#include "video/DShowGrafo.h"

class CLogger;

class CAudioPlayer {
public:
    struct TInfo {
        const char* ficheroIntro = nullptr;
        const char* ficheroLoop = nullptr;  // null: the intro file alone
        uint32_t inicioLoop = 0;  // byte positions in the loop file's decoded PCM
        uint32_t finLoop = 0;
        uint32_t finIntro = 0;  // byte position in the intro's decoded PCM
    };

    CAudioPlayer() = default;
    CAudioPlayer(const CAudioPlayer&) = delete;
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;

    bool IsOk() const { return inicializado; }
    // Opens the files through the creator; with enBucle, delivery starts in the loop file. The
    // logger is not used. 1 when either file cannot be opened.
    TError Init(const TInfo& info, ICreadorFicheroDShow* creador, bool enBucle, CLogger* logger);
    void End();

    // Fills count bytes from the player's own position on (the position argument is not used):
    // the intro, then the loop file's loop over and over. The play values go to the graphs.
    TError GetDatosSonido(uint32_t posicion, uint32_t count, uint8_t* buffer, uint32_t* written,
                          const TAPPlayValues* valores);
    TError GetInfo(uint32_t* canales, uint32_t* muestrasPorSegundo, uint32_t* bitsPorMuestra,
                   uint32_t* totalBytes) const;
    uint32_t GetNumBytesSonido() const;
    void GetLoopInfo(uint32_t* inicio, uint32_t* fin) const;
    // Back to the intro's start.
    void Reset();

private:
    bool inicializado = false;
    CDShowGrafo grafos[2];
    int32_t grafoActual = 0;
    uint32_t posicion = 0;
    int32_t grafosAbiertos = 0;
};

// Null when out of memory.
CAudioPlayer* CreateAudioPlayer();
// Accepts null.
void DestroyAudioPlayer(CAudioPlayer* player);
